/*
 * Registers a window class whose procedure passes every message to DefWindowProcA, then creates
 * and shows a window sized so its client area is the requested size. pumpMessages empties the
 * queue without waiting. RegisterClassA fails if the class already exists, so a second
 * createWindow in the same process returns null.
 */
#include "window.h"

namespace demo {

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND createWindow(int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "d3d8water demo";
    if (!RegisterClassA(&windowClass)) return nullptr;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, width, height};
    // Grows the rectangle by the caption and borders of `style`, so the client area stays width ×
    // height.
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowA(windowClass.lpszClassName, "d3d8water demo", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    if (window) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    return window;
}

void pumpMessages() {
    MSG message;
    // With PM_REMOVE, PeekMessageA returns at once when nothing is waiting.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace demo

/*
 * Builds the presentation parameters from the desktop mode and the options, creates a HAL device
 * with hardware vertex processing from them, and resets that device with the same parameters. The
 * caller keeps the one D3DPRESENT_PARAMETERS that presentParameters fills and passes it to
 * createDevice and later to resetDevice, so a Reset brings back the same buffers. Each failure
 * returns false or null, with `error` naming the call and its HRESULT.
 */
#include "device_setup.h"

#include <cstdio>

namespace demo {

namespace {

// A call named "Reset" that fails with 0x80004005 gives "Reset failed (0x80004005)". The fixed
// text takes 20 characters plus the terminator, so a name longer than 75 characters is cut short
// by snprintf.
std::string hresultText(const char* what, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", what, static_cast<unsigned long>(result));
    return text;
}

}  // namespace

bool presentParameters(IDirect3D8* direct3D, HWND window, const Options& options, D3DPRESENT_PARAMETERS& parameters,
                       std::string& error) {
    D3DDISPLAYMODE mode;
    HRESULT result = direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    if (FAILED(result)) {
        error = hresultText("GetAdapterDisplayMode", result);
        return false;
    }
    // Zeroes every field first, so any field not set below keeps a zero value.
    parameters = {};
    parameters.BackBufferWidth = static_cast<UINT>(options.width);
    parameters.BackBufferHeight = static_cast<UINT>(options.height);
    // The windowed back buffer takes the current desktop format, which is also the format used in
    // the depth check below.
    parameters.BackBufferFormat = mode.Format;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    // The adapter format and the render-target format are both the desktop format. If D24S8 cannot
    // pair with it, D16 is used instead.
    parameters.AutoDepthStencilFormat =
        SUCCEEDED(direct3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, mode.Format,
                                                   D3DFMT_D24S8))
            ? D3DFMT_D24S8
            : D3DFMT_D16;
    // Lockable so that captureBackBuffer can LockRect the back buffer and read the drawn frame.
    parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return true;
}

IDirect3DDevice8* createDevice(IDirect3D8* direct3D, HWND window, D3DPRESENT_PARAMETERS& parameters,
                               std::string& error) {
    IDirect3DDevice8* device = nullptr;
    HRESULT result = direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device);
    if (FAILED(result) || !device) {
        error = hresultText("CreateDevice", result);
        return nullptr;
    }
    return device;
}

bool resetDevice(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS& parameters, std::string& error) {
    device->TestCooperativeLevel();
    HRESULT result = device->Reset(&parameters);
    if (FAILED(result)) {
        error = hresultText("Reset", result);
        return false;
    }
    return true;
}

}  // namespace demo

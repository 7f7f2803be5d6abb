/* The "via" build compiles the unchanged tests with
 * -DDirect3DCreate8=Direct3DCreate8_redirect, so every Direct3DCreate8 call
 * of theirs lands here and goes on to Direct3DCreateF of the DLL that
 * D3D8WATER_CONFORMANCE_DLL names (a Windows path), loaded on the first call,
 * as a game would load it. The executable still imports the system's
 * d3d8.dll: the device unit looks that module up for its shader validators. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <d3d8.h>

typedef IDirect3D8 *(WINAPI *create_function)(UINT sdk_version);

/* Keeps the executable's import of the system's d3d8.dll. */
create_function volatile system_create = Direct3DCreate8;

static create_function redirected_create;
static char dll_path[MAX_PATH];
static LONG calls;

static void report_calls(void)
{
  printf("redirect: %ld Direct3DCreate8 call(s) went to %s\n", (long)calls, dll_path);
  fflush(stdout);
}

static void give_up(const char *why)
{
  printf("redirect: FATAL: %s (D3D8WATER_CONFORMANCE_DLL=\"%s\", error %lu)\n", why, dll_path,
         (unsigned long)GetLastError());
  fflush(stdout);
  ExitProcess(99);
}

static void load_dll(void)
{
  DWORD length = GetEnvironmentVariableA("D3D8WATER_CONFORMANCE_DLL", dll_path, sizeof(dll_path));
  HMODULE module;

  if (!length || length >= sizeof(dll_path)) give_up("no DLL named");
  if (!(module = LoadLibraryA(dll_path))) give_up("cannot load the DLL");
  if (!(redirected_create = (create_function)GetProcAddress(module, "Direct3DCreateF")))
    give_up("the DLL does not export Direct3DCreateF");
  printf("redirect: Direct3DCreate8 -> %s!Direct3DCreateF\n", dll_path);
  fflush(stdout);
  atexit(report_calls);
}

IDirect3D8 *WINAPI Direct3DCreate8_redirect(UINT sdk_version)
{
  if (!redirected_create) load_dll();
  InterlockedIncrement(&calls);
  return redirected_create(sdk_version);
}

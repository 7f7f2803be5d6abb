/*
 * Builds the starting point of every benchmark. Session clears the library's effect state and
 * points the runtime-creation hook at its own null Direct3D object. It then creates a device
 * through the library, so game_ is the interceptor and real_ is the null device the effect
 * recorded. createDevice can be called again for more devices, and any failure ends the process.
 * The destructor quiets the log, makes one call through the interceptor, then resets the effect
 * state and the OS doubles so the next Session starts the same way.
 */
#include "session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <streambuf>

#include "diagnostics/diagnostic_log.h"
#include "interception/direct3d_create.h"
#include "platform/os_native.h"
#include "resources/effect_life.h"

namespace bench {

// Identity except _11, so noMarker (1.0) gives a plain identity and other markers differ only in
// that one element.
D3DMATRIX worldMatrix(float marker) {
    D3DMATRIX m{};
    m._11 = marker;
    m._22 = m._33 = m._44 = 1.0f;
    return m;
}

std::ostream& discardingStream() {
    struct Discard : std::streambuf {
        // Returning not_eof keeps the stream from ever entering a failed state, so later writes
        // and flushes still succeed.
        int_type overflow(int_type c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    // Both statics are built once and shared by every caller.
    static Discard buffer;
    static std::ostream stream(&buffer);
    return stream;
}

StandardOutputToNull::StandardOutputToNull() {
    // Both the C++ and C buffers are flushed before fd 1 is swapped, so output already pending
    // reaches the real standard output.
    std::cout.flush();
    std::fflush(stdout);
    // saved_ keeps a duplicate of the original descriptor for the destructor to restore.
    saved_ = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
}

StandardOutputToNull::~StandardOutputToNull() {
    // Flushing first sends output written while redirected to /dev/null, not to the restored
    // descriptor.
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
}

namespace {
// The effect on no device, in a fresh place; what it held of the null runtime
// is let go of unreturned, as that runtime counts none.
void freshEffectState() { new (&d3d8water::effectLife) d3d8water::EffectLife(); }
}  // namespace

Session::Session(std::ostream* log, Threads threads)
    : wideTexture(256, 256, D3DFMT_A8R8G8B8, scratch_), narrowTexture(64, 64, D3DFMT_A8R8G8B8, scratch_) {
    freshEffectState();
    d3d8water::diagnosticLog.redirect(log);
    // Must be set before Direct3DCreateF, which is expected to obtain its runtime through this
    // hook.
    os::native::doubles().createDirect3D = [this](UINT) -> IDirect3D8* { return &system_; };
    direct3D_ = Direct3DCreateF(D3D_SDK_VERSION);
    game_ = createDevice(threads);
    // Read only after createDevice, once the library has attached the effect to the new device.
    real_ = d3d8water::effectLife.storage.effect.device;
}

IDirect3DDevice8* Session::createDevice(Threads threads) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 1024;
    params.BackBufferHeight = 768;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = 1;
    params.EnableAutoDepthStencil = 1;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice8* device = nullptr;
    const DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING | (threads == Threads::several ? D3DCREATE_MULTITHREADED : 0);
    if (direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, flags, &params, &device) != D3D_OK ||
        !device) {
        std::fprintf(stderr, "device creation through the library failed\n");
        std::exit(1);
    }
    return device;
}

Session::~Session() {
    // What the library holds of the game's objects goes before they do.
    d3d8water::diagnosticLog.redirect(&discardingStream());
    // All logging from this call goes to the discarding stream set just above.
    game_->TestCooperativeLevel();
    d3d8water::diagnosticLog.redirect(nullptr);
    freshEffectState();
    os::native::reset();
}

}  // namespace bench

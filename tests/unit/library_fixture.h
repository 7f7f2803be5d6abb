// The fixture every library test starts from: a fresh EffectState, the fake
// runtime standing in for the system one, and the diagnostic output captured.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/diagnostic_log.h"
#include "effect_state_fields.h"
#include "fake/fake_runtime.h"
#include "interception/device_interceptor.h"
#include "interception/direct3d_create.h"
#include "platform/os_native.h"
#include "resources/effect_life.h"
#include "test_assets.h"

namespace d3d8water::testing {

// Puts the process-wide state back before the runtime is made and after the test.
struct CleanProcess {
    CleanProcess() { reset(); }
    ~CleanProcess() { reset(); }
    static void reset() {
        // The effect on no device, in a fresh place. What it held is not given
        // back: the runtime it came from may be gone already. (The interceptors
        // of earlier tests still point to it, but no test calls them again.)
        new (&effectLife) EffectLife();
        os::native::reset();
        diagnosticLog.redirect(nullptr);
    }
};

class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() { diagnosticLog.redirect(&output); }

    // Direct3DCreateF as the game calls it.
    IDirect3D8* createDirect3D() { return Direct3DCreateF(D3D_SDK_VERSION); }

    // A windowed device with an automatic depth buffer, created through the library.
    IDirect3DDevice8* createDevice(IDirect3D8* direct3D, UINT width = 640, UINT height = 480) {
        D3DPRESENT_PARAMETERS params = presentParameters(width, height);
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device),
                  D3D_OK);
        return device;
    }

public:
    // Windowed, with an automatic depth buffer (the chaos game uses this too).
    static D3DPRESENT_PARAMETERS presentParameters(UINT width, UINT height) {
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.Windowed = 1;
        params.EnableAutoDepthStencil = 1;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        return params;
    }

protected:
    // The one effect, where it lives whichever device it is on.
    static Effect& effect() { return effectLife.storage.effect; }
    // The real device the effect is on; null while it is on none.
    static IDirect3DDevice8* effectDevice() { return effectLife.place ? effect().device : nullptr; }
    // The game's record and the effect of a device the test holds through the library.
    static DeviceInterceptor& interceptorOf(IDirect3DDevice8* device) { return *static_cast<DeviceInterceptor*>(device); }
    static GameRecord& recordOf(IDirect3DDevice8* device) { return interceptorOf(device).record(); }
    static Effect* effectOf(IDirect3DDevice8* device) { return interceptorOf(device).effect(); }

    // Log names for the effect's own fields, whose addresses the library passes.
    void nameEffectFields() {
        Effect& s = effect();
        runtime.name(&s.reflectionTexture, "&reflectionTexture");
        runtime.name(&s.reflectionSurface, "&reflectionSurface");
        runtime.name(&s.reflectionDepthSurface, "&reflectionDepthSurface");
        runtime.name(&s.waterPixelShader, "&waterPixelShader");
        runtime.name(&s.nightPixelShader, "&nightPixelShader");
        runtime.name(&s.brightPixelShader, "&brightPixelShader");
        runtime.name(&s.sunsetPixelShader, "&sunsetPixelShader");
        runtime.name(&s.waterVertexShader, "&waterVertexShader");
        runtime.name(Effect::waterVertexDeclaration, "waterVertexDeclaration");
        for (int i = 0; i < normalMapFrameCount; ++i)
            runtime.name(&s.normalMaps[i], "&normalMaps[" + std::to_string(i) + "]");
    }

    // A device's record and the effect field by field as they stand, for
    // "nothing changed" checks: EXPECT_EQ(changedFields(before,
    // stateFields(device)), noFields) names any that did.
    static StateFields stateFields(IDirect3DDevice8* device) {
        return testing::stateFields(recordOf(device), effect());
    }
    inline static const std::vector<std::string> noFields;

    // The log with every pointer that has no name shown as "ptr".
    static std::vector<std::string> masked(std::vector<std::string> lines) {
        for (auto& line : lines) line = std::regex_replace(line, std::regex("0x[0-9a-f]{6,}"), "ptr");
        return lines;
    }

    // The library's address form of a pointer: upper-case hex, no prefix.
    static std::string address(const void* pointer) {
        std::ostringstream text;
        DiagnosticLog log;
        log.redirect(&text);
        log << pointer;
        return text.str();
    }

    std::string takeOutput() {
        std::string text = output.str();
        output.str({});
        return text;
    }

    CleanProcess clean;
    AssetDirectory assets;
    fake::Runtime runtime;
    std::ostringstream output;
};

}  // namespace d3d8water::testing

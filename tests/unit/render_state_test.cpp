// SetRenderState: the depth, fog and fog-colour values it records, the fog-off
// phase it starts and ends, and the water pass it runs when the game switches
// alpha blending on with depth enabled, always before the game's own call.
#include <cstdio>
#include <cstring>
#include <optional>

#include "effect_fixture.h"
#include "water_pass_calls.h"

namespace d3d8water::testing {
namespace {

// Every test runs on the EffectTest fixture's device, effect and runtime log; the two helpers
// below only queue draws and build expected log lines.
class RenderStateTest : public EffectTest {
protected:
    // Two water draws in the queue.
    void queueWater() {
        // Each call adds two deferred draws, so deferredDrawCount rises by two; a pass replays
        // them in this order, 3 then 5.
        setWorld(250.0f);
        draw(3);
        draw(5);
    }

    // Builds the log line the runtime records for a forwarded call: values below 0x10000 print in
    // decimal, larger ones in uppercase hex, so (D3DRS_FOGCOLOR, 0xFF102030) ends in '0xFF102030',
    // and 0x00FFFFFF prints as 0xFFFFFF because %X drops leading zeros.
    static std::string call(DWORD state, DWORD value) {
        char text[64];
        std::snprintf(text, sizeof text, value < 0x10000 ? "device1.SetRenderState(%u, %u)"
                                                         : "device1.SetRenderState(%u, 0x%X)",
                      static_cast<unsigned>(state), static_cast<unsigned>(value));
        return text;
    }
};

TEST_F(RenderStateTest, TheWaterPassRunsOnlyForAlphaBlendingExactlyOneWithDepthEnabled) {
    // Depth enable never set comes first, while gameZEnable still holds its initial 0.
    const std::optional<DWORD> depths[] = {std::nullopt, 0, 1, 2};
    // 1 is the only value that qualifies; 2 and 0xFFFFFFFF are nonzero, yet they must start no
    // pass.
    const DWORD alphas[] = {0, 1, 2, 0xFFFFFFFF};
    for (const std::optional<DWORD>& depth : depths) {
        // Depth is set once per outer round and never reset, so it holds for all four alpha values
        // of that round.
        if (depth) device->SetRenderState(D3DRS_ZENABLE, *depth);
        for (DWORD alpha : alphas) {
            SCOPED_TRACE(::testing::Message() << "depth " << (depth ? std::to_string(*depth) : "never set")
                                              << ", alpha blend " << alpha);
            // Depth 2 counts as enabled, like 1; only zero or a depth never set blocks the pass.
            const bool pass = alpha == 1 && depth.value_or(0) != 0;
            // Rounds without a pass never empty the queue, so draws pile up: 8 after the never-set
            // round, 16 after depth 0, and 20 when depth 1 meets alpha 1.
            queueWater();
            // Taken before the call, because a pass empties the queue.
            const int queued = effect().deferredDrawCount;
            runtime.log.clear();
            EXPECT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, alpha), D3D_OK);
            std::vector<std::string> expected;
            if (pass) {
                // The pass's set-up, its draws, and the fog and vertex
                // processing put back as they were.
                expected = {call(D3DRS_FOGENABLE, 0), call(D3DRS_SOFTWAREVERTEXPROCESSING, 0),
                            "device1.GetVertexShader(ptr)"};
                // One DrawIndexedPrimitive pair per queueWater call still queued, in queue order:
                // 20 queued draws give ten pairs, and at depth 2 with alpha 1 the six draws left
                // since depth 1's pass, plus two more, give four pairs.
                for (int i = 0; i < queued; i += 2)
                    expected.insert(expected.end(), {"device1.DrawIndexedPrimitive(4, 0, 4, 0, 3)",
                                                     "device1.DrawIndexedPrimitive(4, 0, 4, 0, 5)"});
                expected.insert(expected.end(),
                                {call(D3DRS_SOFTWAREVERTEXPROCESSING, 0), call(D3DRS_FOGENABLE, 0)});
            }
            expected.push_back(call(D3DRS_ALPHABLENDENABLE, alpha));  // the game's call, last
            // With a pass, the log is filtered to the three listed methods, and the pass's other
            // calls are left out; without one, the whole unfiltered log must be just the game's
            // call, so nothing else reached the device.
            EXPECT_EQ(masked(pass ? runtime.log.only({"GetVertexShader", "DrawIndexedPrimitive", "SetRenderState"})
                                  : runtime.log.lines()),
                      expected);
            // The forwarded game call comes after everything the pass did.
            EXPECT_EQ(runtime.log.lines().back(), expected.back());
            // A pass empties the queue; otherwise the call leaves the count as it was.
            EXPECT_EQ(effect().deferredDrawCount, pass ? 0 : queued);
            // Output appears only when a pass ran.
            EXPECT_EQ(takeOutput().empty(), !pass);
        }
    }
}

TEST_F(RenderStateTest, EveryQualifyingCallRunsAWholePass) {
    device->SetRenderState(D3DRS_ZENABLE, 1);
    queueWater();
    // This first qualifying call drains the queue.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    takeOutput();
    runtime.log.clear();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // The queue is empty: the pass has nothing to draw and changes nothing.
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{call(D3DRS_ALPHABLENDENABLE, 1)});
    EXPECT_EQ(takeOutput(), "");
    // Refilling the queue makes the next qualifying call run a whole pass again, so nothing
    // latches after the first pass.
    queueWater();
    runtime.log.clear();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive"}).size(), 2u) << "every qualifying call with water queued";
}

TEST_F(RenderStateTest, NoPassRunsWhileTheEffectsObjectsAreGivenBack) {
    device->SetRenderState(D3DRS_ZENABLE, 1);
    // After this call the effect's objects count as given back, so the qualifying call below must
    // reach the device alone, with none of the pass's set-up or draws.
    device->TestCooperativeLevel();
    takeOutput();
    runtime.log.clear();
    EXPECT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    // 27 is D3DRS_ALPHABLENDENABLE, so the single expected line is the game's own call.
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{"device1.SetRenderState(27, 1)"});

    D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
    // Reset with fresh 640x480 parameters must succeed; after it, queued water is drawn again.
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    queueWater();
    takeOutput();
    runtime.log.clear();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive"}).size(), 2u) << "a pass again after the reset";
    // The runtime must record no rule violations across the lost state, the reset and the pass.
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(RenderStateTest, TheGameGetsTheResultOfItsOwnCallWhateverThePassMet) {
    struct Case {
        const char* name;
        D3DRENDERSTATETYPE state;
        DWORD value;
        HRESULT passCalls;  // the result of each of the pass's four own SetRenderState calls
        HRESULT gameCall;
    };
    const HRESULT failed = D3DERR_INVALIDCALL;
    // Only the first two cases run a pass. The rest check that the result of a recorded state
    // (depth, fog, fog colour) or an ignored one (lighting) goes back to the game unchanged.
    const Case cases[] = {
        {"pass fails, game succeeds", D3DRS_ALPHABLENDENABLE, 1, failed, D3D_OK},
        {"pass succeeds, game fails", D3DRS_ALPHABLENDENABLE, 1, D3D_OK, D3DERR_DEVICELOST},
        {"no pass", D3DRS_ALPHABLENDENABLE, 0, D3D_OK, failed},
        {"depth", D3DRS_ZENABLE, 1, D3D_OK, failed},
        {"fog", D3DRS_FOGENABLE, 1, D3D_OK, failed},
        {"fog colour", D3DRS_FOGCOLOR, 0xFF102030, D3D_OK, D3DERR_DEVICELOST},
        {"lighting", D3DRS_LIGHTING, 0, D3D_OK, failed},
    };
    // Depth is enabled once, so alpha blend 1 qualifies in the pass cases.
    device->SetRenderState(D3DRS_ZENABLE, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queueWater();
        const bool pass = c.state == D3DRS_ALPHABLENDENABLE && c.value == 1;
        // Everything the pass could meet fails; the game's own call answers c.gameCall.
        if (pass) {
            // These four results are queued ahead of the game's result, so the pass's own four
            // calls take them and the game's call takes the next one.
            for (int i = 0; i < 4; ++i) runtime.scripts.once("SetRenderState", c.passCalls);
            for (const char* method : {"DrawIndexedPrimitive", "SetVertexShader", "SetPixelShader", "SetTexture",
                                       "SetVertexShaderConstant", "GetVertexShader"})
                runtime.scripts.always(method, failed);
        }
        runtime.scripts.once("SetRenderState", c.gameCall);
        EXPECT_EQ(device->SetRenderState(c.state, c.value), c.gameCall);
        // Drops any scripted result a case left unused, so it cannot reach the next case.
        runtime.scripts.clear();
        takeOutput();
    }
    // Recorded even where the device refused.
    EXPECT_EQ(record().gameFogColor, 0xFF102030u);
    EXPECT_EQ(record().gameZEnable, 1u);
}

TEST_F(RenderStateTest, FogEnableSwitchesTheFogOffPhase) {
    struct Case {
        DWORD value;
        bool phase;
    };
    // Zero starts the fog-off phase, and any nonzero value, 5 as well as 1, ends it; 0 comes twice
    // so the phase is seen turning on, off and on again.
    for (const Case& c : {Case{0, true}, Case{5, false}, Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.value);
        // Both flags are first set opposite to the expected result, so each case shows that the
        // call itself changed them.
        record().fogOffPhase = record().redirectToReflection = !c.phase;
        runtime.log.clear();
        EXPECT_EQ(device->SetRenderState(D3DRS_FOGENABLE, c.value), D3D_OK);
        // The call is forwarded unchanged and nothing else is issued.
        EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{call(D3DRS_FOGENABLE, c.value)});
        EXPECT_EQ(record().fogOffPhase, c.phase);
        EXPECT_EQ(record().redirectToReflection, c.phase);
    }
}

TEST_F(RenderStateTest, FogColourIsRecordedWholeWithItsAlpha) {
    // Zero alpha and all-zero are included, to show that no byte is dropped or defaulted; call
    // prints 0 in decimal and the other colours in hex.
    for (D3DCOLOR colour : {0xFF8040C0u, 0x00FFFFFFu, 0x80112233u, 0x00000000u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << colour);
        runtime.log.clear();
        device->SetRenderState(D3DRS_FOGCOLOR, colour);
        EXPECT_EQ(record().gameFogColor, colour);
        EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{call(D3DRS_FOGCOLOR, colour)});
    }
}

TEST_F(RenderStateTest, OtherStatesAreOnlyForwarded) {
    // Depth is on and water is queued, so any of these states would start a pass if it triggered
    // one.
    device->SetRenderState(D3DRS_ZENABLE, 1);
    queueWater();
    // SOFTWAREVERTEXPROCESSING is among these states: the game's call goes straight through, even
    // though the pass also sets and restores this state.
    const D3DRENDERSTATETYPE states[] = {D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ZWRITEENABLE, D3DRS_LIGHTING,
                                         D3DRS_CLIPPLANEENABLE, D3DRS_SOFTWAREVERTEXPROCESSING,
                                         D3DRS_ALPHATESTENABLE, D3DRS_DITHERENABLE};
    for (D3DRENDERSTATETYPE state : states) {
        SCOPED_TRACE(state);
        const StateFields before = stateFields(device);
        runtime.log.clear();
        // The device refuses each call; the refusal must come back to the caller, and no recorded
        // field may change.
        runtime.scripts.once("SetRenderState", D3DERR_INVALIDCALL);
        EXPECT_EQ(device->SetRenderState(state, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{call(state, 1)});
        EXPECT_EQ(changedFields(before, stateFields(device)), noFields);
    }
}

}  // namespace
}  // namespace d3d8water::testing

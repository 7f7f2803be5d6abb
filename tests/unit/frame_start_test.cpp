// BeginScene: the normal-map frame from the clock and the once-per-frame
// depth clear of the reflection at the first redirected draw; the first use of
// the reflection made with the device, which clears its colour too.
#include "effect_fixture.h"

namespace d3d8water::testing {
namespace {

class FrameStartTest : public EffectTest {
protected:
    // Plays a script of B (BeginScene) and D (redirected draw) with only its
    // calls logged, and gives the Clear calls it made.
    std::vector<std::string> clearsOf(const char* script) {
        setWorld(500.0f);
        runtime.log.clear();
        for (const char* step = script; *step; ++step) {
            if (*step == 'B') device->BeginScene();
            else draw();
        }
        return runtime.log.only({"Clear"});
    }
};

TEST_F(FrameStartTest, TheNormalMapFrameAdvancesEvery33MillisecondsAndWraps) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 0}, {32, 0}, {33, 1}, {956, 28}, {957, 0}, {4294967295u, 3},
    };
    for (const auto& [clock, frame] : cases) {
        os::native::doubles().clock = clock;
        runtime.scripts.once("BeginScene", D3DERR_INVALIDCALL);
        EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
        EXPECT_EQ(effect().normalMapFrame, frame) << clock;
    }
}

TEST_F(FrameStartTest, TheReflectionDepthIsClearedOnceAtTheFirstRedirectedDrawOfAFrame) {
    struct Case {
        const char* script;  // B = BeginScene, D = redirected draw
        int clears;
    };
    for (const Case& c : {Case{"DD", 0}, Case{"BDD", 1}, Case{"BDBD", 2}, Case{"BBD", 1}, Case{"B", 0}}) {
        effect().clearReflectionDepth = false;
        auto clears = clearsOf(c.script);
        EXPECT_EQ(clears.size(), static_cast<std::size_t>(c.clears)) << c.script;
        for (const auto& line : clears) EXPECT_EQ(line, "device1.Clear(0, null, 2, 0xFFFFFFFF, 1, 0)");
    }
}

TEST_F(FrameStartTest, TheFirstRedirectedDrawAfterTheSetUpClearsTheColourAndDepthOnce) {
    struct Case {
        const char* script;  // B = BeginScene, D = redirected draw
        std::vector<std::string> clearFlags;
    };
    for (const Case& c : {Case{"D", {"3"}}, Case{"DD", {"3"}}, Case{"BDD", {"3"}}, Case{"BDBD", {"3", "2"}},
                          Case{"DBD", {"3", "2"}}, Case{"B", {}}}) {
        effect().clearReflectionTarget = true;
        effect().clearReflectionDepth = false;
        std::vector<std::string> expected;
        for (const std::string& flags : c.clearFlags)
            expected.push_back("device1.Clear(0, null, " + flags + ", 0xFFFFFFFF, 1, 0)");
        EXPECT_EQ(clearsOf(c.script), expected) << c.script;
        EXPECT_EQ(effect().clearReflectionTarget, c.clearFlags.empty()) << c.script;
    }
}

TEST_F(FrameStartTest, TheFirstClearReachesTheReflectionBeforeTheDraw) {
    effect().clearReflectionTarget = true;
    device->BeginScene();
    setWorld(500.0f);
    runtime.log.clear();
    draw();
    EXPECT_EQ(masked(runtime.log.only({"SetRenderTarget", "Clear", "DrawIndexedPrimitive"})),
              (std::vector<std::string>{"device1.SetRenderTarget(texture30.level0, surface1)",
                                        "device1.Clear(0, null, 3, 0xFFFFFFFF, 1, 0)",
                                        "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)",
                                        "device1.SetRenderTarget(backbuffer1, depth1)"}));
}

}  // namespace
}  // namespace d3d8water::testing

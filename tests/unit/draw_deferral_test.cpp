// DrawIndexedPrimitive: water queued, reflection draws redirected with their
// exact render-state sequence, the fog-off phase and its colour probe.
#include <cmath>
#include <functional>

#include "effect_fixture.h"
#include "water/colour_probe.h"

namespace d3d8water::testing {
namespace {

// The helpers build the expected call logs that the tests compare each draw against.
class DrawDeferralTest : public EffectTest {
protected:
    // A fog-enable of zero before a draw is how these tests enter the fog-off phase.
    void fogOff() { device->SetRenderState(D3DRS_FOGENABLE, 0); }

    // The changes of one redirected draw into the reflection, from the switch
    // to the way back, for the kinds of draw the tests use: each state the
    // draw changes goes back to the value the device held (here the device's
    // own defaults), the last changed first, the target and viewport last.
    static std::vector<std::string> reflectionDraw(UINT primitives, bool mirror, bool clipPlane) {
        // The switch to the reflection's level 0 and its depth surface comes first; the target and
        // viewport are restored last.
        std::vector<std::string> lines = {"device1.SetRenderTarget(texture30.level0, surface1)"};
        if (mirror)
            lines.insert(lines.end(), {"device1.SetRenderState(27, 1)", "device1.SetRenderState(19, 2)",
                                       "device1.SetRenderState(20, 2)"});
        if (clipPlane)
            lines.insert(lines.end(), {"device1.SetClipPlane(0, clipPlane)", "device1.SetRenderState(152, 1)"});
        // The game's own draw sits between the changes and their undoing.
        lines.push_back(plainDraw(primitives));
        if (clipPlane) lines.insert(lines.end(), {"device1.SetRenderState(152, 0)", "device1.SetClipPlane(0, ptr)"});
        if (mirror)
            lines.insert(lines.end(), {"device1.SetRenderState(20, 1)", "device1.SetRenderState(19, 2)",
                                       "device1.SetRenderState(27, 0)"});
        lines.insert(lines.end(), {"device1.SetRenderTarget(backbuffer1, depth1)", "device1.SetViewport(ptr)"});
        return lines;
    }
    // The logged form of DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, primitives).
    static std::string plainDraw(UINT primitives) {
        return "device1.DrawIndexedPrimitive(4, 0, 4, 0, " + std::to_string(primitives) + ")";
    }
    // Takes the list by value, so the list passed in is left unchanged.
    static std::vector<std::string> plus(std::vector<std::string> lines, const std::string& line) {
        lines.push_back(line);
        return lines;
    }
    // The log of what the draw sets and draws, without the questions it asks
    // the device (what is bound, the probe's texture) and the references
    // those hand out and take back.
    std::vector<std::string> drawLog() {
        // Clear and every Set and Draw call stay in the log, so an unexpected clear would still
        // fail a comparison.
        return masked(runtime.log.without({"GetRenderTarget", "GetDepthStencilSurface", "GetViewport", "GetRenderState",
                                           "GetClipPlane", "GetTexture", "GetType", "GetSurfaceLevel", "GetDesc",
                                           "AddRef", "Release"}));
    }
};

TEST_F(DrawDeferralTest, AMirrorDrawSendsTheFullSequenceAndReachesTheReflectionOnly) {
    record().waterColor = {0.5f, 0.5f, 0.5f};  // not dark: fog stays alone
    device->BeginScene();
    // -1500 in _11 marks a mirror draw, which adds the three blending states and the clip plane
    // around the draw.
    setWorld(-1500.0f);
    runtime.log.clear();
    EXPECT_EQ(draw(), D3D_OK);
    // Each state is read from the device before its first change, and put
    // back from what was read, the last changed first.
    EXPECT_EQ(masked(runtime.log.lines()),
              (std::vector<std::string>{
                  "device1.GetRenderTarget(ptr)", "device1.GetDepthStencilSurface(ptr)", "device1.GetViewport(ptr)",
                  "device1.SetRenderTarget(texture30.level0, surface1)", "device1.Clear(0, null, 2, 0xFFFFFFFF, 1, 0)",
                  "device1.GetRenderState(27, ptr)", "device1.SetRenderState(27, 1)",
                  "device1.GetRenderState(19, ptr)", "device1.SetRenderState(19, 2)",
                  "device1.GetRenderState(20, ptr)", "device1.SetRenderState(20, 2)",
                  "device1.GetClipPlane(0, ptr)", "device1.SetClipPlane(0, clipPlane)",
                  "device1.GetRenderState(152, ptr)", "device1.SetRenderState(152, 1)",
                  "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)", "device1.SetRenderState(152, 0)",
                  "device1.SetClipPlane(0, ptr)", "device1.SetRenderState(20, 1)", "device1.SetRenderState(19, 2)",
                  "device1.SetRenderState(27, 0)", "device1.SetRenderTarget(backbuffer1, depth1)",
                  "device1.SetViewport(ptr)", "backbuffer1.Release()", "depth1.Release()"}));
    // The mirror flag is used up by the draw it applied to.
    EXPECT_FALSE(record().mirrorDraw);
    const float* plane = reflectionClipPlane;
    // The plane the reflection draw clipped against, as stored by the effect.
    EXPECT_EQ(std::vector<float>(plane, plane + 4), (std::vector<float>{0.0f, -1.0f, 0.0f, -9.5f}));
}

TEST_F(DrawDeferralTest, DarkWaterAndTheFogVariantsAdjustFogAroundTheReflectionDraw) {
    struct Case {
        const char* name;
        float red;
        bool sunset, noFog, tiling;
        std::vector<std::string> before, after;
    };
    // The fog enable is set to 7 rather than 1, so restoring it must write back exactly the value
    // that was read.
    device->SetRenderState(D3DRS_FOGCOLOR, 0x80A1B2C3);
    device->SetRenderState(D3DRS_FOGENABLE, 7);
    // A red of 0 counts as dark and switches fog off around the draw; sunset and no-fog each
    // change the fog colour; tiling sets no clip plane and leaves fog alone.
    const Case cases[] = {
        {"dark", 0.0f, false, false, false, {"device1.SetRenderState(28, 0)"}, {"device1.SetRenderState(28, 7)"}},
        {"dark sunset", 0.0f, true, false, false,
         {"device1.SetRenderState(28, 0)", "device1.SetRenderState(34, 0xFF23211B)"},
         {"device1.SetRenderState(34, 0x80A1B2C3)", "device1.SetRenderState(28, 7)"}},
        {"sunset", 0.125f, true, false, false, {"device1.SetRenderState(34, 0xFF23211B)"},
         {"device1.SetRenderState(34, 0x80A1B2C3)"}},
        {"no fog", 0.5f, false, true, false, {"device1.SetRenderState(34, 0xFF344448)"},
         {"device1.SetRenderState(34, 0x80A1B2C3)"}},
        {"tiling", 0.5f, false, false, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().waterColor = {c.red, 0.5f, 0.5f};
        record().sunsetVariant = c.sunset;
        record().noFogVariant = c.noFog;
        record().tilingVariant = c.tiling;
        // 500 redirects each case's draw into the reflection.
        setWorld(500.0f);
        runtime.log.clear();
        draw();
        std::vector<std::string> expected = {"device1.SetRenderTarget(texture30.level0, surface1)"};
        // The clip plane is set for every variant except tiling.
        if (!c.tiling)
            expected.insert(expected.end(), {"device1.SetClipPlane(0, clipPlane)", "device1.SetRenderState(152, 1)"});
        // Fog changes come after the clip plane and just before the draw.
        expected.insert(expected.end(), c.before.begin(), c.before.end());
        expected.push_back(plainDraw(2));
        // Fog and its colour back to the game's, then the clip plane as the
        // device had it: nothing to put back under the tiling variant.
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        if (!c.tiling)
            expected.insert(expected.end(), {"device1.SetRenderState(152, 0)", "device1.SetClipPlane(0, ptr)"});
        expected.insert(expected.end(), {"device1.SetRenderTarget(backbuffer1, depth1)", "device1.SetViewport(ptr)"});
        EXPECT_EQ(drawLog(), expected);
    }
}

TEST_F(DrawDeferralTest, TheFogOffPhaseEndsAtTheFirstLargeDrawThatIsNotAMirrorDraw) {
    record().waterColor = {0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        float marker;
        UINT primitives;
        bool phaseAfter;
        std::vector<std::string> calls;
    };
    // In the fog-off phase, 12 primitives keep the phase and draw into the reflection and then the
    // game's target; 13 end it with a plain draw, even under a redirect marker; a mirror draw
    // keeps the phase; water is queued, draws nothing and ends the phase.
    const Case cases[] = {
        {"12 primitives", 1.0f, 12, true, plus(reflectionDraw(12, false, false), plainDraw(12))},
        {"13 primitives", 1.0f, 13, false, {plainDraw(13)}},
        {"13 under a redirect marker", 500.0f, 13, false, {plainDraw(13)}},
        {"13 as a mirror draw", -1500.0f, 13, true, reflectionDraw(13, true, true)},
        {"13 as water", 250.0f, 13, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fogOff();
        setWorld(c.marker);
        runtime.log.clear();
        EXPECT_EQ(draw(c.primitives), D3D_OK);
        EXPECT_EQ(drawLog(), c.calls);
        // The redirect flag follows the phase in every case.
        EXPECT_EQ(record().fogOffPhase, c.phaseAfter);
        EXPECT_EQ(record().redirectToReflection, c.phaseAfter);
        // Clears the mirror flag so the next case starts without one pending.
        record().mirrorDraw = false;
    }
    // Only the water case was queued.
    EXPECT_EQ(effect().deferredDrawCount, 1);
}

TEST_F(DrawDeferralTest, ARedirectedDrawReturnsTheResultOfItsLastRealDraw) {
    record().waterColor = {0.5f, 0.5f, 0.5f};
    setWorld(500.0f);
    // Fails only the next DrawIndexedPrimitive, here the only real draw, so its failure is what
    // the game sees.
    runtime.scripts.once("DrawIndexedPrimitive", D3DERR_INVALIDCALL);
    EXPECT_EQ(draw(), D3DERR_INVALIDCALL);  // the reflection draw alone
    // In the fog-off phase a small draw goes to the device twice, into the reflection and then the
    // game's target; the scripted failure hits the first, and the second's OK is returned.
    fogOff();
    runtime.scripts.once("DrawIndexedPrimitive", D3DERR_INVALIDCALL);
    EXPECT_EQ(draw(), D3D_OK);  // the second draw's result
    // The failure is placed on the last of the two draws, and it is that result the game gets.
    runtime.scripts.once("DrawIndexedPrimitive", D3DERR_DEVICELOST, 1);
    EXPECT_EQ(draw(), D3DERR_DEVICELOST);
}

TEST_F(DrawDeferralTest, APendingMirrorDrawSurvivesPlainAndQueuedDraws) {
    record().waterColor = {0.5f, 0.5f, 0.5f};
    setWorld(-1500.0f);
    setWorld(1.0f);  // clears redirection; the mirror draw stays pending
    // A plain draw with marker 1 does not use up the pending mirror draw.
    EXPECT_EQ(draw(), D3D_OK);
    setWorld(250.0f);
    EXPECT_EQ(draw(), D3D_OK);
    setWorld(500.0f);
    setWorld(250.0f);  // water again: still queued, mirror still pending
    EXPECT_EQ(draw(), D3D_OK);
    EXPECT_TRUE(record().mirrorDraw);
    setWorld(500.0f);
    // Clearing this flag keeps the next draw out of the queue, so it takes the pending mirror
    // draw.
    record().queueAsWater = false;
    runtime.log.clear();
    draw();
    EXPECT_EQ(drawLog(), reflectionDraw(2, true, true));
    // The two water draws queued earlier are still there.
    EXPECT_EQ(effect().deferredDrawCount, 2);
}

TEST_F(DrawDeferralTest, AWaterDrawIsQueuedWithTheCurrentBindingsAndMatricesWithoutADraw) {
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, 0, D3DPOOL_MANAGED, &vertices), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
    // Stream 1, a stride of 24 and a base index of 5 are unusual values, so the entry is seen to
    // copy them from the current bindings.
    device->SetStreamSource(1, vertices, 24);
    device->SetIndices(indices, 5);
    D3DMATRIX projection{};
    projection._11 = 2.0f;
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // A negative marker of -250 still counts as water.
    setWorld(-250.0f, 3.0f);
    runtime.log.clear();
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 1, 2, 3, 4), D3D_OK);
    // The device is only asked whether the recorded buffers are still bound where recorded.
    EXPECT_EQ(masked(runtime.log.lines()),
              (std::vector<std::string>{"device1.GetStreamSource(1, ptr, ptr)", "device1.GetIndices(ptr, ptr)"}));
    ASSERT_EQ(effect().deferredDrawCount, 1);
    // Each entry records the bindings, the four draw arguments and both matrices as they were at
    // the call.
    const DeferredWaterDraw& entry = effect().deferredDraws[0];
    EXPECT_EQ(entry.vertexBuffer, vertices);
    EXPECT_EQ(entry.indexBuffer, indices);
    EXPECT_EQ(entry.stride, 24u);
    EXPECT_EQ(entry.baseVertexIndex, 5u);
    EXPECT_EQ(std::vector<UINT>({entry.minIndex, entry.numVertices, entry.startIndex, entry.primitiveCount}),
              std::vector<UINT>({1, 2, 3, 4}));
    EXPECT_EQ(entry.world._11, -250.0f);
    EXPECT_EQ(entry.world._22, 3.0f);
    EXPECT_EQ(entry.projection._11, 2.0f);

    // The entry keeps its buffers alive when the game lets go of them, until it is dropped.
    device->SetStreamSource(1, nullptr, 0);
    device->SetIndices(nullptr, 0);
    vertices->Release();
    indices->Release();
    EXPECT_TRUE(runtime.objectAt(vertices)->alive());
    EXPECT_TRUE(runtime.objectAt(indices)->alive());
    // Dropping the queue releases the last references, and both buffers die.
    device->TestCooperativeLevel();
    EXPECT_FALSE(runtime.objectAt(vertices)->alive());
    EXPECT_FALSE(runtime.objectAt(indices)->alive());
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(DrawDeferralTest, AWaterDrawThatFindsTheQueueFullIsDrawnAtOnce) {
    setWorld(250.0f);
    // Fifty water draws fill the queue.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(draw(), D3D_OK);
    runtime.log.clear();
    runtime.scripts.once("DrawIndexedPrimitive", D3DERR_INVALIDCALL);
    // The next water draw cannot be queued, so it is drawn at once and its result returned.
    EXPECT_EQ(draw(7), D3DERR_INVALIDCALL);
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{plainDraw(7)});
    EXPECT_EQ(effect().deferredDrawCount, 50);
}

TEST_F(DrawDeferralTest, WhileTheEffectsObjectsAreGivenBackEveryDrawPassesThrough) {
    // Gives the objects back, after which water, redirect and mirror markers all reach the device
    // as plain draws.
    device->TestCooperativeLevel();
    for (float marker : {250.0f, 500.0f, -1500.0f}) {
        setWorld(marker);
        runtime.log.clear();
        EXPECT_EQ(draw(), D3D_OK);
        EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{plainDraw(2)});
    }
    EXPECT_EQ(effect().deferredDrawCount, 0);
    EXPECT_TRUE(runtime.violations().empty());
}

// The colour probe, run by a fog-off-phase draw with depth off through a 256-wide texture.
class ColourProbeTest : public DrawDeferralTest {
protected:
    // The probe texture, 256 wide, is bound at stage 0 before each test.
    void SetUp() override {
        DrawDeferralTest::SetUp();
        probeTexture = makeTexture(256);
        device->SetTexture(0, probeTexture);
    }

    // Fog off, the given world matrix, an emptied log, then one draw.
    void probe(const D3DMATRIX& world) {
        fogOff();
        device->SetTransform(D3DTS_WORLD, &world);
        runtime.log.clear();
        draw();
    }

    // At an angle of 0 the matrix is diag(x, y, z, 1), for example 1.75, 1.5, 1.25 on the
    // diagonal; at 0.7 the same scales are read back from the rotated matrix.
    static D3DMATRIX scaled(float x, float y, float z, float angle = 0.0f) {
        // A rotation about y, then the scale along the object's own axes.
        const float c = std::cos(angle), s = std::sin(angle);
        D3DMATRIX m{};
        m._11 = x * c, m._13 = -x * s;
        m._22 = y;
        m._31 = z * s, m._33 = z * c;
        m._44 = 1.0f;
        return m;
    }

    // The names are joined with no separator, so a correct probe gives a single name, or an empty
    // string for none.
    std::string variant() {
        const GameRecord& s = record();
        return std::string(s.brightVariant ? "bright" : "") + (s.sunsetVariant ? "sunset" : "") +
               (s.tilingVariant ? "tiling" : "") + (s.noFogVariant ? "noFog" : "");
    }

    IDirect3DTexture8* probeTexture = nullptr;
};

TEST_F(ColourProbeTest, TheWorldScaleCarriesTheColourAndPicksOneVariant) {
    struct Case {
        float x, y, z;
        const char* variant;
        WaterColor colour;
    };
    const Case cases[] = {
        {1.75f, 1.5f, 1.25f, "bright", {0.25f, 0.5f, 0.25f}},
        {1.0f, 1.0f, 1.0f, "sunset", {0.125f, 0.118f, 0.098f}},
        {1.25f, 1.5f, 1.0f, "tiling", {0.25f, 0.5f, 0.0f}},
        {1.25f, 1.0f, 1.5f, "noFog", {0.25f, 0.0f, 0.5f}},
        {1.0f, 1.5f, 1.5f, "", {0.0f, 0.5f, 0.5f}},
    };
    // The angle of 0.7 checks that a rotation about y changes neither the variant nor the colour.
    for (float angle : {0.0f, 0.7f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z << " angle " << angle);
            probe(scaled(c.x, c.y, c.z, angle));
            EXPECT_EQ(variant(), c.variant);
            EXPECT_NEAR(record().waterColor.r, c.colour.r, 1e-6);
            EXPECT_NEAR(record().waterColor.g, c.colour.g, 1e-6);
            EXPECT_NEAR(record().waterColor.b, c.colour.b, 1e-6);
            // Drawn into the reflection without the clip plane, then into the game's target.
            EXPECT_EQ(runtime.log.only({"SetRenderTarget", "DrawIndexedPrimitive", "SetClipPlane"}),
                      (std::vector<std::string>{"device1.SetRenderTarget(texture30.level0, surface1)", plainDraw(2),
                                                "device1.SetRenderTarget(backbuffer1, depth1)", plainDraw(2)}));
            // The probe's arithmetic leaves the game's floating-point state as it was.
        }
    }
}

TEST_F(ColourProbeTest, AChannelOfTheFloatNearestTheThresholdIsNotZero) {
    // 1 + 8389 ulp gives 0.00100004673 (above the double 0.001); 8388 ulp gives 0.000999927.
    const float justAbove = 1.0f + 8389.0f / 8388608.0f;
    const float justBelow = 1.0f + 8388.0f / 8388608.0f;
    probe(scaled(justAbove, 1.0f, 1.0f));
    EXPECT_EQ(variant(), "tiling");
    probe(scaled(justBelow, 1.0f, 1.0f));
    EXPECT_EQ(variant(), "sunset");
    // The float 0.001f itself is not zero, while the next float below it is.
    EXPECT_FALSE(probeChannelIsZero(0.001f));
    EXPECT_TRUE(probeChannelIsZero(std::nextafter(0.001f, 0.0f)));
}

TEST_F(ColourProbeTest, TheProbeLeavesItsResultsAloneWhereItMustNotRun) {
    // A first probe sets bright with a red of 0.25; every case below must leave both unchanged.
    probe(scaled(1.75f, 1.5f, 1.25f));
    ASSERT_EQ(variant(), "bright");
    IDirect3DTexture8* cube = makeTexture(256);
    // The fake's reported type is changed, so GetType no longer says it is a 2D texture.
    static_cast<fake::FakeTexture*>(cube)->type = D3DRTYPE_CUBETEXTURE;
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"512 wide", [&] { device->SetTexture(0, makeTexture(512)); }},
        {"depth on", [&] { device->SetRenderState(D3DRS_ZENABLE, 1); }},
        {"no texture", [&] { device->SetTexture(0, nullptr); }},
        {"not a 2D texture", [&] { device->SetTexture(0, cube); }},
        {"level 0 refused", [&] { runtime.scripts.once("GetSurfaceLevel", D3DERR_INVALIDCALL); }},
        {"no longer bound where recorded", [&] { runtime.device()->impl_SetTexture(0, makeTexture(512)); }},
        {"bound at another stage", [&] {
             runtime.device()->impl_SetTexture(0, nullptr);
             runtime.device()->impl_SetTexture(1, probeTexture);
         }},
        {"the device refuses to say", [&] { runtime.scripts.once("GetTexture", D3DERR_INVALIDCALL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores the conditions the probe needs, then breaks one of them.
        device->SetTexture(0, probeTexture);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        c.arrange();
        probe(scaled(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(variant(), "bright");
        EXPECT_EQ(record().waterColor.r, 0.25f);
        // The draw still goes to the reflection and then the game's target; only the probe is
        // skipped.
        EXPECT_EQ(drawLog(), plus(reflectionDraw(2, false, false), plainDraw(2)));
    }
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(ColourProbeTest, TheProbeAsksTheDeviceAndGivesBackWhatItTook) {
    ULONG before = runtime.objectAt(probeTexture)->references();
    probe(scaled(1.0f, 1.0f, 1.0f));
    // Every reference the probe took is given back.
    EXPECT_EQ(runtime.objectAt(probeTexture)->references(), before);
    std::vector<std::string> probeCalls;
    // The probe's calls are those on texture31 and the device's GetTexture for stage 0.
    for (const std::string& line : masked(runtime.log.lines()))
        if (line.rfind("texture31", 0) == 0 || line == "device1.GetTexture(0, ptr)") probeCalls.push_back(line);
    EXPECT_EQ(probeCalls,
              (std::vector<std::string>{"device1.GetTexture(0, ptr)", "texture31.GetType()",
                                        "texture31.GetSurfaceLevel(0, ptr)", "texture31.level0.GetDesc(ptr)",
                                        "texture31.level0.Release()", "texture31.Release()"}));
}

// The game lets go of its texture and the device unbinds it (a state block the
// library does not see): it is gone, and the probe must not touch it.
TEST_F(ColourProbeTest, ATextureTheGameReleasedAndTheDeviceUnboundIsNeverTouched) {
    // The game's reference and the binding both go, so the texture dies.
    probeTexture->Release();
    device->ApplyStateBlock(0);
    runtime.device()->impl_SetTexture(0, nullptr);
    ASSERT_FALSE(runtime.objectAt(probeTexture)->alive());
    probe(scaled(1.75f, 1.5f, 1.25f));
    // The scales would mean bright, but the probe did not run, so no variant is set.
    EXPECT_EQ(variant(), "");
    EXPECT_EQ(masked(runtime.log.only({"GetTexture", "GetType", "GetSurfaceLevel", "DrawIndexedPrimitive"})),
              (std::vector<std::string>{plainDraw(2), "device1.GetTexture(0, ptr)", plainDraw(2)}));
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing

// A game may keep floating-point settings of its own (a device made with
// D3DCREATE_FPU_PRESERVE): exceptions unmasked, another rounding mode. The
// library's own arithmetic (the set-up, the colour probe, the water pass's
// matrices and lines) gives the same results under any of them, raises
// nothing, and leaves the game's settings as they were.
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "water_pass_fixture.h"

namespace d3d8water::testing {
namespace {

// What a frame of the library computes: the constants and lines of a pass
// after a probe, with a view that has no inverse (a NaN in it) and one that has.
struct Results {
    std::vector<Bits> uploads;  // bit for bit, NaNs included
    std::string output;
    bool operator==(const Results&) const = default;
};

class FloatingPointTest : public WaterPassTest {
protected:
    Results frame(const D3DMATRIX& view) {
        IDirect3DTexture8* sky = makeTexture(256);
        device->SetTexture(0, sky);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
        D3DMATRIX world = matrix({1.3f, 0.2f, 0, 0, 0, 1.7f, 0.1f, 0, 0.3f, 0, 1.9f, 0, 3, 4, 5, 1});
        device->SetTransform(D3DTS_WORLD, &world);
        draw();  // the probe reads the colour from this scale
        device->SetTransform(D3DTS_VIEW, &view);
        queue(waterDraw(1));
        queue(waterDraw(2));
        device->SetRenderState(D3DRS_ZENABLE, 1);
        uploadsBefore = runtime.device()->constantUploads().size();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        Results results;
        for (const fake::ConstantUpload& upload : drawnUploads()) {
            Bits bits;
            for (float value : upload.values) bits.push_back(std::bit_cast<std::uint32_t>(value));
            results.uploads.push_back(bits);
        }
        results.output = takeOutput();
        sky->Release();
        return results;
    }
};

TEST_F(FloatingPointTest, TheGamesSettingsChangeNothingOfTheLibrarysResultsAndStayTheGames) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const D3DMATRIX views[] = {
        matrix({0.8f, 0, 0.6f, 0, 0, 1, 0, 0, -0.6f, 0, 0.8f, 0, 3.1f, -2.7f, 8.3f, 1}),
        matrix({nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}),
    };
    for (const D3DMATRIX& view : views) {
        const Results usual = frame(view);
        ASSERT_FALSE(usual.uploads.empty());
        // The same frame with every exception but inexact unmasked and
        // rounding towards zero, in a child: an exception raised would end it.
        EXPECT_EXIT(
            {
                std::fesetround(FE_TOWARDZERO);
                feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
                const Results game = frame(view);
                const bool settingsKept = std::fegetround() == FE_TOWARDZERO &&
                                          fegetexcept() == (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
                fedisableexcept(FE_ALL_EXCEPT);
                std::fesetround(FE_TONEAREST);
                std::exit(game == usual && settingsKept ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// What the game's own flags said before the library's call, it still says:
// the library's arithmetic raises no flag of its own in the game's settings.
TEST_F(FloatingPointTest, TheLibraryLeavesTheGamesExceptionFlagsAlone) {
    for (const int raised : {0, FE_INEXACT | FE_UNDERFLOW}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (raised) std::feraiseexcept(raised);
        frame(matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}));
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), raised);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace d3d8water::testing

/*
 * Settles the reflection's owed clears at the right moment and animates the normal maps.
 * startFrame arms a depth clear each frame, switchToReflection pays whatever clear is owed through
 * clearReflection, and clearUnusedReflection forces the set-up's first use early.
 */
#include "water/frame_start.h"

#include "platform/os.h"

namespace d3d8water {

namespace {
inline constexpr D3DCOLOR reflectionClearColour = 0xFFFFFFFF;

// The clear a switch into the reflection owes, if any.
void clearReflection(Effect& effect) {
    // The target clear wins because it clears depth too. Both debts are settled either way.
    if (effect.clearReflectionTarget)
        effect.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, reflectionClearColour, 1.0f, 0);
    else if (effect.clearReflectionDepth)
        effect.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, reflectionClearColour, 1.0f, 0);
    effect.clearReflectionTarget = false;
    effect.clearReflectionDepth = false;
}
}  // namespace

void startFrame(Effect& effect) {
    effect.clearReflectionDepth = true;
    std::uint32_t milliseconds = os::milliseconds();
    // For example, 1000 ms gives 1000 / 33 = 30, and 30 % 29 picks frame 1.
    effect.normalMapFrame =
        (milliseconds / normalMapFrameMilliseconds) % static_cast<std::uint32_t>(normalMapFrameCount);
}

bool switchToReflection(Effect& effect, DeviceChanges& changes) {
    if (changes.setRenderTarget(effect.reflectionSurface, effect.reflectionDepthSurface) != D3D_OK) return false;
    clearReflection(effect);
    return true;
}

void clearUnusedReflection(Effect& effect) {
    if (!effect.clearReflectionTarget) return;
    // The frame's first redirected draw still clears the depth it finds.
    const bool depthClearArmed = effect.clearReflectionDepth;
    DeviceChanges changes(effect.device);
    if (switchToReflection(effect, changes)) effect.clearReflectionDepth = depthClearArmed;
}

}  // namespace d3d8water

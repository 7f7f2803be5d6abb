// The effect's device objects and how each is made: the reflection's size,
// the five shaders, the normal maps and the reflection target. Each maker
// either has what it makes or reports the missing resource; which of those
// ends the game is for the caller to say (resources/effect_life.h).
#pragma once

#include "diagnostics/fatal_resource_error.h"
#include "water/effect.h"

namespace d3d8water {

// The line with the addresses of the device's depth-stencil surface and
// render target, as the device hands them out; with `sizeReflection`, the
// reflection's size from the first (from the second without one) and the
// line with that size. Nothing of them is kept.
void describeDeviceSurfaces(Effect& effect, bool sizeReflection);

// The four pixel shaders and the vertex shader, in that order; at the set-up
// with the line "n" after the first.
MissingResource loadEffectShaders(Effect& effect, bool atSetUp);

// "water_normal_" + frame + ".dds", frames 0 to 28 in order, into the managed
// pool; the first that does not load is missing ("Can't load texture").
MissingResource loadNormalMaps(Effect& effect);

// The reflection texture, its level-0 surface and a matching depth-stencil
// surface at reflectionWidth x reflectionHeight.
MissingResource createReflectionTarget(Effect& effect);

}  // namespace d3d8water

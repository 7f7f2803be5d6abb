/*
 * Defines the one storage behind effectState, built at load and never destroyed.
 */
#include "water/effect_state.h"

namespace d3d8water {

EffectStateStorage effectStateStorage;

}  // namespace d3d8water

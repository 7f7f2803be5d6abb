#include "water/effect_state.h"

namespace d3d8water {

EffectState& effectState = *new EffectState();

}  // namespace d3d8water

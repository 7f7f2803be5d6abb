// EffectState field by field, each value as text under the field's name
// ("deferredDraws[3].stride"), so that a "nothing changed" check compares
// every field and names the ones that did change. The list of fields is
// checked against the record itself when this compiles: a field added to
// EffectState, or to its queued draw, must be added here too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "water/effect_state.h"

namespace d3d8water::testing {

using StateFields = std::vector<std::pair<std::string, std::string>>;

StateFields stateFields(const EffectState& state);

// The names of the fields whose values differ between two readings.
std::vector<std::string> changedFields(const StateFields& before, const StateFields& after);

}  // namespace d3d8water::testing

// A device's record and the effect field by field, each value as text under
// the field's name ("record.worldMatrix[3]", "effect.deferredDraws[3].stride"),
// so that a "nothing changed" check compares every field and names the ones
// that did change. The lists of fields are checked against the types
// themselves when this compiles: a field added to GameRecord, Effect or the
// queued draw must be added here too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "water/effect.h"
#include "water/game_record.h"

namespace d3d8water::testing {

using StateFields = std::vector<std::pair<std::string, std::string>>;

StateFields stateFields(const GameRecord& record, const Effect& effect);

// The names of the fields whose values differ between two readings.
std::vector<std::string> changedFields(const StateFields& before, const StateFields& after);

}  // namespace d3d8water::testing

#pragma once
// The between-round encounters that are not drawn from a discovery: the
// scheduled visitors (linked follow-ups, the stranger's return, the
// black-umbrella lender) and the pressure events of the harder tables. Each
// builder is stateless and returns a fresh Event record on every call; the
// random pool itself is declared in events.h.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::events {

// The follow-up a discovery choice planted; an empty record for an unknown id.
Json linked_event(std::string_view queue_id);

// The stranger's return: a roll of 45 or less is a win, 46 to 78 a loss,
// 79 or more the flight. The amount is all the gold lent so far.
Json stranger_loan_followup_event(std::string_view name, int64_t amount, int64_t roll);

// The black-umbrella lender's first offer, the limit written into its text.
Json loan_shark_event(int64_t loan_limit);

// The pressure events open at this difficulty rank; late is whether the
// stage's closing rounds have begun. Empty below the normal difficulty.
std::vector<Json> difficulty_pressure_event_catalog(int64_t rank, bool late);
// The same pool as built once for the game's four difficulties; null for a rank off the table.
const std::vector<Json>* shared_difficulty_pressure_event_catalog(int64_t rank, bool late);

}  // namespace cindermoth::events

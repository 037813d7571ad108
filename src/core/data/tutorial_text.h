#pragma once
// The short lessons of a run: the one-time guides shown when the player first
// meets something, the onboarding tours of a first round, and the line a
// debtor mutters at a quiet rest. Fresh values on every call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::tutorial_text {

// One-time guides: the first debt round (its number and debt in the second
// paragraph), the first rounds of the rune and square-pattern tables, and the
// first reveal on each of them.
std::string first_debt_warning_body(int64_t round, int64_t debt);
std::string poker_start_body();
std::string mahjong_start_body();
std::string poker_first_reveal_body();
std::string mahjong_first_reveal_body();

// The onboarding tours, as step records: "target", "title", "body", and where
// they differ from the plain step, "button" and "complete_on_close".
std::vector<Json> onboarding_intro_steps();
std::vector<Json> onboarding_merchant_steps();
std::vector<Json> onboarding_rest_steps();

// The debtor's line at a rest without an event; any other id, or none, gets
// the workshop's line without a number.
std::string between_round_story_text(std::string_view character_id, int64_t round);

}  // namespace cindermoth::tutorial_text

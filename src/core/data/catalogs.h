#pragma once
// Stage rewards, relics, difficulties and meta upgrades: small constant
// tables turned into fresh records on every call, so a caller may change
// what it gets without touching anyone else's copy.

#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::catalogs {

// Rewards sold with stage talent points after a stage. Each record holds
// "id" (also the effect id), "name", "cost", "max" and "desc". After the
// poker stage ("poker") the four mahjong rewards follow the eleven others.
const std::vector<Json>& stage_reward_catalog(std::string_view game_mode);

// Lasting effects granted by contracts and events: "id", "name", "mode", "desc".
const std::vector<Json>& relic_catalog();

// The difficulty record: "name", "rank", "start_gold", "merchant", "debt"
// (four base debts) and "desc". Any id but "easy", "hard" and "nightmare"
// plays as "normal".
const Json& difficulty_config(std::string_view id);

// The difficulty ids in their unlock order (rank 0 to 3).
std::vector<std::string_view> difficulty_ids();

// Permanent upgrades bought with meta points: "id", "name", "max", "cost",
// "cost_step" and "desc". The next level costs cost + level * cost_step.
const std::vector<Json>& meta_catalog();

}  // namespace cindermoth::catalogs

#pragma once
// The ordinary talents of the three tables. A talent's id is also the effect
// id it raises, so the same id may stand in two catalogs and share one level.
// Fresh records on every call: "id", "name", "max" (the highest level at which
// it is still offered; 0 = never offered) and "desc".

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::catalogs {

// The digit table's talents; also what any unknown mode offers.
const std::vector<Json>& scratch_talent_catalog();
// The rune table's talents.
const std::vector<Json>& poker_talent_catalog();
// The square-pattern table's talents, with the story-only records at max 0.
const std::vector<Json>& mahjong_talent_catalog();

// How heavily an id weighs when the rune table draws its offers; 100 for an
// id the table does not list.
int64_t poker_talent_weight(std::string_view id);

}  // namespace cindermoth::catalogs

#pragma once
// The one-use items carried in the bag between rounds: a constant table turned
// into fresh records ("id", "name", "price", "desc") on every call.

#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::items {

// Every item, in the order merchants and the bag list them.
const std::vector<Json>& item_catalog();

// The record of one item; an empty object for an id the catalog lacks.
const Json& item_data(std::string_view id);

// Whether the catalog has the id. The bag, the merchants and the run file use
// it to keep ids out that nothing could show or discard.
bool is_known_item(std::string_view id);

// The poker table's own items: their ids begin with "poker_".
bool is_poker_item(std::string_view id);

}  // namespace cindermoth::items

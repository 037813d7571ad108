#pragma once
// The between-round encounters as data: Event records ("id", "title",
// "desc", "weight", "choices") built once and shared (a caller that changes
// one works on its own copy), and the table-mode filter every record passes
// before a player can meet it.

#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::events {

// The random pool's encounters: the common ones, then the character's own
// (nothing more for an empty or unknown character id).
const std::vector<Json>& between_round_event_catalog(std::string_view character_id);

// A deep copy of the record fit for the table mode; an empty record when
// nothing of it is left to offer at that table.
Json sanitize_event_for_mode(const Json& event, std::string_view mode);

}  // namespace cindermoth::events

#pragma once
// The square-pattern table's own encounters for the table, alley and ledger
// discoveries, built around its relics and scoring talents. Fresh records on
// every call.

#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::events {

// Six encounters for "table", "alley" or "ledger"; nothing for any other kind.
std::vector<Json> mahjong_discovery_event_catalog(std::string_view kind);

}  // namespace cindermoth::events

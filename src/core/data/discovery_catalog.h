#pragma once
// What a discovery can find between rounds, as data: the encounters of each
// kind of place ("table", "alley", "ledger", "cards") at each table, and the
// square-pattern table's filter that drops rewards meaning nothing there.
// Stateless: every call builds fresh records that callers may change.

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::events {

// The encounters of a kind at a table. The digit and rune tables share the
// common table, alley and ledger encounters; the square-pattern table mixes
// those (filtered, at a fraction of their weight) with its own. "cards" is
// the deck's or the wall's own list, empty at the digit table.
std::vector<Json> discovery_event_catalog(std::string_view kind, std::string_view game_mode = "scratch");

// The square-pattern table's filter, piece by piece (sanitize_event_for_mode
// in events.h is the whole of it).
bool _is_mahjong_safe_item(std::string_view id);
bool _is_mahjong_safe_upgrade(std::string_view id);
bool _choice_has_mahjong_blocked_item(const Json& choice);
bool _choice_has_mahjong_blocked_upgrade(const Json& choice);
// The choice fit for the square-pattern table, or an empty object when nothing of it fits.
Json _sanitize_choice_for_mahjong(const Json& choice);
std::string _mahjong_upgrade_label(std::string_view id);
std::string _mahjong_random_upgrade_result_text(const std::vector<std::string>& ids);

}  // namespace cindermoth::events

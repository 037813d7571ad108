#pragma once
// The rules of each table as the player reads them: the long text of the
// rules popup and the short one the rules label starts with. One version per
// table; "poker" and "mahjong" pick theirs, every other mode reads the digit
// board's.

#include <string>
#include <string_view>

namespace cindermoth::rules_text {

// The merchant's buy rate (0 to 1) as a whole percentage, halves rounded away from zero.
int rate_percent(double merchant_rate);

// The rules popup's text. The mahjong version takes none of the merchant's
// terms: that table's tickets cannot be sold early.
std::string detailed_rules_text(std::string_view game_mode, std::string_view merchant_name,
                                std::string_view merchant_rule_line, double merchant_rate);

// The rules label's first text, before the first HUD refresh replaces it.
std::string short_rules_text(std::string_view game_mode, std::string_view merchant_name, double merchant_rate);

}  // namespace cindermoth::rules_text

#pragma once
// The encounters that a "cards" discovery finds: the rune table's deck and the
// square-pattern table's wall. The fixed lists are plain records; the two deck
// events that name the player's own cards (the fusion merchant and the card
// trimmer) are assembled here from choices the game object builds around the
// cards it sampled. Stateless: every call builds fresh records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::events {

// The card discoveries of the rune table ("poker", twenty encounters) or the
// square-pattern table ("mahjong", nine); empty for any other mode. The deck
// events built from the run's own cards are not among them: the game object
// adds those (ScratchGame::_poker_dynamic_card_events).
std::vector<Json> card_discovery_events(std::string_view game_mode);
std::vector<Json> poker_card_discovery_events();
std::vector<Json> mahjong_card_discovery_events();

// How many distinct cards of the deck the fusion merchant and the trimmer spread out.
inline constexpr int64_t POKER_DECK_EVENT_SAMPLE = 5;
inline constexpr int64_t POKER_FUSION_PRICE = 40;
inline constexpr int64_t POKER_TRIM_PRICE = 30;

// One fusion offer: both sources leave the deck, the fused card joins it.
// The cards are deck card dictionaries; the labels are the button's short
// tags, the names the same cards spelt out for the result's sentence.
Json poker_fusion_choice(const Json& left, const Json& right, const Json& fused,
                         const std::string& left_label, const std::string& right_label,
                         const std::string& left_name, const std::string& right_name,
                         const std::string& fused_name);
// The fusion merchant with these offers and a refusal after them.
Json poker_fusion_event(const std::vector<Json>& offers);

// One trimming offer: one copy of the card leaves the deck.
Json poker_trim_choice(const Json& card, const std::string& label);
// The card trimmer with these offers and a refusal after them.
Json poker_trim_event(const std::vector<Json>& offers);

}  // namespace cindermoth::events

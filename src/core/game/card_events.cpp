// The rune table's two deck events. They name the player's own cards, so they
// are rebuilt from a fresh sample of the deck every time the "cards" discovery
// pool is put together, and nothing about them is kept between builds.

#include "core/data/card_events.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {

// A card named in a sentence: its face in full, as the rules list the faces,
// ahead of suit and rank; a plain card is named by suit and rank alone.
std::string face_in_full(std::string_view variant) {
    if (variant == "gold") return "金纹";
    if (variant == "ghost" || variant == "ghost_manual") return "鬼纹";
    if (variant == "sealed") return "封印纹";
    if (variant == "debt") return "契印纹";
    if (variant == "transparent") return "透明纹";
    if (variant == "high_score") return "高分纹";
    return "";
}

}  // namespace

std::vector<Json> ScratchGame::_poker_dynamic_card_events() const {
    return {_poker_fusion_event(), _poker_delete_event()};
}

Json ScratchGame::_poker_fusion_event() const {
    const std::vector<Json> sample = _poker_sample_deck_cards(events::POKER_DECK_EVENT_SAMPLE);
    // A fusion needs two different cards to press together.
    if (sample.size() < 2) return Json::object();
    std::vector<Json> offers;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        for (std::size_t j = i + 1; j < sample.size(); ++j) {
            const Json fused = _poker_fusion_result_card(sample[i], sample[j]);
            // The button keeps the one-character tags; the result is read as a
            // sentence, so there all three cards are named in full.
            auto in_full = [this](const Json& card) {
                return face_in_full(jtext(card, "variant")) + jtext(card, "suit") + _poker_rank_text(jint(card, "rank"));
            };
            offers.push_back(events::poker_fusion_choice(sample[i], sample[j], fused, _poker_card_label(sample[i]),
                                                         _poker_card_label(sample[j]), in_full(sample[i]),
                                                         in_full(sample[j]), in_full(fused)));
        }
    }
    return events::poker_fusion_event(offers);
}

Json ScratchGame::_poker_delete_event() const {
    const std::vector<Json> sample = _poker_sample_deck_cards(events::POKER_DECK_EVENT_SAMPLE);
    if (sample.empty()) return Json::object();
    std::vector<Json> offers;
    for (const Json& card : sample)
        offers.push_back(events::poker_trim_choice(card, _poker_card_label(card)));
    return events::poker_trim_event(offers);
}

}  // namespace cindermoth

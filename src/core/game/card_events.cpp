// The rune table's two deck events. They name the player's own cards, so they
// are rebuilt from a fresh sample of the deck every time the "cards" discovery
// pool is put together, and nothing about them is kept between builds.

#include "core/data/card_events.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"

namespace cindermoth {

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
            // The result is read as a sentence, so the fused card's kind is named in full
            // rather than by the one-character tag the button caption uses.
            const std::string fused_name = _poker_variant_full_name(jtext(fused, "variant")) + "纹" +
                                           jtext(fused, "suit") + _poker_rank_text(jint(fused, "rank"));
            offers.push_back(events::poker_fusion_choice(sample[i], sample[j], fused, _poker_card_label(sample[i]),
                                                         _poker_card_label(sample[j]), fused_name));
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

#pragma once
// The rune merchant's estimate as it stood before the typed prize rule: every
// sample copies the list of deck places and scores its hand with the full
// score, names and all. Kept only so that the benchmark can time both in the
// same run; the game never calls it.

#include <string>
#include <vector>

#include "core/data/poker_scoring.h"
#include "core/game/scratch_game.h"
#include "core/platform/hash.h"
#include "core/platform/utf8.h"

namespace cindermoth::baseline {

inline double today_expected_poker_prize(const ScratchGame& g) {
    const std::vector<ScratchGame::PokerCard> view = g._merchant_visible_poker_cards();
    const int64_t unseen = g._merchant_unknown_count();
    std::vector<int64_t> ranks;
    std::vector<std::string> suits;
    std::vector<std::string> variants;
    for (const ScratchGame::PokerCard& c : view) {
        ranks.push_back(c.rank);
        suits.push_back(c.suit);
        variants.push_back(c.variant);
    }
    if (unseen <= 0) return static_cast<double>(jint(g._score_poker_cards(ranks, suits, variants), "prize"));

    const int64_t samples = unseen <= 3 ? 320 : 160;
    // Seeded from what the merchant sees and the round only: asking again,
    // bargaining or resuming gives the same estimate, and rng is never touched.
    std::string view_text;
    for (const ScratchGame::PokerCard& c : view) {
        view_text += std::to_string(c.rank) + "," + c.suit + "," + c.variant + ";";
    }
    std::string hidden_text;
    const int64_t n = g._active_cell_count();
    for (int64_t i = 0; i < n; ++i) hidden_text += g._cell_hidden_from_merchant(i) ? '1' : '0';
    const std::string seed_text =
        utf8::format("%s|%s|%lld|%lld", view_text.c_str(), hidden_text.c_str(),
                     static_cast<long long>(unseen), static_cast<long long>(g.round_index));
    Rng sampler(fnv1a64(seed_text));

    // The merchant's deck: the whole deck less the cards he sees (a faked card
    // as the card he believes). The real hidden cards stay in it.
    std::vector<ScratchGame::PokerCard> base_deck = g._poker_deck_cards();
    for (const ScratchGame::PokerCard& c : view)
        ScratchGame::_remove_card_from_deck(base_deck, c.rank, c.suit);

    // Every sample reads the same levels and weights: work them out once, as a
    // quote update runs this on every press.
    const LevelMap weights = g._poker_variant_weights();
    const LevelMap upgrades = g._poker_scoring_upgrades();
    const auto score = [&](const std::vector<int64_t>& r, const std::vector<std::string>& s,
                           const std::vector<std::string>& v) {
        return jint(
            poker_scoring::score_cards(r, s, v, upgrades, g.stage_talent_upgrades, ScratchGame::POKER_SUITS,
                                       ScratchGame::POKER_CELL_COUNT, g.poker_mark_rank, g.poker_favored_suit,
                                       g.pair_growth_bonus, g.straight_growth_bonus, g.same_growth_bonus),
            "prize");
    };
    // Each sample draws from a list of places in the deck, not from a copy of
    // the cards: a stage with many bonus copies makes the deck thousands of
    // cards long, and shifting whole cards on every draw stalled each press.
    // The draws and their order are the same as drawing from the cards.
    std::vector<uint32_t> all_places(base_deck.size());
    for (std::size_t i = 0; i < all_places.size(); ++i) all_places[i] = static_cast<uint32_t>(i);
    const auto draw = [&](std::vector<uint32_t>& places, std::vector<ScratchGame::PokerCard>& drawn) {
        drawn.clear();
        if (!places.empty()) {
            const auto index =
                static_cast<std::size_t>(sampler.randi_range(0, static_cast<int64_t>(places.size()) - 1));
            drawn.push_back(base_deck[places[index]]);
            places.erase(places.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // A one-card deck draws without touching the sampler and rolls a plain
        // card's variant as the full draw does; an empty one deals as it does.
        return ScratchGame::_draw_poker_card(drawn, sampler, weights);
    };
    double total = 0.0;
    std::vector<uint32_t> places;
    std::vector<ScratchGame::PokerCard> drawn;
    std::vector<int64_t> hand_ranks;
    std::vector<std::string> hand_suits;
    std::vector<std::string> hand_variants;
    for (int64_t s = 0; s < samples; ++s) {
        places = all_places;
        hand_ranks = ranks;
        hand_suits = suits;
        hand_variants = variants;
        for (int64_t k = 0; k < unseen; ++k) {
            ScratchGame::PokerCard card = draw(places, drawn);
            hand_ranks.push_back(card.rank);
            hand_suits.push_back(std::move(card.suit));
            hand_variants.push_back(std::move(card.variant));
        }
        total += static_cast<double>(score(hand_ranks, hand_suits, hand_variants));
    }
    return total / static_cast<double>(samples);
}

}  // namespace cindermoth::baseline

// The three layers of a rune-table card: what was dealt, the final card the
// tools make it settle as, and what the merchant is allowed to believe. The
// truth score and the merchant's estimate of a poker ticket live here.

#include <algorithm>
#include <array>

#include "core/data/poker_prize.h"
#include "core/data/poker_scoring.h"
#include "core/game/scratch_game.h"
#include "core/platform/hash.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {
constexpr int64_t kPokerSamples = 160;
constexpr int64_t kPokerSamplesFewUnseen = 320;
}  // namespace

// ---- Scoring glue ------------------------------------------------------------

LevelMap ScratchGame::_poker_scoring_upgrades() const {
    // The round's chips count as levels for this round only.
    LevelMap upgrades = upgrade_levels;
    for (const auto& [id, level] : poker_round_bonus_upgrades) upgrades.set(id, upgrades.get(id) + level);
    return upgrades;
}

Json ScratchGame::_score_poker_cards(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                                     const std::vector<std::string>& variants) const {
    return poker_scoring::score_cards(ranks, suits, variants, _poker_scoring_upgrades(),
                                      stage_talent_upgrades, POKER_SUITS, POKER_CELL_COUNT, poker_mark_rank,
                                      poker_favored_suit, pair_growth_bonus, straight_growth_bonus,
                                      same_growth_bonus);
}

std::string ScratchGame::_poker_rank_text(int64_t rank) const {
    return poker_scoring::rank_text(rank);
}

// ---- Final cards -------------------------------------------------------------

int64_t ScratchGame::_poker_final_rank(int64_t index) const {
    return poker_final_rank_overrides.get(index, _cell_value(index));
}

std::string ScratchGame::_poker_final_suit(int64_t index) const {
    return poker_final_suit_overrides.get(index, _cell_suit(index));
}

std::string ScratchGame::_poker_final_variant(int64_t index) const {
    const std::string variant = _cell_variant(index);
    // A ghost the player has fully set settles as that card; half set, it still resolves itself.
    if (variant == "ghost" && poker_final_rank_overrides.contains(index) &&
        poker_final_suit_overrides.contains(index)) {
        return "ghost_manual";
    }
    return variant;
}

std::vector<int64_t> ScratchGame::_poker_final_ranks() const {
    std::vector<int64_t> out;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) out.push_back(_poker_final_rank(i));
    return out;
}

std::vector<std::string> ScratchGame::_poker_final_suits() const {
    std::vector<std::string> out;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) out.push_back(_poker_final_suit(i));
    return out;
}

std::vector<std::string> ScratchGame::_poker_final_variants() const {
    std::vector<std::string> out;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) out.push_back(_poker_final_variant(i));
    return out;
}

Json ScratchGame::_score_poker_truth() const {
    return _score_poker_cards(_poker_final_ranks(), _poker_final_suits(), _poker_final_variants());
}

int64_t ScratchGame::_visible_poker_value() const {
    // The cards as dealt: shifts and ghost choices count only at settlement.
    std::vector<int64_t> ranks;
    std::vector<std::string> suits;
    std::vector<std::string> variants;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i)) continue;
        ranks.push_back(_cell_value(i));
        suits.push_back(_cell_suit(i));
        variants.push_back(_cell_variant(i));
    }
    if (ranks.empty()) return 0;
    return jint(_score_poker_cards(ranks, suits, variants), "prize");
}

// ---- The merchant's view and estimate --------------------------------------------

std::vector<ScratchGame::PokerCard> ScratchGame::_merchant_visible_poker_cards() const {
    std::vector<PokerCard> out;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i) || _cell_hidden_from_merchant(i)) continue;
        out.push_back(PokerCard{merchant_overrides.get(i, _poker_final_rank(i)),
                                merchant_suit_overrides.get(i, _poker_final_suit(i)),
                                _poker_final_variant(i)});
    }
    return out;
}

double ScratchGame::_expected_poker_prize_for_visible() const {
    const std::vector<PokerCard> view = _merchant_visible_poker_cards();
    const int64_t unseen = _merchant_unknown_count();
    std::vector<int64_t> ranks;
    std::vector<std::string> suits;
    std::vector<std::string> variants;
    for (const PokerCard& c : view) {
        ranks.push_back(c.rank);
        suits.push_back(c.suit);
        variants.push_back(c.variant);
    }
    if (unseen <= 0) return static_cast<double>(jint(_score_poker_cards(ranks, suits, variants), "prize"));

    const int64_t samples = unseen <= 3 ? kPokerSamplesFewUnseen : kPokerSamples;
    // Seeded from what the merchant sees and the round only: asking again,
    // bargaining or resuming gives the same estimate, and rng is never touched.
    std::string view_text;
    for (const PokerCard& c : view) {
        view_text += std::to_string(c.rank) + "," + c.suit + "," + c.variant + ";";
    }
    std::string hidden_text;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) hidden_text += _cell_hidden_from_merchant(i) ? '1' : '0';
    const std::string seed_text =
        utf8::format("%s|%s|%lld|%lld", view_text.c_str(), hidden_text.c_str(),
                     static_cast<long long>(unseen), static_cast<long long>(round_index));
    Rng sampler(fnv1a64(seed_text));

    // The merchant's deck: the whole deck less the cards he sees (a faked card
    // as the card he believes). The real hidden cards stay in it.
    // Each card he sees takes out the last entry of its rank and suit still
    // in the deck, as taking cards out of the deck does; marking them instead
    // of erasing them spares shifting a thick deck once per card he sees.
    const std::vector<PokerCard> base_deck = _poker_deck_cards();
    std::vector<bool> seen(base_deck.size(), false);
    for (const PokerCard& c : view) {
        for (std::size_t i = base_deck.size(); i-- > 0;) {
            if (!seen[i] && base_deck[i].rank == c.rank && base_deck[i].suit == c.suit) {
                seen[i] = true;
                break;
            }
        }
    }

    // Every sample reads the same levels and weights: work them out once, as a
    // quote update runs this on every press.
    const LevelMap weights = _poker_variant_weights();
    const LevelMap upgrades = _poker_scoring_upgrades();
    // Every active cell is either in his view or unseen.
    static_assert(MAX_CELL_COUNT <= static_cast<int64_t>(poker_scoring::PrizeRules::kMaxCards));
    const std::size_t hand_size = view.size() + static_cast<std::size_t>(unseen);
    // The samples only need prizes, never the names: the rule score_cards
    // names, run on typed cards with nothing told and no text built.
    poker_scoring::PrizeRules rules(upgrades, stage_talent_upgrades, POKER_SUITS, POKER_CELL_COUNT,
                                    poker_mark_rank, poker_favored_suit, pair_growth_bonus,
                                    straight_growth_bonus, same_growth_bonus);
    using Card = poker_scoring::PrizeRules::Card;
    const auto typed = [&rules](const PokerCard& c) {
        return Card{c.rank, rules.suit_id(c.suit), poker_scoring::PrizeRules::variant_of(c.variant)};
    };
    // The deck he draws from, typed, and whether each card rolls its face when
    // drawn (a plain card does; a special copy keeps its own).
    std::vector<Card> deck;
    std::vector<bool> rolls_face;
    deck.reserve(base_deck.size());
    rolls_face.reserve(base_deck.size());
    const std::string* last_suit = nullptr;  // the deck runs suit by suit
    int last_suit_id = 0;
    for (std::size_t i = 0; i < base_deck.size(); ++i) {
        if (seen[i]) continue;
        const PokerCard& c = base_deck[i];
        if (!last_suit || *last_suit != c.suit) {
            last_suit = &c.suit;
            last_suit_id = rules.suit_id(c.suit);
        }
        deck.push_back(Card{c.rank, last_suit_id, poker_scoring::PrizeRules::variant_of(c.variant)});
        rolls_face.push_back(c.variant.empty());
    }
    // A drawn plain card rolls its face by weight, as every draw of the deck
    // does, with the same roll of the sampler.
    std::vector<std::pair<poker_scoring::PrizeRules::Variant, int64_t>> faces;
    int64_t face_total = 0;
    for (const auto& [face, weight] : weights) {
        faces.emplace_back(poker_scoring::PrizeRules::variant_of(face), weight);
        face_total += weight;
    }
    const auto roll_face = [&]() {
        const int64_t drawn = sampler.randi_range(1, face_total);
        int64_t running = 0;
        for (const auto& [face, weight] : faces) {
            running += weight;
            if (running >= drawn) return face;
        }
        return poker_scoring::PrizeRules::Variant::plain;
    };
    const Card empty_deck_card = typed(PokerCard{1, POKER_SUITS.front(), ""});

    std::array<Card, poker_scoring::PrizeRules::kMaxCards> hand;
    for (std::size_t i = 0; i < view.size(); ++i) hand[i] = typed(view[i]);
    // The places already drawn in this sample, ascending. The k-th card left
    // in the deck is the k-th place not among them: the same card that taking
    // it out of a list of places would give, without copying the deck.
    std::array<std::size_t, poker_scoring::PrizeRules::kMaxCards> taken;
    double total = 0.0;
    for (int64_t s = 0; s < samples; ++s) {
        std::size_t drawn = 0;
        for (int64_t k = 0; k < unseen; ++k) {
            Card card = empty_deck_card;
            bool plain = true;
            if (drawn < deck.size()) {
                auto place = static_cast<std::size_t>(
                    sampler.randi_range(0, static_cast<int64_t>(deck.size() - drawn) - 1));
                std::size_t at = 0;
                while (at < drawn && taken[at] <= place) {
                    ++place;
                    ++at;
                }
                std::copy_backward(taken.begin() + static_cast<std::ptrdiff_t>(at),
                                   taken.begin() + static_cast<std::ptrdiff_t>(drawn),
                                   taken.begin() + static_cast<std::ptrdiff_t>(drawn + 1));
                taken[at] = place;
                ++drawn;
                card = deck[place];
                plain = rolls_face[place];
            }
            // Drawing the one card out of a one-card deck does not touch the
            // sampler; only a plain card rolls its face.
            if (plain) card.variant = roll_face();
            hand[view.size() + static_cast<std::size_t>(k)] = card;
        }
        total += static_cast<double>(rules.prize(hand.data(), hand_size));
    }
    return total / static_cast<double>(samples);
}

// ---- The fake card's last step ------------------------------------------------------

void ScratchGame::_apply_poker_fake_rank(int64_t rank) {
    if (_drop_tools_if_round_over()) return;
    const int64_t target = poker_tool_target_index;
    if (target < 0 || rank < POKER_RANK_MIN || rank > POKER_RANK_MAX) return _cancel_poker_tool();
    if (poker_tool_mode != "fake_rank_choice") return;
    merchant_overrides.set(target, rank);
    merchant_suit_overrides.erase(target);
    poker_fake_used = true;
    _end_poker_tool();
    _reset_merchant_quote();
    _update_offer();
    _update_cells();
    _set_log(utf8::format("假面术：商人会把这道纹看作%s，真实结算仍按原纹。",
                          (_cell_suit(target) + _poker_rank_text(rank)).c_str()));
}

}  // namespace cindermoth

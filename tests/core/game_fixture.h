#pragma once
// Setup shared by the tests that put a game into a known spot: a quiet game
// past the tutorial, generator states that roll a chosen number, a ticket laid
// cell by cell, a deck trimmed to chosen cards, a settled round at the rest
// screen, and what the tool panel and the rest screen offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {

// Readable failures: a card prints as its rank, suit and variant.
inline void PrintTo(const ScratchGame::PokerCard& c, std::ostream* os) {
    *os << c.rank << "|" << c.suit << "|" << c.variant;
}

namespace testing {

// Past the first-run tutorial, story text shown at once, the run's rolls from `seed`.
inline void quiet_start(ScratchGame& g, uint64_t seed) {
    g.onboarding_tutorial_done = true;
    g.fast_story_mode = true;
    g.rng.set_state(seed);
}

// The first state of the run's generator whose next roll of 1..top passes `wanted`.
template <class Wanted>
uint64_t state_rolling_where(int64_t top, Wanted wanted) {
    for (uint64_t s = 1;; ++s) {
        Rng probe;
        probe.set_state(s);
        if (wanted(probe.randi_range(1, top))) return s;
    }
}

// The first state whose next roll of 1..top is `roll`.
inline uint64_t state_rolling(int64_t top, int64_t roll) {
    return state_rolling_where(top, [roll](int64_t got) { return got == roll; });
}

// A ticket of these cells, none shown, peeked or hidden from the merchant.
inline void lay_hidden_cells(ScratchGame& g, std::vector<int64_t> values, std::vector<std::string> suits,
                             std::vector<std::string> variants) {
    const auto n = values.size();
    g.cell_values = std::move(values);
    g.card_suits = std::move(suits);
    g.card_variants = std::move(variants);
    g.revealed_cells.assign(n, false);
    g.peeked_cells.assign(n, false);
    g.suit_peeked_cells.assign(n, false);
    g.hidden_from_merchant.assign(n, false);
    g.scratched_count = 0;
}

// A ticket of these cells whose first `revealed` are shown.
inline void lay_cells(ScratchGame& g, std::vector<int64_t> values, std::vector<std::string> suits,
                      std::vector<std::string> variants, int64_t revealed) {
    const auto n = values.size();
    lay_hidden_cells(g, std::move(values), std::move(suits), std::move(variants));
    for (std::size_t i = 0; i < n && static_cast<int64_t>(i) < revealed; ++i) g.revealed_cells[i] = true;
    g.scratched_count = revealed;
}

// A ticket of these cells with exactly the listed ones shown.
inline void lay_cells_showing(ScratchGame& g, std::vector<int64_t> values, std::vector<std::string> suits,
                              std::vector<std::string> variants, const std::vector<int64_t>& shown) {
    lay_hidden_cells(g, std::move(values), std::move(suits), std::move(variants));
    for (const int64_t i : shown) {
        g.revealed_cells[static_cast<std::size_t>(i)] = true;
        ++g.scratched_count;
    }
}

// Digits all in one suit (none on a digit ticket) and without variants.
inline void lay_digits(ScratchGame& g, const std::vector<int64_t>& digits, int64_t revealed,
                       const std::string& suit = "") {
    const auto n = digits.size();
    lay_cells(g, digits, std::vector<std::string>(n, suit), std::vector<std::string>(n, ""), revealed);
}

// Cards as they are dealt: rank, suit and variant per cell.
inline void lay_cards(ScratchGame& g, const std::vector<ScratchGame::PokerCard>& cards, int64_t revealed) {
    std::vector<int64_t> ranks;
    std::vector<std::string> suits;
    std::vector<std::string> variants;
    for (const auto& c : cards) {
        ranks.push_back(c.rank);
        suits.push_back(c.suit);
        variants.push_back(c.variant);
    }
    lay_cells(g, std::move(ranks), std::move(suits), std::move(variants), revealed);
}

// A poker round in play on these cards.
inline void poker_board(ScratchGame& g, const std::vector<ScratchGame::PokerCard>& cards, int64_t revealed) {
    g.shop_active = false;
    g.round_resolved = false;
    lay_cards(g, cards, revealed);
}

// What the tool panel offers, in its order.
inline std::vector<std::string> panel_captions(const ScratchGame& g) {
    std::vector<std::string> out;
    for (const auto& e : g.ui.special_options.entries) out.push_back(e.text);
    return out;
}

// A quiet game on screen in its own data directory, for the tool panel.
class ToolTable : public ::testing::Test {
  protected:
    TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        quiet_start(game, 0x5eed);
        game.ui.game_root.visible = true;
    }

    // A round in play on the given table; the first `revealed` cells are shown.
    // A fresh ticket: no merchant deal and no tool left waiting from the case
    // before.
    void fresh_ticket(const std::vector<int64_t>& values, int64_t revealed, const std::string& mode) {
        game.game_mode = mode;
        game.shop_active = false;
        game.round_resolved = false;
        lay_digits(game, values, revealed, mode == "poker" ? "黑桃" : "");
        game.merchant_overrides.clear();
        game.merchant_offer_visible = false;
        game.negotiation_used = false;
        game.merchant_bargain_bonus = 0.0;
        game._clear_waiting_tool_modes();
    }

    std::vector<std::string> captions() const { return panel_captions(game); }
    const std::string& log() const { return game.ui.log_label.text; }
};

// A quiet poker game in its own data directory.
class PokerTable : public ::testing::Test {
  public:
    using Card = ScratchGame::PokerCard;

    TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        quiet_start(game, 0x5eed);
        game.game_mode = "poker";
    }

    // A round in play whose cells hold these cards; the first `revealed` are shown.
    void board(const std::vector<Card>& cards, int64_t revealed) { poker_board(game, cards, revealed); }

    // Takes every plain card out of the deck except the given ones.
    void keep_only(const std::vector<Card>& kept) {
        for (const std::string& suit : ScratchGame::POKER_SUITS) {
            for (int64_t rank = 1; rank <= 13; ++rank) {
                const bool keep = std::any_of(kept.begin(), kept.end(), [&](const Card& c) {
                    return c.rank == rank && c.suit == suit;
                });
                if (!keep) game._remove_poker_card_copy(rank, suit);
            }
        }
    }

    // The card a cell shows now.
    Card cell(int64_t i) const {
        return Card{game._cell_value(i), game._cell_suit(i), game._cell_variant(i)};
    }
};

// A settled digit round past the first rest. No event waits at its rest unless
// a test sets one: a due merchant would hide the rows the tests look at.
inline void settled_digit_round(ScratchGame& g, int64_t round) {
    g.selected_difficulty = "easy";
    g.game_mode = "scratch";
    g.round_index = round;
    g.talent_intro_seen = true;
    g.round_resolved = true;
    g.cell_values = {1, 2, 3, 4, 5, 6};
    g.revealed_cells.assign(6, true);
    g._pad_cell_lists();
    g.between_round_event_resolved = true;
}

// The rest screen's first button for this action, or null.
inline const Entry* shop_button(const ScratchGame& g, const std::string& op) {
    for (const Entry& e : g.ui.shop_options.entries) {
        if (e.kind == EntryKind::Button && e.action.op == op) return &e;
    }
    return nullptr;
}

}  // namespace testing
}  // namespace cindermoth

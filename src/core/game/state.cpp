/*
 * Keeps the basic state of a game in order: it runs queued steps, clears groups of fields for
 * growth, poker and items, and reads the per-cell lists. The cell readers share one bounds check
 * and answer 0, an empty string or false for an index outside a list, so a caller may ask about a
 * cell that has no data yet. Padding goes the other way and lengthens those lists to suit the
 * current mode, after which every index on the board has a real element.
 */
#include "core/game/scratch_game.h"

namespace cindermoth {

ScratchGame::ScratchGame(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {
    ui.cells.resize(static_cast<std::size_t>(MAX_CELL_COUNT));
}

void ScratchGame::_set_log(std::string text) { ui.log_label.text = std::move(text); }

// A step queued by a running step goes through this same loop. Whatever is left after 10000 turns
// stays in the queue for the next call.
void ScratchGame::run_deferred() {
    // Bounded so a step that keeps rescheduling itself cannot hang the caller.
    for (int guard = 0; guard < 10000 && !deferred_.empty(); ++guard) {
        // Taken out and popped before it runs, so the step may add to the queue without touching
        // its own storage.
        auto step = std::move(deferred_.front());
        deferred_.pop_front();
        if (step) step();
    }
}

void ScratchGame::_reset_scratch_growth() {
    pair_growth_bonus = 0;
    straight_growth_bonus = 0;
    same_growth_bonus = 0;
}

void ScratchGame::_reset_poker_run_state() {
    poker_rank_bonus_copies.clear();
    poker_card_bonus_copies.clear();
    poker_card_removed_copies.clear();
    poker_special_card_copies.clear();
    poker_tail_reroll_used = false;
    poker_mark_rank = 0;
    poker_favored_suit.clear();
}

void ScratchGame::_reset_item_state() {
    item_inventory.clear();
    item_offer_bonus = 0.0;
    item_gold_dust_bonus = 0;
    item_straight_paving_bonus = 0;
    next_debt_reduction = 0;
    next_round_peek_bonus = 0;
    next_round_reroll_bonus = 0;
    loan_unlocked = false;
    loan_balance = 0;
    loan_limit_bonus = 0;
}

namespace {
template <class T>
T at_or(const std::vector<T>& list, int64_t index, T fallback) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return fallback;
    return list[static_cast<std::size_t>(index)];
}
}  // namespace

// The template argument is spelled out because a plain 0 deduces int, which would clash with the
// list's int64_t. The string readers need it for the same reason.
int64_t ScratchGame::_cell_value(int64_t index) const { return at_or<int64_t>(cell_values, index, 0); }
std::string ScratchGame::_cell_suit(int64_t index) const { return at_or<std::string>(card_suits, index, ""); }
std::string ScratchGame::_cell_variant(int64_t index) const {
    return at_or<std::string>(card_variants, index, "");
}
bool ScratchGame::_cell_revealed(int64_t index) const { return at_or(revealed_cells, index, false); }
bool ScratchGame::_cell_peeked(int64_t index) const { return at_or(peeked_cells, index, false); }
bool ScratchGame::_cell_suit_peeked(int64_t index) const { return at_or(suit_peeked_cells, index, false); }
bool ScratchGame::_cell_hidden_from_merchant(int64_t index) const {
    return at_or(hidden_from_merchant, index, false);
}

// Lists only grow here: existing values stay, and a list longer than the board is not cut. Each is
// measured separately because their lengths may differ.
void ScratchGame::_pad_cell_lists() {
    int64_t n = SCRATCH_CELL_COUNT;
    if (game_mode == "poker") n = POKER_CELL_COUNT;
    if (game_mode == "mahjong") n = MAHJONG_CELL_COUNT;
    n += stage_talent_upgrades.get("stage_speculator_trick");
    if (n > MAX_CELL_COUNT) n = MAX_CELL_COUNT;
    const auto count = static_cast<std::size_t>(n);
    if (cell_values.size() < count) cell_values.resize(count, 0);
    if (card_suits.size() < count) card_suits.resize(count);
    if (card_variants.size() < count) card_variants.resize(count);
    if (revealed_cells.size() < count) revealed_cells.resize(count, false);
    if (peeked_cells.size() < count) peeked_cells.resize(count, false);
    if (suit_peeked_cells.size() < count) suit_peeked_cells.resize(count, false);
    if (hidden_from_merchant.size() < count) hidden_from_merchant.resize(count, false);
}

}  // namespace cindermoth

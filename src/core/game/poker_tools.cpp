// The rune table's tools: the once-a-round talent tricks, the ghost choice and
// the poker items of the bag. A started tool is a mode on the run state; while
// it is set a cell press goes here instead of revealing the cell, and the
// special-actions panel shows only the tool's choices and its way out. An item
// stays attached to its tool and is spent only when the tool's action lands.

#include <algorithm>
#include <array>
#include <string_view>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

// Pairs a mode with the line logged while that mode waits for its first cell. The later steps of a
// tool, such as picking a suit, log their own lines and have no entry.
struct ToolPrompt {
    std::string_view mode;
    const char* prompt;
};

// Besides holding the prompts, this table decides which modes _start_poker_tool accepts: a mode
// without an entry is turned away there before the waiting tool is cleared. ghost_card and the two
// deck modes are left out because they have starters of their own. A new cell tool needs an entry
// here, a place in kRevealedModes or kHiddenModes, and a branch in _choose_poker_tool_cell.
constexpr std::array<ToolPrompt, 11> kCellToolPrompts{{
    {"suit_ink", "换花墨水：请选择一张已经揭开的牌"},
    {"rank_up", "升点刻笔：请选择一张已经揭开的牌"},
    {"rank_down", "降点刻笔：请选择一张已经揭开的牌"},
    {"fake_card", "假面术：先点击一道已经揭开的纹，再选择给商人看的假点数。真实纹面不会改变"},
    {"peek_mirror", "透光镜：请选择一张还没揭开的牌"},
    {"gold_stamp", "金边印章：请选择一张已经揭开的牌"},
    {"score_glaze", "白芯釉：请选择一张已经揭开的牌"},
    {"wild_corner", "万能裂角：请选择一道已经揭开的纹，它会变成鬼纹，然后由你指定点数和花色"},
    {"single_reroll", "单牌退换券：请选择一张未揭且未封印的牌"},
    {"copy_paper", "复写纸：请选择一张已经揭开的牌"},
    {"gold_copy_paper", "镀金复写纸：请选择一张已经揭开的牌"},
}};

// Modes whose next step is a press on a face-up cell. The choice modes are absent: once its cell
// is picked, suit_ink turns into suit_choice and no longer counts as selecting a card.
constexpr std::array<std::string_view, 10> kRevealedModes{
    "suit_ink",    "rank_up",     "rank_down",  "fake_card",  "gold_stamp",
    "score_glaze", "wild_corner", "ghost_card", "copy_paper", "gold_copy_paper"};
constexpr std::array<std::string_view, 2> kHiddenModes{"peek_mirror", "single_reroll"};
// Second steps, entered only after a target cell is stored. They are answered by a panel button,
// so presses on the board are ignored while one of them is set.
constexpr std::array<std::string_view, 4> kChoiceModes{"suit_choice", "fake_rank_choice", "ghost_rank_choice",
                                                       "ghost_suit_choice"};
// These work on a sample of the deck, so a press on the board gets a refusal line and the tool
// goes on waiting.
constexpr std::array<std::string_view, 2> kDeckModes{"deck_trim", "deck_fusion"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& modes, std::string_view mode) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

bool valid_suit(const std::string& suit) {
    const auto& suits = ScratchGame::POKER_SUITS;
    return std::find(suits.begin(), suits.end(), suit) != suits.end();
}

// Both ends count as valid. Shifted ranks and ranks sent by buttons pass this test before they are
// written to poker_final_rank_overrides in these tools.
bool valid_rank(int64_t rank) {
    return rank >= ScratchGame::POKER_RANK_MIN && rank <= ScratchGame::POKER_RANK_MAX;
}

// The tools bought as upgrades work once per poker ticket, and only once owned.
void start_upgrade_tool(ScratchGame& g, bool used, const char* upgrade, const char* mode) {
    if (g.game_mode != "poker" || used || g.upgrade_levels.get(upgrade) <= 0) return;
    // No item id is passed, and that is how the apply methods later know to set the
    // once-per-ticket flag instead of spending an item from the bag.
    g._start_poker_tool(mode);
}

// A tool's use is over: its buttons leave the panel and the board and HUD show
// the result. A card that now scores differently also voids the merchant's
// quote, which was priced on the old card.
void show_tool_result(ScratchGame& g, bool card_changed, const std::string& line) {
    // Callers spend the item or set the used flag before coming here, while the tool state still
    // names the item. The old quote is dropped before the offer is updated, so the update does not
    // start from a price for the old card.
    g._end_poker_tool();
    if (card_changed) {
        g._reset_merchant_quote();
        g._update_offer();
    }
    g._update_cells();
    g._update_hud();
    g._set_log(line);
}

// Writes one cell's value and grows the list when it is too short. With 3 entries and index 5 the
// list is resized to 6: entries 3 and 4 get the type's default value, entry 5 the new one. A
// negative index would become a huge size in the cast, so callers must pass an index they have
// already checked.
template <class T>
void put(std::vector<T>& list, int64_t index, T value) {
    const auto i = static_cast<std::size_t>(index);
    if (list.size() <= i) list.resize(i + 1);
    list[i] = std::move(value);
}

// A deck card is identified by rank, suit and variant together, so a gold card and a plain one of
// the same rank and suit are different cards. Other fields of the record are not compared.
bool same_card(const Json& a, const Json& b) {
    return jint(a, "rank") == jint(b, "rank") && jtext(a, "suit") == jtext(b, "suit") &&
           jtext(a, "variant") == jtext(b, "variant");
}

}  // namespace

// ---- What a tool waits for --------------------------------------------------------

bool ScratchGame::_is_poker_tool_selecting_revealed_card() const {
    return among(kRevealedModes, poker_tool_mode);
}

bool ScratchGame::_is_poker_tool_selecting_hidden_card() const {
    return among(kHiddenModes, poker_tool_mode);
}

bool ScratchGame::_can_target_hidden_poker_tool(int64_t index) const {
    // The range is tested first, so the cell lookups run only for an active cell.
    if (index < 0 || index >= _active_cell_count() || _cell_revealed(index)) return false;
    // A cell that was already peeked is refused, which keeps the mirror from being spent on a card
    // the player has seen.
    if (poker_tool_mode == "peek_mirror") return !_cell_peeked(index);
    if (poker_tool_mode == "single_reroll") return _cell_variant(index) != "sealed";
    return false;
}

// The shared target test of the tools that work on a face-up card. Being revealed is not enough: a
// card hidden from the merchant is refused as well. The range test comes first and guards the
// lookups after it.
bool ScratchGame::_is_valid_poker_revealed_target(int64_t index) const {
    return index >= 0 && index < _active_cell_count() && _cell_revealed(index) &&
           !_cell_hidden_from_merchant(index);
}

bool ScratchGame::_has_revealed_ghost_card_for_choice() const {
    if (game_mode != "poker") return false;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        if (_is_valid_poker_revealed_target(i) && _cell_variant(i) == "ghost") return true;
    }
    return false;
}

// ---- Starting and ending ------------------------------------------------------------

void ScratchGame::_start_poker_tool(const std::string& mode, const std::string& item_id) {
    if (_drop_tools_if_round_over()) return;
    const auto it = std::find_if(kCellToolPrompts.begin(), kCellToolPrompts.end(),
                                 [&mode](const ToolPrompt& p) { return p.mode == mode; });
    if (it == kCellToolPrompts.end()) return;
    // A tool already waiting is simply replaced; its item stays in the bag.
    _clear_poker_tool_state();
    // Mode and item id are written after the clear, which would otherwise wipe them, and before
    // the refresh, so the panel is built for the new tool.
    poker_tool_mode = mode;
    poker_tool_item_id = item_id;
    _update_cells();
    _refresh_special_actions();
    _set_log(it->prompt);
}

void ScratchGame::_start_poker_deck_tool(const std::string& mode, const std::string& item_id) {
    if (_drop_tools_if_round_over() || !among(kDeckModes, mode)) return;
    _clear_poker_tool_state();
    poker_tool_mode = mode;
    poker_tool_item_id = item_id;
    // The sample is drawn once and kept in the state. The buttons are built from it and the apply
    // methods accept only cards found in it, so drawing again on a refresh would turn buttons
    // already shown into presses that get refused.
    poker_tool_deck_sample = _poker_sample_deck_cards(5);
    _update_cells();
    _refresh_special_actions();
    _set_log(mode == "deck_trim" ? "削纹刀：选择一道要删除的纹。" : "合纹券：选择两道纹合成为高分纹。");
}

void ScratchGame::_use_poker_suit_ink() {
    start_upgrade_tool(*this, poker_suit_ink_used, "poker_suit_ink", "suit_ink");
}

void ScratchGame::_use_poker_rank_up() {
    start_upgrade_tool(*this, poker_rank_up_used, "poker_rank_up", "rank_up");
}

void ScratchGame::_use_poker_rank_down() {
    start_upgrade_tool(*this, poker_rank_down_used, "poker_rank_down", "rank_down");
}

void ScratchGame::_use_poker_fake_card() {
    start_upgrade_tool(*this, poker_fake_used, "poker_fake_card", "fake_card");
}

// This tool has neither an item nor a used flag, so it can be started again as long as a suitable
// ghost lies face up. It sets its mode directly because ghost_card has no entry in the prompt
// table that _start_poker_tool searches.
void ScratchGame::_use_poker_ghost_choice() {
    if (_drop_tools_if_round_over() || !_has_revealed_ghost_card_for_choice()) return;
    _clear_poker_tool_state();
    poker_tool_mode = "ghost_card";
    _update_cells();
    _refresh_special_actions();
    _set_log("指定鬼纹：请选择一张已经揭开的鬼纹，再指定它要变成的点数和花色");
}

void ScratchGame::_end_poker_tool() {
    _clear_poker_tool_state();
    // No button of the finished tool may stay on the panel.
    _refresh_special_actions();
}

// Cancelling spends no item and sets no used flag, so the same tool can be started again.
void ScratchGame::_cancel_poker_tool() {
    _end_poker_tool();
    _update_cells();
    _set_log("已取消道具选择");
}

// ---- A press on a cell ----------------------------------------------------------------

void ScratchGame::_choose_poker_tool_cell(int64_t index) {
    if (_drop_tools_if_round_over()) return;
    if (among(kChoiceModes, poker_tool_mode)) return;  // waiting for a button, not a cell
    if (game_mode != "poker") return _cancel_poker_tool();

    // The hidden-card modes are handled before the face-up test further down, which would refuse
    // every cell they can use. A wrong cell only logs a line: the tool keeps waiting and its item
    // is kept.
    if (_is_poker_tool_selecting_hidden_card()) {
        if (!_can_target_hidden_poker_tool(index)) {
            _set_log("只能选择符合条件的未揭暗牌");
            return;
        }
        if (poker_tool_mode == "peek_mirror") {
            // Only the peeked mark is set. The card stays unrevealed and unchanged, so the
            // merchant's quote is left standing.
            put(peeked_cells, index, true);
            _consume_poker_tool_item_if_needed();
            show_tool_result(*this, false, "透光镜照出了这道暗纹，但它还没有被揭开");
            return;
        }
        const std::string card_text = _reroll_single_poker_hidden_card(index);
        _consume_poker_tool_item_if_needed();
        show_tool_result(*this, true, utf8::format("单牌退换券：这张暗牌被换成%s", card_text.c_str()));
        return;
    }
    if (among(kDeckModes, poker_tool_mode)) {
        _set_log("这个道具不能直接点纹里。");
        return;
    }
    if (!_is_valid_poker_revealed_target(index)) {
        _set_log("只能选择已经揭开的明牌");
        return;
    }

    // Tools with a second step store the cell and switch to a choice mode; the others act on the
    // card at once. The local copy holds the mode this press was made in, while the branches
    // overwrite or clear poker_tool_mode.
    const std::string mode = poker_tool_mode;
    if (mode == "suit_ink") {
        // The cell has to be remembered because the suit arrives with a later button press, which
        // carries only the suit.
        poker_tool_target_index = index;
        poker_tool_mode = "suit_choice";
        _refresh_special_actions();
        _set_log("请选择要改成的花色");
    } else if (mode == "rank_up" || mode == "rank_down") {
        _apply_poker_rank_shift_to_card(index, mode == "rank_up" ? 1 : -1);
    } else if (mode == "fake_card") {
        poker_tool_target_index = index;
        poker_tool_mode = "fake_rank_choice";
        _refresh_special_actions();
        _set_log("请选择给商人看的假点数。真实纹面不会改变，只影响商人的报价");
    } else if (mode == "gold_stamp") {
        _apply_poker_variant_to_card(index, "gold", "金边印章");
    } else if (mode == "score_glaze") {
        _apply_poker_variant_to_card(index, "high_score", "白芯釉");
    } else if (mode == "wild_corner" || mode == "ghost_card") {
        _begin_poker_ghost_choice(index, mode == "wild_corner");
    } else if (mode == "copy_paper") {
        _copy_revealed_poker_card_to_deck(index, "", "复写纸");
    } else if (mode == "gold_copy_paper") {
        _copy_revealed_poker_card_to_deck(index, "gold", "镀金复写纸");
    }
}

// ---- Cell tools -----------------------------------------------------------------------

std::string ScratchGame::_reroll_single_poker_hidden_card(int64_t index) {
    // The whole deck: the cards on the board stay in it, so the new card may
    // repeat one of them.
    std::vector<PokerCard> deck = _poker_deck_cards();
    // The draw works on a local list and uses the run's own rng, so unlike the merchant's estimate
    // it moves the run's random sequence on.
    PokerCard card = _draw_poker_card(deck, rng);
    put(cell_values, index, card.rank);
    put(card_suits, index, std::move(card.suit));
    put(card_variants, index, std::move(card.variant));
    put(peeked_cells, index, false);
    // Overrides are keyed by cell, not by card. Left in place, they would make the new card
    // settle, or look to the merchant, like the one it replaced.
    poker_final_rank_overrides.erase(index);
    poker_final_suit_overrides.erase(index);
    merchant_overrides.erase(index);
    merchant_suit_overrides.erase(index);
    return _poker_card_text(index, false);
}

void ScratchGame::_apply_poker_rank_shift_to_card(int64_t index, int64_t delta) {
    // The shift starts from the final rank, so shifts add up: a card dealt as 5 and already raised
    // to 6 becomes 7 on the next upward shift, while its dealt value stays 5.
    const int64_t rank = _poker_final_rank(index) + delta;
    const char* verb = delta > 0 ? "升点" : "降点";
    if (!valid_rank(rank)) {
        // Ranks do not wrap: the tool stays for another card.
        _set_log(utf8::format("这道纹不能继续%s", verb));
        return;
    }
    poker_final_rank_overrides.set(index, rank);
    // The same mode can be started from an item or from the owned upgrade. An item pays for itself
    // and leaves the upgrade's use for this ticket untouched; without one, the flag of the
    // matching direction is set.
    if (!poker_tool_item_id.empty()) {
        _consume_poker_tool_item_if_needed();
    } else if (delta > 0) {
        poker_rank_up_used = true;
    } else {
        poker_rank_down_used = true;
    }
    show_tool_result(*this, true,
                     utf8::format("%s：这道纹现在%s结算", delta > 0 ? "升点刻笔" : "降点刻笔",
                                  _poker_rank_text(rank).c_str()));
}

void ScratchGame::_apply_poker_suit_choice(const std::string& suit) {
    if (_drop_tools_if_round_over()) return;
    const int64_t target = poker_tool_target_index;
    // A missing target or an unknown suit cancels whatever tool is waiting, while a valid suit
    // that arrives in another mode is ignored on the next line and leaves that tool alone.
    if (target < 0 || !valid_suit(suit)) return _cancel_poker_tool();
    if (poker_tool_mode != "suit_choice") return;
    // Only the suit is overridden. On a ghost whose rank is already set this completes the pair,
    // and _poker_final_variant then reports ghost_manual.
    poker_final_suit_overrides.set(target, suit);
    if (!poker_tool_item_id.empty()) {
        _consume_poker_tool_item_if_needed();
    } else {
        poker_suit_ink_used = true;
    }
    show_tool_result(*this, true,
                     utf8::format("换花墨水：这道纹现在%s结算", _poker_card_text(target, false).c_str()));
}

void ScratchGame::_apply_poker_variant_to_card(int64_t index, const std::string& variant,
                                               const std::string& label) {
    // Only the face changes: a set rank or suit stays on the card.
    put(card_variants, index, variant);
    _consume_poker_tool_item_if_needed();
    show_tool_result(*this, true,
                     utf8::format("%s%s已经被改造", label.c_str(), _poker_card_text(index, false).c_str()));
}

void ScratchGame::_begin_poker_ghost_choice(int64_t index, bool from_item) {
    if (!_is_valid_poker_revealed_target(index)) {
        _set_log("只能选择已经揭开的明牌");
        return;
    }
    // The wild corner changes the card only once its rank and suit are both
    // picked, so a cancel, a sale or a resume in between leaves the card as it
    // was and the item in the bag.
    poker_wild_corner_pending_rank = from_item ? 0 : -1;
    // The free ghost choice works only on a card that is a ghost already. The wild corner skips
    // this test, as it turns the card into one at its last step.
    if (!from_item && _cell_variant(index) != "ghost") {
        _set_log("请选择一张鬼纹");
        return;
    }
    poker_tool_target_index = index;
    poker_tool_mode = "ghost_rank_choice";
    _update_cells();
    _refresh_special_actions();
    _set_log("指定鬼纹：请选择这张鬼纹要变成的点数");
}

void ScratchGame::_apply_poker_ghost_rank_choice(int64_t rank) {
    if (_drop_tools_if_round_over()) return;
    const int64_t target = poker_tool_target_index;
    if (target < 0 || !valid_rank(rank)) return _cancel_poker_tool();
    if (poker_tool_mode != "ghost_rank_choice") return;
    // The pending rank tells the two paths apart: -1 is the free ghost choice, 0 a wild corner
    // still without a rank. If 9 is picked, the wild corner goes from 0 to 9 and the card is not
    // touched; the free choice writes 9 to the overrides right away, and the ghost still resolves
    // itself until its suit is set too.
    if (poker_wild_corner_pending_rank >= 0) {
        poker_wild_corner_pending_rank = rank;
    } else {
        poker_final_rank_overrides.set(target, rank);
    }
    poker_tool_mode = "ghost_suit_choice";
    _update_cells();
    _refresh_special_actions();
    _set_log("指定鬼纹：请选择这张鬼纹要变成的花色");
}

void ScratchGame::_apply_poker_ghost_suit_choice(const std::string& suit) {
    if (_drop_tools_if_round_over()) return;
    const int64_t target = poker_tool_target_index;
    if (target < 0 || !valid_suit(suit)) return _cancel_poker_tool();
    if (poker_tool_mode != "ghost_suit_choice") return;
    if (poker_wild_corner_pending_rank >= 0) {
        // A wild corner whose rank was never picked still holds 0 here. The test stops such a
        // value from being written to the card as its final rank.
        if (!valid_rank(poker_wild_corner_pending_rank)) return _cancel_poker_tool();
        put(card_variants, target, std::string("ghost"));
        poker_final_rank_overrides.set(target, poker_wild_corner_pending_rank);
    }
    // With both a rank and a suit set the ghost settles as exactly that card.
    poker_final_suit_overrides.set(target, suit);
    _consume_poker_tool_item_if_needed();
    show_tool_result(*this, true,
                     utf8::format("鬼纹已指定为 %s，本轮真实结算和商人估价都会按这个纹面计算",
                                  (suit + _poker_rank_text(_poker_final_rank(target))).c_str()));
}

// Adds one card to the deck and leaves the board alone, so the quote is kept. A card dealt as 7
// and shifted to 8 is copied as an 8, and a suit changed by ink is copied as changed.
void ScratchGame::_copy_revealed_poker_card_to_deck(int64_t index, const std::string& variant,
                                                    const std::string& label) {
    // The card as it settles, never its variant: only the gilded paper gilds.
    const int64_t rank = _poker_final_rank(index);
    const std::string suit = _poker_final_suit(index);
    if (variant.empty()) {
        _add_poker_card_bonus(rank, suit, 1);
    } else {
        _add_poker_special_card_bonus(rank, suit, variant, 1);
    }
    _consume_poker_tool_item_if_needed();
    show_tool_result(
        *this, false,
        utf8::format("%s：命匣中加入了一张%s%s", label.c_str(), _poker_variant_short_name(variant).c_str(),
                     (suit + _poker_rank_text(rank)).c_str()));
}

// ---- Deck tools -----------------------------------------------------------------------

void ScratchGame::_apply_poker_trim_item_choice(const Json& card) {
    if (_drop_tools_if_round_over() || poker_tool_mode != "deck_trim") return;
    // Only a card the knife was offered: a stale or forged press changes nothing.
    const auto& sample = poker_tool_deck_sample;
    if (std::none_of(sample.begin(), sample.end(), [&card](const Json& c) { return same_card(c, card); }))
        return;
    // The record becomes a typed card so that its variant goes into the removal too: the copy
    // taken out is the kind that was offered.
    const PokerCard c = _poker_card_from_record(card);
    _remove_poker_card_copy(c.rank, c.suit, c.variant, 1);
    _consume_poker_tool_item_if_needed();
    show_tool_result(*this, false,
                     utf8::format("削纹刀：命匣中删除了一张%s", _poker_card_label(card).c_str()));
}

void ScratchGame::_apply_poker_fusion_item_choice(const Json& left, const Json& right) {
    if (_drop_tools_if_round_over() || poker_tool_mode != "deck_fusion") return;
    const auto& sample = poker_tool_deck_sample;
    const auto offered = [&sample](const Json& card) {
        return std::any_of(sample.begin(), sample.end(),
                           [&card](const Json& c) { return same_card(c, card); });
    };
    // Both cards must come from the sample and must differ in rank, suit or variant. All of this
    // is settled before the deck is touched, so a refused press removes nothing and keeps the
    // item.
    if (!offered(left) || !offered(right) || same_card(left, right)) return;
    const Json result = _poker_fusion_result_card(left, right);
    const PokerCard a = _poker_card_from_record(left);
    const PokerCard b = _poker_card_from_record(right);
    _remove_poker_card_copy(a.rank, a.suit, a.variant, 1);
    _remove_poker_card_copy(b.rank, b.suit, b.variant, 1);
    // Two copies leave the deck and one enters, so a fusion makes it one card smaller. The new
    // card takes rank and suit from the result record, but its variant is fixed to high_score
    // here.
    _add_poker_special_card_bonus(jint(result, "rank"), jtext(result, "suit"), "high_score", 1);
    _consume_poker_tool_item_if_needed();
    show_tool_result(*this, false, utf8::format("合牌券：两道纹被合成%s", _poker_card_label(result).c_str()));
}

// ---- The panel while a tool waits ----------------------------------------------------------

void ScratchGame::_refresh_poker_tool_actions() {
    // Clearing the list destroys the entry whose button was just pressed; press works on its own
    // copy of the action, so the arguments of the running handler stay valid.
    ui.special_options.clear();
    const std::string& mode = poker_tool_mode;
    const auto& sample = poker_tool_deck_sample;
    if (mode == "deck_trim") {
        for (const Json& card : sample) {
            _add_special_button(utf8::format("删除%s", _poker_card_label(card).c_str()),
                                Action::with_record("_apply_poker_trim_item_choice", card));
        }
    } else if (mode == "deck_fusion") {
        // Starting b after a lists each pair once and never pairs an entry with itself. A sample
        // of five gives 4 + 3 + 2 + 1 = 10 buttons.
        for (std::size_t a = 0; a < sample.size(); ++a) {
            for (std::size_t b = a + 1; b < sample.size(); ++b) {
                _add_special_button(utf8::format("合成%s + %s", _poker_card_label(sample[a]).c_str(),
                                                 _poker_card_label(sample[b]).c_str()),
                                    Action::with_record("_apply_poker_fusion_item_choice",
                                                        Json{{"left", sample[a]}, {"right", sample[b]}}));
            }
        }
    } else if (mode == "suit_choice" || mode == "ghost_suit_choice") {
        // These strings must match the names compared in press, where an unknown name does nothing
        // and the button would be dead.
        const char* op =
            mode == "suit_choice" ? "_apply_poker_suit_choice" : "_apply_poker_ghost_suit_choice";
        for (const std::string& suit : POKER_SUITS) _add_special_button(suit, Action::with_id(op, suit));
    } else if (mode == "ghost_rank_choice" || mode == "fake_rank_choice") {
        const bool ghost = mode == "ghost_rank_choice";
        const char* op = ghost ? "_apply_poker_ghost_rank_choice" : "_apply_poker_fake_rank";
        // The rank itself travels as the action's index. The row comes from integer division:
        // ranks 1 to 4 give row 0, and rank 5 gives (5 - 1) / 4 = 1, the start of the next row.
        for (int64_t rank = POKER_RANK_MIN; rank <= POKER_RANK_MAX; ++rank) {
            Look look = entries::look("contract", ghost ? "#fff4ff" : "#eef7ff", 13, 40);
            look.bg = ghost ? "#3c2f64" : "#26394c";
            look.border = ghost ? "#b99cff" : "#6e94bf";
            look.min_width = 58;
            Entry e = entries::button(_poker_rank_text(rank), std::move(look), Action::with_index(op, rank));
            // Four to a row: the rank grid is narrower than the panel's usual three.
            e.row = utf8::format("poker_rank_grid_%lld", static_cast<long long>((rank - 1) / 4));
            ui.special_options.add(std::move(e));
        }
    }
    // Added after every branch, so there is a way out even with an empty sample. A mode that waits
    // for a cell matches no branch and shows this button alone.
    _add_special_button("取消", Action::of("_cancel_poker_tool"));
    ui.special_panel.visible = true;
}

}  // namespace cindermoth

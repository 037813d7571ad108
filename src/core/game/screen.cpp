// The table as data: the board's cells, the collect and reroll buttons, the
// HUD, and the switches that show and hide the screens. Every refresh rebuilds
// its part of ScreenState from the run state, so the front end never has to
// know a rule; it only paints what is written here.

#include <algorithm>
#include <cctype>
#include <set>

#include "core/game/scratch_game.h"
#include "core/platform/json.h"
#include "core/platform/utf8.h"

namespace cindermoth {

// ---- Colours --------------------------------------------------------------------

colors::Rgba ScratchGame::_ui_text_color(std::string_view text) const {
    // The contrast setting is read at the moment of the call, so a colour obtained earlier keeps
    // the contrast it was resolved with.
    return colors::ui_text_color(text, settings_high_contrast);
}

// The modes named here draw textured cells. For any other mode value the _ticket_or_flat_ helpers
// below fall back to flat colours, so a new mode has to be added here before its cells can use the
// textures.
bool ScratchGame::_uses_ticket_cell_skin() const {
    return game_mode == "scratch" || game_mode == "poker" || game_mode == "mahjong";
}

// ---- Cell skins -----------------------------------------------------------------
// A cell's look is resolved when it is styled: the skin, its colours and the
// high-contrast setting of this moment go into the view.

void ScratchGame::_apply_button_style(CellView& cell, const std::string& bg, const std::string& border,
                                      const std::string& font, int64_t font_size) const {
    // An empty skin together with a filled bg and border is the flat look. Every style field is
    // written, even the ones a flat cell has no use for, because the same CellView objects are
    // reused from refresh to refresh; a field left out here would keep its value from the cell's
    // previous state.
    cell.skin.clear();
    cell.bg = bg;
    cell.border = border;
    cell.font_color = font;
    cell.font_size = font_size;
    cell.tint = {1.0, 1.0, 1.0, 1.0};
    cell.disabled_font_color.clear();
    cell.high_contrast = settings_high_contrast;
}

// The textured counterpart of _apply_button_style. It writes the same set of fields but names a
// skin and empties bg and border, so a cell can change from one look to the other without traces
// of the first. Callers that pass no tint get the default from the declaration.
void ScratchGame::_apply_texture_cell_style(CellView& cell, const std::string& skin, const std::string& font,
                                            int64_t font_size, colors::Rgba tint) const {
    cell.skin = skin;
    cell.bg.clear();
    cell.border.clear();
    cell.font_color = font;
    cell.font_size = font_size;
    cell.tint = {tint.r, tint.g, tint.b, tint.a};
    cell.disabled_font_color.clear();
    cell.high_contrast = settings_high_contrast;
}

void ScratchGame::_apply_scratch_hidden_cell_style(CellView& cell) const {
    _apply_texture_cell_style(cell, "hidden", "#f8fbef", 23);
}
void ScratchGame::_apply_scratch_revealed_cell_style(CellView& cell, int64_t font_size) const {
    _apply_texture_cell_style(cell, "revealed", "#2c170b", font_size);
}
void ScratchGame::_apply_scratch_select_cell_style(CellView& cell, int64_t font_size) const {
    _apply_texture_cell_style(cell, "select", "#f5ffe8", font_size);
}
void ScratchGame::_apply_scratch_magic_cell_style(CellView& cell, int64_t font_size) const {
    _apply_texture_cell_style(cell, "magic", "#fff3ff", font_size);
}
void ScratchGame::_apply_scratch_peek_cell_style(CellView& cell, int64_t font_size) const {
    _apply_texture_cell_style(cell, "peek", "#8f642f", font_size);
    // This has to follow the texture call, which clears the field. A peeked cell is still hidden,
    // so it becomes disabled once the round is settled, and then this darker colour applies.
    cell.disabled_font_color = "#7a5528";
}

// This helper and the four after it share one shape: a ticket mode takes the textured style,
// anything else the flat one. In a ticket mode bg, border and font are all ignored, because the
// textured helper brings its own font colour. Changing a colour argument at a call site therefore
// shows only on flat cells.
void ScratchGame::_apply_hidden_ticket_or_flat_cell_style(CellView& cell, const std::string& bg,
                                                          const std::string& border, const std::string& font,
                                                          int64_t font_size) const {
    // The hidden skin has one size; the argument serves the flat fallback only.
    if (_uses_ticket_cell_skin()) return _apply_scratch_hidden_cell_style(cell);
    _apply_button_style(cell, bg, border, font, font_size);
}
void ScratchGame::_apply_peek_ticket_or_flat_cell_style(CellView& cell, const std::string& bg,
                                                        const std::string& border, const std::string& font,
                                                        int64_t font_size) const {
    if (_uses_ticket_cell_skin()) return _apply_scratch_peek_cell_style(cell, font_size);
    _apply_button_style(cell, bg, border, font, font_size);
}
void ScratchGame::_apply_revealed_ticket_or_flat_cell_style(CellView& cell, const std::string& bg,
                                                            const std::string& border, const std::string& font,
                                                            int64_t font_size) const {
    if (_uses_ticket_cell_skin()) return _apply_scratch_revealed_cell_style(cell, font_size);
    _apply_button_style(cell, bg, border, font, font_size);
}
void ScratchGame::_apply_choice_ticket_or_flat_cell_style(CellView& cell, const std::string& bg,
                                                          const std::string& border, const std::string& font,
                                                          int64_t font_size) const {
    if (_uses_ticket_cell_skin()) return _apply_scratch_select_cell_style(cell, font_size);
    _apply_button_style(cell, bg, border, font, font_size);
}
void ScratchGame::_apply_magic_ticket_or_flat_cell_style(CellView& cell, const std::string& bg,
                                                         const std::string& border, const std::string& font,
                                                         int64_t font_size) const {
    if (_uses_ticket_cell_skin()) return _apply_scratch_magic_cell_style(cell, font_size);
    _apply_button_style(cell, bg, border, font, font_size);
}

// ---- Cell texts -----------------------------------------------------------------

namespace {
// A "void" variant counts only in scratch mode. In the other modes the same string has no effect
// on the cell's text.
bool is_void_digit(const ScratchGame& g, int64_t index) {
    return g.game_mode == "scratch" && g._cell_variant(index) == "void";
}
}  // namespace

// The form for a cell that has the space to itself or only a one-line label above it. Void is
// tested before the mode, since otherwise the cell's number would be printed as if it counted.
std::string ScratchGame::_cell_face_text(int64_t index) const {
    if (is_void_digit(*this, index)) return "虚无";
    if (game_mode == "poker") return _poker_card_text(index, true);
    if (game_mode == "mahjong") return _mahjong_card_text(index, true);
    return std::to_string(_cell_value(index));
}

// The one-line form of the same text, for places where a second line is already taken, such as a
// merchant's false value or a tool's label above a known card.
std::string ScratchGame::_cell_inline_text(int64_t index) const {
    if (is_void_digit(*this, index)) return "虚无";
    if (game_mode == "poker") return _poker_card_text(index, false);
    if (game_mode == "mahjong") return _mahjong_card_text(index, false);
    return std::to_string(_cell_value(index));
}

std::string ScratchGame::_poker_card_variant(int64_t index) const { return _cell_variant(index); }

// Both multi-line forms fill exactly two lines: without a badge the suit stands over the rank,
// with a badge the badge stands over suit and rank joined. Suit and rank come from the
// _poker_final_ methods, while _merchant_fake_text starts from _cell_suit and _cell_value, so the
// two texts of one card can differ even where no override is set for that half.
std::string ScratchGame::_poker_card_text(int64_t index, bool multi_line) const {
    const std::string suit = _poker_final_suit(index);
    const std::string rank = _poker_rank_text(_poker_final_rank(index));
    // A variant without a badge reads as a plain card rather than opening
    // with an empty line.
    const std::string badge = _poker_variant_short_name(_poker_card_variant(index));
    if (badge.empty()) return multi_line ? suit + "\n" + rank : suit + rank;
    return multi_line ? badge + "\n" + suit + rank : badge + suit + rank;
}

// The variants share a few textures and are told apart by tint and font colour: ghost and debt
// both use "magic", for instance, one with the tint 0.86, 0.68, 1.1 and the other with 1.05, 0.62,
// 0.58. A variant not listed, or an empty one, ends at the plain revealed style. Transparent cards
// are styled here while still unrevealed, so nothing in this method may assume a revealed cell.
void ScratchGame::_apply_poker_cell_style(CellView& cell, int64_t index) const {
    const std::string variant = _poker_card_variant(index);
    if (variant == "gold") return _apply_texture_cell_style(cell, "revealed", "#2a1704", 20, {1.18, 0.96, 0.55, 1.0});
    if (variant == "ghost") return _apply_texture_cell_style(cell, "magic", "#fff4ff", 20, {0.86, 0.68, 1.1, 1.0});
    if (variant == "sealed") return _apply_texture_cell_style(cell, "select", "#effaff", 20, {0.66, 0.82, 1.06, 1.0});
    if (variant == "debt") return _apply_texture_cell_style(cell, "magic", "#fff1ec", 20, {1.05, 0.62, 0.58, 1.0});
    if (variant == "transparent") {
        return _apply_texture_cell_style(cell, "peek", "#6f4f28", 18, {0.82, 0.76, 0.64, 0.88});
    }
    if (variant == "high_score") {
        return _apply_texture_cell_style(cell, "revealed", "#2b1900", 20, {1.08, 1.0, 0.86, 1.0});
    }
    _apply_scratch_revealed_cell_style(cell, 20);
}

// One of the two maps is enough: a card may have a false suit with its real rank, or the reverse.
bool ScratchGame::_has_merchant_override(int64_t index) const {
    return merchant_overrides.contains(index) || merchant_suit_overrides.contains(index);
}

// Each half without an override falls back to the cell's own value. A card with only the rank
// overridden to 12 shows its own suit followed by the text for 12. Outside poker the suit map is
// not read, so a suit override alone would print the cell's own number.
std::string ScratchGame::_merchant_fake_text(int64_t index) const {
    if (game_mode == "poker") {
        const std::string suit = merchant_suit_overrides.get(index, _cell_suit(index));
        const int64_t rank = merchant_overrides.get(index, _cell_value(index));
        return suit + _poker_rank_text(rank);
    }
    return std::to_string(merchant_overrides.get(index, _cell_value(index)));
}

// ---- Board layout ---------------------------------------------------------------

ScratchGame::CellSize ScratchGame::_cell_size_for_mode() const {
    // These sizes go with the column counts in _update_board_layout: four columns for the smaller
    // cells, three for the larger ones. Change the two together.
    if (game_mode == "poker") return {108, 82};
    if (game_mode == "mahjong") return {82, 64};
    return {138, 104};
}

void ScratchGame::_update_board_layout() {
    // This runs on each _update_cells, so a change of mode needs no separate layout call.
    if (game_mode == "poker" || game_mode == "mahjong") {
        ui.grid_columns = 4;
        ui.grid_h_separation = 4;
        ui.grid_v_separation = 6;
    } else {
        ui.grid_columns = 3;
        ui.grid_h_separation = 8;
        ui.grid_v_separation = 8;
    }
}

// ---- Board refresh --------------------------------------------------------------

namespace {

bool contains_index(const std::vector<int64_t>& list, int64_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

// Rebuilds the view of all cell slots, then the two buttons and the special actions. Each cell
// takes its look from the first branch that matches, so the order of the branches is their
// priority, and moving one changes which tool or mark wins. Revealed cells start as not pressable
// and a branch must open them; hidden cells start as pressable until the round is settled.
void ScratchGame::_update_cells() {
    _ensure_round_cell_arrays();
    _update_board_layout();
    const CellSize size = _cell_size_for_mode();
    const std::vector<int64_t> mahjong_set =
        game_mode == "mahjong" ? _mahjong_highlighted_cell_indices() : std::vector<int64_t>{};
    const int64_t active = _active_cell_count();
    // Either flag means play on this ticket is over. It closes the hidden cells and the collect
    // button alike.
    const bool settled = shop_active || round_resolved;
    const bool digits = game_mode == "scratch";
    const bool poker = game_mode == "poker";
    const bool mahjong = game_mode == "mahjong";
    // Tool states are the same for every cell; read them once.
    const bool poker_revealed_tool = _is_poker_tool_selecting_revealed_card();
    const bool poker_hidden_tool = poker && _is_poker_tool_selecting_hidden_card();
    static const std::string kBg = "#2a1d18";
    static const std::string kBorder = "#9b764c";

    // The vector is grown here, before the loop takes references into it; a resize inside the loop
    // could leave them dangling. It keeps the same number of slots in every mode, and the surplus
    // ones are hidden rather than removed.
    if (ui.cells.size() < static_cast<std::size_t>(MAX_CELL_COUNT)) {
        ui.cells.resize(static_cast<std::size_t>(MAX_CELL_COUNT));
    }
    for (int64_t i = 0; i < MAX_CELL_COUNT; ++i) {
        CellView& cell = ui.cells[static_cast<std::size_t>(i)];
        // The ring is reset here because the path for hidden cells never writes it. Without this
        // line a cell highlighted on the last ticket would keep its ring on the next one.
        cell.ring = false;
        cell.width = size.width;
        cell.height = size.height;
        if (i >= active) {
            // A surplus slot keeps its old text and style. That does no harm, because each branch
            // below sets the text and calls a style helper once the index is active again.
            cell.visible = false;
            continue;
        }
        cell.visible = true;
        const bool combo = contains_index(combo_highlight_indices, i);
        const bool hidden_from_merchant_ = _cell_hidden_from_merchant(i);

        if (_cell_revealed(i)) {
            const std::string face = _cell_face_text(i);
            bool pressable = false;
            bool ring = combo;
            // A cell already hidden from the merchant is no target for this choice. It falls
            // through and, outside mahjong and with no pair magnet waiting, ends at the 藏起 label.
            if (mask_digit_mode == "card" && !hidden_from_merchant_) {
                cell.text = "选择\n" + face;
                _apply_magic_ticket_or_flat_cell_style(cell, kBg, kBorder, "#fff3ff", 18);
                pressable = true;
            } else if (pair_magnet_mode == "revealed") {
                // This step of the magnet takes any revealed cell, also one hidden from the
                // merchant or a void digit, because no further condition is tested.
                cell.text = "定为\n" + face;
                _apply_choice_ticket_or_flat_cell_style(cell, kBg, kBorder, "#f5ffe8", 17);
                pressable = true;
            } else if (mahjong) {
                // Tiles leave the chain here, so none of the merchant looks below ever reach them.
                // The ring marks a tile that belongs to the current combination or to the
                // highlighted set.
                cell.text = face;
                _apply_mahjong_cell_style(cell, i);
                ring = combo || contains_index(mahjong_set, i);
            } else if (poker_revealed_tool && !hidden_from_merchant_) {
                cell.text = "选择\n" + face;
                _apply_magic_ticket_or_flat_cell_style(cell, kBg, kBorder, "#fff3ff", 18);
                pressable = true;
            } else if (hidden_from_merchant_) {
                // This cell is marked but stays unpressable. Since the branch comes before the one
                // for choosing a cell to hide, a cell that is already hidden cannot be picked a
                // second time.
                cell.text = "藏起\n" + face;
                _apply_magic_ticket_or_flat_cell_style(cell, kBg, kBorder, "#fff3ff", 18);
            } else if (choosing_hide_cell) {
                cell.text = "选择\n" + face;
                _apply_magic_ticket_or_flat_cell_style(cell, kBg, kBorder, "#fff3ff", 18);
                pressable = true;
            } else if (dream_reroll_mode && digits && !is_void_digit(*this, i)) {
                // A void digit fails the test above and drops to the branches below, none of which
                // sets pressable, so this tool cannot be used on it.
                cell.text = "梦蝶\n" + face;
                _apply_choice_ticket_or_flat_cell_style(cell, kBg, kBorder, "#f5ffe8", 18);
                pressable = true;
            } else if (_has_merchant_override(i)) {
                // The cell's own text stands above the one the merchant is shown: a digit 2 passed
                // off as 6 reads "2" over "6". The inline form keeps the real text to one line, so
                // the pair fits in two.
                cell.text = _cell_inline_text(i) + "\n" + _merchant_fake_text(i);
                _apply_magic_ticket_or_flat_cell_style(cell, kBg, kBorder, "#fff3ff", 16);
            } else {
                cell.text = face;
                if (is_void_digit(*this, i)) {
                    _apply_magic_ticket_or_flat_cell_style(cell, kBg, kBorder, "#fff3ff", 20);
                } else if (poker) {
                    _apply_poker_cell_style(cell, i);
                } else {
                    _apply_revealed_ticket_or_flat_cell_style(cell, kBg, kBorder, "#2c170b", 24);
                }
            }
            cell.disabled = !pressable;
            cell.ring = ring;
            continue;
        }

        // A hidden cell: pressable unless the round is settled, except while a
        // tool offers it as a target.
        bool pressable = !settled;
        const std::string variant = _cell_variant(i);
        // This comes before the test for peeked cells, so while the magnet waits even a peeked
        // cell shows only the general label and its digit is out of sight.
        if (pair_magnet_mode == "hidden" && digits) {
            cell.text = "选择\n暗格";
            _apply_choice_ticket_or_flat_cell_style(cell, kBg, kBorder, "#f5ffe8", 18);
            pressable = true;
        } else if (poker_hidden_tool && _can_target_hidden_poker_tool(i)) {
            // Unlike the magnet, a poker tool keeps what the player already knows on the button: a
            // transparent or peeked card shows its text, any other only 暗牌.
            const bool known = variant == "transparent" || _cell_peeked(i);
            cell.text = known ? "选择\n" + _cell_inline_text(i) : std::string("选择\n暗牌");
            _apply_choice_ticket_or_flat_cell_style(cell, kBg, kBorder, "#f5ffe8", 18);
            pressable = true;
        } else if (poker && variant == "transparent") {
            // The face is shown although the card is not revealed, and the cell stays pressable
            // during play because it still has to be opened. A transparent card that was also
            // peeked keeps the transparent look, since this test comes first.
            cell.text = _cell_face_text(i);
            _apply_poker_cell_style(cell, i);
        } else if (mahjong && variant == "transparent") {
            cell.text = _cell_face_text(i);
            _apply_mahjong_cell_style(cell, i);
        } else if (_cell_peeked(i)) {
            cell.text = "窥见\n" + _cell_face_text(i);
            _apply_peek_ticket_or_flat_cell_style(cell, kBg, kBorder, "#8f642f", 18);
        } else if (poker && _cell_suit_peeked(i)) {
            // Only the suit is known. The trailing newline leaves the rank's line empty, which
            // keeps the two-line layout of a full card. A card peeked in full was caught by the
            // branch before.
            cell.text = _cell_suit(i) + "\n";
            _apply_peek_ticket_or_flat_cell_style(cell, kBg, kBorder, "#8f642f", 18);
        } else {
            cell.text.clear();
            _apply_hidden_ticket_or_flat_cell_style(cell, kBg, kBorder, "#f8fbef", 23);
        }
        cell.disabled = !pressable;
    }

    _refresh_reroll_button_state();

    // The collect button says what a press will do, and allows it only then.
    const bool all_revealed = scratched_count >= active;
    Widget& collect = ui.collect_button;
    if (mahjong) {
        // There is no early sale of tiles: the button opens only when every active tile is
        // revealed, and the amount plays no part in it.
        collect.enabled = !(settled || scratched_count < active);
        collect.text = utf8::format("结算方纹 %lld", static_cast<long long>(current_offer));
    } else {
        const bool must_full = _must_full_reveal();
        collect.enabled = !(settled || current_offer <= 0 || (must_full && !all_revealed));
        const std::string merchant = _ticket_merchant_name();
        // The labels follow the path through _on_collect_pressed. A full ticket settles; a ticket
        // that must be fully revealed says so; otherwise the first press only asks for a quote,
        // and once merchant_offer_visible is set the label shows the price at which the next press
        // sells.
        if (all_revealed) {
            collect.text = "按结果结算";
        } else if (must_full) {
            collect.text = "孤契：必须全揭";
        } else if (merchant_offer_visible) {
            collect.text = utf8::format("卖给%s %lld", merchant.c_str(), static_cast<long long>(current_offer));
        } else {
            collect.text = utf8::format("请%s评估", merchant.c_str());
        }
    }

    _refresh_special_actions();
}

void ScratchGame::_refresh_reroll_button_state() {
    Widget& button = ui.reroll_button;
    // For tiles the button carries the phase text instead of the count, but the rules for showing
    // and enabling it are the same.
    button.text = game_mode == "mahjong"
                      ? _mahjong_phase_text()
                      : utf8::format("重拓暗纹 x%lld", static_cast<long long>(rerolls_left));
    bool any_hidden = false;
    const int64_t active = _active_cell_count();
    for (int64_t i = 0; i < active && !any_hidden; ++i) any_hidden = !_cell_revealed(i);
    // Visible and enabled answer different questions. With a hidden cell left and rerolls in hand
    // the button is shown, but it stays greyed out if none of the hidden cells can be rerolled.
    // With no rerolls left it disappears.
    button.visible = !shop_active && !round_resolved && any_hidden && rerolls_left > 0;
    button.enabled = button.visible && _has_rerollable_hidden_cell();
}

// ---- HUD --------------------------------------------------------------------------

namespace {
// Whitespace alone says nothing, so it does not open the result panel.
bool has_visible_text(const std::string& text) {
    // The parameter type matters. std::isspace is undefined for negative values other than EOF,
    // and the bytes of Chinese text in UTF-8 are 0x80 and above, which a signed char would make
    // negative.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) == 0; });
}
}  // namespace

void ScratchGame::_update_hud() {
    const Json difficulty = _difficulty_config(selected_difficulty);
    const std::string difficulty_name = jtext(difficulty, "name", selected_difficulty);
    std::string table = "数字拓印板";
    if (game_mode == "poker") table = "符纹揭牌";
    if (game_mode == "mahjong") table = "方纹揭牌";

    ui.round_label.text = utf8::format("%s %s %lld/%lld", difficulty_name.c_str(), table.c_str(),
                                       static_cast<long long>(round_index), static_cast<long long>(run_round_limit));
    ui.gold_label.text = utf8::format("灵印 %lld", static_cast<long long>(gold));

    // This text stands if the loop finds no debt still to come. The loop stops at the first unpaid
    // debt round that is not behind the current one, so it names the nearest debt only as long as
    // DEBT_ROUNDS is in ascending order.
    ui.debt_label.text = "契约完成";
    for (const int64_t d : DEBT_ROUNDS) {
        if (d < round_index || paid_debt_rounds.contains(d)) continue;
        ui.debt_label.text = utf8::format("契约 R%lld: %lld", static_cast<long long>(d),
                                          static_cast<long long>(_debt_for_round(d)));
        break;
    }

    // An open balance keeps the label up even when the unlock flag is off. When the flag alone
    // shows it, a balance below zero is printed as 0.
    ui.loan_label.visible = loan_unlocked || loan_balance > 0;
    if (ui.loan_label.visible) {
        ui.loan_label.text = utf8::format("高息契 %lld/%lld", static_cast<long long>(std::max<int64_t>(0, loan_balance)),
                                          static_cast<long long>(_loan_limit()));
    }

    ui.favored_suit_label.visible =
        game_mode == "poker" && !poker_favored_suit.empty() && upgrade_levels.get("poker_suit_faith") > 0;
    if (ui.favored_suit_label.visible) ui.favored_suit_label.text = "信仰 " + poker_favored_suit;

    _refresh_reroll_button_state();
    _update_rules_visibility();

    // The result line pulses once, when it first gets something to say.
    const bool shown = has_visible_text(ui.result_label.text);
    ui.result_panel.visible = shown;
    if (shown && !result_was_visible) _pulse_control("result_panel", 1.025);
    // This must stay after the comparison, which needs the answer of the previous refresh. New
    // text in a panel that is already open causes no pulse; a refresh with blank text in between
    // arms it again.
    result_was_visible = shown;
}

// ---- Screen switches -----------------------------------------------------------

void ScratchGame::_set_title_visible(bool visible) {
    ui.app_title_label.visible = visible;
    // The subtitle is off in both cases; only the title and the background follow the argument.
    ui.app_subtitle_label.visible = false;
    _set_background_mode(visible);
}

void ScratchGame::_set_ticket_board_visible(bool visible) {
    ui.board_panel.visible = visible;
    ui.action_row.visible = visible;
    // Showing the board brings back only the board and its action row. The special panel and the
    // popups are left as they are, so whoever needs them must open them again.
    if (visible) return;
    // The rules and deck popups are references the player may keep open
    // between rounds; everything tied to the ticket closes with the board.
    ui.special_panel.visible = false;
    _close_status_popup();
    _close_talent_popup();
    _close_story_popup();
}

void ScratchGame::_set_play_ui_visible(bool visible) {
    ui.stats_panel.visible = visible;
    _set_ticket_board_visible(visible);
    // Hiding goes further than hiding the board alone, because the rules and deck popups close
    // too. The status, talent and story popups are closed twice on this path, so closing one that
    // is already closed must remain harmless.
    if (visible) return;
    ui.special_panel.visible = false;
    _close_all_popups();
}

void ScratchGame::_clear_shop_options() { ui.shop_options.clear(); }

// Every overlay the table can show, closed together when the screen changes
// under them (a new round, a resume, the menu, the board hidden).
void ScratchGame::_close_all_popups() {
    _close_rules_popup();
    _close_deck_popup();
    _close_status_popup();
    _close_talent_popup();
    _close_story_popup();
}

}  // namespace cindermoth

/*
 * Checks what a ScratchGame writes into game.ui, the view state that holds captions, skins, sizes
 * and visible or enabled flags. The tests set game fields directly, run a refresh method and read
 * the view back. That view is a snapshot: a changed field shows only after the refresh that covers
 * it, _update_cells for the board with its two buttons and _update_hud for the labels and the
 * result panel. Steps within one test share one game, so a mode or upgrade left set can affect the
 * steps after it.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

// googletest builds a new fixture for each TEST_F, so nothing set on `game` carries from one test
// to the next. Within a test it does carry, and the loops clear upgrades and overrides themselves
// before a new row.
class ScreenTest : public ::testing::Test {
protected:
    // Declared before `game` because members are built in this order: the game needs the path at
    // construction, and on teardown the directory outlives it.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    // A fresh digit ticket of the current mode's size with every cell hidden.
    void Deal(const std::string& mode = "scratch") {
        // The mode must come first, as the cell count on the next line follows from it: 6 in
        // scratch, 8 in poker, 20 in mahjong.
        game.game_mode = mode;
        const auto n = static_cast<std::size_t>(game._active_cell_count());
        // Every cell holds a 3, in 红心 where suits count, which is where the 3s in later captions
        // come from.
        testing::lay_digits(game, std::vector<int64_t>(n, 3), 0, "红心");
        game.shop_active = false;
        game.round_resolved = false;
    }
    // Keeps scratched_count in step with the flags. Call it once per cell after Deal(), since a
    // second call on the same index would count that cell twice.
    void Reveal(int64_t i) {
        game.revealed_cells[static_cast<std::size_t>(i)] = true;
        ++game.scratched_count;
    }
    const CellView& Cell(int64_t i) const { return game.ui.cells[static_cast<std::size_t>(i)]; }
    // The view keeps 21 cells in each mode tested, so the number on the board comes from the
    // visible flags and not from the size.
    int64_t VisibleCells() const {
        int64_t n = 0;
        for (const auto& c : game.ui.cells) n += c.visible ? 1 : 0;
        return n;
    }
};

TEST_F(ScreenTest, BoardShowsTheActiveCellsOfEachModeAtTheModesSize) {
    // `extra` is the talent level. It does not add cells without end: mahjong at level 3 shows 21,
    // not 23.
    struct Case {
        std::string mode;
        int64_t extra;
        int64_t visible, columns, width, height, h_sep;
    } cases[] = {
        {"scratch", 0, 6, 3, 138, 104, 8}, {"scratch", 1, 7, 3, 138, 104, 8}, {"poker", 0, 8, 4, 108, 82, 4},
        {"mahjong", 0, 20, 4, 82, 64, 4},  {"mahjong", 3, 21, 4, 82, 64, 4},
    };
    for (const auto& c : cases) {
        // Without this the scratch row's extra cell would carry into the poker row, which expects
        // 8.
        game.stage_talent_upgrades.clear();
        if (c.extra > 0) game.stage_talent_upgrades.set("stage_speculator_trick", c.extra);
        Deal(c.mode);
        game._update_cells();
        EXPECT_EQ(game.ui.cells.size(), 21u);
        EXPECT_EQ(VisibleCells(), c.visible) << c.mode << "+" << c.extra;
        EXPECT_EQ(game.ui.grid_columns, c.columns);
        EXPECT_EQ(game.ui.grid_h_separation, c.h_sep);
        for (const auto& cell : game.ui.cells) {
            EXPECT_EQ(cell.width, c.width);
            EXPECT_EQ(cell.height, c.height);
        }
    }
}

TEST_F(ScreenTest, HiddenAndRevealedCellsTakeTheirCaptionsSkinsAndPressability) {
    Deal();
    game.cell_values = {1, 2, 3, 4, 5, 6};
    Reveal(0);
    game.peeked_cells[1] = true;
    game._update_cells();

    EXPECT_EQ(Cell(0).text, "1");
    EXPECT_EQ(Cell(0).skin, "revealed");
    EXPECT_EQ(Cell(0).font_size, 24);
    EXPECT_TRUE(Cell(0).disabled);

    EXPECT_EQ(Cell(1).text, "窥见\n2");
    EXPECT_EQ(Cell(1).skin, "peek");
    EXPECT_EQ(Cell(1).disabled_font_color, "#7a5528");
    EXPECT_FALSE(Cell(1).disabled);

    EXPECT_EQ(Cell(2).text, "");
    EXPECT_EQ(Cell(2).skin, "hidden");
    EXPECT_EQ(Cell(2).font_size, 23);
    EXPECT_FALSE(Cell(2).disabled);

    // Between rounds nothing hidden can be pressed.
    game.shop_active = true;
    game._update_cells();
    EXPECT_TRUE(Cell(1).disabled);
    EXPECT_TRUE(Cell(2).disabled);
}

// A selection mode turns the usual rule round: a revealed cell, normally disabled, becomes
// pressable when the mode can use it. Each mode is cleared before the next is set, so that a
// caption belongs to a single mode.
TEST_F(ScreenTest, SelectionModesOfferTheirCells) {
    Deal();
    Reveal(0);
    Reveal(1);
    // Cell 1 stays revealed to the player but is withheld from the merchant. The marker lasts
    // through the modes below, and some of them refuse the cell because of it.
    game.hidden_from_merchant[1] = true;

    game.mask_digit_mode = "card";
    game._update_cells();
    EXPECT_EQ(Cell(0).text, "选择\n3");
    EXPECT_FALSE(Cell(0).disabled);
    EXPECT_EQ(Cell(1).text, "藏起\n3");  // the merchant cannot see it, so the mask skips it
    EXPECT_TRUE(Cell(1).disabled);
    game.mask_digit_mode.clear();

    game.choosing_hide_cell = true;
    game._update_cells();
    EXPECT_EQ(Cell(0).text, "选择\n3");
    EXPECT_EQ(Cell(1).text, "藏起\n3");
    EXPECT_TRUE(Cell(1).disabled);
    game.choosing_hide_cell = false;

    // Here the unrevealed cells are offered and the revealed ones closed. The caption says 暗格 in
    // place of a digit, so choosing a cell does not give its value away.
    game.pair_magnet_mode = "hidden";
    game._update_cells();
    EXPECT_EQ(Cell(2).text, "选择\n暗格");
    EXPECT_EQ(Cell(2).skin, "select");
    EXPECT_TRUE(Cell(0).disabled);
    game.pair_magnet_mode = "revealed";
    game._update_cells();
    EXPECT_EQ(Cell(1).text, "定为\n3");  // offered even though hidden from the merchant
    EXPECT_FALSE(Cell(1).disabled);
    game.pair_magnet_mode.clear();

    game.dream_reroll_mode = true;
    // A void cell shows its word instead of the digit, and the reroll refuses it although it is
    // revealed.
    game.card_variants[0] = "void";
    game._update_cells();
    EXPECT_EQ(Cell(0).text, "虚无");
    EXPECT_TRUE(Cell(0).disabled);
    EXPECT_EQ(Cell(0).skin, "magic");
    game.dream_reroll_mode = false;

    game.card_variants[0] = "";
    game.merchant_overrides.set(0, 6);
    game._update_cells();
    EXPECT_EQ(Cell(0).text, "3\n6");
}

TEST_F(ScreenTest, RuneCardsShowTheirFinalCardBadgeAndLook) {
    struct Case {
        const char* what;
        const char* variant;
        bool revealed;
        bool peeked;
        bool suit_peeked;
        std::string caption;
        std::string skin;
        int64_t font_size;
        std::array<double, 4> tint;
        bool disabled;
    } cases[] = {
        {"plain card", "", true, false, false, "黑桃\nQ", "revealed", 20, {1, 1, 1, 1}, true},
        {"gold card", "gold", true, false, false, "金\n黑桃Q", "revealed", 20, {1.18, 0.96, 0.55, 1.0}, true},
        {"ghost card", "ghost", true, false, false, "鬼\n黑桃Q", "magic", 20, {0.86, 0.68, 1.1, 1.0}, true},
        {"sealed card", "sealed", true, false, false, "封\n黑桃Q", "select", 20, {0.66, 0.82, 1.06, 1.0}, true},
        {"debt card", "debt", true, false, false, "契印\n黑桃Q", "magic", 20, {1.05, 0.62, 0.58, 1.0}, true},
        {"high card", "high_score", true, false, false, "高\n黑桃Q", "revealed", 20, {1.08, 1.0, 0.86, 1.0}, true},
        // A transparent card shows its face while hidden and can still be revealed.
        {"transparent, hidden", "transparent", false, false, false, "透\n黑桃Q", "peek", 18, {0.82, 0.76, 0.64, 0.88},
         false},
        {"peeked card", "", false, true, false, "窥见\n黑桃\nQ", "peek", 18, {1, 1, 1, 1}, false},
        {"only the suit peeked", "", false, false, true, "红心\n", "peek", 18, {1, 1, 1, 1}, false},
        {"unseen card", "", false, false, false, "", "hidden", 23, {1, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        Deal("poker");
        game.poker_final_rank_overrides.clear();
        game.poker_final_suit_overrides.clear();
        // The dealt card is a 红心3; the final card, the one that settles, is a 黑桃Q.
        game.poker_final_rank_overrides.set(0, 12);
        // Rank 12 is written Q. With only the suit peeked the caption is 红心, the dealt suit, while
        // the cards shown in full use the overriding 黑桃.
        game.poker_final_suit_overrides.set(0, "黑桃");
        game.card_variants[0] = c.variant;
        if (c.revealed) Reveal(0);
        game.peeked_cells[0] = c.peeked;
        game.suit_peeked_cells[0] = c.suit_peeked;
        game._update_cells();
        EXPECT_EQ(Cell(0).text, c.caption) << c.what;
        EXPECT_EQ(Cell(0).skin, c.skin) << c.what;
        EXPECT_EQ(Cell(0).font_size, c.font_size) << c.what;
        EXPECT_EQ(Cell(0).tint, c.tint) << c.what;
        EXPECT_EQ(Cell(0).disabled, c.disabled) << c.what;
    }
    // The last row left card 0 unseen, yet the inline text gives its face: this method goes by the
    // card and not by what the player may see, so a caller has to check visibility itself.
    EXPECT_EQ(game._cell_inline_text(0), "黑桃Q");
    // Index 99 is past the 8 cards and yields an empty variant in place of an out-of-range read.
    EXPECT_EQ(game._poker_card_variant(99), "");
}

TEST_F(ScreenTest, ACardFakedForTheMerchantShowsBothFaces) {
    Deal("poker");
    Reveal(0);
    Reveal(1);
    // Rank 13 reads K and 1 reads A. Only the rank is faked here, so both lines keep 红心; cell 1 is
    // the reverse, with a faked suit and the same 3 on both lines.
    game.cell_values[0] = 13;
    game.merchant_overrides.set(0, 1);
    game.merchant_suit_overrides.set(1, "梅花");
    game._update_cells();
    EXPECT_EQ(Cell(0).text, "红心K\n红心A");
    EXPECT_EQ(Cell(0).skin, "magic");
    EXPECT_EQ(Cell(0).font_size, 16);
    EXPECT_EQ(Cell(1).text, "红心3\n梅花3");
    EXPECT_TRUE(Cell(1).disabled);

    // On the digit table the merchant sees a false digit.
    Deal();
    Reveal(0);
    game.merchant_overrides.clear();
    game.merchant_overrides.set(0, 5);
    game._update_cells();
    EXPECT_EQ(Cell(0).text, "3\n5");
    EXPECT_EQ(game._merchant_fake_text(0), "5");
}

TEST_F(ScreenTest, CollectButtonCaptionAndState) {
    const std::string merchant = game._ticket_merchant_name();
    // `offer` is the price and `visible_offer` whether the player has been told it. That separates
    // the first two rows: both have 12, but until it is shown the button asks for an appraisal and
    // names no sum.
    struct Case {
        const char* name;
        int64_t revealed;
        int64_t offer;
        bool visible_offer;
        bool all_in;
        bool settled;
        std::string caption;
        bool enabled;
    } cases[] = {
        {"ask", 1, 12, false, false, false, "请" + merchant + "评估", true},
        {"sell", 2, 12, true, false, false, "卖给" + merchant + " 12", true},
        {"full", 6, 30, true, false, false, "按结果结算", true},
        {"full but worthless", 6, 0, false, false, false, "按结果结算", false},
        {"must reveal", 2, 12, false, true, false, "孤契：必须全揭", false},
        {"must reveal done", 6, 12, false, true, false, "按结果结算", true},
        {"settled", 6, 30, false, false, true, "按结果结算", false},
    };
    for (const auto& c : cases) {
        Deal();
        for (int64_t i = 0; i < c.revealed; ++i) Reveal(i);
        game.current_offer = c.offer;
        game.merchant_offer_visible = c.visible_offer;
        // Drops the all_in level of the two "must reveal" rows, which would otherwise still apply
        // to the "settled" row.
        game.upgrade_levels.clear();
        if (c.all_in) game.upgrade_levels.set("all_in", 1);
        // Has to follow Deal(), which puts the flag back to false.
        game.round_resolved = c.settled;
        game._update_cells();
        EXPECT_EQ(game.ui.collect_button.text, c.caption) << c.name;
        EXPECT_EQ(game.ui.collect_button.enabled, c.enabled) << c.name;
    }
}

TEST_F(ScreenTest, MahjongCollectWaitsForEveryTile) {
    Deal("mahjong");
    game.current_offer = 0;
    // Cells 0 to 18 make 19 of 20. The caption already reads as a settlement, but the button stays
    // shut until the last tile is open.
    for (int64_t i = 0; i < 19; ++i) Reveal(i);
    game._update_cells();
    EXPECT_EQ(game.ui.collect_button.text, "结算方纹 0");
    EXPECT_FALSE(game.ui.collect_button.enabled);
    Reveal(19);
    game._update_cells();
    EXPECT_TRUE(game.ui.collect_button.enabled);
}

TEST_F(ScreenTest, RerollButtonShowsOnlyWithHiddenCellsAndRerollsLeft) {
    Deal();
    game.rerolls_left = 2;
    game._update_cells();
    EXPECT_EQ(game.ui.reroll_button.text, "重拓暗纹 x2");
    EXPECT_TRUE(game.ui.reroll_button.visible);
    EXPECT_TRUE(game.ui.reroll_button.enabled);

    game.rerolls_left = 0;
    game._refresh_reroll_button_state();
    EXPECT_FALSE(game.ui.reroll_button.visible);
    EXPECT_FALSE(game.ui.reroll_button.enabled);

    game.rerolls_left = 1;
    // With all 6 cells open there is nothing left to redraw, so the button goes even though a
    // reroll remains.
    for (int64_t i = 0; i < 6; ++i) Reveal(i);
    game._refresh_reroll_button_state();
    EXPECT_FALSE(game.ui.reroll_button.visible);

    Deal("poker");
    game.rerolls_left = 1;
    // Being visible takes a hidden cell and a reroll left; being enabled takes, in addition, a
    // card that may be redrawn, and a sealed one may not.
    for (auto&& v : game.card_variants) v = "sealed";
    game._refresh_reroll_button_state();
    EXPECT_TRUE(game.ui.reroll_button.visible);
    EXPECT_FALSE(game.ui.reroll_button.enabled);  // shown, but no card may be redrawn
}

TEST_F(ScreenTest, HudTexts) {
    Deal();
    game.selected_difficulty = "easy";
    game.round_index = 3;
    game.run_round_limit = 20;
    game.gold = 57;
    game._update_hud();
    const std::string name = jtext(game._difficulty_config("easy"), "name");
    EXPECT_EQ(game.ui.round_label.text, name + " 数字拓印板 3/20");
    EXPECT_EQ(game.ui.gold_label.text, "灵印 57");
    EXPECT_EQ(game.ui.debt_label.text, utf8::format("契约 R5: %lld", static_cast<long long>(game._debt_for_round(5))));
    EXPECT_FALSE(game.ui.loan_label.visible);
    EXPECT_FALSE(game.ui.favored_suit_label.visible);

    game.round_index = 21;
    // Rounds 5, 10 and 15 are not marked paid, but they lie behind round 21 and are passed over;
    // 25 is the next one due.
    game.paid_debt_rounds.set(20, true);
    game._update_hud();
    EXPECT_EQ(game.ui.debt_label.text, utf8::format("契约 R25: %lld", static_cast<long long>(game._debt_for_round(25))));
    game.paid_debt_rounds.set(25, true);
    // 30 is the last debt round, so with it paid the label has no round left to name.
    game.paid_debt_rounds.set(30, true);
    game._update_hud();
    EXPECT_EQ(game.ui.debt_label.text, "契约完成");

    game.loan_unlocked = true;
    game._update_hud();
    EXPECT_TRUE(game.ui.loan_label.visible);
    EXPECT_EQ(game.ui.loan_label.text, utf8::format("高息契 0/%lld", static_cast<long long>(game._loan_limit())));

    game.game_mode = "poker";
    game.poker_favored_suit = "红心";
    game._update_hud();
    EXPECT_FALSE(game.ui.favored_suit_label.visible);
    game.upgrade_levels.set("poker_suit_faith", 1);
    game._update_hud();
    EXPECT_TRUE(game.ui.favored_suit_label.visible);
    EXPECT_EQ(game.ui.favored_suit_label.text, "信仰 红心");
}

TEST_F(ScreenTest, ResultPanelPulsesOnlyWhenItFirstShows) {
    // Counts over the whole feedback list, which is not emptied in this test, so the figure is a
    // running total.
    auto pulses = [&] {
        int n = 0;
        for (const auto& e : game.ui.feedback) n += e.kind == "pulse" && e.name == "result_panel";
        return n;
    };
    game.ui.result_label.text = "  \n";
    game._update_hud();
    EXPECT_FALSE(game.ui.result_panel.visible);
    game.ui.result_label.text = "对子 +12";
    game._update_hud();
    EXPECT_TRUE(game.ui.result_panel.visible);
    // The panel is already open, so new text replaces the old without a second pulse. The pulse
    // belongs to the change from hidden to shown.
    game.ui.result_label.text = "顺子 +40";
    game._update_hud();
    EXPECT_EQ(pulses(), 1);
    game.ui.result_label.text.clear();
    game._update_hud();
    EXPECT_FALSE(game.ui.result_panel.visible);
}

TEST_F(ScreenTest, VisibilitySwitches) {
    game._set_title_visible(true);
    EXPECT_TRUE(game.ui.app_title_label.visible);
    EXPECT_FALSE(game.ui.app_subtitle_label.visible);
    EXPECT_TRUE(game.ui.menu_bg_visible);
    EXPECT_FALSE(game.ui.ui_bg_visible);
    game._set_title_visible(false);
    EXPECT_FALSE(game.ui.app_title_label.visible);
    EXPECT_TRUE(game.ui.ui_bg_visible);

    game.ui.rule_popup.visible = true;
    game.ui.status_popup.visible = true;
    game.ui.special_panel.visible = true;
    // Taking the board away closes the special panel and the status popup with it but leaves the
    // rule popup, which the wider _set_play_ui_visible closes further down.
    game._set_ticket_board_visible(false);
    EXPECT_FALSE(game.ui.board_panel.visible);
    EXPECT_FALSE(game.ui.action_row.visible);
    EXPECT_FALSE(game.ui.special_panel.visible);
    EXPECT_FALSE(game.ui.status_popup.visible);
    EXPECT_TRUE(game.ui.rule_popup.visible);

    game._set_ticket_board_visible(true);
    EXPECT_TRUE(game.ui.board_panel.visible);
    EXPECT_FALSE(game.ui.special_panel.visible);

    game._set_play_ui_visible(false);
    EXPECT_FALSE(game.ui.stats_panel.visible);
    EXPECT_FALSE(game.ui.board_panel.visible);
    EXPECT_FALSE(game.ui.rule_popup.visible);
    game._set_play_ui_visible(true);
    EXPECT_TRUE(game.ui.stats_panel.visible);
    EXPECT_TRUE(game.ui.action_row.visible);

    game.ui.shop_options.add(Entry{});
    // Emptying the list must raise its revision, so that a reader comparing revisions notices the
    // change.
    const auto revision = game.ui.shop_options.revision;
    game._clear_shop_options();
    EXPECT_TRUE(game.ui.shop_options.entries.empty());
    EXPECT_GT(game.ui.shop_options.revision, revision);
}

TEST_F(ScreenTest, SkinChoosersUseTheTicketSkinOnEveryTableAndTheFlatLookElsewhere) {
    using Chooser = void (ScratchGame::*)(CellView&, const std::string&, const std::string&, const std::string&,
                                          int64_t) const;
    // Each row holds a pointer to one const chooser method, called through `game.*`. The hidden
    // skin is the one that does not take over the size passed in: 30 becomes 23.
    struct Case {
        Chooser chooser;
        const char* skin;
        const char* font;
        int64_t size;  // what the skin uses when given 30
    } cases[] = {
        {&ScratchGame::_apply_hidden_ticket_or_flat_cell_style, "hidden", "#f8fbef", 23},
        {&ScratchGame::_apply_peek_ticket_or_flat_cell_style, "peek", "#8f642f", 30},
        {&ScratchGame::_apply_revealed_ticket_or_flat_cell_style, "revealed", "#2c170b", 30},
        {&ScratchGame::_apply_choice_ticket_or_flat_cell_style, "select", "#f5ffe8", 30},
        {&ScratchGame::_apply_magic_ticket_or_flat_cell_style, "magic", "#fff3ff", 30},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"scratch", "poker", "mahjong"}) {
            game.game_mode = mode;
            CellView cell;
            cell.tint = {0.5, 0.5, 0.5, 0.5};
            (game.*c.chooser)(cell, "#101010", "#202020", "#303030", 30);
            EXPECT_EQ(cell.skin, c.skin) << mode;
            EXPECT_EQ(cell.font_color, c.font) << c.skin;
            EXPECT_EQ(cell.font_size, c.size) << c.skin;
            EXPECT_EQ(cell.tint, (std::array<double, 4>{1, 1, 1, 1})) << c.skin;
        }
        game.game_mode = "";
        CellView flat;
        // The colour a peeked cell uses when disabled, put here as a leftover; the flat look must
        // clear it.
        flat.disabled_font_color = "#7a5528";
        (game.*c.chooser)(flat, "#101010", "#202020", "#303030", 30);
        EXPECT_TRUE(flat.skin.empty()) << c.skin;
        EXPECT_EQ(flat.bg, "#101010");
        EXPECT_EQ(flat.font_color, "#303030");
        EXPECT_EQ(flat.font_size, 30);
        EXPECT_TRUE(flat.disabled_font_color.empty());
    }
}

// _update_cells copies the setting into the cells it styles, so code that changes the setting has
// to refresh the board for it to show.
TEST_F(ScreenTest, HighContrastIsCapturedWhenACellIsStyled) {
    Deal();
    game._update_cells();
    EXPECT_FALSE(Cell(0).high_contrast);
    game.settings_high_contrast = true;
    EXPECT_FALSE(Cell(0).high_contrast);  // not until the next board refresh
    game._update_cells();
    EXPECT_TRUE(Cell(0).high_contrast);
}

}  // namespace
}  // namespace cindermoth

/*
 * Puts a real ScratchGame into a given state, opens its popups through their actions and compares
 * the rows with expected text. The payout breakdown works in two steps: _record_payout_breakdown
 * stores entries, a title and a total, and opening the popup turns them into rows and a hint. The
 * deck and talent popups are built from the game's state when they open. Popups live in game.ui
 * and are refilled in place, so a reference to one shows the effect of later presses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/data/rules_text.h"
#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// The size test comes first because size_t is unsigned: with a shorter text the subtraction would
// wrap to a huge offset and compare would throw.
bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class PopupsTest : public ::testing::Test {
protected:
    // Must be declared before game: members are built in this order, and game's initialiser reads
    // dir.path(). Destruction runs backwards, so the directory object also outlives the game.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    const std::vector<Entry>& Rows(const Popup& p) const { return p.content.entries; }
    // Each row as "# heading" or its title, in order.
    std::vector<std::string> Outline(const Popup& p) const {
        std::vector<std::string> out;
        for (const Entry& e : p.content.entries) {
            // The title wins when there is one, otherwise the row's text is used. Headings get the
            // "# " mark so that one list of strings checks both order and kind.
            out.push_back(e.kind == EntryKind::Label ? "# " + e.text : (e.title.empty() ? e.text : e.title));
        }
        return out;
    }
    std::vector<std::string> EntryTitles(const std::vector<Json>& entries) const {
        std::vector<std::string> out;
        for (const Json& e : entries) out.push_back((jbool(e, "section") ? "# " : "") + jtext(e, "title"));
        return out;
    }
};

// ---- Payout breakdown -------------------------------------------------------------

TEST_F(PopupsTest, BreakdownBeforeAnySettlementOnlyWritesTheLog) {
    game.press(Action::of("_open_payout_breakdown_popup"));
    EXPECT_FALSE(game.ui.status_popup.visible);
    EXPECT_EQ(game.ui.log_label.text, "完成一次结算后，点击这里可以查看灵印明细");

    // Only a left-button press on the result panel opens it.
    game._record_payout_breakdown(true, "一对", 40, 40, 0, 0, 0, 0);
    // A breakdown is recorded by now, so a popup that stays hidden here is due to the kind of
    // input and not to missing data.
    game._on_result_label_gui_input(ScratchGame::ResultPanelInput::LeftRelease);
    game._on_result_label_gui_input(ScratchGame::ResultPanelInput::OtherPress);
    EXPECT_FALSE(game.ui.status_popup.visible);
    game._on_result_label_gui_input(ScratchGame::ResultPanelInput::LeftPress);
    EXPECT_TRUE(game.ui.status_popup.visible);

    game._reset_payout_breakdown();
    EXPECT_TRUE(game.payout_breakdown_entries.empty());
    EXPECT_EQ(game.payout_breakdown_total, 0);
    EXPECT_EQ(game.payout_breakdown_title, "");
}

// The two settlement tests show the argument order: the third is the ticket's real value, the
// fourth what was paid, and the fifth, seventh, eighth and ninth are the 托底, 保单, last-cut and
// relic amounts. The relic amount may be left out, and amounts of zero get no entry.
TEST_F(PopupsTest, FullRevealBreakdownListsItsBlockThenEffectsItemsAndGrowthInOrder) {
    game.game_mode = "scratch";
    game.upgrade_levels.set("base_value", 1);
    // One permanent and one stage level add up to the Lv.2 in the title, while the body still
    // names each source: 长期Lv.1 / 阶段Lv.1.
    game.stage_talent_upgrades.set("base_value", 1);
    game.upgrade_levels.set("pair_bonus", 0);  // level 0 adds no line
    game.item_gold_dust_bonus = 80;
    // This is 12.5 percent and shows as 13%, so the half is rounded up and not cut off. 0.125 is
    // exact in binary, which makes it a true half.
    game.item_offer_bonus = 0.125;
    game.pair_growth_bonus = 5;
    game.same_growth_bonus = 10;
    game._record_payout_breakdown(true, "两组对子", 150, 150, 0, 0, 0, 60, 0);

    const std::string base_name = jtext(game._upgrade_data("base_value"), "name");
    EXPECT_EQ(game.payout_breakdown_title, "完整结算");
    EXPECT_EQ(game.payout_breakdown_total, 150);  // the last cut is inside the payout already
    EXPECT_EQ(EntryTitles(game.payout_breakdown_entries),
              (std::vector<std::string>{"# 完整结算", "最终组合：两组对子", "完整收入 +150", "最后一刀 +60",
                                        "# 本次生效加成", base_name + "  Lv.2", "金粉+80", "压价契据 +13%",
                                        "# 已成长结果", "对子滚利 +5", "同号祭坛 +10"}));
    const Json& effect = game.payout_breakdown_entries[5];
    EXPECT_TRUE(ends_with(jtext(effect, "body"), "\n状态：长期Lv.1 / 阶段Lv.1"));
    EXPECT_EQ(jtext(effect, "bg"), "#242a36");

    game.press(Action::of("_open_payout_breakdown_popup"));
    const Popup& popup = game.ui.status_popup;
    ASSERT_TRUE(popup.visible);
    EXPECT_EQ(popup.title, "灵印明细");
    EXPECT_EQ(popup.hint, "完整结算\n本次实际进账150 灵印。点击条目可查看完整说明");
    EXPECT_EQ(Outline(popup), EntryTitles(game.payout_breakdown_entries));
    EXPECT_EQ(Rows(popup)[2].look.bg, "#263426");

    // An entry shows its whole text in the hint; a heading does nothing.
    game.press(Rows(popup)[0].action);
    EXPECT_EQ(popup.hint, "完整结算\n本次实际进账150 灵印。点击条目可查看完整说明");
    game.press(Rows(popup)[2].action);
    EXPECT_EQ(popup.hint, "完整收入 +150\n这是本轮揭完后实际加入灵印的钱");
}

TEST_F(PopupsTest, EarlySaleBreakdownSignsTheDifferenceAndPutsTheRelicBeforeTheEffects) {
    game.game_mode = "scratch";
    game.upgrade_levels.set("merchant_bonus", 2);
    game._record_payout_breakdown(false, "散号", 90, 90, 40, 0, 12, 0, 30);
    // An early sale adds the extras on top of the price: 90 + 40 + 12 + 30 = 172. In a full reveal
    // the last cut is not added, because the payout already holds it.
    EXPECT_EQ(game.payout_breakdown_total, 90 + 40 + 12 + 30);
    const std::string merchant = game._ticket_merchant_name();
    const std::string bonus_name = jtext(game._upgrade_data("merchant_bonus"), "name");
    EXPECT_EQ(EntryTitles(game.payout_breakdown_entries),
              (std::vector<std::string>{"# 提前卖出", merchant + "收购 +90", "暗巷托底 +40", "稳妥保单 +12",
                                        "# 遗物收益", "取印者的凭印 +30", "# 本次生效加成",
                                        bonus_name + "  Lv.2"}));
    // The difference is paid minus real value and has a sign even at zero: 90 - 90 gives +0 here,
    // 70 - 100 gives -30 below.
    EXPECT_TRUE(ends_with(jtext(game.payout_breakdown_entries[1], "body"), "真实价值：90，差额：+0"));

    // The merchant group is read only after an early sale, and nothing active means no effects heading.
    game.upgrade_levels.clear();
    game._record_payout_breakdown(false, "散号", 100, 70, 0, 0, 0, 0);
    EXPECT_TRUE(ends_with(jtext(game.payout_breakdown_entries[1], "body"), "差额：-30"));
    EXPECT_FALSE(ScratchGame::_payout_breakdown_has_section(game.payout_breakdown_entries, "本次生效加成"));
    game.upgrade_levels.set("merchant_bonus", 1);
    game._record_payout_breakdown(true, "散号", 100, 100, 0, 0, 0, 0);
    EXPECT_FALSE(ScratchGame::_payout_breakdown_has_section(game.payout_breakdown_entries, "本次生效加成"));
}

TEST_F(PopupsTest, BreakdownNamesStageAndRoundEffectsAndListsRelicsInTextOrder) {
    game.game_mode = "poker";
    game.stage_talent_upgrades.set("stage_all_in", 1);
    game.poker_round_bonus_upgrades.set("poker_item_straight_chip", 1);
    // The two relics are set in the reverse of text order. poker_relic_b_test sorts before
    // relic_winner_chip, so a list in insertion order would fail.
    game.upgrade_levels.set("relic_winner_chip", 1);
    game.upgrade_levels.set("poker_relic_b_test", 1);
    game.pair_growth_bonus = 3;  // the growth section shows on every table
    game._record_payout_breakdown(true, "顺子", 200, 200, 0, 0, 0, 0);

    std::vector<std::string> titles = EntryTitles(game.payout_breakdown_entries);
    // Drops the settlement block, here three entries: heading, combination and income, with no
    // last cut. The indexes 4 and 5 below still count from the start of the full list.
    titles.erase(titles.begin(), titles.begin() + 3);
    EXPECT_EQ(titles, (std::vector<std::string>{"# 本次生效加成", "孤契一掷  Lv.1", "顺路凭印  Lv.1",
                                                "poker_relic_b_test  Lv.1",
                                                jtext(game._upgrade_data("relic_winner_chip"), "name") + "  Lv.1",
                                                "# 已成长结果", "对子滚利 +3"}));
    // Only sources that hold a level are named, so a lone stage level gives 阶段Lv.1 with no 长期
    // part.
    EXPECT_TRUE(ends_with(jtext(game.payout_breakdown_entries[4], "body"), "\n状态：阶段Lv.1"));
    EXPECT_TRUE(ends_with(jtext(game.payout_breakdown_entries[5], "body"), "\n状态：本轮Lv.1"));
}

TEST_F(PopupsTest, RestoredBreakdownEntriesAreReadWithDefaults) {
    game.payout_breakdown_title = "完整结算";
    game.payout_breakdown_total = 12;
    game.payout_breakdown_entries = {Json{{"section", true}, {"title", "完整结算"}}, Json{{"title", "残缺"}},
                                     Json("not a record")};
    game._open_payout_breakdown_popup();
    const auto& rows = Rows(game.ui.status_popup);
    // Three stored items give two rows: the plain string is not an object and is skipped. ASSERT
    // stops the test before rows[1] could be read out of range.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, EntryKind::Label);
    // Title and body are joined with a newline, so a missing body leaves the line break at the
    // end.
    EXPECT_EQ(rows[1].text, "残缺\n");
    EXPECT_EQ(rows[1].look.bg, "#242a36");
    EXPECT_EQ(rows[1].look.border, "#7180a5");
    EXPECT_EQ(rows[1].look.font_color, "#f0f4ff");
}

// ---- Rules texts and the rules popup ------------------------------------------------

TEST_F(PopupsTest, RulesTextPicksItsVersionByModeAndCarriesTheMerchantsTerms) {
    const std::string line = "商人规则行";
    const std::string digit = rules_text::detailed_rules_text("scratch", "陆铁算盘", line, 0.33);
    EXPECT_EQ(rules_text::detailed_rules_text("whatever", "陆铁算盘", line, 0.33), digit);
    EXPECT_TRUE(ends_with(digit, "\n" + line + "\n当前难度下，陆铁算盘基础收购比例为期望值的 33%。")) << digit;

    const std::string poker = rules_text::detailed_rules_text("poker", "陆铁算盘", line, 0.3);
    EXPECT_TRUE(ends_with(poker, "\n\n陆铁算盘收契\n" + line + "\n当前难度下，陆铁算盘基础收购比例为期望值的 30%。"))
        << poker;
    EXPECT_NE(poker, digit);

    const std::string mahjong = rules_text::detailed_rules_text("mahjong", "陆铁算盘", line, 0.33);
    // Name, rule line and rate all differ from the call above, yet the text is equal: the mahjong
    // version ignores these three arguments. Its short form is the same text again.
    EXPECT_EQ(rules_text::detailed_rules_text("mahjong", "别人", "另一行", 0.9), mahjong);
    EXPECT_EQ(mahjong.find(line), std::string::npos);
    EXPECT_EQ(rules_text::short_rules_text("mahjong", "陆铁算盘", 0.33), mahjong);
    EXPECT_NE(rules_text::short_rules_text("scratch", "陆铁算盘", 0.25).find("25%"), std::string::npos);

    // Rates such as 0.33 have no exact binary form. Cutting off a product that lands just below a
    // whole number would show one percent too little, so the whole percentages are pinned here.
    for (const auto& [rate, percent] : std::vector<std::pair<double, int>>{{0.44, 44}, {0.33, 33}, {0.3, 30}, {0.25, 25}}) {
        EXPECT_EQ(rules_text::rate_percent(rate), percent);
    }
}

TEST_F(PopupsTest, RulesPopupFollowsTheTableAndResetsTheHeader) {
    // Built before any run: hidden, with the short digit rules at the first difficulty.
    game._build_rule_popup();
    // Building only prepares the popup with the short text. Opening it below replaces the body
    // with the detailed rules for the current difficulty, 30% on hard against 44% at the start.
    EXPECT_FALSE(game.ui.rule_popup.visible);
    EXPECT_EQ(game.ui.rule_popup.body, rules_text::short_rules_text("scratch", "陆铁算盘", 0.44));

    game.selected_difficulty = "hard";
    game.game_mode = "scratch";
    game.ui.rule_toggle_button.text = "收起";
    game.press(Action::of("_open_rules_popup"));
    EXPECT_TRUE(game.ui.rule_popup.visible);
    EXPECT_EQ(game.ui.rule_popup.title, "规则说明");
    EXPECT_EQ(game.ui.rule_popup.body, game._detailed_rules_text());
    EXPECT_NE(game.ui.rule_popup.body.find("期望值的 30%"), std::string::npos);
    EXPECT_EQ(game.ui.rule_toggle_button.text, "规则");
    EXPECT_FALSE(game.ui.deck_toggle_button.visible);

    // A ticket discount reaches the text through the merchant's rule line.
    game.stage_talent_upgrades.set("ticket_discount", 1);
    // Nothing reopens the popup here: this call alone must rebuild the body of a popup already on
    // screen and bring the toggle buttons in line with the mode.
    game._update_rules_visibility();
    EXPECT_NE(game.ui.rule_popup.body.find(game._merchant_rule_line()), std::string::npos);

    game.game_mode = "poker";
    game._update_rules_visibility();
    EXPECT_TRUE(game.ui.deck_toggle_button.visible);
    EXPECT_TRUE(game.ui.talent_toggle_button.visible);
    EXPECT_TRUE(game.ui.bag_toggle_button.visible);
    game.press(Action::of("_close_rules_popup"));
    EXPECT_FALSE(game.ui.rule_popup.visible);
}

// Each popup can be left by its own "关闭" button, and only that button: a
// status popup refilled many times still has exactly one.
TEST_F(PopupsTest, EveryListPopupClosesFromItsOwnButton) {
    // Both lines are needed for the loop: the deck popup opens only at a card table, and the
    // breakdown popup stays hidden until a settlement has been recorded.
    game.game_mode = "poker";
    game._record_payout_breakdown(true, "一对", 40, 40, 0, 0, 0, 0);
    struct Case {
        const char* open;
        // A pointer to member picks the popup inside game.ui. The last two cases share
        // status_popup, so the second of them meets one that was already filled and closed.
        Popup ScreenState::*popup;
        const char* close;
        const char* font;
    } cases[] = {
        {"_open_rules_popup", &ScreenState::rule_popup, "_close_rules_popup", "#fff0ea"},
        {"_open_deck_popup", &ScreenState::deck_popup, "_close_deck_popup", "#f4ffe7"},
        {"_open_current_talents_popup", &ScreenState::status_popup, "_close_status_popup", "#fff0ea"},
        {"_open_payout_breakdown_popup", &ScreenState::status_popup, "_close_status_popup", "#fff0ea"},
    };
    for (const Case& c : cases) {
        game.press(Action::of(c.open));
        const Popup& popup = game.ui.*c.popup;
        ASSERT_TRUE(popup.visible) << c.open;
        ASSERT_EQ(popup.actions.entries.size(), 1u) << c.open;
        const Entry& close = popup.actions.entries.front();
        EXPECT_EQ(close.text, "关闭");
        EXPECT_EQ(close.action, Action::of(c.close));
        EXPECT_EQ(close.look.font_color, c.font);
        game.press(close.action);
        EXPECT_FALSE(popup.visible) << c.close;
    }
}

// ---- Deck popup ---------------------------------------------------------------------

TEST_F(PopupsTest, DeckPopupOpensOnlyOnTheCardTables) {
    game.game_mode = "scratch";
    game.press(Action::of("_open_deck_popup"));
    EXPECT_FALSE(game.ui.deck_popup.visible);
    EXPECT_EQ(game.ui.log_label.text, "命匣目前只在符纹和方纹玩法里使用");
}

TEST_F(PopupsTest, PokerDeckShowsCopiesSpecialCardsAndTheFacePool) {
    game.game_mode = "poker";
    game.press(Action::of("_open_deck_popup"));
    ASSERT_TRUE(game.ui.deck_popup.visible);
    EXPECT_EQ(game.ui.deck_popup.title, "当前命匣");
    // A plain deck: the heading, 52 tiles and the note.
    const auto& plain_rows = Rows(game.ui.deck_popup);
    // 1 heading + 52 tiles + 1 note = 54. plain_rows refers into the popup, so the checks on it
    // come before the deck is opened again below.
    ASSERT_EQ(plain_rows.size(), 54u);
    EXPECT_EQ(plain_rows[0].text, "当前符纹命匣");
    EXPECT_EQ(plain_rows[1].text, "黑桃A\nx1");
    EXPECT_FALSE(plain_rows[1].enabled);
    EXPECT_EQ(plain_rows[1].look.style, "revealed");
    // Four tiles share a line of the grid.
    EXPECT_EQ(plain_rows[1].row, plain_rows[4].row);
    EXPECT_NE(plain_rows[4].row, plain_rows[5].row);
    EXPECT_EQ(plain_rows.back().kind, EntryKind::Label);

    // Keys are rank|suit, with a third part for the special kind. Removing one copy leaves none of
    // the plain spade ace; adding one makes two of the heart queen.
    game.poker_card_removed_copies.set("1|黑桃", 1);
    game.poker_card_bonus_copies.set("12|红心", 1);
    game.poker_special_card_copies.set("1|黑桃|gold", 2);
    game.poker_special_card_copies.set("5|梅花|ghost", 0);
    game.upgrade_levels.set("poker_gold_cards", 1);
    game._open_deck_popup();
    const std::vector<std::string> outline = Outline(game.ui.deck_popup);
    EXPECT_EQ(std::count(outline.begin(), outline.end(), "黑桃A\nx1"), 0);
    EXPECT_EQ(std::count(outline.begin(), outline.end(), "红心Q\nx2"), 1);
    const auto special = std::find(outline.begin(), outline.end(), "# 改牌");
    ASSERT_NE(special, outline.end());
    EXPECT_EQ(*(special + 1), "黑桃A\n金纹 x2");
    EXPECT_EQ(*(special + 2), "# 特殊纹面");
    EXPECT_EQ(*(special + 3), "金纹\nx8");
    // Outline makes one string per row, so the distance from begin() is also the index into the
    // rows.
    const Entry& gold = Rows(game.ui.deck_popup)[static_cast<std::size_t>(special + 1 - outline.begin())];
    EXPECT_EQ(gold.look.font_color, "#2a1704");
    EXPECT_EQ(gold.look.tint, (std::array<double, 4>{1.0, 0.88, 0.48, 1.0}));
}

TEST_F(PopupsTest, MahjongWallPutsEnchantedCopiesRightAfterTheirKind) {
    game.game_mode = "mahjong";
    game.upgrade_levels.set("mahjong_gold_cards", 1);
    game._open_deck_popup();
    const std::vector<std::string> outline = Outline(game.ui.deck_popup);
    ASSERT_GE(outline.size(), 5u);
    EXPECT_EQ(outline[0], "# 当前方纹命匣");
    // Enchanting changes a copy and does not add one: 3 plain and 1 gold make the same 4 as the
    // untouched 二万 tile.
    EXPECT_EQ(outline[1], "一万\nx3");
    EXPECT_EQ(outline[2], "金一万\nx1");
    EXPECT_EQ(outline[3], "二万\nx4");
    // 1 heading, 35 tiles and 1 closing row make 37. The 35 are the 34 kinds of a mahjong set plus
    // the separate gold tile.
    EXPECT_EQ(outline.size(), 1u + 35u + 1u);
}

// ---- Current talents popup ----------------------------------------------------------

TEST_F(PopupsTest, CurrentTalentsListTheCharacterMajorTalentRunGrowthAndStageEffects) {
    game.game_mode = "poker";
    const Json character = game._character_by_id("gu_yan");
    game.selected_character_id = "gu_yan";
    game._apply_character_trait(character);
    const Json major = game._major_talent_catalog().front();
    game.major_talent_id = jtext(major, "id");
    // steady_start, a relic and an upgrade at level 0 must all be left out of the list. The next
    // test shows that nothing but a placeholder remains when only these are set.
    game.upgrade_levels.set("steady_start", 1);
    game.upgrade_levels.set("relic_winner_chip", 1);
    game.upgrade_levels.set("reroll", 0);
    game.straight_growth_bonus = 20;
    game.stage_talent_upgrades.set("mahjong_pair_bonus", 1);
    // An id without a record is still listed: the id stands in for the name and a stock sentence
    // for the body.
    game.stage_talent_upgrades.set("zz_unknown", 2);

    game.press(Action::of("_open_current_talents_popup"));
    const Popup& popup = game.ui.status_popup;
    ASSERT_TRUE(popup.visible);
    EXPECT_EQ(popup.title, "当前天赋");
    const auto name = [&](const char* id) { return jtext(game._upgrade_data(id), "name"); };
    std::vector<std::string> expected = {"# 角色天赋", jtext(character, "name") + jtext(character, "role"),
                                         "# 开局强力天赋", jtext(major, "name"), "# 局内长期效果"};
    // The ids the character and the major talent added, in ascending text order.
    std::vector<std::pair<std::string, int64_t>> levels;
    for (const auto& [id, level] : game.upgrade_levels) {
        // Mirrors the popup's own filter on the live levels, so the ids the trait adds need not be
        // spelled out here.
        if (level > 0 && !ScratchGame::_is_relic_id(id) && id != "steady_start") levels.emplace_back(id, level);
    }
    std::sort(levels.begin(), levels.end());
    for (const auto& [id, level] : levels) expected.push_back(name(id.c_str()) + "  Lv." + std::to_string(level));
    expected.insert(expected.end(), {"# 已成长结果", "顺子熟手 +20", "# 阶段天赋（下一桌临时）",
                                     "对子手感  Lv.1", "zz_unknown  Lv.2"});
    EXPECT_EQ(Outline(popup), expected);

    const auto& rows = Rows(popup);
    EXPECT_EQ(rows[1].body, jtext(character, "talent"));
    EXPECT_EQ(rows[1].look.border, jtext(character, "border"));
    // Rows 0 to 4 are three headings, the character and the major talent. Long-term effects start
    // at 5, so this reads the second one and needs at least two of them.
    EXPECT_TRUE(ends_with(rows[6].body, "\n类型：本局长期效果"));
    // A stage talent reads the current table's reward record, then the general lookup.
    EXPECT_EQ(rows[rows.size() - 2].body, "方纹台中，对子的手感更顺。\n类型：阶段临时效果");
    EXPECT_EQ(rows.back().body, "这个效果已经写入本局，正在生效。\n类型：阶段临时效果");
}

TEST_F(PopupsTest, CurrentTalentsWithNothingToListShowOneEntry) {
    game.upgrade_levels.set("steady_start", 2);
    game.upgrade_levels.set("relic_winner_chip", 1);
    game.upgrade_levels.set("reroll", 0);
    game._open_current_talents_popup();
    ASSERT_EQ(Rows(game.ui.status_popup).size(), 1u);
    EXPECT_EQ(Rows(game.ui.status_popup)[0].title, "暂无天赋");
    EXPECT_EQ(Rows(game.ui.status_popup)[0].body, "当前还没有获得可展示的天赋效果");
}

}  // namespace
}  // namespace cindermoth

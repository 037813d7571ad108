/*
 * Checks the item catalog and the rules of the bag around it: how much fits, what a choice would
 * overflow, how items are discarded, shown and used, and how merchant stalls treat their offers.
 * Most tests write game fields directly, call one method and then read the inventory, the round
 * state and the popups in g.ui. Item counts live in item_inventory, while three upgrade maps move
 * the limits that decide what may enter. Using an item depends on the game mode and the state of
 * the round, so the tests build a digit round or a rune table first.
 */
#include "core/data/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// No run is started; gtest builds a new fixture per test, and each test sets the fields it needs.
// Without upgrades both the carry limit and the stack limit are 3, which many expected numbers
// below rest on.
class Bag : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    // A digit round in play: six cells, the first `revealed` of them shown.
    void digit_round(int64_t revealed) {
        g.game_mode = "scratch";
        g.shop_active = false;
        g.round_resolved = false;
        g.cell_values = {1, 2, 3, 4, 5, 6};
        g.revealed_cells.assign(6, false);
        g.peeked_cells.assign(6, false);
        g.hidden_from_merchant.assign(6, false);
        // `revealed` must lie between 0 and 6, as the index isn't checked against the six cells.
        // scratched_count is set to the same number so the count and the flags agree.
        for (int64_t i = 0; i < revealed; ++i) g.revealed_cells[static_cast<std::size_t>(i)] = true;
        g.scratched_count = revealed;
        g._pad_cell_lists();
    }

    std::vector<std::string> status_texts() const {
        std::vector<std::string> out;
        for (const auto& e : g.ui.status_popup.content.entries) out.push_back(e.text);
        return out;
    }
};

TEST(ItemCatalog, IdsAreUniqueAndEveryRecordIsWhole) {
    const auto catalog = items::item_catalog();
    ASSERT_EQ(catalog.size(), 26u);
    std::set<std::string> ids;
    int poker = 0;
    for (const auto& item : catalog) {
        const std::string id = jtext(item, "id");
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_FALSE(jtext(item, "name").empty()) << id;
        EXPECT_FALSE(jtext(item, "desc").empty()) << id;
        // The fallback of -1 makes a record without a price fail, while a price of 0 is still
        // accepted.
        EXPECT_GE(jint(item, "price", -1), 0) << id;
        EXPECT_TRUE(items::is_known_item(id));
        EXPECT_EQ(items::item_data(id), item);
        if (items::is_poker_item(id)) ++poker;
    }
    EXPECT_EQ(poker, 19);
    // The order of the catalog is visible to the player, since the bag popup lists items by it;
    // moving records changes that list.
    EXPECT_EQ(jtext(catalog.front(), "id"), "peek_lamp");
    EXPECT_EQ(jtext(catalog.back(), "id"), "poker_low_pack_item");
    EXPECT_TRUE(items::item_data("no_such_item").empty());
    EXPECT_FALSE(items::is_known_item(""));
    EXPECT_FALSE(items::is_known_item("no_such_item"));
}

TEST_F(Bag, CarryLimitAppliesBonusesThenTheMasterFloorThenRelics) {
    struct Case {
        const char* what;
        int64_t tool_bag, stage_slots, master, scraper, fake_ink, expected;
    };
    // Slots are added to the base of 3, the master then raises the result to at least 5, and
    // relics subtract last. With tool bag 2, master and fake ink that is 3 + 2 = 5, the floor
    // leaves 5, and the ink takes 2, giving 3; a floor applied last would give 5. In the last row
    // 3 - 1 - 4 would be -2 and is held at 0.
    const Case cases[] = {
        {"base", 0, 0, 0, 0, 0, 3},
        {"tool bag 2", 2, 0, 0, 0, 0, 5},
        {"tool bag 2 and master: the floor changes nothing", 2, 0, 1, 0, 0, 5},
        {"tool bag 2, master, fake ink", 2, 0, 1, 0, 1, 3},
        {"master alone lifts to 5", 0, 0, 1, 0, 0, 5},
        {"master then one scraper", 0, 0, 1, 1, 0, 4},
        {"stage slots and tool bag add up", 1, 2, 0, 0, 0, 6},
        {"never below 0", 0, 0, 0, 1, 2, 0},
    };
    for (const auto& c : cases) {
        // The same g serves all rows, so the three maps are emptied or levels from the row before
        // would add up.
        g.meta_upgrades.clear();
        g.stage_talent_upgrades.clear();
        g.upgrade_levels.clear();
        if (c.tool_bag) g.meta_upgrades.set("tool_bag", c.tool_bag);
        if (c.stage_slots) g.stage_talent_upgrades.set("carry_item_limit", c.stage_slots);
        if (c.master) g.upgrade_levels.set("item_master", c.master);
        if (c.scraper) g.upgrade_levels.set("relic_sharp_scraper", c.scraper);
        if (c.fake_ink) g.upgrade_levels.set("relic_fake_ticket_ink", c.fake_ink);
        EXPECT_EQ(g._item_carry_limit(), c.expected) << c.what;
        // Only the master changes the stack limit; bag slots and relics leave it alone.
        EXPECT_EQ(g._item_stack_limit(), c.master ? 5 : 3) << c.what;
    }
}

TEST_F(Bag, ReceivingStopsAtTheCarryAndStackLimits) {
    g.meta_upgrades.set("tool_bag", 3);  // carry 6, stack 3
    // _can_receive_item answers for the whole amount at once, whereas _add_item puts in what fits
    // and returns that number: asked for 5, it adds 3.
    EXPECT_TRUE(g._can_receive_item("peek_lamp", 3));
    EXPECT_FALSE(g._can_receive_item("peek_lamp", 4));
    EXPECT_EQ(g._add_item("peek_lamp", 5), 3);
    EXPECT_EQ(g._add_item("peek_lamp", 1), 0);
    EXPECT_EQ(g._add_item("gold_brush", 3), 3);
    EXPECT_EQ(g._item_inventory_count(), 6);
    // No debt charm is held, so its stack has room; the refusal comes from the carry limit, with 3
    // + 3 = 6 of 6 places taken.
    EXPECT_FALSE(g._can_receive_item("debt_charm"));
    EXPECT_EQ(g._add_item("debt_charm"), 0);

    g.upgrade_levels.set("item_master", 1);  // stack 5, carry still 6
    EXPECT_FALSE(g._can_receive_item("peek_lamp", 1));
    g._consume_item("gold_brush");
    EXPECT_TRUE(g._can_receive_item("peek_lamp", 1));
    // The smaller room decides. The stack could take 5 - 3 = 2 more lamps, but the bag holds 5 of
    // 6 after the brush was consumed, so only 1 of the 9 goes in.
    EXPECT_EQ(g._add_item("peek_lamp", 9), 1);
    EXPECT_EQ(g.item_inventory.get("peek_lamp"), 4);
}

TEST_F(Bag, NothingOutsideTheCatalogOrBelowOneEntersTheBag) {
    // A relic id is refused like an unknown one: relics are kept as levels in upgrade_levels, not
    // as items in the bag.
    for (const char* id : {"", "no_such_item", "relic_sixty_six"}) {
        EXPECT_FALSE(g._can_receive_item(id)) << id;
        EXPECT_EQ(g._add_item(id, 1), 0) << id;
    }
    EXPECT_EQ(g._add_item("peek_lamp", 0), 0);
    EXPECT_EQ(g._add_item("peek_lamp", -2), 0);
    EXPECT_TRUE(g.item_inventory.empty());
    // An unknown id is not "left out for lack of room".
    std::vector<std::string> skipped;
    EXPECT_EQ(g._track_item_reward("no_such_item", 2, skipped), 0);
    EXPECT_TRUE(skipped.empty());
}

TEST_F(Bag, TrackedRewardsNameWhatDidNotFit) {
    g.item_inventory.set("guide_powder", 2);
    std::vector<std::string> skipped;
    // The bag holds 2 of 3, so one of three powders fits and two are noted. That fills the bag,
    // and both lamps of the next call are noted too. The list is appended to, so one vector can
    // gather several rewards.
    EXPECT_EQ(g._track_item_reward("guide_powder", 3, skipped), 1);
    EXPECT_EQ(g._track_item_reward("peek_lamp", 2, skipped), 0);  // the bag is full now
    EXPECT_EQ(skipped, (std::vector<std::string>{"引路粉 x2", "透光灯 x2"}));
}

TEST_F(Bag, OverflowProjectionWalksTheChoiceInOrder) {
    struct Case {
        const char* what;
        LevelMap bag;
        Json effects;
        std::vector<std::string> expected;
    };
    // Each row is projected against carry 3 and stack 3, with "item" taken before "items". In the
    // second row the lamp and the brush take two places, so one of two charms is left over. In the
    // third, 1 + 3 notes make 4 against 3. In the huge row the sum stops at INT64_MAX, and 3 less
    // than that is the leftover shown; a wrapped sum could turn negative and look as if it fits.
    const Case cases[] = {
        {"stack 3: one of two guide powders does not fit",
         {{"guide_powder", 2}},
         Json{{"items", Json::array({Json{{"id", "guide_powder"}, {"count", 2}}})}},
         {"引路粉 x1"}},
        {"item, plain ids and records share the projected count",
         {},
         Json{{"item", "peek_lamp"},
              {"items", Json::array({"gold_brush", Json{{"id", "debt_charm"}, {"count", 2}}})}},
         {"清债符 x1"}},
        {"amounts of one id are summed before the stack check",
         {},
         Json{{"item", "price_note"}, {"items", Json::array({"price_note", "price_note", "price_note"})}},
         {"压价契据 x1"}},
        {"everything fits", {{"peek_lamp", 1}}, Json{{"item", "gold_brush"}}, {}},
        {"huge counts from a saved event saturate instead of wrapping into a fit",
         {},
         Json{{"items", Json::array({Json{{"id", "peek_lamp"}, {"count", INT64_MAX}},
                                     Json{{"id", "peek_lamp"}, {"count", INT64_MAX}}})}},
         {"透光灯 x9223372036854775804"}},
        {"no items at all", {}, Json{{"gold", 20}}, {}},
    };
    for (const auto& c : cases) {
        g.item_inventory = c.bag;
        EXPECT_EQ(g._choice_item_overflow_names(Json{{"effects", c.effects}}), c.expected) << c.what;
        EXPECT_EQ(g.item_inventory, c.bag) << c.what << ": the projection changes nothing";
    }
    // A record without "count" counts as one, and an id named in both "item" and "items" is
    // summed, so debt_charm comes to 2.
    const LevelMap counts = g._choice_item_counts(
        Json{{"item", "debt_charm"}, {"items", Json::array({Json{{"id", "peek_lamp"}}, "debt_charm"})}});
    EXPECT_EQ(counts.keys(), (std::vector<std::string>{"debt_charm", "peek_lamp"}));
    EXPECT_EQ(counts.get("debt_charm"), 2);
    EXPECT_EQ(counts.get("peek_lamp"), 1);
}

TEST_F(Bag, BagFullNoticeNamesTheLinesAndTheRoom) {
    g.item_inventory.set("peek_lamp", 3);
    g._open_bag_full_popup({"引路粉 x1", "清债符 x2"});
    EXPECT_TRUE(g.ui.status_popup.visible);
    EXPECT_EQ(g.ui.status_popup.title, "背包已满");
    EXPECT_EQ(g.ui.status_popup.hint, "先整理背包，或关闭提示后换一个选择");
    const auto& rows = g.ui.status_popup.content.entries;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].body, "放不下：引路粉 x1, 清债符 x2\n当前背包3/3");
    EXPECT_EQ(rows[1].action, Action::of("_open_bag_popup"));
    EXPECT_EQ(rows[2].action, Action::of("_open_current_talents_popup"));
    EXPECT_EQ(rows[3].action, Action::of("_close_status_popup"));
    // With no names to list, the notice falls back to a general sentence but still shows how full
    // the bag is.
    g._open_bag_full_popup({});
    EXPECT_EQ(g.ui.status_popup.content.entries[0].body, "这些道具暂时放不下\n当前背包3/3");
}

TEST_F(Bag, QuickButtonsOpenTheBagAboveTheStoryPopup) {
    g._open_story_popup("货郎", "摊子上摆着几件小玩意。", {Json{{"text", "暂时不买"}}});
    g._story_popup_skip_text();
    // Copied, not referenced, because opening another popup or pressing a button may refill the
    // list the entry sits in.
    const Entry bag_button = g.ui.story_popup.actions.entries.front();
    EXPECT_EQ(bag_button.text, "背包");
    g.press(bag_button.action);
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_TRUE(g.ui.status_popup.visible);
    EXPECT_TRUE(g.ui.status_popup_on_top);
    // Pressing an entry reads it whole in the hint; a section heading does nothing.
    const Entry empty_row = g.ui.status_popup.content.entries[1];
    g.press(empty_row.action);
    EXPECT_EQ(g.ui.status_popup.hint, "没有道具\n当前没有可消耗道具");
    EXPECT_TRUE(g.ui.status_popup.content.entries[0].action.empty());
    g.press(Action::of("_close_status_popup"));
    EXPECT_FALSE(g.ui.status_popup.visible);
    // Closing the bag must leave the story popup open, or the player would lose the choice they
    // were about to make.
    EXPECT_TRUE(g.ui.story_popup.visible);
}

TEST_F(Bag, DiscardRefundsHalfThePriceRoundedDown) {
    struct Case {
        const char* id;
        int64_t refund;
    };
    // A refund of 17 belongs to a price of 34 or 35, as the odd half is dropped. An id outside the
    // catalog gives 0.
    for (const auto& c : {Case{"debt_charm", 17}, Case{"credit_ticket", 0}, Case{"peek_lamp", 9},
                          Case{"poker_gold_copy_paper", 29}, Case{"no_such_item", 0}}) {
        EXPECT_EQ(g._item_discard_value(c.id), c.refund) << c.id;
    }
}

// discard_confirm_item_id remembers which item the open question is about. _discard_item acts only
// if its id matches, and an attempt spends the memory even when it doesn't match. That is what
// keeps a repeated or stale press from paying twice.
TEST_F(Bag, DiscardNeedsItsOwnConfirmationAndPaysOnce) {
    g.gold = 10;
    g.item_inventory.set("debt_charm", 2);
    g._discard_item("debt_charm");  // no confirmation open
    EXPECT_EQ(g.item_inventory.get("debt_charm"), 2);

    g._open_discard_item_confirm("debt_charm");
    EXPECT_EQ(g.discard_confirm_item_id, "debt_charm");
    EXPECT_EQ(g.ui.status_popup.title, "是否丢弃道具？");
    EXPECT_EQ(g.ui.status_popup.hint, "丢弃后会立刻获得半价返还。");
    const auto& rows = g.ui.status_popup.content.entries;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "清债符");
    EXPECT_EQ(rows[0].body, "下一次契约印降低90。\n当前持有：2\n丢弃1个可获得：17灵印");
    EXPECT_EQ(rows[1].text, "确认丢弃，获得17灵印");
    EXPECT_EQ(rows[1].action, Action::with_id("_discard_item", "debt_charm"));
    EXPECT_EQ(rows[2].text, "取消，回到背包");

    g._discard_item("peek_lamp");  // another id: the memory is spent, nothing moves
    EXPECT_EQ(g.item_inventory.get("debt_charm"), 2);
    // The question has to be opened again, since the mismatched call above used up the first
    // confirmation.
    g._open_discard_item_confirm("debt_charm");
    g.press(g.ui.status_popup.content.entries[1].action);
    // The first press already spent the confirmation, so this one changes nothing: the count goes
    // from 2 to 1 and the gold from 10 to 10 + 17 = 27.
    g.press(Action::with_id("_discard_item", "debt_charm"));  // the same button again
    EXPECT_EQ(g.item_inventory.get("debt_charm"), 1);
    EXPECT_EQ(g.gold, 27);
    EXPECT_EQ(g.ui.log_label.text, "丢弃清债符，取17灵印");
    EXPECT_EQ(g.ui.status_popup.title, "背包");

    g._open_discard_item_confirm("debt_charm");
    g._discard_item("debt_charm");
    // Discarding the last one removes the key altogether, so no entry with a count of 0 stays
    // behind.
    EXPECT_FALSE(g.item_inventory.contains("debt_charm"));
    // A confirmation for an item no longer held only shows the bag again.
    g._open_discard_item_confirm("debt_charm");
    EXPECT_EQ(g.ui.status_popup.title, "背包");
    EXPECT_TRUE(g.discard_confirm_item_id.empty());
}

TEST_F(Bag, BagPopupListsItemsRelicsAndThisRoundsEffects) {
    g._open_bag_popup();
    EXPECT_EQ(g.ui.status_popup.title, "背包");
    EXPECT_EQ(status_texts(),
              (std::vector<std::string>{"一次性道具  0/3", "没有道具\n当前没有可消耗道具", "遗物",
                                        "没有遗物\n探索或事件获得的长期奇遇效果会出现在这里"}));

    // Written straight into the map, past _add_item, so the credit ticket can come first and show
    // that the popup sorts by catalog order.
    g.item_inventory.set("credit_ticket", 1);
    g.item_inventory.set("peek_lamp", 2);
    g.upgrade_levels.set("relic_sixty_six", 2);
    g.upgrade_levels.set("relic_old_abacus_bead", 1);
    // An ordinary talent, set to show that it isn't taken for a relic. The nine rows are three
    // headings with two entries each, and none is left for it.
    g.upgrade_levels.set("reroll", 1);
    g.item_offer_bonus = 0.2;
    g.poker_round_bonus_upgrades.set("poker_item_straight_chip", 1);
    g._open_bag_popup();
    const auto& rows = g.ui.status_popup.content.entries;
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].text, "一次性道具  3/3");
    // Catalog order, not the order they were received.
    EXPECT_EQ(rows[1].text, "透光灯 x2\n立刻偷看2个未揭开的暗格。\n点击后可选择是否丢弃，返还9灵印");
    EXPECT_EQ(rows[1].action, Action::with_id("_open_discard_item_confirm", "peek_lamp"));
    EXPECT_EQ(rows[2].action, Action::with_id("_open_discard_item_confirm", "credit_ticket"));
    EXPECT_EQ(rows[3].text, "遗物");
    // Relics in ascending id order, the level shown above 1.
    EXPECT_EQ(rows[4].body.substr(rows[4].body.size() - std::string("\n类型：长期遗物").size()),
              "\n类型：长期遗物");
    // In ascending order relic_old_abacus_bead comes before relic_sixty_six, so the relic at level
    // 2 is the second one, in row 5.
    EXPECT_NE(rows[5].title.find(" x2"), std::string::npos);
    EXPECT_EQ(rows[6].text, "本轮已使用效果");
    EXPECT_EQ(rows[7].text, "压价契据\n本轮提前卖出报价提高20%");
    EXPECT_EQ(rows[8].text, "顺路凭印\n本轮符纹临时加成已经生效");
}

TEST_F(Bag, DigitItemsActOnceARoundAndHideTheQuote) {
    digit_round(2);
    g.item_inventory.set("gold_brush", 2);
    g.item_inventory.set("price_note", 1);
    // An open quote and a spent negotiation are set up so that the next use can be seen to reset
    // both; the quote was made before the item changed the round.
    g.merchant_offer_visible = true;
    g.negotiation_used = true;

    g._use_item("gold_brush");
    EXPECT_EQ(g.item_gold_dust_bonus, 80);
    EXPECT_EQ(g.item_inventory.get("gold_brush"), 1);
    EXPECT_FALSE(g.merchant_offer_visible);
    EXPECT_FALSE(g.negotiation_used);
    // One brush is still held, so the refusal comes from the bonus already active in this round,
    // not from an empty stack.
    EXPECT_FALSE(g._can_use_item("gold_brush"));
    g._use_item("gold_brush");  // a stale press
    // _use_item checks the rules itself and doesn't rely on the button having been hidden; a
    // refused use only writes this line and keeps the item.
    EXPECT_EQ(g.ui.log_label.text, "这个道具现在还不能使用");
    EXPECT_EQ(g.item_inventory.get("gold_brush"), 1);

    g._use_item("price_note");
    EXPECT_DOUBLE_EQ(g.item_offer_bonus, 0.2);
    EXPECT_FALSE(g.item_inventory.contains("price_note"));

    g.item_inventory.set("debt_charm", 2);
    g._use_item("debt_charm");
    EXPECT_EQ(g.next_debt_reduction, 90);
    EXPECT_EQ(g.ui.log_label.text, "清债符已经贴上，下一次契约印降低90");
    EXPECT_FALSE(g._can_use_item("debt_charm"));  // the first charm's reduction is still pending

    g.gold = 5;
    g.item_inventory.set("credit_ticket", 1);
    g._use_item("credit_ticket");
    // The ticket pays 45, taking the gold from 5 to 50, and puts 60 on debt_extra in return.
    EXPECT_EQ(g.gold, 50);
    EXPECT_EQ(g.debt_extra, 60);
}

TEST_F(Bag, UseRulesFollowTheTableAndTheRoundState) {
    struct Case {
        const char* id;
        int64_t revealed;
        bool expected;
    };
    // Guide powder needs at least one cell shown and one hidden, so 0 and 6 revealed both fail
    // while 3 passes. The lamp and the price note are refused once nothing is hidden, but the
    // credit ticket still works then. The pair chip is refused because this is a digit round.
    const Case cases[] = {
        {"guide_powder", 0, false},    {"guide_powder", 3, true},  {"guide_powder", 6, false},
        {"pair_magnet", 0, false},     {"pair_magnet", 2, true},   {"peek_lamp", 6, false},
        {"peek_lamp", 1, true},        {"price_note", 6, false},   {"credit_ticket", 6, true},
        {"poker_pair_chip", 1, false}, {"no_such_item", 1, false},
    };
    for (const auto& c : cases) {
        digit_round(c.revealed);
        // The bag is empty here, yet some rows expect true: _can_use_item judges the item's rules
        // and the round, not whether one is held.
        EXPECT_EQ(g._can_use_item(c.id), c.expected) << c.id << " with " << c.revealed << " revealed";
    }
    digit_round(1);
    // The credit ticket passes even with all cells revealed, so a refusal here can only come from
    // the shop flag, and below from the resolved round.
    g.shop_active = true;
    EXPECT_FALSE(g._can_use_item("credit_ticket"));
    g.shop_active = false;
    g.round_resolved = true;
    EXPECT_FALSE(g._can_use_item("credit_ticket"));
}

TEST_F(Bag, PeekLampMarksTwoHiddenCellsAndItemButtonsListWhatIsUsable) {
    digit_round(3);
    g.item_inventory.set("peek_lamp", 1);
    g.item_inventory.set("poker_mulligan", 1);
    g.item_inventory.set("gold_brush", 1);
    // Emptied first so that the size check counts only what the call adds.
    g.ui.special_options.clear();
    g._add_item_buttons();
    const auto& buttons = g.ui.special_options.entries;
    ASSERT_EQ(buttons.size(), 2u);  // the rune-table item waits for its table
    EXPECT_EQ(buttons[0].text, "透光灯 x1");
    EXPECT_EQ(buttons[0].action, Action::with_id("_use_item", "peek_lamp"));
    EXPECT_EQ(buttons[1].text, "金粉刷 x1");

    g.press(buttons[0].action);
    int peeked = 0;
    // Counts cells that are peeked but still not revealed: the lamp shows a cell without
    // scratching it. Three cells are hidden and two are lit.
    for (int i = 0; i < 6; ++i) peeked += g._cell_peeked(i) && !g._cell_revealed(i);
    EXPECT_EQ(peeked, 2);
    EXPECT_EQ(g.ui.log_label.text, "透光灯照亮了2个暗格");
    EXPECT_FALSE(g.item_inventory.contains("peek_lamp"));
}

TEST_F(Bag, RuneTableChipsActOnceAndCardToolsWaitInTheBag) {
    g.game_mode = "poker";
    g.shop_active = false;
    g.round_resolved = false;
    g.cell_values = {1, 2, 3, 4, 5, 6, 7, 8};
    g.card_suits.assign(8, "黑桃");
    g.revealed_cells = {true, false, false, false, false, false, false, false};
    g._pad_cell_lists();
    g.item_inventory.set("poker_pair_chip", 2);
    g.item_inventory.set("poker_all_in_chip", 1);
    g.item_inventory.set("poker_gold_stamp", 1);

    g._use_item("poker_pair_chip");
    // The effect is stored under its own key, poker_item_pair_chip, not under the item id. Its
    // presence blocks a second chip in the same round although one is left.
    EXPECT_EQ(g.poker_round_bonus_upgrades.get("poker_item_pair_chip"), 1);
    EXPECT_EQ(g.ui.log_label.text, "成双凭印压上了，本轮对子、连对、三条倍率+20%");
    EXPECT_FALSE(g._can_use_item("poker_pair_chip"));
    EXPECT_EQ(g.item_inventory.get("poker_pair_chip"), 1);

    g.merchant_offer_visible = true;  // the all-in chip only before the quote is shown
    EXPECT_FALSE(g._can_use_item("poker_all_in_chip"));
    g.merchant_offer_visible = false;
    EXPECT_TRUE(g._can_use_item("poker_all_in_chip"));

    EXPECT_TRUE(g._can_use_item("poker_gold_stamp"));
    // A card tool isn't consumed by being used. The item leaves the bag only through
    // _consume_poker_tool_item_if_needed, which goes by poker_tool_item_id; that is why the test
    // sets this field by hand.
    g._use_item("poker_gold_stamp");
    EXPECT_EQ(g.item_inventory.get("poker_gold_stamp"), 1);
    g.poker_tool_item_id = "poker_gold_stamp";
    g._clear_poker_tool_state();  // a cancelled tool keeps its item
    EXPECT_EQ(g.item_inventory.get("poker_gold_stamp"), 1);
    g.poker_tool_item_id = "poker_gold_stamp";
    g._consume_poker_tool_item_if_needed();
    g._consume_poker_tool_item_if_needed();  // used up once
    EXPECT_FALSE(g.item_inventory.contains("poker_gold_stamp"));
}

TEST_F(Bag, RuneTableDeckItemsAreSpentAtOnceAndChangeTheDeck) {
    g.game_mode = "poker";
    g.shop_active = false;
    g.round_resolved = false;
    // Of eight cards, the first is revealed and the second sealed, which leaves six to be washed.
    // Only the two that must stay are compared, as the new cards are random.
    g.cell_values = {13, 12, 1, 1, 1, 1, 1, 1};
    g.card_suits.assign(8, "红心");
    g.card_variants = {"", "sealed", "", "", "", "", "", ""};
    g.revealed_cells = {true, false, false, false, false, false, false, false};
    g._pad_cell_lists();
    g.item_inventory.set("poker_mulligan", 1);
    g.merchant_offer_visible = true;

    g._use_item("poker_mulligan");
    EXPECT_FALSE(g.item_inventory.contains("poker_mulligan"));
    EXPECT_EQ(g.ui.log_label.text, "重洗牌券洗走6张暗牌");  // the shown and the sealed card stay
    EXPECT_EQ(g.cell_values[0], 13);
    EXPECT_EQ(g.cell_values[1], 12);
    EXPECT_EQ(g.card_variants[1], "sealed");
    EXPECT_FALSE(g.merchant_offer_visible);

    struct Pack {
        const char* item;
        const char* prefix;
        std::set<std::string> ranks;
    };
    const Pack packs[] = {
        {"poker_face_pack_item", "人物牌补包加入命匣：", {"J", "Q", "K"}},
        {"poker_low_pack_item", "小牌补包加入命匣：", {"A", "2", "3", "4", "5"}},
    };
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.item);
        // Cleared for each pack so that the sum of bonus copies below is 3 for this pack alone and
        // not 6 after the second.
        g.poker_card_bonus_copies.clear();
        g.item_inventory.set(pack.item, 1);
        const size_t deck_before = g._poker_deck().size();
        ASSERT_TRUE(g._can_use_item(pack.item));
        g._use_item(pack.item);
        EXPECT_FALSE(g.item_inventory.contains(pack.item));
        EXPECT_EQ(g._poker_deck().size(), deck_before + 3);

        // Each note names a card of the pack's ranks, and the deck holds one more of it.
        const std::string log = g.ui.log_label.text;
        ASSERT_EQ(log.rfind(pack.prefix, 0), 0u) << log;
        std::string notes = log.substr(std::string(pack.prefix).size());
        std::map<std::string, int64_t> noted;
        // Splits the notes at "、", which takes three bytes in UTF-8, hence at + 3. When no
        // separator is left, notes becomes empty after the last note and the loop ends. `at` is
        // set in the body before the step expression reads it.
        for (size_t at; !notes.empty(); notes = at == std::string::npos ? "" : notes.substr(at + 3)) {
            at = notes.find("、");
            const std::string note = notes.substr(0, at);
            // A suit name is two Chinese characters of three bytes each, so the first six bytes
            // are the suit and the rest is the rank: 红心Q splits into 红心 and Q.
            const std::string suit = note.substr(0, 6);
            EXPECT_TRUE(std::count(ScratchGame::POKER_SUITS.begin(), ScratchGame::POKER_SUITS.end(), suit))
                << note;
            EXPECT_TRUE(pack.ranks.count(note.substr(6))) << note;
            // The same card may be drawn more than once, so notes are counted, not put in a set,
            // and the total still comes to 3.
            ++noted[note];
        }
        int64_t total = 0;
        for (const auto& [note, n] : noted) total += n;
        EXPECT_EQ(total, 3);
        int64_t bonus = 0;
        for (const auto& [key, n] : g.poker_card_bonus_copies) bonus += n;
        EXPECT_EQ(bonus, 3);
    }

    // Trimming and fusing need two different cards to choose between.
    g.item_inventory.set("poker_trim_knife", 1);
    EXPECT_TRUE(g._can_use_item("poker_trim_knife"));
    // Bonus copies go first, then every card but the 7 of 黑桃 is removed, leaving a single kind of
    // card in the deck.
    g.poker_card_bonus_copies.clear();
    for (const auto& suit : ScratchGame::POKER_SUITS) {
        for (int64_t rank = 1; rank <= 13; ++rank) {
            if (suit != "黑桃" || rank != 7) g._remove_poker_card_copy(rank, suit, "", 99);
        }
    }
    // Shows that the refusals below come from having nothing to choose between, not from an empty
    // deck.
    ASSERT_FALSE(g._poker_deck().empty());
    EXPECT_FALSE(g._can_use_item("poker_trim_knife"));
    EXPECT_FALSE(g._can_use_item("poker_fusion_ticket"));
}

TEST_F(Bag, MahjongItemBoxFillsTheBagWithinTheStackLimit) {
    g.stage_talent_upgrades.set("stage_item_box", 1);
    g.stage_talent_upgrades.set("carry_item_limit", 1);  // carry 4
    g._fill_stage_item_box("mahjong");
    // The box fills up to the carry limit of 3 + 1 = 4 using two kinds of item. As a stack ends at
    // 3, both kinds must appear, as 3 and 1 or 2 and 2.
    EXPECT_EQ(g._item_inventory_count(), 4);
    EXPECT_LE(g.item_inventory.get("debt_charm"), 3);
    EXPECT_LE(g.item_inventory.get("credit_ticket"), 3);
    EXPECT_EQ(g.item_inventory.get("debt_charm") + g.item_inventory.get("credit_ticket"), 4);

    ScratchGame plain(dir.path());
    plain._fill_stage_item_box("mahjong");  // without the reward: nothing
    EXPECT_TRUE(plain.item_inventory.empty());
}

TEST_F(Bag, MerchantStallsStayOpenUntilTheLeaveChoice) {
    struct Case {
        Json choice;
        bool leave;
    };
    // Leaving takes both a leave text and no effects, whether "effects" is an empty object or
    // absent. A "离开" that grants gold is not a leave choice, and neither is a purchase with empty
    // effects, so the stall stays open for both.
    const Case cases[] = {
        {Json{{"text", "暂时离开"}, {"effects", Json::object()}}, true},
        {Json{{"text", "暂时不买"}}, true},
        {Json{{"text", "离开"}, {"effects", Json{{"gold", 10}}}}, false},
        {Json{{"text", "购买透光灯（18灵印）"}, {"effects", Json::object()}}, false},
    };
    g.between_round_event = Json{{"id", "item_merchant_fixed"}, {"choices", Json::array()}};
    for (const auto& c : cases) {
        EXPECT_EQ(g._is_event_leave_choice(c.choice), c.leave) << c.choice.dump();
        EXPECT_EQ(g._should_keep_event_shop_open(c.choice), !c.leave) << c.choice.dump();
    }
    const Json buy = Json{{"text", "购买透光灯（18灵印）"}, {"effects", Json{{"item", "peek_lamp"}}}};
    const Json other = Json{{"text", "购买金粉刷（30灵印）"}, {"effects", Json{{"item", "gold_brush"}}}};
    g.between_round_event["choices"] = Json::array({buy, other, buy, Json{{"text", "暂时不买"}}});
    // The offer is found by comparing the whole record, so equal offers can't be told apart and
    // one call takes out just one: of buy, other, buy, leave the third goes and three remain.
    g._remove_current_event_choice(buy);
    const Json left = g.between_round_event["choices"];
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0], buy);  // only the last equal offer goes
    EXPECT_EQ(left[2]["text"], "暂时不买");
    EXPECT_FALSE(g._is_merchant_shop_event(Json{{"id", "lost_wallet"}}));
    EXPECT_TRUE(g._is_merchant_shop_event(Json{{"id", "travelling_merchant_random"}}));
}

}  // namespace
}  // namespace cindermoth

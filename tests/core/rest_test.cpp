/*
 * Drives the screen between two rounds of a digit run through the actions a player's presses send,
 * and checks which buttons it lists, which popups it opens and how much gold it takes. The shorter
 * tests settle a round, set gold or flags straight on the game, build the screen with
 * _show_talent_shop and then read g.ui or press an action found there. The last test reaches the
 * same screen from a new run by presses alone. A press may rebuild the list it came from, so
 * pointers into g.ui are looked up again after one and several actions are copied before they are
 * pressed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

// Gives each test a new game over its own temporary directory. dir stands before g because members
// are built in order of declaration and g takes its path; they are destroyed in reverse, so the
// directory outlives the game.
class RestScreen : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.onboarding_tutorial_done = true;
        // Two generators feed these tests, the game's own and a process-wide one. The second
        // outlives a test, so without a new seed here the offers would depend on which tests ran
        // before.
        g.rng.set_state(0x5eed5eedULL);
        seed_global_random(20261231);  // the offers and the major talents shuffle on it
    }

    // A settled digit round in the middle of the stage, past the first rest.
    void settled_round(int64_t round) { testing::settled_digit_round(g, round); }

    // The pointers lead into g.ui.shop_options.entries, in display order, and hold only until that
    // list is rebuilt. Tests that build the screen again therefore call this again.
    std::vector<const Entry*> buttons() const {
        std::vector<const Entry*> out;
        for (const auto& e : g.ui.shop_options.entries) {
            if (e.kind == EntryKind::Button) out.push_back(&e);
        }
        return out;
    }
    // Finds a button by its operation name. A null result stands for no such button, hence the
    // ASSERT_NE checks where a test is about to read its text.
    const Entry* button(const std::string& op) const { return testing::shop_button(g, op); }
    // A failed ASSERT returns from this helper, not from the test that called it, so the calling
    // test still runs on to its next check.
    void press_first_card() {
        ASSERT_TRUE(g.ui.talent_popup.visible);
        ASSERT_FALSE(g.ui.talent_popup.content.entries.empty());
        // Copied by value, because the press closes the popup that owns the entry.
        const Action pick = g.ui.talent_popup.content.entries.front().action;
        g.press(pick);
    }
};

// Three text rows come first, so the buttons are picked out by kind instead of by position. With
// round 3 settled the last button sells round 4, which is where the price of 14 comes from.
TEST_F(RestScreen, OffersOnlyButtonsThatAct) {
    settled_round(3);
    g.gold = 100;
    g._show_talent_shop();
    EXPECT_TRUE(g.shop_active);
    EXPECT_TRUE(g.ui.shop_panel.visible);
    const auto& rows = g.ui.shop_options.entries;
    // Fatal, because rows[0] to rows[2] are indexed next and a shorter list would be read past its
    // end.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].text, "局间休整");
    EXPECT_EQ(rows[1].text, "在这里购买天赋、处理事件，然后进入下一回合。");
    EXPECT_EQ(rows[2].text, g._shop_guidance_line());
    // The loan stays locked; the digit table's three discoveries sit between
    // the talent and the next ticket.
    const auto live = buttons();
    ASSERT_EQ(live.size(), 5u);
    EXPECT_EQ(live[0]->action, Action::of("_open_talent_choices"));
    EXPECT_EQ(live[0]->text, "领取首次天赋\n首次免费");
    EXPECT_TRUE(live[0]->enabled);
    EXPECT_EQ(live[1]->action, Action::with_id("_open_discovery_event", "table"));
    EXPECT_EQ(live[2]->action, Action::with_id("_open_discovery_event", "alley"));
    EXPECT_EQ(live[3]->action, Action::with_id("_open_discovery_event", "ledger"));
    EXPECT_EQ(live[4]->action, Action::of("_next_round"));
    EXPECT_EQ(live[4]->text, "购买下一份命契  14灵印");
    EXPECT_TRUE(live[4]->enabled);
    // A quiet rest ends with the round's story line.
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "契台低语");
}

// With round 6 settled the button sells round 7. Being short of gold does not disable it, since
// the press is the way to the loan offer; round, gold and rest screen must all stay as they were.
TEST_F(RestScreen, TheNextTicketButtonShowsThePriceEvenWhenShort) {
    settled_round(6);
    g.gold = 2;
    g._show_talent_shop();
    const int64_t price = g._ticket_price_for_round(7);
    // Guards the premise: at a price of 2 or less the press would be a plain purchase and the
    // checks below would mean nothing.
    ASSERT_GT(price, g.gold);
    const Entry* next = button("_next_round");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text, "购买下一份命契  " + std::to_string(price) + "灵印");
    EXPECT_TRUE(next->enabled);
    g.press(Action(next->action));
    EXPECT_EQ(g.round_index, 6);  // the loan offer opens instead
    EXPECT_EQ(g.gold, 2);
    EXPECT_TRUE(g.shop_active);
    EXPECT_TRUE(g.ui.story_popup.visible);
}

// Builds the screen twice from one event record. While the event is open there are five rows of
// which one is a button; once it is answered the five usual buttons are back.
TEST_F(RestScreen, APendingEventHidesTheRestOptions) {
    settled_round(4);
    g.between_round_event =
        Json{{"id", "lost_purse"},
             {"title", "失落的钱袋"},
             {"desc", "桌下有个钱袋。"},
             {"choices", Json::array({Json{{"text", "交给账房"}, {"effects", Json::object()}}})}};
    g.between_round_event_resolved = false;
    g._show_talent_shop();
    std::vector<std::string> texts;
    for (const auto& e : g.ui.shop_options.entries) texts.push_back(e.text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3], "先处理弹出的事件。处理完成后，休整选项会重新出现。");
    // No rest option, only the way back to the event once its popup is closed.
    ASSERT_EQ(buttons().size(), 1u);
    EXPECT_EQ(buttons()[0]->action.op, "_open_between_round_event_popup");
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "失落的钱袋");

    // The record itself stays filled, so it is this flag that brings the options back.
    g.between_round_event_resolved = true;  // answered
    g._show_talent_shop();
    EXPECT_EQ(buttons().size(), 5u);
}

// One game serves both passes, so round, intro flag and popup are reset at the top of the loop.
// The planted event has to be dropped for good, with its record emptied and marked resolved, not
// just kept off the screen.
TEST_F(RestScreen, FirstRestHasNoEventAndOpensTheIntroOnce) {
    for (const bool fast : {false, true}) {
        settled_round(1);
        g.talent_intro_seen = false;
        g.fast_story_mode = fast;
        g._close_story_popup();
        g.between_round_event = Json{{"id", "item_merchant_fixed"}, {"title", "货郎"}};
        g.between_round_event_resolved = false;
        g._show_talent_shop();
        EXPECT_TRUE(g.between_round_event.empty());
        EXPECT_TRUE(g.between_round_event_resolved);
        EXPECT_TRUE(g.talent_intro_seen);
        EXPECT_EQ(buttons().size(), 5u);
        EXPECT_EQ(g.ui.story_popup.visible, !fast) << "fast story mode skips the intro";
        if (!fast) {
            EXPECT_EQ(g.ui.story_popup.actions.entries.back().text, "继续");
            // A title other than the story line's shows that this popup is the intro.
            EXPECT_NE(g.ui.story_popup.title, "契台低语");
            g._close_story_popup();
            g._show_talent_shop();  // a rebuild does not show the intro again, only the story line
            EXPECT_EQ(g.ui.story_popup.title, "契台低语");
        }
        // In the fast pass no popup was up, and the last check holds there too: another rebuild
        // stays quiet.
        g._close_story_popup();
        g._show_talent_shop();  // nor the story line twice in a round
        EXPECT_FALSE(g.ui.story_popup.visible);
    }
}

// Three attempts in one rest. talent_purchases counts the free one as well, so it goes to 1, then
// 2, and stays at 2 when the third is refused.
TEST_F(RestScreen, TheFreeTalentThenAPaidOneThenAShortfall) {
    settled_round(2);
    g.gold = 50;
    g._show_talent_shop();
    g.press(button("_open_talent_choices")->action);
    EXPECT_EQ(g.gold, 50);  // the first one is free
    // Payment and count happen when the choices open. No card has been picked yet at this point.
    EXPECT_EQ(g.talent_purchases, 1);
    EXPECT_EQ(g.ui.log_label.text, "已支付0灵印。请选择一张命运契券。");
    // Kept as a copy, since the record is pressed again after the popup that held it has closed.
    const Json first = g.ui.talent_popup.content.entries.front().action.record;
    const std::string id = jtext(first, "id");
    press_first_card();
    EXPECT_FALSE(g.ui.talent_popup.visible);
    EXPECT_EQ(g.upgrade_levels.get(id), 1);
    EXPECT_EQ(g.paid_talent_upgrades.get(id), 1);
    // rfind with position 0 matches only at the start of the text, so lines after the first are
    // free to vary.
    EXPECT_EQ(g.ui.log_label.text.rfind("获得天赋" + jtext(first, "name") + "。\n", 0), 0u);
    // A second press on the closed card gives nothing more.
    g.press(Action::with_record("_apply_talent", first));
    EXPECT_EQ(g.upgrade_levels.get(id), 1);

    const int64_t price = g._talent_cost();
    EXPECT_GT(price, 0);
    EXPECT_EQ(button("_open_talent_choices")->text, "购买随机天赋\n" + std::to_string(price) + " 灵印");
    g.press(button("_open_talent_choices")->action);
    EXPECT_EQ(g.gold, 50 - price);
    EXPECT_EQ(g.talent_purchases, 2);
    press_first_card();

    // Short of gold: the loan offer opens for the shortfall, nothing is paid.
    g.gold = 3;
    const int64_t next_price = g._talent_cost();
    g.press(button("_open_talent_choices")->action);
    EXPECT_EQ(g.gold, 3);
    EXPECT_EQ(g.talent_purchases, 2);
    EXPECT_FALSE(g.ui.talent_popup.visible);
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "黑伞放印人");
    // Confirms that the refusal came from the price being above the 3 gold held.
    EXPECT_GT(next_price, 3);
}

// Collects the ids on show, then looks for a talent that is available but not among them. Pressing
// that record by hand must add no level and must leave the open choice as it is.
TEST_F(RestScreen, OnlyACardOnShowAddsALevel) {
    settled_round(2);
    g.gold = 50;
    g._show_talent_shop();
    g.press(button("_open_talent_choices")->action);
    ASSERT_TRUE(g.ui.talent_popup.visible);
    std::set<std::string> shown;
    for (const auto& card : g.ui.talent_popup.content.entries) shown.insert(jtext(card.action.record, "id"));
    // Stays null when the popup shows everything available, which the is_object check below turns
    // into a failure.
    Json stranger;
    for (const auto& talent : g._available_talents()) {
        if (!shown.count(jtext(talent, "id"))) stranger = talent;
    }
    ASSERT_TRUE(stranger.is_object());
    const std::string id = jtext(stranger, "id");
    g.press(Action::with_record("_apply_talent", stranger));
    EXPECT_EQ(g.upgrade_levels.get(id), 0);
    // Asks contains because get gives 0 for an absent id too and would let a stored zero pass.
    EXPECT_FALSE(g.paid_talent_upgrades.contains(id));
    EXPECT_TRUE(g.ui.talent_popup.visible) << "the paid choice is still open";
}

// Raises each talent of the catalog to its maximum, or to 1 where the record names none, so that
// nothing is left to offer.
TEST_F(RestScreen, NoOfferLeftMeansNoPaymentAndNoPopup) {
    settled_round(5);
    for (const auto& talent : g._talent_catalog())
        g.upgrade_levels.set(jtext(talent, "id"), jint(talent, "max", 1));
    ASSERT_TRUE(g._available_talents().empty());
    g.talent_purchases = 1;  // a paid purchase would be due
    // Plenty of gold, so that a refusal can come only from the empty offer and not from the purse.
    g.gold = 500;
    g._show_talent_shop();
    EXPECT_FALSE(button("_open_talent_choices")->enabled);
    g.press(Action::of("_open_talent_choices"));  // a stale press
    EXPECT_EQ(g.ui.log_label.text, "现在没有可以购买的新天赋");
    EXPECT_EQ(g.gold, 500);
    EXPECT_EQ(g.talent_purchases, 1);
    EXPECT_FALSE(g.ui.talent_popup.visible);
}

// A whole digit round from the first reveal to the next ticket, by presses only.
TEST_F(RestScreen, ADigitRoundPlaysThroughTheRestScreen) {
    g.highest_unlocked_difficulty_rank = 3;
    g.press(Action::with_id("_start_game", "easy"));
    g.press(Action::of("_enable_fast_story_mode"));
    ASSERT_TRUE(g.fast_story_mode);
    const Entry* pick = nullptr;
    for (const auto& e : g.ui.shop_options.entries) {
        // There is no break, so the last character listed is the one taken.
        if (e.action.op == "_select_character") pick = &e;
    }
    ASSERT_NE(pick, nullptr);
    g.press(Action(pick->action));
    ASSERT_FALSE(g.ui.story_popup.actions.entries.empty());
    g.press(Action(g.ui.story_popup.actions.entries.front().action));  // the first intro choice
    ASSERT_TRUE(g.choosing_major_talent);
    for (const auto& e : g.ui.shop_options.entries) {
        if (e.action.op == "_select_major_talent") {
            // The break has to follow at once: the press may replace the entries this loop walks,
            // and e and the iterator would then point nowhere.
            g.press(Action(e.action));
            break;
        }
    }
    // Runs what the presses put off for later; round 1 is expected only after that.
    g.run_deferred();
    ASSERT_EQ(g.round_index, 1);
    ASSERT_FALSE(g.shop_active);

    for (int64_t i = 0; i < g._active_cell_count(); ++i) g.press(Action::with_index("_on_cell_pressed", i));
    g.press(Action::of("_on_collect_pressed"));
    ASSERT_TRUE(g.round_resolved);
    ASSERT_TRUE(g.shop_active) << g.ui.log_label.text;
    EXPECT_TRUE(g.talent_intro_seen);
    EXPECT_FALSE(g.ui.board_panel.visible);

    // The free talent.
    ASSERT_NE(button("_open_talent_choices"), nullptr);
    EXPECT_EQ(button("_open_talent_choices")->text, "领取首次天赋\n首次免费");
    g.press(Action(button("_open_talent_choices")->action));
    press_first_card();
    // One bought with gold.
    g.gold += 200;
    const int64_t gold_before = g.gold;
    const int64_t price = g._talent_cost();
    g.press(Action(button("_open_talent_choices")->action));
    press_first_card();
    EXPECT_EQ(g.gold, gold_before - price);
    EXPECT_EQ(g.talent_purchases, 2);
    int64_t paid_levels = 0;
    // Summed over ids, because the two cards may be one talent at level 2 or two talents at level
    // 1.
    for (const auto& [id, n] : g.paid_talent_upgrades) paid_levels += n;
    EXPECT_EQ(paid_levels, 2);
    // Nothing in this test saves directly, so the file must come from the presses themselves.
    EXPECT_TRUE(std::filesystem::exists(g.RUN_SAVE_PATH()));

    // The next ticket.
    const int64_t ticket = g._ticket_price_for_round(2);
    const Entry* next = button("_next_round");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text, "购买下一份命契  " + std::to_string(ticket) + "灵印");
    // Read after both talents are paid for, so that the ticket is the only thing between this
    // amount and the next.
    const int64_t gold_at_rest = g.gold;
    g.press(Action(next->action));
    g.run_deferred();
    EXPECT_EQ(g.round_index, 2);
    EXPECT_FALSE(g.shop_active);
    EXPECT_FALSE(g.round_resolved);
    EXPECT_EQ(g.gold, gold_at_rest - ticket);
    EXPECT_TRUE(g.ui.board_panel.visible);
}

}  // namespace
}  // namespace cindermoth

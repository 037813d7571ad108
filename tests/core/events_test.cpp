/*
 * Drives a real ScratchGame through the rest between two rounds and checks how events are drawn,
 * shown, answered and saved. A record built by choice() and event() goes in through put(), which
 * sets it and opens its popup. The test then presses the popup's own action and reads gold,
 * upgrades, log, popup and shop entries back from the game. Other tests call the effect, weight
 * and selection methods directly. Exact random results depend on two sources, the game's own
 * generator and a shared global one, so both are seeded, and the generator state is often compared
 * before and after to prove how many draws were made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

// Builds one choice record. An empty result or after leaves the key out instead of storing an
// empty string, so callers that skip them exercise the fallbacks for absent keys.
Json choice(const std::string& text, Json effects, const std::string& result = "",
            const std::string& after = "") {
    Json c = Json{{"text", text}, {"effects", std::move(effects)}};
    if (!result.empty()) c["result"] = result;
    if (!after.empty()) c["after"] = after;
    return c;
}

// Builds an event record around the given choices. The list starts as an explicit empty array, so
// an event without choices still carries a choices key holding an array.
Json event(const std::string& id, std::vector<Json> choices, const std::string& title = "路口的灯") {
    Json e = Json{{"id", id}, {"title", title}, {"desc", "灯下有人招手。"}, {"choices", Json::array()}};
    for (auto& c : choices) e["choices"].push_back(std::move(c));
    return e;
}

class Events : public ::testing::Test {
  protected:
    testing::TempDir dir;
    // Declared after dir because members are built in declaration order: the game takes its path
    // from a directory that must already exist, and it is destroyed before that directory.
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.onboarding_tutorial_done = true;
        // The game's generator and the shared source are separate, so seeding one leaves the other
        // free. With both fixed, every run of a test sees the same draws.
        g.rng.set_state(0xe7e7e7e7ULL);
        seed_global_random(20261231);
        g.ui.game_root.visible = true;
        g.selected_difficulty = "easy";
        g.game_mode = "scratch";
        // Round 6 of 20 is the baseline behind many expected numbers below, such as due rounds.
        // Gold is not set here: the tests count on a new game starting with 30.
        g.round_index = 6;
        g.run_round_limit = 20;
        g.talent_intro_seen = true;
        g.round_resolved = true;
        g.cell_values = {1, 2, 3, 4, 5, 6};
        g.revealed_cells.assign(6, true);
        g._pad_cell_lists();
        // Every fixed stall of the stage already came: the rest is free.
        for (int64_t r : {4, 11, 18, 25}) g.fixed_item_merchant_seen_rounds.set(r, true);
    }

    // The event put to the player at this rest, its popup on the choice page.
    void put(const Json& e) {
        // The event is set first because the rest screen shows whatever event is active when it is
        // built. Skipping the text then moves the popup to its choice page; on the description
        // page popup_button() finds nothing.
        g._set_between_round_event(e);
        g._show_talent_shop();
        g._story_popup_skip_text();
    }
    // Returns the first entry with that text, or null when the popup does not show it. The pointer
    // leads into the live entry list, so it must not be used after a press has rebuilt the popup;
    // copy the action when it is needed later.
    const Entry* popup_button(const std::string& text) const {
        for (const Entry& e : g.ui.story_popup.actions.entries) {
            if (e.action.op == "_choose_between_round_event" && jtext(e.action.record, "text") == text)
                return &e;
        }
        return nullptr;
    }
    // A generator state whose next roll misses this round's event chance, so
    // that a rest draws nothing after it whatever the pool holds.
    void seed_missing_chance() {
        // The chance depends on difficulty and round, so this must run after both are set. A roll
        // above the chance is a miss: with a chance of 54, the rolls 55 to 100 qualify.
        const int64_t chance = g._difficulty_event_chance(g._base_event_chance());
        g.rng.set_state(testing::state_rolling_where(100, [chance](int64_t roll) { return roll > chance; }));
    }
    // Looks for the operation alone and ignores whether the entry is enabled.
    bool shop_has(const std::string& op) const {
        for (const Entry& e : g.ui.shop_options.entries) {
            if (e.action.op == op) return true;
        }
        return false;
    }
};

// ---- Effects -----------------------------------------------------------------

TEST_F(Events, EachEffectChangesItsField) {
    // One row of the effect table. setup adjusts the fresh game after the common baseline of 30
    // gold at round 6 of 20 is in place, so it may override any of those values before the effects
    // are applied.
    struct Case {
        const char* name;
        Json effects;
        std::function<void(ScratchGame&)> setup;
        std::function<void(const ScratchGame&)> check;
    };
    const auto none = [](ScratchGame&) {};
    const std::vector<Case> cases = {
        {"gold gain", {{"gold", 25}}, none, [](const ScratchGame& s) { EXPECT_EQ(s.gold, 55); }},
        {"gold never below 0", {{"gold", -80}}, none, [](const ScratchGame& s) { EXPECT_EQ(s.gold, 0); }},
        {"debts",
         {{"debt_extra", -20}, {"loan_limit_bonus", 40}},
         none,
         [](const ScratchGame& s) {
             // Debt takes negative values: unlike gold, it is not stopped at 0.
             EXPECT_EQ(s.debt_extra, -20);
             EXPECT_EQ(s.loan_limit_bonus, 40);
         }},
        {"round limit cut",
         {{"round_limit", -1}},
         [](ScratchGame& s) { s.round_index = 12; },
         [](const ScratchGame& s) { EXPECT_EQ(s.run_round_limit, 19); }},
        {"round limit raised",
         {{"round_limit", 1}},
         [](ScratchGame& s) { s.round_index = 12; },
         [](const ScratchGame& s) { EXPECT_EQ(s.run_round_limit, 21); }},
        {"round limit never below the round",
         {{"round_limit", -1}},
         [](ScratchGame& s) {
             // Round 19 with limit 19 is the edge: taking one off would give 18, a limit already
             // passed, so the cut has no effect.
             s.round_index = 19;
             s.run_round_limit = 19;
         },
         [](const ScratchGame& s) { EXPECT_EQ(s.run_round_limit, 19); }},
        {"next round and stage end",
         {{"stage_points", 1}, {"next_peek", 2}, {"next_reroll", 1}},
         none,
         [](const ScratchGame& s) {
             // These rewards are stored as pending values for the next round or the stage end, and
             // are not used at this rest.
             EXPECT_EQ(s.pending_stage_talent_points, 1);
             EXPECT_EQ(s.next_round_peek_bonus, 2);
             EXPECT_EQ(s.next_round_reroll_bonus, 1);
         }},
        {"story state",
         {{"truth", 2}, {"story_flag", "kept_page"}, {"story_flags", {{"lamp", false}}}},
         none,
         [](const ScratchGame& s) {
             EXPECT_EQ(s.character_truth_score, 2);
             // A single story_flag names a flag to be set to true, while story_flags is a map
             // whose values are stored as given, so it can also record a false.
             EXPECT_EQ(s.character_story_flags.get("kept_page"), Json(true));
             EXPECT_EQ(s.character_story_flags.get("lamp"), Json(false));
         }},
        {"stranger lends",
         {{"gold", -20}, {"stranger_loan", 60}},
         none,
         [](const ScratchGame& s) {
             EXPECT_TRUE(s.stranger_loan_active);
             EXPECT_EQ(s.stranger_loan_amount, 60);
             // No stranger_due is given, so the default of 4 rounds applies: 6 + 4 = 10.
             EXPECT_EQ(s.stranger_loan_due_round, 10);
         }},
        {"stranger relends",
         {{"stranger_reloan", 50}, {"stranger_due", 3}},
         [](ScratchGame& s) { s.stranger_loan_amount = 60; },
         [](const ScratchGame& s) {
             // A new loan adds to the old amount, 60 + 50 = 110, and restarts the term from the
             // current round, 6 + 3 = 9. The loan also becomes active although the setup left it
             // inactive.
             EXPECT_TRUE(s.stranger_loan_active);
             EXPECT_EQ(s.stranger_loan_amount, 110);
             EXPECT_EQ(s.stranger_loan_due_round, 9);
         }},
        {"stranger cleared",
         {{"stranger_clear", 1}},
         [](ScratchGame& s) {
             s.stranger_loan_active = true;
             s.stranger_loan_amount = 60;
             s.stranger_loan_name = "别人";
         },
         [](const ScratchGame& s) {
             EXPECT_FALSE(s.stranger_loan_active);
             EXPECT_EQ(s.stranger_loan_amount, 0);
             // Clearing also puts the lender's name back to 阿七, so a name from an earlier loan
             // does not carry over to the next one.
             EXPECT_EQ(s.stranger_loan_name, "阿七");
         }},
        {"a bought upgrade leaves with the stage",
         {{"gold", -20}, {"upgrade", {{"merchant_bonus", 1}}}},
         none,
         [](const ScratchGame& s) {
             EXPECT_EQ(s.upgrade_levels.get("merchant_bonus"), 1);
             // The negative gold in the same choice is what marks the upgrade as bought. The level
             // is written in both maps, so the paid part can be told apart from what was free.
             EXPECT_EQ(s.paid_talent_upgrades.get("merchant_bonus"), 1);
         }},
        {"a free upgrade stays for the run",
         {{"upgrade", {{"merchant_bonus", 1}}}},
         none,
         [](const ScratchGame& s) {
             EXPECT_EQ(s.upgrade_levels.get("merchant_bonus"), 1);
             // Without a price there must be no entry at all, which is why the key is tested and
             // not just a level of 0.
             EXPECT_FALSE(s.paid_talent_upgrades.contains("merchant_bonus"));
         }},
        {"stage upgrades are never booked as bought",
         {{"gold", -20}, {"stage_upgrade", {{"debt_buffer", 2}}}},
         none,
         [](const ScratchGame& s) {
             // Stage upgrades live in a map of their own. Even with a price in the same choice
             // they enter neither the run's levels nor the paid ones.
             EXPECT_EQ(s.stage_talent_upgrades.get("debt_buffer"), 2);
             EXPECT_FALSE(s.paid_talent_upgrades.contains("debt_buffer"));
             EXPECT_FALSE(s.upgrade_levels.contains("debt_buffer"));
         }},
        // Order: the loan arrives before the price is taken from the purse.
        {"loan before gold",
         {{"loan", 50}, {"gold", -50}},
         [](ScratchGame& s) { s.gold = 0; },
         [](const ScratchGame& s) {
             // The purse starts empty, so the order shows in the result: 0 + 50 - 50 = 0. Taking
             // the price first would stop at 0 and then add the loan, leaving 50.
             EXPECT_EQ(s.gold, 0);
             EXPECT_EQ(s.loan_balance, 50);
         }},
        // Order: a limit raised by the same choice is borrowed in full.
        {"raised limit borrowed to the end",
         {{"loan_limit_bonus", 100}, {"borrow_to_limit", 1}},
         none,
         [](const ScratchGame& s) {
             // The loan reaches 400 with 100 of that from this choice's raise, and the purse holds
             // 30 + 400 = 430. Borrowing before the raise would stop 100 lower in both.
             EXPECT_EQ(s.loan_balance, 400);
             EXPECT_EQ(s.gold, 430);
         }},
        {"unknown keys and empty effects change nothing",
         {{"teleport", 5}},
         none,
         [](const ScratchGame& s) {
             EXPECT_EQ(s.gold, 30);
             EXPECT_TRUE(s.upgrade_levels.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each row keeps effects from piling up across rows. The fixture's own
        // game is not touched here.
        ScratchGame s{dir.path()};
        s.gold = 30;
        s.round_index = 6;
        s.run_round_limit = 20;
        c.setup(s);
        s._apply_between_round_event_effects(choice("x", c.effects));
        c.check(s);
    }
}

TEST_F(Events, RandomUpgradePickTakesOnlyRealIds) {
    // The empty id is dropped before the pick, which leaves one candidate. A count of 3 then gives
    // a single pick and not three of the same, so the bonus is 1. next_reroll is a boon for the
    // next round and adds no upgrade level.
    g._apply_between_round_event_effects(choice(
        "x", {{"random_upgrade_pool", Json::array({"", "next_reroll"})}, {"random_upgrade_count", 3}}));
    EXPECT_EQ(g.next_round_reroll_bonus, 1);
    EXPECT_TRUE(g.upgrade_levels.empty());

    // A pool with nothing left after the empty ids are dropped is a quiet no-op: the bonus keeps
    // its value of 1 from the call before.
    g._apply_between_round_event_effects(choice("x", {{"random_upgrade_pool", Json::array({"", ""})}}));
    EXPECT_EQ(g.next_round_reroll_bonus, 1);
    EXPECT_TRUE(g.upgrade_levels.empty());

    // A paid pick of two out of three distinct ids: two levels, both booked as bought.
    g._apply_between_round_event_effects(
        choice("x", {{"gold", -5},
                     {"random_upgrade_pool", Json::array({"aa", "bb", "cc"})},
                     {"random_upgrade_count", 2}}));
    int64_t levels = 0;
    for (const char* id : {"aa", "bb", "cc"}) {
        // A level above 1 would mean the same id was drawn twice. The id that was not drawn reads
        // as 0 in both maps, so the comparison holds for it too.
        EXPECT_LE(g.upgrade_levels.get(id), 1);
        EXPECT_EQ(g.paid_talent_upgrades.get(id), g.upgrade_levels.get(id));
        levels += g.upgrade_levels.get(id);
    }
    EXPECT_EQ(levels, 2);
}

// The choice's own sentence lists the pool; the log then names what came,
// in the order drawn, as the talents popup names it. Seeds of the shared
// source cover every entry of the pool.
TEST_F(Events, ARandomPickNamesWhatItDrew) {
    // Pairs each pool id with the name the log is expected to print. The last two checks on names
    // rely on these strings matching exactly.
    const std::vector<std::pair<std::string, std::string>> pool = {
        {"merchant_hint_small", "台边小消息"},
        {"next_reroll", "下回合多一次重拓"},
        {"next_peek", "下回合多偷看1格"},
        {"pair_bonus", "对子收藏家"},
    };
    Json ids = Json::array();
    for (const auto& [id, name] : pool) ids.push_back(id);
    const std::string sentence = "支付35灵印，随机获得一门小技：报价、下回合重拓、偷看或对子。";
    // What rose since the snapshot: the levels and the two boons.
    const auto drawn = [&](const LevelMap& levels, int64_t peeks, int64_t rerolls) {
        // Names come out in pool order, not in the order drawn, because the state before and after
        // the press tells what rose but not which rose first.
        std::vector<std::string> names;
        for (const auto& [id, name] : pool) {
            const bool came = id == "next_reroll"  ? g.next_round_reroll_bonus > rerolls
                              : id == "next_peek" ? g.next_round_peek_bonus > peeks
                                                  : g.upgrade_levels.get(id) > levels.get(id);
            if (came) names.push_back(name);
        }
        return names;
    };
    std::set<std::string> seen;
    for (const int64_t count : {1, 2}) {
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << "count " << count << ", seed " << seed);
            // The price is 35, so the purse is refilled for each of the 16 presses; a short purse
            // would open the loan offer instead of drawing.
            g.gold = 100;
            g.between_round_event_resolved = false;
            put(event("table_lot_box",
                      {choice("花35灵印抽一签",
                              {{"gold", -35}, {"random_upgrade_pool", ids}, {"random_upgrade_count", count}},
                              sentence)},
                      "签匣小技"));
            // Seeded after the popup is built and right before the press, so that nothing done
            // while showing the event can shift the pick.
            seed_global_random(seed);
            // A copy, since the same game runs through all seeds and its levels keep growing. Only
            // the difference to this snapshot tells what the press gave.
            const LevelMap levels = g.upgrade_levels;
            const int64_t peeks = g.next_round_peek_bonus;
            const int64_t rerolls = g.next_round_reroll_bonus;
            g.press(popup_button("花35灵印抽一签")->action);
            const std::vector<std::string> names = drawn(levels, peeks, rerolls);
            // Stops here if the number is off, because names[0] and names[1] are read below. With
            // a count of 2 it also proves that the two picks differ: a repeated id would show up
            // as one name.
            ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
            seen.insert(names.begin(), names.end());
            const std::string head = "签匣小技" + sentence + "抽到：";
            const std::string& log = g.ui.log_label.text;
            if (count == 1) {
                EXPECT_EQ(log, head + names[0] + "。");
            } else {
                // Two picks may be logged in either order, and drawn() cannot tell which came
                // first, so both sentences are accepted.
                EXPECT_TRUE(log == head + names[0] + "、" + names[1] + "。" ||
                            log == head + names[1] + "、" + names[0] + "。")
                    << log;
            }
        }
    }
    // Eight seeds with one pick and eight with two make 24 picks, which between them must reach
    // all four entries.
    EXPECT_EQ(seen.size(), pool.size());

    // A choice without a random pick says only its own sentence.
    g.between_round_event_resolved = false;
    put(event("lost_purse", {choice("交给账房", {{"gold", 15}}, "获得15灵印。")}, "失物"));
    g.press(popup_button("交给账房")->action);
    EXPECT_EQ(g.ui.log_label.text, "失物获得15灵印。");
}

TEST_F(Events, TileCounterAddsRemovesAndIgnoresBadCodes) {
    const auto apply = [&](Json effects) {
        g._apply_between_round_event_effects(choice("x", std::move(effects)));
    };
    // A tile may be given as a bare code or as an object, and without a count the object stands
    // for one tile. The two removals add up to -2, so the counter may go below zero.
    apply({{"mahjong_remove_tiles", Json::array({31})}});
    apply({{"mahjong_remove_tiles", Json::array({Json{{"tile", 31}}})}});
    EXPECT_EQ(g.upgrade_levels.get("mahjong_extra_tile_31"), -2);
    apply({{"mahjong_cards", Json::array({31})}});
    EXPECT_EQ(g.upgrade_levels.get("mahjong_extra_tile_31"), -1);
    apply({{"mahjong_cards", Json::array({Json{{"tile", 31}, {"count", 1}}})}});
    // -1 + 1 = 0, and a counter that returns to 0 is erased rather than stored, which keeps the
    // level map free of empty entries.
    EXPECT_FALSE(g.upgrade_levels.contains("mahjong_extra_tile_31"));

    // None of these may leave a trace: 34 and -1 are outside the accepted codes, a count of 0 adds
    // nothing, and a string is not read as a number.
    apply({{"mahjong_cards", Json::array({34, -1, Json{{"tile", 5}, {"count", 0}}, "7"})}});
    // The helper refuses bad codes itself, so direct callers get the same protection as the effect
    // lists.
    g._add_mahjong_tile_bonus(34, 2);
    g._add_mahjong_tile_bonus(-1, 2);
    EXPECT_TRUE(g.upgrade_levels.empty());

    apply({{"mahjong_cards", Json::array({Json{{"count", 2}}})}});  // tile defaults to 0
    EXPECT_EQ(g.upgrade_levels.get("mahjong_extra_tile_0"), 2);
}

TEST_F(Events, PokerCardsJoinAndLeaveTheDeck) {
    // Counts are taken before the change, so the checks below do not depend on how many copies the
    // starting deck holds.
    const int64_t aces = g._poker_deck_card_count(1, "黑桃");
    const int64_t sevens = g._poker_deck_card_count(7, "红心");
    g._apply_between_round_event_effects(choice(
        "x", {{"poker_cards", Json::array({Json::object(), Json{{"rank", 7}, {"suit", "红心"}, {"count", 2}},
                                           "not a card"})},
              {"poker_remove_cards", Json::array({Json{{"rank", 7}, {"suit", "红心"}}})},
              {"poker_special_cards", Json::array({Json{{"rank", 13}, {"suit", "梅花"}}})}}));
    // The empty object counts as one ace of 黑桃, rank 1, by default. The string in the same list is
    // skipped without stopping the rest.
    EXPECT_EQ(g._poker_deck_card_count(1, "黑桃"), aces + 1);
    // Two sevens are added and one is removed by the same choice, which leaves one more than
    // before.
    EXPECT_EQ(g._poker_deck_card_count(7, "红心"), sevens + 1);
    int64_t high_kings = 0;
    for (const Json& card : g._poker_deck()) {
        // Rank and suit are not enough, since an ordinary card may share them. The variant, which
        // the effect filled in without being told, marks the special card.
        if (jint(card, "rank") == 13 && jtext(card, "suit") == "梅花" &&
            jtext(card, "variant") == "high_score") {
            ++high_kings;
        }
    }
    EXPECT_EQ(high_kings, 1);
}

TEST_F(Events, ItemsThatDoNotFitAreNamed) {
    // Leaves room for exactly one more item. The single item takes that place and the entry from
    // the items list finds the bag full, so the notice names the second one with its count.
    g.item_inventory.set("peek_lamp", g._item_carry_limit() - 1);
    g._apply_between_round_event_effects(choice(
        "x", {{"item", "peek_lamp"}, {"items", Json::array({Json{{"id", "pair_magnet"}, {"count", 1}}})}}));
    EXPECT_EQ(g._item_inventory_count(), g._item_carry_limit());
    EXPECT_EQ(g.pending_item_overflow_notice,
              "背包已满，放不下的道具留在命契工坊：" + g._item_name("pair_magnet") + " x1");
    // The next reward that fits clears the old notice.
    g.item_inventory.clear();
    // A bare string in the list stands for one piece of that item.
    g._apply_between_round_event_effects(choice("x", {{"items", Json::array({"pair_magnet"})}}));
    EXPECT_EQ(g.item_inventory.get("pair_magnet"), 1);
    EXPECT_TRUE(g.pending_item_overflow_notice.empty());
}

TEST_F(Events, QueuedFollowUpWaitsAtLeastOneRound) {
    g.round_index = 4;
    // Due in round 4 + 3 = 7.
    g._apply_between_round_event_effects(choice("x", {{"queue_event", "qingyi_return"}, {"queue_delay", 3}}));
    g.round_index = 5;
    // The same follow-up queued again one round later would be due in round 8. It is ignored, and
    // the first entry keeps its due round 7.
    g._apply_between_round_event_effects(choice("x", {{"queue_event", "qingyi_return"}, {"queue_delay", 3}}));
    // A delay of 0 is raised to 1, giving 5 + 1 = 6, so a follow-up cannot arrive at the rest that
    // queued it.
    g._apply_between_round_event_effects(choice("x", {{"queue_event", "runner_return"}, {"queue_delay", 0}}));
    // Without a delay the default is 2 rounds, 5 + 2 = 7. The queue keeps the order of arrival and
    // is not sorted by due round, as 7, 6, 7 below shows.
    g._apply_between_round_event_effects(choice("x", {{"queue_event", "ledger_return"}}));
    ASSERT_EQ(g.pending_linked_events.size(), 3u);
    EXPECT_EQ(g.pending_linked_events[0], (Json{{"id", "qingyi_return"}, {"due", 7}}));
    EXPECT_EQ(g.pending_linked_events[1], (Json{{"id", "runner_return"}, {"due", 6}}));
    EXPECT_EQ(g.pending_linked_events[2], (Json{{"id", "ledger_return"}, {"due", 7}}));
}

// ---- Choosing ----------------------------------------------------------------

TEST_F(Events, ShortPurseOpensTheLoanOfferAndAppliesNothing) {
    const Json bet = choice("押上一注", {{"gold", -45}, {"upgrade", {{"merchant_bonus", 1}}}}, "花45灵印");
    g.gold = 20;
    put(event("corner_bet", {bet, choice("走开", Json::object())}));
    g.press(popup_button("押上一注")->action);
    // A choice is applied whole or not at all: neither the 20 gold nor the upgrade moves, and the
    // event stays active so that it can be answered after borrowing.
    EXPECT_EQ(g.gold, 20);
    EXPECT_FALSE(g.upgrade_levels.contains("merchant_bonus"));
    EXPECT_TRUE(g._has_active_between_round_event());
    EXPECT_EQ(g.ui.story_popup.title, "黑伞放印人");
    bool offers_shortfall = false;
    for (const Entry& e : g.ui.story_popup.actions.entries) {
        offers_shortfall = offers_shortfall || (e.action.op == "_accept_loan_offer" && e.action.index == 50);
    }
    EXPECT_TRUE(offers_shortfall);  // 25 short, offered in steps of 50

    // Borrowing brings the same event back; the choice is pressed again.
    g.press(Action::with_index("_accept_loan_offer", 50));
    // 20 + 50 = 70: the loan is paid out but the bet is not placed by it.
    EXPECT_EQ(g.gold, 70);
    ASSERT_TRUE(g._has_active_between_round_event());
    // The event comes back on its description page, so the text must be skipped again before the
    // choice buttons exist.
    g._story_popup_skip_text();
    ASSERT_NE(popup_button("押上一注"), nullptr);
    g.press(popup_button("押上一注")->action);
    // 70 - 45 = 25, and the upgrade stands at 1, so the refused first press left nothing behind to
    // be counted twice.
    EXPECT_EQ(g.gold, 25);
    EXPECT_TRUE(g.between_round_event_resolved);
    EXPECT_EQ(g.upgrade_levels.get("merchant_bonus"), 1);
}

TEST_F(Events, ARefusedLoanLeavesAWayBackToTheEvent) {
    const Json bet = choice("押上一注", {{"gold", -45}}, "花45灵印");
    g.gold = 20;
    put(event("corner_bet", {bet, choice("走开", Json::object())}));
    g.press(popup_button("押上一注")->action);
    ASSERT_EQ(g.ui.story_popup.title, "黑伞放印人");
    g.press(Action::of("_close_story_popup"));  // "先不借了"
    EXPECT_FALSE(g.ui.story_popup.visible);

    // The rest screen still waits on the event, and offers to bring it back.
    const Entry* back = nullptr;
    for (const Entry& e : g.ui.shop_options.entries) {
        if (e.action.op == "_open_between_round_event_popup") back = &e;
    }
    // Without this entry a player who closed the offer would have no visible way back to an event
    // that is still open.
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->enabled);
    g.press(back->action);
    EXPECT_TRUE(g.ui.story_popup.visible);
    g._story_popup_skip_text();
    ASSERT_NE(popup_button("走开"), nullptr);
    g.press(popup_button("走开")->action);
    EXPECT_TRUE(g.between_round_event_resolved);
    EXPECT_EQ(g.gold, 20);
}

TEST_F(Events, ExactPurseIsEnough) {
    g.gold = 45;
    const Json bet = choice("押上一注", {{"gold", -45}});
    // The shortage is the price minus the purse, never below 0: 45 against 45 gives 0, and 45
    // against 20 gives 25 further down. A choice that pays out has no shortage.
    EXPECT_EQ(g._choice_gold_shortage(bet), 0);
    EXPECT_TRUE(g._can_apply_event_choice(bet));
    put(event("corner_bet", {bet}));
    g.press(popup_button("押上一注")->action);
    EXPECT_EQ(g.gold, 0);
    EXPECT_TRUE(g.between_round_event_resolved);
    g.gold = 20;
    EXPECT_EQ(g._choice_gold_shortage(bet), 25);
    EXPECT_EQ(g._choice_gold_shortage(choice("x", {{"gold", 10}})), 0);
}

TEST_F(Events, FullBagRefusesTheRewardAndKeepsTheEvent) {
    g.item_inventory.set("peek_lamp", g._item_carry_limit());
    // The gift mixes gold with an item on purpose. When the item does not fit, the gold must be
    // held back as well, so the purse stays at 30. Applying effects directly, without the press,
    // leaves out just what does not fit and notes it.
    const Json gift = choice("收下灯", {{"gold", 10}, {"item", "pair_magnet"}});
    put(event("lamp_gift", {gift, choice("谢绝", Json::object())}));
    g.press(popup_button("收下灯")->action);
    EXPECT_EQ(g.ui.log_label.text, "背包已满");
    EXPECT_TRUE(g.ui.status_popup.visible);
    EXPECT_EQ(g.ui.status_popup.title, "背包已满");
    EXPECT_EQ(g.gold, 30);
    EXPECT_TRUE(g._has_active_between_round_event());
    EXPECT_TRUE(g.ui.story_popup.visible);  // still under the notice
}

TEST_F(Events, AnsweredEventReturnsTheRestScreenAndTellsTheOutcome) {
    put(event("lost_purse", {choice("交给账房", {{"gold", 15}}, "得到15灵印", "账房先生点了点头。")},
              "失落的钱袋"));
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "失落的钱袋｜选择");
    // The way to the next round is held back while an event waits, and comes back once it is
    // answered.
    EXPECT_FALSE(shop_has("_next_round"));
    const Entry* give = popup_button("交给账房");
    ASSERT_NE(give, nullptr);
    EXPECT_EQ(give->text, "交给账房\n得到15灵印");
    const Action answer = give->action;  // the popup's buttons are replaced by the press

    g.press(answer);
    EXPECT_EQ(g.gold, 45);
    EXPECT_TRUE(g.between_round_event_resolved);
    // The record is emptied while the resolved flag stays true. Together they say that the slot
    // was used, as opposed to one that has not been filled yet.
    EXPECT_TRUE(g.between_round_event.empty());
    EXPECT_EQ(g.story_popup_seen_round, 6);
    // The log joins the event's title and the choice's result, while the aftermath popup joins the
    // title and the choice's text.
    EXPECT_EQ(g.ui.log_label.text, "失落的钱袋得到15灵印");
    EXPECT_TRUE(shop_has("_next_round"));
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "失落的钱袋交给账房");
    EXPECT_EQ(g.ui.story_popup.body, "账房先生点了点头。");

    // A stale press of the answered choice does nothing more.
    g.press(answer);
    // The copied action still carries the full record with its 15 gold, so it is the resolved
    // state that stops a second payment.
    EXPECT_EQ(g.gold, 45);
    // A rebuild of the rest does not draw again for the answered slot.
    const uint64_t state = g.rng.state();
    g._show_talent_shop();
    EXPECT_EQ(g.rng.state(), state);
    EXPECT_TRUE(g.between_round_event.empty());
}

TEST_F(Events, AnswerWithoutAftermathKeepsTheStoryLineShut) {
    put(event("lost_purse", {choice("交给账房", {{"gold", 15}}, "得到15灵印")}, "失落的钱袋"));
    g.press(popup_button("交给账房")->action);
    EXPECT_TRUE(g.between_round_event_resolved);
    EXPECT_FALSE(g.ui.story_popup.visible);  // no whisper of the table after an answered event
    // A rebuild of the rest screen must not bring a popup up either, so the check is made again
    // after it.
    g._show_talent_shop();
    EXPECT_FALSE(g.ui.story_popup.visible);
}

TEST_F(Events, FastStoryModeSkipsTheAftermathButNotTheLog) {
    g.fast_story_mode = true;
    put(event("lost_purse", {choice("交给账房", Json::object(), "", "账房先生点了点头。")}, ""));
    // Removes the title from the live record to reach the fallbacks. The popup has to be opened
    // again, since it was built while the key was still there.
    g.between_round_event.erase("title");
    g._open_between_round_event_popup();
    g._story_popup_skip_text();
    EXPECT_EQ(g.ui.story_popup.title, "无名事件｜选择");
    g.press(popup_button("交给账房")->action);
    EXPECT_FALSE(g.ui.story_popup.visible);
    // Two fallbacks in a row: 事件 for the absent title, then 事件已经处理 for the absent result. The
    // doubled word is the expected text.
    EXPECT_EQ(g.ui.log_label.text, "事件事件已经处理");
    EXPECT_TRUE(g.between_round_event_resolved);
}

TEST_F(Events, MerchantStallStaysOpenUntilLeft) {
    const Json lamp = choice("透光灯", {{"gold", -10}, {"item", "peek_lamp"}}, "花10灵印");
    const Json credit = choice("赊账", {{"gold", 30}, {"debt_extra", 40}}, "拿30灵印");
    const Json leave = choice("暂时不买", Json::object(), "离开货摊");
    // The lamp is on offer twice with identical records, so one purchase must take away a single
    // copy and not all that match.
    put(event("item_merchant_test", {lamp, lamp, credit, leave}, "货郎"));

    g.press(popup_button("透光灯")->action);
    EXPECT_EQ(g.gold, 20);
    EXPECT_EQ(g.item_inventory.get("peek_lamp"), 1);
    EXPECT_EQ(g.ui.log_label.text, "货郎花10灵印");
    EXPECT_TRUE(g._has_active_between_round_event());
    // The remaining choices keep their order, and the popup is rebuilt from this shortened list.
    EXPECT_EQ(g.between_round_event["choices"], (Json::array({lamp, credit, leave})));
    EXPECT_TRUE(g.ui.story_popup.visible);

    // A deal with effects of its own keeps the stall open too.
    g._story_popup_skip_text();
    g.press(popup_button("赊账")->action);
    EXPECT_EQ(g.gold, 50);
    EXPECT_EQ(g.debt_extra, 40);
    // Credit brings 20 + 30 = 50 gold and 40 debt. It is sold once like the goods, while the leave
    // choice stays until it is pressed.
    EXPECT_EQ(g.between_round_event["choices"], (Json::array({lamp, leave})));

    g._story_popup_skip_text();
    g.press(popup_button("暂时不买")->action);
    EXPECT_TRUE(g.between_round_event_resolved);
    EXPECT_TRUE(g.between_round_event.empty());
    EXPECT_TRUE(shop_has("_next_round"));
}

// The stall's description was read before the first purchase: every purchase
// brings it back on its choice page, with the line of what was sold above
// what is left, and paging back to the description and on again keeps both.
TEST_F(Events, AStallComesBackOnItsChoicePageWithThePurchaseLine) {
    for (const std::string id : {"item_merchant_test", "travelling_merchant_test"}) {
        SCOPED_TRACE(id);
        g.gold = 30;
        const Json lamp = choice("透光灯", {{"gold", -10}, {"item", "peek_lamp"}}, "花10灵印");
        const Json credit = choice("赊账", {{"gold", 30}, {"debt_extra", 40}}, "拿30灵印");
        const Json leave = choice("暂时不买", Json::object(), "离开货摊");
        put(event(id, {lamp, credit, leave}, "货郎"));

        g.press(popup_button("透光灯")->action);
        // A reference to the live popup, not a copy, so the checks below read its state after each
        // press and page turn.
        const StoryPopup& popup = g.ui.story_popup;
        ASSERT_TRUE(popup.visible);
        EXPECT_EQ(popup.title, "货郎｜选择");
        EXPECT_EQ(popup_button("透光灯"), nullptr);
        EXPECT_NE(popup_button("赊账"), nullptr);
        EXPECT_NE(popup_button("暂时不买"), nullptr);
        EXPECT_TRUE(popup.text_area_visible);
        EXPECT_EQ(popup.body, "货郎花10灵印");

        g._story_popup_previous_page();
        EXPECT_EQ(popup.body, "灯下有人招手。");
        // The description page shows no choices, and going back to it must not lose the purchase
        // line that the choice page shows again.
        EXPECT_EQ(popup_button("赊账"), nullptr);
        g._story_popup_next_page();
        EXPECT_EQ(popup.title, "货郎｜选择");
        EXPECT_EQ(popup.body, "货郎花10灵印");

        // The newest purchase is the one named.
        g.press(popup_button("赊账")->action);
        EXPECT_EQ(popup.title, "货郎｜选择");
        EXPECT_EQ(popup.body, "货郎拿30灵印");
        EXPECT_NE(popup_button("暂时不买"), nullptr);

        // Leaving closes the stall; an event opened later starts on its description.
        g.press(popup_button("暂时不买")->action);
        EXPECT_TRUE(g.between_round_event_resolved);
        g.between_round_event_resolved = false;
        put(event("night_talk", {choice("听", Json::object())}));
        g._story_popup_previous_page();
        EXPECT_EQ(popup.body, "灯下有人招手。");
        g._story_popup_next_page();
        // On a choice page without a purchase the text area is hidden and empty. This proves that
        // the line from the stall was cleared when it closed.
        EXPECT_FALSE(popup.text_area_visible);
        EXPECT_TRUE(popup.body.empty());
        g.press(popup_button("听")->action);
    }
}

// ---- Selection ---------------------------------------------------------------

TEST_F(Events, ChanceOfARandomEventByDifficultyAndRound) {
    struct Case {
        const char* difficulty;
        int64_t round, limit, chance;
    };
    // Easy shows the shape: 54 early, 36 in the middle, 51 late. The late rise follows the rounds
    // left and not the round number: normal goes from 44 to 61 between rounds 23 and 24 of 30,
    // when six are left, and easy is raised at 14 of 20.
    const std::vector<Case> cases = {
        {"easy", 2, 20, 54},    {"normal", 3, 20, 62},  {"hard", 5, 20, 56},  {"nightmare", 8, 20, 62},
        {"easy", 10, 20, 36},   {"hard", 13, 20, 50},   {"easy", 14, 20, 51}, {"nightmare", 16, 20, 77},
        {"normal", 23, 30, 44}, {"normal", 24, 30, 61}, {"hard", 12, 14, 69},
    };
    for (const Case& c : cases) {
        g.selected_difficulty = c.difficulty;
        g.round_index = c.round;
        g.run_round_limit = c.limit;
        EXPECT_EQ(g._difficulty_event_chance(g._base_event_chance()), c.chance)
            << c.difficulty << " round " << c.round << " of " << c.limit;
    }
    g.selected_difficulty = "easy";
    g.round_index = 10;
    EXPECT_EQ(g._difficulty_event_chance(5), 15);
    // A base of 5 comes out as 15 and one of 95 as 88, so even a high base leaves room for a rest
    // without an event.
    EXPECT_EQ(g._difficulty_event_chance(95), 88);
}

TEST_F(Events, PacingFavoursHelpEarlyAndRiskLate) {
    // Holds both a gain and a debt, so it is raised early as a help, by 1.35, and late as a risk,
    // by 1.25. The other two records carry one side only and are lowered in the phase that does
    // not suit them.
    const Json mixed = event("mixed", {choice("a", {{"gold", 60}}), choice("b", {{"debt_extra", 40}})});
    const Json risky = event("risky", {choice("a", {{"debt_extra", 40}, {"loan", 50}})});
    const Json kind = event("kind", {choice("a", {{"gold", 10}}), choice("b", {{"item", "peek_lamp"}})});
    struct Case {
        const Json* record;
        int64_t round;
        double multiplier;
    };
    // Rounds 9, 10 and 11 are neutral and round 12 already counts as late, so the rows at 11 and
    // 12 sit on either side of that border.
    const std::vector<Case> cases = {
        {&mixed, 5, 1.35}, {&mixed, 9, 1.0},  {&mixed, 11, 1.0}, {&mixed, 12, 1.25},
        {&risky, 3, 0.65}, {&risky, 10, 1.0}, {&kind, 15, 0.9},  {&kind, 1, 1.35},
    };
    for (const Case& c : cases) {
        g.round_index = c.round;
        EXPECT_DOUBLE_EQ(g._event_pacing_multiplier(*c.record), c.multiplier)
            << jtext(*c.record, "id") << " round " << c.round;
    }
}

TEST_F(Events, WeightFallsWithSightingsAndRisesForMarkets) {
    g.round_index = 10;  // pacing 1.0 for everything
    const Json plain = event("lantern_talk", {choice("a", Json::object())});
    const Json stall = event("night_stall", {choice("a", Json::object())});
    // Counts as a market event because the poker_cards key is present, even with an empty list.
    // The stall above differs from the plain event in its id alone.
    const Json cards = event("lantern_cards", {choice("a", {{"poker_cards", Json::array()}})});
    EXPECT_EQ(g._event_weight(plain), 100);
    EXPECT_FALSE(g._is_black_market_ears_event(plain));
    EXPECT_TRUE(g._is_black_market_ears_event(stall));
    EXPECT_TRUE(g._is_black_market_ears_event(cards));

    g.event_seen_counts.set("lantern_talk", 2);
    g.event_seen_counts.set("night_stall", 2);
    // A record without a weight starts at 100; two sightings bring it down to 12, for market
    // events as well as others.
    EXPECT_EQ(g._event_weight(plain), 12);
    EXPECT_EQ(g._event_weight(stall), 12);
    g.upgrade_levels.set("black_market_ears", 1);
    EXPECT_EQ(g._event_weight(plain), 12);
    // The upgrade lifts the market event from 12 to 21 and leaves the plain one alone.
    EXPECT_EQ(g._event_weight(stall), 21);
    g.event_seen_counts.set("lantern_talk", 4);
    EXPECT_EQ(g._event_weight(plain), 1);
    g.event_seen_counts.set("lantern_talk", 1000000);
    // However often an event was seen, its weight stops at 1, so it can still be drawn. Only a
    // weight of 0 in the record takes it out.
    EXPECT_EQ(g._event_weight(plain), 1);

    Json off = plain;
    off["weight"] = 0;
    EXPECT_EQ(g._event_weight(off), 0);  // switched off stays off, seen or not
    off["weight"] = 999;
    g.event_seen_counts.clear();
    EXPECT_EQ(g._event_weight(off), 999);
}

TEST_F(Events, WeightedDrawWalksTheRecordsInOrder) {
    g.round_index = 10;
    Json a = event("a", {});
    Json b = event("b", {});
    Json c = event("c", {});
    // The weights add up to 100, so the roll can be read directly: a takes nothing, b takes 1 to
    // 30 and c takes 31 to 100.
    a["weight"] = 0;
    b["weight"] = 30;
    c["weight"] = 70;
    for (int i = 0; i < 20; ++i) {
        // The copy rolls ahead to predict the result without moving the game's generator. Equal
        // states afterwards prove that the pick used exactly one draw.
        Rng copy = g.rng;
        const int64_t roll = copy.randi_range(1, 100);
        EXPECT_EQ(jtext(g._pick_weighted_event({a, b, c}), "id"), roll <= 30 ? "b" : "c");
        EXPECT_EQ(g.rng.state(), copy.state());
    }
    // With a total weight of 0 there is nothing to roll for. The first record is returned, an
    // empty list gives an empty record, and neither case touches the generator.
    b["weight"] = 0;
    c["weight"] = 0;
    const uint64_t state = g.rng.state();
    EXPECT_EQ(jtext(g._pick_weighted_event({b, c}), "id"), "b");  // all off: the first
    EXPECT_TRUE(g._pick_weighted_event({}).empty());
    EXPECT_EQ(g.rng.state(), state);
}

TEST_F(Events, SettingAnEventCountsItsSighting) {
    g._set_between_round_event(event("lantern_talk", {}));
    g._set_between_round_event(event("lantern_talk", {}));
    // A record without an id is set like any other but not counted, so no entry under an empty key
    // appears.
    g._set_between_round_event(Json{{"title", "无名"}});
    EXPECT_EQ(g.event_seen_counts.get("lantern_talk"), 2);
    EXPECT_FALSE(g.event_seen_counts.contains(""));
    EXPECT_TRUE(g._has_active_between_round_event());
    // The record is still there; the resolved flag alone is enough to make the event inactive.
    g.between_round_event_resolved = true;
    EXPECT_FALSE(g._has_active_between_round_event());
}

TEST_F(Events, FailedChanceResolvesTheSlotOnOneDraw) {
    // An open loan keeps the lender away, so the chance roll is the one draw left to account for.
    g.loan_unlocked = true;
    seed_missing_chance();
    Rng copy = g.rng;
    (void)copy.randi_range(1, 100);
    g._ensure_between_round_event();
    EXPECT_TRUE(g.between_round_event_resolved);
    EXPECT_TRUE(g.between_round_event.empty());
    EXPECT_EQ(g.rng.state(), copy.state());
    g._ensure_between_round_event();  // resolved: nothing more is drawn
    EXPECT_EQ(g.rng.state(), copy.state());
}

TEST_F(Events, ScheduledVisitComesBeforeAnyDraw) {
    g.fixed_item_merchant_seen_rounds.clear();
    // Stored as false, round 4 counts as a stall that has not come. At round 5 it is overdue and
    // must still be delivered, not skipped.
    g.fixed_item_merchant_seen_rounds.set(4, false);
    g.round_index = 5;
    const uint64_t state = g.rng.state();
    g._ensure_between_round_event();
    ASSERT_TRUE(g._has_active_between_round_event());
    const std::string id = jtext(g.between_round_event, "id");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(g.event_seen_counts.get(id), 1);
    EXPECT_TRUE(g.fixed_item_merchant_seen_rounds.get(4));
    EXPECT_EQ(g.rng.state(), state);
    const Json first = g.between_round_event;
    g._ensure_between_round_event();  // set: later calls change nothing
    EXPECT_EQ(g.between_round_event, first);
    EXPECT_EQ(g.event_seen_counts.get(id), 1);
}

TEST_F(Events, ChapterComesFirstAndTheStallWaitsForTheNextFreeRest) {
    // Picking a character makes the story chapters available, so that a chapter and a stall
    // compete for the same slot.
    g.selected_character_id = "gu_yan";
    g.fixed_item_merchant_seen_rounds.clear();
    g.round_index = 4;  // chapter 1 (due at 3) and the stall of round 4 both wait
    const uint64_t state = g.rng.state();
    g._ensure_between_round_event();
    ASSERT_TRUE(g._has_active_between_round_event());
    EXPECT_TRUE(jbool(g.between_round_event, "story_event"));
    // The stall is not marked as seen when it loses the slot; marking it would drop the visit for
    // good.
    EXPECT_FALSE(g.fixed_item_merchant_seen_rounds.get(4));

    // The next rest with a free slot meets the stall; the chapter is not offered twice.
    g.between_round_event = Json::object();
    g.between_round_event_resolved = false;
    g.round_index = 5;
    g._ensure_between_round_event();
    ASSERT_TRUE(g._has_active_between_round_event());
    EXPECT_FALSE(jbool(g.between_round_event, "story_event"));
    EXPECT_TRUE(g._is_merchant_shop_event(g.between_round_event));
    EXPECT_TRUE(g.fixed_item_merchant_seen_rounds.get(4));
    EXPECT_EQ(g.rng.state(), state);  // scheduled visitors draw nothing
}

TEST_F(Events, DueFollowUpWithoutARecordIsDropped) {
    // The first entry is due now, in round 6, but no event has its id, so it is removed instead of
    // blocking the queue. The second waits for round 9 and must stay.
    g.pending_linked_events = {Json{{"id", "no_such_return"}, {"due", 6}},
                               Json{{"id", "later_return"}, {"due", 9}}};
    g._ensure_between_round_event();
    ASSERT_EQ(g.pending_linked_events.size(), 1u);
    EXPECT_EQ(jtext(g.pending_linked_events[0], "id"), "later_return");
}

TEST_F(Events, LenderNeverDrawsWhenItCannotCome) {
    struct Case {
        const char* name;
        std::function<void(ScratchGame&)> setup;
    };
    const std::vector<Case> cases = {
        {"rune table", [](ScratchGame& s) { s.game_mode = "poker"; }},
        {"first round", [](ScratchGame& s) { s.round_index = 1; }},
        {"free talent", [](ScratchGame& s) { s.talent_purchases = 0; }},
        {"loan already open", [](ScratchGame& s) { s.loan_unlocked = true; }},
        {"purse covers the talent", [](ScratchGame& s) { s.gold = 10000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from values under which none of the listed reasons applies: empty
        // purse, a talent that costs something, no open loan. The setup then brings in one reason.
        g.game_mode = "scratch";
        g.round_index = 6;
        g.talent_purchases = 1;
        g.loan_unlocked = false;
        g.gold = 0;
        g.between_round_event = Json::object();
        g.between_round_event_resolved = false;
        c.setup(g);
        // Must follow the setup, because the first round changes the event chance for which the
        // state is chosen.
        seed_missing_chance();
        Rng copy = g.rng;
        (void)copy.randi_range(1, 100);  // the chance roll only
        g._ensure_between_round_event();
        EXPECT_EQ(g.rng.state(), copy.state());
        // The loan stays locked in the cases that began that way, so the lender did not come
        // without drawing either.
        EXPECT_EQ(g.loan_unlocked, std::string(c.name) == "loan already open");
    }
}

// ---- Saving --------------------------------------------------------------------

TEST_F(Events, UnansweredEventAndItsCountsSurviveAResume) {
    const Json lamp = choice("透光灯", {{"gold", -10}, {"item", "peek_lamp"}}, "花10灵印");
    const Json leave = choice("暂时不买", Json::object());
    put(event("item_merchant_test", {lamp, lamp, leave}, "货郎"));
    g.press(popup_button("透光灯")->action);  // saves with one lamp left
    g._queue_linked_event("qingyi_return", 3);
    // Saves again because the follow-up was queued after the press had already saved.
    g._auto_save_run();

    // A second game on the same directory finds the save there and shares nothing in memory with
    // the first.
    ScratchGame back{dir.path()};
    back.onboarding_tutorial_done = true;
    back._continue_saved_game();
    EXPECT_EQ(back.between_round_event, g.between_round_event);
    EXPECT_FALSE(back.between_round_event_resolved);
    // Still 1: neither the purchase nor the resume counts as a new sighting, which would lower the
    // event's weight.
    EXPECT_EQ(back.event_seen_counts.get("item_merchant_test"), 1);
    EXPECT_EQ(back.pending_linked_events, g.pending_linked_events);
    EXPECT_TRUE(back.ui.story_popup.visible);
    // The same stall, opened afresh on its description (the played game
    // stands on its choice page after the purchase).
    EXPECT_EQ(back.ui.story_popup.title, jtext(g.between_round_event, "title"));
    back._story_popup_skip_text();
    EXPECT_EQ(back.ui.story_popup.title, g.ui.story_popup.title);
    int64_t lamps = 0;
    for (const Entry& e : back.ui.story_popup.actions.entries) {
        if (e.action.op == "_choose_between_round_event" && jtext(e.action.record, "text") == "透光灯")
            ++lamps;
    }
    EXPECT_EQ(lamps, 1);
}

TEST_F(Events, ResolvedSlotIsNotDrawnAgainAfterAResume) {
    put(event("lost_purse", {choice("交给账房", {{"gold", 15}})}));
    g.press(popup_button("交给账房")->action);
    // No explicit save comes before this, so the press on the choice must have written the
    // resolved slot itself.
    ScratchGame back{dir.path()};
    back.onboarding_tutorial_done = true;
    back._continue_saved_game();
    EXPECT_TRUE(back.between_round_event_resolved);
    EXPECT_TRUE(back.between_round_event.empty());
    // Equal states show that the resume did not roll for another event in the slot already used.
    EXPECT_EQ(back.rng.state(), g.rng.state());
    EXPECT_EQ(back.gold, 45);
}

TEST_F(Events, SavedEventWithoutChoicesDoesNotHoldTheRest) {
    put(event("lost_purse", {choice("交给账房", {{"gold", 15}})}));
    g.between_round_event.erase("choices");  // as a damaged file would hold it
    g._auto_save_run();
    ScratchGame back{dir.path()};
    back.onboarding_tutorial_done = true;
    back._continue_saved_game();
    // An event without choices has no button that could end it, so the resume marks the slot as
    // resolved and the next round stays reachable. No reward is paid, which leaves the gold at 30.
    EXPECT_TRUE(back.between_round_event_resolved);
    EXPECT_FALSE(back._has_active_between_round_event());
    bool next_ticket = false;
    for (const Entry& e : back.ui.shop_options.entries)
        next_ticket = next_ticket || e.action.op == "_next_round";
    EXPECT_TRUE(next_ticket);
    EXPECT_EQ(back.gold, 30);
}

}  // namespace
}  // namespace cindermoth

// The simulator's play policy: how it pays a round, buys a ticket, finishes a
// stage, and what it picks among majors, talents, events and stage rewards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "sim/difficulty_fast_sim.h"
#include "sim/sim_runner.h"

namespace cindermoth {
namespace {

// Checks the decisions of DifficultyFastSim and what they do to a ScratchGame. The pure choices
// are called as static functions on hand-made records; the rest write a situation straight into
// the game's fields (round, purse, debts, levels), run one policy step and read the game back. A
// step answers with ok, with a reason when it is refused, and with a value such as the prize or
// the points bought. Steps change the run, so the round and talent tables call start_run again for
// each case.
Json options_of(const std::vector<std::string>& ids) {
    Json out = Json::array();
    for (const auto& id : ids) out.push_back(Json{{"id", id}, {"name", id}});
    return out;
}

std::vector<Json> as_vector(const Json& array) {
    return std::vector<Json>(array.begin(), array.end());
}

// gtest builds a new fixture for each test, but the cases inside one test share this game. The
// store is declared before the game because members are built in declaration order and the game is
// opened on the store's path.
class PolicyTest : public ::testing::Test {
  protected:
    sim::SimStore store;
    ScratchGame game{store.path()};
    DifficultyFastSim sim;

    // A digit round of an easy run in play, dealt from a fixed seed.
    void start_run(const std::string& difficulty = "easy") {
        game._load_progress();
        // Set after the load, so the rank stands whatever the store held.
        game.highest_unlocked_difficulty_rank = 3;
        game._start_game(difficulty);
        game.choosing_character = false;
        game.fast_story_mode = true;
        // Seeded after _start_game and just before the deal, so the deal begins from the same
        // generator state however many draws starting the run took.
        game.rng.set_seed(4242);
        game._start_round();
        game.run_deferred();
    }
    // Switches the table directly, without the stage end that normally leads there. It does not
    // reseed, so repeated calls go on drawing from the same generator and can deal different
    // tables.
    void deal(const std::string& mode) {
        game.game_mode = mode;
        game._start_round();
        game.run_deferred();
    }
};

// ---- Choices -------------------------------------------------------------------------

TEST(PolicyChoices, BestMajorFollowsTheProfile) {
    struct Case {
        std::vector<std::string> ids;
        std::string profile;
        std::string expected;
    };
    // The first two rows offer the same pair and differ only in the profile, so the profile alone
    // must turn the choice. Several winners stand second in their list, where simply taking the
    // first option would fail.
    const std::vector<Case> cases = {
        {{"long_game", "reckless"}, "greedy", "reckless"},  // 70 + 25 beats 88
        {{"long_game", "reckless"}, "normal", "long_game"},
        {{"chosen_one", "steady_banker"}, "normal", "steady_banker"},
        {{"golden_one", "collector"}, "cautious", "golden_one"},  // a tie keeps the first
        {{"no_such_major", "gambler"}, "normal", "gambler"},
        {{"rumor_hunter", "fire_eye", "merchant_lord"}, "greedy", "fire_eye"},
    };
    for (const auto& c : cases) {
        const Json best = DifficultyFastSim::_best_major(as_vector(options_of(c.ids)), c.profile);
        EXPECT_EQ(jtext(best, "id"), c.expected) << c.profile << " " << c.ids.front();
    }
    // No options give an empty record, which a caller can tell by empty().
    EXPECT_TRUE(DifficultyFastSim::_best_major({}, "normal").empty());
}

TEST(PolicyChoices, BestTalentScoresIdsByTheirParts) {
    struct Case {
        std::vector<std::string> ids;
        std::string profile;
        std::string mode;
        std::string expected;
    };
    // Three pairs of rows keep the ids and change one input: pair_x against poker_pair changes the
    // mode, while merchant_debt against reroll_x and all_in_x against lucky change the profile. A
    // shift in one weight therefore shows up as one failing row.
    const std::vector<Case> cases = {
        {{"lucky", "pair_bonus", "base_up"}, "normal", "scratch", "base_up"},
        {{"pair_x", "poker_pair"}, "normal", "scratch", "pair_x"},  // "poker" counts only at the rune table
        {{"pair_x", "poker_pair"}, "normal", "poker", "poker_pair"},
        {{"merchant_debt", "reroll_x"}, "normal", "scratch", "reroll_x"},
        {{"merchant_debt", "reroll_x"}, "greedy", "scratch", "merchant_debt"},  // greedy minds debts less
        {{"greedy_contract", "lucky"}, "cautious", "scratch", "lucky"},
        {{"all_in_x", "lucky"}, "cautious", "scratch", "lucky"},
        {{"all_in_x", "lucky"}, "normal", "scratch", "all_in_x"},
        {{"lucky", "charm"}, "normal", "mahjong", "lucky"},
    };
    for (const auto& c : cases) {
        const Json best = DifficultyFastSim::_best_talent(as_vector(options_of(c.ids)), c.profile, c.mode);
        EXPECT_EQ(jtext(best, "id"), c.expected) << c.profile << " " << c.mode << " " << c.ids.front();
    }
}

TEST_F(PolicyTest, EventScoresReadTheChoiceEffects) {
    struct Case {
        Json effects;
        int64_t purse;
        std::string profile;
        int64_t expected;
    };
    // The first row is 90 - 120 = -30. At a purse of 100 the gain counts twice, 180 - 120 = 60,
    // and the cautious profile takes off 50 more. The item rows fit a worth of 30 for one item: 30
    // on its own, and 30 - 20 = 10 with a price, so a thin purse doubles a gain but not a cost.
    // Stage points of 0 must add nothing, though the key is present.
    const std::vector<Case> cases = {
        {{{"gold", 90}, {"debt_extra", 120}}, 200, "normal", -30},
        {{{"gold", 90}, {"debt_extra", 120}}, 100, "normal", 60},  // a thin purse values gold twice
        {{{"gold", 90}, {"debt_extra", 120}}, 100, "cautious", 10},
        {{{"loan", 80}}, 100, "normal", -90},
        {{{"stranger_loan", 50}, {"gold", 50}}, 100, "normal", 10},
        {{{"upgrade", {{"x", 1}}}}, 100, "normal", 60},
        {{{"upgrade", {{"x", 1}}}}, 100, "greedy", 90},
        {{{"stage_points", 1}}, 100, "greedy", 100},
        {{{"stage_points", 0}}, 100, "greedy", 0},
        {{{"item", "peek_lamp"}, {"gold", -20}}, 100, "normal", 10},
        {{{"items", Json::array({"peek_lamp"})}}, 300, "normal", 30},
    };
    for (const auto& c : cases) {
        // The purse is the only game state the cases vary, so no run has to be started.
        game.gold = c.purse;
        const Json choice = {{"text", "x"}, {"effects", c.effects}};
        EXPECT_EQ(DifficultyFastSim::_event_score(game, choice, c.profile), c.expected)
            << c.effects.dump() << " " << c.purse << " " << c.profile;
    }
}

TEST_F(PolicyTest, UnaffordableEventChoicesAreNeverTaken) {
    // The two bare strings stand where a choice and an event record belong. The picker has to step
    // over them and still reach the entries behind, such as c in the last record.
    const std::vector<Json> pool = {
        {{"id", "ledger"},
         {"choices",
          {{{"text", "a"}, {"effects", {{"gold", -100}, {"upgrade", {{"x", 1}}}, {"stage_points", 2}}}},
           "not a choice",
           {{"text", "b"}, {"effects", {{"gold", -20}, {"item", "peek_lamp"}}}}}}},
        "not a record",
        {{"id", "alley"}, {"choices", {{{"text", "c"}, {"effects", {{"gold", 10}}}}}}},
    };
    struct Case {
        int64_t purse;
        std::string expected;  // the choice's text, "" for none
    };
    // The purses 99 and 100 sit on either side of the price of a, and a purse equal to the price
    // is enough. For the greedy profile an upgrade scores 90 and one stage point 100, so a
    // outweighs its cost of 100 and beats the 20 that c reaches at best.
    const std::vector<Case> cases = {
        {0, "c"},    // only the gift is affordable
        {99, "c"},   // b scores 10, c 20 with a thin purse; a is out of reach
        {100, "a"},  // now affordable, and worth most
        {500, "a"},
    };
    for (const auto& c : cases) {
        game.gold = c.purse;
        const auto pick = DifficultyFastSim::_pick_event_choice(game, pool, "greedy");
        ASSERT_TRUE(pick.has_value()) << c.purse;
        EXPECT_EQ(jtext(pick->choice, "text"), c.expected) << c.purse;
        // The pick must carry the event that owns the choice, not just the choice: c belongs to
        // the alley, a to the ledger.
        EXPECT_EQ(jtext(pick->event, "id"), c.expected == "c" ? "alley" : "ledger");
    }
    game.gold = 5;
    // The price is one more than the purse of 5, and with nothing else on offer the result is no
    // pick instead of an unaffordable one.
    const std::vector<Json> dear = {{{"id", "stall"}, {"choices", {{{"effects", {{"gold", -6}}}}}}}};
    EXPECT_FALSE(DifficultyFastSim::_pick_event_choice(game, dear, "greedy").has_value());
}

TEST_F(PolicyTest, StageRewardsAfterTheDigitStage) {
    // Six points buy the ticket discount to its max, both free talent buys and the item box.
    game.game_mode = "scratch";
    game.stage_talent_points = 6;
    LevelMap bought;
    // _best_stage_reward only proposes. The loop does the buying itself, taking off the cost and
    // raising the level, because the next proposal depends on both: a reward at its max has to
    // give way to the next one.
    while (game.stage_talent_points > 0) {
        const Json reward = DifficultyFastSim::_best_stage_reward(game, "normal");
        ASSERT_FALSE(reward.empty());
        game.stage_talent_points -= jint(reward, "cost", 1);
        game.stage_talent_upgrades[jtext(reward, "id")] += 1;
        bought[jtext(reward, "id")] += 1;
    }
    EXPECT_EQ(bought,
              (LevelMap{{"ticket_discount", 3}, {"stage_free_talent_buys", 2}, {"stage_item_box", 1}}));

    // With no points left, or only rewards at their max, nothing is chosen.
    EXPECT_TRUE(DifficultyFastSim::_best_stage_reward(game, "normal").empty());
    game.stage_talent_points = 4;
    game.stage_talent_upgrades.clear();
    // Level 99 shuts out each reward but loan_boost, so it is chosen as the only one left and the
    // result does not hang on how the profile ranks it.
    for (const Json& reward : game._stage_reward_catalog()) {
        if (jtext(reward, "id") != "loan_boost") game.stage_talent_upgrades.set(jtext(reward, "id"), 99);
    }
    EXPECT_EQ(jtext(DifficultyFastSim::_best_stage_reward(game, "cautious"), "id"), "loan_boost");
}

TEST_F(PolicyTest, StageRewardsBeforeTheTilesPreferTheWildCentre) {
    game.game_mode = "poker";
    // The same levels that the digit stage test ends with, 3 and 2, take these two rewards out of
    // the running, so the choice falls to what is preferred after them.
    game.stage_talent_upgrades.set("ticket_discount", 3);
    game.stage_talent_upgrades.set("stage_free_talent_buys", 2);
    game.stage_talent_points = 3;
    EXPECT_EQ(jtext(DifficultyFastSim::_best_stage_reward(game, "normal"), "id"), "mahjong_red_wild");
    game.stage_talent_points = 2;  // the wild centre costs 3
    EXPECT_EQ(jtext(DifficultyFastSim::_best_stage_reward(game, "normal"), "id"), "talent_price_discount");
}

TEST_F(PolicyTest, MajorOptionsAreFourDistinctCatalogRecords) {
    const std::vector<Json> catalog = game._major_talent_catalog();
    const std::vector<Json> options = DifficultyFastSim::_roll_major_options(game);
    ASSERT_EQ(options.size(), std::min<std::size_t>(4, catalog.size()));
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Whole records are compared, so an option that was altered on its way out of the catalog
        // fails even if its id is right.
        EXPECT_NE(std::find(catalog.begin(), catalog.end(), options[i]), catalog.end());
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(jtext(options[i], "id"), jtext(options[j], "id"));
    }
}

// ---- Rounds, debts and tickets -------------------------------------------------------

TEST_F(PolicyTest, ARoundPaysTheTicketAndChargesItsDebt) {
    struct Case {
        const char* name;
        int64_t round;
        int64_t limit;
        int64_t debt_extra;
        bool already_paid;
        bool ok;
        bool charged;
    };
    // The purse is 100050 when no extra is owed, and 50 when the extra debt is 100000. Being short
    // is fatal only on round 20 of 20; on round 15 of 20 the same shortage is carried on. The last
    // two rows owe just as much but must not be charged, since round 7 has no debt due and round
    // 10 is marked as paid.
    const std::vector<Case> cases = {
        {"due and affordable", 5, 20, 0, false, true, true},
        {"short before the last round", 15, 20, 100000, false, true, true},
        {"short on the last round", 20, 20, 100000, false, false, false},
        {"not a debt round", 7, 20, 100000, false, true, false},
        {"already paid", 10, 20, 100000, true, true, false},
    };
    for (const auto& c : cases) {
        start_run();
        // Six equal symbols replace the dealt ones, so the outcome does not depend on the deal and
        // the checks below can count on a prize.
        game.cell_values = {6, 6, 6, 6, 6, 6};
        game.round_index = c.round;
        game.run_round_limit = c.limit;
        game.debt_extra = c.debt_extra;
        if (c.already_paid) game.paid_debt_rounds.set(c.round, true);
        game.next_debt_reduction = 5;
        const int64_t start_gold = 100000 - c.debt_extra + 50;  // affordable exactly when no extra is owed
        game.gold = start_gold;
        // Read before the round is played, because a charge clears next_debt_reduction and can
        // raise debt_extra.
        const int64_t debt = game._debt_for_round(c.round);

        const DifficultyFastSim::Step step = sim._play_fast_round(game);
        EXPECT_EQ(step.ok, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(step.reason, "debt") << c.name;
            EXPECT_FALSE(game.paid_debt_rounds.get(c.round, false)) << c.name;
            continue;
        }
        EXPECT_GT(step.value, 0) << c.name;
        // The prize is added before the debt is taken, so it can help to pay the debt of its own
        // round.
        const int64_t before = start_gold + step.value;
        if (!c.charged) {
            EXPECT_EQ(game.gold, before) << c.name;
            EXPECT_EQ(game.debt_extra, c.debt_extra) << c.name;
            // A round without a charge must not use up the reduction; it stays for the next debt.
            EXPECT_EQ(game.next_debt_reduction, 5) << c.name;
            continue;
        }
        EXPECT_TRUE(game.paid_debt_rounds.get(c.round, false)) << c.name;
        EXPECT_EQ(game.next_debt_reduction, 0) << c.name;
        if (before >= debt) {
            EXPECT_EQ(game.gold, before - debt) << c.name;
            EXPECT_EQ(game.carried_debt_uncharged, 0) << c.name;
        } else {
            // A short payment takes the whole purse and moves the rest into later debt. With 500
            // in hand against a debt of 100200, the purse drops to 0 and debt_extra grows by
            // 99700, which is also noted as carried.
            EXPECT_EQ(game.gold, 0) << c.name;
            EXPECT_EQ(game.debt_extra, c.debt_extra + (debt - before)) << c.name;
            EXPECT_EQ(game.carried_debt_uncharged, debt - before) << c.name;
        }
    }
}

TEST_F(PolicyTest, TheTileTablePaysItsPrizeWithoutFullRevealAdjustments) {
    start_run();
    // The arrogance contract doubles a fully revealed prize on the other tables.
    game.stage_talent_upgrades.set("stage_arrogance", 1);
    for (const std::string mode : {"scratch", "mahjong"}) {
        int64_t raw = 0;
        // A deal may be worth nothing, and a prize of 0 could not show whether it was doubled.
        // Fresh deals are tried until one pays, at most 50 times.
        for (int attempt = 0; attempt < 50 && raw <= 0; ++attempt) {
            deal(mode);
            raw = jint(game._score_current_truth(), "prize");
        }
        ASSERT_GT(raw, 0) << mode;
        game.round_index = 25;  // a tile-table debt round, left to the stage end
        game.run_round_limit = 30;
        // With an empty purse the gold afterwards is exactly the prize, so a debt charged by
        // mistake would show.
        game.gold = 0;
        const DifficultyFastSim::Step step = sim._play_fast_round(game);
        ASSERT_TRUE(step.ok);
        EXPECT_EQ(game.gold, step.value) << mode;
        EXPECT_FALSE(game.paid_debt_rounds.get(25, false));
        if (mode == "mahjong") {
            EXPECT_EQ(step.value, raw);
        } else {
            EXPECT_EQ(step.value, game._full_reveal_prize(raw));
            // Proves that the contract is in force on the digit table; without this, the unchanged
            // prize on the tile table would say nothing.
            EXPECT_GT(step.value, raw);
        }
    }
}

TEST_F(PolicyTest, TheNextTicketBorrowsExactlyTheShortfall) {
    start_run();
    game.round_index = 11;  // the twelfth ticket costs 30
    ASSERT_EQ(game._ticket_price_for_round(12), 30);
    game.gold = 10;
    // The shortfall is 30 - 10 = 20. Borrowing it and paying the ticket leaves 10 + 20 - 30 = 0,
    // so a larger loan would show up as gold left over.
    const DifficultyFastSim::Step step = sim._start_next_round(game);
    ASSERT_TRUE(step.ok);
    EXPECT_TRUE(game.loan_unlocked);
    EXPECT_EQ(game.gold, 0);
    EXPECT_EQ(game.round_index, 12);
    EXPECT_EQ(game.loan_balance, game._loan_next_balance(20));
    EXPECT_EQ(game.cell_values.size(), 6u);
    EXPECT_FALSE(game.round_resolved);

    // With the limit used up the ticket cannot be bought and nothing changes.
    game.loan_balance = game._loan_limit();
    game.gold = 10;
    // The first purchase moved the round on to 12, so it is set back to ask for the same ticket.
    // After the refusal the purse, the round and the loan must all stand as set here.
    game.round_index = 11;
    const DifficultyFastSim::Step refused = sim._start_next_round(game);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reason, "gold");
    EXPECT_EQ(game.gold, 10);
    EXPECT_EQ(game.round_index, 11);
    EXPECT_EQ(game.loan_balance, game._loan_limit());
}

TEST_F(PolicyTest, ATalentIsBoughtOnlyAboveTheProfilesReserve) {
    struct Case {
        std::string profile;
        int64_t purse;
        bool buys;
    };
    // Price 35, next ticket 20: the reserve is 65 plus 120, 60 or 0.
    const std::vector<Case> cases = {
        {"normal", 200, true},   {"normal", 150, false}, {"cautious", 200, false},
        {"cautious", 220, true}, {"greedy", 100, true},  {"greedy", 99, false},
    };
    // The reserve must still be there after the price is paid. Normal keeps 65 + 60 = 125: 200 -
    // 35 = 165 is enough, 150 - 35 = 115 is not. Cautious keeps 185, which 220 - 35 meets exactly
    // while 200 leaves 165. Greedy keeps 65, so 100 just passes and 99 leaves 64.
    for (const auto& c : cases) {
        start_run();
        game.round_index = 6;
        game.talent_purchases = 1;  // the free first talent is taken
        ASSERT_EQ(game._talent_cost(), 35);
        ASSERT_EQ(game._ticket_price_for_round(7), 20);
        game.gold = c.purse;
        const LevelMap levels_before = game.upgrade_levels;
        sim._buy_one_talent(game, c.profile);

        int64_t added = 0;
        // Which talent was bought is left open; the sum over the ids only shows that exactly one
        // level was added, or none.
        for (const auto& [id, level] : game.upgrade_levels) added += level - levels_before.get(id);
        EXPECT_EQ(game.gold, c.buys ? c.purse - 35 : c.purse) << c.profile << " " << c.purse;
        EXPECT_EQ(game.talent_purchases, c.buys ? 2 : 1) << c.profile << " " << c.purse;
        EXPECT_EQ(added, c.buys ? 1 : 0) << c.profile << " " << c.purse;
        // The level survives the next stage start: it is not a paid level.
        EXPECT_TRUE(game.paid_talent_upgrades.empty());
    }
}

TEST_F(PolicyTest, TheFreeTalentNeedsNoReserve) {
    start_run();
    game.gold = 0;
    ASSERT_EQ(game._talent_cost(), 0);
    // The cautious profile keeps the largest reserve, so if it buys with an empty purse, a price
    // of 0 must bypass the reserve altogether.
    sim._buy_one_talent(game, "cautious");
    EXPECT_EQ(game.talent_purchases, 1);
    EXPECT_EQ(game.gold, 0);
    EXPECT_FALSE(game.upgrade_levels.empty());
}

// ---- Stage ends ----------------------------------------------------------------------

TEST_F(PolicyTest, TheDigitStageEndBuysRewardsAndOpensTheRuneTable) {
    start_run();
    game.round_index = 20;
    game.run_round_limit = 20;
    // The debts of this stage are marked as paid, so the gold goes into points instead of settling
    // them.
    for (int64_t r : {5, 10, 15, 20}) game.paid_debt_rounds.set(r, true);
    game.gold = 450;  // 200 for the first point, the rest one more
    game.pending_stage_talent_points = 1;
    // The stage's own contracts and rewards end with it.
    game.stage_talent_upgrades.set("stage_arrogance", 1);
    // Set to the same level the policy buys again below. If the old level survived, those three
    // points would go elsewhere and the exact comparison of the map would fail, as it would if the
    // arrogance contract were still there.
    game.stage_talent_upgrades.set("ticket_discount", 3);

    const DifficultyFastSim::Step step = sim._finish_stage(game, "normal");
    ASSERT_TRUE(step.ok);
    EXPECT_EQ(step.value, 2);
    EXPECT_EQ(game.completed_stage_count, 1);
    EXPECT_EQ(game.game_mode, "poker");
    EXPECT_EQ(game.round_index, 1);
    EXPECT_EQ(game.cell_values.size(), 8u);
    // 6 + 2 points: the discounts and free buys first, then the talent discount and the box.
    EXPECT_EQ(game.stage_talent_upgrades, (LevelMap{{"ticket_discount", 3},
                                                    {"stage_free_talent_buys", 2},
                                                    {"talent_price_discount", 1},
                                                    {"stage_item_box", 1}}));
    // Of the 8 points, 5 go to the first two rewards and the other 3 cover the talent discount and
    // the box. The 6 points in StageRewardsAfterTheDigitStage left only 1 after those two, which
    // went to the box.
    EXPECT_FALSE(game.run_over);
}

TEST_F(PolicyTest, TheRuneStageEndLeadsToTheTilesAndTheTilesEndTheRun) {
    start_run();
    deal("poker");
    game.round_index = 20;
    game.run_round_limit = 20;
    for (int64_t r : {5, 10, 15, 20}) game.paid_debt_rounds.set(r, true);
    game.completed_stage_count = 1;
    game.gold = 0;
    // The basics take 3 + 2 points, which leaves exactly the 3 that the wild centre costs.
    game.pending_stage_talent_points = 3;  // 8 points: enough for the wild centre after the basics
    ASSERT_TRUE(sim._finish_stage(game, "greedy").ok);
    EXPECT_EQ(game.completed_stage_count, 2);
    EXPECT_EQ(game.game_mode, "mahjong");
    EXPECT_EQ(game.cell_values.size(), 20u);
    EXPECT_EQ(game.stage_talent_upgrades.get("mahjong_red_wild"), 1);

    // The limit is read from the game because the step into the tile stage may have changed it.
    // The debts up to round 30 are marked as paid to match the longer stage.
    game.round_index = game.run_round_limit;
    for (int64_t r : {5, 10, 15, 20, 25, 30}) game.paid_debt_rounds.set(r, true);
    const DifficultyFastSim::Step last = sim._finish_stage(game, "greedy");
    ASSERT_TRUE(last.ok);
    // The last stage buys no points, as no further stage could use them.
    EXPECT_EQ(last.value, 0);
    EXPECT_EQ(game.completed_stage_count, 3);
}

TEST_F(PolicyTest, AnUnpaidStageEndFailsTheRunWithDebt) {
    start_run();
    game.round_index = 20;
    game.run_round_limit = 20;
    game.gold = 0;
    // No debt round is marked as paid here, and the empty purse cannot cover the loan either. The
    // failed step must end the run without counting the stage or switching the table.
    game.loan_balance = 50;
    const DifficultyFastSim::Step step = sim._finish_stage(game, "normal");
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.reason, "debt");
    EXPECT_EQ(game.completed_stage_count, 0);
    EXPECT_EQ(game.game_mode, "scratch");
    EXPECT_TRUE(game.run_over);
}

}  // namespace
}  // namespace cindermoth

/*
 * Follows two kinds of loan through the game: money lent to a stranger who may or may not return
 * it, and the black umbrella lender's offer to the player. Event records are built by the events
 * functions or by the game, a choice is taken out of the record, and its effects are applied to
 * the game. The checks then read gold, loan state and upgrades. Rolls are either passed in
 * directly or fixed by setting the state of g.rng, so each outcome is repeatable. The fixture
 * starts in round 6 with 200 gold, and the sums below build on that.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/data/event_catalog.h"
#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

class StrangerLoan : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.selected_character_id = "";
        g.game_mode = "scratch";
        g.round_index = 6;
        g.run_round_limit = 20;
        g.gold = 200;
    }
    void apply(const Json& choice) { g._apply_between_round_event_effects(choice); }
    // Returns a copy, so the choice can be used after the event it came from is gone. An index
    // past the last choice throws in at() instead of reading beyond the array.
    static Json choice_of(const Json& event, std::size_t i) { return jarray(event, "choices").at(i); }
};

TEST_F(StrangerLoan, TheRollDecidesWinLossOrFlight) {
    struct Case {
        int64_t roll;
        const char* id;
        std::size_t choices;
    };
    // Both ends of each band are tried: 1 to 45 wins, 46 to 78 loses and 79 to 100 runs off.
    for (const Case& c : {Case{1, "stranger_loan_win", 2}, Case{45, "stranger_loan_win", 2},
                          Case{46, "stranger_loan_lost", 3}, Case{78, "stranger_loan_lost", 3},
                          Case{79, "stranger_loan_run", 2}, Case{100, "stranger_loan_run", 2}}) {
        const Json e = events::stranger_loan_followup_event("老默", 60, c.roll);
        EXPECT_EQ(jtext(e, "id"), c.id) << c.roll;
        EXPECT_EQ(jarray(e, "choices").size(), c.choices) << c.roll;
        EXPECT_TRUE(jtext(e, "title").starts_with("老默")) << c.roll;
        EXPECT_NE(jtext(e, "desc").find("老默"), std::string::npos) << c.roll;
    }
}

TEST_F(StrangerLoan, TheReturnUsesTheRunGeneratorsRoll) {
    g.stranger_loan_amount = 60;
    std::set<std::string> outcomes;
    // Walks through the seeds until all three outcomes have turned up, with 199 seeds as the upper
    // bound. The probe starts from the same state as the game and predicts its roll.
    for (uint64_t seed = 1; seed < 200 && outcomes.size() < 3; ++seed) {
        Rng probe;
        probe.set_state(seed);
        const int64_t roll = probe.randi_range(1, 100);
        g.rng.set_state(seed);
        const Json e = g._stranger_loan_followup_event();
        EXPECT_EQ(jtext(e, "id"), jtext(events::stranger_loan_followup_event("阿七", 60, roll), "id"))
            << seed;
        // Equal states afterwards show that the game drew exactly as often as the probe, once. An
        // extra draw would shift every later random result of the run.
        EXPECT_EQ(g.rng.state(), probe.state()) << "one draw per return";
        outcomes.insert(jtext(e, "id"));
    }
    EXPECT_EQ(outcomes,
              (std::set<std::string>{"stranger_loan_win", "stranger_loan_lost", "stranger_loan_run"}));
}

TEST_F(StrangerLoan, LendRelendThenWinPaysOnTheWholeAmount) {
    apply(Json{{"effects", Json::parse(R"({"gold": -60, "stranger_loan": 60, "stranger_due": 4})")}});
    EXPECT_TRUE(g.stranger_loan_active);
    EXPECT_EQ(g.stranger_loan_due_round, 10);

    g.round_index = 10;
    // A roll of 60 lies in the losing band, and its first choice lends 50 more. Gold goes 200 - 60
    // = 140, then 140 - 50 = 90; the amount grows from 60 to 110 and the due round moves from 10
    // to 14.
    const Json lost = events::stranger_loan_followup_event(g.stranger_loan_name, g.stranger_loan_amount, 60);
    apply(choice_of(lost, 0));
    EXPECT_TRUE(g.stranger_loan_active);
    EXPECT_EQ(g.stranger_loan_amount, 110);
    EXPECT_EQ(g.stranger_loan_due_round, 14);
    EXPECT_EQ(g.gold, 90);

    // The win is reckoned on the whole 110, not on the first 60. Taking double pays 220, so 90
    // becomes 310; taking only the stake back pays 110, so 90 becomes 200, and adds a level of
    // merchant_friend.
    const Json win = events::stranger_loan_followup_event(g.stranger_loan_name, g.stranger_loan_amount, 10);
    EXPECT_NE(jtext(choice_of(win, 0), "result").find("220"), std::string::npos);
    EXPECT_NE(jtext(choice_of(win, 1), "result").find("110"), std::string::npos);

    struct Case {
        std::size_t choice;
        int64_t gold, friendship;
    };
    for (const Case& c : {Case{0, 310, 0}, Case{1, 200, 1}}) {
        // Each choice gets a new game with the same gold and loan, since applying one ends the
        // loan and would spoil the start of the next.
        ScratchGame copy{dir.path()};
        copy.round_index = 14;
        copy.gold = g.gold;
        copy.stranger_loan_active = true;
        copy.stranger_loan_amount = 110;
        copy._apply_between_round_event_effects(choice_of(win, c.choice));
        EXPECT_EQ(copy.gold, c.gold) << c.choice;
        EXPECT_EQ(copy.upgrade_levels.get("merchant_friend"), c.friendship) << c.choice;
        // The favour is a gift: it stays past the stage.
        EXPECT_EQ(copy.paid_talent_upgrades.get("merchant_friend"), 0) << c.choice;
        EXPECT_FALSE(copy.stranger_loan_active) << c.choice;
        EXPECT_EQ(copy.stranger_loan_amount, 0) << c.choice;
    }
}

TEST_F(StrangerLoan, EveryChoiceButRelendingEndsTheStory) {
    for (int64_t roll : {10, 60, 90}) {
        const Json e = events::stranger_loan_followup_event("阿七", 60, roll);
        for (const Json& choice : jarray(e, "choices")) {
            g.stranger_loan_active = true;
            g.stranger_loan_amount = 60;
            g.stranger_loan_due_round = 6;
            apply(choice);
            // The expectation is read from the choice itself: the loan stays active only if its
            // effects carry a positive stranger_reloan. The rolls 10, 60 and 90 bring in the
            // choices of all three outcomes.
            const bool relent = jint(jobject(choice, "effects"), "stranger_reloan") > 0;
            EXPECT_EQ(g.stranger_loan_active, relent) << jtext(choice, "text");
        }
    }
    // The alley search is paid for, so its lead leaves with the stage.
    g.upgrade_levels.clear();
    // The loop above has already applied this same choice once, so both upgrade records must be
    // emptied for the count below to be exactly 1.
    g.paid_talent_upgrades.clear();
    apply(choice_of(events::stranger_loan_followup_event("阿七", 60, 90), 0));
    EXPECT_EQ(g.paid_talent_upgrades.get("merchant_hint"), 1);
}

TEST_F(StrangerLoan, TheLendersOfferNamesTheLimitAndOpensTheAccount) {
    const Json lender = g._loan_shark_event();
    EXPECT_EQ(jtext(lender, "id"), "black_umbrella_lender");
    EXPECT_NE(jtext(lender, "desc").find(std::to_string(g._loan_limit())), std::string::npos);
    EXPECT_NE(jtext(events::loan_shark_event(4321), "desc").find("4321"), std::string::npos);
    const Json choices = jarray(lender, "choices");
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0]["effects"], Json::parse(R"({"loan": 50})"));
    EXPECT_EQ(choices[1]["effects"], Json::parse(R"({"loan": 100})"));
    EXPECT_EQ(choices[2]["effects"], Json::object());

    // The first loan: the hundred comes in, capped by what the ledger still lends.
    g.gold = 10;
    g.loan_unlocked = true;
    // The room is read before the loan is taken, because borrowing uses it up. The gold expected
    // is 10 plus the smaller of 100 and this room.
    const int64_t room = g._loan_remaining_limit();
    ASSERT_GT(room, 0);
    apply(choices[1]);
    EXPECT_EQ(g.gold, 10 + std::min<int64_t>(100, room));
    EXPECT_GT(g.loan_balance, 0);
}

TEST_F(StrangerLoan, TheLenderCallsOnAShortDigitPlayerOnlyOnce) {
    for (int64_t r : {4, 11, 18, 25}) g.fixed_item_merchant_seen_rounds.set(r, true);
    // A generator whose first roll is within the lender's seventy in a hundred.
    const uint64_t seed = testing::state_rolling_where(100, [](int64_t roll) { return roll <= 70; });
    struct Case {
        const char* mode;
        int64_t round, purchases;
        bool offered;
    };
    for (const Case& c :
         {Case{"scratch", 3, 1, true}, Case{"scratch", 3, 0, false},  // a free buy is left
          Case{"scratch", 1, 1, false}, Case{"poker", 3, 1, false}, Case{"mahjong", 3, 1, false}}) {
        g.game_mode = c.mode;
        g.round_index = c.round;
        // With no discount the first digit purchase is free and the second costs 35, so at 0 gold
        // one purchase already made leaves the player short, while none made does not.
        g.talent_purchases = c.purchases;
        g.gold = 0;
        g.loan_unlocked = false;
        g.between_round_event = Json::object();
        g.between_round_event_resolved = false;
        g.rng.set_state(seed);
        g._ensure_between_round_event();
        EXPECT_EQ(jtext(g.between_round_event, "id") == "black_umbrella_lender", c.offered)
            << c.mode << " round " << c.round << " purchases " << c.purchases;
        // The offer alone opens the account; no choice has been applied at this point.
        EXPECT_EQ(g.loan_unlocked, c.offered) << c.mode << " round " << c.round;
    }
    // Offered once, the account stays open and he never calls again.
    g.game_mode = "scratch";
    g.round_index = 3;
    g.talent_purchases = 1;
    g.loan_unlocked = false;
    g.between_round_event = Json::object();
    g.between_round_event_resolved = false;
    g.rng.set_state(seed);
    g._ensure_between_round_event();
    // Stops the test if he did not call the first time, since the final check would then pass
    // without proving anything.
    ASSERT_TRUE(g.loan_unlocked);
    g.round_index = 4;
    g.between_round_event = Json::object();
    g.between_round_event_resolved = false;
    // The generator is set back to the state whose first roll favours the lender, so bad luck
    // can't explain his absence in round 4.
    g.rng.set_state(seed);
    g._ensure_between_round_event();
    EXPECT_NE(jtext(g.between_round_event, "id"), "black_umbrella_lender");
}

}  // namespace
}  // namespace cindermoth

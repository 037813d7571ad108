/*
 * Drives a ScratchGame through its queue of follow-up events and checks when each one comes back
 * and what it offers. Queueing stores an id with a due round, which is the current round plus the
 * delay; asking for the next due event takes an entry off and returns its catalog record. The
 * tests move round_index by hand between those steps, because both sides depend on it. The last
 * test goes through the rest slot, where a stranger's loan competes with the queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/event_catalog.h"
#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Round 4 is the base for the due rounds below: a delay of 3 gives 7 unless a test moves the round
// first.
class LinkedEvents : public ::testing::Test {
  protected:
    // Declared before the game, which is built from its path, and so destroyed after it.
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.round_index = 4;
        g.run_round_limit = 20;
    }
    // Comparing the whole array checks order and entry count as well as each due round.
    Json queue() const { return Json(g.pending_linked_events); }
};

TEST_F(LinkedEvents, QueueKeepsOneEntryPerIdAtItsEarliestDueRound) {
    g._queue_linked_event("qingyi_return", 3);
    g.round_index = 5;
    // Asked for again at round 5 this would be due at 8, but the stored 7 stands and no second
    // entry appears.
    g._queue_linked_event("qingyi_return", 3);
    g._queue_linked_event("", 2);
    // Delays below one count as one: at round 5 both 0 and -4 give round 6.
    g._queue_linked_event("pawn_counterfeit_return", 0);
    g._queue_linked_event("ledger_audit_return", -4);
    g.round_index = 6;
    // Queued later but sooner due: the earlier round wins.
    g._queue_linked_event("pawn_counterfeit_return", 9);
    EXPECT_EQ(queue(), Json::parse(R"([{"id": "qingyi_return", "due": 7},
                                       {"id": "pawn_counterfeit_return", "due": 6},
                                       {"id": "ledger_audit_return", "due": 6}])"));
}

TEST_F(LinkedEvents, EachFollowUpComesDueOnItsRoundWithItsChoices) {
    struct Case {
        const char* queued;
        int64_t delay;
        const char* record;
        const char* first;
        const char* second;
    };
    for (const Case& c : {
             Case{"qingyi_return", 3, "linked_qingyi_return", R"({"gold": 90})",
                  R"({"next_peek": 1, "upgrade": {"merchant_hint": 1}})"},
             Case{"runner_delivery_return", 3, "linked_runner_delivery_return", R"({"gold": 65})",
                  R"({"stage_points": 1})"},
             Case{"ledger_audit_return", 3, "linked_ledger_audit_return",
                  R"({"gold": -35, "debt_extra": -80})",
                  R"({"upgrade": {"merchant_hint": 1}, "debt_extra": 25})"},
             Case{"pawn_counterfeit_return", 2, "linked_pawn_counterfeit_return",
                  R"({"gold": -30, "upgrade": {"mask_digit": 1}})", R"({"gold": 40, "debt_extra": 70})"},
             Case{"heirloom_buyer_return", 4, "linked_heirloom_buyer_return", R"({"gold": 75})",
                  R"({"stage_points": 1, "debt_extra": 45})"},
         }) {
        SCOPED_TRACE(c.queued);
        g.pending_linked_events.clear();
        g.round_index = 4;
        // Planted the way a discovery choice plants it.
        g._apply_between_round_event_effects(
            Json{{"effects", {{"queue_event", c.queued}, {"queue_delay", c.delay}}}});
        // One round early the call must return nothing and also leave the entry queued, or the
        // next call would have nothing to find.
        g.round_index = 4 + c.delay - 1;
        EXPECT_TRUE(g._next_due_linked_event().empty());
        g.round_index = 4 + c.delay;
        const Json due = g._next_due_linked_event();
        EXPECT_EQ(jtext(due, "id"), c.record);
        EXPECT_FALSE(due.contains("weight"));
        const Json choices = jarray(due, "choices");
        ASSERT_EQ(choices.size(), 2u);
        EXPECT_EQ(choices[0]["effects"], Json::parse(c.first));
        EXPECT_EQ(choices[1]["effects"], Json::parse(c.second));
        EXPECT_TRUE(g.pending_linked_events.empty());
    }
}

// Queued at round 4, the entries fall due at 7, 5, 8 and 7. At round 7 the runner is returned
// before the stray one due at 5, so position in the queue decides, not the earliest round.
TEST_F(LinkedEvents, DueEntriesComeOnePerCallInQueueOrderAndStrayIdsAreDropped) {
    g._queue_linked_event("runner_delivery_return", 3);
    g._queue_linked_event("no_such_return", 1);
    g._queue_linked_event("heirloom_buyer_return", 4);
    g._queue_linked_event("qingyi_return", 3);
    g.round_index = 7;
    EXPECT_EQ(jtext(g._next_due_linked_event(), "id"), "linked_runner_delivery_return");
    // The stray id has no record: taken off, nothing shown.
    EXPECT_TRUE(g._next_due_linked_event().empty());
    EXPECT_EQ(jtext(g._next_due_linked_event(), "id"), "linked_qingyi_return");
    EXPECT_TRUE(g._next_due_linked_event().empty());
    EXPECT_EQ(queue(), Json::parse(R"([{"id": "heirloom_buyer_return", "due": 8}])"));
    g.round_index = 8;
    EXPECT_EQ(jtext(g._next_due_linked_event(), "id"), "linked_heirloom_buyer_return");
}

// Ids match exactly, case included, and a record's own id with its linked_ prefix is not a queue
// id.
TEST_F(LinkedEvents, UnknownQueueIdsHaveNoRecord) {
    for (const char* id : {"", "qingyi", "linked_qingyi_return", "QINGYI_RETURN"})
        EXPECT_TRUE(events::linked_event(id).empty()) << id;
}

TEST_F(LinkedEvents, TheRestSlotPutsTheStrangerFirstThenTheFollowUp) {
    g.selected_character_id = "";
    g.game_mode = "poker";
    g.round_index = 6;
    g._apply_between_round_event_effects(
        Json{{"effects", Json::parse(R"({"gold": 0, "stranger_loan": 60, "stranger_due": 4})")}});
    // Due at 9, so at round 10 both this and the stranger, due at 6 + 4, are ready and precedence
    // alone separates them.
    g._queue_linked_event("qingyi_return", 3);
    ASSERT_EQ(g.stranger_loan_due_round, 10);

    g.round_index = 10;
    g._ensure_between_round_event();
    const std::string first = jtext(g.between_round_event, "id");
    EXPECT_TRUE(first.starts_with("stranger_loan_")) << first;

    // The next rest: the stranger's story ended, the follow-up still waits.
    g._reset_stranger_loan_story();
    g.between_round_event = Json::object();
    g.between_round_event_resolved = false;
    g.round_index = 11;
    g._ensure_between_round_event();
    EXPECT_EQ(jtext(g.between_round_event, "id"), "linked_qingyi_return");
}

}  // namespace
}  // namespace cindermoth

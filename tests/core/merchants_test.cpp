/*
 * Checks the merchant stalls both in the functions that build them from a catalogue and in the
 * game that schedules, opens, sells from and saves them. A stall is a Json record whose choices
 * keep a fixed order: wares, then four deals at the tables that have them, then the leave choice,
 * which is why the tests can address choices by index. The game holds the open stall in
 * between_round_event; a purchase changes gold, bag or debt and takes that choice out, and the
 * stall stays open until the player leaves. Fixed visits are tracked separately, as a set of
 * rounds already seen.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/data/items.h"
#include "core/data/merchants.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Part of a stall's description only when no slot is free, so the tests look for both its presence
// and its absence.
constexpr const char* kBagFullLine = "你的背包已经满了";

// Keeps the order of the records, so comparing the result checks the order of a pool as well as
// its contents.
std::vector<std::string> ids_of(const std::vector<Json>& records) {
    std::vector<std::string> out;
    for (const Json& r : records) out.push_back(jtext(r, "id"));
    return out;
}

// The ware ids on a stall, in offer order.
std::vector<std::string> offered_items(const Json& stall) {
    std::vector<std::string> out;
    for (const Json& c : stall["choices"]) {
        // Deals and the leave choice carry no item, so they read as empty here and are skipped.
        const std::string item = jtext(jobject(c, "effects"), "item");
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// Gives each test an empty bag and its own directory. dir is declared before g because g is built
// from its path.
class Merchants : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};
    void SetUp() override {
        // There are two random sources: the run's own generator and the process-wide one that
        // shuffles the wares. Both are set, so a test's stalls do not depend on which tests ran
        // before it.
        g.rng.set_state(0x3e4c4a17ULL);
        seed_global_random(4111825);
    }
};

// An unknown mode falls back to the digit pool, whereas mahjong is known and has no wares at all.
TEST_F(Merchants, PoolsFollowTheTable) {
    const std::vector<Json> catalog = items::item_catalog();
    const std::vector<std::string> digit = {"peek_lamp",  "guide_powder", "gold_brush",   "price_note",
                                            "pair_magnet", "debt_charm",  "credit_ticket"};
    EXPECT_EQ(ids_of(merchants::item_merchant_pool("scratch", catalog)), digit);
    EXPECT_EQ(ids_of(merchants::item_merchant_pool("unknown", catalog)), digit);
    EXPECT_TRUE(merchants::item_merchant_pool("mahjong", catalog).empty());

    // Builds the expected pool from the rule itself, every poker_ item plus four shared ones, in
    // catalogue order. The fixed count after it catches a catalogue that loses items, which would
    // shrink both lists alike.
    std::vector<std::string> rune;
    for (const Json& item : catalog) {
        const std::string id = jtext(item, "id");
        if (id.rfind("poker_", 0) == 0 || id == "peek_lamp" || id == "price_note" || id == "debt_charm" ||
            id == "credit_ticket")
            rune.push_back(id);
    }
    EXPECT_EQ(rune.size(), 23u);
    EXPECT_EQ(ids_of(merchants::item_merchant_pool("poker", catalog)), rune);
}

TEST_F(Merchants, StallsOfEachTable) {
    // wares is the number of items on offer; deals says whether the four deals follow them.
    struct Case {
        const char* mode;
        const char* kind;
        const char* id;
        const char* title;
        size_t wares;
        bool deals;
    };
    const std::vector<Case> cases = {
        {"scratch", "fixed", "item_merchant_fixed", "旧货郎的小木箱", 3, false},
        {"scratch", "random", "item_merchant_random", "路过的旧货摊", 3, false},
        {"poker", "random", "travelling_merchant_random", "路过的旧货摊", 3, true},
        {"poker", "fixed", "travelling_merchant_fixed", "旧货郎的小木箱", 3, true},
        {"mahjong", "fixed", "travelling_merchant_fixed", "旧货郎的小木箱", 0, true},
    };
    const std::vector<Json> catalog = items::item_catalog();
    for (const Case& c : cases) {
        g.game_mode = c.mode;
        const Json stall = g._travelling_merchant_event(c.kind);
        SCOPED_TRACE(std::string(c.mode) + " " + c.kind);
        EXPECT_EQ(jtext(stall, "id"), c.id);
        EXPECT_EQ(jtext(stall, "title"), c.title);
        EXPECT_EQ(jint(stall, "weight"), 135);
        EXPECT_TRUE(g._is_merchant_shop_event(stall));
        // Searching the dumped record covers every field at once, choices included. The bag is
        // empty, so the line must appear nowhere.
        EXPECT_EQ(stall.dump().find(kBagFullLine), std::string::npos);

        const Json& choices = stall["choices"];
        // The last 1 is the leave choice: 3 + 0 + 1 = 4 choices for scratch, 3 + 4 + 1 = 8 for
        // poker, 0 + 4 + 1 = 5 for mahjong.
        ASSERT_EQ(choices.size(), c.wares + (c.deals ? 4 : 0) + 1);
        // Wares first, each a different item of this table's pool, at its catalog price.
        const std::vector<std::string> wares = offered_items(stall);
        ASSERT_EQ(wares.size(), c.wares);
        EXPECT_EQ(std::set<std::string>(wares.begin(), wares.end()).size(), wares.size());
        const std::vector<std::string> pool = ids_of(merchants::item_merchant_pool(c.mode, catalog));
        for (size_t i = 0; i < wares.size(); ++i) {
            EXPECT_NE(std::find(pool.begin(), pool.end(), wares[i]), pool.end()) << wares[i];
            const Json item = items::item_data(wares[i]);
            const Json& offer = choices[i];
            EXPECT_EQ(jtext(offer, "text"), utf8::format("购买%s（%lld灵印）", jtext(item, "name").c_str(),
                                                         (long long)jint(item, "price")));
            EXPECT_EQ(jtext(offer, "result"), jtext(item, "desc") + " 最多携带3件；当前0件。");
            // The caption shows the price as a positive number, while the effect is a change in
            // gold and so is negative.
            EXPECT_EQ(jint(jobject(offer, "effects"), "gold"), -jint(item, "price"));
            EXPECT_FALSE(g._is_event_leave_choice(offer));
        }
        if (c.deals) {
            // In stall order. The first three take gold; the last pays 80 gold for 105 of extra
            // debt, so its caption shows no price.
            const std::vector<Json> deals = {
                Json{{"gold", -45}, {"debt_extra", -90}},
                Json{{"gold", -70}, {"stage_points", 1}},
                Json{{"gold", -35}, {"upgrade", Json{{"merchant_bonus", 1}}}},
                Json{{"gold", 80}, {"debt_extra", 105}},
            };
            for (size_t d = 0; d < deals.size(); ++d) {
                // Deals start right after the wares: at index 3 for poker, at 0 for mahjong.
                const Json& deal = choices[c.wares + d];
                EXPECT_EQ(deal["effects"], deals[d]) << d;
                EXPECT_FALSE(g._is_event_leave_choice(deal)) << d;
                EXPECT_FALSE(jtext(deal, "result").empty()) << d;
            }
            EXPECT_NE(jtext(choices[c.wares], "text").find("（45灵印）"), std::string::npos);
            EXPECT_NE(jtext(choices[c.wares + 1], "text").find("（70灵印）"), std::string::npos);
            EXPECT_NE(jtext(choices[c.wares + 2], "text").find("（35灵印）"), std::string::npos);
            EXPECT_EQ(jtext(choices[c.wares + 3], "text").find("灵印）"), std::string::npos);
        }
        const Json& leave = choices[choices.size() - 1];
        EXPECT_EQ(jtext(leave, "text"), "暂时不买");
        EXPECT_TRUE(g._is_event_leave_choice(leave));
        EXPECT_FALSE(jtext(leave, "result").empty());
    }
}

// If building a stall drew from the run's generator, a visit would shift every later draw of that
// run. The process source is reseeded before each of the two calls because the first call uses it
// up.
TEST_F(Merchants, WaresShuffleOnTheProcessSourceNotTheRunGenerator) {
    for (const char* mode : {"scratch", "poker"}) {
        g.game_mode = mode;
        const uint64_t run_state = g.rng.state();
        seed_global_random(77);
        const Json first = g._travelling_merchant_event("random");
        seed_global_random(77);
        const Json again = g._travelling_merchant_event("random");
        EXPECT_EQ(first, again) << mode;           // a fixed seed gives the same stall
        EXPECT_EQ(g.rng.state(), run_state) << mode;  // and the run's sequence is untouched
        // Over many visits every ware of the pool turns up.
        std::set<std::string> seen;
        // Enough visits for the larger pool: with an even shuffle, one of 23 wares misses a visit
        // with chance 20/23, and all 200 with chance of about 7 in 10 to the 13th. The seed above
        // is fixed, so the outcome is the same on every run.
        for (int visit = 0; visit < 200; ++visit) {
            for (const std::string& id : offered_items(g._travelling_merchant_event("random"))) seen.insert(id);
        }
        EXPECT_EQ(seen.size(), merchants::item_merchant_pool(mode, items::item_catalog()).size()) << mode;
    }
}

// The limit counts pieces over all items, so two lamps and one charm fill the bag.
TEST_F(Merchants, FullBagAndCarryNumbersAreWrittenIn) {
    g.game_mode = "poker";
    g.item_inventory.set("peek_lamp", 2);
    g.item_inventory.set("debt_charm", 1);  // 3 of 3
    const Json stall = g._travelling_merchant_event("fixed");
    EXPECT_NE(jtext(stall, "desc").find(kBagFullLine), std::string::npos);
    for (const Json& c : stall["choices"]) {
        if (jtext(jobject(c, "effects"), "item").empty()) {
            // The deals and the leave choice still fit: they carry no item.
            EXPECT_TRUE(g._choice_item_overflow_names(c).empty()) << jtext(c, "text");
        } else {
            EXPECT_NE(jtext(c, "result").find("最多携带3件；当前3件。"), std::string::npos);
            // One name, since a choice here brings a single item and it does not fit.
            EXPECT_EQ(g._choice_item_overflow_names(c).size(), 1u) << jtext(c, "text");
        }
    }
    // With a free slot the same wares fit.
    g.item_inventory.set("peek_lamp", 1);
    // The check reads the bag as it is now: 1 lamp and 1 charm leave a slot. The stall is still
    // the record made with a full bag, so its written lines play no part in it.
    for (const Json& c : stall["choices"]) EXPECT_TRUE(g._choice_item_overflow_names(c).empty()) << jtext(c, "text");

    g.game_mode = "scratch";
    EXPECT_EQ(jtext(g._travelling_merchant_event("random"), "desc").find(kBagFullLine), std::string::npos);
    g.item_inventory.set("peek_lamp", 2);
    EXPECT_NE(jtext(g._travelling_merchant_event("random"), "desc").find(kBagFullLine), std::string::npos);
}

TEST_F(Merchants, FreeCreditTicketAndShortCatalogs) {
    // The credit ticket costs nothing but a slot.
    const Json ticket = items::item_data("credit_ticket");
    // The last two arguments are the carry limit and the number already held. With one ware and no
    // deals, the stall has two choices.
    Json stall = merchants::item_merchant_event("random", {ticket}, 3, 0);
    ASSERT_EQ(stall["choices"].size(), 2u);
    EXPECT_EQ(jtext(stall["choices"][0], "text"), "购买赊账券（0灵印）");
    EXPECT_EQ(jint(jobject(stall["choices"][0], "effects"), "gold"), 0);
    // A pool with fewer than three wares offers what it has; rune items never reach the digit stall.
    stall = merchants::travelling_merchant_event("random", "scratch",
                                                 {items::item_data("gold_brush"), items::item_data("poker_mulligan")}, 3, 0);
    EXPECT_EQ(offered_items(stall), std::vector<std::string>{"gold_brush"});
    // The brush is not in the poker pool, so no ware is left, and the four deals and the leave
    // choice make five.
    stall = merchants::travelling_merchant_event("random", "poker", {items::item_data("gold_brush")}, 3, 0);
    EXPECT_TRUE(offered_items(stall).empty());
    EXPECT_EQ(stall["choices"].size(), 5u);
}

TEST_F(Merchants, BoughtOfferLeavesTheStallOpenWithTheRest) {
    g.game_mode = "poker";
    g.between_round_event = g._travelling_merchant_event("random");
    g.between_round_event_resolved = false;
    // Three wares and three deals come before it, hence index 6. It is a copy, because the removal
    // below changes the array it came from.
    const Json credit = g.between_round_event["choices"][6];  // the credit deal
    ASSERT_EQ(jint(jobject(credit, "effects"), "gold"), 80);
    EXPECT_TRUE(g._should_keep_event_shop_open(credit));
    g._remove_current_event_choice(credit);
    const Json& left = g.between_round_event["choices"];
    // One fewer than the 8 choices of a full poker stall.
    ASSERT_EQ(left.size(), 7u);
    for (const Json& c : left) EXPECT_NE(jtext(c, "text"), jtext(credit, "text"));
    EXPECT_FALSE(g._should_keep_event_shop_open(left[left.size() - 1]));  // leaving closes it
}

// The carry line of every ware, the one just bought and those left, counts
// the bag as it is after each purchase, not as it was when the stall opened.
TEST_F(Merchants, CarryLinesCountTheBagAfterEachPurchase) {
    g.game_mode = "scratch";
    g.gold = 500;
    g.between_round_event = g._travelling_merchant_event("random");
    g.between_round_event_resolved = false;
    ASSERT_EQ(offered_items(g.between_round_event).size(), 3u);
    // Two purchases stay below the limit of three, so neither is refused for want of a slot.
    for (const int64_t held : {1, 2}) {
        // Index 0 is a new ware each time, since the one just bought has left the list. The copy
        // keeps it valid while the stall is being changed.
        const Json ware = g.between_round_event["choices"][0];
        g._choose_between_round_event(ware);
        ASSERT_EQ(g._item_inventory_count(), held);
        const std::string now = utf8::format("最多携带3件；当前%lld件。", static_cast<long long>(held));
        EXPECT_NE(g.ui.log_label.text.find(now), std::string::npos) << g.ui.log_label.text;
        for (const Json& c : g.between_round_event["choices"]) {
            if (!jtext(jobject(c, "effects"), "item").empty()) {
                // The carry line has to close the text, so a fresh count followed by an old one
                // would fail.
                EXPECT_TRUE(jtext(c, "result").ends_with(now)) << jtext(c, "result");
            }
        }
    }
}

// One visit through the presses a player makes: short of gold, then with a
// loan, then with a full bag, then leaving.
TEST_F(Merchants, VisitBuysAroundAShortPurseAndAFullBag) {
    g.onboarding_tutorial_done = true;
    g.selected_difficulty = "easy";
    g.game_mode = "poker";
    g.round_index = 6;
    g.talent_intro_seen = true;
    g.round_resolved = true;
    g.gold = 10;
    g.item_inventory.set("debt_charm", 2);  // one slot left
    Json stall = g._travelling_merchant_event("random");
    // A known ware first, priced above the purse: the lamp at 18.
    stall["choices"][0] = Json{{"text", "购买透光灯（18灵印）"},
                               {"result", "立刻偷看2个未揭开的暗格。 最多携带3件；当前2件。"},
                               {"effects", Json{{"gold", -18}, {"item", "peek_lamp"}}}};
    stall["choices"][1]["effects"]["item"] = "gold_brush";  // a second ware that surely is not the lamp
    g.between_round_event = stall;
    g.between_round_event_resolved = false;
    g._show_talent_shop();
    // Finds a choice in the open popup by the text of its record. It returns nullptr both when the
    // choice is gone and when the current page does not show the choices yet, so to_choices has to
    // run first.
    auto choice_button = [&](const std::string& text) -> const Entry* {
        for (const Entry& e : g.ui.story_popup.actions.entries)
            if (e.action.op == "_choose_between_round_event" && jtext(e.action.record, "text") == text) return &e;
        return nullptr;
    };
    auto to_choices = [&] {
        // Pages on until the leave choice shows. The limit of 8 makes a popup that never shows it
        // fail a later check instead of looping for ever.
        for (int page = 0; page < 8 && !choice_button("暂时不买"); ++page) g._story_popup_next_page();
    };
    to_choices();
    ASSERT_NE(choice_button("购买透光灯（18灵印）"), nullptr);

    // Short by 8: the loan offer opens for the shortfall and nothing is bought.
    g.press(choice_button("购买透光灯（18灵印）")->action);
    EXPECT_EQ(g.ui.story_popup.title, "黑伞放印人");
    EXPECT_EQ(g.gold, 10);
    EXPECT_EQ(g.item_inventory.get("peek_lamp"), 0);
    // Copies the first loan action out of the popup, so it stays valid while the press changes the
    // screen. Without an offer it becomes Action::none(), which the check on the amount is there
    // to catch.
    const Action fifty = [&] {
        for (const Entry& e : g.ui.story_popup.actions.entries)
            if (e.action.op == "_accept_loan_offer") return e.action;
        return Action::none();
    }();
    ASSERT_EQ(fifty.index, 50);
    g.press(fifty);
    // The purse of 10 plus the loan of 50. The loan does not buy the ware by itself; the player
    // has to press it again.
    EXPECT_EQ(g.gold, 60);
    ASSERT_TRUE(g._has_active_between_round_event());  // the stall is back in front of the player
    to_choices();

    // Pressed again, the ware is bought and the stall stays open without it.
    g.press(choice_button("购买透光灯（18灵印）")->action);
    // 60 less the price of 18.
    EXPECT_EQ(g.gold, 42);
    EXPECT_EQ(g.item_inventory.get("peek_lamp"), 1);
    ASSERT_TRUE(g._has_active_between_round_event());
    EXPECT_EQ(g.between_round_event["choices"].size(), 7u);
    to_choices();
    EXPECT_EQ(choice_button("购买透光灯（18灵印）"), nullptr);

    // The bag is full now: a ware is refused with the bag notice, a deal still sells.
    const std::string ware = jtext(g.between_round_event["choices"][0], "text");
    // Plenty of gold, so that only the full bag can be the reason for the refusal.
    g.gold = 200;
    ASSERT_NE(choice_button(ware), nullptr);
    g.press(choice_button(ware)->action);
    EXPECT_EQ(g.gold, 200);
    EXPECT_EQ(g._item_inventory_count(), 3);
    EXPECT_TRUE(g.ui.status_popup.visible);
    EXPECT_EQ(g.ui.status_popup.title, "背包已满");
    // The notice is closed and the stall opened again before paging, because choice_button reads
    // the story popup.
    g._close_status_popup();
    g._open_between_round_event_popup();
    to_choices();
    // Read only now, so the loan taken earlier cannot disturb the comparison.
    const int64_t debt_before = g.debt_extra;
    ASSERT_NE(choice_button("赊来的一袋印封"), nullptr);
    g.press(choice_button("赊来的一袋印封")->action);
    // 200 plus the 80 the deal pays. It brings no item, so the full bag does not stop it.
    EXPECT_EQ(g.gold, 280);
    EXPECT_EQ(g.debt_extra, debt_before + 105);
    to_choices();
    EXPECT_EQ(choice_button("赊来的一袋印封"), nullptr);  // once per visit
    // A refused ware is not used up; only what was really bought leaves the stall.
    EXPECT_NE(choice_button(ware), nullptr);

    ASSERT_NE(choice_button("暂时不买"), nullptr);
    g.press(choice_button("暂时不买")->action);
    EXPECT_FALSE(g._has_active_between_round_event());
    EXPECT_EQ(g.gold, 280);
}

// The due round is the earliest scheduled one that has been reached and not yet seen, or 0 if
// there is none. At round 12 with nothing seen, both 4 and 11 qualify and 4 comes first; once 4 is
// marked, 11 is due.
TEST_F(Merchants, FixedScheduleComesOncePerRoundAndWaitsWhenPushedAside) {
    EXPECT_EQ(g._fixed_item_merchant_rounds(), (std::vector<int64_t>{4, 11, 18, 25}));
    struct Case {
        int64_t round;
        std::vector<int64_t> seen;
        int64_t due;
    };
    const std::vector<Case> cases = {
        {1, {}, 0},   {3, {}, 0},       {4, {}, 4},           {5, {}, 4},  // round 4's rest was taken
        {5, {4}, 0},  {11, {4}, 11},    {12, {}, 4},          {12, {4}, 11},  // missed ones come earliest first
        {25, {4, 11, 18}, 25}, {30, {4, 11, 18, 25}, 0},      {18, {11}, 4},
    };
    for (const Case& c : cases) {
        g.fixed_item_merchant_seen_rounds.clear();
        for (int64_t r : c.seen) g._mark_fixed_item_merchant_seen(r);
        g.round_index = c.round;
        EXPECT_EQ(g._due_fixed_item_merchant_round(), c.due) << "round " << c.round;
    }
    g.fixed_item_merchant_seen_rounds.clear();
    // Zero and negative rounds are ignored. Zero is also the answer for nothing due, so marking it
    // must leave no trace.
    g._mark_fixed_item_merchant_seen(0);
    g._mark_fixed_item_merchant_seen(-4);
    EXPECT_TRUE(g.fixed_item_merchant_seen_rounds.empty());
}

TEST_F(Merchants, FixedMerchantOpensTheRestOnItsRound) {
    g.onboarding_tutorial_done = true;
    g.selected_difficulty = "easy";
    g.talent_intro_seen = true;
    g.round_resolved = true;
    g.gold = 500;
    struct Case {
        const char* mode;
        int64_t round;
        const char* id;
    };
    const std::vector<Case> cases = {{"scratch", 4, "item_merchant_fixed"},
                                     {"poker", 11, "travelling_merchant_fixed"},
                                     {"mahjong", 25, "travelling_merchant_fixed"}};
    for (const Case& c : cases) {
        g.game_mode = c.mode;
        g.round_index = c.round;
        g.fixed_item_merchant_seen_rounds.clear();
        // Marks the earlier rounds, so that only the case's own round is due. For round 25 these
        // are 4, 11 and 18; left unmarked, 4 would be served first and the check on round 25 would
        // fail.
        for (int64_t r : g._fixed_item_merchant_rounds())
            if (r < c.round) g._mark_fixed_item_merchant_seen(r);
        // Takes away the stall of the previous case, so the shop has to create one for this round.
        g.between_round_event = Json::object();
        g.between_round_event_resolved = false;
        g._show_talent_shop();
        EXPECT_EQ(jtext(g.between_round_event, "id"), c.id) << c.mode;
        // The round counts as seen as soon as the stall opens, before the player buys or leaves,
        // so the same visit is not due twice.
        EXPECT_TRUE(g.fixed_item_merchant_seen_rounds.get(c.round)) << c.mode;
        EXPECT_EQ(g._due_fixed_item_merchant_round(), 0) << c.mode;
        EXPECT_TRUE(g.ui.story_popup.visible) << c.mode;
        // Only the start of the title is compared, which leaves room for text after it.
        EXPECT_EQ(g.ui.story_popup.title.rfind("旧货郎的小木箱", 0), 0u) << c.mode;
    }
}

TEST_F(Merchants, PendingStallSurvivesAResume) {
    g.game_mode = "poker";
    g.selected_difficulty = "easy";
    g.round_index = 11;
    g.shop_active = true;
    g.round_resolved = true;
    g.ui.game_root.visible = true;
    g.between_round_event = g._travelling_merchant_event("fixed");
    g._mark_fixed_item_merchant_seen(4);
    g._mark_fixed_item_merchant_seen(11);
    // Built before the run is saved, so it can learn of the stall only through the load below.
    ScratchGame back{dir.path()};
    // Write and read through the run file, as a resumed run would.
    g._auto_save_run();
    ASSERT_TRUE(back._load_run_save());
    EXPECT_EQ(back.between_round_event, g.between_round_event);
    // The run is at round 11 with 4 and 11 marked, so nothing is due. Had the marks been lost in
    // the file, 4 would come up here.
    EXPECT_EQ(back._due_fixed_item_merchant_round(), 0);
    // Moving on to 18 shows that the schedule goes on after the load and that only the two marked
    // rounds were restored as seen.
    back.round_index = 18;
    EXPECT_EQ(back._due_fixed_item_merchant_round(), 18);
}

}  // namespace
}  // namespace cindermoth

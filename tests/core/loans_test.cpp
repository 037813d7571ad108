/*
 * Exercises the loan account of a ScratchGame from its arithmetic up to the screens that use it.
 * The first tests set upgrade levels, balance and purse directly and check the limit, the
 * interest, the offered amounts and what borrowing and repaying move. The later ones press shop
 * and popup buttons and read the effect back from the gold, the balance, the log and the rebuilt
 * rows. Limit and rate are worked out from upgrade levels held on the game, so a level set by one
 * step changes what later steps of the same test see.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

// GoogleTest builds a new fixture for each test, so balances and upgrades carry over between the
// steps of one test but not from one test to the next.
class LoanAccount : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.onboarding_tutorial_done = true;
        // The game's own generator and the global one are separate, so both need a fixed seed for
        // runs to repeat.
        g.rng.set_state(0x10a45ULL);
        seed_global_random(20261231);
    }

    // A settled digit round past the first rest, with the rest screen up.
    void at_rest(int64_t round, int64_t gold) {
        testing::settled_digit_round(g, round);
        // Set after the round is settled and before the shop is built, so the rows are made for
        // exactly this purse.
        g.gold = gold;
        g._show_talent_shop();
    }

    const Entry* shop_entry(const std::string& op) const { return testing::shop_button(g, op); }
    bool shop_has_text(const std::string& text) const {
        for (const Entry& e : g.ui.shop_options.entries) {
            if (e.text == text) return true;
        }
        return false;
    }
    // The pointer goes into the popup's live entry list and holds only until that list is rebuilt,
    // so the tests look a button up again instead of keeping it across a press.
    const Entry* offer_button(int64_t amount) const {
        for (const Entry& e : g.ui.story_popup.actions.entries) {
            if (e.action.op == "_accept_loan_offer" && e.action.index == amount) return &e;
        }
        return nullptr;
    }
    // Refusing has no operation of its own: the button merely closes the popup, and that is how it
    // is recognised.
    const Entry* refuse_button() const {
        for (const Entry& e : g.ui.story_popup.actions.entries) {
            if (e.action.op == "_close_story_popup") return &e;
        }
        return nullptr;
    }
};

// The sources add up on a base of 300: loan_boost gives 500, each black_credit level 100, the
// umbrella badge 1000, and each blacklist level takes 100 away. The mixed case is 300 - 80 + 500 +
// 100 + 1000 - 100 = 1720. The sum is held between zero and the int64_t maximum.
TEST_F(LoanAccount, LimitFromEverySource) {
    struct Case {
        int64_t bonus, boost, black_credit, umbrella, blacklist, limit;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 300},     {50, 0, 0, 0, 0, 350},   {0, 1, 0, 0, 0, 800},   {0, 0, 2, 0, 0, 500},
        {0, 0, 0, 1, 0, 1300},    {0, 0, 0, 0, 2, 100},    {-80, 1, 1, 1, 1, 1720},
        {-500, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 5, 0},  // never below nothing
        {std::numeric_limits<int64_t>::max() - 100, 1, 1, 1, 0, std::numeric_limits<int64_t>::max()},  // nor wraps
    };
    for (const Case& c : cases) {
        // One game serves the whole table, so each case writes every source, zeros included; a
        // skipped one would keep the previous case's value.
        g.loan_limit_bonus = c.bonus;
        g.stage_talent_upgrades.set("loan_boost", c.boost);
        g.meta_upgrades.set("black_credit", c.black_credit);
        g.upgrade_levels.set("relic_black_umbrella_badge", c.umbrella);
        g.upgrade_levels.set("story_loan_blacklist", c.blacklist);
        EXPECT_EQ(g._loan_limit(), c.limit) << c.bonus << " " << c.boost << " " << c.black_credit << " "
                                            << c.umbrella << " " << c.blacklist;
    }
    // The balance may stand above a lowered limit; nothing more is lent then.
    g.loan_limit_bonus = 0;
    // Back to the bare limit of 300, which the remainders below are measured against: 300 - 120
    // leaves 180, and a balance of 450 leaves 0, not -150.
    g.upgrade_levels.clear();
    g.stage_talent_upgrades.clear();
    g.meta_upgrades.clear();
    for (const auto& [balance, remaining] : std::vector<std::pair<int64_t, int64_t>>{{0, 300}, {120, 180}, {300, 0}, {450, 0}}) {
        g.loan_balance = balance;
        EXPECT_EQ(g._loan_remaining_limit(), remaining) << balance;
    }
}

// The percent starts at 20, or 35 with loan_boost, and each interest_talk level takes off 2, down
// to a floor of 10. Nine levels would give 20 - 18 = 2, so the floor applies. The umbrella badge
// sets 10 whatever the other two say.
TEST_F(LoanAccount, RateAndPercentByContract) {
    struct Case {
        bool boost, umbrella;
        int64_t talk;
        int64_t percent;
    };
    const std::vector<Case> cases = {
        {false, false, 0, 20}, {false, false, 1, 18}, {false, false, 2, 16}, {true, false, 0, 35},
        {true, false, 1, 33},  {true, false, 2, 31},  {false, true, 0, 10},  {true, true, 2, 10},
        {false, false, 9, 10},  // talking the rate down stops at ten
    };
    for (const Case& c : cases) {
        g.stage_talent_upgrades.set("loan_boost", c.boost ? 1 : 0);
        g.upgrade_levels.set("relic_black_umbrella_badge", c.umbrella ? 1 : 0);
        g.meta_upgrades.set("interest_talk", c.talk);
        EXPECT_EQ(g._loan_interest_percent(), c.percent) << c.boost << " " << c.umbrella << " " << c.talk;
        // The rate is the multiplier for the whole debt, so 20 percent is 1.2; as a double it is
        // compared with a tolerance.
        EXPECT_NEAR(g._loan_interest_rate(), 1.0 + static_cast<double>(c.percent) / 100.0, 1e-9);
    }
}

// Even a required amount of zero or less yields the smallest offer, 50, and an exact multiple
// stays as it is. The int64_t maximum is no multiple of fifty, but the next step up would
// overflow, so it is returned unchanged.
TEST_F(LoanAccount, OfferedAmountsRoundUpToFifties) {
    const std::vector<std::pair<int64_t, int64_t>> cases = {{-5, 50}, {0, 50},   {1, 50},   {50, 50},
                                                           {51, 100}, {120, 150}, {301, 350},
                                                           {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()}};
    for (const auto& [required, offered] : cases) EXPECT_EQ(ScratchGame::_rounded_loan_amount(required), offered) << required;
}

// The amount lent is the request cut to what the limit leaves: with 250 owed, asking for 100
// brings 50. With the limit lowered to 200 and 350 owed, nothing is lent and the balance is not
// pulled down to the limit.
TEST_F(LoanAccount, BorrowingLendsUpToTheLimit) {
    struct Case {
        int64_t balance, limit_bonus, amount, lent;
    };
    const std::vector<Case> cases = {
        {0, 0, 50, 50}, {250, 0, 100, 50}, {0, 0, 0, 0}, {0, 0, -40, 0}, {300, 0, 50, 0}, {350, -100, 50, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, because the account must become known through an actual loan and
        // stay unknown when nothing is lent.
        g.loan_unlocked = false;
        g.loan_balance = c.balance;
        g.loan_limit_bonus = c.limit_bonus;
        g.gold = 10;
        // Cleared so that an empty log afterwards proves that a request of zero or less is dropped
        // silently, while a positive one at the limit gets a message.
        g._set_log("");
        g._borrow_loan(c.amount, false);
        EXPECT_EQ(g.gold, 10 + c.lent) << c.balance << " " << c.amount;
        EXPECT_EQ(g.loan_balance, c.balance + c.lent) << c.balance << " " << c.amount;
        EXPECT_EQ(g.loan_unlocked, c.lent > 0) << c.balance << " " << c.amount;
        if (c.lent > 0) {
            EXPECT_EQ(g.ui.log_label.text,
                      utf8::format("黑伞放印人借给你%lld灵印。当前高息契欠印：%lld/%lld。", (long long)c.lent,
                                   (long long)(c.balance + c.lent), (long long)g._loan_limit()));
        } else if (c.amount > 0) {
            EXPECT_EQ(g.ui.log_label.text,
                      utf8::format("黑伞账册已经到达%lld灵印上限，不能继续借", (long long)g._loan_limit()));
        } else {
            EXPECT_EQ(g.ui.log_label.text, "");
        }
    }
}

// With 120 owed of 300 the call lends 180 and returns that figure. A second call finds no
// remainder, returns 0 and leaves the purse alone.
TEST_F(LoanAccount, QuietBorrowTakesTheWholeRemainder) {
    g.loan_balance = 120;
    g.gold = 5;
    g._set_log("untouched");
    EXPECT_EQ(g._borrow_to_loan_limit_quiet(), 180);
    EXPECT_EQ(g.gold, 185);
    EXPECT_EQ(g.loan_balance, 300);
    EXPECT_TRUE(g.loan_unlocked);
    EXPECT_EQ(g._borrow_to_loan_limit_quiet(), 0);
    EXPECT_EQ(g.gold, 185);
    EXPECT_EQ(g.ui.log_label.text, "untouched");  // the caller reports it
}

// What is paid is the smallest of purse, debt and requested amount, and never less than zero, so
// neither gold nor balance can go negative.
TEST_F(LoanAccount, RepayingPaysWhatBothPurseAndDebtAllow) {
    struct Case {
        int64_t gold, balance, amount, paid;
    };
    const std::vector<Case> cases = {
        {30, 100, 50, 30}, {200, 20, 50, 20}, {200, 100, 50, 50}, {0, 100, 50, 0}, {100, 0, 50, 0}, {100, 100, 0, 0},
        {100, 100, -50, 0},  // a negative repayment must never lend
    };
    for (const Case& c : cases) {
        g.loan_unlocked = true;
        g.gold = c.gold;
        g.loan_balance = c.balance;
        g._repay_loan(c.amount);
        EXPECT_EQ(g.gold, c.gold - c.paid) << c.gold << " " << c.balance << " " << c.amount;
        EXPECT_EQ(g.loan_balance, c.balance - c.paid) << c.gold << " " << c.balance << " " << c.amount;
    }
    // The old umbrella seal leaves the debt to the stage's settlement.
    g.upgrade_levels.set("relic_black_umbrella_badge", 1);
    g.gold = 200;
    g.loan_balance = 100;
    // Purse and debt would both cover 50, so only the badge set above can account for the
    // unchanged figures.
    g._repay_loan(50);
    EXPECT_EQ(g.loan_balance, 100);
    EXPECT_EQ(g.gold, 200);
}

// The rows depend on loan_unlocked, not on the balance: an account that is known but owes nothing
// still shows both, with repayment disabled.
TEST_F(LoanAccount, RestScreenRowsBorrowAndRepay) {
    at_rest(5, 40);
    EXPECT_EQ(shop_entry("_borrow_loan_from_button"), nullptr);  // unknown account: no rows
    EXPECT_EQ(shop_entry("_repay_loan"), nullptr);

    g.loan_unlocked = true;
    // The rows are made when the shop is built, so the changed flag needs a rebuild to show.
    g._show_talent_shop();
    EXPECT_TRUE(shop_has_text("黑伞账册：眼下没有欠印，最多可借300灵印"));
    const Entry* borrow = shop_entry("_borrow_loan_from_button");
    ASSERT_NE(borrow, nullptr);
    EXPECT_EQ(borrow->text, "向黑伞借50灵印（剩余额度300）");
    EXPECT_TRUE(borrow->enabled);
    const Entry* repay = shop_entry("_repay_loan");
    ASSERT_NE(repay, nullptr);
    EXPECT_EQ(repay->text, "结清50");
    EXPECT_FALSE(repay->enabled);

    // The loan rows sit between the talent purchase and the next ticket.
    const auto& rows = g.ui.shop_options.entries;
    // An operation that is not found gives rows.size(), past every real row, so a missing row on
    // the left of the comparisons below fails them.
    auto at = [&](const std::string& op) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].action.op == op) return i;
        return rows.size();
    };
    EXPECT_LT(at("_open_talent_choices"), at("_borrow_loan_from_button"));
    EXPECT_LT(at("_repay_loan"), at("_next_round"));

    // The press rebuilds the shop rows, so borrow and repay must not be used after it; the checks
    // below fetch their entries afresh.
    g.press(borrow->action);
    EXPECT_EQ(g.gold, 90);
    EXPECT_EQ(g.loan_balance, 50);
    EXPECT_TRUE(g.shop_active);
    // The preview applies the default 20 percent to the whole balance: 50 becomes 60.
    EXPECT_TRUE(shop_has_text("黑伞账册：欠50/300，下回合将滚60"));
    ASSERT_NE(shop_entry("_borrow_loan_from_button"), nullptr);
    EXPECT_EQ(shop_entry("_borrow_loan_from_button")->text, "向黑伞借50灵印（剩余额度250）");
    ASSERT_NE(shop_entry("_repay_loan"), nullptr);
    EXPECT_TRUE(shop_entry("_repay_loan")->enabled);

    g.press(shop_entry("_repay_loan")->action);
    EXPECT_EQ(g.gold, 40);
    EXPECT_EQ(g.loan_balance, 0);
    EXPECT_TRUE(shop_has_text("黑伞账册：眼下没有欠印，最多可借300灵印"));
    EXPECT_FALSE(shop_entry("_repay_loan")->enabled);
}

// Being over the limit blocks new loans but not repayment. The umbrella badge does the reverse: it
// lifts the limit to 1300, so borrowing opens again, and takes the repay row away while a debt
// stands.
TEST_F(LoanAccount, RestScreenRowsUnderALoweredLimitOrTheUmbrella) {
    g.loan_unlocked = true;
    g.loan_balance = 250;
    g.upgrade_levels.set("story_loan_blacklist", 1);  // limit 200, below what is owed
    at_rest(5, 40);
    EXPECT_TRUE(shop_has_text("黑伞账册：欠250/200，下回合将滚300"));
    ASSERT_NE(shop_entry("_borrow_loan_from_button"), nullptr);
    EXPECT_FALSE(shop_entry("_borrow_loan_from_button")->enabled);
    EXPECT_EQ(shop_entry("_borrow_loan_from_button")->text, "向黑伞借50灵印（剩余额度0）");
    ASSERT_NE(shop_entry("_repay_loan"), nullptr);
    EXPECT_TRUE(shop_entry("_repay_loan")->enabled);

    g.upgrade_levels.erase("story_loan_blacklist");
    g.upgrade_levels.set("relic_black_umbrella_badge", 1);
    g._show_talent_shop();
    EXPECT_TRUE(shop_has_text("黑伞旧印生效：这笔账只能在阶段结算时强制清偿。"));
    EXPECT_EQ(shop_entry("_repay_loan"), nullptr);
    EXPECT_TRUE(shop_entry("_borrow_loan_from_button")->enabled);
    // Paid off, the umbrella no longer stands in the way of the button.
    g.loan_balance = 0;
    g._show_talent_shop();
    EXPECT_FALSE(shop_has_text("黑伞旧印生效：这笔账只能在阶段结算时强制清偿。"));
    EXPECT_NE(shop_entry("_repay_loan"), nullptr);
}

// Opening the offer is enough to make the account known, before anything is borrowed. The request
// for 30 is rounded up to 50, and 100 and 200 are offered beside it.
TEST_F(LoanAccount, UmbrellaOfferStatesTenPercentAndPreviewsAtThatRate) {
    g.upgrade_levels.set("relic_black_umbrella_badge", 1);
    g._open_loan_offer_popup(30);
    EXPECT_TRUE(g.loan_unlocked);
    EXPECT_EQ(g.ui.story_popup.title, "黑伞放印人");
    EXPECT_NE(g.ui.story_popup.body.find("10%"), std::string::npos);
    EXPECT_NE(g.ui.story_popup.body.find("1300灵印"), std::string::npos);
    const std::vector<std::pair<int64_t, std::string>> buttons = {
        {50, "50灵印\n当前欠印变为50，下回合56"},
        {100, "100灵印\n当前欠印变为100，下回合111"},
        {200, "200灵印\n当前欠印变为200，下回合221"},
    };
    for (const auto& [amount, text] : buttons) {
        ASSERT_NE(offer_button(amount), nullptr) << amount;
        EXPECT_EQ(offer_button(amount)->text, text);
    }
    ASSERT_NE(refuse_button(), nullptr);
    // Compares addresses, so the refusal must be the very last entry, after all the amounts.
    EXPECT_EQ(&g.ui.story_popup.actions.entries.back(), refuse_button());
}

// Pressing the purchase without enough gold opens the loan offer in place of the talent popup.
// Accepting it only lends the money; the talent is bought by a second press on the shop's button.
TEST_F(LoanAccount, ShortTalentPurchaseBorrowsThenBuysOnTheNextPress) {
    g.talent_purchases = 1;  // the free talent is gone
    at_rest(5, 0);
    const int64_t price = g._talent_cost();
    // Keeps the purse positive after the subtraction below, so the shortfall is exactly 30.
    ASSERT_GT(price, 30);
    g.gold = price - 30;
    g.press(shop_entry("_open_talent_choices")->action);
    EXPECT_FALSE(g.ui.talent_popup.visible);
    EXPECT_EQ(g.gold, price - 30);  // nothing is paid
    ASSERT_TRUE(g.ui.story_popup.visible);
    ASSERT_NE(offer_button(50), nullptr);
    EXPECT_NE(offer_button(100), nullptr);
    EXPECT_NE(offer_button(200), nullptr);

    g.press(offer_button(50)->action);
    EXPECT_FALSE(g.ui.story_popup.visible);
    // The shortfall of 30 was rounded up to a loan of 50, which leaves 20 over the price; those 20
    // are what remains after the purchase.
    EXPECT_EQ(g.gold, price + 20);
    EXPECT_EQ(g.loan_balance, 50);
    EXPECT_TRUE(shop_has_text("黑伞账册：欠50/300，下回合将滚60"));  // the rest screen was rebuilt

    g.press(shop_entry("_open_talent_choices")->action);
    EXPECT_TRUE(g.ui.talent_popup.visible);
    EXPECT_EQ(g.gold, 20);

    // The interest falls due with the next bought round, once.
    g._close_talent_popup();
    // Fixes the purse before the next round is bought, so that the outcome doesn't rest on the 20
    // left over.
    g.gold = 100;
    g.press(shop_entry("_next_round")->action);
    EXPECT_EQ(g.round_index, 6);
    EXPECT_EQ(g.loan_balance, 60);
    EXPECT_NE(g.ui.log_label.text.find("\n黑伞账册滚息50 -> 60"), std::string::npos);
}

// The offer and the pending event share story_popup, so opening the offer covers the event. The
// event itself is held in between_round_event and has to survive both refusing and accepting.
TEST_F(LoanAccount, OfferOverAPendingEventReturnsToIt) {
    at_rest(5, 10);
    g.between_round_event = Json{{"id", "item_merchant_random"},
                                 {"title", "路过的旧货摊"},
                                 {"desc", "旧货郎摆开木箱。"},
                                 {"choices", Json::array({Json{{"text", "购买金粉刷（30灵印）"},
                                                                {"effects", Json{{"gold", -30}, {"item", "gold_brush"}}}},
                                                          Json{{"text", "暂时不买"}, {"effects", Json::object()}}})}};
    g.between_round_event_resolved = false;

    // Refusing closes the offer; the event stays for the next build.
    g._open_loan_offer_popup(20);
    ASSERT_NE(refuse_button(), nullptr);
    g.press(refuse_button()->action);
    EXPECT_FALSE(g.ui.story_popup.visible);
    EXPECT_TRUE(g._has_active_between_round_event());
    EXPECT_EQ(g.loan_balance, 0);
    // Refusing still leaves the account known, since opening the offer did that.
    EXPECT_TRUE(g.loan_unlocked);

    // Taking the loan rebuilds the rest screen, which puts the event back.
    g._open_loan_offer_popup(20);
    g.press(offer_button(50)->action);
    // The 20 asked for became an offer of 50, added to the 10 in the purse.
    EXPECT_EQ(g.gold, 60);
    EXPECT_TRUE(g._has_active_between_round_event());
    EXPECT_TRUE(g.ui.story_popup.visible);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and allows more text after the event's title.
    EXPECT_EQ(g.ui.story_popup.title.rfind("路过的旧货摊", 0), 0u);
    EXPECT_EQ(g.ui.log_label.text, "黑伞放印人借给你50灵印。当前高息契欠印：50/300。 资金已到账，可以继续处理刚才的事件。");
}

}  // namespace
}  // namespace cindermoth

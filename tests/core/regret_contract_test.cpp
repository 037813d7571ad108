/*
 * Tests the ability that puts a question between the merchant's quote and the sale. The fixture
 * brings a round to the point where a quote stands; the next collect press then opens a popup
 * instead of settling. Tests answer it by sending the button's action through press: confirming
 * settles the round, while taking back charges a fee and withdraws the quote. The round of the
 * last take-back is remembered and decides when the question may come again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// A digit round with two cells revealed and the merchant's quote on the table.
class RegretContract : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override { quoted_round(g, 4, true); }

    // Takes the game as a parameter so that a second game can be brought to the same point without
    // the ability, for comparison with a plain sale.
    static void quoted_round(ScratchGame& game, int64_t round, bool ability) {
        game.onboarding_tutorial_done = true;
        game.selected_difficulty = "easy";
        // Seeded before the round starts, so that two games prepared here reach the same quote;
        // the last test relies on this.
        game.rng.set_state(0xbeefULL);
        game.game_mode = "scratch";
        game.round_index = round;
        if (ability) game.upgrade_levels.set("regret_contract", 1);
        game._start_round();
        game._close_story_popup();
        // Set after the round has started, so the tests can count from exactly 200.
        game.gold = 200;
        game._on_cell_pressed(0);
        game._on_cell_pressed(1);
        game._on_collect_pressed();  // the first press only asks for the quote
        game._close_story_popup();
    }

    bool contains(const std::string& text, const std::string& part) const {
        return text.find(part) != std::string::npos;
    }
};

TEST(RegretContractFee, IsAFifthOfTheQuoteRoundedWithAFloorOfTwenty) {
    testing::TempDir dir;
    ScratchGame g{dir.path()};
    // A fifth of 172 is 34.4 and gives 34, a fifth of 173 is 34.6 and gives 35. A quote of 60
    // would give 12 and is lifted to 20, while 100 meets the floor exactly.
    const std::pair<int64_t, int64_t> cases[] = {{60, 20}, {0, 20}, {100, 20}, {172, 34}, {173, 35}, {178, 36}};
    for (const auto& [quote, fee] : cases) {
        g.current_offer = quote;
        EXPECT_EQ(g._regret_contract_fee(), fee) << "quote " << quote;
    }
}

TEST_F(RegretContract, HoldsTheSaleWithTheFeeAndTheQuote) {
    ASSERT_TRUE(g.merchant_offer_visible);
    // Replaces the dealt quote with a known one, so the texts below can name 173 and its fee of
    // 35.
    g.current_offer = 173;
    g._on_collect_pressed();
    ASSERT_TRUE(g.ui.story_popup.visible);
    EXPECT_FALSE(g.round_resolved) << "the sale waits for an answer";
    EXPECT_EQ(g.ui.story_popup.title, "反悔契约");
    const std::string& body = g.ui.story_popup.body;
    for (const char* part : {"陆铁算盘", "173灵印", "35灵印", "\n\n每隔3回合才能反悔一次"}) {
        EXPECT_TRUE(contains(body, part)) << part << " in " << body;
    }
    const auto& buttons = g.ui.story_popup.actions.entries;
    // Must hold before the entries are indexed. The order matters as well: selling comes first,
    // taking back second.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].text, "确认卖出\n按当前报价结算");
    EXPECT_EQ(buttons[0].action, Action::of("_confirm_regret_contract_sale"));
    EXPECT_EQ(buttons[0].look.style, "contract");
    EXPECT_EQ(buttons[1].text, "支付35灵印撤回\n要回命契，继续揭");
    EXPECT_EQ(buttons[1].action, Action::of("_use_regret_contract"));
    EXPECT_EQ(buttons[1].look.style, "tab");
    EXPECT_TRUE(buttons[1].enabled);
}

TEST_F(RegretContract, ThePurseDecidesWhetherTheTicketCanBeTakenBack) {
    struct Case {
        int64_t gold;
        bool enabled;
    };
    // The fee for 173 is 35, so 34 is one short and 35 is just enough.
    for (const Case c : {Case{30, false}, Case{34, false}, Case{35, true}}) {
        g.current_offer = 173;
        g.gold = c.gold;
        g._on_collect_pressed();
        ASSERT_EQ(g.ui.story_popup.actions.entries.size(), 2u);
        EXPECT_EQ(g.ui.story_popup.actions.entries[1].enabled, c.enabled) << c.gold;
        if (!c.enabled) {
            // Even pressed, a short purse changes nothing and the popup stays.
            g.press(Action::of("_use_regret_contract"));
            EXPECT_EQ(g.gold, c.gold);
            EXPECT_EQ(g.regret_contract_last_round, -999);
            EXPECT_TRUE(g.merchant_offer_visible);
            EXPECT_TRUE(g.ui.story_popup.visible);
            EXPECT_EQ(g.ui.log_label.text, "灵印不足，无法支付反悔手续费");
        }
        // Closes the popup so that the next pass opens a new one, built for its own purse.
        g._close_story_popup();
    }
}

TEST_F(RegretContract, TakingBackPaysWithdrawsTheQuoteAndKeepsTheRoundOpen) {
    g.current_offer = 173;
    // The haggling state is set by hand so that its reset can be seen: taking back must clear it
    // along with the quote.
    g.negotiation_used = true;
    g.merchant_bargain_bonus = 0.1;
    g._on_collect_pressed();
    g.press(Action::of("_use_regret_contract"));
    EXPECT_EQ(g.gold, 200 - 35);
    EXPECT_EQ(g.regret_contract_last_round, 4);
    EXPECT_FALSE(g.merchant_offer_visible);
    EXPECT_FALSE(g.negotiation_used);
    EXPECT_EQ(g.merchant_bargain_bonus, 0.0);
    EXPECT_FALSE(g.ui.story_popup.visible);
    EXPECT_FALSE(g.round_resolved);
    EXPECT_TRUE(contains(g.ui.log_label.text, "35灵印")) << g.ui.log_label.text;
    // Taken back in round 4, so the ability is ready again in 4 + 3 = 7.
    EXPECT_TRUE(contains(g.ui.log_label.text, "第7回合")) << g.ui.log_label.text;

    // A button left over from the closed popup must not charge a second time.
    g.press(Action::of("_use_regret_contract"));
    EXPECT_EQ(g.gold, 200 - 35);

    // Reveal on, ask again: the ability rests, so this sale settles at once.
    g._on_cell_pressed(2);
    g._on_collect_pressed();
    ASSERT_TRUE(g.merchant_offer_visible);
    g._on_collect_pressed();
    EXPECT_TRUE(g.round_resolved);
    EXPECT_NE(g.ui.story_popup.title, "反悔契约");

    // After the round the take-back is refused outright.
    const int64_t settled_gold = g.gold;
    g.press(Action::of("_use_regret_contract"));
    EXPECT_EQ(g.gold, settled_gold);
}

TEST_F(RegretContract, RestsForTwoRoundsAfterATakeBack) {
    g.regret_contract_last_round = 4;
    // Ready once three rounds lie between: 6 - 4 = 2 is too few, 7 - 4 = 3 is enough.
    const std::pair<int64_t, bool> rounds[] = {{4, false}, {5, false}, {6, false}, {7, true}, {9, true}};
    for (const auto& [round, ready] : rounds) {
        g.round_index = round;
        EXPECT_EQ(g._should_open_regret_contract(false), ready) << "round " << round;
    }
    // The starting value lies so far back that even round 1 is well past the wait.
    g.regret_contract_last_round = -999;
    g.round_index = 1;
    EXPECT_TRUE(g._should_open_regret_contract(false)) << "ready in a stage's first round";
}

TEST_F(RegretContract, AFullRevealOrTheSquarePatternTableNeverAsks) {
    // Each check refuses for one reason alone, since the setup leaves the ability owned and
    // rested. That is why the mode goes back to scratch before the level is set to 0.
    EXPECT_FALSE(g._should_open_regret_contract(true));
    g.game_mode = "mahjong";
    EXPECT_FALSE(g._should_open_regret_contract(false));
    g.game_mode = "scratch";
    g.upgrade_levels.set("regret_contract", 0);
    EXPECT_FALSE(g._should_open_regret_contract(false));
}

TEST_F(RegretContract, SellingAfterAllSettlesExactlyAsAPlainSale) {
    testing::TempDir other_dir;
    ScratchGame plain{other_dir.path()};
    quoted_round(plain, 4, false);
    // Without equal quotes the comparison of gold and log text below would mean nothing.
    ASSERT_EQ(plain.current_offer, g.current_offer);
    plain._on_collect_pressed();

    g._on_collect_pressed();
    ASSERT_EQ(g.ui.story_popup.title, "反悔契约");
    g.press(Action::of("_confirm_regret_contract_sale"));
    EXPECT_TRUE(g.round_resolved);
    EXPECT_FALSE(g.regret_contract_confirming_sale);
    EXPECT_EQ(g.regret_contract_last_round, -999) << "a sale does not rest the ability";
    EXPECT_EQ(g.gold, plain.gold);
    EXPECT_EQ(g.ui.log_label.text, plain.ui.log_label.text);
}

}  // namespace
}  // namespace cindermoth

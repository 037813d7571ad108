#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {

namespace {

using Card = ScratchGame::PokerCard;

class PokerTruth : public testing::PokerTable {
  protected:
    void SetUp() override {
        PokerTable::SetUp();
        game.round_index = 3;
    }

    int64_t prize_of(const std::vector<Card>& cards) const {
        std::vector<int64_t> ranks;
        std::vector<std::string> suits;
        std::vector<std::string> variants;
        for (const Card& c : cards) {
            ranks.push_back(c.rank);
            suits.push_back(c.suit);
            variants.push_back(c.variant);
        }
        return jint(game._score_poker_cards(ranks, suits, variants), "prize");
    }
};

// 2, 2, 5, 7, 9, J, Q, K in four suits: a pair worth 128.
const std::vector<Card> kPairTicket{{2, "黑桃", ""}, {2, "红心", ""},  {5, "方片", ""},  {7, "梅花", ""},
                                    {9, "黑桃", ""}, {11, "红心", ""}, {12, "方片", ""}, {13, "梅花", ""}};

TEST_F(PokerTruth, FinalCardsTakeTheOverrides) {
    board({{4, "黑桃", ""}, {6, "红心", "ghost"}, {8, "方片", "ghost"}, {10, "梅花", "gold"}}, 4);
    game.poker_final_rank_overrides.set(0, 5);
    game.poker_final_suit_overrides.set(0, "红心");
    game.poker_final_rank_overrides.set(1, 12);
    game.poker_final_suit_overrides.set(1, "黑桃");
    game.poker_final_rank_overrides.set(2, 3);  // only half set: still resolves itself
    struct Case {
        int64_t index;
        int64_t rank;
        const char* suit;
        const char* variant;
    };
    const Case cases[] = {{0, 5, "红心", ""},
                          {1, 12, "黑桃", "ghost_manual"},
                          {2, 3, "方片", "ghost"},
                          {3, 10, "梅花", "gold"}};
    for (const Case& c : cases) {
        EXPECT_EQ(game._poker_final_rank(c.index), c.rank) << c.index;
        EXPECT_EQ(game._poker_final_suit(c.index), c.suit) << c.index;
        EXPECT_EQ(game._poker_final_variant(c.index), c.variant) << c.index;
    }
    // A short variant list reads as plain.
    game.card_variants.resize(2);
    EXPECT_EQ(game._poker_final_variant(3), "");
}

TEST_F(PokerTruth, TruthScoresTheWholeTicketWithItsFinalCards) {
    board(kPairTicket, 2);  // six cards still hidden: the truth counts them all
    EXPECT_EQ(jtext(game._score_current_truth(), "name"), "一对（基础85 x 1.5）");
    EXPECT_EQ(jint(game._score_current_truth(), "prize"), 128);
    // Shifting one two to a three breaks the pair: 86 as high cards.
    game.poker_final_rank_overrides.set(0, 3);
    EXPECT_EQ(jint(game._score_current_truth(), "prize"), 86);
    // The revealed cards alone are valued as dealt.
    EXPECT_EQ(game._visible_poker_value(), prize_of({kPairTicket[0], kPairTicket[1]}));
}

TEST_F(PokerTruth, MerchantSeesShownCardsWithTheirFakes) {
    board({{2, "黑桃", ""},
           {6, "红心", "ghost"},
           {8, "方片", ""},
           {10, "梅花", "transparent"},
           {3, "黑桃", ""},
           {4, "黑桃", ""},
           {5, "黑桃", ""},
           {7, "黑桃", ""}},
          3);
    game.merchant_overrides.set(0, 13);
    game.poker_final_rank_overrides.set(1, 9);
    game.poker_final_suit_overrides.set(1, "梅花");
    game.hidden_from_merchant[2] = true;
    const std::vector<Card> view = game._merchant_visible_poker_cards();
    EXPECT_EQ(view, (std::vector<Card>{{13, "黑桃", ""}, {9, "梅花", "ghost_manual"}}));
    EXPECT_EQ(game._merchant_unknown_count(), 6);
}

TEST_F(PokerTruth, EstimateWithNothingUnseenIsTheViewItself) {
    board(kPairTicket, 8);
    game.merchant_overrides.set(2, 2);  // the five shown as a third two
    std::vector<Card> seen = kPairTicket;
    seen[2].rank = 2;
    EXPECT_DOUBLE_EQ(game._expected_poker_prize_for_visible(), static_cast<double>(prize_of(seen)));
}

TEST_F(PokerTruth, EstimateDrawsTheUnseenFromTheDeckLessTheView) {
    struct Case {
        const char* what;
        int64_t revealed;              // the first cells shown
        int64_t hidden_from_merchant;  // -1 for none
        int64_t fake_index;            // -1 for none
        int64_t fake_rank;
    };
    // The deck holds exactly the ticket's cards, so every sample must complete
    // the ticket the same way: the estimate is exact when the merchant's deck
    // loses the cards he sees and keeps the ones he does not.
    const Case cases[] = {
        {"one card unseen", 7, -1, -1, 0},
        {"nothing shown", 0, -1, -1, 0},
        {"five unseen", 3, -1, -1, 0},
        {"a shown card hidden from him stays in his deck", 8, 4, -1, 0},
    };
    keep_only(kPairTicket);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board(kPairTicket, c.revealed);
        if (c.hidden_from_merchant >= 0)
            game.hidden_from_merchant[static_cast<std::size_t>(c.hidden_from_merchant)] = true;
        const uint64_t before = game.rng.state();
        EXPECT_DOUBLE_EQ(game._expected_poker_prize_for_visible(), 128.0);
        EXPECT_EQ(game.rng.state(), before);  // the estimate never advances the run's generator
    }
}

TEST_F(PokerTruth, FakedCardLeavesHisDeckAsTheCardHeBelieves) {
    // The real 2 of spades is shown as a king of spades. His deck holds the
    // seven other cards, the king and one seven of hearts: with the king taken
    // out, the unseen card can only be the seven.
    std::vector<Card> deck(kPairTicket.begin() + 1, kPairTicket.end());
    deck.push_back({13, "黑桃", ""});
    deck.push_back({7, "红心", ""});
    keep_only(deck);
    board(kPairTicket, 8);
    game.hidden_from_merchant[7] = true;  // K of clubs unseen
    game.merchant_overrides.set(0, 13);
    std::vector<Card> imagined(kPairTicket.begin(), kPairTicket.begin() + 7);
    imagined[0] = {13, "黑桃", ""};
    imagined.push_back({13, "梅花", ""});  // still in his deck: he never saw it
    // Two cards in his deck (the clubs king and the hearts seven): the average of both.
    std::vector<Card> with_seven = imagined;
    with_seven.back() = {7, "红心", ""};
    const double estimate = game._expected_poker_prize_for_visible();
    const double low = static_cast<double>(std::min(prize_of(imagined), prize_of(with_seven)));
    const double high = static_cast<double>(std::max(prize_of(imagined), prize_of(with_seven)));
    EXPECT_GT(estimate, low);
    EXPECT_LT(estimate, high);
    // The truth still settles the real two.
    EXPECT_EQ(jint(game._score_current_truth(), "prize"), 128);

    // With the clubs king out of his deck too, only the seven is left.
    game._remove_poker_card_copy(13, "梅花");
    EXPECT_DOUBLE_EQ(game._expected_poker_prize_for_visible(), static_cast<double>(prize_of(with_seven)));
}

TEST_F(PokerTruth, EstimateIsStableForAViewAndMovesWithTheRound) {
    board(kPairTicket, 3);
    const double first = game._expected_poker_prize_for_visible();
    EXPECT_DOUBLE_EQ(game._expected_poker_prize_for_visible(), first);
    // What the merchant cannot see does not move his estimate.
    game.cell_values[6] = 1;
    EXPECT_DOUBLE_EQ(game._expected_poker_prize_for_visible(), first);
    game.round_index += 1;
    EXPECT_NE(game._expected_poker_prize_for_visible(), first);
}

TEST_F(PokerTruth, FakeRankChoiceRecordsWhatTheMerchantSees) {
    board(kPairTicket, 3);
    game.upgrade_levels.set("poker_fake_card", 1);
    game._update_offer();
    game.merchant_suit_overrides.set(1, "梅花");
    game._use_poker_fake_card();
    game._on_cell_pressed(1);
    EXPECT_EQ(game.poker_tool_mode, "fake_rank_choice");
    game.press(Action::with_index("_apply_poker_fake_rank", 13));
    EXPECT_EQ(game.merchant_overrides.get(1), 13);
    EXPECT_FALSE(game.merchant_suit_overrides.contains(1));
    EXPECT_TRUE(game.poker_fake_used);
    EXPECT_TRUE(game.poker_tool_mode.empty());
    EXPECT_EQ(game.ui.log_label.text, "假面术：商人会把这道纹看作红心K，真实结算仍按原纹。");
    EXPECT_EQ(game._poker_final_rank(1), 2);
    // Used once this round: the trick does not start again.
    game._use_poker_fake_card();
    EXPECT_TRUE(game.poker_tool_mode.empty());
}

TEST_F(PokerTruth, EstimateOverAThickDeckKeepsItsValue) {
    // A stage rich in bonus copies holds a deck of tens of thousands of
    // cards; the merchant's sampling still gives the same figure for the same
    // view there. How quick it stays is measured in bench/.
    struct Case {
        const char* what;
        int64_t copies_per_rank;  // bonus copies of every rank, in each suit
        int64_t gold_level;       // plain cards roll gold faces as they are drawn
        int64_t special_copies;   // gold 9s of spades standing after the plain cards
        double expected;
    };
    const Case cases[] = {
        {"the plain deck", 0, 0, 0, 170.30625},
        {"faces rolled while drawing", 2, 3, 4, 285.60625},
        {"a thick deck", 999, 2, 999, 317.6375},
    };
    for (const Case& c : cases) {
        board(kPairTicket, 3);
        for (int64_t rank = 1; rank <= 13; ++rank) game.poker_rank_bonus_copies.set(rank, c.copies_per_rank);
        game.upgrade_levels.set("poker_gold_cards", c.gold_level);
        game.poker_special_card_copies.clear();
        if (c.special_copies > 0)
            game.poker_special_card_copies.set(game._poker_special_card_key(9, "黑桃", "gold"), c.special_copies);
        EXPECT_DOUBLE_EQ(game._expected_poker_prize_for_visible(), c.expected) << c.what;
    }
}

TEST_F(PokerTruth, EstimatesOfFixedViewsAndDecksStayAsPinned) {
    // The merchant's figure for a view is part of the game's behaviour: the
    // same seed text, the same draws in the same order and the same sum, to
    // the last bit. These values were taken before his sampling was sped up.
    struct Case {
        const char* what;
        std::vector<Card> cards;
        int64_t revealed;
        std::vector<int64_t> hidden_from_merchant;
        int64_t fake_index;  // -1 for none
        int64_t fake_rank;
        std::vector<std::pair<const char*, int64_t>> levels;
        int64_t bonus_copies_per_rank;
        std::vector<std::pair<Card, int64_t>> special_copies;
        std::vector<Card> removed;
        int64_t round;
        double expected;
    };
    const std::vector<std::pair<const char*, int64_t>> mid_stage = {
        {"poker_gold_cards", 2},         {"poker_ghost_cards", 1}, {"poker_pair", 2},  {"poker_straight", 1},
        {"poker_relic_suit_incense", 1}, {"poker_face_weight", 1}, {"poker_all_in", 1}};
    const std::vector<std::pair<const char*, int64_t>> every_face = {
        {"poker_gold_cards", 1}, {"poker_ghost_cards", 2},       {"poker_sealed_cards", 1},
        {"poker_debt_cards", 1}, {"poker_transparent_cards", 1}, {"poker_flush", 1}};
    const std::vector<Card> with_ghost{{1, "黑桃", ""},      {1, "红心", "ghost"}, {10, "方片", ""},
                                       {11, "梅花", "gold"}, {12, "黑桃", ""},     {13, "红心", "sealed"},
                                       {3, "方片", ""},      {4, "梅花", ""}};
    const Case cases[] = {
        {"one unseen, plain deck", kPairTicket, 7, {}, -1, 0, {}, 0, {}, {}, 3, 133.025},
        {"three unseen, mid-stage build",
         kPairTicket,
         5,
         {},
         -1,
         0,
         mid_stage,
         0,
         {{{1, "黑桃", "gold"}, 2}},
         {},
         7,
         309.875},
        {"four unseen, mid-stage build",
         kPairTicket,
         4,
         {},
         -1,
         0,
         mid_stage,
         0,
         {{{1, "黑桃", "gold"}, 2}},
         {},
         7,
         386.8875},
        {"nothing shown", kPairTicket, 0, {}, -1, 0, mid_stage, 1, {}, {}, 2, 709.3375},
        {"a faked king and a card hidden from him",
         kPairTicket,
         6,
         {5},
         0,
         13,
         {},
         0,
         {},
         {{9, "梅花", ""}},
         4,
         130.478125},
        {"a ghost in view, every face rolling",
         with_ghost,
         6,
         {},
         -1,
         0,
         every_face,
         2,
         {{{5, "红心", "high_score"}, 3}},
         {{2, "黑桃", ""}, {7, "方片", ""}},
         11,
         1281.534375},
        {"two unseen from a deck with removals",
         with_ghost,
         6,
         {},
         -1,
         0,
         {},
         0,
         {},
         {{1, "方片", ""}, {1, "梅花", ""}, {13, "黑桃", ""}},
         1,
         1363.5375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.upgrade_levels.clear();
        for (const auto& [id, level] : c.levels) game.upgrade_levels.set(id, level);
        for (int64_t rank = 1; rank <= 13; ++rank)
            game.poker_rank_bonus_copies.set(rank, c.bonus_copies_per_rank);
        game.poker_special_card_copies.clear();
        for (const auto& [card, count] : c.special_copies)
            game._add_poker_special_card_bonus(card.rank, card.suit, card.variant, count);
        game.poker_card_removed_copies.clear();
        for (const Card& card : c.removed) game._remove_poker_card_copy(card.rank, card.suit);
        game.round_index = c.round;
        board(c.cards, c.revealed);
        game.merchant_overrides.clear();
        if (c.fake_index >= 0) game.merchant_overrides.set(c.fake_index, c.fake_rank);
        for (const int64_t i : c.hidden_from_merchant)
            game.hidden_from_merchant[static_cast<std::size_t>(i)] = true;
        const double estimate = game._expected_poker_prize_for_visible();
        EXPECT_EQ(estimate, c.expected);
    }
}

}  // namespace
}  // namespace cindermoth

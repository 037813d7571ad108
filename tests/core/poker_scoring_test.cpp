/*
 * Pins how a poker hand is scored: the pattern chosen, the name shown and the prize paid.
 * Table-driven tests pass ranks, suits, variants and upgrade levels to score_cards and compare the
 * name and prize in its Json result. Smaller tests call the helpers for runs, count chains, rank
 * values and royal flushes directly. The name carries the base and the multiplier, so a failing
 * case shows which half of the sum has moved.
 */
#include "core/data/poker_scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"

namespace cindermoth {
namespace {

using poker_scoring::score_cards;

const std::vector<std::string>& suits_order() {
    return ScratchGame::POKER_SUITS;
}

// Parallel lists, where one index is one card. variants may be shorter than ranks or empty, and
// the cards past its end are plain: {"debt"} marks the first card alone.
struct Hand {
    std::vector<int64_t> ranks;
    std::vector<std::string> suits;
    std::vector<std::string> variants;
};

// Four suits in turn, so no flush appears unless a case asks for one.
std::vector<std::string> mixed_suits(std::size_t n) {
    // Eight cards give two of each suit and nine give three of the first, well short of the five
    // that the flush cases use.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(suits_order()[i % 4]);
    return out;
}

// One scoring run with its expected result. A mark_rank of 0 means no mark is set, and name is the
// full text, including the base and the multiplier.
struct ScoreCase {
    const char* what;
    Hand hand;
    std::vector<std::pair<std::string, int64_t>> upgrades;
    std::vector<std::pair<std::string, int64_t>> stage_upgrades;
    int64_t mark_rank;
    std::string name;
    int64_t prize;
};

// The prize is the base times the multiplier, rounded to a whole number, with halves going up. The
// name prints the multiplier to one decimal, but the prize uses the full value: the first incense
// case prints 79 x 4.8, which would give 379, and pays 380.
TEST(PokerScoring, HandsNameAndPrize) {
    const std::vector<std::string> hearts(5, "红心");
    // Takes both lists by value, so hearts is unchanged and can serve more than one case.
    const auto with = [](std::vector<std::string> head, std::vector<std::string> tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The base adds up the rank values, with J, Q and K at 20 each: 2+2+5+7+9+20+20+20 = 85. A
    // ghost counts as the card it imitates, so the one filling the gap at 2 gives 67 + 2 = 69, and
    // two ghosts as sevens give 49 + 14 = 63. Under the 666 relic the eight nines count as sixes,
    // which makes 48 and not 72. The stage all-in works after the printed multiplier: 88 x 1.5 is
    // 132, yet the prize is 185.
    const ScoreCase cases[] = {
        {"no cards", {{}, {}, {}}, {}, {}, 0, "未揭开", 0},
        {"a pair; 127.5 rounds up",
         {{2, 2, 5, 7, 9, 11, 12, 13}, mixed_suits(8), {}},
         {},
         {},
         0,
         "一对（基础85 x 1.5）",
         128},
        {"four pairs tie a three-chain at 5.0 and the earlier wins",
         {{5, 5, 6, 6, 7, 7, 13, 13}, mixed_suits(8), {}},
         {},
         {},
         0,
         "四组对子（基础76 x 5.0）",
         380},
        {"the royal flush beats the straight flush",
         {{10, 11, 12, 13, 1, 2, 3, 4}, with(hearts, {"黑桃", "梅花", "方片"}), {}},
         {},
         {},
         0,
         "皇家同花顺（基础80 x 40.0）",
         3200},
        {"incense: five of a suit score as 花香, then x1.25",
         {{2, 4, 6, 8, 10, 12, 13, 9}, with(hearts, {"黑桃", "梅花", "方片"}), {}},
         {{"poker_relic_suit_incense", 1}},
         {},
         0,
         "5张花香（四花香炉）（基础79 x 4.8）",
         380},
        {"an automatic ghost fills the gap at 2 and takes the commonest suit",
         {{3, 4, 5, 6, 9, 11, 12, 1},
          {"黑桃", "黑桃", "红心", "红心", "方片", "梅花", "梅花", "方片"},
          {"", "", "", "", "", "", "", "ghost"}},
         {},
         {},
         0,
         "5连顺（鬼牌拟态）（基础69 x 4.0）",
         276},
        {"two ghosts join the only pair: four sevens",
         {{7, 7, 2, 4, 9, 11, 1, 1}, mixed_suits(8), {"", "", "", "", "", "", "ghost", "ghost"}},
         {},
         {},
         0,
         "4条（鬼牌拟态）（基础63 x 8.0）",
         504},
        {"a plain seven in a pair",
         {{7, 7, 2, 4, 9, 11, 12, 13}, mixed_suits(8), {}},
         {},
         {},
         0,
         "一对（基础89 x 1.5）",
         134},
        {"a debt seven adds 60 before the multiplier and takes 35 after: 55 more",
         {{7, 7, 2, 4, 9, 11, 12, 13}, mixed_suits(8), {"debt"}},
         {},
         {},
         0,
         "一对（债牌-35）（基础149 x 1.5）",
         189},
        {"gold, sealed and high-score faces",
         {{7, 7, 2, 4, 9, 11, 12, 13}, mixed_suits(8), {"gold", "sealed", "high_score"}},
         {},
         {},
         0,
         "一对（金牌+25）（封印+35）（高分牌x1）（基础151 x 1.5）",
         227},
        {"a missed mark on a full ticket, floored at 1.0",
         {{2, 2, 5, 7, 10, 11, 12, 13}, mixed_suits(8), {}},
         {{"poker_mark_bet", 1}},
         {},
         3,
         "一对（记号落空）（基础86 x 1.0）",
         86},
        {"a missed mark is not judged before the ticket is full",
         {{2, 2, 5, 7, 10, 11, 12}, mixed_suits(7), {}},
         {{"poker_mark_bet", 1}},
         {},
         3,
         "一对（基础66 x 1.5）",
         99},
        {"a mark held twice",
         {{2, 2, 5, 7, 10, 11, 12, 13}, mixed_suits(8), {}},
         {{"poker_mark_bet", 1}},
         {},
         2,
         "一对（记号命中2）（基础86 x 2.7）",
         232},
        {"the stage all-in multiplies a full ticket",
         {{2, 2, 5, 7, 9, 11, 12, 13}, mixed_suits(8), {}},
         {},
         {{"stage_all_in", 1}},
         0,
         "一对（孤契）（基础85 x 1.5）",
         179},
        {"a ninth card still counts as full",
         {{2, 2, 5, 7, 9, 11, 12, 13, 3}, mixed_suits(9), {}},
         {},
         {{"stage_all_in", 1}},
         0,
         "一对（孤契）（基础88 x 1.5）",
         185},
        {"seven cards are not a full ticket",
         {{2, 2, 5, 7, 9, 11, 12}, mixed_suits(7), {}},
         {},
         {{"stage_all_in", 1}},
         0,
         "一对（基础65 x 1.5）",
         98},
        {"the long straight counts the open end through the gap run",
         {{3, 4, 5, 6, 7, 11, 12, 13}, mixed_suits(8), {}},
         {{"poker_long_straight", 1}},
         {},
         0,
         "5连顺（基础85 x 4.5）",
         383},
        {"eight nines under the 666 relic",
         {{9, 9, 9, 9, 9, 9, 9, 9}, mixed_suits(8), {}},
         {{"poker_relic_666", 1}},
         {},
         0,
         "8条（666 x64）（基础48 x 4276.3）",
         205261},
        {"a gap straight only with its talent",
         {{2, 3, 4, 6, 9, 11, 12, 13}, mixed_suits(8), {}},
         {{"poker_gap_straight", 1}},
         {},
         0,
         "5缺口顺（基础84 x 2.8）",
         235},
        {"a full house",
         {{8, 8, 8, 4, 4, 11, 12, 2}, mixed_suits(8), {}},
         {},
         {},
         0,
         "葫芦（基础74 x 7.5）",
         555},
        {"the pair chip names itself and lifts the pair",
         {{2, 2, 5, 7, 9, 11, 12, 13}, mixed_suits(8), {}},
         {{"poker_item_pair_chip", 1}},
         {},
         0,
         "一对（成双凭印）（基础85 x 1.8）",
         153},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so no talent carries over to the next one.
        OrderedMap<int64_t> up;
        for (const auto& [id, level] : c.upgrades) up.set(id, level);
        OrderedMap<int64_t> stage;
        for (const auto& [id, level] : c.stage_upgrades) stage.set(id, level);
        // The 8 is the full ticket size, which decides whether a missed mark or the stage all-in
        // applies. The favoured suit and the growth bonuses keep their defaults here.
        const Json result = score_cards(c.hand.ranks, c.hand.suits, c.hand.variants, up, stage, suits_order(),
                                        8, c.mark_rank);
        EXPECT_EQ(jtext(result, "name"), c.name);
        // Checked beside the name because the two round separately, and one can be right while the
        // other is off.
        EXPECT_EQ(jint(result, "prize"), c.prize);
    }
}

// The talents' multiplier terms join the multiplier one at a time, left to
// right; a sum of the terms added at once lands on another double, and the
// name's one decimal or a prize at an exact half shows it.
TEST(PokerScoring, MultiplierTermsAddOneAtATime) {
    struct Case {
        const char* what;
        std::vector<int64_t> ranks;
        std::vector<std::pair<std::string, int64_t>> upgrades;
        int64_t same_growth_bonus;
        std::string name;
        int64_t prize;
    };
    // The name shows the difference in the first and third cases, since 84 x 4.05 = 340.2 and 84 x
    // 3.55 = 298.2 are far from a half. In the second the prize shows it too: exactly 4.65 would
    // make 418.5 and round up to 419, but the sum falls just short and gives 418.
    const Case cases[] = {
        {"the pair terms: 3.2 + 0.7 + 0.15 is 4.050000000000001",
         {13, 13, 13, 10, 9, 5},
         {{"poker_pair", 2}, {"pair_bonus", 1}},
         0,
         "三条（基础84 x 4.1）",
         340},
        {"the same-kind terms after the pair terms: 90 x 4.6499999999999995 rounds down",
         {13, 13, 13, 10, 9, 8, 3},
         {{"poker_pair", 1}, {"pair_bonus", 2}, {"same_bonus", 2}, {"poker_same_growth", 2}},
         0,
         "三条（基础90 x 4.6）",
         418},
        {"the same-kind growth: 3.5 + 0.05 is 3.55, just under the half",
         {13, 13, 13, 10, 9, 5},
         {{"poker_same_growth", 2}},
         5,
         "三条（基础84 x 3.5）",
         298},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderedMap<int64_t> up;
        for (const auto& [id, level] : c.upgrades) up.set(id, level);
        // same_growth_bonus is the last parameter, so the mark, the favoured suit and the other
        // two growth bonuses are spelled out as neutral values to reach it.
        const Json result = score_cards(c.ranks, mixed_suits(c.ranks.size()), {}, up, {}, suits_order(), 8, 0, "",
                                        0, 0, c.same_growth_bonus);
        EXPECT_EQ(jtext(result, "name"), c.name);
        EXPECT_EQ(jint(result, "prize"), c.prize);
    }
}

TEST(PokerScoring, IncenseLosesToALongerFlush) {
    OrderedMap<int64_t> up;
    up.set("poker_relic_suit_incense", 1);
    const std::vector<int64_t> ranks{2, 4, 6, 8, 10, 12, 13, 9};
    // Seven hearts and one spade, so the flush and the incense pattern are both open to this hand
    // and the higher multiplier has to win.
    const std::vector<std::string> seven_hearts{"红心", "红心", "红心", "红心",
                                                "红心", "红心", "红心", "黑桃"};
    const Json result = score_cards(ranks, seven_hearts, {}, up, {}, suits_order(), 8);
    // 7张同花 at 6.5 beats 7张花香 at 6.35; the burner then lifts either flush.
    EXPECT_EQ(jtext(result, "name"), "7张同花（四花香炉）（基础79 x 8.1）");
    // 6.5 x 1.25 = 8.125, and 79 x 8.125 = 641.875, which rounds to 642. Using the printed 8.1
    // would give 640.
    EXPECT_EQ(jint(result, "prize"), 642);
}

TEST(PokerScoring, InputListsAreLeftAlone) {
    const std::vector<int64_t> ranks{9, 9, 1};
    const std::vector<std::string> suits{"黑桃", "红心", "梅花"};
    const std::vector<std::string> variants{"", "", "ghost"};
    OrderedMap<int64_t> up;
    up.set("poker_relic_666", 1);
    // The relic scores nines as sixes and the ghost takes on another card's rank and suit. Both
    // changes must be made on copies, or the caller's hand would be altered for good.
    score_cards(ranks, suits, variants, up, {}, suits_order(), 8);
    EXPECT_EQ(ranks, (std::vector<int64_t>{9, 9, 1}));
    EXPECT_EQ(suits, (std::vector<std::string>{"黑桃", "红心", "梅花"}));
}

TEST(PokerScoring, RunsAndChains) {
    struct Case {
        std::vector<int64_t> ranks;
        int64_t straight;
        int64_t gap;
    };
    // A gap straight's length counts the missing rank: 2, 3, 5, 6, 7 are five cards but give 6.
    // The ace can stand below the 2 or above the king, but not in the middle of a run. In Q-K-A-2,
    // the window from J to A lacks only the J and still gives 0, so four ranks are too few for a
    // gap straight.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 5, 6},          // a full run: the window one longer has its one gap
        {{10, 11, 12, 13, 1}, 5, 6},      // the ace above the king
        {{12, 13, 1, 2}, 3, 0},           // K-A-2 does not wrap
        {{2, 3, 5, 6, 7, 9}, 3, 6},       // 2..7 missing only the 4
        {{1, 3, 5, 7, 9, 11, 13}, 2, 0},  // every other rank, K-A the only run: never one gap alone
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(poker_scoring::longest_straight(c.ranks), c.straight);
        EXPECT_EQ(poker_scoring::longest_gap_straight(c.ranks), c.gap);
    }
    // Maps a rank to its number of copies. The second argument of longest_count_chain is the least
    // number of copies a rank needs to be part of the chain.
    IntMap<int64_t> counts;
    for (const auto& [rank, n] : {std::pair<int64_t, int64_t>{12, 2}, {13, 2}, {1, 3}, {5, 1}})
        counts[rank] = n;
    EXPECT_EQ(poker_scoring::longest_count_chain(counts, 2), 3);  // Q-K-A
    // With three copies required, only the ace qualifies, and a single rank is a chain of 1.
    EXPECT_EQ(poker_scoring::longest_count_chain(counts, 3), 1);
}

TEST(PokerScoring, RankValuesAndTexts) {
    OrderedMap<int64_t> up;
    EXPECT_EQ(poker_scoring::rank_value(1, up), 1);
    EXPECT_EQ(poker_scoring::rank_value(10, up), 10);
    EXPECT_EQ(poker_scoring::rank_value(12, up), 20);
    // Set after the first three checks, which need the plain values: the ace counts 1 here and a
    // face card 20.
    up.set("poker_low_value", 1);
    up.set("poker_face_value", 2);
    up.set("poker_relic_noble_cane", 1);
    // One level adds 2 to a five and nothing to the six below, so the low ranks end at 5.
    EXPECT_EQ(poker_scoring::rank_value(5, up), 7);
    EXPECT_EQ(poker_scoring::rank_value(6, up), 6);
    // The cane and the two face levels together raise a jack from 20 to 60.
    EXPECT_EQ(poker_scoring::rank_value(11, up), 60);
    const std::pair<int64_t, const char*> texts[] = {{1, "A"},  {2, "2"},  {10, "10"},
                                                     {11, "J"}, {12, "Q"}, {13, "K"}};
    for (const auto& [rank, text] : texts) EXPECT_EQ(poker_scoring::rank_text(rank), text);
}

TEST(PokerScoring, RoyalFlushNeedsOneRealSuit) {
    // The ace is listed first as rank 1 and must still complete the run above the king.
    const std::vector<int64_t> ranks{1, 10, 11, 12, 13};
    EXPECT_TRUE(
        poker_scoring::has_poker_royal_flush(ranks, std::vector<std::string>(5, "梅花"), suits_order()));
    // Five red cards in two suits. Sharing a colour is not enough, so the check has to compare the
    // suits themselves.
    const std::vector<std::string> red_mix{"红心", "方片", "红心", "方片", "红心"};
    EXPECT_FALSE(poker_scoring::has_poker_royal_flush(ranks, red_mix, suits_order()));
}

}  // namespace
}  // namespace cindermoth

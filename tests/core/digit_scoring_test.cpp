/*
 * Checks how a list of digits is turned into a pattern name and a prize. The table test passes
 * digits and upgrade levels straight to the scoring function, other tests call the uniformity rule
 * and the run-length helper alone, and one goes through a game object to cover the preparation
 * done there. Two things decide many results: which competing pattern pays more, and whether the
 * list is as long as the full ticket.
 */
#include "core/data/digit_scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"

namespace cindermoth {
namespace {

constexpr std::span<const int64_t> kDigits{ScratchGame::DIGITS};

// full is the number of digits on a complete ticket. Chains and multipliers depend on it, so a
// list of five against a full of 6 goes without them.
struct Case {
    const char* what;
    std::vector<int64_t> values;
    LevelMap upgrades;
    LevelMap stage;
    int64_t pair_growth = 0;
    int64_t parity_target = 0;
    int64_t full = 6;
    const char* name;
    int64_t prize;
};

// The multipliers can be read off the run worth 760: stage_all_in makes it 1064, a factor of 1.4,
// and two levels of all_in make it 988, a factor of 1.3. One level of each on a prize of 200 gives
// 200 x 1.15 = 230, then 230 x 1.4 = 322. An empty list has no even digit, so it passes as all
// odd.
TEST(DigitScoring, ScoringTable) {
    // clang-format off
    const std::vector<Case> cases = {
        {"three of a kind beats two pairs", {2, 2, 5, 5, 5, 1}, {}, {}, 0, 0, 6, "3个5", 140},
        {"pair echo chains on a full ticket", {2, 2, 5, 5, 5, 1}, {{"pair_echo", 1}}, {}, 0, 0, 6, "3个5+连锁", 180},
        {"a partial list gets no chain", {2, 2, 5, 5, 5}, {{"pair_echo", 1}}, {}, 0, 0, 6, "3个5", 140},
        {"all odd beats three pairs", {1, 3, 5, 1, 3, 5}, {}, {}, 0, 0, 6, "全奇数", 180},
        {"full run", {1, 2, 3, 4, 5, 6}, {}, {}, 0, 0, 6, "六连顺", 760},
        {"a pair only equal to high card leaves high card", {2, 2, 5, 6}, {}, {}, 0, 0, 6, "散牌", 25},
        {"both multipliers, rounded one after the other", {1, 1, 2, 2, 4, 6}, {{"all_in", 1}}, {{"stage_all_in", 1}}, 140, 0, 6, "两组对子（孤契）（孤契）", 322},
        {"no multiplier on a list one short", {1, 1, 2, 2, 4}, {{"all_in", 1}}, {{"stage_all_in", 1}}, 140, 0, 6, "两组对子", 200},
        {"empty list is all odd", {}, {}, {}, 0, 0, 6, "全奇数", 180},
        {"parity faith picks the matching side", {}, {{"parity_faith", 1}}, {}, 0, 2, 6, "全偶数", 300},
        {"gold one belongs to high card", {1, 1, 2}, {{"gold_one", 1}}, {}, 0, 0, 6, "散牌", 54},
        {"gold one is lost when a pattern wins", {1, 1, 1, 2}, {{"gold_one", 1}}, {}, 0, 0, 6, "3个1", 140},
        {"triple one", {1, 1, 1, 2, 4, 6}, {{"triple_one", 1}}, {}, 0, 0, 6, "3个1", 220},
        {"same burst", {4, 4, 4, 4, 1, 2}, {{"same_burst", 1}}, {}, 0, 0, 6, "4个4+连锁", 480},
        {"edge match on any winner", {3, 1, 2, 5, 6, 3}, {{"edge_match", 1}}, {}, 0, 0, 6, "三连顺+连锁", 150},
        {"stage all-in alone on a run", {1, 2, 3, 4, 5, 6}, {}, {{"stage_all_in", 1}}, 0, 0, 6, "六连顺（孤契）", 1064},
        {"three pairs with their bonus", {1, 1, 4, 4, 6, 6}, {{"pair_bonus", 1}}, {}, 0, 0, 6, "三组对子", 160},
        {"a four-run beats the triple inside it", {2, 3, 4, 5, 2, 2}, {{"straight_bonus", 1}}, {}, 0, 0, 6, "四连顺", 200},
        {"five alike", {3, 3, 3, 3, 3, 1}, {{"same_bonus", 1}}, {}, 0, 0, 6, "5个3", 980},
        {"stage all_in level counts toward all-in", {1, 2, 3, 4, 5, 6}, {}, {{"all_in", 2}}, 0, 0, 6, "六连顺（孤契）", 988},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Json result = digit_scoring::score_values(c.values, kDigits, c.upgrades, c.stage, 0,
                                                        c.pair_growth, 0, 0, c.parity_target, c.full);
        EXPECT_EQ(jtext(result, "name"), c.name) << c.what;
        EXPECT_EQ(jint(result, "prize"), c.prize) << c.what;
    }
}

// The expected counts fit a rule where a digit matches its target and the target's direct
// neighbours: for target 3, three 3s, two 4s and two 2s make 7. When nothing pays more, the high
// card remains, here 1 + 6 + 10 = 17.
TEST(DigitScoring, UniformityRule) {
    struct UCase {
        std::vector<int64_t> values;
        int64_t triple_one;
        const char* name;
        int64_t prize;
    };
    const std::vector<UCase> cases = {
        // Target 2 also counts four and does not replace target 1.
        {{1, 1, 2, 2, 5, 6}, 1, "千篇一律4同号", 460},
        {{3, 3, 3, 4, 4, 2, 2}, 0, "千篇一律7同号", 3800},
        {{1, 6}, 0, "散牌", 17},
    };
    for (const UCase& c : cases) {
        LevelMap upgrades{{"triple_one", c.triple_one}};
        const auto rules = digit_scoring::make_rules(upgrades, {}, 0, 0, 0, 0, 0, 6);
        const auto s = digit_scoring::score_uniformity(c.values, rules);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.prize, c.prize);
    }
}

// Goes through the game's own _score_values, which reads the levels stored in the game. The same
// call changes its answer once stage_uniformity is set.
TEST(DigitScoring, GameGlueDropsVoidCellsAndSwitchesToUniformity) {
    ScratchGame game(std::filesystem::temp_directory_path());
    game.game_mode = "scratch";
    // The 0 of a void cell is dropped, so five digits stay one short of the ticket.
    game.upgrade_levels.set("pair_echo", 1);
    EXPECT_EQ(jtext(game._score_values({2, 2, 5, 0, 5, 5}), "name"), "3个5");
    EXPECT_EQ(jtext(game._score_values({2, 2, 5, 1, 5, 5}), "name"), "3个5+连锁");
    game.stage_talent_upgrades.set("stage_uniformity", 1);
    EXPECT_EQ(jtext(game._score_values({1, 1, 2, 2, 5, 6}), "name"), "千篇一律4同号");
}

TEST(DigitScoring, LongestSequence) {
    digit_scoring::DigitCounts counts{};
    // counts is indexed by the digit itself. Digit 3 is missing, which splits the digits into 1-2
    // and 4-5-6, so the longest run is 3.
    for (int64_t d : {1, 2, 4, 5, 6}) counts[static_cast<std::size_t>(d)] = 1;
    EXPECT_EQ(digit_scoring::longest_sequence_length(counts, kDigits), 3);
    EXPECT_EQ(digit_scoring::longest_sequence_length(digit_scoring::DigitCounts{}, kDigits), 0);
}

}  // namespace
}  // namespace cindermoth

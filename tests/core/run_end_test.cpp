/*
 * Checks how many permanent points the end of a run yields and what the end leaves on the table.
 * The tests set stage count, round, difficulty and upgrades straight on a new game, then call the
 * calculation, the award or _game_over. The calculation gives a number; the award adds it to the
 * stored totals and sets run_awarded, after which further awards give 0. _game_over makes the
 * award itself, so it obeys the same mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// dir comes first because game is built from its path and has to be destroyed before it.
class RunEndTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame game{dir.path()};
};

// Points grow with the difficulty as 1, 2, 3 and 4 times the easy value: a cash-out after one
// stage gives 28 on easy, so 56, 84 and 112 on the others.
TEST_F(RunEndTest, MetaPointsPerOutcomeAndDifficulty) {
    struct Case {
        const char* end;  // "cashout", "win" or "fail"
        int64_t stages;
        int64_t round;
        std::vector<int64_t> points;  // easy, normal, hard, nightmare
    };
    const std::vector<Case> cases = {
        {"cashout", 1, 20, {28, 56, 84, 112}},
        {"cashout", 2, 20, {46, 92, 138, 184}},
        {"win", 3, 30, {84, 168, 252, 336}},
        {"fail", 0, 20, {4, 8, 12, 16}},
        {"fail", 1, 10, {8, 16, 24, 32}},
        {"fail", 0, 1, {1, 2, 3, 4}},  // progress is at least 1
        {"fail", 2, 30, {17, 34, 51, 68}},
        {"fail", -1, 6, {1, 2, 3, 4}},  // a negative stage count counts as 0
    };
    const std::vector<std::string> ids = {"easy", "normal", "hard", "nightmare"};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            game.selected_difficulty = ids[i];
            game.completed_stage_count = c.stages;
            game.round_index = c.round;
            const std::string end = c.end;
            // Only a cash-out names its kind. A win and a failure differ by the flag alone.
            const int64_t got = end == "cashout" ? game._calculated_meta_points(false, "cashout")
                                                 : game._calculated_meta_points(end == "win");
            EXPECT_EQ(got, c.points[i])
                << c.end << " S=" << c.stages << " round " << c.round << " " << ids[i];
        }
    }
}

// Starts from the table's 138 for a cash-out on hard after two stages. The bonus product is not
// cut down to 165.
TEST_F(RunEndTest, MetaUpgradesOnTheFormula) {
    game.selected_difficulty = "hard";
    game.completed_stage_count = 2;
    game.meta_upgrades.set("cashout_bonus", 2);
    EXPECT_EQ(game._calculated_meta_points(false, "cashout"), 166);  // 138 x 1.2 = 165.6
    EXPECT_EQ(game._calculated_meta_points(true), 186);              // cash-out bonus only on a cash-out
    game.meta_upgrades.set("failure_insurance", 1);
    for (const char* id : {"easy", "nightmare"}) {
        game.selected_difficulty = id;
        game.completed_stage_count = 0;
        game.round_index = 1;
        // With no stage done in round 1 a failure is worth 1 on easy and 4 on nightmare. The
        // insurance is added after the difficulty factor, giving 3 and 6.
        const int64_t r = std::string(id) == "easy" ? 1 : 4;
        EXPECT_EQ(game._calculated_meta_points(false), r + 2) << id;  // +2 whatever the difficulty
    }
}

// A win on normal after three stages is worth 168, so 10 becomes 178, and the character goes from
// 1 point to 3.
TEST_F(RunEndTest, TheAwardIsPaidExactlyOncePerRun) {
    game.selected_difficulty = "normal";
    game.completed_stage_count = 3;
    game.selected_character_id = "qin_jiu";
    game.character_points.set("qin_jiu", 1);
    game.meta_points = 10;
    EXPECT_EQ(game._award_meta_points(true), 168);
    EXPECT_EQ(game.meta_points, 178);
    EXPECT_EQ(game.character_points.get("qin_jiu"), 3);
    EXPECT_EQ(game.last_character_points_earned, 2);
    EXPECT_TRUE(game.run_awarded);
    // Every later end of the same run gives nothing, whichever way it comes.
    EXPECT_EQ(game._award_meta_points(true), 0);
    EXPECT_EQ(game._award_meta_points(false, "cashout"), 0);
    // Tries the award once more from inside. Totals stay, while the points last earned by the
    // character drop from 2 to 0.
    game._game_over("再试一次");
    EXPECT_EQ(game.meta_points, 178);
    EXPECT_EQ(game.character_points.get("qin_jiu"), 3);
    EXPECT_EQ(game.last_character_points_earned, 0);
}

TEST_F(RunEndTest, CharacterPointsOnlyForAWinWithACharacter) {
    game.selected_difficulty = "easy";
    game.completed_stage_count = 1;
    game.selected_character_id = "gu_yan";
    EXPECT_EQ(game._award_meta_points(false, "cashout"), 28);
    EXPECT_EQ(game.character_points.get("gu_yan"), 0);
    EXPECT_EQ(game.last_character_points_earned, 0);

    // Lifts the once-per-run mark; with it still set the second award would give 0 instead of 84.
    game.run_awarded = false;
    game.selected_character_id.clear();
    game.completed_stage_count = 3;
    EXPECT_EQ(game._award_meta_points(true), 84);
    EXPECT_TRUE(game.character_points.empty());
    EXPECT_EQ(game.last_character_points_earned, 0);
}

// Puts up a rest screen, a reward shop and a half-made selection that the end must take down. The
// 8 points are the table's value for a failure on normal in round 20 with no stage done.
TEST_F(RunEndTest, GameOverLeavesAnEndedTable) {
    game.selected_difficulty = "normal";
    game.round_index = 20;
    game.shop_active = true;
    game.stage_reward_shop_active = true;
    game.pair_magnet_mode = "revealed";
    game.pair_magnet_target_index = 2;
    game.ui.board_panel.visible = true;
    game.ui.shop_panel.visible = true;
    game.ui.special_panel.visible = true;
    game._game_over("阶段终局契约未清：第 20 回合需要 850 灵印，你只有 10 灵印。");
    EXPECT_EQ(game.ui.result_label.text,
              "失败\n阶段终局契约未清：第 20 回合需要 850 灵印，你只有 10 灵印。\n获得较少命运碎片8");
    EXPECT_EQ(game.ui.log_label.text, "回到菜单点永久天赋，再挑战会明显轻松一点");
    EXPECT_EQ(game.meta_points, 8);
    EXPECT_TRUE(game.round_resolved);
    EXPECT_FALSE(game.shop_active);
    EXPECT_FALSE(game.stage_reward_shop_active);
    EXPECT_TRUE(game.pair_magnet_mode.empty());
    EXPECT_TRUE(game.ui.new_game_button.visible);
    EXPECT_FALSE(game.ui.collect_button.enabled);
    EXPECT_FALSE(game.ui.reroll_button.enabled);
    EXPECT_FALSE(game.ui.shop_panel.visible);
    EXPECT_FALSE(game.ui.board_panel.visible);
    EXPECT_FALSE(game.ui.special_panel.visible);
    for (const auto& cell : game.ui.cells) EXPECT_TRUE(cell.disabled);
}

}  // namespace
}  // namespace cindermoth

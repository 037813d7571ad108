#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::TempDir;

class GuidanceTest : public ::testing::Test {
  protected:
    TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        game.onboarding_tutorial_done = true;
        game.fast_story_mode = false;
        game.selected_difficulty = "easy";
        game.rng.set_state(0xfaceULL);
    }

    void start_round(const std::string& mode, int64_t round) {
        game.game_mode = mode;
        game.round_index = round;
        game._start_round();
    }

    bool contains(const std::string& text, const std::string& part) const {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(GuidanceTest, RoundStartGuidesOpenOnceAtTheirMoment) {
    struct Case {
        const char* what;
        const char* mode;
        int64_t round;
        bool fast;
        bool paid;
        const char* title;  // empty: nothing opens
    };
    const Case cases[] = {
        {"the first debt round", "scratch", 5, false, false, "契期将至"},
        {"a paid debt round", "scratch", 5, false, true, ""},
        {"fast story", "scratch", 5, true, false, ""},
        {"an ordinary round", "scratch", 3, false, false, ""},
        {"the rune table opens", "poker", 1, false, false, "第二处试炼：符纹鉴牌铺"},
        {"the square-pattern table opens", "mahjong", 1, false, false, "第三处试炼：方纹谱台"},
        {"a later rune round", "poker", 2, false, false, ""},
    };
    for (const auto& c : cases) {
        game.tutorial_seen.clear();
        game.paid_debt_rounds.clear();
        if (c.paid) game.paid_debt_rounds.set(c.round, true);
        game.fast_story_mode = c.fast;
        start_round(c.mode, c.round);
        EXPECT_EQ(game.ui.story_popup.visible, *c.title != '\0') << c.what;
        if (*c.title != '\0') EXPECT_EQ(game.ui.story_popup.title, c.title) << c.what;
        if (*c.title == '\0') EXPECT_TRUE(game.tutorial_seen.empty()) << c.what;
    }
}

TEST_F(GuidanceTest, TheDebtWarningNamesTheRoundAndItsDebtAndComesOncePerRun) {
    game.debt_extra = 35;
    start_round("scratch", 5);
    ASSERT_TRUE(game.ui.story_popup.visible);
    const std::string body = game.ui.story_popup.body;
    EXPECT_TRUE(contains(body, "第5回合")) << body;
    EXPECT_TRUE(contains(body, std::to_string(game._debt_for_round(5)) + "灵印")) << body;
    game._close_story_popup();
    start_round("scratch", 10);
    EXPECT_FALSE(game.ui.story_popup.visible) << "already shown in this run";
}

TEST_F(GuidanceTest, AGuideRefusedByAnOpenPopupWaitsForItsNextMoment) {
    game.game_mode = "poker";
    game.round_index = 1;
    game._open_story_popup("别的故事", "还没读完。", {});
    game._maybe_open_round_start_tutorial();
    EXPECT_EQ(game.ui.story_popup.title, "别的故事");
    EXPECT_FALSE(game.tutorial_seen.contains("poker_start"));
    game._close_story_popup();
    game._maybe_open_round_start_tutorial();
    EXPECT_EQ(game.ui.story_popup.title, "第二处试炼：符纹鉴牌铺");
}

TEST_F(GuidanceTest, TheFirstRevealOfACardTableTeachesOnce) {
    struct Case {
        const char* mode;
        const char* title;
    };
    for (const Case& c : {Case{"poker", "先看纹路"}, Case{"mahjong", "先听纹声"}, Case{"scratch", ""}}) {
        start_round(c.mode, 2);
        game._on_cell_pressed(0);
        EXPECT_EQ(game.ui.story_popup.visible, *c.title != '\0') << c.mode;
        if (*c.title != '\0') EXPECT_EQ(game.ui.story_popup.title, c.title) << c.mode;
        game._close_story_popup();
        game.tutorial_seen.clear();
        game._on_cell_pressed(1);  // a second reveal never teaches the first one
        EXPECT_FALSE(game.ui.story_popup.visible) << c.mode;
    }
}

// ---- The onboarding of a first run ----------------------------------------------

class OnboardingTest : public GuidanceTest {
  protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        game.onboarding_tutorial_done = false;
    }

    // The first round as a new run opens it, with the deferred tour started.
    void first_round() {
        game.round_index = 1;
        game.completed_stage_count = 0;
        game.game_mode = "scratch";
        game.ui.game_root.visible = true;  // as a run start leaves it
        game._start_round();
        game.run_deferred();
    }

    std::vector<std::string> walk_tour() {
        std::vector<std::string> titles;
        for (int guard = 0; guard < 10 && game.ui.onboarding.visible; ++guard) {
            titles.push_back(game.ui.onboarding.title);
            game.press(Action::of("_advance_onboarding_tutorial"));
            game.run_deferred();
        }
        return titles;
    }

    void settle_by_revealing_all() {
        for (int64_t i = 0; i < game._active_cell_count(); ++i) {
            game._on_cell_pressed(i);
            game.run_deferred();
            if (game.ui.onboarding.visible) walk_tour();
        }
        game._on_collect_pressed();
        game.run_deferred();
    }
};

TEST_F(OnboardingTest, AFirstRoundIsGuidedFromTheTableToTheRest) {
    first_round();
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{1, 1, 3, 4, 5, 6}));
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 1);
    ASSERT_TRUE(game.ui.onboarding.visible);
    EXPECT_EQ(game.ui.onboarding.focus_target, "cell_grid");
    EXPECT_TRUE(game.ui.onboarding.focus_visible);
    EXPECT_EQ(walk_tour(),
              (std::vector<std::string>{"这块就是命契", "规则随时能看", "天赋改变整局", "背包放道具和遗物"}));
    EXPECT_FALSE(game.onboarding_tutorial_done) << "the table tour does not complete the onboarding";

    // The sixth cell first: the first two reveals show 1 whatever they held.
    game._on_cell_pressed(5);
    game.run_deferred();
    EXPECT_FALSE(game.ui.onboarding.visible) << "one reveal is not enough for the merchant tour";
    game._on_cell_pressed(2);
    game.run_deferred();
    EXPECT_EQ(game.cell_values[5], 1);
    EXPECT_EQ(game.cell_values[2], 1);
    ASSERT_TRUE(game.ui.onboarding.visible);
    EXPECT_EQ(game.ui.onboarding.title, "陆铁算盘可以收契");
    EXPECT_EQ(game.ui.onboarding.focus_target, "collect_button");
    game.press(Action::of("_advance_onboarding_tutorial"));
    EXPECT_EQ(game.ui.onboarding.next_text, "去试试");
    game.press(Action::of("_advance_onboarding_tutorial"));
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_FALSE(game.onboarding_tutorial_done);

    settle_by_revealing_all();
    ASSERT_TRUE(game.shop_active);
    ASSERT_TRUE(game.ui.onboarding.visible);
    EXPECT_TRUE(game.talent_intro_seen);
    EXPECT_EQ(game.ui.onboarding.title, "休整不只是结束");
    EXPECT_EQ(game.ui.onboarding.focus_target, "shop_panel");
    game.press(Action::of("_advance_onboarding_tutorial"));
    EXPECT_EQ(game.ui.onboarding.next_text, "完成教程");
    EXPECT_FALSE(std::filesystem::exists(game.SAVE_PATH()));
    game.press(Action::of("_advance_onboarding_tutorial"));
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_TRUE(game.onboarding_tutorial_done);
    EXPECT_TRUE(std::filesystem::exists(game.SAVE_PATH())) << "completing is written down at once";
}

TEST_F(OnboardingTest, SkippingAnyStepCompletesTheOnboardingForGood) {
    first_round();
    ASSERT_TRUE(game.ui.onboarding.visible);
    game.press(Action::of("_skip_onboarding_tutorial"));
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_FALSE(game.onboarding_tutorial_active);
    EXPECT_TRUE(game.onboarding_tutorial_done);
    EXPECT_TRUE(std::filesystem::exists(game.SAVE_PATH()));

    // The next run's first round is an ordinary one.
    game.tutorial_seen.clear();
    game.item_inventory.clear();
    first_round();
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    game.press(Action::of("_advance_onboarding_tutorial"));  // a stray press with no tour does nothing
    EXPECT_FALSE(game.ui.onboarding.visible);
}

TEST_F(OnboardingTest, FastStoryDealsNormallyButStillEndsWithTheRestTour) {
    game.fast_story_mode = true;
    first_round();
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    settle_by_revealing_all();
    ASSERT_TRUE(game.ui.onboarding.visible);
    EXPECT_EQ(game.ui.onboarding.title, "休整不只是结束");
}

TEST_F(OnboardingTest, AnOpenStoryPopupHoldsTheTableTourBack) {
    game.round_index = 1;
    game._start_round();
    game._open_story_popup("别的故事", "还没读完。", {});
    game.run_deferred();
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_FALSE(game.tutorial_seen.contains("onboarding_intro"));
}

TEST_F(OnboardingTest, AFullBagGetsNoMagnetButTheTicketIsStillThePreset) {
    for (int64_t i = 0; game._item_inventory_count() < game._item_carry_limit() && i < 20; ++i) {
        game.item_inventory.set("peek_lamp", game.item_inventory.get("peek_lamp") + 1);
    }
    ASSERT_GE(game._item_inventory_count(), game._item_carry_limit());
    first_round();
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{1, 1, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace cindermoth

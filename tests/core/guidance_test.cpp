/*
 * Checks when the game's guides, story lines and first-run tour open, and that they do not come
 * back once seen. Story popups are tested by starting rounds, pressing cells or calling the
 * opening method directly. The tour is driven by button actions, with `run_deferred` called to
 * carry out work the game has put off. What was shown is remembered in `tutorial_seen`,
 * `story_popup_seen_round` and `onboarding_tutorial_done`, and tests clear or set these to find
 * out which one holds a popup back. Tests of saving build a second game on the same directory and
 * load from it. The last test checks the card and ring geometry without a game.
 */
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
    // Declared before `game` because the game is built from its path. Tests that resume build
    // another game on this same directory.
    TempDir dir;
    ScratchGame game{dir.path()};

    // Marks the onboarding as done so that the first-run tour stays out of the popup tests, and
    // fixes the generator state so that the deals repeat.
    void SetUp() override {
        game.onboarding_tutorial_done = true;
        game.fast_story_mode = false;
        game.selected_difficulty = "easy";
        game.rng.set_state(0xfaceULL);
    }

    // Mode and round are set before `_start_round`, since the guide that opens depends on both.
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
    // Round 5 opens the debt warning unless that debt is paid or fast story is on. The rows for
    // rounds 3 and 2 show that other rounds open nothing.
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
        // Forgets the guides and payments of the row before. The popup is not closed here, so the
        // second row passes only if starting a round also takes down the popup left by the first.
        game.tutorial_seen.clear();
        game.paid_debt_rounds.clear();
        if (c.paid) game.paid_debt_rounds.set(c.round, true);
        game.fast_story_mode = c.fast;
        start_round(c.mode, c.round);
        EXPECT_EQ(game.ui.story_popup.visible, *c.title != '\0') << c.what;
        if (*c.title != '\0') {
            EXPECT_EQ(game.ui.story_popup.title, c.title) << c.what;
        } else {
            // A guide that did not open must leave no mark, or it would be lost for its real
            // moment.
            EXPECT_TRUE(game.tutorial_seen.empty()) << c.what;
        }
    }
}

TEST_F(GuidanceTest, TheDebtWarningNamesTheRoundAndItsDebtAndComesOncePerRun) {
    // Set before the round starts so that the warning is written with the extra debt in place. The
    // expected amount comes from `_debt_for_round`, so the test does not depend on the base
    // figure.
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
    // Occupies the popup before the guide is asked for. The refused guide must neither replace the
    // open story nor be marked as seen, so the same call succeeds once the popup is closed.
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
    // Round 2 is used because the table's opening guide belongs to round 1 and would otherwise
    // take the popup. The scratch row has an empty title, as that table has no first-reveal guide.
    for (const Case& c : {Case{"poker", "先看纹路"}, Case{"mahjong", "先听纹声"}, Case{"scratch", ""}}) {
        start_round(c.mode, 2);
        game._on_cell_pressed(0);
        EXPECT_EQ(game.ui.story_popup.visible, *c.title != '\0') << c.mode;
        if (*c.title != '\0') {
            EXPECT_EQ(game.ui.story_popup.title, c.title) << c.mode;
        }
        game._close_story_popup();
        // With the mark gone, `tutorial_seen` can no longer hold the guide back, so what keeps it
        // shut on the next press is that this is the second reveal.
        game.tutorial_seen.clear();
        game._on_cell_pressed(1);  // a second reveal never teaches the first one
        EXPECT_FALSE(game.ui.story_popup.visible) << c.mode;
    }
}

TEST_F(GuidanceTest, AGuideSeenBeforeAResumeStaysSeen) {
    game.ui.game_root.visible = true;
    start_round("poker", 1);
    ASSERT_EQ(game.ui.story_popup.title, "第二处试炼：符纹鉴牌铺");
    game._close_story_popup();
    game._on_cell_pressed(0);  // the first-reveal guide, and a save
    ASSERT_EQ(game.ui.story_popup.title, "先看纹路");
    game._close_story_popup();

    // A second game on the same directory stands for a restart: it knows just what the first one
    // wrote to disk.
    ScratchGame resumed{dir.path()};
    ASSERT_TRUE(resumed._load_run_save());
    EXPECT_TRUE(resumed.tutorial_seen.contains("poker_start"));
    EXPECT_TRUE(resumed.tutorial_seen.contains("poker_first_reveal"));
    resumed._close_story_popup();
    // Puts the resumed run back at both moments, round 1 and then one scratched cell. The loaded
    // marks are what must keep the two guides closed.
    resumed.round_index = 1;
    resumed._maybe_open_round_start_tutorial();
    resumed.scratched_count = 1;
    resumed._maybe_open_cell_reveal_tutorial();
    EXPECT_FALSE(resumed.ui.story_popup.visible) << "each guide opens once per run, resumed or not";
}

TEST_F(GuidanceTest, TheStoryLineComesOncePerRestPhase) {
    struct Case {
        const char* what;
        const char* character;
        bool fast;
        int64_t seen_round;  // the round whose rest has had its line or event
        std::string line;    // empty: no popup
    };
    const std::string fixed = "命契工坊的灯照不出影子，下一回合之前，桌下的凭印又响了几声。";
    // The loop plays these in round 3. A seen round of 0 or 2 lets the line show, while 3 means
    // this rest has had its turn. Both an empty and an unknown character id fall back to the fixed
    // line.
    const Case cases[] = {
        {"a debtor's line names the round", "qin_jiu", false, 0, "秦九转着旧凭印：撑到第3回合还没输，命就还攥在自己手里。"},
        {"no debtor chosen", "", false, 0, fixed},
        {"an unknown id", "nobody", false, 2, fixed},
        {"fast story", "gu_yan", true, 0, ""},
        {"already had its line, or resolved an event", "gu_yan", false, 3, ""},
    };
    for (const Case& c : cases) {
        // Closes what an earlier row may have left, so that visibility reflects this row's call.
        game._close_story_popup();
        game.selected_character_id = c.character;
        game.fast_story_mode = c.fast;
        game.round_index = 3;
        game.story_popup_seen_round = c.seen_round;
        game._show_between_round_story_popup();
        EXPECT_EQ(game.ui.story_popup.visible, !c.line.empty()) << c.what;
        if (!c.line.empty()) {
            EXPECT_EQ(game.ui.story_popup.title, "契台低语") << c.what;
            EXPECT_EQ(game.ui.story_popup.body, c.line) << c.what;
            // Showing the line stamps the current round. The popup is closed before the second
            // call, so the stamp is what stops it from opening again.
            EXPECT_EQ(game.story_popup_seen_round, 3) << c.what;
            game._close_story_popup();
            game._show_between_round_story_popup();
            EXPECT_FALSE(game.ui.story_popup.visible) << c.what << ": a second call in the same rest";
        } else {
            // A call that shows nothing leaves the stamp alone: fast story keeps 0 and does not
            // count as having shown the line.
            EXPECT_EQ(game.story_popup_seen_round, c.seen_round) << c.what;
        }
    }
    // Every debtor's line carries the round.
    for (const char* id : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"}) {
        game.selected_character_id = id;
        game.round_index = 12;
        EXPECT_TRUE(contains(game._between_round_story_text(), "第12回合")) << id;
    }
}

TEST_F(GuidanceTest, ANewRoundMayShowTheLineAgain) {
    game.selected_character_id = "shen_wantang";
    game.round_index = 2;
    game._show_between_round_story_popup();
    game._close_story_popup();
    // Starting round 3 resets the stamp from 2 to 0. The close after it clears away anything the
    // round start opened, so the title checked below comes from the new call.
    start_round("scratch", 3);
    game._close_story_popup();
    EXPECT_EQ(game.story_popup_seen_round, 0);
    game._show_between_round_story_popup();
    EXPECT_EQ(game.ui.story_popup.title, "契台低语");
}

// ---- The onboarding of a first run ----------------------------------------------

class OnboardingTest : public GuidanceTest {
  protected:
    // The base setup runs first because it marks the onboarding as done; clearing the flag before
    // it would have no effect.
    void SetUp() override {
        GuidanceTest::SetUp();
        game.onboarding_tutorial_done = false;
    }

    // The first round as a new run opens it, with the deferred tour started.
    void first_round() {
        // Sets the state that makes this a run's first round. Starting the round only queues the
        // table tour, and `run_deferred` opens it, so a test that needs to step in between cannot
        // use this helper.
        game.round_index = 1;
        game.completed_stage_count = 0;
        game.game_mode = "scratch";
        game.ui.game_root.visible = true;  // as a run start leaves it
        game._start_round();
        game.run_deferred();
    }

    // Presses through the open tour and returns the titles in the order shown, or an empty list
    // when no tour is open. The guard stops after ten steps, so a tour that never closes fails the
    // test instead of hanging it.
    std::vector<std::string> walk_tour() {
        std::vector<std::string> titles;
        for (int guard = 0; guard < 10 && game.ui.onboarding.visible; ++guard) {
            titles.push_back(game.ui.onboarding.title);
            game.press(Action::of("_advance_onboarding_tutorial"));
            game.run_deferred();
        }
        return titles;
    }

    // Presses every active cell, walking through a tour if a reveal opens one, then collects. With
    // all cells shown one collect press settles the round. The rest tour opened by the last
    // `run_deferred` is left open for the caller to check.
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
    // The guided first round deals a preset ticket with a pair of 1s and puts one pair magnet in
    // the bag.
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
    // The merchant tour is looked for after deferred work has run. Checking straight after the
    // press could miss a tour that was about to open.
    game.run_deferred();
    EXPECT_FALSE(game.ui.onboarding.visible) << "one reveal is not enough for the merchant tour";
    game._on_cell_pressed(2);
    game.run_deferred();
    // These cells were dealt 6 and 3, and both were turned into 1 when revealed, so a new player
    // finds matching digits wherever they scratch first.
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
    // No progress file exists before the last press, which proves that the file found afterwards
    // was written by completing the tour.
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
    // Together with the cleared marks this removes what the first guided round left behind. The
    // done flag alone must then keep the tour closed and the magnet out of the bag.
    game.item_inventory.clear();
    first_round();
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    game.press(Action::of("_advance_onboarding_tutorial"));  // a stray press with no tour does nothing
    EXPECT_FALSE(game.ui.onboarding.visible);
}

TEST_F(OnboardingTest, FastStoryDealsNormallyButStillEndsWithTheRestTour) {
    // Set before the round starts, since fast story decides there whether the round is guided. The
    // tour at the rest screen does not depend on it.
    game.fast_story_mode = true;
    first_round();
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    settle_by_revealing_all();
    ASSERT_TRUE(game.ui.onboarding.visible);
    EXPECT_EQ(game.ui.onboarding.title, "休整不只是结束");
}

TEST_F(OnboardingTest, AnOpenStoryPopupHoldsTheTableTourBack) {
    // Does not use `first_round`, because the popup has to open after the round starts and before
    // the deferred tour runs. The tour that gives way is not marked as seen.
    game.round_index = 1;
    game._start_round();
    game._open_story_popup("别的故事", "还没读完。", {});
    game.run_deferred();
    EXPECT_FALSE(game.ui.onboarding.visible);
    EXPECT_FALSE(game.tutorial_seen.contains("onboarding_intro"));
}

TEST_F(OnboardingTest, AFullBagGetsNoMagnetButTheTicketIsStillThePreset) {
    // Fills the bag to its carry limit with another item. The cap of 20 ends the loop if the count
    // never gets there, and the assertion below then reports it.
    for (int64_t i = 0; game._item_inventory_count() < game._item_carry_limit() && i < 20; ++i) {
        game.item_inventory.set("peek_lamp", game.item_inventory.get("peek_lamp") + 1);
    }
    ASSERT_GE(game._item_inventory_count(), game._item_carry_limit());
    first_round();
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{1, 1, 3, 4, 5, 6}));
}

TEST_F(OnboardingTest, CompletingIsWrittenOnceAndNeverUndoneByLaterPresses) {
    first_round();
    walk_tour();  // the table tour ends without completing
    EXPECT_FALSE(std::filesystem::exists(game.SAVE_PATH()));
    // Opens the rest step directly, without playing the round to its end, as only the finishing of
    // the tour matters here.
    game._maybe_open_onboarding_rest_step();
    ASSERT_TRUE(game.ui.onboarding.visible);
    game.press(Action::of("_skip_onboarding_tutorial"));
    ASSERT_TRUE(std::filesystem::exists(game.SAVE_PATH()));

    // Already done: no later finish writes the progress file again.
    std::filesystem::remove(game.SAVE_PATH());
    // The file was just removed, so any new write would show up. Two presses without a tour and
    // then a one-step tour played to its end must all leave it missing, because the onboarding is
    // already done.
    game.press(Action::of("_skip_onboarding_tutorial"));
    game.press(Action::of("_advance_onboarding_tutorial"));
    game._open_onboarding_tutorial({Json{{"target", "grid"}, {"title", "t"}, {"body", "b"}}}, true);
    game.press(Action::of("_advance_onboarding_tutorial"));
    EXPECT_FALSE(std::filesystem::exists(game.SAVE_PATH()));
    EXPECT_TRUE(game.onboarding_tutorial_done);

    // The progress file keeps it for the next start.
    game._save_progress();
    ScratchGame next{dir.path()};
    next._load_progress();
    EXPECT_TRUE(next.onboarding_tutorial_done);
}

TEST_F(OnboardingTest, WatchingTheGuideAgainMakesTheNextFirstRoundGuided) {
    game.onboarding_tutorial_done = true;
    // Both the done flag and this mark would hold the tour back, so the reset has to clear the two
    // of them.
    game.tutorial_seen.set("onboarding_intro", true);
    game.press(Action::of("_reset_onboarding_setting"));
    EXPECT_FALSE(game.onboarding_tutorial_done);
    EXPECT_TRUE(game.tutorial_seen.empty());
    first_round();
    EXPECT_TRUE(game.ui.onboarding.visible);
    EXPECT_EQ(game.ui.onboarding.title, "这块就是命契");
}

TEST_F(OnboardingTest, SellingAfterOneRevealSkipsTheMerchantTourButNotTheRest) {
    first_round();
    // Four presses, one for each step of the table tour.
    game.press(Action::of("_advance_onboarding_tutorial"));
    game.press(Action::of("_advance_onboarding_tutorial"));
    game.press(Action::of("_advance_onboarding_tutorial"));
    game.press(Action::of("_advance_onboarding_tutorial"));
    ASSERT_FALSE(game.ui.onboarding.visible);
    // A single reveal turns the dealt 4 into 1 but is one short of the two that open the merchant
    // tour. Selling now ends the round without it, and the rest tour must still follow.
    game._on_cell_pressed(3);
    game.run_deferred();
    EXPECT_EQ(game.cell_values[3], 1);
    game._on_collect_pressed();  // the quote
    game._on_collect_pressed();  // the sale
    game.run_deferred();
    ASSERT_TRUE(game.round_resolved);
    EXPECT_FALSE(game.tutorial_seen.contains("onboarding_merchant"));
    ASSERT_TRUE(game.shop_active);
    EXPECT_EQ(game.ui.onboarding.title, "休整不只是结束");
}

TEST_F(OnboardingTest, AResumedRunShowsNoTourUntilItsNextMoment) {
    first_round();
    ASSERT_TRUE(game.ui.onboarding.visible);
    // Saves while the tour is on screen. The resumed game gets the seen mark but not the open
    // tour, so the introduction is neither restored nor repeated.
    game._auto_save_run();
    ScratchGame resumed{dir.path()};
    ASSERT_TRUE(resumed._load_run_save());
    EXPECT_FALSE(resumed.onboarding_tutorial_active);
    EXPECT_FALSE(resumed.ui.onboarding.visible);
    EXPECT_TRUE(resumed.tutorial_seen.contains("onboarding_intro"));
}

TEST_F(OnboardingTest, TheDiscoveryStepPointsAtTheFirstDiscoveryButtonWhenThereIsOne) {
    game.ui.game_root.visible = true;
    game.ui.shop_panel.visible = true;
    game.ui.shop_options.clear();
    Entry heading;
    heading.kind = EntryKind::Label;
    heading.text = "局间休整";
    Entry discover;
    discover.text = "探索";
    game.ui.shop_options.add(heading);
    game.ui.shop_options.add(discover);
    struct Case {
        int64_t index;
        const char* focus;
    };
    // The list holds a heading at 0 and a button at 1, so only index 1 can be pointed at. No index
    // (-1), the heading (0) and an index past the end (7) fall back to the whole panel.
    for (const Case c : {Case{1, "shop_option:1"}, Case{-1, "shop_panel"}, Case{0, "shop_panel"},
                         Case{7, "shop_panel"}}) {
        game.onboarding_discovery_target_button = c.index;
        EXPECT_EQ(game._onboarding_target_control("discovery"), c.focus) << c.index;
    }
    // The loop above left the index at 7, so it is set back to the real button before the tour
    // opens.
    game.onboarding_discovery_target_button = 1;
    game._open_onboarding_tutorial(
        {Json{{"target", "discovery"}, {"title", "t"}, {"body", "b"}}}, false);
    game.run_deferred();
    EXPECT_EQ(game.ui.onboarding.focus_target, "shop_option:1");
    EXPECT_TRUE(game.ui.onboarding.focus_visible);
    game.ui.shop_panel.visible = false;  // gone from the screen: no ring, card at the top
    game._refresh_onboarding_focus();
    EXPECT_FALSE(game.ui.onboarding.focus_visible);
    EXPECT_EQ(game.ui.onboarding.focus_target, "");
    // A target name the game does not know falls back to the board.
    EXPECT_EQ(game._onboarding_target_control("anything else"), "board_panel");
}

TEST(OnboardingCard, KeepsToTheScreenAndAvoidsALowTarget) {
    using Rect = ScratchGame::OnboardingRect;
    struct Case {
        const char* what;
        double screen_w;
        double screen_h;
        Rect target;
        Rect card;
    };
    // Width is the screen less 28, kept between 280 and 520: 390 gives 362, and 300 gives 280. The
    // low place is height - 190 - 18, so 800 gives 592. Centring on a target at 400 with width 200
    // gives 500 - 260 = 240, held to a margin of 14 on both sides; the left one wins when both
    // cannot fit. A target reaching into the low place sends the card to 18, while one ending at
    // 568 does not.
    const Case cases[] = {
        {"a narrow screen", 300, 800, {100, 100, 100, 40}, {14, 592, 280, 190}},
        {"centred on the target", 1000, 800, {400, 100, 200, 40}, {240, 592, 520, 190}},
        {"kept off the left edge", 1000, 800, {0, 100, 40, 40}, {14, 592, 520, 190}},
        {"kept off the right edge", 1000, 800, {960, 100, 40, 40}, {466, 592, 520, 190}},
        {"a target low on the screen", 1000, 800, {400, 600, 200, 40}, {240, 18, 520, 190}},
        {"just above the card's place", 1000, 800, {400, 500, 200, 68}, {240, 592, 520, 190}},
        {"no target: the whole screen", 390, 844, {0, 0, 390, 844}, {14, 18, 362, 190}},
        {"a tiny screen", 200, 150, {0, 0, 200, 150}, {14, 18, 280, 190}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScratchGame::_position_onboarding_card(c.screen_w, c.screen_h, c.target), c.card) << c.what;
    }
    // The ring adds 18 on the left and right and 14 above and below: x 100 - 18 = 82, y 200 - 14 =
    // 186, width 50 + 36 = 86, height 30 + 28 = 58.
    EXPECT_EQ(ScratchGame::_onboarding_focus_ring(Rect{100, 200, 50, 30}), (Rect{82, 186, 86, 58}));
}

}  // namespace
}  // namespace cindermoth

/*
 * Plays the character introduction by pressing the same actions its popup buttons carry, from
 * picking a character up to the major-talent choice. A fixture starts a seeded run and closes the
 * opening story, so a test begins where a character can be selected. The normal path is story,
 * choice, result and first contract, with one press leaving each popup. Helpers read the live
 * popup in g.ui, so their order matters: buttons are collected after a popup opens and before it
 * is left. The tests cover the full path, the effects of twelve choices, the fast path, an unknown
 * character and the story texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// From the character choice to the major-talent choice.
class IntroFlow : public ::testing::Test {
  protected:
    // Declared before g because g is built from dir.path(); members are destroyed in reverse
    // order, so g also goes before the directory object.
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    // Has to work repeatedly on the same g: the table test below calls it again by hand for each
    // row, besides the call gtest makes before the test body.
    void SetUp() override {
        g.onboarding_tutorial_done = true;
        g.fast_story_mode = false;
        g.highest_unlocked_difficulty_rank = 3;
        // Both random sources are seeded before the run starts, so draws made during the start
        // repeat from one run to the next.
        g.rng.set_state(0x1234ULL);
        seed_global_random(7);
        g._start_game("easy");
        g._close_story_popup();  // the opening story
    }

    void select(const std::string& id) {
        g.press(Action::with_record("_select_character", g._character_by_id(id)));
    }

    // The popup's only button, pressed.
    void press_only_button() {
        // A failing ASSERT leaves only this helper, not the calling test, so one missing button
        // can be followed by further failures in the caller. The title in the message tells which
        // popup was open.
        ASSERT_EQ(g.ui.story_popup.actions.entries.size(), 1u) << g.ui.story_popup.title;
        g.press(g.ui.story_popup.actions.entries[0].action);
    }

    // The pointers aim into the popup's own entries and hold only while that list is unchanged.
    // Collect them again for each popup and don't read them after a press. Filtering by op keeps
    // other buttons out of the size checks.
    std::vector<const Entry*> choice_buttons() const {
        std::vector<const Entry*> out;
        for (const auto& e : g.ui.story_popup.actions.entries) {
            if (e.action.op == "_choose_character_intro") out.push_back(&e);
        }
        return out;
    }

    // A tap on the text never moves a directly filled popup on.
    void expect_taps_do_nothing() {
        // Taken as a copy; a reference would compare the title with itself and hide a change.
        const std::string title = g.ui.story_popup.title;
        EXPECT_FALSE(g._on_story_popup_page_input(ScratchGame::StoryPageInput::LeftRelease)) << title;
        EXPECT_FALSE(g._on_story_popup_page_input(ScratchGame::StoryPageInput::TouchRelease)) << title;
        EXPECT_TRUE(g.ui.story_popup.visible) << title;
        EXPECT_EQ(g.ui.story_popup.title, title);
    }
};

TEST_F(IntroFlow, StoryChoiceResultAndTheFirstContractComeInOrder) {
    select("gu_yan");
    EXPECT_EQ(g.ui.story_popup.title, "顾砚落魄账房") << "name and role with no separator";
    EXPECT_EQ(g.ui.story_popup.body, g._character_intro_text("gu_yan"));
    expect_taps_do_nothing();
    EXPECT_EQ(g.ui.story_popup.actions.entries.at(0).text, "听完，再做选择");
    press_only_button();

    EXPECT_EQ(g.ui.story_popup.title, "开局抉择");
    EXPECT_EQ(g.ui.story_popup.body, g._character_intro_choice_prompt("gu_yan"));
    expect_taps_do_nothing();
    const auto buttons = choice_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const auto choices = g._character_intro_choices("gu_yan");
    // Buttons must keep the order of the choice data, since the result check further down pairs
    // buttons[0] with choices[0].
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->text, jtext(choices[i], "text") + "\n" + jtext(choices[i], "result"));
        EXPECT_TRUE(buttons[i]->enabled);
    }
    g.press(buttons[0]->action);

    EXPECT_EQ(g.ui.story_popup.title, "开局抉择");
    // The result popup repeats the same "result" string that the button promised, below the
    // "after" text and a blank line.
    EXPECT_EQ(g.ui.story_popup.body, jtext(choices[0], "after") + "\n\n效果：" + jtext(choices[0], "result"));
    expect_taps_do_nothing();
    EXPECT_EQ(g.ui.story_popup.actions.entries.at(0).text, "进入试炼");
    press_only_button();

    EXPECT_EQ(g.ui.story_popup.title, "第一份命契");
    expect_taps_do_nothing();
    EXPECT_FALSE(g.choosing_major_talent);
    press_only_button();
    EXPECT_TRUE(g.choosing_major_talent);
    EXPECT_FALSE(g.ui.story_popup.visible);
    EXPECT_FALSE(g._has_run_save()) << "no step of the introduction saves the run";
}

TEST_F(IntroFlow, EachChoiceAddsExactlyItsEffects) {
    struct Case {
        const char* id;
        std::size_t choice;
        int64_t gold;
        int64_t debt_extra;
        std::vector<std::pair<const char*, int64_t>> levels;
    };
    const Case cases[] = {
        {"gu_yan", 0, 0, 0, {{"merchant_bonus", 1}}},
        {"gu_yan", 1, 18, 10, {}},
        {"gu_yan", 2, 12, 0, {{"base_value", 1}}},
        {"qin_jiu", 0, 28, 18, {}},
        {"qin_jiu", 1, 0, 0, {{"reroll", 1}}},
        {"qin_jiu", 2, 0, 15, {{"black_market_floor", 1}}},
        {"shen_wantang", 0, 40, 22, {}},
        {"shen_wantang", 1, 0, 0, {{"base_value", 1}}},
        {"shen_wantang", 2, 15, 0, {{"merchant_friend", 1}}},
        {"luo_banxian", 0, 0, 15, {{"fire_eye", 1}}},
        {"luo_banxian", 1, 20, 0, {}},
        {"luo_banxian", 2, 0, 10, {{"fire_eye", 1}, {"base_value", 1}}},
    };
    // A level id used in a row must also be listed here, or its gain goes unchecked. Ids a row
    // leaves out are expected to gain 0: for luo_banxian #2, fire_eye and base_value gain 1 and
    // the other four nothing.
    const char* watched[] = {"merchant_bonus", "base_value", "reroll", "black_market_floor", "merchant_friend",
                             "fire_eye"};
    for (const Case& c : cases) {
        SetUp();
        select(c.id);
        press_only_button();
        // Snapshots come after the selection and the story popup, so anything granted before the
        // choice stays out of the differences.
        const int64_t gold = g.gold;
        const int64_t debt = g.debt_extra;
        const LevelMap before = g.upgrade_levels;
        const auto buttons = choice_buttons();
        ASSERT_EQ(buttons.size(), 3u) << c.id;
        g.press(buttons[c.choice]->action);
        const std::string what = std::string(c.id) + " #" + std::to_string(c.choice);
        EXPECT_EQ(g.gold - gold, c.gold) << what;
        EXPECT_EQ(g.debt_extra - debt, c.debt_extra) << what;
        for (const char* id : watched) {
            int64_t added = 0;
            // Sums the row's levels for this id. The std::string matters: comparing two const
            // char* would compare addresses, not text.
            for (const auto& [level_id, level] : c.levels) added += std::string(level_id) == id ? level : 0;
            EXPECT_EQ(g.upgrade_levels.get(id) - before.get(id), added) << what << " " << id;
        }
        EXPECT_TRUE(g.paid_talent_upgrades.empty()) << what << ": nothing here was bought";
    }
}

TEST_F(IntroFlow, FastStoryKeepsOnlyTheChoice) {
    g.fast_story_mode = true;
    select("qin_jiu");
    EXPECT_EQ(g.ui.story_popup.title, "开局抉择");
    const auto buttons = choice_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const int64_t reroll = g.upgrade_levels.get("reroll");
    g.press(buttons[1]->action);
    EXPECT_EQ(g.upgrade_levels.get("reroll"), reroll + 1);
    // One press on the choice is enough here; neither the result nor the contract popup comes
    // between.
    EXPECT_TRUE(g.choosing_major_talent);
    EXPECT_FALSE(g.ui.story_popup.visible);
}

TEST_F(IntroFlow, AStrangerStillGetsAWholeFlow) {
    // Set by hand because the popup is opened directly with a made-up record, not through
    // select().
    g.selected_character_id = "stranger";
    g._open_character_intro_popup(Json{{"id", "stranger"}, {"name", "过客"}, {"role", "无名"}});
    EXPECT_EQ(g.ui.story_popup.title, "过客无名");
    EXPECT_EQ(g.ui.story_popup.body, g._merchant_opening_line());
    press_only_button();
    EXPECT_EQ(g.ui.story_popup.body, "第一份命契摆在台上。你要用什么方式入局？");
    const auto buttons = choice_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const int64_t gold = g.gold;
    g.press(buttons[0]->action);
    EXPECT_EQ(g.gold, gold + 10);
    // After the choice two single-button popups remain, as on the normal path.
    press_only_button();
    press_only_button();
    EXPECT_TRUE(g.choosing_major_talent);
}

TEST_F(IntroFlow, EveryDebtorTellsAStoryOfTheirOwn) {
    for (const char* id : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"}) {
        const std::string story = g._character_intro_text(id);
        EXPECT_NE(story, g._merchant_opening_line()) << id;
        // Four short paragraphs.
        std::size_t breaks = 0;
        // The search resumes two characters on, past the break just found. Three breaks separate
        // four paragraphs.
        for (std::size_t at = story.find("\n\n"); at != std::string::npos; at = story.find("\n\n", at + 2)) ++breaks;
        EXPECT_EQ(breaks, 3u) << id;
        EXPECT_NE(g._character_intro_choice_prompt(id), "第一份命契摆在台上。你要用什么方式入局？") << id;
    }
}

}  // namespace
}  // namespace cindermoth

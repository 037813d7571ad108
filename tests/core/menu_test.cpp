/*
 * Drives the menu screens mostly through the actions their buttons carry, then checks the entries
 * that each redraw leaves in ui.menu_options and the game fields behind them. Buttons are found by
 * position or by the start of their caption, since many captions end in a price, a state or a
 * second line. Each game works in a fresh temporary directory, and a second game opened on the
 * same directory shows what really reached the disk. The entry pointers refer into the live list,
 * so a button has to be looked up again after a press or a redraw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::TempDir;

// Returns pointers into g's own entry list, in screen order, with labels and other kinds skipped.
// They hold only until a screen rebuilds that list.
std::vector<const Entry*> buttons(const ScratchGame& g) {
    std::vector<const Entry*> out;
    for (const Entry& e : g.ui.menu_options.entries) {
        if (e.kind == EntryKind::Button) out.push_back(&e);
    }
    return out;
}

// Copies the captions, so the result outlives a redraw and one comparison checks both the wording
// and the order.
std::vector<std::string> button_texts(const ScratchGame& g) {
    std::vector<std::string> out;
    for (const Entry* e : buttons(g)) out.push_back(e->text);
    return out;
}

// The first label on a screen is taken as its heading; a screen without labels gives an empty
// string.
std::string heading(const ScratchGame& g) {
    for (const Entry& e : g.ui.menu_options.entries) {
        if (e.kind == EntryKind::Label) return e.text;
    }
    return "";
}

// rfind with position 0 can match only at the start, so this is a prefix test. The first match
// wins, and nullptr means that the screen has no such button.
const Entry* button_starting(const ScratchGame& g, const std::string& prefix) {
    for (const Entry* e : buttons(g)) {
        if (e->text.rfind(prefix, 0) == 0) return e;
    }
    return nullptr;
}

// A run in the middle of its first digit round, saved as a save point would.
void save_a_run(ScratchGame& g) {
    g.ui.game_root.visible = true;
    g.cell_values = {1, 2, 3, 4, 5, 6};
    g._pad_cell_lists();
    g._auto_save_run();
}

// Goes from no run file to a saved run to a cleared one, 5, 6 and 5 buttons. The menu is shown
// again after each change because its entries are built when it is shown.
TEST(MainMenu, ContinueIsListedOnlyWhileARunFileExists) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_menu();
    EXPECT_EQ(button_texts(g), (std::vector<std::string>{"入局", "命契簿", "契客录", "灯火与声音", "离席"}));
    ASSERT_GE(g.ui.menu_options.entries.size(), 2u);
    EXPECT_EQ(g.ui.menu_options.entries[0].text, "命契工坊");
    EXPECT_EQ(g.ui.menu_options.entries[1].text, "命运碎片 0  | 已解锁难度：轻松");

    save_a_run(g);
    g._show_menu();
    ASSERT_EQ(buttons(g).size(), 6u);
    EXPECT_EQ(buttons(g)[0]->text, "续局");
    EXPECT_EQ(buttons(g)[0]->action, Action::of("_continue_saved_game"));

    // Pressing it brings the saved run back to the table.
    g.press(buttons(g)[0]->action);
    EXPECT_TRUE(g.ui.game_root.visible);
    EXPECT_FALSE(g.ui.menu_panel.visible);

    g._clear_run_save();
    g._show_menu();
    EXPECT_EQ(buttons(g).size(), 5u);
}

// Starts from the opposite of what the menu should leave: table on screen, five popups open, a
// character and a talent choice half made. Without that, the expectations below could hold before
// the call.
TEST(MainMenu, ShowingItLeavesTheTableAndWritesNothing) {
    TempDir dir;
    ScratchGame g(dir.path());
    g.ui.game_root.visible = true;
    g.ui.menu_panel.visible = false;
    g.ui.app_title_label.visible = false;
    g.ui.story_popup.visible = true;
    g.ui.status_popup.visible = true;
    g.ui.talent_popup.visible = true;
    g.ui.rule_popup.visible = true;
    g.ui.deck_popup.visible = true;
    g.choosing_character = true;
    g.choosing_major_talent = true;
    g.selected_character_id = "gu_yan";
    g.current_music_mode = "table";

    g._show_menu();
    EXPECT_FALSE(g.ui.game_root.visible);
    EXPECT_TRUE(g.ui.menu_panel.visible);
    EXPECT_TRUE(g.ui.app_title_label.visible);
    EXPECT_TRUE(g.ui.menu_bg_visible);
    const std::vector<const Popup*> popups = {&g.ui.story_popup, &g.ui.status_popup, &g.ui.talent_popup,
                                              &g.ui.rule_popup, &g.ui.deck_popup};
    for (const Popup* p : popups) {
        EXPECT_FALSE(p->visible);
    }
    EXPECT_FALSE(g.choosing_character);
    EXPECT_FALSE(g.choosing_major_talent);
    EXPECT_TRUE(g.selected_character_id.empty());
    EXPECT_EQ(g.current_music_mode, "menu");
    // The directory began empty, so either file could only come from _show_menu itself, which must
    // not save even when it takes over from a visible table.
    EXPECT_FALSE(std::filesystem::exists(g.SAVE_PATH()));
    EXPECT_FALSE(std::filesystem::exists(g.RUN_SAVE_PATH()));
}

TEST(MainMenu, EveryButtonLeadsToItsScreenAndBack) {
    TempDir dir;
    ScratchGame g(dir.path());
    // Pairs a main menu caption with the heading of the screen it opens. The quit button is left
    // out because it opens no screen, and the continue button is absent without a saved run.
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"入局", "开始游戏"}, {"命契簿", "天赋升级"}, {"契客录", "人物培养"}, {"灯火与声音", "灯火与声音"}};
    for (const auto& [caption, screen] : routes) {
        g._show_menu();
        const Entry* b = button_starting(g, caption);
        ASSERT_NE(b, nullptr) << caption;
        g.press(b->action);
        EXPECT_EQ(heading(g), screen) << caption;
        // Looked up after the press, since b pointed into the main menu's entries. The way back
        // has to be the last button on each of these screens.
        const Entry* back = buttons(g).back();
        EXPECT_EQ(back->text, "返回主菜单");
        EXPECT_EQ(back->look.min_height, 50);
        g.press(back->action);
        EXPECT_EQ(heading(g), "命契工坊") << caption;
    }
}

TEST(MainMenu, QuitRaisesTheFlagAndWritesNothing) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_menu();
    g.press(button_starting(g, "离席")->action);
    EXPECT_TRUE(g.ui.quit_requested);
    EXPECT_FALSE(std::filesystem::exists(g.SAVE_PATH()));
}

// The rank is the index of the hardest open difficulty: rank 1 opens easy and normal and locks
// hard and nightmare. The screen has five buttons, the four difficulties in this order and then
// the way back.
TEST(DifficultyMenu, UnlockedInOrderTheRestLockedWithTheirHint) {
    const std::vector<std::string> ids = {"easy", "normal", "hard", "nightmare"};
    for (int64_t rank = 0; rank <= 3; ++rank) {
        TempDir dir;
        ScratchGame g(dir.path());
        g.highest_unlocked_difficulty_rank = rank;
        g._show_start_game_menu();
        const auto list = buttons(g);
        ASSERT_EQ(list.size(), 5u);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Json record = g._difficulty_config(ids[i]);
            const std::string name = jtext(record, "name");
            if (static_cast<int64_t>(i) <= rank) {
                EXPECT_TRUE(list[i]->enabled) << rank << " " << ids[i];
                EXPECT_EQ(list[i]->text, name + "\n" + jtext(record, "desc"));
                EXPECT_EQ(list[i]->action, Action::with_id("_start_game", ids[i]));
            } else {
                EXPECT_FALSE(list[i]->enabled) << rank << " " << ids[i];
                EXPECT_EQ(list[i]->text, name + "（未解锁）\n" + g._difficulty_unlock_hint(ids[i]));
            }
            EXPECT_GE(list[i]->look.min_height, 76);
        }
    }
}

// The rank is left untouched, so this holds the starting value as the player sees it. The text is
// spelled out here, whereas the loop above builds it from the game's own helpers.
TEST(DifficultyMenu, FreshInstallOffersOnlyEasy) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_start_game_menu();
    EXPECT_EQ(buttons(g)[1]->text, "普通（未解锁）\n完整通关轻松难度后解锁");
}

// Works on whichever upgrade comes first in the catalogue and reads its name, maximum and price
// from the record, so reordering the catalogue breaks nothing here. Members are initialised in
// declaration order: g needs dir, upgrade needs g, and id needs upgrade.
class MetaBook : public ::testing::Test {
protected:
    TempDir dir;
    ScratchGame g{dir.path()};
    Json upgrade = g._meta_catalog().front();
    std::string id = jtext(upgrade, "id");

    // Searches on every call, so it gives the current entry even after a purchase has redrawn the
    // screen.
    const Entry* entry() const { return button_starting(g, jtext(upgrade, "name")); }
};

TEST_F(MetaBook, AtMaxNoPriceAndDisabled) {
    g.meta_upgrades.set(id, jint(upgrade, "max"));
    // Far more than enough points, so that only the maximum level can be what disables the button.
    g.meta_points = 9999;
    g._show_meta_upgrade_menu();
    ASSERT_NE(entry(), nullptr);
    EXPECT_FALSE(entry()->enabled);
    EXPECT_EQ(entry()->text.find("花费"), std::string::npos);
    EXPECT_NE(entry()->text.find("Lv." + std::to_string(jint(upgrade, "max"))), std::string::npos);
}

// Tests both sides of the limit: one point short is disabled, exactly the price is enabled. The
// second draw is needed because the entry keeps the state it was built with.
TEST_F(MetaBook, UnaffordableShowsPriceAndIsDisabled) {
    const int64_t price = g._meta_cost(upgrade);
    ASSERT_GT(price, 0);
    g.meta_points = price - 1;
    g._show_meta_upgrade_menu();
    EXPECT_FALSE(entry()->enabled);
    EXPECT_NE(entry()->text.find("花费" + std::to_string(price)), std::string::npos);
    g.meta_points = price;
    g._show_meta_upgrade_menu();
    EXPECT_TRUE(entry()->enabled);
}

TEST_F(MetaBook, PurchaseSavesAndRedraws) {
    const int64_t price = g._meta_cost(upgrade);
    // Five points over the price, so a missing or doubled charge would show in the remainder.
    g.meta_points = price + 5;
    g._show_meta_upgrade_menu();
    const uint64_t before = g.ui.menu_options.revision;
    g.press(entry()->action);
    EXPECT_EQ(g.meta_points, 5);
    EXPECT_EQ(g._meta_level(id), 1);
    EXPECT_GT(g.ui.menu_options.revision, before);
    EXPECT_EQ(heading(g), "天赋升级");
    EXPECT_NE(entry()->text.find("Lv.1/" + std::to_string(jint(upgrade, "max"))), std::string::npos);
    EXPECT_EQ(g.ui.menu_options.entries[1].text, "命运碎片5");

    // A second game reads the progress file, which proves that the purchase itself saved, as the
    // test never asks for a save.
    ScratchGame later(dir.path());
    later._load_progress();
    EXPECT_EQ(later._meta_level(id), 1);
    EXPECT_EQ(later.meta_points, 5);
}

// The member pointer lets one loop read and flip any of these fields. The texts follow the field,
// not the feature: settings_low_effects shows 省电 when true and 完整 when false.
struct SettingCase {
    const char* title;
    bool ScratchGame::*field;
    const char* on_text;   // the value shown while the field is on
    const char* off_text;
};

TEST(SettingsMenu, EachToggleFlipsItsFieldAndIsInTheFileAfter) {
    const SettingCase cases[] = {
        {"灯火", &ScratchGame::settings_music_enabled, "开", "关"},
        {"声响", &ScratchGame::settings_sfx_enabled, "开", "关"},
        {"触感", &ScratchGame::settings_haptics_enabled, "开", "关"},
        {"剧情", &ScratchGame::settings_fast_story_default, "精简", "完整"},
        {"画面特效", &ScratchGame::settings_low_effects, "省电", "完整"},
        {"文字对比", &ScratchGame::settings_high_contrast, "开", "关"},
    };
    for (const SettingCase& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        g._show_settings_menu();
        // Read rather than assumed, because the settings do not all start with the same value.
        const bool before = g.*c.field;
        const std::string title = c.title;
        // The two spaces end the title, so that 灯火 cannot match a longer caption such as 灯火与声音.
        const Entry* b = button_starting(g, title + "  ");
        ASSERT_NE(b, nullptr) << title;
        // Compares only the first line of the caption. Without a line break, find returns npos and
        // substr yields the whole text.
        EXPECT_EQ(b->text.substr(0, b->text.find('\n')), title + "  " + (before ? c.on_text : c.off_text));
        EXPECT_GE(b->look.min_height, 62);

        // Twice: off and back on must both reach the file.
        for (int step = 1; step <= 2; ++step) {
            g.press(button_starting(g, title + "  ")->action);
            const bool expected = step == 1 ? !before : before;
            EXPECT_EQ(g.*c.field, expected) << title;
            const Entry* redrawn = button_starting(g, title + "  ");
            ASSERT_NE(redrawn, nullptr);
            EXPECT_EQ(redrawn->text.substr(0, redrawn->text.find('\n')),
                      title + "  " + (expected ? c.on_text : c.off_text));

            ScratchGame later(dir.path());
            // Set to the wrong value first, so the check passes only if loading overwrites it. In
            // step 2 the expected value is the starting one, which a new game might hold without
            // reading anything.
            later.*c.field = !expected;
            later._load_progress();
            EXPECT_EQ(later.*c.field, expected) << title << " step " << step;
        }
    }
}

// An empty name matches every event of the kind. Events pile up in the list, so the count covers
// everything since the game began or the list was last cleared.
int64_t count_feedback(const ScratchGame& g, const std::string& kind, const std::string& name = "") {
    int64_t n = 0;
    for (const FeedbackEvent& e : g.ui.feedback) {
        if (e.kind == kind && (name.empty() || e.name == name)) ++n;
    }
    return n;
}

TEST(SettingsMenu, HapticsVibrateOnlyWhenTurnedOn) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._toggle_haptics_setting();  // on -> off
    EXPECT_EQ(count_feedback(g, "vibrate"), 0);
    g._toggle_haptics_setting();  // off -> on
    // An assertion, because the loop below would pass without checking anything if there were no
    // vibrate event.
    ASSERT_EQ(count_feedback(g, "vibrate"), 1);
    for (const FeedbackEvent& e : g.ui.feedback) {
        if (e.kind == "vibrate") {
            EXPECT_EQ(e.value, 24.0);
        }
    }
}

// The setting and the current story mode are separate fields; the mode has to follow the setting
// in both directions.
TEST(SettingsMenu, FastStoryDefaultAlsoSetsTheStoryMode) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._toggle_fast_story_default_setting();
    EXPECT_TRUE(g.fast_story_mode);
    g._toggle_fast_story_default_setting();
    EXPECT_FALSE(g.fast_story_mode);
}

TEST(SettingsMenu, MusicToggleStopsAndRestartsTheLoop) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_menu();
    // Drops what _show_menu queued, so that the counts below come from the two toggles alone.
    g.ui.feedback.clear();
    g._toggle_music_setting();
    EXPECT_EQ(count_feedback(g, "music", "stop"), 1);
    g._toggle_music_setting();
    EXPECT_EQ(count_feedback(g, "music", "menu"), 1);
}

TEST(SettingsMenu, ResetOnboardingClearsTheFlagAndTheSeenTutorials) {
    TempDir dir;
    ScratchGame g(dir.path());
    g.onboarding_tutorial_done = true;
    g.tutorial_seen.set("merchant_quote", true);
    g._show_settings_menu();
    g.press(button_starting(g, "重看引导")->action);
    EXPECT_FALSE(g.onboarding_tutorial_done);
    EXPECT_TRUE(g.tutorial_seen.empty());
    EXPECT_EQ(button_starting(g, "重看引导")->text, "重看引导\n重新显示基础教学");

    ScratchGame later(dir.path());
    // Starts out true, so a false after loading must have come from the file.
    later.onboarding_tutorial_done = true;
    later._load_progress();
    EXPECT_FALSE(later.onboarding_tutorial_done);
}

// The run file holds its own copy of the tutorial record. The run is saved before the reset, so
// continuing it brings merchant_quote back, while the onboarding flag stays cleared.
TEST(SettingsMenu, ResetOnboardingLeavesTheSavedRunsOwnTutorialRecord) {
    TempDir dir;
    ScratchGame g(dir.path());
    g.onboarding_tutorial_done = true;
    g.tutorial_seen.set("merchant_quote", true);
    save_a_run(g);
    g._show_menu();
    g._show_settings_menu();
    g.press(button_starting(g, "重看引导")->action);
    g._show_menu();
    g.press(button_starting(g, "续局")->action);
    ASSERT_TRUE(g.ui.game_root.visible);
    EXPECT_TRUE(g.tutorial_seen.get("merchant_quote"));
    // The next new run still teaches again.
    EXPECT_FALSE(g.onboarding_tutorial_done);
}

TEST(SettingsMenu, RestoreDefaultsResetsEverySettingButNotTheOnboarding) {
    TempDir dir;
    ScratchGame g(dir.path());
    // Every setting is moved off its default, so each one has to be put back. The onboarding flag
    // is set as well, to show that it survives.
    g.settings_music_enabled = false;
    g.settings_sfx_enabled = false;
    g.settings_haptics_enabled = false;
    g.settings_fast_story_default = true;
    g.settings_low_effects = true;
    g.settings_high_contrast = true;
    g.fast_story_mode = true;
    g.onboarding_tutorial_done = true;
    // Set by hand because this test never shows the main menu; it names the loop that should start
    // again.
    g.current_music_mode = "menu";
    g._show_settings_menu();
    g.press(button_starting(g, "还原默认")->action);
    EXPECT_TRUE(g.settings_music_enabled);
    EXPECT_TRUE(g.settings_sfx_enabled);
    EXPECT_TRUE(g.settings_haptics_enabled);
    EXPECT_FALSE(g.settings_fast_story_default);
    EXPECT_FALSE(g.settings_low_effects);
    EXPECT_FALSE(g.settings_high_contrast);
    EXPECT_FALSE(g.fast_story_mode);
    EXPECT_TRUE(g.onboarding_tutorial_done);
    // Music was off: the menu loop starts again.
    EXPECT_EQ(count_feedback(g, "music", "menu"), 1);

    ScratchGame later(dir.path());
    later.settings_music_enabled = false;
    later.settings_high_contrast = true;
    later._load_progress();
    EXPECT_TRUE(later.settings_music_enabled);
    EXPECT_FALSE(later.settings_high_contrast);
    EXPECT_TRUE(later.onboarding_tutorial_done);
}

}  // namespace
}  // namespace cindermoth

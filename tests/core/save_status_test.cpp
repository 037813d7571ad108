#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/game/scratch_game.h"
#include "save_faults.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::SaveStepHookGuard;
using testing::TempDir;

std::error_code err(int e) { return {e, std::generic_category()}; }

// A round on the table, so that the run's save points write.
void sit_at_table(ScratchGame& g) {
    g.ui.game_root.visible = true;
    g.ui.menu_panel.visible = false;
    g.game_mode = "scratch";
    g.cell_values = {1, 2, 3, 4, 5, 6};
}

TEST(SaveStatus, AFailedSaveStandsInViewAndItsRecoveryIsSaidOnce) {
    TempDir dir;
    ScratchGame g(dir.path());
    sit_at_table(g);
    int fault = ENOSPC;
    SaveStepHookGuard guard([&](SaveStep step) { return step == SaveStep::Write ? fault : 0; });

    g.meta_points = 66;
    g._save_progress();
    const Widget& notice = g.ui.save_notice_label;
    EXPECT_TRUE(notice.visible);
    EXPECT_EQ(notice.text, ScratchGame::_save_failure_text(err(ENOSPC)));

    // Further failures, of either file, leave the log line to the game.
    g._set_log("揭开了一格");
    g.meta_points = 70;
    g._save_progress();
    g._auto_save_run();
    EXPECT_EQ(g.ui.log_label.text, "揭开了一格");
    EXPECT_TRUE(notice.visible);
    EXPECT_EQ(g.meta_points, 70);  // memory keeps what the disk refused

    // The disk takes writes again: the next save point writes the run, the
    // progress that failed goes with it, and the recovery is said once.
    fault = 0;
    g._auto_save_run();
    EXPECT_EQ(g.ui.log_label.text, ScratchGame::SAVE_RECOVERED_TEXT);
    EXPECT_FALSE(notice.visible);
    ScratchGame restarted(dir.path());
    restarted._load_progress();
    EXPECT_EQ(restarted.meta_points, 70);
    EXPECT_TRUE(restarted._has_run_save());
    g._set_log("下一份命契");
    g._save_progress();
    g._auto_save_run();
    EXPECT_EQ(g.ui.log_label.text, "下一份命契");
}

TEST(SaveStatus, RecoveryWaitsForEveryFileThatFailed) {
    TempDir dir;
    ScratchGame g(dir.path());
    sit_at_table(g);
    bool failing = true;
    SaveStepHookGuard guard([&](SaveStep step) { return failing && step == SaveStep::Rename ? EROFS : 0; });
    g._auto_save_run();
    EXPECT_EQ(g.ui.save_notice_label.text, ScratchGame::_save_failure_text(err(EROFS)));
    failing = false;
    g._set_log("");
    g._save_progress();  // the progress file works, the run file is still behind
    EXPECT_EQ(g.ui.log_label.text, "");
    EXPECT_TRUE(g.ui.save_notice_label.visible);
    g._auto_save_run();
    EXPECT_EQ(g.ui.log_label.text, ScratchGame::SAVE_RECOVERED_TEXT);
    EXPECT_FALSE(g.ui.save_notice_label.visible);
}

TEST(SaveStatus, InTheMenusTheNoticeStaysAndTheRecoveryStandsUnderTheColumn) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_menu();
    g.run_deferred();
    bool failing = true;
    SaveStepHookGuard guard([&](SaveStep step) { return failing && step == SaveStep::Sync ? EIO : 0; });
    // A settings toggle saves first and redraws the menu after.
    g._show_settings_menu();
    g.settings_music_enabled = !g.settings_music_enabled;
    g._refresh_settings_menu();
    g.run_deferred();
    EXPECT_EQ(g.ui.save_notice_label.text, ScratchGame::_save_failure_text(err(EIO)));
    // Menu redraws and a trip to the main menu leave it standing.
    g._refresh_settings_menu();
    g._show_menu();
    g.run_deferred();
    EXPECT_TRUE(g.ui.save_notice_label.visible);
    failing = false;
    g._show_settings_menu();
    g.settings_music_enabled = !g.settings_music_enabled;
    g._refresh_settings_menu();
    g.run_deferred();
    EXPECT_FALSE(g.ui.save_notice_label.visible);
    ASSERT_FALSE(g.ui.menu_options.entries.empty());
    EXPECT_EQ(g.ui.menu_options.entries.back().text, ScratchGame::SAVE_RECOVERED_TEXT);
    // Said once: the next redraw does not bring it back.
    g._refresh_settings_menu();
    g.run_deferred();
    EXPECT_NE(g.ui.menu_options.entries.back().text, ScratchGame::SAVE_RECOVERED_TEXT);
}

// The first failure comes while a popup is open: the notice is still there
// once it is closed, whatever the presses after it say, until a save works.
TEST(SaveStatus, AFailureUnderAPopupIsStillInViewAfterIt) {
    TempDir dir;
    ScratchGame g(dir.path());
    sit_at_table(g);
    g.ui.status_popup.visible = true;
    bool failing = true;
    SaveStepHookGuard guard([&](SaveStep step) { return failing && step == SaveStep::Create ? ENOENT : 0; });
    g._auto_save_run();
    g.ui.status_popup.visible = false;
    g._set_log("购买了一份命契");
    g._auto_save_run();
    EXPECT_TRUE(g.ui.save_notice_label.visible);
    EXPECT_EQ(g.ui.save_notice_label.text,
              "进度暂时无法保存：找不到存档文件夹。游戏照常进行，下次存档时会再试。");
    failing = false;
    g._auto_save_run();
    EXPECT_FALSE(g.ui.save_notice_label.visible);
}

TEST(SaveStatus, EachReasonIsSaidInTheSameWords) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "进度暂时无法保存：找不到存档文件夹。游戏照常进行，下次存档时会再试。"},
        {ENOSPC, "进度暂时无法保存：磁盘空间不足。游戏照常进行，下次存档时会再试。"},
        {EROFS, "进度暂时无法保存：存档文件夹不能写入。游戏照常进行，下次存档时会再试。"},
        {EACCES, "进度暂时无法保存：存档文件夹不能写入。游戏照常进行，下次存档时会再试。"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScratchGame::_save_failure_text(err(c.error)), c.text);
}

}  // namespace
}  // namespace cindermoth

namespace cindermoth {
namespace {

TEST(SaveStatus, AnEndedRunsFailedFileIsNotCalledARecovery) {
    testing::TempDir dir;
    ScratchGame g(dir.path());
    sit_at_table(g);
    bool failing = true;
    testing::SaveStepHookGuard guard([&](SaveStep step) { return failing && step == SaveStep::Sync ? ENOSPC : 0; });
    g._auto_save_run();
    const std::string said = g.ui.log_label.text;
    // The run ends on the full disk: its file goes, nothing was written again.
    g._clear_run_save();
    EXPECT_EQ(g.ui.log_label.text, said);
    EXPECT_TRUE(g.ui.save_notice_label.visible);
    // The progress written at the run's end is the first write that works.
    failing = false;
    g._save_progress();
    EXPECT_EQ(g.ui.log_label.text, ScratchGame::SAVE_RECOVERED_TEXT);
}

}  // namespace
}  // namespace cindermoth

namespace cindermoth {
namespace {

// A save link into a drive that is not mounted: nothing is made in its
// place, the player hears of it, and the save goes through once it is back.
TEST(SaveStatus, ALinkIntoAMissingFolderIsAFailedSaveAndMakesNoFolder) {
    testing::TempDir root;
    const auto data = root.path() / "data";
    const auto drive = root.path() / "drive";
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink(drive / "saves" / "progress.cfg", data / ScratchGame::SAVE_FILE_NAME);
    ScratchGame g(data);
    g.meta_points = 12;
    g._save_progress();
    EXPECT_FALSE(std::filesystem::exists(drive));
    EXPECT_EQ(g.ui.save_notice_label.text, ScratchGame::_save_failure_text(err(ENOENT)));
    std::filesystem::create_directories(drive / "saves");
    g._save_progress();
    EXPECT_EQ(g.ui.log_label.text, ScratchGame::SAVE_RECOVERED_TEXT);
    EXPECT_TRUE(std::filesystem::is_regular_file(drive / "saves" / "progress.cfg"));
}

}  // namespace
}  // namespace cindermoth

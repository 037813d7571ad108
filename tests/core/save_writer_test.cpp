#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/config_file.h"
#include "core/platform/save_writer.h"
#include "save_faults.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::SaveStepHookGuard;
using testing::TempDir;

// A disk whose writes wait until the test lets them through.
class HeldDisk {
public:
    HeldDisk()
        : guard_([this](SaveStep step) {
              if (step != SaveStep::Write) return 0;
              std::unique_lock lock(mutex_);
              ++writes_started_;
              changed_.notify_all();
              // The bound only keeps a broken build from hanging the suite.
              changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
              return 0;
          }) {}
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool is_open() {
        std::lock_guard lock(mutex_);
        return open_;
    }
    void wait_for_writes(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return writes_started_ >= n; });
    }
    int writes_started() {
        std::lock_guard lock(mutex_);
        return writes_started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int writes_started_ = 0;
    SaveStepHookGuard guard_;
};

void sit_at_table(ScratchGame& g) {
    g.ui.game_root.visible = true;
    g.ui.menu_panel.visible = false;
    g.game_mode = "scratch";
    g.cell_values = {1, 2, 3, 4, 5, 6};
    g.revealed_cells.assign(6, false);
}

int64_t saved_gold(const std::filesystem::path& dir) {
    ScratchGame g(dir);
    return g._load_run_save() ? g.gold : -1;
}

TEST(SaveWriter, OnlyTheNewestWaitingSnapshotIsWritten) {
    SaveWriter writer(SaveWriter::Mode::Thread);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex m;
    std::vector<int> written;
    std::promise<void> first_started;
    writer.submit(0, [&] {
        first_started.set_value();
        released.wait();
        std::lock_guard lock(m);
        written.push_back(1);
        return std::error_code();
    });
    first_started.get_future().wait();
    for (int n = 2; n <= 6; ++n) {
        writer.submit(0, [&, n] {
            std::lock_guard lock(m);
            written.push_back(n);
            return std::error_code();
        });
    }
    writer.submit(1, [] { return std::make_error_code(std::errc::no_space_on_device); });
    release.set_value();
    writer.wait_idle();
    EXPECT_EQ(written, (std::vector<int>{1, 6}));
    const auto outcomes = writer.take_outcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].slot, 1);  // slots are served in the order they were first asked for
    EXPECT_EQ(outcomes[2].error, std::errc::no_space_on_device);
    EXPECT_TRUE(writer.take_outcomes().empty());
}

TEST(SaveWriter, APressDoesNotWaitForTheDisk) {
    TempDir dir;
    auto g = std::make_unique<ScratchGame>(dir.path());
    g->_start_save_thread();
    sit_at_table(*g);
    HeldDisk disk;
    g->gold = 1;
    g->_auto_save_run();
    disk.wait_for_writes(1);
    for (int64_t gold = 2; gold <= 5; ++gold) {
        g->gold = gold;
        g->_auto_save_run();
    }
    // Five save points went by while the first write was still held.
    EXPECT_FALSE(disk.is_open());
    EXPECT_EQ(disk.writes_started(), 1);
    // Quitting finishes the newest save before the game goes.
    disk.open();
    g.reset();
    EXPECT_EQ(saved_gold(dir.path()), 5);
    EXPECT_EQ(disk.writes_started(), 2);
}

TEST(SaveWriter, TheMenuAndANewRunWaitForTheLastWrite) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._start_save_thread();
    sit_at_table(g);
    {
        HeldDisk disk;
        g.gold = 7;
        g._auto_save_run();
        disk.wait_for_writes(1);
        // "回到门口" while the first save of the run is still on its way.
        auto menu = std::async(std::launch::async, [&] {
            g._show_menu();
            return g._has_run_save();
        });
        EXPECT_EQ(menu.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
            << "the menu was drawn before the save it offers was written";
        disk.open();
        EXPECT_TRUE(menu.get());
    }
    bool offered = false;
    for (const Entry& e : g.ui.menu_options.entries) offered = offered || e.text == "续局";
    EXPECT_TRUE(offered);

    // A new run removes the file; a snapshot still waiting must not bring it back.
    sit_at_table(g);
    {
        HeldDisk disk;
        g.gold = 8;
        g._auto_save_run();
        disk.wait_for_writes(1);
        g.gold = 9;
        g._auto_save_run();  // waits behind the held write
        disk.open();
        g._clear_run_save();
    }
    g._wait_for_saves();
    EXPECT_FALSE(std::filesystem::exists(g.RUN_SAVE_PATH()));
    EXPECT_FALSE(g._has_run_save());
}

TEST(SaveWriter, AFailureOnTheWriterThreadReachesThePlayer) {
    TempDir dir;
    ScratchGame g(dir.path());
    std::atomic<int> notices{0};
    g._start_save_thread([&] { ++notices; });
    sit_at_table(g);
    std::atomic<int> fault{ENOSPC};
    SaveStepHookGuard guard([&](SaveStep step) { return step == SaveStep::Write ? fault.load() : 0; });
    g.meta_points = 66;
    g._save_progress();
    g._wait_for_saves();
    EXPECT_GE(notices.load(), 1);
    g._collect_save_outcomes();
    EXPECT_EQ(g.ui.save_notice_label.text,
              ScratchGame::_save_failure_text(std::make_error_code(std::errc::no_space_on_device)));
    fault = 0;
    g._auto_save_run();
    g._wait_for_saves();
    g._collect_save_outcomes();
    EXPECT_EQ(g.ui.log_label.text, ScratchGame::SAVE_RECOVERED_TEXT);
    ScratchGame restarted(dir.path());
    restarted._load_progress();
    EXPECT_EQ(restarted.meta_points, 66);
}

// A FIFO put in the run file's place after the game wrote it: looking at it
// must not wait for a writer to open its other end. It is set aside like any
// file that is not ours, and the run is saved in its place.
TEST(SaveWriter, AFifoInPlaceOfTheRunFileDoesNotStopTheWriter) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._start_save_thread();
    sit_at_table(g);
    g.gold = 5;
    g._auto_save_run();
    g._wait_for_saves();
    const auto run_file = dir.path() / ScratchGame::RUN_SAVE_FILE_NAME;
    std::filesystem::remove(run_file);
    ASSERT_EQ(::mkfifo(run_file.c_str(), 0644), 0);
    g.gold = 6;
    auto saved = std::async(std::launch::async, [&] {
        g._auto_save_run();
        g._wait_for_saves();
    });
    if (saved.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // A broken build waits in open(); a writer at the other end lets it go.
        const int fd = ::open(run_file.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        saved.wait();
        FAIL() << "the writer waited on the FIFO";
    }
    EXPECT_EQ(saved_gold(dir.path()), 6);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(run_file)));
    auto aside = run_file;
    aside += ".unreadable-1";
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(aside)));
}

TEST(SaveWriter, AWriteThatThrowsIsAFailedSaveAndTheThreadGoesOn) {
    SaveWriter writer(SaveWriter::Mode::Thread);
    writer.submit(0, []() -> std::error_code { throw std::bad_alloc(); });
    writer.wait_idle();
    writer.submit(1, []() -> std::error_code {
        throw std::filesystem::filesystem_error("save",
                                                std::make_error_code(std::errc::read_only_file_system));
    });
    writer.wait_idle();
    writer.submit(0, [] { return std::error_code(); });
    writer.wait_idle();
    const auto outcomes = writer.take_outcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].error, std::make_error_code(std::errc::not_enough_memory));
    EXPECT_EQ(outcomes[1].error, std::make_error_code(std::errc::read_only_file_system));
    EXPECT_FALSE(outcomes[2].error);
}

// A child plays save points as fast as it can, each raising its gold and its
// 命运碎片 by one, and is killed at some instant. Whatever it left must load:
// the newest or an earlier complete file, never a broken one.
TEST(SaveWriter, AKillAtAnyInstantLeavesACompleteFile) {
    constexpr int kKills = 60;
    for (int round = 0; round < kKills; ++round) {
        TempDir dir;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ScratchGame g(dir.path());
            g._start_save_thread();
            sit_at_table(g);
            g.gold = 1;
            g.meta_points = 1;
            g._auto_save_run();
            g._save_progress();
            g._wait_for_saves();
            [[maybe_unused]] auto n = ::write(ready[1], "r", 1);
            for (int64_t i = 2; i < 1'000'000; ++i) {
                g.gold = i;
                g._auto_save_run();
                if (i % 3 == 0) {
                    g.meta_points = i;
                    g._save_progress();
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        // Spread the kills over the first milliseconds of saving.
        std::this_thread::sleep_for(std::chrono::microseconds((round * 397) % 6000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        ScratchGame resumed(dir.path());
        ASSERT_TRUE(resumed._load_run_save()) << "kill " << round;
        EXPECT_GE(resumed.gold, 1) << "kill " << round;
        resumed._load_progress();
        EXPECT_GE(resumed.meta_points, 1) << "kill " << round;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos)
                << entry.path() << " kill " << round;
        }
    }
}

}  // namespace
}  // namespace cindermoth

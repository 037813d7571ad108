// The simulator's store when the simulator is stopped or killed, and the
// command line's refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/scratch_store.h"
#include "sim/sim_runner.h"

// Plants store folders in the scratch base and starts real processes, then checks what is left on
// disk. The sweep test makes folders under the pids of an ended and a live process, some locked
// and some aged, and lets the creation of a new store decide which go. The signal test spawns the
// simulator, finds its store by the pid in the folder name and stops it once it has saved. The
// last test compares the parser's refusals word for word.
extern char** environ;

namespace cindermoth {
namespace {

namespace fs = std::filesystem;

// The pid of a child that has already ended: no process answers to it now.
pid_t ended_pid() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the stdio buffers that the child inherited from the test
    // process, so no test output is written twice.
    if (child == 0) ::_exit(0);
    // Until it is reaped, an ended child stays a zombie and its pid still answers.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void make_store(const fs::path& dir, bool old) {
    fs::create_directories(dir / "worker-0");
    std::ofstream(dir / "worker-0" / "cindermoth_run_save.cfg") << "[run]\n";
    // Set last, because creating worker-0 refreshes the modification time of dir.
    if (old) fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

TEST(SimStore, ANewStoreRemovesOnlyTheStoresOfToolsThatAreGone) {
    const fs::path base = scratch_store_base();
    const std::string dead = std::to_string(ended_pid());
    const std::string alive = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool held, old;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"cindermoth-sim-pid" + dead + "-1-2", false, false, true},     // killed a moment ago
        {"cindermoth-sim-pid" + dead + "-3-4", false, true, true},      // killed long ago
        {"cindermoth-sim-pid" + dead + "-5-6", true, true, false},      // locked: alive elsewhere
        {"cindermoth-sim-pid" + alive + "-7-8", true, true, false},     // in use
        {"cindermoth-sim-pid" + alive + "-9-10", false, false, false},  // being made this instant
        {"cindermoth-sim-pid" + alive + "-11", false, true, true},      // its pid is someone else's now
        {"cindermoth-fuzz-" + dead, false, true, false},                // not the simulator's
        {"cindermoth-sim-pidnotes-" + dead, false, true, false},        // no pid: not a store
        {"cindermoth-sim-" + dead + "-12", false, true, false},  // an older build's: nothing to judge by
    };
    // Held until the test ends, so the locks are still in force when the new store is made below.
    std::vector<std::unique_ptr<ScratchStoreLock>> locks;
    for (const Case& c : cases) {
        fs::remove_all(base / c.name);
        make_store(base / c.name, c.old);
        if (c.held) {
            locks.push_back(std::make_unique<ScratchStoreLock>(base / c.name));
            ASSERT_TRUE(locks.back()->held());
            // Aged again after locking, so that nothing the lock does inside the folder can make
            // it look new. The case then shows that the lock alone protects an old store.
            if (c.old)
                fs::last_write_time(base / c.name,
                                    fs::file_time_type::clock::now() - std::chrono::minutes(5));
        }
    }
    {
        // Making a store is what sets off the sweep; the inner scope ends it before the folders
        // are checked.
        const sim::SimStore store;
        EXPECT_EQ(store.path().filename().string().rfind("cindermoth-sim-pid" + alive + "-", 0), 0u)
            << store.path();
    }
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(base / c.name), !c.removed) << c.name;
        fs::remove_all(base / c.name);
    }

    // The fuzzers sweep their own the same way.
    make_store(base / ("cindermoth-fuzz-" + dead), false);
    // At least one, not exactly one: the base is shared, and stores left by other fuzzer runs may
    // be swept in the same call.
    EXPECT_GE(remove_abandoned_scratch_stores(base, "cindermoth-fuzz-"), 1);
    EXPECT_FALSE(fs::exists(base / ("cindermoth-fuzz-" + dead)));
}

std::optional<fs::path> store_of(pid_t pid) {
    std::error_code ec;
    // The closing dash keeps pid 12 from matching a store of pid 123.
    const std::string prefix = std::string(sim::kSimStorePrefix) + std::to_string(pid) + "-";
    for (const auto& entry : fs::directory_iterator(scratch_store_base(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
    }
    return std::nullopt;
}

TEST(SimStore, AStopSignalRemovesTheStoreAndEndsAsTheSignalWould) {
#ifndef CINDERMOTH_SIM_EXE
    GTEST_SKIP() << "built without the simulator program";
#else
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        // So many trials keep the simulator busy long after its first save, so the signal meets a
        // running program.
        std::vector<std::string> args = {CINDERMOTH_SIM_EXE, "--trials", "100000", "--seed", "1",
                                         "--threads",        "2"};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn;
        // the list ends with a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Stop it once it has saved: its workers are writing then.
        std::optional<fs::path> store;
        bool saving = false;
        // Polls every 10 ms, at most 6000 times, so it gives up after about a minute.
        for (int wait = 0; wait < 6000 && !saving; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!store) store = store_of(child);
            std::error_code ec;
            saving =
                store && fs::is_directory(*store / "worker-0", ec) && !fs::is_empty(*store / "worker-0", ec);
        }
        ASSERT_TRUE(saving) << "the simulator never saved";
        ASSERT_EQ(::kill(child, sig), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die of the signal itself. Cleaning up and then calling exit would remove
        // the store too, but would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(fs::exists(*store)) << *store;
    }
#endif
}

TEST(SimArgs, RefusalsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The first seed is 2^64, one more than the largest accepted. Repeats are refused across both
    // spellings, and even when the two values agree, as with --trials=3 and --trials 3.
    const std::vector<Case> cases = {
        {{"--seed", "18446744073709551616"}, "种子太大：18446744073709551616（最大为18446744073709551615）"},
        {{"--seed=99999999999999999999999"}, "种子太大：99999999999999999999999（最大为18446744073709551615）"},
        {{"--seed", "-5"}, "种子必须是不小于0的整数：-5"},
        {{"--seed", "12a"}, "种子必须是不小于0的整数：12a"},
        {{"--seed", "1", "--seed", "2"}, "--seed 只能指定一次"},
        {{"--trials=3", "--threads", "2", "--trials", "3"}, "--trials 只能指定一次"},
        {{"--threads", "2", "--threads=2"}, "--threads 只能指定一次"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        EXPECT_EQ(sim::parse_args(c.args).error, c.error) << label;
    }
}

}  // namespace
}  // namespace cindermoth

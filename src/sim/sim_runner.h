#pragma once
// Runs the simulator's suite over several threads, each with a game object
// of its own in a store of its own, and reads the command line of
// cindermoth-sim. The summary does not depend on how many threads played it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/scratch_store.h"

namespace cindermoth::sim {

// A fresh directory for the simulator's game objects, removed with the
// object: the runs delete and rewrite their run and progress files, and they
// must never touch the player's. Named after the process and locked while it
// lives, so that a new store first removes those of simulators that were
// killed before they could remove their own.
class SimStore {
  public:
    SimStore();
    ~SimStore();
    SimStore(const SimStore&) = delete;
    SimStore& operator=(const SimStore&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::unique_ptr<ScratchStoreLock> lock_;
};

// What every store's name begins with, before the owner's pid. Older builds
// named their stores "cindermoth-sim-<number>-<number>", without a pid to
// judge them by; those are left alone.
inline constexpr std::string_view kSimStorePrefix = "cindermoth-sim-pid";

// From here on, Ctrl-C, SIGTERM and SIGHUP remove `store` and then end the
// process as the signal would have. Call it before any other thread starts:
// the signals are blocked in every thread and taken by a watcher thread, so
// that the removal runs as ordinary code, not in a signal handler.
void remove_store_on_signals(const std::filesystem::path& store);

struct SuiteOptions {
    int64_t trials = 20;           // runs per difficulty and profile
    std::optional<uint64_t> seed;  // seeds the process-wide source: reproducible runs
    int64_t threads = 1;           // one game object per thread
};

// The same summary as DifficultyFastSim::run_suite, played in the given store.
Json run_suite(const SuiteOptions& options, const std::filesystem::path& store);

struct ParsedArgs {
    SuiteOptions options;
    bool show_help = false;
    std::string error;  // non-empty when the command line was refused
};
ParsedArgs parse_args(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace cindermoth::sim

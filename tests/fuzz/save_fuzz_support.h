#pragma once
// Shared by the save-file fuzzers: one scratch data directory per process, on
// a memory file system when there is one, since every save syncs to disk.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/platform/scratch_store.h"

namespace cindermoth::fuzz {

// Removed again when the fuzzer exits normally. A crash leaves it for a look,
// and so does a stop (Ctrl-C, a time limit), since the fuzzing engine ends
// the process itself; the next fuzzer to start removes the folders of those
// that are gone.
struct ScratchDir {
    std::filesystem::path path;
    std::unique_ptr<ScratchStoreLock> lock;
    ScratchDir() {
        std::error_code ec;
        const std::filesystem::path base = scratch_store_base();
        remove_abandoned_scratch_stores(base, "cindermoth-fuzz-");
        path = base / ("cindermoth-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ec);
        lock = std::make_unique<ScratchStoreLock>(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::filesystem::path& data_dir() {
    static const ScratchDir dir;
    return dir.path;
}

// Starts every input from an empty directory: no backup or set-aside copy of
// an earlier input may take part.
inline void reset_dir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir(), ec)) {
        std::filesystem::remove(entry.path(), ec);
    }
}

inline void write_input(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A broken invariant is a finding: stop the way a crash would.
#define CINDERMOTH_FUZZ_CHECK(cond)                                                   \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

}  // namespace cindermoth::fuzz

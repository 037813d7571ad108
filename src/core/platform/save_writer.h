#pragma once
// Saves off the press path. The caller hands over a complete snapshot of a
// file and goes on; a writer thread writes it (atomically, as ever). While a
// write is under way, newer snapshots of the same file replace each other,
// so only the newest is written next: a burst of presses on a slow disk costs
// one write, not one per press. Nothing is silent: each write's outcome waits
// for the owner to take it, and a notice tells it when one is ready.
//
// Inline mode writes on the caller's thread at once, for tests and tools that
// read the files right after a save.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace cindermoth {

class SaveWriter {
public:
    // Writes one snapshot; the error is empty when the file is on disk.
    using Write = std::function<std::error_code()>;
    struct Outcome {
        int slot;
        std::error_code error;
    };
    enum class Mode { Inline, Thread };

    explicit SaveWriter(Mode mode);
    // Writes whatever is still pending, then stops.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    Mode mode() const { return mode_; }

    // Queues a snapshot for `slot` (one slot per file, 0 to kSlots - 1). A
    // snapshot of the same slot that has not started yet is replaced.
    void submit(int slot, Write write);
    // Forgets a snapshot of `slot` that has not started yet.
    void drop_pending(int slot);
    // Returns once nothing is pending or being written.
    void wait_idle();
    // The outcomes of finished writes, oldest first, since the last call.
    std::vector<Outcome> take_outcomes();
    // Called on the writer's thread after each write; keep it short and
    // thread-safe (post a message to the owner's thread).
    void set_on_written(std::function<void()> notice);

    // Runs one write; an exception it throws comes back as its error.
    static std::error_code attempt(const Write& write) noexcept;

    static constexpr int kSlots = 4;

private:
    void run();
    bool has_pending() const;

    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Write pending_[kSlots];
    uint64_t pending_order_[kSlots] = {};
    uint64_t next_order_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<Write> replaced_;
    std::vector<Outcome> outcomes_;
    std::function<void()> notice_;
    std::thread thread_;
};

}  // namespace cindermoth

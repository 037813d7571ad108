#include "core/platform/save_writer.h"

#include <cerrno>
#include <new>
#include <utility>

namespace cindermoth {

std::error_code SaveWriter::attempt(const Write& write) noexcept {
    // A write that throws (out of memory, a file-system error) is a failed
    // save like any other: the pending ones behind it still get written.
    try {
        return write();
    } catch (const std::system_error& e) {
        return e.code() ? e.code() : std::error_code(EIO, std::generic_category());
    } catch (const std::bad_alloc&) {
        return {ENOMEM, std::generic_category()};
    } catch (...) {
        return {EIO, std::generic_category()};
    }
}

SaveWriter::SaveWriter(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    if (mode_ != Mode::Thread) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        notice_ = nullptr;
    }
    wake_.notify_all();
    thread_.join();
}

bool SaveWriter::has_pending() const {
    for (const Write& w : pending_) {
        if (w) return true;
    }
    return false;
}

void SaveWriter::submit(int slot, Write write) {
    if (slot < 0 || slot >= kSlots || !write) return;
    if (mode_ == Mode::Inline) {
        const std::error_code error = attempt(write);
        std::lock_guard lock(mutex_);
        outcomes_.push_back({slot, error});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A newer snapshot replaces one not yet started, but keeps its place.
        if (!pending_[slot]) pending_order_[slot] = next_order_++;
        std::swap(pending_[slot], write);
        // Freeing the replaced snapshot is the writer's work too: on a slow
        // disk every press replaces one, and the press should not pay for it.
        if (write) replaced_.push_back(std::move(write));
    }
    wake_.notify_one();
}

void SaveWriter::drop_pending(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    std::lock_guard lock(mutex_);
    pending_[slot] = nullptr;
    if (!writing_ && !has_pending()) idle_.notify_all();
}

void SaveWriter::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !has_pending(); });
}

std::vector<SaveWriter::Outcome> SaveWriter::take_outcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void SaveWriter::set_on_written(std::function<void()> notice) {
    std::lock_guard lock(mutex_);
    notice_ = std::move(notice);
}

void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || has_pending() || !replaced_.empty(); });
        if (!replaced_.empty()) {
            std::vector<Write> old = std::exchange(replaced_, {});
            lock.unlock();
            old.clear();
            lock.lock();
        }
        if (!has_pending()) {
            if (stopping_) return;  // everything is written
            continue;
        }
        int slot = -1;
        for (int i = 0; i < kSlots; ++i) {
            if (pending_[i] && (slot < 0 || pending_order_[i] < pending_order_[slot])) slot = i;
        }
        Write write = std::move(pending_[slot]);
        pending_[slot] = nullptr;
        writing_ = true;
        lock.unlock();
        const std::error_code error = attempt(write);
        lock.lock();
        outcomes_.push_back({slot, error});
        const std::function<void()> notice = notice_;
        if (notice) {
            lock.unlock();
            notice();
            lock.lock();
        }
        // Idle only once the notice has gone out: whoever waits for the last
        // write may count on having been told of it.
        writing_ = false;
        if (!has_pending()) idle_.notify_all();
    }
}

}  // namespace cindermoth

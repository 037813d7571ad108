#pragma once
// One copy of the game at a time owns the data folder. A second copy that
// saved over the first would write its stale progress over the newer one and
// replace or delete the other's run file, so it must not touch the files.
//
// The lock is an advisory lock on "<dir>/cindermoth.lock", held for the life
// of the object. The kernel drops it when the holder exits in any way, so a
// copy that crashed never leaves a lock that keeps the game shut.

#include <filesystem>

namespace cindermoth {

class DataFolderLock {
public:
    enum class State {
        Held,         // this copy owns the folder
        HeldByOther,  // another copy of the game is open on it
        Unavailable,  // no lock could be made at all (the folder cannot be written)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder's lock. Once it is held, what a killed save of an
    // earlier copy left behind is cleared away: nobody else writes here.
    State acquire(const std::filesystem::path& dir);
    bool held() const { return fd_ >= 0; }
    void release();

    static constexpr const char* kFileName = "cindermoth.lock";

private:
    int fd_ = -1;
};

}  // namespace cindermoth

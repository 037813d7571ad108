#pragma once
// One copy of the game at a time owns the data folder. A second copy that
// saved over the first would write its stale progress over the newer one and
// replace or delete the other's run file, so it must not touch the files.
//
// The lock is an advisory lock on "<dir>/cindermoth.lock", held for the life
// of the object. The kernel drops it when the holder exits in any way, so a
// copy that crashed never leaves a lock that keeps the game shut. A lock file
// this account may not write (another account made it) is locked read-only.
// A save that is a link is written where its target is, so the folder of the
// target is locked the same way: two data folders whose saves link to one
// file exclude each other.
//
// Where the file system refuses system locks, the lock is a file created
// exclusively, "<dir>/cindermoth.pid", holding the holder's process id; one
// whose process is gone is stale and taken over. It guards against a second
// copy on this computer, not one on another computer sharing the folder.

#include <array>
#include <filesystem>
#include <vector>

namespace cindermoth {

class DataFolderLock {
  public:
    enum class State {
        Held,         // this copy owns the folder
        HeldByOther,  // another copy of the game is open on it
        Unavailable,  // no lock could be made at all (the folder cannot be written)
    };

    // The save files whose links lead the lock to other folders.
    static constexpr std::array<const char*, 2> kSaveFiles = {"cindermoth_save.cfg",
                                                              "cindermoth_run_save.cfg"};

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder's lock, and that of every folder a save links into.
    // Once they are held, what a killed save of an earlier copy left behind
    // is cleared away: nobody else writes there.
    State acquire(const std::filesystem::path& dir);
    // Whether the data folder itself is held.
    bool held() const { return held_; }
    void release();

    static constexpr const char* kFileName = "cindermoth.lock";
    static constexpr const char* kPidFileName = "cindermoth.pid";

  private:
    // One folder's lock: a locked descriptor, or the pid file made for it.
    struct Hold {
        int fd = -1;
        std::filesystem::path pid_file;
    };
    State hold_folder(const std::filesystem::path& folder);

    std::vector<Hold> holds_;
    bool held_ = false;
};

}  // namespace cindermoth

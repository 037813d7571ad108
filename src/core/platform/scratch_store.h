#pragma once
// Scratch folders that a tool (the simulator, the save-file fuzzers) keeps
// for itself while it runs: on a memory file system where there is one, named
// "<prefix><pid>-...", and locked (a lock on the folder itself, so the folder
// stays empty) for as long as the owner lives. A tool that was killed cannot
// remove its folder; the next start of any of them removes the folders whose
// owner is gone.

#include <filesystem>
#include <string_view>

namespace cindermoth {

// "/dev/shm" when it can be written, else the system's temporary folder.
std::filesystem::path scratch_store_base();

// The lock that marks a store as in use, held for the object's life; it ends
// with the process however the process ends.
class ScratchStoreLock {
  public:
    explicit ScratchStoreLock(const std::filesystem::path& dir);
    ~ScratchStoreLock();
    ScratchStoreLock(const ScratchStoreLock&) = delete;
    ScratchStoreLock& operator=(const ScratchStoreLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Removes every folder in `base` named "<prefix><pid>" or "<prefix><pid>-..."
// whose owner is gone: nobody holds its lock, and no process has that pid or
// (a pid used again since) the folder has been left alone for a minute. A
// folder whose pid lives and that is that new is being made this instant, its
// lock not yet taken. Another user's or a locked folder is never touched.
// Returns how many were removed.
int remove_abandoned_scratch_stores(const std::filesystem::path& base, std::string_view prefix);

}  // namespace cindermoth

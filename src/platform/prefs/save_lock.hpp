#pragma once
// One run at a time per save file: an exclusive hold on a lock file beside the save ("FILE-lock",
// named like SQLite's own side files), taken before the save is read and kept while it is open.
//
// The hold is an flock(2) lock, which belongs to one open file: a second hold is refused whether it
// comes from another process or from this one, and the kernel drops the lock when its process
// ends, however it ends, so a killed run never leaves the save locked (its lock file stays behind,
// unheld, and the next hold takes it over). The lock is on a file of its own because closing any
// descriptor of the save itself would drop the POSIX locks SQLite keeps on it. The file holds the
// holder's process id, which a refusal quotes.
//
//     SaveLock hold("save.db");  // throws SaveInUseError while another run holds it
#include <string>

#include "platform/prefs/storage_error.hpp"

namespace Platform {

// The save is held by another open store, in this process or another.
class SaveInUseError final : public StorageError {
    using StorageError::StorageError;
};

class SaveLock {
  public:
    // Holds the save `path`. Throws SaveInUseError while another hold exists, and StorageError
    // naming the save when the lock file cannot be made (a missing or read-only folder).
    explicit SaveLock(const std::string& savePath);
    // Removes the lock file, then lets go.
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    static std::string LockPathOf(const std::string& savePath) { return savePath + "-lock"; }

  private:
    std::string lockPath_;
    int fd_ = -1;
};

}  // namespace Platform

#include "platform/prefs/save_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace Platform {
namespace {

// The process id the holder noted in the lock file, as a refusal quotes it; empty when unreadable.
std::string Holder(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    std::string_view pid(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos) return {};
    return " (process " + std::string(pid) + ")";
}

}  // namespace

SaveLock::SaveLock(const std::string& savePath) : lockPath_(LockPathOf(savePath)) {
    const std::string quoted = "'" + savePath + "'";
    // A holder that lets go removes the file it held, so a file taken over must still be the one
    // at the path once it is held; otherwise take the new one.
    for (;;) {
        const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (fd < 0) {
            const int error = errno;
            throw StorageError(
                "Cannot open preference file " + quoted + ": " +
                (error == ENOENT ? std::string("its folder does not exist")
                                 : "cannot make its lock file '" + lockPath_ + "': " + std::strerror(error)));
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            const std::string holder = error == EWOULDBLOCK ? Holder(fd) : std::string();
            close(fd);
            if (error == EINTR) continue;
            if (error == EWOULDBLOCK)
                throw SaveInUseError("Cannot open preference file " + quoted + ": another run holds it" +
                                     holder + "; one run at a time may use a save");
            throw StorageError("Cannot open preference file " + quoted + ": cannot lock '" + lockPath_ +
                               "': " + std::strerror(error));
        }
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && stat(lockPath_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            break;
        }
        close(fd);
    }
    // Without the note the hold still stands; only a refusal's wording loses the process id.
    const std::string pid = std::to_string(getpid()) + "\n";
    [[maybe_unused]] const bool noted =
        ftruncate(fd_, 0) == 0 && pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
}

SaveLock::~SaveLock() {
    if (fd_ < 0) return;
    unlink(lockPath_.c_str());
    close(fd_);
}

}  // namespace Platform

/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open while the
 * lock is held. The holder writes its process id into the file, which a refused copy reads to name
 * it in the message.
 */
#include "engine/io/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

std::string DataFolderLock::InUseMessage(const std::string& dir, pid_t holder) {
    std::string who = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
    return "the data folder " + dir + " is in use by another copy of the game" + who +
           "; only one copy may run on a data folder: close the other one, or give this one another "
           "folder with --data-dir";
}

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& dir, const char* fileName) {
    // A second descriptor on the same file conflicts even within one process, so an earlier lock
    // goes first.
    Release();
    holder_ = 0;
    error_.clear();
    std::string path = (std::filesystem::path(dir) / fileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access, so an existing file that can only be read still serves.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because pread and close may change errno.
        int err = errno;
        char buf[32] = {};
        // The last byte stays zero to end the text for strtol: "4711\n" gives 4711, an empty file
        // leaves 0.
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n > 0) holder_ = static_cast<pid_t>(std::strtol(buf, nullptr, 10));
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::InUse;
        error_ = std::strerror(err);
        return Result::Unavailable;
    }
    // Who holds it, for the message of the copy that is refused.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // A lock file that cannot be written still locks.
    }
    fd_ = fd;
    return Result::Held;
}

}  // namespace engine

#pragma once
// One game per data folder: an exclusive lock on the folder's "game.lock",
// held for the life of this object. Other programs that own a folder (the dev
// services' store) take the same kind of lock under a file name of their own. A second copy of the game on the same
// folder cannot take it and refuses to start, so that two copies never write
// over each other's progress. The operator's tools that only read a folder do
// not take it. The lock goes with the process: a killed game leaves nothing
// behind that blocks the next start.
#include <sys/types.h>

#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Result {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // no lock file can be made (a read-only folder): nothing can be written either
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Result Acquire(const std::string& dir, const char* fileName = kFileName);
    void Release();
    // The process that holds the folder, as it wrote itself into the lock file
    // (0 when unknown); set when Acquire answered InUse.
    pid_t holder() const { return holder_; }
    const std::string& error() const { return error_; }

    static constexpr const char* kFileName = "game.lock";
    // Exit status of a program that refuses to start on a folder in use.
    static constexpr int kInUseExitStatus = 3;
    // The message for a folder in use.
    static std::string InUseMessage(const std::string& dir, pid_t holder);

private:
    int fd_ = -1;
    pid_t holder_ = 0;
    std::string error_;
};

}  // namespace engine

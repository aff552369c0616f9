#pragma once
// The preference store's writer: a thread of its own that commits the queued
// changes to the SQLite file, so that the frame never waits for the disk.
//
// Rules:
// - Changes are committed in the order they were made. Everything queued when
//   the writer starts a commit goes into one transaction, so every state that
//   reaches the disk is the state after some prefix of the changes made.
// - A newer change of a key that is queued before the older one was committed
//   replaces it: the older value is never written at all, so it cannot land
//   after the newer one.
// - Each commit is synced (WAL journal, full sync) before the next begins.
// - Flush() with the writer idle commits on the caller's thread.
// - A commit that fails (a full disk, an I/O error) is rolled back and its
//   changes stay queued, under any newer ones; the writer tries again after a
//   pause that grows from half a second to eight, or at once on Flush().
//
// A kill therefore loses only the changes made since the last commit finished:
// the writer begins a commit as soon as something is queued, so that is the
// changes of the frames during one sync (a frame or two on a desktop disk).
//
// Where there are no threads (a browser page), writers commit inline instead:
// nothing runs on its own, and each Flush() (the page calls it after every
// frame) commits what is queued on the caller's thread, then tells the
// listener, which carries the file on to lasting storage.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::prefs {

// The value's type as stored in the type column.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// One change of one key: a value to store, or the key to delete.
struct Change {
    std::string key;
    bool erase = false;
    ValueType type = ValueType::Int;
    int i = 0;
    double f = 0;
    std::string s;
};

// Changes not yet committed, oldest first, at most one per key.
class Batch {
public:
    // Queues a change; a queued change of the same key is replaced.
    void Put(Change c);
    // Every key deleted: drops what is queued and clears the table first.
    void ClearAll();
    // Puts the newer batch on top of this one (its changes win).
    void Merge(Batch&& newer);
    bool empty() const { return changes_.empty() && !clearFirst_; }
    size_t size() const { return changes_.size(); }
    bool clearFirst() const { return clearFirst_; }
    const std::vector<Change>& changes() const { return changes_; }

private:
    std::vector<Change> changes_;
    std::unordered_map<std::string, size_t> index_;
    bool clearFirst_ = false;
};

class PrefsWriter {
public:
    // Takes over an open connection whose table exists; starts the thread
    // unless writers commit inline.
    explicit PrefsWriter(sqlite3* db);
    // on: writers made from now on commit inside Flush(), with no thread, and
    // call afterCommit (may be empty) on the caller's thread after each commit.
    // off: each writer has its thread again (the default).
    static void CommitInline(bool on, std::function<void()> afterCommit = {});
    // Makes one last attempt at what is queued, then closes the connection.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    void Put(Change c);
    void ClearAll();
    // Waits until everything queued is committed (true) or an attempt made
    // meanwhile fails (false); a writer waiting to try again tries at once.
    // False at once while writes are held.
    bool Flush();
    // While held, nothing is committed (tests make the queue's state certain).
    void Hold(bool on);

    struct Status {
        bool failing = false;  // the last attempt failed; its changes are queued
        std::string error;     // of the last failed attempt
        int code = 0;          // its SQLite result code (SQLITE_FULL for a full disk)
        uint64_t commits = 0;
        uint64_t failures = 0;
        size_t pending = 0;  // changes queued or being committed
    };
    Status GetStatus();
    // Whether the writer's thread is committing, or has changes queued that it
    // is about to take; false with writers inline, while held or failing.
    bool Busy();
    // Count of failed attempts so far, read without the lock.
    uint64_t Failures() const { return failures_.load(std::memory_order_relaxed); }
    bool Failing() const { return failing_.load(std::memory_order_relaxed); }

private:
    void Run();
    // Commits what is queued (the lock is let go meanwhile) and books the
    // outcome; on the writer's thread, or on a flushing caller's while the
    // writer is idle. The connection is used by one thread at a time: whoever
    // set committing_.
    void CommitQueued(std::unique_lock<std::mutex>& lock);
    bool Commit(const Batch& batch, std::string& error, int& code);
    bool Exec(const char* sql, std::string& error);

    sqlite3* db_;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;

    std::mutex m_;
    std::condition_variable wake_;  // the writer waits for work
    std::condition_variable done_;  // Flush waits for the writer
    Batch pending_;
    size_t inFlight_ = 0;  // changes in the commit running now
    bool committing_ = false;
    uint64_t attempts_ = 0;       // commits begun, numbered from 1
    uint64_t lastFailed_ = 0;     // the number of the last one that failed
    bool stop_ = false;
    bool hold_ = false;
    bool tryNow_ = false;
    std::string error_;
    int code_ = 0;
    uint64_t commits_ = 0;
    std::atomic<uint64_t> failures_{0};
    std::atomic<bool> failing_{false};
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::milliseconds pause_{kFirstPause};
    std::thread thread_;
    bool inline_ = false;
    std::function<void()> afterCommit_;

    static constexpr std::chrono::milliseconds kFirstPause{500};
    static constexpr std::chrono::milliseconds kLongestPause{8000};
};

}  // namespace engine::prefs

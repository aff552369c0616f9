#include "engine/io/prefs_writer.h"

#include <utility>

namespace engine::prefs {
namespace {

void BindBlob(sqlite3_stmt* s, int index, const std::string& bytes) {
    // A null pointer would bind NULL; an empty text is a zero-length blob.
    if (bytes.empty()) {
        sqlite3_bind_zeroblob(s, index, 0);
    } else {
        // SQLITE_STATIC makes no copy, so bytes must outlive the step; the batch held by Run()
        // does.
        sqlite3_bind_blob64(s, index, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
}

// Runs a prepared statement to its end, then resets it.
bool Step(sqlite3* db, sqlite3_stmt* s, std::string& error) {
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    // The message is read before the reset, since later calls on the connection may replace it.
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_reset(s);
    // A reset keeps the bindings, which would still point into the batch's strings.
    sqlite3_clear_bindings(s);
    return ok;
}

// Whether writers commit inline, and whom they tell (set once at start).
struct InlineSetting {
    bool on = false;
    std::function<void()> afterCommit;
};
InlineSetting& Inline() {
    static InlineSetting setting;
    return setting;
}

}  // namespace

void PrefsWriter::CommitInline(bool on, std::function<void()> afterCommit) {
    Inline() = {on, on ? std::move(afterCommit) : std::function<void()>()};
}

// A replaced change keeps the older one's place: a=1, b=2, a=3 leaves a=3, b=2. One transaction
// holds both, so the order does not show on disk.
void Batch::Put(Change c) {
    if (auto it = index_.find(c.key); it != index_.end()) {
        changes_[it->second] = std::move(c);
        return;
    }
    index_.emplace(c.key, changes_.size());
    changes_.push_back(std::move(c));
}

// The flag is needed because rows committed earlier are still in the table; it also makes a batch
// without changes count as not empty.
void Batch::ClearAll() {
    changes_.clear();
    index_.clear();
    clearFirst_ = true;
}

// A newer clear makes everything here moot. Otherwise this batch's own clear flag stays, so a
// delete-all that failed still runs before the newer values.
void Batch::Merge(Batch&& newer) {
    if (newer.clearFirst_) {
        *this = std::move(newer);
        return;
    }
    for (Change& c : newer.changes_) Put(std::move(c));
}

PrefsWriter::PrefsWriter(sqlite3* db) : db_(db) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&set_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&del_, "DELETE FROM prefs WHERE key = ?1"},
        {&delAll_, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements)
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    inline_ = Inline().on;
    afterCommit_ = Inline().afterCommit;
    if (!inline_) thread_ = std::thread([this] { Run(); });
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
        tryNow_ = true;
    }
    wake_.notify_all();
    if (inline_) {
        std::unique_lock lock(m_);
        if (!pending_.empty()) CommitQueued(lock);
    } else {
        thread_.join();
    }
    for (sqlite3_stmt* s : {set_, del_, delAll_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

void PrefsWriter::Put(Change c) {
    {
        std::lock_guard lock(m_);
        pending_.Put(std::move(c));
    }
    wake_.notify_one();
}

void PrefsWriter::ClearAll() {
    {
        std::lock_guard lock(m_);
        pending_.ClearAll();
    }
    wake_.notify_one();
}

bool PrefsWriter::Flush() {
    std::unique_lock lock(m_);
    if (hold_) return pending_.empty() && !committing_;
    if (inline_) {
        if (!pending_.empty()) CommitQueued(lock);
        return pending_.empty() && !failing_.load();
    }
    // Only an attempt begun after this call answers it: one the writer began
    // before may fail on what was true then (a disk that has had room since),
    // and the writer tries again at once for this call.
    const uint64_t begunBefore = attempts_;
    // With the writer idle the caller commits what is queued itself: waking the
    // writer and waiting for it would only add two switches between threads.
    if (!committing_ && !pending_.empty() && !stop_) {
        CommitQueued(lock);
        if (lastFailed_ > begunBefore) return false;
    }
    tryNow_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return (pending_.empty() && !committing_) || lastFailed_ > begunBefore || stop_; });
    return pending_.empty() && !committing_ && !failing_.load();
}

void PrefsWriter::Hold(bool on) {
    {
        std::lock_guard lock(m_);
        hold_ = on;
    }
    wake_.notify_one();
}

bool PrefsWriter::Busy() {
    std::lock_guard lock(m_);
    return !inline_ && !hold_ && !failing_.load() && (committing_ || !pending_.empty());
}

PrefsWriter::Status PrefsWriter::GetStatus() {
    std::lock_guard lock(m_);
    Status s;
    s.failing = failing_.load();
    s.error = error_;
    s.code = code_;
    s.commits = commits_;
    s.failures = failures_.load();
    s.pending = pending_.size() + inFlight_;
    return s;
}

void PrefsWriter::Run() {
    std::unique_lock lock(m_);
    for (;;) {
        if (stop_ && pending_.empty()) break;
        bool due = !failing_.load() || tryNow_ || std::chrono::steady_clock::now() >= retryAt_;
        // A flushing caller may be committing: the connection is its meanwhile.
        bool ready = !pending_.empty() && !committing_ && (stop_ || (!hold_ && due));
        if (!ready) {
            if (!pending_.empty() && !hold_ && !due) {
                wake_.wait_until(lock, retryAt_);
            } else {
                wake_.wait(lock);
            }
            continue;
        }
        CommitQueued(lock);
        if (stop_) break;  // the last attempt is made; what failed in it is lost
    }
    done_.notify_all();
}

void PrefsWriter::CommitQueued(std::unique_lock<std::mutex>& lock) {
    Batch batch = std::exchange(pending_, Batch{});
    inFlight_ = batch.size();
    committing_ = true;
    const uint64_t attempt = ++attempts_;
    tryNow_ = false;
    lock.unlock();
    std::string error;
    int code = SQLITE_OK;
    bool ok = Commit(batch, error, code);
    lock.lock();
    committing_ = false;
    inFlight_ = 0;
    if (ok) {
        ++commits_;
        failing_.store(false);
        pause_ = kFirstPause;
        if (inline_ && afterCommit_) afterCommit_();
    } else {
        // Kept for the next attempt, under whatever was queued meanwhile.
        batch.Merge(std::exchange(pending_, Batch{}));
        pending_ = std::move(batch);
        error_ = error;
        code_ = code;
        failing_.store(true);
        failures_.fetch_add(1);
        lastFailed_ = attempt;
        retryAt_ = std::chrono::steady_clock::now() + pause_;
        pause_ = std::min(pause_ * 2, kLongestPause);
    }
    done_.notify_all();
    wake_.notify_one();  // the writer may have work queued meanwhile
}

bool PrefsWriter::Exec(const char* sql, std::string& error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

bool PrefsWriter::Commit(const Batch& batch, std::string& error, int& code) {
    if (!set_ || !del_ || !delAll_) {
        error = "the store's statements could not be prepared";
        return false;
    }
    bool ok = Exec("BEGIN IMMEDIATE", error);
    if (ok && batch.clearFirst()) ok = Step(db_, delAll_, error);
    for (const Change& c : batch.changes()) {
        if (!ok) break;
        if (c.erase) {
            BindBlob(del_, 1, c.key);
            ok = Step(db_, del_, error);
            continue;
        }
        BindBlob(set_, 1, c.key);
        sqlite3_bind_int(set_, 2, static_cast<int>(c.type));
        if (c.type == ValueType::Int) {
            sqlite3_bind_int(set_, 3, c.i);
        } else if (c.type == ValueType::Float) {
            sqlite3_bind_double(set_, 3, c.f);
        } else {
            BindBlob(set_, 3, c.s);
        }
        ok = Step(db_, set_, error);
    }
    if (ok) ok = Exec("COMMIT", error);
    if (!ok) code = sqlite3_errcode(db_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        Exec("ROLLBACK", ignored);
    }
    return ok;
}

}  // namespace engine::prefs

#include "engine/io/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/io/prefs_writer.h"
#include "engine/sys/clock.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs::Change;
using prefs::ValueType;

// Keys and string values are stored as blobs so that any bytes (embedded
// zeros, invalid UTF-8) come back exactly; blobs compare and sort bytewise.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

// The bytes are valid only until the next step or finalize, so they are copied. The blob is
// fetched before its length because fetching may convert the column. SQLite gives a null pointer
// for a zero-length blob as well as for NULL; both become an empty string.
std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    int n = sqlite3_column_bytes(s, column);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// A value as the store holds it.
struct Value {
    // Tells which one of i, f and s counts; the other two keep their defaults.
    ValueType type = ValueType::Int;
    int i = 0;
    double f = 0;
    std::string s;
};

// Every value of the store, by key in byte order.
using Values = std::map<std::string, Value, std::less<>>;

// How an attempt to open a file ended.
enum class Opened { Ok, Damaged, Unwritable, Failed };

// Decides what Store::Open does next: Damaged leads to moving the file aside, Unwritable to
// reading it only, Failed to memory. The low byte of an extended SQLite code is its primary code,
// so SQLITE_READONLY_DIRECTORY, 1544, gives 1544 & 0xff = 8, SQLITE_READONLY.
Opened Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Opened::Damaged;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Opened::Unwritable;
        default:
            return Opened::Failed;
    }
}

struct Connection {
    sqlite3* db = nullptr;
    Opened result = Opened::Failed;
    int code = SQLITE_OK;
    std::string error;

    Connection() = default;
    Connection(Connection&& o) noexcept : db(o.db), result(o.result), code(o.code), error(std::move(o.error)) {
        o.db = nullptr;
    }
    Connection& operator=(Connection&&) = delete;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
    // Hands the connection over (to the writer).
    sqlite3* Release() { return std::exchange(db, nullptr); }
    Connection&& Fail(int rc) {
        result = Classify(rc);
        code = rc;
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return std::move(*this);
    }
    void Reset() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

// Reads every row into values; with tolerant, a read error keeps the rows read
// before it. The SQLite code of the error, SQLITE_OK when all rows were read.
int LoadAll(sqlite3* db, Values& values, bool tolerant) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        // A file made but never given its table (a disk that filled up at
        // once) is an empty store.
        sqlite3_stmt* t = nullptr;
        bool noTable = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &t,
                                          nullptr) == SQLITE_OK &&
                       sqlite3_step(t) == SQLITE_DONE;
        sqlite3_finalize(t);
        return noTable ? SQLITE_OK : rc;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Value v;
        v.type = static_cast<ValueType>(sqlite3_column_int(s, 1));
        if (v.type == ValueType::Int) {
            v.i = sqlite3_column_int(s, 2);
        } else if (v.type == ValueType::Float) {
            v.f = sqlite3_column_double(s, 2);
        } else {
            v.type = ValueType::String;
            v.s = ColumnBytes(s, 2);
        }
        values.insert_or_assign(ColumnBytes(s, 0), std::move(v));
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (!tolerant) values.clear();
    return rc;
}

// Opens the file for writing with the store's journal settings and reads it.
Connection ConnectWritable(const std::string& path, Values& values) {
    Connection c;
    int rc = sqlite3_open_v2(path.c_str(), &c.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return c.Fail(rc);
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        c.result = Opened::Unwritable;
        c.error = "the file is write-protected";
        return c;
    }
    sqlite3_busy_timeout(c.db, 5000);
    // A rollback journal left in place between commits, full sync: each commit
    // is on the disk before the next begins, and the journal's room, once
    // taken, stays with the store (a write-ahead log and its index would need
    // several times the record's size free on every save).
    const std::string sizeLimit = "PRAGMA journal_size_limit=" + std::to_string(PlayerPrefs::kJournalLimitBytes);
    for (const char* sql : {"PRAGMA page_size=4096", "PRAGMA journal_mode=PERSIST", "PRAGMA synchronous=FULL",
                            sizeLimit.c_str(), kSchema}) {
        rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return c.Fail(rc);
    }
    std::string check;
    rc = sqlite3_exec(
        c.db, "PRAGMA quick_check",
        [](void* out, int, char** cols, char**) {
            if (static_cast<std::string*>(out)->empty() && cols[0]) *static_cast<std::string*>(out) = cols[0];
            return 0;
        },
        &check, nullptr);
    if (rc != SQLITE_OK) return c.Fail(rc);
    if (check != "ok") {
        c.result = Opened::Damaged;
        c.error = "integrity check: " + check;
        return c;
    }
    rc = LoadAll(c.db, values, false);
    if (rc != SQLITE_OK) return c.Fail(rc);
    c.result = Opened::Ok;
    return c;
}

// A file name as a URI path: the characters a URI gives a meaning escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(ch) >> 4) & 15];
            out += hex[static_cast<unsigned char>(ch) & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Reads the file without writing anything next to it: read-only, and failing
// that (a WAL file whose index cannot be made in a read-only folder) as an
// unchanging file. The SQLite code of the last error.
// How long a read-only look waits for a commit of the game in progress.
constexpr int kLookBusyMillis = 5000;
// How often, and after how long a pause, a look that met the store changing
// (or its journal being played back) reads or copies it again.
constexpr int kLookRetries = 40;
constexpr auto kLookRetryPause = std::chrono::milliseconds(50);

int LoadWithJournalPlayedBack(const std::string& path, Values& values, bool tolerant, std::string& error);

int ReadOnly(const std::string& path, Values& values, bool tolerant, std::string& error) {
    int rc = SQLITE_CANTOPEN;
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = "file:" + UriPath(path) + mode;
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            // A look while the game commits waits for the commit to end: read
            // without the lock (the fallback below), a commit in the middle of
            // writing its pages would be seen, and a kill then rolls it back.
            sqlite3_busy_timeout(db, kLookBusyMillis);
            Values read;
            rc = LoadAll(db, read, tolerant);
            if ((rc & 0xff) == SQLITE_BUSY || rc == SQLITE_READONLY_ROLLBACK) {
                error = sqlite3_errmsg(db);
                sqlite3_close_v2(db);
                // A commit cut off by a kill left its journal: the file holds part
                // of it, and the game's next open plays the journal back. The look
                // reads what that open will load.
                if (rc == SQLITE_READONLY_ROLLBACK) return LoadWithJournalPlayedBack(path, values, tolerant, error);
                return rc;
            }
            if (rc == SQLITE_OK || (tolerant && !read.empty())) {
                values = std::move(read);
                sqlite3_close_v2(db);
                return rc;
            }
        }
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        // Held by a writer for longer than the wait: reading it as unchanging
        // could see a commit half made.
        if ((rc & 0xff) == SQLITE_BUSY) break;
    }
    return rc;
}

// The size and time of a file, to see whether it changed while it was read or copied.
std::pair<uintmax_t, fs::file_time_type> Stamp(const fs::path& file) {
    std::error_code ec;
    uintmax_t size = fs::file_size(file, ec);
    fs::file_time_type time = fs::last_write_time(file, ec);
    return {ec ? 0 : size, time};
}

// Copies the store and its journal to a folder of their own, opens the copy for
// writing (which plays the journal back there) and reads it: nothing is written
// beside the store itself.
int LoadWithJournalPlayedBack(const std::string& path, Values& values, bool tolerant, std::string& error) {
    // The game may be playing the journal back itself at this moment (a launch
    // after the kill): a copy taken while either file changes is taken again,
    // and once the journal is played back the file reads as it is.
    int rc = SQLITE_CANTOPEN;
    for (int attempt = 0; attempt < kLookRetries; ++attempt) {
        if (attempt) std::this_thread::sleep_for(kLookRetryPause);
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec) / ("prefs-look-" + Device::NewGuid());
        fs::create_directories(dir, ec);
        fs::path copy = dir / "prefs.db";
        const std::string journal = path + "-journal";
        auto before = std::make_pair(Stamp(path), Stamp(journal));
        rc = SQLITE_CANTOPEN;
        bool copied = !ec && fs::copy_file(path, copy, ec) && fs::copy_file(journal, copy.string() + "-journal", ec);
        bool steady = copied && before == std::make_pair(Stamp(path), Stamp(journal));
        if (steady) {
            sqlite3* db = nullptr;
            rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            Values read;
            if (rc == SQLITE_OK) rc = LoadAll(db, read, tolerant);
            if (rc == SQLITE_OK || (tolerant && !read.empty())) values = std::move(read);
            else error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
        } else if (!copied) {
            error = "cannot copy the store to play its journal back: " + ec.message();
        }
        fs::remove_all(dir, ec);
        if (steady && (rc == SQLITE_OK || !values.empty())) return rc;
        // No hot journal any more: the game played it back; read the file itself.
        Values read;
        sqlite3* db = nullptr;
        std::string uri = "file:" + UriPath(path) + "?mode=ro";
        int direct = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (direct == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kLookBusyMillis);
            direct = LoadAll(db, read, tolerant);
        }
        sqlite3_close_v2(db);
        if (direct == SQLITE_OK) {
            values = std::move(read);
            return direct;
        }
    }
    return rc;
}

bool Writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// Below this much free room an I/O error while writing is taken for a full
// disk (SQLite answers one when it cannot extend or map a file there).
constexpr int64_t kShortOfRoomBytes = 1024 * 1024;

// Why the store cannot write: a full disk, or the SQLite error as it is.
struct WriteFault {
    std::string why;
    bool diskFull = false;
};

WriteFault Fault(int code, const std::string& error, const fs::path& dir) {
    std::error_code ec;
    fs::space_info room = fs::space(dir, ec);
    const int64_t free = ec ? -1 : static_cast<int64_t>(room.available);
    const int primary = code & 0xff;
    const bool full = primary == SQLITE_FULL ||
                      (free >= 0 && free < kShortOfRoomBytes && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN));
    if (!full) return {error, false};
    return {"the disk is full (" + std::to_string(std::max<int64_t>(free, 0) / 1024) + " KB free): " + error, true};
}

bool SameValue(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    if (a.type == ValueType::Int) return a.i == b.i;
    if (a.type == ValueType::Float) return a.f == b.f;
    return a.s == b.s;
}

Change ChangeOf(const std::string& key, const Value& value) {
    Change c;
    c.key = key;
    c.type = value.type;
    c.i = value.i;
    c.f = value.f;
    c.s = value.s;
    return c;
}

// Counts what may have changed the values (see PlayerPrefs::Revision).
std::atomic<uint64_t> gRevision{1};
void Changed() { gRevision.fetch_add(1, std::memory_order_relaxed); }

class Store {
public:
    ~Store() { Close(); }

    void Open(const std::string& dir) {
        Changed();
        Close();
        dir_ = dir;
        file_ = (fs::path(dir) / "prefs.db").string();
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec)) {
            InMemory("cannot make the folder " + dir);
            return;
        }
        reattach_ = true;
        if (const char* why = CannotWrite()) {
            OpenReadOnly({why, false});
            return;
        }
        Connection c = ConnectWritable(file_, values_);
        if (c.result == Opened::Damaged) {
            std::string damage = c.error;
            c.Reset();
            MoveAside(damage);
            return;
        }
        if (c.result != Opened::Ok) {
            WriteFault fault = Fault(c.code, c.error, dir_);
            c.Reset();
            values_.clear();
            OpenReadOnly(fault);
            return;
        }
        Attach(c.Release());
    }

    bool OpenFile(const std::string& file) {
        Changed();
        Close();
        file_ = file;
        std::string error;
        // A look while a game writes the store may meet it mid-change (a commit
        // or a journal played back at its launch) and read nothing whole: it
        // reads again once the files hold still. A file that did not change
        // while it was read is judged as it is (a damaged one is not retried).
        const std::string journal = file + "-journal";
        int rc = SQLITE_OK;
        for (int attempt = 0;; ++attempt) {
            auto before = std::make_pair(Stamp(file), Stamp(journal));
            values_.clear();
            rc = ReadOnly(file, values_, true, error);
            bool changed = before != std::make_pair(Stamp(file), Stamp(journal));
            if (rc == SQLITE_OK || !values_.empty() || !changed || attempt >= kLookRetries) break;
            std::this_thread::sleep_for(kLookRetryPause);
        }
        mode_ = Mode::ReadOnly;
        why_ = {"opened for reading only", false};
        if (rc != SQLITE_OK) {
            why_.why = error;
            Log::Error("PlayerPrefs: " + file + " is read only in part: " + error);
        }
        return rc == SQLITE_OK || !values_.empty();
    }

    bool Close() {
        Changed();
        if (!writer_ && unstored_ > 0) TryWritable();
        bool stored = true;
        if (writer_ && !writer_->Flush()) {
            PrefsWriter::Status s = writer_->GetStatus();
            Log::Error("PlayerPrefs: " + std::to_string(s.pending) + " sets could not be stored in " + file_ +
                       ": " + s.error);
            stored = false;
        } else if (!writer_ && unstored_ > 0) {
            Log::Error("PlayerPrefs: " + std::to_string(unstored_) + " sets could not be stored in " + file_ +
                       ": " + why_.why);
            stored = false;
        }
        writer_.reset();
        values_.clear();
        mode_ = Mode::Closed;
        why_ = {};
        movedAside_.clear();
        seenFailing_ = false;
        reattach_ = false;
        unstored_ = 0;
        pause_ = kFirstPause;
        return stored;
    }

    // Opens the default store at the first use, and again at the first use after Close. Any other
    // mode is kept, so a failed opening is not retried on each call.
    void EnsureOpen() {
        if (mode_ == Mode::Closed) Open(Device::DataDirectory());
    }

    bool InMemory() const { return mode_ == Mode::Memory; }
    bool IsOpen() const { return mode_ != Mode::Closed; }

    template <class T>
    std::optional<T> Get(std::string_view key, ValueType type) {
        EnsureOpen();
        auto it = values_.find(key);
        // A key stored with another type counts as absent, so reading a string with GetInt gives
        // the caller's default. Nothing is converted.
        if (it == values_.end() || it->second.type != type) return std::nullopt;
        if constexpr (std::is_same_v<T, int>) {
            return it->second.i;
        } else if constexpr (std::is_same_v<T, float>) {
            return static_cast<float>(it->second.f);
        } else {
            return it->second.s;
        }
    }

    template <class T>
    bool Set(std::string_view key, ValueType type, const T& value) {
        Changed();
        EnsureOpen();
        Change c;
        c.key.assign(key.data(), key.size());
        c.type = type;
        if constexpr (std::is_same_v<T, int>) {
            c.i = value;
        } else if constexpr (std::is_same_v<T, float>) {
            c.f = value;
        } else {
            c.s.assign(value.data(), value.size());
        }
        Value& v = values_[c.key];
        v.type = type;
        v.i = c.i;
        v.f = c.f;
        v.s = c.s;
        Queue(std::move(c));
        Observe();
        return true;
    }

    bool Has(std::string_view key) {
        EnsureOpen();
        return values_.find(key) != values_.end();
    }

    void Delete(std::string_view key) {
        Changed();
        EnsureOpen();
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
        Change c;
        c.key.assign(key.data(), key.size());
        c.erase = true;
        Queue(std::move(c));
    }

    void DeleteAll() {
        Changed();
        EnsureOpen();
        values_.clear();
        if (writer_) writer_->ClearAll();
        else ++unstored_;
    }

    std::vector<std::string> Keys() {
        EnsureOpen();
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (const auto& [k, v] : values_) keys.push_back(k);
        return keys;
    }

    PrefsStatus Status() {
        Observe();
        PrefsStatus s;
        s.movedAside = movedAside_;
        s.error = why_.why;
        s.diskFull = why_.diskFull;
        s.pending = unstored_;
        switch (mode_) {
            case Mode::Writable: {
                PrefsWriter::Status w = writer_->GetStatus();
                s.health = w.failing ? PrefsHealth::Retrying : PrefsHealth::Stored;
                WriteFault fault = w.failing ? Fault(w.code, w.error, dir_) : WriteFault{};
                s.error = fault.why;
                s.diskFull = fault.diskFull;
                s.pending = w.pending;
                s.commits = w.commits;
                s.failures = w.failures;
                break;
            }
            case Mode::ReadOnly:
                s.health = PrefsHealth::ReadOnly;
                break;
            case Mode::Memory:
                s.health = PrefsHealth::InMemory;
                break;
            case Mode::Closed:
                s.health = PrefsHealth::InMemory;
                s.error = "no store is open";
                break;
        }
        return s;
    }

    bool Flush() {
        if (!writer_ && reattach_) TryWritable();
        if (!writer_) return unstored_ == 0 && mode_ != Mode::Closed;
        bool ok = writer_->Flush();
        Observe();
        return ok;
    }

    void Hold(bool on) {
        if (writer_) writer_->Hold(on);
    }

    // Whether the writer's thread is committing or about to take its queue.
    bool Writing() const { return writer_ && writer_->Busy(); }

private:
    using PrefsWriter = prefs::PrefsWriter;
    enum class Mode { Closed, Writable, ReadOnly, Memory };

    // Why the folder or the file refuses writes before SQLite is asked, if it does.
    const char* CannotWrite() const {
        std::error_code ec;
        if (!Writable(dir_)) return "the data folder cannot be written";
        if (fs::exists(file_, ec) && !Writable(file_)) return "the store file cannot be written";
        return nullptr;
    }

    void Attach(sqlite3* db) {
        writer_ = std::make_unique<PrefsWriter>(db);
        mode_ = Mode::Writable;
        why_ = {};
    }

    void Queue(Change c) {
        if (writer_) writer_->Put(std::move(c));
        else ++unstored_;
    }

    void InMemory(const std::string& why, bool diskFull = false) {
        Changed();
        Log::Error("PlayerPrefs: cannot open " + file_ + ": " + why +
                   "; preferences are kept in memory for this session");
        values_.clear();
        mode_ = Mode::Memory;
        why_ = {why, diskFull};
    }

    // The stored values, read without writing anything; the store keeps
    // trying to open the file for writing.
    void OpenReadOnly(const WriteFault& fault) {
        Changed();
        std::string error;
        std::error_code ec;
        if (!fs::exists(file_, ec)) {
            InMemory(fault.why, fault.diskFull);
            return;
        }
        if (ReadOnly(file_, values_, false, error) != SQLITE_OK) {
            // What the file holds is not known: writing this session over it
            // could replace a save, so the store stays in memory.
            reattach_ = false;
            InMemory(fault.why + "; reading it: " + error, fault.diskFull);
            return;
        }
        Log::Error("PlayerPrefs: " + file_ + " cannot be written (" + fault.why +
                   "); its values are loaded read-only, and what is set is kept in memory until it can be written");
        mode_ = Mode::ReadOnly;
        why_ = fault;
    }

    // Opens the file for writing when it can be now, and queues every value
    // that differs from what the file holds.
    void TryWritable() {
        Changed();
        if (!reattach_ || writer_) return;
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (const char* why = CannotWrite()) {
            why_.why = why;
            return;
        }
        Values disk;
        Connection c = ConnectWritable(file_, disk);
        if (c.result != Opened::Ok) {
            why_ = Fault(c.code, c.error, dir_);
            return;
        }
        Attach(c.Release());
        size_t changed = 0;
        for (const auto& [key, value] : values_) {
            auto it = disk.find(key);
            if (it != disk.end() && SameValue(it->second, value)) continue;
            writer_->Put(ChangeOf(key, value));
            ++changed;
        }
        for (const auto& [key, value] : disk) {
            if (values_.find(key) != values_.end()) continue;
            Change erase;
            erase.key = key;
            erase.erase = true;
            writer_->Put(std::move(erase));
            ++changed;
        }
        unstored_ = 0;
        Log::Info("PlayerPrefs: " + file_ + " can be written again; the " + std::to_string(changed) +
                  " values that differ from it are being stored");
    }

    // Keeps the damaged file (and its journal files) under a name with the
    // time, makes a new store, and carries into it what can still be read.
    void MoveAside(const std::string& damage) {
        Changed();
        values_.clear();
        const std::string stamp = Clock::Now().ToString("yyyyMMdd-HHmmss");
        std::string aside = file_ + ".damaged-" + stamp;
        std::error_code ec;
        for (int n = 2; fs::exists(aside, ec); ++n) aside = file_ + ".damaged-" + stamp + "-" + std::to_string(n);
        fs::rename(file_, aside, ec);
        if (ec) {
            reattach_ = false;
            InMemory("the file is damaged (" + damage + ") and cannot be moved aside: " + ec.message());
            return;
        }
        for (const char* part : {"-wal", "-shm", "-journal"}) {
            std::error_code ignored;
            if (fs::exists(file_ + part, ignored)) fs::rename(file_ + part, aside + part, ignored);
        }
        movedAside_ = aside;
        Values salvaged;
        std::string ignored;
        ReadOnly(aside, salvaged, true, ignored);
        Log::Error("PlayerPrefs: " + file_ + " is damaged (" + damage + "); it is kept as " + aside +
                   ", a new store is used, and the " + std::to_string(salvaged.size()) +
                   " values that could still be read are carried into it");
        Connection c = ConnectWritable(file_, values_);
        if (c.result != Opened::Ok) {
            // The salvaged values stay in memory and go into the new store
            // once one can be made.
            InMemory("a new store cannot be made after moving the damaged one aside: " + c.error,
                     Fault(c.code, c.error, dir_).diskFull);
            values_ = std::move(salvaged);
            unstored_ = values_.size();
            return;
        }
        Attach(c.Release());
        for (auto& [key, value] : salvaged) {
            writer_->Put(ChangeOf(key, value));
            values_.insert_or_assign(key, std::move(value));
        }
    }

    // Logs when commits begin to fail and when they succeed again; while the
    // file cannot be written, tries again at growing pauses.
    void Observe() {
        if (!writer_) {
            if (!reattach_ || std::chrono::steady_clock::now() < retryAt_) return;
            TryWritable();
            if (!writer_) {
                retryAt_ = std::chrono::steady_clock::now() + pause_;
                pause_ = std::min(pause_ * 2, kLongestPause);
                return;
            }
            pause_ = kFirstPause;
        }
        bool failing = writer_->Failing();
        if (failing == seenFailing_) return;
        seenFailing_ = failing;
        if (failing) {
            PrefsWriter::Status s = writer_->GetStatus();
            Log::Error("PlayerPrefs: cannot commit to " + file_ + ": " + Fault(s.code, s.error, dir_).why + "; " +
                       std::to_string(s.pending) + " sets are kept in memory and tried again");
        } else {
            Log::Info("PlayerPrefs: the sets kept in memory are stored in " + file_);
        }
    }

    static constexpr std::chrono::milliseconds kFirstPause{500};
    static constexpr std::chrono::milliseconds kLongestPause{8000};

    Mode mode_ = Mode::Closed;
    std::unique_ptr<PrefsWriter> writer_;
    Values values_;
    std::string dir_;
    std::string file_;
    WriteFault why_;
    std::string movedAside_;
    bool seenFailing_ = false;
    bool reattach_ = false;   // the file may be opened for writing later
    size_t unstored_ = 0;     // sets made while no file could be written
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::milliseconds pause_{kFirstPause};
};

// Recursive because a deferred make runs with the lock held and may call PlayerPrefs again on the
// same thread.
std::recursive_mutex& Mutex() {
    static std::recursive_mutex m;
    return m;
}

Store& S() {
    static Store s;
    return s;
}

// Values set to be made later, in the order they were set (guarded by Mutex()).
struct Later {
    std::string key;
    PlayerPrefs::TextMaker make;
    std::function<PlayerPrefs::TextMaker()> take;
    bool taken = false;  // make is the maker from a copy take made
};
std::vector<Later>& Deferred() {
    static std::vector<Later> later;
    return later;
}

// Makes and stores the waiting values in order. A make that reads a key whose entry is still to
// come in this pass gets the older value, and one that defers another value adds it to the new
// list, which this pass does not run.
void SettleAll() {
    if (Deferred().empty()) return;
    // Taken out first: what make does with the store meets an empty list.
    std::vector<Later> later = std::move(Deferred());
    // A moved-from vector has no specified content, so it is emptied explicitly.
    Deferred().clear();
    for (Later& l : later) {
        std::optional<std::string> text;
        try {
            text = l.make();
        } catch (const std::exception& e) {
            // One failed value does not stop the others; text stays empty and its key is left
            // unchanged.
            Log::Error("PlayerPrefs: the value of " + l.key + " could not be made: " + e.what());
        }
        if (text) S().Set(l.key, ValueType::String, *text);
    }
}

// Before a read of key: what is waiting for it, and everything set before that.
void SettleFor(std::string_view key) {
    // The whole list is settled, also entries set after key: with A, B and C waiting, a read of B
    // makes all three, while a read of D makes none. The loop must be left at once because
    // SettleAll empties the list it walks.
    for (const Later& l : Deferred())
        if (l.key == key) return SettleAll();
}

}  // namespace

void PlayerPrefs::Open(const std::string& dir) {
    std::lock_guard lock(Mutex());
    // Deferred values belong to the store in use when they were set, so they are made before it is
    // replaced. If none is open, setting one opens the default store first.
    SettleAll();
    S().Open(dir);
}

bool PlayerPrefs::OpenFile(const std::string& file) {
    std::lock_guard lock(Mutex());
    SettleAll();
    return S().OpenFile(file);
}

bool PlayerPrefs::Close() {
    std::lock_guard lock(Mutex());
    SettleAll();
    return S().Close();
}

bool PlayerPrefs::IsOpen() {
    std::lock_guard lock(Mutex());
    return S().IsOpen();
}

bool PlayerPrefs::InMemory() {
    std::lock_guard lock(Mutex());
    return S().InMemory();
}

PrefsStatus PlayerPrefs::Status() {
    std::lock_guard lock(Mutex());
    PrefsStatus s = S().Status();
    // Deferred values are counted, not made, so asking for the status runs no callbacks. With 3
    // sets in the writer and 2 deferred the result is 5.
    s.pending += Deferred().size();
    return s;
}

bool PlayerPrefs::Flush() {
    std::lock_guard lock(Mutex());
    SettleAll();
    return S().Flush();
}

void PlayerPrefs::HoldWrites(bool hold) {
    std::lock_guard lock(Mutex());
    // Applies to the present writer only; without one the call does nothing.
    S().Hold(hold);
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    std::lock_guard lock(Mutex());
    SettleFor(key);
    return S().Get<int>(key, ValueType::Int).value_or(def);
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    std::lock_guard lock(Mutex());
    SettleFor(key);
    return S().Get<float>(key, ValueType::Float).value_or(def);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(Mutex());
    SettleFor(key);
    auto v = S().Get<std::string>(key, ValueType::String);
    return v ? std::move(*v) : std::string(def);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(Mutex());
    // Older deferred sets go first. Otherwise a string deferred for this key would be made later
    // and replace the newer number.
    SettleAll();
    return S().Set(key, ValueType::Int, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(Mutex());
    SettleAll();
    return S().Set(key, ValueType::Float, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(Mutex());
    SettleAll();
    return S().Set(key, ValueType::String, value);
}

void PlayerPrefs::SetStringLater(std::string_view key, TextMaker make, std::function<TextMaker()> take) {
    std::lock_guard lock(Mutex());
    auto& later = Deferred();
    // The newest set of the key replaces the one waiting, unless another key
    // was set after it: then the waiting ones go first, so the order holds.
    if (!later.empty() && later.back().key == key) {
        later.back().make = std::move(make);
        later.back().take = std::move(take);
        later.back().taken = false;
        return;
    }
    SettleFor(key);
    later.push_back({std::string(key), std::move(make), std::move(take), false});
}

uint64_t PlayerPrefs::Revision() { return gRevision.load(std::memory_order_relaxed); }

void PlayerPrefs::Settle() {
    std::lock_guard lock(Mutex());
    SettleAll();
}

void PlayerPrefs::SettleUnlessWriting() {
    std::lock_guard lock(Mutex());
    std::vector<Later>& later = Deferred();
    if (later.empty()) return;
    // A value that cannot be taken is made now, and with it all before it.
    bool takeAll = S().Writing() &&
                   std::all_of(later.begin(), later.end(), [](const Later& l) { return l.taken || l.take; });
    if (!takeAll) return SettleAll();
    for (Later& l : later) {
        if (l.taken) continue;  // at an earlier frame's end
        l.taken = true;
        try {
            l.make = std::exchange(l.take, {})();
        } catch (const std::exception& e) {
            Log::Error("PlayerPrefs: the value of " + l.key + " could not be taken: " + e.what());
            l.make = [] { return std::optional<std::string>(); };
        }
    }
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    // A waiting key cannot be answered without running its make, which may give no value.
    SettleFor(key);
    return S().Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    // A set still waiting would otherwise bring the key back after the delete.
    SettleAll();
    S().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(Mutex());
    SettleAll();
    S().DeleteAll();
}

std::vector<std::string> PlayerPrefs::Keys() {
    std::lock_guard lock(Mutex());
    // Deferred keys are not in the map until they are made, so the list would lack them. The keys
    // come back in byte order.
    SettleAll();
    return S().Keys();
}

}  // namespace engine

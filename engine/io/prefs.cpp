#include "engine/io/prefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "engine/sys/device.h"
#include "engine/sys/log.h"

namespace engine {
namespace {

// The value's type as stored in the type column.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// Keys and string values are stored as blobs so that any bytes (embedded
// zeros, invalid UTF-8) come back exactly; blobs compare and sort bytewise.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

// Resets a statement and drops its bindings when a call is done with it.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return s_; }

private:
    sqlite3_stmt* s_;
};

void BindBlob(sqlite3_stmt* s, int index, std::string_view bytes) {
    // A null pointer would bind NULL; an empty text is a zero-length blob.
    if (bytes.empty()) {
        sqlite3_bind_zeroblob(s, index, 0);
    } else {
        sqlite3_bind_blob64(s, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    int n = sqlite3_column_bytes(s, column);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// A value as the store holds it, kept after the first read or a write so that
// reading a key again (some are read every frame) does not query the file.
struct Cached {
    bool present = false;
    ValueType type = ValueType::Int;
    int i = 0;
    double f = 0;
    std::string s;
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};

class Store {
public:
    ~Store() { Close(); }

    // Opens the file, or the in-memory fallback when that fails.
    void Open(const std::string& dir) {
        Close();
        std::filesystem::path file = std::filesystem::path(dir) / "prefs.db";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string error = ec ? ec.message() : Connect(file.string());
        if (error.empty()) return;
        Log::Error("PlayerPrefs: cannot open " + file.string() + ": " + error +
                   "; preferences are kept in memory for this session");
        Close();
        error = Connect(":memory:");
        if (!error.empty()) Log::Error("PlayerPrefs: in-memory store failed: " + error);
        inMemory_ = true;
    }

    void Close() {
        for (sqlite3_stmt** s : {&get_, &set_, &del_, &delAll_, &keys_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        inMemory_ = false;
        cache_.clear();
    }

    void EnsureOpen() {
        if (!db_) Open(Device::DataDirectory());
    }

    bool InMemory() const { return inMemory_; }

    // The stored value of the key when it has the wanted type.
    template <class T>
    std::optional<T> Get(std::string_view key, ValueType type) {
        const Cached* v = Lookup(key);
        if (!v || !v->present || v->type != type) return std::nullopt;
        if constexpr (std::is_same_v<T, int>) {
            return v->i;
        } else if constexpr (std::is_same_v<T, float>) {
            return static_cast<float>(v->f);
        } else {
            return v->s;
        }
    }

    template <class T>
    bool Set(std::string_view key, ValueType type, const T& value) {
        EnsureOpen();
        if (!set_) return false;
        Use q(set_);
        BindBlob(*q, 1, key);
        sqlite3_bind_int(*q, 2, static_cast<int>(type));
        Cached v;
        v.present = true;
        v.type = type;
        if constexpr (std::is_same_v<T, int>) {
            sqlite3_bind_int(*q, 3, value);
            v.i = value;
        } else if constexpr (std::is_same_v<T, float>) {
            sqlite3_bind_double(*q, 3, value);
            v.f = value;
        } else {
            BindBlob(*q, 3, value);
        }
        if (!Done(*q, "set", key)) {
            // Whatever the file holds now is read again on the next get.
            Forget(key);
            return false;
        }
        if constexpr (!std::is_same_v<T, int> && !std::is_same_v<T, float>)
            v.s.assign(value.data(), value.size());
        Remember(key, std::move(v));
        return true;
    }

    bool Has(std::string_view key) {
        const Cached* v = Lookup(key);
        return v && v->present;
    }

    void Delete(std::string_view key) {
        EnsureOpen();
        if (!del_) return;
        Use q(del_);
        BindBlob(*q, 1, key);
        Done(*q, "delete", key);
        Forget(key);
    }

    void DeleteAll() {
        EnsureOpen();
        if (!delAll_) return;
        Use q(delAll_);
        Done(*q, "delete all", "");
        cache_.clear();
    }

    std::vector<std::string> Keys() {
        EnsureOpen();
        std::vector<std::string> keys;
        if (!keys_) return keys;
        Use q(keys_);
        while (sqlite3_step(*q) == SQLITE_ROW) keys.push_back(ColumnBytes(*q, 0));
        return keys;
    }

private:
    // Opens a connection and prepares everything; an error message on failure.
    std::string Connect(const std::string& path) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            return db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_busy_timeout(db_, 5000);
        // WAL with full sync: each commit reaches the disk before the set returns.
        for (const char* sql :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
            if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                return sqlite3_errmsg(db_);
        }
        struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&set_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
            {&del_, "DELETE FROM prefs WHERE key = ?1"},
            {&delAll_, "DELETE FROM prefs"},
            {&keys_, "SELECT key FROM prefs ORDER BY key"},
        };
        for (auto& s : statements) {
            if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
                SQLITE_OK)
                return sqlite3_errmsg(db_);
        }
        return {};
    }

    // The key's value from the cache, or read from the file into it; nullptr
    // when no store could be opened or the read failed.
    const Cached* Lookup(std::string_view key) {
        EnsureOpen();
        if (!get_) return nullptr;
        if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
        Use q(get_);
        BindBlob(*q, 1, key);
        Cached v;
        int rc = sqlite3_step(*q);
        if (rc == SQLITE_ROW) {
            v.present = true;
            v.type = static_cast<ValueType>(sqlite3_column_int(*q, 0));
            if (v.type == ValueType::Int) {
                v.i = sqlite3_column_int(*q, 1);
            } else if (v.type == ValueType::Float) {
                v.f = sqlite3_column_double(*q, 1);
            } else {
                v.s = ColumnBytes(*q, 1);
            }
        } else if (rc != SQLITE_DONE) {
            return nullptr;  // not known: asked again next time
        }
        return &cache_.insert_or_assign(std::string(key), std::move(v)).first->second;
    }

    void Remember(std::string_view key, Cached v) {
        if (auto it = cache_.find(key); it != cache_.end()) {
            it->second = std::move(v);
        } else {
            cache_.emplace(std::string(key), std::move(v));
        }
    }

    void Forget(std::string_view key) {
        if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    }

    bool Done(sqlite3_stmt* s, const char* what, std::string_view key) {
        if (sqlite3_step(s) == SQLITE_DONE) return true;
        Log::Error("PlayerPrefs: " + std::string(what) + " failed for key \"" + std::string(key) +
                   "\": " + sqlite3_errmsg(db_));
        return false;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    bool inMemory_ = false;
    std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> cache_;
};

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

Store& S() {
    static Store s;
    return s;
}

}  // namespace

void PlayerPrefs::Open(const std::string& dir) {
    std::lock_guard lock(Mutex());
    S().Open(dir);
}

void PlayerPrefs::Close() {
    std::lock_guard lock(Mutex());
    S().Close();
}

bool PlayerPrefs::InMemory() {
    std::lock_guard lock(Mutex());
    return S().InMemory();
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    std::lock_guard lock(Mutex());
    return S().Get<int>(key, ValueType::Int).value_or(def);
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    std::lock_guard lock(Mutex());
    return S().Get<float>(key, ValueType::Float).value_or(def);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(Mutex());
    auto v = S().Get<std::string>(key, ValueType::String);
    return v ? std::move(*v) : std::string(def);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(Mutex());
    return S().Set(key, ValueType::Int, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(Mutex());
    return S().Set(key, ValueType::Float, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(Mutex());
    return S().Set(key, ValueType::String, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    return S().Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    S().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(Mutex());
    S().DeleteAll();
}

std::vector<std::string> PlayerPrefs::Keys() {
    std::lock_guard lock(Mutex());
    return S().Keys();
}

}  // namespace engine

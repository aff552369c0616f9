#pragma once
// A small SQLite wrapper: one connection, prepared statements with bound
// values, and transactions. Not thread-safe by itself: the services hold
// Mutex() for every exchange with the store.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace devservices {

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

// One result row; columns in the order of the query.
class SqlRow {
public:
    explicit SqlRow(std::vector<SqlValue> values) : values_(std::move(values)) {}
    int64_t Int(size_t column) const;
    double Real(size_t column) const;
    std::string Text(size_t column) const;

private:
    std::vector<SqlValue> values_;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (or creates) the file with a WAL journal, each commit synced unless
    // syncEachCommit is false (then only the log's merges are).
    bool Open(const std::string& path, std::string* error, bool syncEachCommit = true);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs statements without values (schema). False (logged) on failure.
    bool Exec(std::string_view sql);

    // Runs one statement with bound values; false (logged) on failure.
    bool Run(std::string_view sql, const std::vector<SqlValue>& values = {});
    // Every row of one query; nothing (logged) on failure.
    std::optional<std::vector<SqlRow>> Query(std::string_view sql,
                                             const std::vector<SqlValue>& values = {});
    // The first row, or nothing when there is none or the query failed.
    std::optional<SqlRow> QueryRow(std::string_view sql, const std::vector<SqlValue>& values = {});

    // Runs body inside BEGIN IMMEDIATE ... COMMIT; rolls back when body returns
    // false or a statement of the commit fails.
    template <class F>
    bool Transaction(F&& body) {
        if (!Exec("BEGIN IMMEDIATE")) return false;
        if (!body() || !Exec("COMMIT")) {
            Exec("ROLLBACK");
            return false;
        }
        return true;
    }

    std::mutex& Mutex() { return mutex_; }

private:
    void LogError(const std::string& error);
    std::string lastError_;
    uint64_t repeats_ = 0;
    sqlite3_stmt* Prepare(std::string_view sql, const std::vector<SqlValue>& values);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace devservices

/*
 * Keeps one SQLite connection and turns its C calls into optional results and logged failures.
 * Statements with bound values all go through Query, which prepares, steps, copies the rows out
 * and finalizes, so no statement outlives the call; Run and QueryRow only narrow its result. Exec
 * is the separate path for plain SQL, used by Open for its settings and by transactions. Nothing
 * here takes the mutex: the caller must hold it, since the connection and the repeat count for
 * logging are shared.
 */
#include "devservices/database.h"

#include <sqlite3.h>

#include "engine/sys/log.h"

namespace devservices {

// Converts leniently: a real is cut toward zero (2.9 gives 2), while null and text give 0, even
// text that holds digits. A column outside the row throws std::out_of_range, as in the other two
// getters.
int64_t SqlRow::Int(size_t column) const {
    const SqlValue& v = values_.at(column);
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    return 0;
}

double SqlRow::Real(size_t column) const {
    const SqlValue& v = values_.at(column);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    return 0;
}

// Integers are written out in decimal, but reals give an empty string, just as null does.
std::string SqlRow::Text(size_t column) const {
    const SqlValue& v = values_.at(column);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return {};
}

Database::~Database() {
    Close();
}

bool Database::Open(const std::string& path, std::string* error, bool syncEachCommit) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually leaves a handle even when opening fails. The message must be read from it
        // before Close releases it; the handle is null only when it could not be allocated.
        if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open " + path;
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    // The log is merged back every 64 pages and cut to 256 KiB after, so it
    // never holds more than a few hundred KB of the disk.
    if (!Exec(std::string("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=262144; ") +
              (syncEachCommit ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;") +
              " PRAGMA foreign_keys=ON;")) {
        if (error) *error = "cannot set up " + path;
        Close();
        return false;
    }
    return true;
}

void Database::LogError(const std::string& error) {
    // A store that keeps failing the same way (a full disk) is logged at the
    // first failure and then once every thousand.
    if (error == lastError_ && ++repeats_ % 1000 != 0) return;
    // The first failure is logged with a count of 0, so without a suffix; the same text is next
    // logged when the count reaches 1000. A different error in between starts the count again.
    if (error != lastError_) repeats_ = 0;
    lastError_ = error;
    engine::Log::Error("devservices store: " + error +
                       (repeats_ ? " (" + std::to_string(repeats_) + " times)" : std::string()));
}

void Database::Close() {
    // Clearing the pointer makes a second Close harmless and lets the other methods see that the
    // store is closed.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::Exec(std::string_view sql) {
    if (!db_) return false;
    char* message = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    std::string text(sql);
    // Stops at the first failing statement; earlier ones in the same text keep their effect unless
    // a transaction is rolled back.
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        LogError(message ? message : "error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The caller owns the returned statement and must finalize it. Only the first statement in the
// text is compiled.
sqlite3_stmt* Database::Prepare(std::string_view sql, const std::vector<SqlValue>& values) {
    if (!db_) return nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        LogError(sqlite3_errmsg(db_));
        return nullptr;
    }
    // SQLite numbers parameters from 1. Too many values fail with a range error, while parameters
    // left without a value read as NULL.
    for (size_t i = 0; i < values.size(); ++i) {
        int index = static_cast<int>(i + 1);
        const SqlValue& v = values[i];
        int rc = SQLITE_OK;
        // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the statement does not
        // depend on the caller's values staying alive.
        if (auto* n = std::get_if<int64_t>(&v))
            rc = sqlite3_bind_int64(stmt, index, *n);
        else if (auto* d = std::get_if<double>(&v))
            rc = sqlite3_bind_double(stmt, index, *d);
        else if (auto* s = std::get_if<std::string>(&v))
            rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()),
                                   SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) {
            LogError(sqlite3_errmsg(db_));
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

bool Database::Run(std::string_view sql, const std::vector<SqlValue>& values) {
    // A statement that yields no rows still gives an empty list, which counts as success; only a
    // failure gives nothing.
    return Query(sql, values).has_value();
}

std::optional<std::vector<SqlRow>> Database::Query(std::string_view sql,
                                                   const std::vector<SqlValue>& values) {
    sqlite3_stmt* stmt = Prepare(sql, values);
    if (!stmt) return std::nullopt;
    std::vector<SqlRow> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        int columns = sqlite3_column_count(stmt);
        std::vector<SqlValue> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                default: {
                    // Text and blobs both come here. The text call precedes the byte count because
                    // it may convert the value and change its length. Copying by length keeps
                    // embedded zeros, and the copy is needed since the next step invalidates the
                    // pointer.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(
                        text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
        }
        rows.emplace_back(std::move(row));
    }
    // An error midway discards the rows already read, so a caller never takes a partial result for
    // a whole one.
    if (rc != SQLITE_DONE) {
        LogError(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    sqlite3_finalize(stmt);
    return rows;
}

std::optional<SqlRow> Database::QueryRow(std::string_view sql,
                                         const std::vector<SqlValue>& values) {
    // Reads the entire result before taking the first row, so a query with many matches should
    // limit itself.
    auto rows = Query(sql, values);
    if (!rows || rows->empty()) return std::nullopt;
    return std::move(rows->front());
}

}  // namespace devservices

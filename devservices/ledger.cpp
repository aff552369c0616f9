/*
 * Reads payout records out of the services' database and turns them into a tab-separated listing.
 * Both readers open their own Database for the one call, hold its mutex while they query and copy
 * the values out, so their results outlive the connection. FormatLedger touches no store and works
 * on entries alone.
 */
#include "devservices/ledger.h"

#include <cstdio>
#include <filesystem>

#include "devservices/database.h"
#include "engine/sys/date_time.h"

namespace devservices {

namespace {

// Opens the store in dataDir; false with the error set when there is none or it cannot be opened.
bool OpenStore(Database& db, const std::string& dataDir, std::string* error) {
    std::string path = (std::filesystem::path(dataDir) / "devservices.db").string();
    std::error_code ec;
    // The file is looked for before Open is tried, so a wrong directory and a store that will not
    // open give different messages.
    if (!std::filesystem::exists(path, ec)) {
        if (error) *error = "no store at " + path;
        return false;
    }
    std::string openError;
    if (!db.Open(path, &openError)) {
        if (error) *error = "cannot open the store " + path + ": " + openError;
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<LedgerEntry>> ReadLedger(const std::string& dataDir,
                                                   std::string* error) {
    Database db;
    if (!OpenStore(db, dataDir, error)) return std::nullopt;
    // Declared after db, so the lock is released before db, whose mutex it holds, is destroyed.
    std::lock_guard lock(db.Mutex());
    auto rows = db.Query(
        "SELECT id, player_id, kind, tier_id, ordinal, cost, amount, at, type_text "
        "FROM payouts ORDER BY id");
    if (!rows) {
        if (error) *error = "the store in " + dataDir + " has no payout ledger";
        return std::nullopt;
    }
    std::vector<LedgerEntry> entries;
    // Columns are read by position: the SELECT order must match these indexes, and the values must
    // follow the field order of LedgerEntry. tier_id lands in row.
    for (const SqlRow& row : *rows)
        entries.push_back({row.Int(0), row.Text(1), row.Text(2), static_cast<int>(row.Int(3)),
                           static_cast<int>(row.Int(4)), static_cast<int>(row.Int(5)),
                           row.Real(6), row.Int(7), row.Text(8)});
    return entries;
}

std::optional<std::vector<int64_t>> ReadRefusals(const std::string& dataDir, std::string* error) {
    Database db;
    if (!OpenStore(db, dataDir, error)) return std::nullopt;
    std::lock_guard lock(db.Mutex());
    auto rows = db.Query("SELECT at FROM payout_requests WHERE accepted = 0 ORDER BY at");
    if (!rows) {
        if (error) *error = "the store in " + dataDir + " keeps no payout answers";
        return std::nullopt;
    }
    std::vector<int64_t> at;
    for (const SqlRow& row : *rows) at.push_back(row.Int(0));
    return at;
}

std::string FormatLedger(const std::vector<LedgerEntry>& entries) {
    std::string out = "id\ttime (UTC)\tplayer\tkind\trow\tordinal\tamount\tad coins\ttype\n";
    for (const LedgerEntry& e : entries) {
        char amount[32];
        // Gives 0.30 where std::to_string would print 0.300000; snprintf cuts longer text at the
        // buffer's end.
        std::snprintf(amount, sizeof amount, "%.2f", e.amount);
        // Cells follow the header, not the struct: amount comes before cost here.
        out += std::to_string(e.id) + "\t" +
               engine::DateTime::FromUnixSeconds(static_cast<double>(e.at)).ToString("yyyy-MM-dd HH:mm:ss") + "\t" +
               e.playerId + "\t" + e.kind + "\t" + std::to_string(e.row) + "\t" +
               std::to_string(e.ordinal) + "\t" + amount + "\t" + std::to_string(e.cost) + "\t" +
               e.typeText + "\n";
    }
    return out;
}

}  // namespace devservices

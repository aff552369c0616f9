#pragma once
// The operator's view of the game server's payout ledger: every withdrawal the
// server accepted, with its kind, read from the services' store.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devservices {

struct LedgerEntry {
    int64_t id = 0;
    std::string playerId;
    std::string kind;  // a LedgerKind (game_server.h)
    int row = 0;       // tier or daily-benefit row
    int ordinal = 0;
    int cost = 0;      // ad coins
    double amount = 0;  // yuan
    int64_t at = 0;     // Unix seconds
    std::string typeText;
};

// Every entry of the store in dataDir, oldest first; nothing (error set) when
// the store cannot be opened.
std::optional<std::vector<LedgerEntry>> ReadLedger(const std::string& dataDir,
                                                   std::string* error = nullptr);
// When (Unix seconds, oldest first) the server refused a payout request of the
// store in dataDir: refusals book nothing, so only the request's answer is kept.
// Nothing (error set) when the store cannot be opened.
std::optional<std::vector<int64_t>> ReadRefusals(const std::string& dataDir,
                                                 std::string* error = nullptr);
// One line per entry under a header line.
std::string FormatLedger(const std::vector<LedgerEntry>& entries);

}  // namespace devservices

#pragma once
// The report's whole flow of money against what the players' videos earn: the
// ad revenue modelled from the desktop host's eCPM range, every payout the game
// server booked (by kind, and paid at once or sent to review), and the share of
// the revenue paid out, per player per day and over the run. A section of the
// page and rows of the table.
#include <map>
#include <string>
#include <vector>

#include "apps/game/report/economy_report.h"
#include "apps/game/report/report_page.h"

namespace app {

// One player's money on one day (0: the whole run).
struct MoneyDay {
    int day = 0;
    int videos = 0;                        // rewarded videos watched
    double revenue = 0;                    // yuan the videos earned at the mean eCPM
    std::map<std::string, double> byKind;  // yuan paid out by ledger kind
    double paid = 0, inReview = 0;         // yuan paid at once and sent to review
    int refused = 0;                       // payout requests the server refused (nothing booked)

    double Payouts() const { return paid + inReview; }
    // Payouts over revenue; 0 without revenue and payouts, a large figure for
    // payouts without revenue.
    double Ratio() const;
};

// Day 1..D, then the whole run (day 0), of one player.
std::vector<MoneyDay> PlayerMoney(const EconomyReport& report, const PlayerFigures& player);

// "Money flow" as HTML (texts escaped).
std::string MoneySectionHtml(const EconomyReport& report);
// Per player and day (item "day N" or "run"): ad_videos, ad_revenue, payout_<kind>,
// payout_paid, payout_in_review and payout_ratio; the value in yuan (the ratio a share);
// payout_refused, the requests refused.
// Per player and name: ingots_by_source and ingots_spent in yuan.
void MoneyCsvRows(const EconomyReport& report, const CsvRow& row);

}  // namespace app

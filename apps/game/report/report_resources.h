#pragma once
// The report's energy and gold by source and by use, on day 1 and over the
// whole run: a section of the page and rows of the table.
#include <string>

#include "apps/game/report/economy_report.h"
#include "apps/game/report/report_page.h"

namespace app {

// "Energy by source" or "Gold by source and use" as HTML (texts escaped).
std::string ResourceSectionHtml(const EconomyReport& report, Resource resource);
// Per player and kind (energy, gold): <kind>_by_source, <kind>_spent and
// <kind>_from_videos, each again with "_day1" for the first day; the value is
// the amount.
void ResourceCsvRows(const EconomyReport& report, const CsvRow& row);

}  // namespace app

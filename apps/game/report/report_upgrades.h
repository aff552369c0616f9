#pragma once
// What each kind of bought upgrade was worth to a player's climb at the end of
// the run, in battle levels. The battle's enemies get 1.3 times the health
// every five levels (about 1.054 a level, the level table's curve), so a
// player whose hits deal F times the damage stands ln F / ln 1.3^(1/5) levels
// higher; twice the heroes bought is one hero level more at the top, worth
// five battle levels.
// - research (for gold), skill studies (for cash), role upgrades (for cash):
//   the damage factor of their bonuses (attack, attack speed, the critical
//   hits' expected gain, the enemies' slow-down and health cut) on the top
//   four hero levels (one of each role), their geometric mean;
// - technology: the energy its studies gave as a share of the energy spent
//   on heroes (without it, that many fewer heroes).
#include <string>
#include <vector>

#include "apps/game/report/economy_report.h"
#include "apps/game/report/report_page.h"

namespace app {

struct UpgradeWorth {
    std::string kind;    // research, skills, role upgrades, technology
    std::string bought;  // what was bought, e.g. "levels 6/7/7/7/4/6"
    double factor = 1;   // damage (or heroes) with it over without
    double levels = 0;   // battle levels that is worth
};

// The four kinds for one player, from its stored record and energy flows
// (empty without a stored record). The report's tables must be loaded.
std::vector<UpgradeWorth> BoughtUpgradeWorth(const EconomyReport& report, const PlayerFigures& player);

// Battle levels a damage factor is worth on the level curve.
double LevelsWorth(double factor);

// The "Bought upgrades and the climb" section (texts escaped), and its CSV rows
// upgrade_worth,<player>,<kind>,,,<factor>,<levels>.
std::string UpgradesSectionHtml(const EconomyReport& report);
void UpgradeCsvRows(const EconomyReport& report, const CsvRow& row);

}  // namespace app

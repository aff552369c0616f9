/*
 * Turns what a player has bought into damage factors and then into battle levels, for the page and
 * for the CSV table. BoughtUpgradeWorth rebuilds a bare PlayerData from the stored record, reads
 * the bonuses from the upgrade effects, and passes them through DamageFactor, OverTopHeroes and
 * LevelsWorth. Technology takes another path, from the energy flows to a share of heroes.
 * UpgradesSectionHtml and UpgradeCsvRows both call BoughtUpgradeWorth afresh and differ in form
 * and rounding, so a change to the reckoning shows in both.
 */
#include "apps/game/report/report_upgrades.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/data/player_data.h"
#include "game/data/upgrade_effects.h"
#include "game/gameplay/battle/battle_tables.h"
#include "game/gameplay/battle/combat.h"

namespace app {
namespace {

namespace fx = game::upgrade_effects;

// The bonus lines 1-6 one kind gives a hero (fractions of one).
struct Lines {
    float attack = 0, criticalChance = 0, criticalDamage = 0, attackSpeed = 0, slow = 0, cut = 0;
};

// Damage over the run's length with the bonuses over without, for a hero whose
// own critical chance is `critical` percent: attack and attack speed multiply
// it, a critical hit deals 2 + bonus times a plain one, slowed enemies stay
// longer under fire, and cut health needs that much less of it.
double DamageFactor(const Lines& l, int critical) {
    // The chance is in percent and the bonus a fraction: 20 percent with a bonus of 0.5 gives 1 +
    // 0.2 * 1.5 = 1.3 plain hits.
    auto expected = [](double chance, double bonus) {
        double c = std::clamp(chance / 100.0, 0.0, 1.0);
        return 1 + c * (1 + bonus);
    };
    // Dividing by the hero's own critical gain leaves what the purchase added, so with no critical
    // bonus bought the ratio should come to 1.
    double crit = expected(game::Combat::CriticalChance(critical, l.criticalChance), l.criticalDamage) /
                  expected(critical, 0);
    // Both end up in a divisor as 1 - x, where a value of 1 would divide by zero, hence the cap; a
    // slow of 0.2 gives 1 / 0.8 = 1.25.
    double slow = std::clamp<double>(l.slow, 0, fx::MaxCut), cut = std::clamp<double>(l.cut, 0, fx::MaxCut);
    return (1 + l.attack) * (1 + l.attackSpeed) * crit / (1 - slow) / (1 - cut);
}

// The geometric mean of the factor over the top four hero levels.
template <class F>
double OverTopHeroes(int top, F factorOf) {
    double logs = 0;
    int n = 0;
    // Low heroes have fewer than four levels to go through: top 2 visits levels 2 and 1, and n is
    // then 2.
    for (int level = top; level > top - 4 && level >= 1; --level, ++n) {
        const game::HeroConfig* row = game::HeroRowForLevel(level);
        // Summing logarithms needs a factor above zero. A level without a table row counts with a
        // critical chance of 0.
        logs += std::log(factorOf(level, row ? row->Critical : 0));
    }
    return n ? std::exp(logs / n) : 1;
}

std::string LevelList(const std::vector<int>& levels) {
    std::string out;
    for (int l : levels) out += (out.empty() ? "" : "/") + std::to_string(l);
    return out;
}

}  // namespace

// A factor of 1.69, which is 1.3 squared, gives 10 levels, 1 gives 0, and below 1 the result is
// negative. The test keeps zero and less away from the logarithm.
double LevelsWorth(double factor) { return factor > 0 ? 5 * std::log(factor) / std::log(1.3) : 0; }

std::vector<UpgradeWorth> BoughtUpgradeWorth(const EconomyReport& report, const PlayerFigures& p) {
    if (!p.stored) return {};
    const StoredRecord& s = *p.stored;
    game::PlayerData player;
    player.StudyCountList = s.studyLevels;
    player.RoleUpgradeList = s.roleLevels;
    // Index i of the record holds the research with id i + 1; those at level 0 are left out of the
    // player's list.
    for (size_t i = 0; i < s.researchLevels.size(); ++i)
        if (s.researchLevels[i] > 0) player.ResearshList.push_back({static_cast<int>(i) + 1, s.researchLevels[i]});
    // A record with hero 0 is taken as level 1, so that OverTopHeroes has a level to average.
    int top = std::max(1, s.hero);

    std::vector<UpgradeWorth> out;
    // Lines is filled by position, so these calls must keep the order of its fields. The player
    // must be complete before the first use.
    auto line = [&](float (*bonus)(const game::PlayerData&, int)) {
        return Lines{bonus(player, fx::Attack),      bonus(player, fx::CriticalChance),
                     bonus(player, fx::CriticalDamage), bonus(player, fx::AttackSpeed),
                     bonus(player, fx::EnemySlow),   bonus(player, fx::EnemyHealthCut)};
    };
    Lines research = line(fx::Research), skills = line(fx::SkillStudy);
    double r = OverTopHeroes(top, [&](int, int crit) { return DamageFactor(research, crit); });
    double k = OverTopHeroes(top, [&](int, int crit) { return DamageFactor(skills, crit); });
    // Role bonuses depend on the hero level, so they are fetched anew inside the loop, while
    // research and skills use one set for all levels.
    double role = OverTopHeroes(top, [&](int level, int crit) {
        fx::RoleBonus b = fx::RoleOfHeroBonus(player, level);
        return DamageFactor(Lines{b.attack, b.criticalChance, b.criticalDamage, b.attackSpeed, 0, 0}, crit);
    });
    out.push_back({"research", "levels " + LevelList(s.researchLevels), r, LevelsWorth(r)});
    out.push_back({"skills", "levels " + LevelList(s.studyLevels), k, LevelsWorth(k)});
    out.push_back({"role upgrades", "levels " + LevelList(s.roleLevels), role, LevelsWorth(role)});

    ResourceFlows energy = report.Flows(p, Resource::Energy, std::nullopt);
    int64_t technology = 0, spent = 0;
    for (const auto& [source, flow] : energy) {
        auto kind = static_cast<game::EResourceSource>(source);
        if (kind == game::EResourceSource::TechnologyStudy || kind == game::EResourceSource::TechnologyStudyVideo)
            technology += flow.gained;
        if (kind == game::EResourceSource::HeroBought) spent += flow.spent;
    }
    // The cap at 0.9 keeps the next division finite and the factor at 10 or less. With 300 of 1200
    // energy the share is 0.25, the factor 1.333 and the worth about 2.1 levels; with nothing
    // spent the factor is 1 and the worth 0.
    double share = spent > 0 ? std::min(0.9, static_cast<double>(technology) / static_cast<double>(spent)) : 0;
    double heroes = 1 / (1 - share);
    out.push_back({"technology", std::to_string(technology) + " energy of " + std::to_string(spent) + " spent",
                   heroes, 5 * std::log2(heroes)});
    return out;
}

std::string UpgradesSectionHtml(const EconomyReport& report) {
    std::ostringstream h;
    h << "<h2>Bought upgrades and the climb</h2>\n<p>What each kind bought by the end of the run "
         "is worth in battle levels: enemies have 1.3 times the health every five levels, so "
         "F times the damage (on the top four hero levels) stands 5 ln F / ln 1.3 levels higher, "
         "and twice the heroes (technology: its energy against the energy spent on heroes) "
         "five.</p>\n<table><tr><th>player</th><th>battle level</th><th class=\"l\">kind</th>"
         "<th class=\"l\">bought</th><th>factor</th><th>battle levels</th></tr>\n";
    // A player without a stored record yields an empty list, so the inner body, which reads
    // p.stored, does not run for it.
    for (const PlayerFigures& p : report.players())
        for (const UpgradeWorth& w : BoughtUpgradeWorth(report, p))
            h << "<tr><td>" << p.index + 1 << "</td><td>" << p.stored->battle << "</td><td class=\"l\">"
              << HtmlEscape(w.kind) << "</td><td class=\"l\">" << HtmlEscape(w.bought) << "</td><td>"
              << Fixed(w.factor, 3) << "</td><td>" << Fixed(w.levels, 1) << "</td></tr>\n";
    h << "</table>\n";
    return h.str();
}

void UpgradeCsvRows(const EconomyReport& report, const CsvRow& row) {
    for (const PlayerFigures& p : report.players())
        for (const UpgradeWorth& w : BoughtUpgradeWorth(report, p))
            row("upgrade_worth", std::to_string(p.index + 1), w.kind, "", "", Fixed(w.factor, 4),
                Fixed(w.levels, 2));
}

}  // namespace app

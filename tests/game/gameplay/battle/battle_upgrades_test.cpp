// What is bought acts in combat with the value its panel shows: each research
// line, each skill study and each role attribute, measured on the field (the
// damage of a hit, the time between shots, an enemy's speed and health).
#include <cmath>
#include <regex>

#include "game/activities/research/research_view.h"
#include "game/activities/study_skill/the_study_skill_ui_base.h"
#include "game/data/upgrade_effects.h"
#include "game/foundation/tables/hero_upgrade_tbl.h"
#include "game/foundation/tables/research_value_tbl.h"
#include "game/gameplay/battle/battle_tables.h"
#include "game/gameplay/heroes/upgrade_view.h"
#include "tests/game/gameplay/battle/battle_fixture.h"

using namespace battletest;
namespace effects = game::upgrade_effects;

namespace {

enum class Source { Research, Skill, Role };

const char* Name(Source s) {
    switch (s) {
        case Source::Research:
            return "research";
        case Source::Skill:
            return "skill";
        case Source::Role:
            return "role";
    }
    return "";
}

// The first number in a panel text, read as a percentage: "攻击力提高25.0%" -> 0.25.
double ShownFraction(const std::string& text) {
    std::smatch m;
    static const std::regex number(R"(\d+(\.\d+)?)");
    if (!std::regex_search(text, m, number)) {
        ADD_FAILURE() << "no number in " << text;
        return 0;
    }
    return std::stod(m.str()) / 100.0;
}

class BattleUpgradesTest : public BattleFixture {
protected:
    static constexpr int64_t kAttack = 1000;

    void SetUp() override {
        BattleFixture::SetUp();
        // Large steps, so every effect is far above a frame's or a rounding's worth.
        auto& value = Rows<game::ResearchValueTbl>().at(0);
        value = {25.f, 25.f, 50.f, 25.f, 25.f, 25.f};
        auto& roles = Rows<game::HeroUpgradeTbl>();
        ASSERT_GE(roles.size(), 2u);
        // Roles raise attack only (no critical chance to make a hit's damage vary).
        for (auto& role : roles) {
            role.value1 = role.value2 = role.value3 = role.value4 = 0.f;
            role.add1 = 0.2f;
            role.add2 = role.add3 = role.add4 = 0.f;
        }
        // Heroes 1 and 2 stand for different roles; both hit for kAttack a shot.
        for (int level : {1, 2}) {
            HeroRow(level).Attack = kAttack;
            HeroRow(level).AttackSpeed = 1.f;
            HeroRow(level).Critical = 0;
        }
        Player().ResearshList.clear();
        Player().StudyCountList = {1, 1, 1, 1, 1, 1};
        Player().RoleUpgradeList = std::vector<int>(roles.size(), 0);
    }

    // The role attribute that acts on a line (attack, attack speed, critical
    // chance, critical damage), -1 for the enemy lines.
    static int RoleAttribute(int line) {
        switch (line) {
            case effects::Attack:
                return 0;
            case effects::AttackSpeed:
                return 1;
            case effects::CriticalChance:
                return 2;
            case effects::CriticalDamage:
                return 3;
            default:
                return -1;
        }
    }

    // Buys a line from a source (a level, ten for a skill) and returns the value its panel shows.
    double BuyOne(Source source, int line) {
        switch (source) {
            case Source::Research:
                Player().ResearshList = {{line, 1}};
                return ShownFraction(game::ResearItem::ValueText(Player(), line) + "%");
            case Source::Skill:
                // Ten levels: a skill level is worth a tenth of a research level.
                Player().StudyCountList[static_cast<size_t>(line - 1)] = 11;
                return ShownFraction(game::TheStudySkillItem::EffectText(Player(), line));
            case Source::Role: {
                // A level raises all four attributes; only the one under test
                // grows here, so that the others leave the measure alone.
                int attribute = RoleAttribute(line);
                game::HeroUpgradeConfig role;
                role.id = 1;
                role.roleSpine = "hero_1";
                role.type1 = "攻击";
                role.type2 = "攻速";
                role.type3 = "暴击率";
                role.type4 = "暴击伤害";
                float* adds[] = {&role.add1, &role.add2, &role.add3, &role.add4};
                *adds[attribute] = 0.25f;
                Rows<game::HeroUpgradeTbl>().at(0) = role;
                Player().RoleUpgradeList[0] = 1;
                return ShownFraction(game::UpgradeView::AttrText(Rows<game::HeroUpgradeTbl>().at(0),
                                                                 static_cast<size_t>(attribute), 1));
            }
        }
        return 0;
    }

    game::Combat* HeroCombat(int level) {
        battle->GenerateHero(0, level);
        return HeroSlot(0)->HeroCombat();
    }
    static game::Combat Target() {
        game::Combat target;
        target.Init(game::UnitConfig{0, int64_t{1} << 50, 0});
        return target;
    }
    // Criticals in n hits of a hero that has no chance of its own.
    static int Criticals(game::Combat& hero, int n) {
        game::Combat target = Target();
        int count = 0;
        for (int i = 0; i < n; ++i) count += target.Hit(hero).IsCritical;
        return count;
    }

    // Seconds between a hero's shots, timed on the field: one hero shooting at
    // one enemy that outlives the test.
    float MeasuredInterval(int heroLevel) {
        EnemyRow(1).baseHealth = 1e9f;
        EnemyRow(1).moveSpeed = 0.01f;
        battle->GenerateHero(0, heroLevel);
        Walking(glm::vec2(HeroSlot(0)->transform().position()) + glm::vec2(0, 200));
        std::vector<float> shots;
        float t = 0;
        for (int frame = 0; frame < 60 * 8 && shots.size() < 4; ++frame) {
            int before = Count(*sounds, "attack");
            world.Step();
            t += testsupport::TestWorld::kFrame;
            if (Count(*sounds, "attack") > before) shots.push_back(t);
        }
        if (shots.size() < 4) {
            ADD_FAILURE() << "only " << shots.size() << " shots";
            return 0;
        }
        return (shots[3] - shots[1]) / 2.f;
    }
};

struct Case {
    Source source;
    int line;
};

std::vector<Case> AllBought() {
    std::vector<Case> cases;
    for (int line = 1; line <= 6; ++line) {
        cases.push_back({Source::Research, line});
        cases.push_back({Source::Skill, line});
        if (line <= 4) cases.push_back({Source::Role, line});
    }
    return cases;
}

class BoughtLevelTest : public BattleUpgradesTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BoughtLevelTest, ActsInCombatWithTheValueItsPanelShows) {
    const Case c = GetParam();
    const float frame = testsupport::TestWorld::kFrame;
    StartField();
    double shown = BuyOne(c.source, c.line);
    ASSERT_GT(shown, 0.01) << "a bought level shows a gain";
    switch (c.line) {
        case effects::Attack: {
            game::Combat target = Target();
            game::HitInfo hit = target.Hit(*HeroCombat(1));
            EXPECT_FALSE(hit.IsCritical);
            EXPECT_EQ(hit.Damage, std::nearbyint(kAttack * (1.0 + shown)));
            break;
        }
        case effects::CriticalChance: {
            const int n = 10000;
            int criticals = Criticals(*HeroCombat(1), n);
            // Four standard deviations of the count (seeded: the same count every run).
            EXPECT_NEAR(criticals, shown * n, 4.0 * std::sqrt(n * shown * (1.0 - shown)) + 1.0);
            break;
        }
        case effects::CriticalDamage: {
            HeroRow(1).Critical = 100;
            game::Combat target = Target();
            game::HitInfo hit = target.Hit(*HeroCombat(1));
            EXPECT_TRUE(hit.IsCritical);
            EXPECT_EQ(hit.Damage, std::ceil(kAttack * (2.0 + shown)));
            break;
        }
        case effects::AttackSpeed:
            // Frames of 1/60 s: a shot comes in the first frame at or past the time.
            EXPECT_NEAR(MeasuredInterval(1), 1.0 / (1.0 + shown), frame + 1e-4);
            break;
        case effects::EnemySlow: {
            EnemyRow(1).moveSpeed = 1.f;
            game::Enemy* enemy = Spawn(1, 1);
            EXPECT_NEAR(enemy->MoveSpeed(), game::Enemy::SpeedUnit * (1.0 - shown), 1e-3);
            // And it walks that speed: one second along the first leg.
            world.Step();
            glm::vec2 from = At(enemy->gameObject());
            world.RunSeconds(1.f);
            EXPECT_NEAR(glm::length(At(enemy->gameObject()) - from), game::Enemy::SpeedUnit * (1.0 - shown), 2.0);
            break;
        }
        case effects::EnemyHealthCut: {
            EnemyRow(1).baseHealth = 2.f;
            EnemyRow(1).healthRadio = 5;
            game::Enemy* enemy = Spawn(1, 1);
            EXPECT_EQ(enemy->EnemyCombat()->MaxHealth(), static_cast<int64_t>(2 * 5 * kAttack * (1.0 - shown)));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ResearchSkillsAndRoles, BoughtLevelTest, ::testing::ValuesIn(AllBought()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(Name(info.param.source)) + "_line" +
                                    std::to_string(info.param.line);
                         });

TEST_F(BattleUpgradesTest, WithoutUpgradesAHeroShootsAtItsTableInterval) {
    StartField();
    EXPECT_NEAR(MeasuredInterval(1), 1.f, testsupport::TestWorld::kFrame + 1e-4f);
}

TEST_F(BattleUpgradesTest, WithNothingBoughtCombatIsTheTablesAlone) {
    StartField();
    game::Combat target = Target();
    EXPECT_EQ(target.Hit(*HeroCombat(1)).Damage, static_cast<float>(kAttack));
    EXPECT_EQ(Criticals(*HeroCombat(1), 500), 0);
    EnemyRow(1).moveSpeed = 1.f;
    game::Enemy* enemy = Spawn(1, 1);
    EXPECT_FLOAT_EQ(enemy->MoveSpeed(), game::Enemy::SpeedUnit);
    EXPECT_EQ(enemy->EnemyCombat()->MaxHealth(), game::EnemyHealth(EnemyRow(1), 1));
}

TEST_F(BattleUpgradesTest, ARoleUpgradeActsOnlyOnTheHeroesItsRoleStandsFor) {
    const int roles = static_cast<int>(Rows<game::HeroUpgradeTbl>().size());
    Player().RoleUpgradeList[0] = 1;  // +20% attack for the first role
    StartField();
    EXPECT_EQ(effects::RoleOfHero(1), 0);
    EXPECT_EQ(effects::RoleOfHero(1 + roles), 0);
    EXPECT_EQ(effects::RoleOfHero(2), 1);
    game::Combat target = Target();
    EXPECT_EQ(target.Hit(*HeroCombat(1)).Damage, 1200.f);
    EXPECT_EQ(target.Hit(*HeroCombat(2)).Damage, 1000.f) << "another role's hero is untouched";
}

TEST_F(BattleUpgradesTest, ResearchSkillAndRoleOfOneLineAddUp) {
    Player().ResearshList = {{effects::Attack, 2}};  // 2 x 25%
    Player().StudyCountList[0] = 3;                  // 2 x 2.5%
    Player().RoleUpgradeList[0] = 1;                 // 20%
    StartField();
    game::Combat target = Target();
    EXPECT_EQ(target.Hit(*HeroCombat(1)).Damage, 1750.f);
}

TEST_F(BattleUpgradesTest, SlowDownAndHealthCutStopShortOfTheWholeEnemy) {
    Player().ResearshList = {{effects::EnemySlow, 4}, {effects::EnemyHealthCut, 4}};
    Player().StudyCountList[4] = 3;
    Player().StudyCountList[5] = 3;  // 105% each before the cap
    EnemyRow(1).moveSpeed = 1.f;
    StartField();
    game::Enemy* enemy = Spawn(1, 1);
    EXPECT_NEAR(enemy->MoveSpeed(), game::Enemy::SpeedUnit * (1.f - effects::MaxCut), 1e-3f);
    EXPECT_GE(enemy->EnemyCombat()->MaxHealth(), 1);
    EXPECT_EQ(enemy->EnemyCombat()->MaxHealth(),
              static_cast<int64_t>(static_cast<double>(game::EnemyHealth(EnemyRow(1), 1)) * (1.0 - effects::MaxCut)));
}

}  // namespace

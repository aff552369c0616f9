// The role upgrade panel (paging, attribute texts, buying a level, the list
// filled on first opening) and the handbook (progress, grey portraits, audit
// layout), opened from the hub.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/io/prefs.h"
#include "game/activities/level_up_reward/level_up_reward_view.h"
#include "game/app_entry.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/hero_upgrade_tbl.h"
#include "game/gameplay/heroes/hand_book_view.h"
#include "game/gameplay/heroes/upgrade_view.h"
#include "game/gameplay/grid/grid_support.h"
#include "game/ui/hero_look.h"
#include "game/ui/tips_view.h"
#include "tests/game/hub/hub_fixture.h"

using namespace game;

namespace {

// Tests here mostly set table rows and player fields first and open the panel afterwards, since
// the panel builds its texts from them. The checks then read the widgets of the view and, where
// saving matters, the stored record.
class HeroesTest : public hubtest::HubFixture {
protected:
    // Returns the table's own list by reference, so assigning to it replaces the rows the panel
    // reads. No copy is kept to put back.
    static std::vector<HeroUpgradeConfig>& Roles() {
        return TableManager::GetTable<HeroUpgradeTbl>()->list;
    }
    // Fills the first and third attribute and leaves the second and fourth for a test to set. The
    // picture name is built from the id, so role 1 gets hero_1 and the panel names it after that
    // hero, not by the name passed in.
    static HeroUpgradeConfig Role(int id, const std::string& name, int cost) {
        HeroUpgradeConfig row;
        row.id = id;
        row.roleSpine = "hero_" + std::to_string(id);
        row.roleName = name;
        row.type1 = "攻击";
        row.value1 = 100;
        row.add1 = 20;
        row.type3 = "暴击率";
        row.value3 = 0.05f;
        row.add3 = 0.01f;
        row.cost = cost;
        return row;
    }
    // Reads what was really stored: the text is fetched from the prefs, decrypted and parsed. A
    // record that does not parse comes back as a default PlayerData, so the failure shows in the
    // fields a test compares.
    static PlayerData Saved() {
        std::string stored = engine::PlayerPrefs::GetString(DataManager::PlayerKey);
        return engine::json::Read<PlayerData>(
                   DataManager::DecryptRecord(*DataManager::CreateSaveCipher(), stored))
            .value_or(PlayerData{});
    }
    UpgradeView* OpenUpgrade() {
        ui()->ShowUI("ui_heroupgrade");
        return Current<UpgradeView>();
    }
    // The level has to be one the hero table holds, because its row is used without a null check.
    static std::string HeroName(int level) { return TableManager::GetConfig<HeroTbl>(level)->Name; }
    HandBookView* OpenHandBook() {
        ui()->ShowUI(HandBookView::PanelName);
        return Current<HandBookView>();
    }
};

TEST_F(HeroesTest, PagingWrapsBothWays) {
    // A role is named as the hero its picture is; one the hero table has no picture for, by its own name.
    Roles() = {Role(1, "甲", 100), Role(2, "乙", 200), Role(3, "丙", 300)};
    Roles()[1].roleSpine = "role_without_hero";
    UpgradeView* view = OpenUpgrade();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Name->text, HeroName(1));
    // The levels a role's upgrades act on in battle, one role row in three.
    EXPECT_EQ(view->RoleHeroes->text, "强化作用于1、4、7…级英雄");
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/Left"));
    // The panel opens on index 0, so one step left has to wrap to the last of the three roles,
    // index 2, and not to -1.
    EXPECT_EQ(view->RoleIndex(), 2);
    EXPECT_EQ(view->Name->text, HeroName(3));
    // The list starts at the role's own number and goes up in steps of three: index 2 gives 3, 6,
    // 9, as index 0 gave 1, 4, 7.
    EXPECT_EQ(view->RoleHeroes->text, "强化作用于3、6、9…级英雄");
    // A cost of 300 reads as 0.03, so 10000 units of money make one yuan.
    EXPECT_EQ(view->Diamond->text, "0.03元") << "the price in yuan";
    EXPECT_EQ(view->RoleImage->sprite, "hero_3_3");
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/Left"));
    EXPECT_EQ(view->Name->text, "乙");
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/Right"));
    // From index 1 the first step right reaches 2 and the second wraps to 0.
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/Right"));
    EXPECT_EQ(view->Name->text, HeroName(1));
    view->ClickTurn(1);
    view->ClickTurn(1);
    view->ClickTurn(1);
    EXPECT_EQ(view->Name->text, HeroName(1)) << "three steps right round three roles";
}

// Every panel that shows a hero level shows the hero table's name for it and
// the grid's picture of it, and no two levels share a picture.
TEST_F(HeroesTest, EachHeroLevelHasOneNameAndOnePictureInEveryPanel) {
    const auto& heroes = TableManager::GetTable<HeroTbl>()->list;
    ASSERT_EQ(heroes.size(), 72u);
    // Turns a sprite name into its picture file. An unknown name gives a text that is not empty,
    // so it passes the emptiness check below but then opens as no file and fails where the
    // drawings are read.
    auto art = [](const std::string& sprite) {
        auto look = game::LookUpSprite(sprite);
        return look ? look->art : "no sprite " + sprite;
    };
    // The grid (cells, the dragged hero, the buy button's icon).
    std::map<int, std::string> grid;
    // One image serves for all levels, so its sprite is read straight after each setting, before
    // the next level overwrites it.
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    auto* image = probe->AddComponent<engine::Image>();
    for (const HeroConfig& hero : heroes) {
        // The local map is also called grid, but a name in front of :: is looked up among
        // namespaces and types, so this still reaches the grid namespace.
        grid::SetHeroSprite(image, hero.Level);
        grid[hero.Level] = art(image->sprite);
        EXPECT_FALSE(grid[hero.Level].empty()) << "level " << hero.Level << " has a picture";
    }

    // Inside this test the name hides the Shown check that other tests call. Rows are gathered
    // from all panels first and compared in one loop at the end.
    struct Shown {
        std::string panel;
        int level;
        std::string name;  // "" where the panel shows no name
        std::string picture;
    };
    std::vector<Shown> shown;
    HandBookView* book = OpenHandBook();
    ASSERT_NE(book, nullptr);
    for (const HeroConfig& hero : heroes) {
        engine::GameObject* row = book->Grid->transform().Find(std::to_string(hero.Level) + "_" + hero.Name);
        ASSERT_NE(row, nullptr) << hero.Level;
        auto* item = row->GetComponent<HandBookItem>();
        shown.push_back({"handbook", hero.Level, item->Name->text, art(item->Head->sprite)});
    }
    ui()->CloseUI();
    UpgradeView* upgrade = OpenUpgrade();
    ASSERT_NE(upgrade, nullptr);
    // The panel opens on the first role and is turned one page at the end of each round, so the
    // page shown and the row of the loop stay in step. Turning before reading would compare each
    // role with its neighbour.
    for (const HeroUpgradeConfig& role : Roles()) {
        int level = game::HeroLook::OfImage(role.roleSpine).level;
        ASSERT_GT(level, 0) << role.roleSpine << " is a hero's picture";
        shown.push_back({"upgrade", level, upgrade->Name->text, art(upgrade->RoleImage->sprite)});
        upgrade->ClickTurn(1);
    }
    ui()->CloseUI();
    ui()->ShowUI("ui_hcjl");
    auto* merges = Current<YxjlView>();
    ASSERT_NE(merges, nullptr);
    // An empty list would leave the merge panel out of the comparison without any failure.
    ASSERT_FALSE(merges->Items.empty());
    for (YxjlItem* item : merges->Items)
        if (item && item->config().Level > 0)
            shown.push_back({"merge rewards", item->config().Level, "", art(item->HeroIcon->sprite)});

    for (const Shown& s : shown) {
        // Relies on the rows lying in level order from 1 without gaps: level 1 is at index 0 and
        // level 72 at index 71. An out-of-range level makes at() throw.
        const HeroConfig& hero = heroes.at(static_cast<size_t>(s.level - 1));
        if (!s.name.empty()) EXPECT_EQ(s.name, hero.Name) << s.panel << ", level " << s.level;
        EXPECT_EQ(s.picture, grid[s.level]) << s.panel << ", level " << s.level;
    }

    // Distinct pictures: no two levels name the same file or files drawn alike.
    std::map<std::string, int> byDrawing;
    for (const auto& [level, file] : grid) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses round the first iterator are needed: without them the line would
        // declare a function and not a string.
        std::string drawing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as empty. Stopping here keeps missing files from
        // being reported as pictures that look alike.
        ASSERT_FALSE(drawing.empty()) << file;
        // The key is the file's whole content, so a copy under another name clashes as well. When
        // the key is taken, emplace keeps the first entry, which is how the message can name the
        // other level.
        auto [it, added] = byDrawing.emplace(drawing, level);
        EXPECT_TRUE(added) << "levels " << it->second << " and " << level << " share a picture";
    }
}

TEST_F(HeroesTest, AttributesShowTheirBonusAsAPercentageAtTheUpgradeLevel) {
    HeroUpgradeConfig role = Role(1, "甲", 100);
    role.type2 = "攻速";
    role.value2 = 0;
    role.add2 = 0.02f;
    role.type4 = "暴击伤害";
    role.value4 = 0;
    role.add4 = 0.05f;
    // The index counts from 0, so index 2 is the third attribute. The text is base plus step times
    // level, shown as a percentage: index 0 at level 1 gives 100 + 20 x 1 = 120, which reads
    // +12000%.
    struct Case {
        size_t index;
        int level;
        std::string text;
    } cases[] = {
        {2, 2, "+7%"},          // 0.05 + 0.01 x 2
        {2, 0, "+5%"},          // the base alone
        {1, 3, "+6%"},          // 0.02 x 3
        {3, 1, "+5%"},
        {0, 1, "+12000%"},      // a value of 100 reads as 100 times
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeView::AttrText(role, c.index, c.level), c.text) << c.index << " at level " << c.level;

    // Float noise never shows: 0.078 reads 7.8, not 7.799999.
    HeroUpgradeConfig noisy = Role(1, "甲", 100);
    noisy.value3 = 0.068f;  // 0.068 + 0.01
    EXPECT_EQ(UpgradeView::AttrText(noisy, 2, 1), "+7.8%");

    Roles() = {Role(1, "甲", 100)};
    // The list holds one upgrade level per role in table order. Level 2 makes the third attribute
    // 0.05 + 0.01 x 2 = 0.07, the +7% read from the panel below.
    Player().RoleUpgradeList = {2};
    UpgradeView* view = OpenUpgrade();
    ASSERT_NE(view, nullptr);
    // The role has only two attributes set, yet four slots exist and the third attribute stays in
    // the third slot; it does not move up to close the gap.
    ASSERT_EQ(view->Attrs.size(), 4u);
    EXPECT_EQ(view->Attrs[0]->Name->text, "攻击");
    EXPECT_EQ(view->Attrs[2]->Name->text, "暴击率");
    EXPECT_EQ(view->Attrs[2]->Value->text, "+7%");
}

TEST_F(HeroesTest, AnEmptyUpgradeListIsFilledWithZerosAndSaved) {
    Roles() = {Role(1, "甲", 1), Role(2, "乙", 1), Role(3, "丙", 1), Role(4, "丁", 1),
               Role(5, "戊", 1)};
    Player().RoleUpgradeList.clear();
    // Opening the panel is the only step between the cleared list and the checks, so the fill and
    // the save must both come from it and need no purchase.
    ASSERT_NE(OpenUpgrade(), nullptr);
    EXPECT_EQ(Player().RoleUpgradeList, std::vector<int>(5, 0));
    EXPECT_EQ(Saved().RoleUpgradeList, std::vector<int>(5, 0));
}

TEST_F(HeroesTest, MoneyEqualToThePriceBuysALevelAndLessShowsTheTip) {
    Roles() = {Role(1, "甲", 10000), Role(2, "乙", 20000)};
    // One unit short of the second role's 20000 but enough for the first role's 10000, so a buy
    // that charged the wrong row would go through and show up here.
    Player().Money = 19999;
    UpgradeView* view = OpenUpgrade();
    ASSERT_NE(view, nullptr);
    view->ClickTurn(1);
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/UpgradeBtn"));
    EXPECT_EQ(TipsView::Instance()->TipsText->text,
              LocalizationManager::Instance()->GetString("UpgradeCostNoEnoughTips"));
    EXPECT_EQ(Player().Money, 19999);
    // The refused buy raises no level; the two zeros come from the fill at opening.
    EXPECT_EQ(Player().RoleUpgradeList, (std::vector<int>{0, 0}));

    Player().Money = 20000;
    ASSERT_TRUE(world.Click("ui_heroupgrade/Window/UpgradeBtn"));
    EXPECT_EQ(Player().Money, 0);
    EXPECT_EQ(Saved().Money, 0);
    // The role's index is also its place in the level list, so buying on the second page raises
    // the second number.
    EXPECT_EQ(Saved().RoleUpgradeList, (std::vector<int>{0, 1}));
    EXPECT_EQ(view->LevelText->text, LocalizationManager::Instance()->GetStringFormat("Lv_prefix", 1));
}

TEST_F(HeroesTest, TheHandbookShowsProgressAndGreysLevelsNotReached) {
    SetConfig("MaxLv", "72");
    Player().Level = 10;
    ASSERT_TRUE(world.Click("HandBookBtn"));
    HandBookView* view = Current<HandBookView>();
    ASSERT_NE(view, nullptr);
    // Progress is the player's level over MaxLv: 10 / 72 = 0.13889, which the label rounds to
    // 13.89%.
    EXPECT_FLOAT_EQ(view->Slider->value(), 0.1388889f);
    EXPECT_EQ(view->ProgressRate->text, "13.89%");
    // Grid points at whichever of the two lists the mode uses, so the rest of the test can read
    // rows without knowing the mode.
    EXPECT_EQ(view->Grid, view->halfGrid);
    EXPECT_TRUE(Shown(view->EveryDayObj));
    EXPECT_FALSE(Shown(view->fullScroll));

    const auto& heroes = TableManager::GetTable<HeroTbl>()->list;
    ASSERT_EQ(view->Grid->children().size(), heroes.size());
    for (const HeroConfig& hero : heroes) {
        engine::GameObject* row =
            view->Grid->transform().Find(std::to_string(hero.Level) + "_" + hero.Name);
        ASSERT_NE(row, nullptr) << hero.Level;
        auto* item = row->GetComponent<HandBookItem>();
        // The player's own level 10 counts as reached; grey begins one above it.
        EXPECT_EQ(item->Head->gray, hero.Level >= 11) << hero.Level;
        EXPECT_EQ(item->Lv->text, std::to_string(hero.Level));
    }
    EXPECT_FLOAT_EQ(view->ScrollRect->verticalNormalizedPosition(), 1.f);

    // Opened again after progress: the rows are made anew.
    ui()->CloseUI();
    Player().Level = 11;
    view = OpenHandBook();
    world.Step();
    // Rows added to those of the first opening would make twice as many children.
    ASSERT_EQ(view->Grid->children().size(), heroes.size());
    engine::GameObject* eleven =
        view->Grid->transform().Find("11_" + heroes.at(10).Name);
    ASSERT_NE(eleven, nullptr);
    // Level 11 was grey a moment ago, so this shows that the new level was read at the second
    // opening.
    EXPECT_FALSE(eleven->GetComponent<HandBookItem>()->Head->gray);

    ASSERT_TRUE(world.Click("ui_handbook/Window/EveryDayObj/BonusBtn"));
    EXPECT_EQ(CurrentPanel(), "ui_pig");
}

TEST_F(HeroesTest, InAuditTheHandbookUsesTheFullListWithoutTheDividend) {
    // The fixture starts in normal mode, so the mode is switched before the panel is opened and
    // chooses its layout.
    sdk()->SetInAudit(true);
    HandBookView* view = OpenHandBook();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Grid, view->fullGrid);
    EXPECT_EQ(view->ScrollRect, view->fullScroll);
    EXPECT_TRUE(Shown(view->fullScroll));
    EXPECT_FALSE(Shown(view->halfScroll));
    EXPECT_FALSE(Shown(view->EveryDayObj));
    EXPECT_FALSE(Shown(view->Slider));
    // The rows must have been put into the full list; showing its scroll area alone would leave
    // the page blank.
    EXPECT_FALSE(view->fullGrid->children().empty());
}

}  // namespace

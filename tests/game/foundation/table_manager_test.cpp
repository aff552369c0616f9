/*
 * Exercises the table manager from loading a folder of JSON tables, through lookups, to replacing
 * tables with downloaded ones. A test writes or copies content into the fixture's assets, calls
 * Init, and then reads tables through static calls, so the loaded set is shared state that lasts
 * until a later Init or download changes it. The fixture's audit_ flag picks the folder that Init
 * reads, and faults are observed through the log in world_. Downloads are also stored in
 * PlayerPrefs under the table's name, from where later Inits pick them up again, so a test that
 * loads twice has to reckon with both stores.
 */
#include "game/foundation/table_manager.h"

#include <gtest/gtest.h>

#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "game/foundation/config.h"
#include "game/foundation/tables/all_tables.h"
#include "engine/io/json.h"
#include "tests/game/foundation/foundation_fixture.h"

using game::TableManager;

namespace {

class TableManagerTest : public foundationtest::FoundationTest {};

// Two rows, against one in the audit copy, so the list size alone tells which text was loaded. The
// second Attack is above 4294967295 and would not survive a 32-bit column.
const char* kHero =
    R"([{"Level":1,"Name":"a","Attack":10},{"Level":2,"Name":"b","Attack":9000000000}])";
const char* kHeroAudit = R"([{"Level":1,"Name":"audit"}])";

// A file is registered under its base name plus "Tbl": Config.json is found as "ConfigTbl".
TEST_F(TableManagerTest, LoadsEveryTableOfTheFolderByClassName) {
    WriteAsset("Config/Hero.json", kHero);
    WriteAsset("Config/Config.json", R"([{"key":"MaxEnergy","value":"100"}])");
    TableManager::Init();

    auto hero = TableManager::GetTable<game::HeroTbl>();
    ASSERT_TRUE(hero);
    ASSERT_EQ(hero->list.size(), 2u);
    EXPECT_EQ(hero->list[1].Attack, 9000000000LL);  // 64-bit column kept exact
    EXPECT_TRUE(TableManager::HasTable("ConfigTbl"));
    // The id is matched against Level, and 2 belongs to the row named "b".
    auto row = TableManager::GetConfig<game::HeroTbl, game::HeroConfig>(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Name, "b");
    EXPECT_EQ(world_.log().ErrorCount(), 0u);
}

// Each case fails for a different reason: no class for the name, text that breaks off, a value of
// the wrong type, and an object where an array of rows is needed.
TEST_F(TableManagerTest, LoadFaultsAreLoggedAndTheRestLoads) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"Config/Nothing.json", "[]",
         "获取表格出错，请检查是否有该表格NothingTbl ,并生成了相关的类"},
        {"Config/Enemy.json", R"([{"type":1,)", "获取表格出错，生成的json有误 Enemy"},
        {"Config/Sign.json", R"([{"day":"one"}])", "获取表格出错，生成的json有误 Sign"},
        {"Config/Robot.json", R"({"id":1})", "获取表格出错，生成的json有误 Robot"},
    };
    // All the bad files sit beside a good one for a single Init, which shows that a fault drops
    // its own table and does not end the loading.
    for (const Case& c : cases) WriteAsset(c.file, c.text);
    WriteAsset("Config/Hero.json", kHero);
    TableManager::Init();
    for (const Case& c : cases) EXPECT_TRUE(world_.log().ContainsError(c.error)) << c.error;
    EXPECT_FALSE(TableManager::HasTable("EnemyTbl"));
    EXPECT_FALSE(TableManager::HasTable("SignTbl"));
    EXPECT_FALSE(TableManager::HasTable("RobotTbl"));
    EXPECT_TRUE(TableManager::HasTable("HeroTbl"));
}

// No Hero file exists when Init runs, so the first call registers the table and the second meets
// it already there. This path refuses a duplicate, unlike a download, which replaces the table.
TEST_F(TableManagerTest, SameTableTwiceKeepsTheFirstCopy) {
    TableManager::Init();
    TableManager::GetDataFromJson({"Hero", kHero});
    TableManager::GetDataFromJson({"Hero", kHeroAudit});
    EXPECT_TRUE(world_.log().ContainsError("获取表格出错，字典中已存在表格 Hero"));
    EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list.size(), 2u);
}

// An empty array is a valid table: the pointer is set and the list is empty, which callers must
// tell apart from the null of a table that was not loaded.
TEST_F(TableManagerTest, EmptyArrayRegistersAnEmptyTable) {
    WriteAsset("Config/Shop.json", "[]");
    TableManager::Init();
    auto shop = TableManager::GetTable<game::ShopTbl>();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->list.empty());
    EXPECT_EQ(shop->GetConfig(std::string("1")), nullptr);
    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // template arguments.
    EXPECT_EQ((TableManager::GetConfig<game::ShopTbl, game::ShopConfig>(std::string("1"))),
              nullptr);
    EXPECT_TRUE(world_.log().ContainsError("没有找到id为1的ShopConfig数据"));
}

// Covers the three ways to miss: a table that was not loaded, an id that no row has, and a
// condition that no row meets. They return null and log an error, so callers have to test the
// result.
TEST_F(TableManagerTest, MissesAreLoggedAndGiveNull) {
    WriteAsset("Config/Hero.json", kHero);
    TableManager::Init();
    EXPECT_EQ(TableManager::GetTable<game::TaskTbl>(), nullptr);
    EXPECT_TRUE(world_.log().ContainsError("没有该表格的数据 TaskTbl"));
    EXPECT_EQ((TableManager::GetConfig<game::HeroTbl, game::HeroConfig>(7)), nullptr);
    EXPECT_TRUE(world_.log().ContainsError("没有找到id为7的HeroConfig数据"));
    // The hero levels are 1 and 2, so nothing passes the condition.
    auto none = TableManager::GetConfig<game::HeroTbl>(
        [](const game::HeroConfig& h) { return h.Level > 5; });
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(world_.log().ContainsError("没有找到匹配的HeroConfig数据"));
}

// The row with id 1 is there, yet the lookup throws, because this table type has no search by id.
// That is a mistake in the calling code and is kept apart from a miss, which gives null.
TEST_F(TableManagerTest, IdLookupThatATableDoesNotOfferThrows) {
    WriteAsset("Config/Level.json", R"([{"id":1}])");
    TableManager::Init();
    auto level = TableManager::GetTable<game::LevelTbl>();
    ASSERT_TRUE(level);
    EXPECT_THROW(level->GetConfig(1), game::NotImplementedError);
    EXPECT_TRUE(world_.log().ContainsError("请在子类中实现查找方法"));
}

// The number in the row is compared as text with the key, so 7 matches "7" but not "07", and "7"
// does not pick up the row with 70.
TEST_F(TableManagerTest, StringKeyedLookupsCompareTheDecimalText) {
    WriteAsset("Config/Shop.json", R"([{"TechID":7,"Desc":"seven"},{"TechID":70}])");
    WriteAsset("Config/Task.json",
               R"([{"taskId":"1001","needCount":3},{"taskId":"1001","needCount":9}])");
    WriteAsset("Config/Technology.json", R"([{"TechID":2,"Desc":"two"}])");
    WriteAsset("Config/TheStudySkill.json", R"([{"TechID":3,"Desc":"three"}])");
    TableManager::Init();
    auto shop = TableManager::GetTable<game::ShopTbl>();
    ASSERT_TRUE(shop);
    ASSERT_TRUE(shop->GetConfig(std::string("7")));
    EXPECT_EQ(shop->GetConfig(std::string("7"))->Desc, "seven");
    EXPECT_EQ(shop->GetConfig(std::string("07")), nullptr);
    // Two rows share the id 1001; the first one wins, giving 3 and not 9.
    EXPECT_EQ(TableManager::GetTable<game::TaskTbl>()->GetConfig(std::string("1001"))->needCount,
              3);
    EXPECT_EQ(TableManager::GetTable<game::TechnologyTbl>()->GetConfig(std::string("2"))->Desc,
              "two");
    EXPECT_EQ(TableManager::GetTable<game::TheStudySkillTbl>()->GetConfig(std::string("3"))->Desc,
              "three");
}

// The same kind of text file is passed over in normal mode, but in audit mode it is taken for a
// table and logged as having no class.
TEST_F(TableManagerTest, NormalModeSkipsTheStringTablesAuditModeLoadsEverything) {
    WriteAsset("Config/zhhans.txt", "a = b");
    WriteAsset("Config/zhhans_audit.txt", "a = b");
    WriteAsset("Config/Hero.json", kHero);
    WriteAsset("Config_Audit/zhhans.txt", "a = b");
    WriteAsset("Config_Audit/Hero.json", kHeroAudit);
    TableManager::Init();
    // Has to come before the audit Init, whose error contains this very text.
    EXPECT_FALSE(world_.log().ContainsError("zhhansTbl"));
    EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list.size(), 2u);

    // A second Init starts afresh from the other folder; were the old tables kept, the duplicate
    // rule would leave the two-row Hero in place.
    audit_ = true;
    TableManager::Init();
    EXPECT_TRUE(
        world_.log().ContainsError("获取表格出错，请检查是否有该表格zhhansTbl ,并生成了相关的类"));
    EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list[0].Name, "audit");
}

// The test writes no asset at all, so the folder itself is what can't be loaded.
TEST_F(TableManagerTest, MissingFolderIsLoggedAndRegistersNothing) {
    TableManager::Init();
    EXPECT_TRUE(world_.log().ContainsError("加载资源出错 请检查路径或者名字是否正确 :Config"));
    EXPECT_FALSE(TableManager::HasTable("HeroTbl"));
}

TEST_F(TableManagerTest, DownloadReplacesAtOnceAndWinsAtEveryLaterInitInBothModes) {
    CopyShippedContent();
    TableManager::Init();
    // Held across the download to show that a new table object takes the place of the old one,
    // whose rows are not changed under those still reading them.
    auto before = TableManager::GetTable<game::HeroTbl>();

    game::TableJson bundle;
    // The shipped table with only a name altered, so that it still agrees with the other tables
    // and the bundle is accepted.
    bundle.TableList.push_back({"Hero", ShippedWith("Config/Hero.json", "新兵1星", "new")});
    EXPECT_TRUE(TableManager::ApplyDownload(bundle));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Hero"), bundle.TableList[0].TableValue);
    EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list[0].Name, "new");
    EXPECT_EQ(before->list[0].Name, "新兵1星");  // holders of the old table keep the old rows

    // The stored copy has no mode in its key, so the one download overrides the Hero table of both
    // folders.
    for (bool audit : {false, true}) {
        audit_ = audit;
        TableManager::Init();
        EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list[0].Name, "new") << audit;
    }
}

// Takes the route of a bundle that arrives as text: it is written to JSON, parsed back and
// applied. The new MaxEnergy is readable at once, without another Init, and text that can't be
// parsed returns false and is logged.
TEST_F(TableManagerTest, BundleTextIsParsedAndAppliedInOrder) {
    CopyShippedContent();
    TableManager::Init();
    game::TableJson bundle;
    bundle.TableList.push_back({"Hero", ShippedWith("Config/Hero.json", "新兵1星", "first")});
    bundle.TableList.push_back({"Config", ShippedWith("Config/Config.json", R"("key": "MaxEnergy", "value": "30")",
                                                      R"("key": "MaxEnergy", "value": "9")")});
    EXPECT_TRUE(TableManager::ApplyDownloadText(engine::json::Write(bundle)));
    EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list.at(0).Name, "first");
    EXPECT_EQ(game::Config::Get<int>("MaxEnergy"), 9);
    EXPECT_FALSE(TableManager::ApplyDownloadText("not a bundle"));
    EXPECT_TRUE(world_.log().ContainsError("table bundle unreadable"));
}

// Tables are made to work together: a bundle with one table that the table check
// faults is refused whole, nothing stored, and the tables in use stay.
TEST_F(TableManagerTest, ABundleThatAddsAProblemIsRefusedWhole) {
    CopyShippedContent();
    TableManager::Init();
    struct Case {
        const char* name;
        game::TableItem bad;
        const char* problem;
    } cases[] = {
        {"rows that do not parse", {"Level", "[{\"id\": 1,"}, "Config/Level.json: not JSON"},
        {"a level naming a missing hero level",
         {"Level", ShippedWith("Config/Level.json", R"("level": 1,)", R"("level": 99,)")},
         "hero level 99 is not in the hero table"},
        {"a negative skill award",
         {"TheStudySkill", ShippedWith("Config/TheStudySkill.json", R"("AwardCount": 10.0)", R"("AwardCount": -10)")},
         "AwardCount is -10, less than 0"},
        {"a string table without texts", {"zhhans", "// nothing\n"}, "Text/zhhans.txt: holds no texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the refusal logged for an earlier case would satisfy the expectations of
        // the next one.
        world_.log().Clear();
        game::TableJson bundle;
        // A good table goes first, so that applying the items one by one would already have
        // changed Hero by the time the bad one is reached.
        bundle.TableList.push_back({"Hero", ShippedWith("Config/Hero.json", "新兵1星", "new")});
        bundle.TableList.push_back(c.bad);
        EXPECT_FALSE(TableManager::ApplyDownload(bundle));
        EXPECT_TRUE(world_.log().ContainsError("downloaded tables refused, the tables in use are kept"));
        EXPECT_TRUE(world_.log().ContainsError(c.problem));
        EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list[0].Name, "新兵1星");
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Hero"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(c.bad.TableName));
    }
}

// A name without a class is no reason to discard the text: it is stored as it came, the error is
// logged and the tables already loaded stay.
TEST_F(TableManagerTest, DownloadOfAnUnknownTableIsStoredAndLogged) {
    WriteAsset("Config/Hero.json", kHero);
    TableManager::Init();
    game::TableJson bundle;
    bundle.TableList.push_back({"Nope", "[]"});
    TableManager::ApplyDownload(bundle);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Nope"), "[]");
    EXPECT_TRUE(
        world_.log().ContainsError("获取表格出错，请检查是否有该表格NopeTbl ,并生成了相关的类"));
    EXPECT_TRUE(TableManager::HasTable("HeroTbl"));
}

// The limit is inclusive: 1048576 bytes are applied and 1048577 are skipped. Unlike a table that
// fails the check, an oversized one does not take the rest of the bundle down with it.
TEST_F(TableManagerTest, DownloadedTablesPastTheSizeLimitAreNeitherStoredNorApplied) {
    CopyShippedContent();
    // The shipped table with another first name, padded with white space to the size asked for.
    auto padded = [](size_t size) {
        // White space after the closing bracket leaves the JSON valid, so size is the only thing
        // that differs between the cases. The size asked for must not be below the table's own
        // length, or the unsigned subtraction wraps to a huge count.
        std::string table = ShippedWith("Config/Hero.json", "新兵1星", "big");
        return table + std::string(size - table.size(), ' ');
    };
    struct Case {
        size_t size;
        bool applied;
    } cases[] = {{TableManager::kMaxDownloadedTableBytes, true}, {TableManager::kMaxDownloadedTableBytes + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Stored downloads outlive Init, so without these deletions the second case would start
        // with the "big" table of the first.
        engine::PlayerPrefs::DeleteKey("Hero");
        engine::PlayerPrefs::DeleteKey("Config");
        TableManager::Init();
        game::TableJson bundle;
        bundle.TableList.push_back({"Hero", padded(c.size)});
        bundle.TableList.push_back({"Config", ShippedWith("Config/Config.json", R"("key": "MaxEnergy", "value": "30")",
                                                          R"("key": "MaxEnergy", "value": "9")")});
        TableManager::ApplyDownload(bundle);
        EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list[0].Name, c.applied ? "big" : "新兵1星");
        EXPECT_EQ(engine::PlayerPrefs::HasKey("Hero"), c.applied);
        EXPECT_EQ(world_.log().ContainsError("downloaded table Hero is " + std::to_string(c.size) +
                                             " bytes, more than the 1048576 a table may hold; skipped"),
                  !c.applied);
        EXPECT_EQ(game::Config::Get<int>("MaxEnergy"), 9) << "the rest of the bundle applies";
    }
}

// The new text is parsed before the old table is given up, so a failed refresh leaves the two rows
// in use.
TEST_F(TableManagerTest, RefreshWithBadTextKeepsTheOldTable) {
    WriteAsset("Config/Hero.json", kHero);
    TableManager::Init();
    TableManager::RefreshTbl("Hero", "[{");
    EXPECT_TRUE(world_.log().ContainsError("获取表格出错，生成的json有误 [{"));
    EXPECT_EQ(TableManager::GetTable<game::HeroTbl>()->list.size(), 2u);
}

// Enemy types 1 and 6 and hero levels 1 and 2 exist. Row 1 is sound, row 2 names the unknown type
// 4, and row 3 has a known type but the unknown level 9. The message gives both the row's position
// and its id.
TEST_F(TableManagerTest, LevelRowsNamingMissingHeroLevelsOrEnemyTypesAreReported) {
    WriteAsset("Config/Hero.json", kHero);
    WriteAsset("Config/Enemy.json", R"([{"type":1},{"type":6,"isBoss":1}])");
    WriteAsset(
        "Config/Level.json",
        R"([{"id":1,"type":1,"level":1},{"id":2,"type":4,"level":2},{"id":3,"type":6,"level":9}])");
    TableManager::Init();
    EXPECT_TRUE(world_.log().ContainsError("关卡表第2行(id 2)的敌人类型4在敌人表中不存在"));
    EXPECT_TRUE(world_.log().ContainsError("关卡表第3行(id 3)的等级9在英雄表中不存在"));
    // The exact count shows that the sound row, and the sound half of each faulty row, are not
    // reported.
    EXPECT_EQ(world_.log().ErrorCount(), 2u);
}

}  // namespace

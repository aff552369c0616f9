// The save store: first launch, reloads, unreadable saves, offline energy, the
// video cool-down and the stored format.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/crypto/crypto.h"
#include "engine/io/json.h"
#include "engine/sys/clock.h"
#include "game/data/cryption.h"
#include "game/foundation/config.h"
#include "game/foundation/game_settings.h"
#include "tests/game/data/data_fixture.h"
#include "tests/support/failing_vfs.h"

namespace datatest {
namespace {

using game::DataManager;

// Drives the data manager through loading and saving against a real preferences store, inside a
// simulated world that owns the clock, the log and the data directory. Tests arrange stored text,
// settings, clock or hooks, load with Init, and then compare three views: the record in memory,
// the text left in the store, and the errors and tips produced. Whatever steers a load has to be
// in place before Init runs, because that call reads the store and may replace what it finds. A
// repeated Init stands for a reload, so a value still present after it must have been saved.
class SaveStore : public DataFixture {};

// Runs three loads over one store: the first finds no key and creates the player, the second
// repeats Init on the same manager, the third uses a fresh manager. Only the third ends the guide,
// so InGuide depends on the manager's own lifetime and not just on a record being present.
TEST_F(SaveStore, FirstLaunchCreatesInitialisesAndSavesBothRecords) {
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(DataManager::PlayerKey));
    DataManager& data = Data();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(DataManager::PlayerKey));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(DataManager::PublicKey));

    const game::PlayerData& p = data.PlayerData();
    EXPECT_TRUE(p.IsNewPlayer);
    EXPECT_TRUE(p.InGuide);
    EXPECT_EQ(p.Energy, 40);
    EXPECT_EQ(p.Gold, 10);
    EXPECT_EQ(p.TodayEnergyCount, 50);
    EXPECT_EQ(p.LoginDateTime, "2026-01-01 09:00:00");
    EXPECT_EQ(p.RegisterDateTime, "2026-01-01 09:00:00");
    // rfind with position 0 matches only at the start, so a result of 0 is a prefix test; the rest
    // of the name is left open.
    EXPECT_EQ(p.NickName.rfind("游客", 0), 0u);
    EXPECT_EQ(p.HeadName.rfind("icon_head_", 0), 0u);
    EXPECT_EQ(p.Id.size(), 9u);
    EXPECT_EQ(p.GUID.size(), 32u);
    EXPECT_EQ(p.loginNum, 0);  // created today: no daily reset counted
    // SetTime holds a day of the year. The simulated date is 1 January 2026, hence 1, which puts a
    // new player's withdrawal day on the registration day.
    EXPECT_EQ(p.WithDrawData.SetTime, 1);
    EXPECT_FALSE(p.YuanbaoList.empty());  // the shipped ingot tiers give a schedule
    EXPECT_EQ(p.StudyCountList, std::vector<int>(6, 1));
    EXPECT_EQ(p.AddressList, std::vector<std::string>(3, ""));
    EXPECT_EQ(data.PublicData().BonusRandomSeed, 2020);
    EXPECT_EQ(world.log().ErrorCount(), 0u);

    // The boot's second load in the same run keeps the new player's guide.
    std::string id = p.Id;
    // The id is copied out beforehand because p refers to the manager's record, which this load
    // may replace.
    data.Init();
    EXPECT_EQ(data.PlayerData().Id, id);
    EXPECT_FALSE(data.PlayerData().IsNewPlayer);
    EXPECT_TRUE(data.PlayerData().InGuide);

    // The next launch (a new data manager) loads the same player, out of the guide.
    engine::GameObject* next = engine::GameObject::Create("NextLaunch");
    // A second manager in the same process plays the next launch: it has no memory of having
    // created the player and knows only what the store holds.
    auto* relaunched = next->AddComponent<DataManager>();
    relaunched->Init();
    EXPECT_EQ(relaunched->PlayerData().Id, id);
    EXPECT_FALSE(relaunched->PlayerData().IsNewPlayer);
    EXPECT_FALSE(relaunched->PlayerData().InGuide);
}

TEST_F(SaveStore, ShippedIngotScheduleCoversTheScheduledVideos) {
    game::TableManager::Init();  // the shipped tables and settings
    game::PlayerData p = game::PlayerData::CreatePlayerData();
    p.playerinit();
    // The schedule must have one entry for each scheduled video. The count comes from the
    // settings, with 30 used only when the key is absent, so changing the tiers or the count alone
    // can break this match.
    EXPECT_EQ(p.YuanbaoList.size(),
              static_cast<size_t>(game::Config::Get<int>("YuanbaoTotalCount", 30)));
    EXPECT_EQ(world.log().ErrorCount(), 0u);
}

TEST_F(SaveStore, AuditModeGivesANewPlayerNoGold) {
    // The hook has to be set before Data(), since the starting gold is decided while the new
    // record is created. Without audit the same path gives 10.
    game::DataHooks::InAudit = [] { return true; };
    EXPECT_EQ(Data().PlayerData().Gold, 0);
}

// One way for a stored text to be unusable. make is a function and not a ready string, so that the
// save key is read from the settings when the test runs and not while the static table is being
// built.
struct Unreadable {
    const char* name;
    std::string (*make)();
};

// Produces text the way the game's own cipher does, so a case can be wrong in its key or content
// while its outer encoding stays valid.
std::string Enciphered(std::string_view json, const std::string& key) {
    return game::Cryption(key).ConductEncryption(json);
}

// The cases fail at successive stages of a load: decoding the base64, deciphering, parsing, and
// finally the demand for an object. BadJson stops after a comma, while NotAnObject is valid JSON
// whose top level is an array.
const Unreadable kUnreadable[] = {
    {"BadBase64", [] { return std::string("this is not base64 at all!"); }},
    {"WrongKey", [] { return Enciphered("{\"Gold\":77}", "00000000000000000000000000000000"); }},
    {"BadJson", [] { return Enciphered("{\"Gold\":77,", game::GameSettings::Current().SaveKey); }},
    {"NotAnObject", [] { return Enciphered("[77]", game::GameSettings::Current().SaveKey); }},
};

class UnreadableSave : public SaveStore, public ::testing::WithParamInterface<Unreadable> {};

// An unusable player text must cost neither the launch nor the evidence: the load logs an error,
// starts a new player, and keeps the original text byte for byte under the backup key.
TEST_P(UnreadableSave, PlayerRecordIsReplacedAndTheTextKept) {
    std::string bad = GetParam().make();
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, bad);

    DataManager& data = Data();
    EXPECT_TRUE(world.log().ContainsError("get error while load playerdata : "));
    EXPECT_TRUE(data.PlayerData().IsNewPlayer);
    EXPECT_EQ(data.PlayerData().Gold, 10);
    EXPECT_EQ(Stored("Player_tovk_backup"), bad);
    // The new record replaced the unreadable one and reads back.
    EXPECT_NE(Stored(), bad);
    // Clearing the log makes the following count cover the second load alone. No errors and
    // IsNewPlayer false together show that the replacement was written in readable form and was
    // not created once more.
    world.log().Clear();
    data.Init();
    EXPECT_EQ(world.log().ErrorCount(), 0u);
    EXPECT_FALSE(data.PlayerData().IsNewPlayer);
}

// The device record has its own key and its own backup, so it recovers independently of the player
// record. The seed 2020 is the value a first launch gives, which shows that a default record took
// over.
TEST_P(UnreadableSave, DeviceRecordIsReplacedAndTheTextKept) {
    std::string bad = GetParam().make();
    engine::PlayerPrefs::SetString(DataManager::PublicKey, bad);
    DataManager& data = Data();
    EXPECT_TRUE(world.log().ContainsError("get error while load publicdata : "));
    EXPECT_EQ(data.PublicData().BonusRandomSeed, 2020);
    EXPECT_EQ(Stored("Public_tovk_backup"), bad);
    EXPECT_NE(Stored(DataManager::PublicKey), bad);
}

// The name generator labels each case in the test output. GoogleTest requires these names to be
// unique and alphanumeric, so a new entry in the table must follow that too.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSave, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

// Backup names fall back in steps: the plain name, then one with the time, then one with a
// counter. The simulated clock stays at 2026-01-01 09:00:00, so the second and third backups both
// want the suffix 20260101090000, and the third has to take _2.
TEST_F(SaveStore, EarlierBackupsAreNeverOverwritten) {
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, "first bad text");
    Data();
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, "second bad text");
    Data();
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, "third bad text");
    Data();
    EXPECT_EQ(Stored("Player_tovk_backup"), "first bad text");
    EXPECT_EQ(Stored("Player_tovk_backup_20260101090000"), "second bad text");
    EXPECT_EQ(Stored("Player_tovk_backup_20260101090000_2"), "third bad text");
}

// A member that cannot be read keeps its default and is named; the rest loads,
// the text is kept; members an older save lacks take a new record's values.
TEST_F(SaveStore, ARecordIsReadMemberByMember) {
    // Mixes faults of different depth: GameLevel is text where a number belongs, TaskData a number
    // where a sub-record belongs, and Level inside a grid cell is wrong two levels down.
    // LoginDateTime lies on the simulated day, so the load does not begin a new one.
    const std::string json =
        "{\"GUID\":\"a-played-record\",\"Money\":987654,\"GameLevel\":\"thirty-seven\","
        "\"Level\":21,\"SignData\":{\"SignTimeList\":[\"2025-12-31\"]},"
        "\"TaskData\":7,\"ItemDatas\":[{\"index\":2,\"itemData\":{\"Level\":\"x\",\"ItemType\":1}}],"
        "\"LoginDateTime\":\"2026-01-01 08:00:00\",\"NoSuchMember\":1}";
    const std::string stored = Enciphered(json, game::GameSettings::Current().SaveKey);
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, stored);

    const game::PlayerData& p = Data().PlayerData();
    EXPECT_FALSE(p.IsNewPlayer);
    EXPECT_EQ(p.GUID, "a-played-record");
    EXPECT_EQ(p.Money, 987654);
    EXPECT_EQ(p.Level, 21);
    EXPECT_EQ(p.GameLevel, 1);  // unreadable: the default
    ASSERT_EQ(p.ItemDatas.size(), 1u);
    // The cell survives although one of its members is unreadable: ItemType 1 still loads as Item
    // and only Level drops to 0. The error names the member by its dotted path, without the cell's
    // position in the list.
    EXPECT_EQ(p.ItemDatas[0].itemData.ItemType, game::ItemType::Item);
    EXPECT_EQ(p.ItemDatas[0].itemData.Level, 0);
    EXPECT_TRUE(world.log().ContainsError("member GameLevel cannot be read"));
    EXPECT_TRUE(world.log().ContainsError("member TaskData cannot be read"));
    EXPECT_TRUE(world.log().ContainsError("member ItemDatas.itemData.Level cannot be read"));
    // A partly readable record is backed up as well, because saving the repaired one would
    // otherwise destroy the only copy of the unreadable members.
    EXPECT_EQ(Stored("Player_tovk_backup"), stored);
    // The sub-record's missing start takes a new record's value, and the
    // members the text lacks those of a new record.
    EXPECT_EQ(p.SignData.StartTime, "2026-01-01");
    // Filling in the missing StartTime must leave its neighbour alone: the sign date that was in
    // the text stays, though it is older than the new start.
    EXPECT_EQ(p.SignData.SignTimeList, std::vector<std::string>{"2025-12-31"});
    EXPECT_EQ(p.SevenGoalDatas.StartTime, "2026-01-01");
    EXPECT_FALSE(p.YuanbaoList.empty());
    EXPECT_EQ(p.NickName.rfind("游客", 0), 0u);

    // Repaired and saved: the next load reads every member without a word.
    world.log().Clear();
    Data().Init();
    EXPECT_EQ(world.log().ErrorCount(), 0u);
    EXPECT_EQ(Data(false).PlayerData().GUID, "a-played-record");
}

// Follows one outage from start to finish. Failed saves leave the game running on the record in
// memory, the player is told once per outage, and a successful store arms the warning again.
TEST_F(SaveStore, SavesThatCannotBeStoredAreKeptToldOnceAndStoredWhenSpaceReturns) {
    engine::PlayerPrefs::Close();
    // The store is closed first and reopened only once the failing disk exists, so its files are
    // opened with the failure layer in place. The flush before FailAfter confirms that the store
    // works until the fault begins.
    testsupport::FailingVfs disk;
    engine::PlayerPrefs::Open(world.dataDir());
    DataManager& data = Data();
    ASSERT_TRUE(engine::PlayerPrefs::Flush());

    disk.FailAfter(0);
    // Five saves fail in a row with Gold running from 100 to 104. The flush forces the write
    // attempt, and the frames after it give the manager time to notice the result. One tip and one
    // log entry must cover all five.
    for (int i = 0; i < 5; ++i) {
        data.PlayerData().Gold = 100 + i;
        data.SavePlayerData();
        engine::PlayerPrefs::Flush();
        world.Step(3);
    }
    EXPECT_EQ(tips, std::vector<std::string>{DataManager::SaveFailedTip});
    EXPECT_EQ(world.log().Count("get error while save playerdata"), 1);
    EXPECT_EQ(data.PlayerData().Gold, 104);  // the game goes on

    disk.Unlimited();
    data.PlayerData().Gold = 105;
    data.SavePlayerData();
    ASSERT_TRUE(engine::PlayerPrefs::Flush());
    world.Step();
    EXPECT_EQ(engine::PlayerPrefs::Status().health, engine::PrefsHealth::Stored);
    // Closing and reopening the store makes the next load read from disk. Without this, 105 could
    // come from values the store still holds in memory.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(world.dataDir());
    data.Init();
    EXPECT_EQ(data.PlayerData().Gold, 105);

    // A later failure is told again.
    disk.FailAfter(0);
    data.SavePlayerData();
    engine::PlayerPrefs::Flush();
    world.Step();
    EXPECT_EQ(tips.size(), 2u);
    // The last save is still waiting here, so writing is allowed again and flushed before the
    // failing disk goes out of scope.
    disk.Unlimited();
    engine::PlayerPrefs::Flush();
}

TEST_F(SaveStore, AStoreThatCannotBeWrittenIsToldOnce) {
    engine::PlayerPrefs::Close();
    // A plain file sits where the store needs a directory, so blocker/sub can be neither created
    // nor opened. This store is unusable from the start, unlike one that fails later, and so it
    // has a tip of its own.
    std::ofstream(world.dataDir() + "/blocker") << "a file";
    engine::PlayerPrefs::Open(world.dataDir() + "/blocker/sub");
    DataManager& data = Data();
    world.Step(10);
    data.SavePlayerData();
    world.Step(10);
    EXPECT_EQ(tips, std::vector<std::string>{DataManager::SaveReadOnlyTip});
    EXPECT_TRUE(world.log().ContainsError("progress of this session is not stored yet"));
}

// EndTime never moves backwards, so a clock set back and then right again
// gains no energy.
TEST_F(SaveStore, TheClockSetBackAndForwardGainsNoEnergy) {
    // One energy per 300 seconds makes the sums easy, and a cap of 1000 keeps the limit from
    // hiding energy gained by mistake.
    SetConfig({{"MaxEnergy", "1000"}, {"CreateEnergyTime", "300"}});
    DataManager& data = Data();
    data.PlayerData().Energy = 10;
    data.SavePlayerData();
    const int64_t saved = data.PlayerData().EndTime;

    const engine::DateTime now = engine::Clock::Now();
    // The clock goes back a day, and the game loads, runs and saves there. If that save moved
    // EndTime back too, restoring the clock would look like 86400 seconds away and grant 86400 /
    // 300 = 288 energy.
    world.clock().SetLocal(now.AddSeconds(-86400));
    data.Init();
    world.RunSeconds(2.0f);
    data.SavePlayerData();
    EXPECT_EQ(data.PlayerData().EndTime, saved);
    EXPECT_EQ(data.PlayerData().Energy, 10);

    world.clock().SetLocal(now);
    data.Init();
    EXPECT_EQ(data.PlayerData().Energy, 10);
    // Time really away still counts.
    world.clock().SetLocal(now.AddSeconds(3000));
    // 3000 seconds after the restored time give 3000 / 300 = 10 energy, so 10 becomes 20: holding
    // EndTime still must not block real absence.
    data.Init();
    EXPECT_EQ(data.PlayerData().Energy, 20);
}

// One absence and its expected result. awaySeconds may be negative, meaning that the clock was set
// back while the game was closed.
struct Offline {
    const char* name;
    double awaySeconds;
    int energyBefore;
    int maxEnergy;
    int energyAfter;
};

class OfflineEnergy : public SaveStore, public ::testing::WithParamInterface<Offline> {};

// The gain is the whole number of 300-second steps, and the cap limits only that gain. Ten hours
// give 36000 / 300 = 120, so 10 becomes 130, or 100 under a cap of 100. 299 seconds give nothing.
// A value already above the cap stays as it is, so clamping the total to the cap would wrongly cut
// 150 or 2100.
TEST_P(OfflineEnergy, IsAddedOnLoadUpToTheCapAndEnergyAboveItIsKept) {
    const Offline& c = GetParam();
    SetConfig({{"MaxEnergy", std::to_string(c.maxEnergy)}, {"CreateEnergyTime", "300"}});
    DataManager& data = Data();
    data.PlayerData().Energy = c.energyBefore;
    data.SavePlayerData();
    world.clock().Advance(c.awaySeconds);
    data.Init();
    EXPECT_EQ(data.PlayerData().Energy, c.energyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineEnergy,
    ::testing::Values(Offline{"TenHours", 36000, 10, 1000, 130},
                      Offline{"TenHoursCapped", 36000, 10, 100, 100},
                      Offline{"ShortAwayGainsNothing", 299, 10, 100, 10},
                      Offline{"ShortAwayKeepsOverfull", 299, 150, 100, 150},
                      // Energy bought in the shop above the cap survives a restart.
                      Offline{"BoughtAboveTheCapIsKeptAfterTenHours", 36000, 2100, 100, 2100},
                      Offline{"JustBelowTheCapStopsAtIt", 36000, 99, 100, 100},
                      Offline{"ClockSetBackNeitherAddsNorCaps", -3600, 150, 100, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStore, MissingEnergySettingKeepsTheLoadedRecord) {
    DataManager& data = Data();
    data.PlayerData().Gold = 33;
    data.SavePlayerData();
    // Emptying the table removes the energy settings after a good record was saved. The load must
    // then skip only the offline gain and must not treat the record as unreadable, which would
    // replace the player.
    SetTable("Config", "[]");
    world.clock().Advance(3600);
    data.Init();
    EXPECT_FALSE(data.PlayerData().IsNewPlayer);
    EXPECT_EQ(data.PlayerData().Gold, 33);
    EXPECT_TRUE(world.log().ContainsError("offline energy skipped"));
}

// Equal records must give equal text, so the cipher may mix in nothing random. The record carries
// EndTime, so this also relies on the simulated clock standing still between the two saves.
TEST_F(SaveStore, TheSameRecordEnciphersToTheSameText) {
    DataManager& data = Data();
    data.SavePlayerData();
    std::string first = Stored();
    data.SavePlayerData();
    EXPECT_EQ(Stored(), first);
    data.PlayerData().Gold += 1;
    data.SavePlayerData();
    EXPECT_NE(Stored(), first);
}

// A save before Init would write the manager's blank record over the player's progress, so it has
// to leave the stored text alone. Data(false) gives the manager without loading it.
TEST_F(SaveStore, NothingIsWrittenBeforeTheRecordIsLoaded) {
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, "progress of an older build");
    Data(false).SavePlayerData();
    EXPECT_EQ(Stored(), "progress of an older build");
}

TEST_F(SaveStore, FifteenthVideoIsReportedOnlyOnTheFirstDay) {
    int reports = 0;
    game::DataHooks::ReportTenVideo = [&] { ++reports; };
    DataManager& data = Data();
    // Sixteen videos go one past the threshold, so a check for 15 or more would report twice here.
    // Each call also restarts the cool-down at 3 seconds.
    for (int i = 0; i < 16; ++i) data.ResetADCDTime();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(data.PlayerData().videoNum, 16);
    EXPECT_FLOAT_EQ(data.ADCDTimes(), 3.0f);

    data.PlayerData().videoNum = 0;
    // A loginNum of 1 means a daily reset has happened since registration. The count then passes
    // 15 again and must stay unreported.
    data.PlayerData().loginNum = 1;
    for (int i = 0; i < 15; ++i) data.ResetADCDTime();
    EXPECT_EQ(reports, 1);
    data.Init();
    EXPECT_EQ(data.PlayerData().videoNum, 15);  // each video was saved
}

// The cool-down falls with frame time while the online times rise by it: 3 seconds become about 2
// after one second and about -1 after three more. The tolerance of 0.02 allows for whole frames.
// Code that asks whether a video is ready must compare with zero and not test for equality.
TEST_F(SaveStore, CoolDownAndTimersRunEveryFrame) {
    DataManager& data = Data();
    data.ResetADCDTime();
    world.RunSeconds(1.0f);
    EXPECT_NEAR(data.ADCDTimes(), 2.0f, 0.02f);
    EXPECT_NEAR(data.PlayerData().TodayOnlineTime, 1.0f, 0.02f);
    EXPECT_NEAR(data.PlayerData().SignData.OnlineTime, 1.0f, 0.02f);
    world.RunSeconds(3.0f);
    EXPECT_LT(data.ADCDTimes(), 0.0f);  // keeps counting below zero
}

// The hook supplies the version until SetVersion gives one, which then takes precedence.
TEST_F(SaveStore, VersionFallsBackToTheBuildVersion) {
    game::DataHooks::GetVersion = [] { return 7; };
    DataManager& data = Data();
    EXPECT_EQ(data.Version(), 7);
    data.SetVersion(12);
    EXPECT_EQ(data.Version(), 12);
}

// The reply handler is stored and called later by hand, as an answer from the network would
// arrive. The player's counts are therefore set by the handler and not by SyncAdCount itself, and
// the handler saves them as well.
TEST_F(SaveStore, SyncAdCountTakesTheServersValues) {
    DataManager& data = Data();
    std::string sentId = "none", sentBody = "none";
    game::DataHooks::ReplyHandler reply;
    game::DataHooks::Send = [&](const std::string& id, const std::string& body,
                                game::DataHooks::ReplyHandler onReply) {
        sentId = id;
        sentBody = body;
        reply = std::move(onReply);
    };
    data.SyncAdCount();
    EXPECT_EQ(sentId, "syncadcount");
    EXPECT_EQ(sentBody, "");
    ASSERT_TRUE(reply);
    reply("{\"adCoin\":42,\"adCount\":17}");
    EXPECT_EQ(data.PlayerData().AdCoin, 42);
    EXPECT_EQ(data.PlayerData().TotalADCount, 17);
    data.Init();
    EXPECT_EQ(data.PlayerData().AdCoin, 42);  // saved
}

// Puts distinctive values into the nested records and compares their JSON before and after a
// reload, which spares each type its own equality operator. A new sub-record needs adding to both
// tuples, in the same order.
TEST_F(SaveStore, SubRecordsSurviveAReload) {
    DataManager& data = Data();
    game::PlayerData& p = data.PlayerData();
    game::PackageData cell;
    cell.index = 3;
    cell.itemData = {3, game::ItemType::Box, 0, 0};
    p.ItemDatas.push_back(cell);
    p.WinPhoneData.DrawCountList.push_back({2, 5});
    p.TechData.GetData(4).StartTime = 638000000000000000LL;
    p.ShopData.GetData(2).TodayCurrentStudyCount = 1;
    p.StudySkillData.GetData(1).StudyState = 2;
    p.RouletteData.TodayCount = 3;
    p.WithDrawData.AddWithDraw(11);
    p.WithDrawData.WithDrawRecordList.emplace_back("2026-01-01 09:00:00", -3000.0f, 10);
    p.WithDrawVideoDataList.push_back({1, 0.5f, false, 2});
    p.ResearshList.push_back({2, 3});
    p.LevelUpRewardData.RewardRecords = {2, 3};
    data.PublicData().RobotKeyList.push_back({"robot_1", "小明", "icon_head_1", 39, ""});
    data.SavePlayerData();
    data.SavePublicData();
    auto json = [](const auto& v) { return engine::json::Write(v); };
    // This text must be taken before Init, since p refers to the live record and would afterwards
    // show the loaded values on both sides.
    std::string before =
        json(std::make_tuple(p.ItemDatas, p.WinPhoneData, p.TechData, p.ShopData, p.StudySkillData,
                             p.RouletteData.TodayCount, p.WithDrawData, p.WithDrawVideoDataList,
                             p.ResearshList, p.LevelUpRewardData));
    data.Init();
    const game::PlayerData& q = data.PlayerData();
    EXPECT_EQ(json(std::make_tuple(q.ItemDatas, q.WinPhoneData, q.TechData, q.ShopData,
                                   q.StudySkillData, q.RouletteData.TodayCount, q.WithDrawData,
                                   q.WithDrawVideoDataList, q.ResearshList, q.LevelUpRewardData)),
              before);
    EXPECT_EQ(data.PublicData().RobotKeyList.at(0).NickName, "小明");
    // Grid cells are stored with integer kinds, as the grid's format has them.
    EXPECT_NE(Data(false)
                  .DecryptRecord(*DataManager::CreateSaveCipher(), Stored())
                  .find("\"ItemDatas\":[{\"index\":3,\"itemData\":{\"Index\":3,\"ItemType\":3,"
                        "\"Level\":0,\"SubType\":0}}]"),
              std::string::npos);
}

// The Part of the record that every build must read: member names in this order.
const std::vector<std::string> kPlayerFields = {"IsNewPlayer",
                                                "PlayerLevel",
                                                "Level",
                                                "GameLevel",
                                                "Exp",
                                                "Id",
                                                "NickName",
                                                "HeadName",
                                                "Gold",
                                                "Money",
                                                "Energy",
                                                "TodayOnlineTime",
                                                "TotalOnlineTime",
                                                "LoginDateTime",
                                                "RegisterDateTime",
                                                "TodayEnergyCount",
                                                "DailyFLBtnCountDown",
                                                "WithDrawVideoDataList",
                                                "SevenGoalDatas",
                                                "TaskData",
                                                "RouletteData",
                                                "OnlineRewardData",
                                                "LevelUpRewardData",
                                                "ItemDatas",
                                                "SignData",
                                                "WithDrawData",
                                                "WinPhoneData",
                                                "WinPhoneTurnCount",
                                                "TechData",
                                                "StudySkillData",
                                                "ShopData",
                                                "InGuide",
                                                "GuideStep",
                                                "GUID",
                                                "BindWeChat",
                                                "TotalADCount",
                                                "OpenId",
                                                "UserId",
                                                "EndTime",
                                                "PigLevel",
                                                "PigExp",
                                                "AdCoin",
                                                "FhCoin",
                                                "AdLevel",
                                                "FlyRedPocketDailyCount",
                                                "FlyRedPocketTime",
                                                "BossRedPocketList",
                                                "StudyCountList",
                                                "RoleUpgradeList",
                                                "ResearshList",
                                                "DailyDrawCount",
                                                "loginNum",
                                                "videoNum",
                                                "AddressList",
                                                "Yuanbao",
                                                "YuanbaoList",
                                                "yuanbaoLevelNum",
                                                "YuanbaoAdCount",
                                                "TotalWithDrawCount",
                                                "BoxQueue",
                                                "PendingPayout"};

// Writes two lowercase digits per byte, high half first, so 'K' (0x4b) becomes 4b. The loop
// variable is unsigned because a negative char would index in front of the digit table.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reads a save with an independent tool, so a change of cipher, mode, padding or encoding shows up
// even if the game's own reader and writer change together. It needs popen and an openssl program
// on the path.
TEST_F(SaveStore, StoredTextDeciphersWithTheOpensslCommandLine) {
    DataManager& data = Data();
    data.PlayerData().NickName = "游客12345";
    // This amount is beyond the 32-bit limit of 2147483647, so it would come back altered if any
    // step narrowed it.
    data.PlayerData().Money = 123456789012LL;
    data.SavePlayerData();

    std::string in = world.dataDir() + "/player.b64";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // openssl opens it.
    std::ofstream(in) << Stored();
    // ECB takes no initialisation vector, so the key in hex is enough. -A makes openssl accept the
    // base64 as one long line.
    std::string cmd = "openssl enc -d -aes-256-ecb -base64 -A -K " +
                      Hex(game::GameSettings::Current().SaveKey) + " -in " + in;
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string plain;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) plain.append(buf, n);
    // pclose returns the command's exit status. openssl fails on bad final padding, so 0 already
    // rules out many wrong keys before the text is examined.
    ASSERT_EQ(pclose(pipe), 0) << cmd;

    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.front(), '{');                   // UTF-8 without a byte order mark
    EXPECT_EQ(plain.find('\n'), std::string::npos);  // compact
    std::optional<engine::json::Json> doc = engine::json::Parse(plain);
    ASSERT_TRUE(doc && doc->is_object());
    std::vector<std::string> names;
    for (auto it = doc->begin(); it != doc->end(); ++it) names.push_back(it.key());
    // Compares names and order together, so adding, renaming or moving a member of the player
    // record fails here until the list above is changed deliberately.
    EXPECT_EQ(names, kPlayerFields);
    EXPECT_EQ((*doc)["NickName"], "游客12345");
    EXPECT_EQ((*doc)["Money"], 123456789012LL);
    // The save stamps EndTime with the current simulated time, and the number must come through
    // exactly. Offline energy is counted from it on the next load.
    EXPECT_EQ((*doc)["EndTime"], engine::Clock::Now().Ticks);
}

}  // namespace
}  // namespace datatest

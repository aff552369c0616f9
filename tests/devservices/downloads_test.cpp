/*
 * Checks what the development services hand out over HTTP (the version description, the address
 * answer and the table bundle) and which settings, keys and tables make them refuse to start. A
 * test fills options_ or writes files first, because Start reads them, and then fetches over the
 * client. Several go on to change the running services through a setter, or stop them and start
 * again with other input.
 */
#include "services_fixture.h"

using namespace devservices;
using devtest::kAppSecret;
using devtest::kNetworkKey;
using devtest::WriteFile;

namespace {

// The helpers return values, so they use EXPECT, as gtest's ASSERT needs a void function. After a
// failed fetch, decipher or parse they hand back an empty text or an empty table list, and the
// test runs on to its own checks.
class DownloadsTest : public devtest::ServicesTest {
protected:
    std::string Get(const std::string& path) const {
        auto res = Client().Get(path);
        EXPECT_TRUE(res);
        EXPECT_EQ(res ? res->status : 0, 200);
        return res ? res->body : "";
    }
    TableJson Bundle() const {
        // The bundle travels enciphered as a whole, unlike the version description, where only
        // AppSecret is.
        auto plain = Decipher(Get("/bundle"), kNetworkKey);
        EXPECT_TRUE(plain);
        return engine::json::Read<TableJson>(plain.value_or("")).value_or(TableJson{});
    }
};

TEST_F(DownloadsTest, VersionDescriptionCarriesItsSettingsAndTheEncipheredSecret) {
    options_.settings.Version.Version = 3;
    options_.settings.Version.Audit = 1;
    options_.settings.Version.regionNames = {"Beijing", "Hubei"};
    Start();
    auto json = engine::json::Parse(Get("/version"));
    ASSERT_TRUE(json);
    std::vector<std::string> members;
    for (const auto& item : json->items()) members.push_back(item.key());
    // Comparing vectors pins the order of the members as well as their names.
    EXPECT_EQ(members,
              (std::vector<std::string>{"Version", "UpdateType", "UpdateURL", "Audit", "CheckIds",
                                        "AppSecret", "regionNames", "AdType"}));
    auto version = engine::json::Read<VersionJson>(json->dump());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->Version, 3);
    // UpdateType and CheckIds were not set above, so these are the defaults.
    EXPECT_EQ(version->UpdateType, 1);
    EXPECT_EQ(version->UpdateURL, urls_.bundle);  // no address set: this bundle
    EXPECT_EQ(version->Audit, 1);
    EXPECT_EQ(version->CheckIds, 1);
    EXPECT_EQ(version->regionNames, (std::vector<std::string>{"Beijing", "Hubei"}));
    EXPECT_EQ(Decipher(version->AppSecret, kNetworkKey), kAppSecret);

    VersionSettings package;
    package.Version = 4;
    package.UpdateType = 2;
    package.UpdateURL = "https://example.invalid/download";
    // Takes effect on the running services: the next fetch shows it without a restart. An update
    // address that is set goes out unchanged instead of the bundle's.
    services_.SetVersion(package);
    version = engine::json::Read<VersionJson>(Get("/version"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->UpdateType, 2);
    EXPECT_EQ(version->UpdateURL, package.UpdateURL);
}

TEST_F(DownloadsTest, IpAnswerComesFromTheSettings) {
    Start();
    auto ip = engine::json::Read<IPInfo>(Get("/json/"));
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->status, "success");
    EXPECT_EQ(ip->country, "China");
    EXPECT_EQ(ip->regionName, "Beijing");
    EXPECT_EQ(ip->query, "127.0.0.1");  // the caller's own address
    // Replaces the whole answer, the caller's address included. The exact text below also fixes
    // the member order: status, country, query, regionName.
    services_.SetIpInfo({"success", "Japan", "203.0.113.9", "Tokyo"});
    EXPECT_EQ(
        Get("/json/"),
        R"({"status":"success","country":"Japan","query":"203.0.113.9","regionName":"Tokyo"})");
}

TEST_F(DownloadsTest, BundleFromAFolderNamedInASettingsFile) {
    WriteFile(dir_ / "conf" / "tables" / "WithDraw.json", R"([{"id":1}])");
    WriteFile(dir_ / "conf" / "tables" / "zhhans.txt", "key=文本");
    // BundleFolder is relative and names the folder beside this settings file, not one under the
    // working directory.
    WriteFile(dir_ / "conf" / "settings.json",
              R"({"AppSecret":"s","BundleFolder":"tables","Version":{"Version":2}})");
    options_.settingsFile = (dir_ / "conf" / "settings.json").string();
    Start();
    TableJson bundle = Bundle();
    // Both the .json and the .txt file become tables, named by the file name without its extension
    // and carrying the text unchanged. The count is asserted because the lines below index into
    // the list.
    ASSERT_EQ(bundle.TableList.size(), 2u);
    EXPECT_EQ(bundle.TableList[0].TableName, "WithDraw");
    EXPECT_EQ(bundle.TableList[0].TableValue, R"([{"id":1}])");
    EXPECT_EQ(bundle.TableList[1].TableName, "zhhans");
    EXPECT_EQ(bundle.TableList[1].TableValue, "key=文本");
    // Members the file leaves out keep their defaults.
    auto version = engine::json::Read<VersionJson>(Get("/version"));
    EXPECT_EQ(version->Version, 2);
    EXPECT_EQ(version->CheckIds, 1);

    // Replaces the list instead of adding to it: two tables become one.
    services_.SetBundleTables({{"Config", "[]"}});
    bundle = Bundle();
    ASSERT_EQ(bundle.TableList.size(), 1u);
    EXPECT_EQ(bundle.TableList[0].TableName, "Config");
}

TEST_F(DownloadsTest, NetworkKeyComesFromTheGameSettings) {
    // Each case rewrites the same game settings file. Only the first holds a usable key; "short"
    // is 5 bytes, while AES takes keys of 16, 24 or 32.
    struct Case {
        const char* what;
        std::string settingsText;
        bool starts;
    } cases[] = {
        {"the key", R"({"NetworkKey":")" + kNetworkKey + R"("})", true},
        {"no such member", R"({"SaveKey":"x"})", false},
        {"not a text", R"({"NetworkKey":5})", false},
        {"a key AES does not take", R"({"NetworkKey":"short"})", false},
        {"not JSON", "NetworkKey=abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(options_.gameSettingsFile, c.settingsText);
        std::string error;
        EXPECT_EQ(services_.Start(options_, &error).has_value(), c.starts) << error;
        // Stopped after each case, so that the one that did start is not still running when the
        // next begins.
        services_.Stop();
    }
    options_.gameSettingsFile = (dir_ / "missing.json").string();
    EXPECT_FALSE(services_.Start(options_));
    // The file named above is still missing, so this start succeeds by the given key alone.
    options_.networkKey = kNetworkKey;  // given by the caller: no file needed
    EXPECT_TRUE(services_.Start(options_));
}

TEST_F(DownloadsTest, TiersComeFromTheGameTableWhenItIsThere) {
    WriteFile(options_.withdrawTableFile,
              R"([{"id": 7, "amount": 0.3, "costAdCoin": "1", "songCount": "1", "maxCount": 1}])");
    Start();
    devtest::Session session = Connect("player-1");
    WatchVideos(session, 1, 1, 1);  // one ad coin, at level 1
    BindAccount(session, "1");
    // The refusal is checked before the success: the session earned a single ad coin and row 7
    // costs one, so after paying for 701 a refusal of 101 could come from the empty balance
    // instead.
    EXPECT_FALSE(Withdraw(session, "101").success);  // the settings' tier 1 is not used
    EXPECT_TRUE(Withdraw(session, "701").success);

    services_.Stop();
    // A table that is there but cut off must stop the start and be named in the error, not give
    // way to the tiers of the settings.
    WriteFile(options_.withdrawTableFile, "[{\"id\": ");
    std::string error;
    EXPECT_FALSE(services_.Start(options_, &error));
    EXPECT_NE(error.find("WithDraw.json"), std::string::npos) << error;
}

// The services judge payouts by the rows of the content the game plays with:
// each table they read comes from that one folder, never from the build's own.
TEST_F(DownloadsTest, EveryTableComesFromTheContentFolder) {
    const std::filesystem::path content = dir_ / "content";
    for (const char* table : {"WithDraw", "WithDrawVideo", "SevenGoalWithDrawItem"}) {
        SCOPED_TRACE(table);
        // Clears the previous pass's broken table, so that in each pass the one under test is the
        // only file in the folder and the error can be put down to it.
        std::filesystem::remove_all(content);
        options_.UseContent(content.string());
        WriteFile(content / "Config" / (std::string(table) + ".json"), "[{\"id\": ");
        std::string error;
        EXPECT_FALSE(services_.Start(options_, &error));
        // Looks for the full path, so an error about a table of the same name in another folder
        // would not pass.
        EXPECT_NE(error.find((content / "Config" / (std::string(table) + ".json")).string()),
                  std::string::npos)
            << error;
        services_.Stop();
    }
}

TEST_F(DownloadsTest, RefusesSettingsItCannotUse) {
    // Each text has one fault. In the second case the path "connect" is a known one, so the
    // refusal is down to the mode; in the third a number given as text is not converted.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a fault for no path", R"({"Faults":{"payout":"close"}})"},
        {"an unknown fault mode", R"({"Faults":{"connect":"explode"}})"},
        {"a member of the wrong type", R"({"Version":{"Version":"2"}})"},
        {"not JSON", "{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir_ / "bad.json", c.text);
        options_.settingsFile = (dir_ / "bad.json").string();
        EXPECT_FALSE(services_.Start(options_));
    }
    // With the bad settings file out of the way, the empty data folder is what is left to refuse.
    options_.settingsFile.clear();
    options_.dataDir.clear();
    EXPECT_FALSE(services_.Start(options_));
}

}  // namespace

// The boot from the start button to the main scene: version description, table
// download, package update, audit verdict, IP check, connection and login verdict.
#include "boot_fixture.h"
#include "tests/game/platform/capture_server.h"
#include "devservices/fault.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/shop_tbl.h"
#include "game/platform/sdk_manager.h"

using boottest::BootTest;
using devservices::Fault;

namespace {

// Shop offer 4 differs between the normal and the audit table sets.
const char* const kShopOffer = "5";  // the money offer, whose picture differs by set
// The two pictures tell the table sets apart: a test reads the icon of one offer to learn which
// set is loaded.
const char* const kNormalIcon = "ui_icon_hb";
const char* const kAuditIcon = "ui_icon1_zuanshi";

// The text "(none)" for a missing offer equals none of the expected icons, so a table that failed
// to load shows up as a readable mismatch.
std::string ShopIcon() {
    auto offer = game::TableManager::GetConfig<game::ShopTbl>(std::string(kShopOffer));
    return offer ? offer->IconName : std::string("(none)");
}

bool InAudit() {
    return game::SDKManager::Instance()->InAudit();
}

// The shipped shop table with offer 4 showing another icon.
std::string ShopTableWithIcon(const std::string& icon) {
    auto text = engine::Resources::LoadText("Config/Shop");
    std::string table = text ? *text : std::string();
    // Only the first occurrence is replaced. If the table is missing or does not hold the normal
    // icon, it is returned as it is, and a test waiting for the new icon then fails.
    size_t at = table.find(kNormalIcon);
    if (at != std::string::npos) table.replace(at, std::string(kNormalIcon).size(), icon);
    return table;
}

// The shipped string table with the text of key replaced.
std::string ShippedStringsWith(const std::string& key, const std::string& text) {
    auto shipped = engine::Resources::LoadText("Text/zhhans");
    std::string table = shipped ? *shipped : std::string();
    size_t at = table.find("\n" + key + " = ");
    if (at == std::string::npos) return table;
    size_t end = table.find('\n', at + 1);
    table.replace(at + 1, end - at - 1, key + " = " + text);
    return table;
}

// Sprites of the atlases other than the offer's own.
const char* const kBundleIcon = "ui_icon_bl";
const char* const kSecondBundleIcon = "ui_icon_zhd_1";

}  // namespace

// With checks off, the press skips the version description, the IP check and the identity step,
// and begins at the connection. The login verdict and the registration still take place once each.
TEST_F(BootTest, WithUpdateChecksOffStartGoesStraightToConnect) {
    hostSettings.checkUpdate = false;
    Launch();
    PressStart();
    EXPECT_FALSE(Shown("StartBtn"));
    EXPECT_TRUE(Shown("XuanzhuanTrans"));
    world.Step();
    // 0.8 is the target set for the connect step; a boot with update checks stands at 0.3 after
    // the same single frame.
    EXPECT_FLOAT_EQ(page->progress(), 0.8f);

    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(host->CallCount("getVersionURL"), 0);
    EXPECT_EQ(Downloads(), 0);  // no version description, bundle or IP answer
    EXPECT_FALSE(world.log().Contains("sendQuery"));
    EXPECT_FALSE(world.log().Contains("sendCheckID"));
    EXPECT_TRUE(world.log().Contains("devservices: connect of player"));
    EXPECT_EQ(host->CallCount("getLoginCheatStatus"), 1);
    EXPECT_EQ(host->CallCount("SDKRegister"), 1);
}

// The loading bar under the spinner fills as the boot goes on: never ahead of
// the shown progress, never going back, full before the main scene.
TEST_F(BootTest, TheLoadingBarFillsAsTheBootGoesOn) {
    hostSettings.checkUpdate = false;
    // Delays the host's answers by a second, which leaves enough frames to watch the bar between
    // empty and full.
    hostSettings.answerSeconds = 1.0;
    Launch();
    engine::Slider* bar = page->ProgressSlider;
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->interactable) << "a player cannot drag it";
    EXPECT_EQ(bar->value(), 0.f);
    PressStart();
    float last = 0.f;
    bool grew = false, steady = true;
    ASSERT_TRUE(Await([&] {
        // Must come before the bar and the page are touched: both belong to the start scene, and
        // their pointers dangle once the main scene has replaced it.
        if (InMainScene()) return true;  // the start scene and its bar are gone
        // The flag collects over all frames, so one step back or one mismatch spoils it for good.
        // The shown progress may run past 1, hence the min.
        steady &= bar->value() >= last && bar->value() == std::min(page->currentPro(), 1.f);
        // Asks for at least one rise that ends below 0.85, which a bar jumping straight to full
        // would not give.
        grew |= bar->value() > last && bar->value() < 0.85f;
        last = bar->value();
        return false;
    }));
    EXPECT_TRUE(steady) << "it follows the shown progress and never goes back";
    EXPECT_TRUE(grew) << "it fills step by step";
    EXPECT_GE(last, 0.99f) << "full when the main scene loads";
}

TEST_F(BootTest, StartButtonAnswersOnlyAfterTheStartSteps) {
    // Repeats Launch without its closing Step, because the click below has to fall before the
    // first frame has run.
    host = std::make_shared<hosts::DesktopHost>(hostSettings);
    engine::HostBridge::SetHost(host);
    game::RegisterScenes();
    engine::World::LoadSceneNow("start");
    page = world.Find("StartPage")->GetComponent<game::StartPage>();
    // The result is deliberately not asserted; what counts is that the state stays Start and the
    // button stays visible.
    world.Click("StartBtn");  // before the first frame
    EXPECT_EQ(page->state(), game::StartPage::State::Start);
    EXPECT_TRUE(Shown("StartBtn"));
    world.Step();
    // The first frame runs the start steps, among them the host's login call, and from then on the
    // button works.
    EXPECT_EQ(host->CallCount("clickLogin"), 1);
    PressStart();
    world.Step();
    EXPECT_FLOAT_EQ(page->progress(), 0.3f);
}

TEST_F(BootTest, SameVersionWithoutReviewStoresTheVerdictAndLoadsNormalTables) {
    // A review verdict stored by an earlier run: the start steps load the audit set.
    engine::PlayerPrefs::SetInt(game::DataManager::InAuditKey, 1);
    version.CheckIds = 0;
    services.SetVersion(version);
    Launch();
    ASSERT_TRUE(InAudit());
    EXPECT_EQ(ShopIcon(), kAuditIcon);

    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::DataManager::InAuditKey, -1), 0);
    EXPECT_FALSE(InAudit());
    EXPECT_EQ(ShopIcon(), kNormalIcon);
    // Read at the start as stored, then once more for the changed verdict.
    EXPECT_EQ(world.log().Count("loaded (audit set)"), 1);
    EXPECT_EQ(world.log().Count("loaded (normal set)"), 1);
    EXPECT_EQ(Downloads(), 2);  // the version description and the IP answer; no bundle
    EXPECT_EQ(game::DataManager::Instance()->Version(), 1);
    EXPECT_EQ(host->CallCount("getLoginCheatStatus"), 1);
}

// A verdict that matches the set the start loaded reads no table again, in
// either mode.
TEST_F(BootTest, AVerdictThatKeepsTheModeReadsTheTablesOncePerBoot) {
    version.CheckIds = 0;
    services.SetVersion(version);
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_FALSE(InAudit());
    EXPECT_EQ(world.log().Count("tables: "), 1);

    // The next run starts in review as stored, and the verdict keeps it there.
    engine::PlayerPrefs::SetInt(game::DataManager::InAuditKey, 1);
    version.Audit = 1;
    services.SetVersion(version);
    Relaunch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_TRUE(InAudit());
    EXPECT_EQ(ShopIcon(), kAuditIcon);
    EXPECT_EQ(world.log().Count("tables: "), 1);
    EXPECT_EQ(world.log().Count("loaded (audit set)"), 1);
}

TEST_F(BootTest, ReviewVersionLoadsAuditTablesAndSendsOnlyTheAuditNotice) {
    version.Audit = 1;
    services.SetVersion(version);
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::DataManager::InAuditKey, -1), 1);
    EXPECT_TRUE(InAudit());
    EXPECT_EQ(ShopIcon(), kAuditIcon);
    EXPECT_EQ(world.log().Count("loaded (normal set)"), 1);
    EXPECT_EQ(world.log().Count("loaded (audit set)"), 1);
    EXPECT_EQ(Downloads(), 1);  // the version description only: no IP check
    EXPECT_TRUE(AwaitLog("devservices: audit notice"));
    EXPECT_FALSE(world.log().Contains("devservices: connect of player"));
    EXPECT_FALSE(world.log().Contains("sendQuery"));
    EXPECT_EQ(host->CallCount("getLoginCheatStatus"), 0);
    EXPECT_EQ(host->CallCount("SDKRegister"), 0);
}

TEST_F(BootTest, NewerTablesAreAppliedAndNotDownloadedAgainAtTheNextLaunch) {
    version.Version = 2;
    version.UpdateType = static_cast<int>(game::EUpdateType::Config);
    version.CheckIds = 0;
    services.SetVersion(version);
    services.SetBundleTables({{"Shop", ShopTableWithIcon(kBundleIcon)},
                              {"zhhans", ShippedStringsWith("net_error", "新的文字")}});
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(ShopIcon(), kBundleIcon);
    EXPECT_EQ(Localized("net_error"), "新的文字");
    EXPECT_EQ(game::DataManager::Instance()->Version(), 2);
    EXPECT_EQ(Downloads(), 3);

    // The same description again: the kept tables are used, nothing is fetched.
    services.SetBundleTables({{"Shop", ShopTableWithIcon(kSecondBundleIcon)}});
    Relaunch();
    EXPECT_EQ(ShopIcon(), kBundleIcon);
    EXPECT_EQ(Localized("net_error"), "新的文字");
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(ShopIcon(), kBundleIcon);
    EXPECT_EQ(Downloads(), 2);  // version description and IP answer
}

// The parameter is a fault in its text form, which Fault::Parse turns into the fault to set.
class BundleFaultTest : public BootTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BundleFaultTest, AFailedDownloadGoesOnAndIsRetriedAtTheNextLaunch) {
    version.Version = 2;
    version.UpdateType = static_cast<int>(game::EUpdateType::Config);
    version.CheckIds = 0;
    services.SetVersion(version);
    services.SetBundleTables({{"Shop", ShopTableWithIcon(kBundleIcon)}});
    services.SetFault("bundle", *Fault::Parse(GetParam()));
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(ShopIcon(), kNormalIcon);
    EXPECT_EQ(game::DataManager::Instance()->Version(), 1);

    services.ClearFaults();
    Relaunch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(ShopIcon(), kBundleIcon);
    EXPECT_EQ(game::DataManager::Instance()->Version(), 2);
}

// A download is a set of tables made to work together: one that fails the table
// check refuses them all, the tables in use stay, and the next launch asks again.
TEST_F(BootTest, ABundleWithABadTableIsRefusedWholeAndAskedForAgain) {
    version.Version = 2;
    version.UpdateType = static_cast<int>(game::EUpdateType::Config);
    version.CheckIds = 0;
    services.SetVersion(version);
    auto hero = engine::Resources::LoadText("Config/Hero");
    ASSERT_TRUE(hero);
    struct Case {
        const char* name;
        devservices::TableItem bad;
        const char* problem;
    } cases[] = {
        {"a cut table", {"Hero", hero->substr(0, hero->size() / 2)}, "Config/Hero.json: not JSON"},
        {"a sprite no atlas has", {"Shop", ShopTableWithIcon("no_such_sprite")}, "names the sprite \"no_such_sprite\""},
        {"an empty string table", {"zhhans", ""}, "Text/zhhans.txt: holds no texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.SetBundleTables({{"Shop", ShopTableWithIcon(kBundleIcon)},
                                  {"zhhans", ShippedStringsWith("net_error", "新的文字")},
                                  c.bad});
        Relaunch();
        PressStart();
        ASSERT_TRUE(AwaitMainScene());
        EXPECT_TRUE(world.log().ContainsError("downloaded tables refused, the tables in use are kept"));
        EXPECT_TRUE(world.log().ContainsError(c.problem));
        EXPECT_EQ(ShopIcon(), kNormalIcon);
        EXPECT_NE(Localized("net_error"), "新的文字");
        EXPECT_EQ(game::DataManager::Instance()->Version(), 1);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Shop"));
    }
}

// Covers an error status, a refused connection and two kinds of unusable content, all with the
// same expected outcome.
INSTANTIATE_TEST_SUITE_P(Faults, BundleFaultTest,
                         ::testing::Values("status:500", "refuse", "garbage", "badjson"));

// A package update cannot be applied by the game itself, so the boot stops at a tip whose OK opens
// the address.
TEST_F(BootTest, NewerPackageOpensTheDownloadPageAtEveryOk) {
    const std::string address = "https://packages.example/game-latest";
    version.Version = 2;
    version.UpdateType = static_cast<int>(game::EUpdateType::Package);
    version.UpdateURL = address;
    services.SetVersion(version);
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitTip());
    EXPECT_EQ(TipText(), Localized("start_updatepackage"));
    EXPECT_NE(TipText(), "start_updatepackage");
    for (int press = 1; press <= 3; ++press) {
        ASSERT_TRUE(world.Click("SureTipBtn"));
        world.Step();
        // The log is not cleared between presses, so the count has to equal the number of presses
        // so far.
        EXPECT_EQ(world.log().Count("OpenURL " + address), press);
        EXPECT_EQ(engine::Device::LastOpenedURL(), address);
        EXPECT_TRUE(Shown("TipsObj"));
    }
    // The boot goes no further.
    world.RunSeconds(1.f);
    EXPECT_EQ(page->state(), game::StartPage::State::Wait);
    EXPECT_FALSE(InMainScene());
    // The version description alone: the boot stops before the IP check.
    EXPECT_EQ(Downloads(), 1);
}

// Type 7 is neither a table nor a package update. Nothing is fetched or applied, and the version
// stays at 1, so the update is not taken as done.
TEST_F(BootTest, NewerVersionOfUnknownKindGoesOnWithTheIpCheck) {
    version.Version = 2;
    version.UpdateType = 7;
    version.CheckIds = 0;
    services.SetVersion(version);
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_EQ(Downloads(), 2);  // version description and IP answer
    EXPECT_EQ(game::DataManager::Instance()->Version(), 1);
}

// ---------------------------------------------------------------- IP check

struct IpCase {
    const char* name;
    // The answer the IP service is made to give: its status first, then the country, and the
    // region name last.
    devservices::IPInfo ip;
    bool audit;  // audit mode turned on and stored
    bool form;   // the real-name check applies (no identity yet: the form opens)
};

// Runs the boot once for each answer, with the default version description, which wants the
// identity check.
class IpCheckTest : public BootTest, public ::testing::WithParamInterface<IpCase> {};

TEST_P(IpCheckTest, AnswerDecidesOnAuditAndTheRealNameCheck) {
    const IpCase& c = GetParam();
    services.SetIpInfo(c.ip);
    Launch();
    PressStart();
    // Waits for whichever end comes first, as the boot stops at the form in one case and reaches
    // the main scene in the others.
    ASSERT_TRUE(Await([&] { return InMainScene() || Shown("idPanel"); }));
    EXPECT_EQ(Shown("idPanel"), c.form);
    EXPECT_EQ(InAudit(), c.audit);
    // The verdict is written in both directions, and -1 would show that none was stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::DataManager::InAuditKey, -1), c.audit ? 1 : 0);
    EXPECT_EQ(ShopIcon(), c.audit ? kAuditIcon : kNormalIcon);
    if (c.audit)
        EXPECT_TRUE(AwaitLog("devservices: audit notice"));
    else
        EXPECT_FALSE(world.log().Contains("devservices: audit notice"));
}

// The failed answer names a checked region, so its status alone turns audit mode on. The country
// is compared with case: "china" counts as abroad. Inside the country the region decides only
// about the form, not about audit mode.
INSTANTIATE_TEST_SUITE_P(
    Answers, IpCheckTest,
    ::testing::Values(IpCase{"Failed", {"fail", "China", "", "Beijing"}, true, false},
                      IpCase{"Abroad", {"success", "Japan", "", "Tokyo"}, true, false},
                      IpCase{"CountryCase", {"success", "china", "", "Beijing"}, true, false},
                      IpCase{"OtherRegion", {"success", "China", "", "Tibet"}, false, false},
                      IpCase{"CheckedRegion", {"success", "China", "", "Beijing"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The default IP answer would open the form, so reaching the main scene shows that an empty region
// list matches no region.
TEST_F(BootTest, WithoutRegionNamesNoRealNameCheckApplies) {
    version.regionNames.clear();
    services.SetVersion(version);
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_FALSE(world.log().Contains("sendQuery"));
}

// No answer at all is treated differently from an answer that says "fail": audit mode stays off,
// and the identity check is made as though the region were listed.
TEST_F(BootTest, UnreachableIpServiceGoesToTheRealNameCheckWhenWanted) {
    services.SetFault("ip", Fault::Status(502));
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitForm());
    EXPECT_FALSE(InAudit());
    EXPECT_TRUE(world.log().Contains("sendQuery"));
}

TEST_F(BootTest, UnparseableIpAnswerGoesOnWithoutAuditMode) {
    // Turned off so that the outcome for audit mode can be seen in the main scene without the form
    // in between.
    version.CheckIds = 0;
    services.SetVersion(version);
    services.SetFault("ip", Fault::BadJson());
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_FALSE(InAudit());
    // A verdict of 0 is stored even though the answer could not be read.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::DataManager::InAuditKey, -1), 0);
}

// ---------------------------------------------------------------- version faults

class VersionFaultTest : public BootTest, public ::testing::WithParamInterface<const char*> {};

// Whatever goes wrong with the description, the boot goes on without it: the IP service is still
// asked, but no identity check follows.
TEST_P(VersionFaultTest, GoesOnWithTheIpCheckAsAtStart) {
    // Were the description read, its region list would open the real-name form.
    services.SetFault("version", *Fault::Parse(GetParam()));
    Launch();
    PressStart();
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_FALSE(world.log().Contains("sendQuery"));
    // Asks whether the key exists at all: without a description no verdict is stored, not even 0.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(game::DataManager::InAuditKey));
    EXPECT_FALSE(InAudit());
    EXPECT_TRUE(world.log().Contains("regionName"));  // the IP answer arrived
}

// Two unusable bodies, an error status, a refused connection and one that is closed, all meant to
// end alike.
INSTANTIATE_TEST_SUITE_P(Faults, VersionFaultTest,
                         ::testing::Values("badjson", "garbage", "status:503", "refuse", "close"));

TEST_F(BootTest, VersionWithoutAUsableSecretStillAppliesTheReviewVerdict) {
    // Only the real-name signing depends on the secret: a description without a
    // usable one still puts a build under review into audit mode.
    struct Case {
        const char* name;
        const char* secretMember;  // the member as it stands in the description
    } cases[] = {
        {"absent", ""},
        {"empty", R"(,"AppSecret":"")"},
        {"not Base64", R"(,"AppSecret":"%%%")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A small server that stands in for the version service, so the member can be left out or
        // malformed at will. It lives for one pass of the loop.
        platformtest::CaptureServer description(std::string(R"({"Version":1,"UpdateType":1,"Audit":1,"CheckIds":1)") +
                                                c.secretMember + "}");
        // Has to be set before Relaunch, which builds the new host from these settings.
        hostSettings.versionUrl = description.Url() + "version";
        // The pass before stored a 1, which would hide a verdict missing from this one.
        engine::PlayerPrefs::DeleteKey(game::DataManager::InAuditKey);
        Relaunch();
        PressStart();
        ASSERT_TRUE(AwaitMainScene());
        EXPECT_TRUE(world.log().ContainsError("version description secret does not decipher"));
        EXPECT_TRUE(InAudit());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(game::DataManager::InAuditKey, -1), 1);
        EXPECT_EQ(ShopIcon(), kAuditIcon);
        // Each Relaunch creates a new host, so the count covers this pass only.
        EXPECT_EQ(host->CallCount("getLoginCheatStatus"), 0);
    }
}

// ---------------------------------------------------------------- connection and login

TEST_F(BootTest, FailedConnectionIsRetriedAtEveryOkWithoutLimit) {
    hostSettings.checkUpdate = false;
    Launch();
    // Four ways for a connection to fail, all of which must lead to the same tip.
    const Fault faults[] = {Fault::Status(500), Fault::Refuse(), Fault::Close(), Fault::Garbage()};
    services.SetFault("connect", faults[0]);
    PressStart();
    for (const Fault& fault : faults) {
        services.SetFault("connect", fault);
        ASSERT_TRUE(AwaitTip()) << fault.ToString();
        EXPECT_EQ(TipText(), Localized("connect_fail"));
        EXPECT_NE(TipText(), "connect_fail");
        ASSERT_TRUE(world.Click("SureTipBtn"));
        // The old tip has to be gone at this point, or the next AwaitTip would return at once
        // without a new failure.
        EXPECT_FALSE(Shown("TipsObj"));
    }
    services.ClearFaults();
    // The OK above sent a new connect, which now succeeds.
    ASSERT_TRUE(AwaitMainScene());
    EXPECT_TRUE(world.log().Contains("devservices: connect of player"));
}

// Any verdict but 0 asks the program to quit with the refused-run status, without a tip and before
// the registration.
TEST_F(BootTest, LoginVerdictOtherThanZeroEndsTheProgram) {
    hostSettings.checkUpdate = false;
    hostSettings.loginCheatCode = 4;
    Launch();
    PressStart();
    ASSERT_TRUE(Await([] { return engine::Device::QuitRequested(); }));
    EXPECT_EQ(engine::Device::ExitCode(), game::SDKManager::kGameQuitStatus);
    EXPECT_FALSE(Shown("TipsObj"));
    EXPECT_EQ(host->CallCount("SDKRegister"), 0);
    // Frames still run after the quit request, which shows that the boot does not slip into the
    // main scene.
    world.RunSeconds(1.f);
    EXPECT_FALSE(InMainScene());
}

TEST_F(BootTest, MainSceneLoadsNoEarlierThanFifteenFramesAfterEnterGame) {
    hostSettings.checkUpdate = false;
    hostSettings.answerSeconds = 3.0;  // the shown progress reaches 0.85 before the verdict
    Launch();
    PressStart();
    // Waits on the target, which jumps to 1 on entering the game, while the shown progress still
    // trails behind.
    ASSERT_TRUE(Await([&] { return page->progress() >= 1.f; }));
    // Fixes where the shown progress stands when counting begins; a higher value would leave fewer
    // frames to go and make the lower bound meaningless.
    EXPECT_GE(page->currentPro(), 0.85f);
    EXPECT_LT(page->currentPro(), 0.88f);
    int frames = 0;
    // The cap of 60 frames ends the loop if the scene never loads, and the assertion after it then
    // fails.
    while (!InMainScene() && frames < 60) {
        world.Step();
        ++frames;
    }
    ASSERT_TRUE(InMainScene());
    EXPECT_GE(frames, 15);
    // Two frames of slack over the minimum, so a boot that dawdles after the bar is full fails as
    // well.
    EXPECT_LE(frames, 17);
    EXPECT_EQ(host->CallCount("SDKRegister"), 1);
}

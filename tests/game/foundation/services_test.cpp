// The scene services: singleton base, string table, atlases, audio, scene loader.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/ui/widgets.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/extension.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/res_manager.h"
#include "game/foundation/scene_loader.h"
#include "game/foundation/spine_play.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/all_tables.h"
#include "game/foundation/ui_localize.h"
#include "game/foundation/utils.h"
#include "tests/support/test_world.h"

using engine::GameObject;

namespace {

// Tests the scene services one by one, each test in a fresh world. A service comes to life when
// its component is added to a game object; the test then calls it directly, or moves time on with
// steps and seconds, and reads the result from widgets, audio players, stored settings or the
// error log. Two derived fixtures create the string table and the audio service for their tests.
// An instance ends with its object, while what it wrote to the preferences outlives it, and the
// restart test relies on that difference.
class ServicesTest : public ::testing::Test {
protected:
    testsupport::TestWorld world_;
};

// ---- singletons

TEST_F(ServicesTest, FirstObjectStaysTheInstanceAndADuplicateIsLogged) {
    EXPECT_EQ(game::ResManager::Instance(), nullptr);  // no lazy creation
    auto* first = GameObject::Create("A")->AddComponent<game::ResManager>();
    EXPECT_EQ(game::ResManager::Instance(), first);
    EXPECT_EQ(world_.log().ErrorCount(), 0u);

    GameObject* second = GameObject::Create("B");
    // The second component is still created; it is logged, with itself included in the count of 2,
    // but does not take over as the instance.
    second->AddComponent<game::ResManager>();
    EXPECT_TRUE(world_.log().ContainsError(
        "Multi objects of singleton behaviour type ResManager has been created.Count:2"));
    EXPECT_EQ(game::ResManager::Instance(), first);

    // Destroying the duplicate leaves the live service reachable.
    GameObject::DestroyImmediate(second);
    EXPECT_EQ(game::ResManager::Instance(), first);
    GameObject::DestroyImmediate(first->gameObject());
    // The instance is cleared along with its object, so callers get null and not a pointer to a
    // destroyed component.
    EXPECT_EQ(game::ResManager::Instance(), nullptr);
}

// ---- string table

class LocalizationTest : public ServicesTest {
protected:
    game::LocalizationManager* Create() {
        // The scope lasts until this function returns, so both texts are assigned while it is
        // open.
        engine::BuildScope scope;
        auto* lang = GameObject::Create("Lang")->AddComponent<game::LocalizationManager>();
        // One key and value to a line. The placeholder {0:0.00} prints the first argument with two
        // decimals, so 1.5 gives 1.50. The value of the third key is a backslash and the letter n,
        // followed by the real line end.
        lang->Text = {"zhhans", "hello = 你好\nmoney = 余额{0:0.00}元\nempty = \\n\n"};
        lang->Text_Audit = {"zhhans_audit", "hello = 审核"};
        return lang;
    }
};

TEST_F(LocalizationTest, LooksUpAndFormats) {
    auto* lang = Create();
    EXPECT_EQ(lang->GetString("hello"), "你好");
    EXPECT_EQ(lang->GetStringFormat("money", 1.5), "余额1.50元");
    EXPECT_EQ(world_.log().ErrorCount(), 0u);
}

TEST_F(LocalizationTest, MissingKeyGivesTheKeyAndLogsOncePerCall) {
    auto* lang = Create();
    EXPECT_EQ(lang->GetString("nope"), "nope");
    EXPECT_EQ(lang->GetString("nope"), "nope");
    // A missing key is not remembered as reported: two lookups log two errors.
    EXPECT_EQ(world_.log().Count("can not find key in zhhans.txt, key : nope"), 2);
    EXPECT_EQ(lang->GetStringFormat("nope2", 1), "nope2");
    // The formatting call also falls back to the key, and logs one error, not one for the lookup
    // and another for the format.
    EXPECT_EQ(world_.log().Count("can not find key in zhhans.txt, key : nope2"), 1);
}

TEST_F(LocalizationTest, DownloadedCopyWinsAndRefreshAndAuditReplaceTheTable) {
    // Stored before the service exists, under the table's own name; it must win over the text the
    // scene sets.
    engine::PlayerPrefs::SetString("zhhans", "hello = 下载");
    auto* lang = Create();
    EXPECT_EQ(lang->GetString("hello"), "下载");

    lang->RefreshDic("other = 新");
    EXPECT_EQ(lang->GetString("other"), "新");
    // A refresh replaces the whole table and merges nothing, so the earlier key is now missing and
    // comes back as itself.
    EXPECT_EQ(lang->GetString("hello"), "hello");

    lang->SwitchAudit();
    EXPECT_EQ(lang->GetString("hello"), "审核");
    // The audit text has a single entry; a count of 1 shows that nothing of the refreshed table is
    // left.
    EXPECT_EQ(lang->Count(), 1u);
}

TEST_F(LocalizationTest, BundleItemOfTheStringTableRefreshesTheLiveTable) {
    auto* lang = Create();
    auto shipped = engine::Resources::LoadText("Text/zhhans");
    ASSERT_TRUE(shipped);
    std::string text = *shipped + "";
    size_t at = text.find("net_error = ");
    ASSERT_NE(at, std::string::npos);
    // Swaps one line up to its line end and keeps the other keys as shipped. Were it the last line
    // without a line end, the length would run past the text and replace would stop at the end.
    text.replace(at, text.find('\n', at) - at, "net_error = 新版");
    game::TableJson bundle;
    bundle.TableList.push_back({"zhhans", text});
    EXPECT_TRUE(game::TableManager::ApplyDownload(bundle));
    EXPECT_EQ(lang->GetString("net_error"), "新版");
    // The download must reach both places: the live table for this session and the store for later
    // ones.
    EXPECT_EQ(engine::PlayerPrefs::GetString("zhhans"), text);
    // The item has to be taken as the string table, with no error about a table type of that name.
    EXPECT_FALSE(world_.log().ContainsError("zhhansTbl"));
}

TEST_F(LocalizationTest, ShippedTablesLoadWhenTheSceneSetsNone) {
    // Neither text is set here, so the shipped files have to supply the strings.
    auto* lang = GameObject::Create("Lang")->AddComponent<game::LocalizationManager>();
    EXPECT_EQ(lang->GetString("net_error"), "网络异常，请检查网络后重试");
    EXPECT_EQ(world_.log().ErrorCount(), 0u);
}

TEST_F(LocalizationTest, LabelTakesItsTextOnceWhenFirstUpdated) {
    auto* lang = Create();
    GameObject* obj = GameObject::Create("Label");
    auto* text = obj->AddComponent<engine::Text>();
    obj->AddComponent<game::UILocalize>()->LanguageKey = "hello";
    // Adding the component and its key does not fill the label yet; that waits for the first
    // update.
    EXPECT_EQ(text->text, "");
    world_.Step();
    EXPECT_EQ(text->text, "你好");
    lang->RefreshDic("hello = 变了");
    world_.Step();
    // The label took its text once, so a later refresh does not reach it.
    EXPECT_EQ(text->text, "你好");
}

// ---- atlases

TEST_F(ServicesTest, EverySpriteNameOfTheShippedTablesResolves) {
    auto* atlas = GameObject::Create("Atlas")->AddComponent<game::AtlasManager>();
    ASSERT_EQ(world_.log().ErrorCount(), 0u);
    // Empty, unknown and wrong-atlas names give null without an error; the error count at the end
    // of the test covers these lookups too.
    EXPECT_EQ(atlas->GetSprite(""), nullptr);
    EXPECT_EQ(atlas->GetSprite("no_such_sprite"), nullptr);
    EXPECT_EQ(atlas->GetSprite("hero_1"), nullptr);  // heroes live in the role atlas
    ASSERT_TRUE(atlas->GetRoleSprite("hero_1"));
    EXPECT_GT(atlas->GetRoleSprite("hero_1")->width, 0);
    for (const char* name : {"ui_bg_fh_1", "ui_bg_fh_2", "ui_bg_fh_3"})
        EXPECT_TRUE(atlas->GetBgSprite(name)) << name;

    for (bool audit : {false, true}) {
        // The answer is set before the tables are loaded, so that each pass goes over its own set,
        // normal first and then audit.
        game::TableManager::SetAuditQuery([audit] { return audit; });
        game::TableManager::Init();
        // These checks do not stop the test, so one run names every missing picture along with the
        // set it belongs to.
        auto ui = [&](const std::string& name) {
            EXPECT_TRUE(atlas->GetSprite(name)) << name << (audit ? " (audit)" : "");
        };
        auto role = [&](const std::string& name) {
            EXPECT_TRUE(atlas->GetRoleSprite(name)) << name << (audit ? " (audit)" : "");
        };
        for (auto& r : game::TableManager::GetTable<game::HeroTbl>()->list) role(r.ImageName);
        for (auto& r : game::TableManager::GetTable<game::EnemyTbl>()->list) role(r.ImageName);
        // The table holds only the base of the name: a row with x asks the role atlas for x_3.
        for (auto& r : game::TableManager::GetTable<game::HeroUpgradeTbl>()->list)
            role(r.roleSpine + "_3");
        for (auto& r : game::TableManager::GetTable<game::LevelUpRewardTbl>()->list) role(r.Icon);
        for (auto& r : game::TableManager::GetTable<game::RouletteTbl>()->list) ui(r.icon);
        for (auto& r : game::TableManager::GetTable<game::SignTbl>()->list) ui(r.rewardIcon);
        for (auto& r : game::TableManager::GetTable<game::SignOnlineRewardTbl>()->list)
            ui(r.rewardIcon);
        for (auto& r : game::TableManager::GetTable<game::TaskTbl>()->list) ui(r.rewardIcon);
        for (auto& r : game::TableManager::GetTable<game::SevenGoalTbl>()->list) ui(r.icon);
        for (auto& r : game::TableManager::GetTable<game::ShopTbl>()->list) ui(r.IconName);
        for (auto& r : game::TableManager::GetTable<game::TechnologyTbl>()->list) ui(r.IconName);
        for (auto& r : game::TableManager::GetTable<game::TheStudySkillTbl>()->list) ui(r.IconName);
        for (auto& r : game::TableManager::GetTable<game::RobotTbl>()->list) ui(r.photo);
    }
    // The query is set on the class and not on this test's world, so it is taken back before other
    // tests run.
    game::TableManager::SetAuditQuery(nullptr);
    EXPECT_EQ(world_.log().ErrorCount(), 0u);
}

TEST_F(ServicesTest, ButtonEnableGreysTheSubtreeAndBlocksPresses) {
    GameObject* btnObj = GameObject::Create("Btn");
    auto* own = btnObj->AddComponent<engine::Image>();
    auto* button = btnObj->AddComponent<engine::Button>();
    auto* icon = GameObject::Create("Icon", btnObj)->AddComponent<engine::Image>();
    GameObject* hidden = GameObject::Create("Hidden", btnObj);
    auto* hiddenImage = hidden->AddComponent<engine::Image>();
    // Hidden before the button is disabled, since the greying passes over inactive children.
    hidden->SetActive(false);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    btnObj->transform().size = {100, 100};

    // Disabling does two things: it stops presses and greys the button's own image and those of
    // its active children.
    game::Extension::SetEnable(button, false);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(own->gray);
    EXPECT_TRUE(icon->gray);
    EXPECT_FALSE(hiddenImage->gray);  // inactive elements are left alone
    world_.Click("Btn");
    EXPECT_EQ(clicks, 0);

    game::Extension::SetEnable(button, true);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(own->gray);
    EXPECT_FALSE(icon->gray);
    world_.Click("Btn");
    EXPECT_EQ(clicks, 1);

    // Changes the look alone: the button stays pressable, unlike after SetEnable.
    game::Extension::SetChildrensGary(btnObj, true);
    EXPECT_TRUE(icon->gray);
    EXPECT_TRUE(button->interactable);
    game::Extension::SetNormal(own);
    EXPECT_FALSE(own->gray);
    game::Extension::SetGary(nullptr);  // nothing happens
}

// ---- audio

class AudioTest : public ServicesTest {
protected:
    game::AudioManager* Create() {
        return GameObject::Create("Audio")->AddComponent<game::AudioManager>();
    }
    static int Playing(game::AudioManager* audio, const std::string& clip) {
        int n = 0;
        // The clip is tested before its name is read, because a player can exist without one. Each
        // match adds 1 to the sum.
        for (auto* s : audio->Sources()) n += s->isPlaying() && s->clip && s->clip->name == clip;
        return n;
    }
};

TEST_F(AudioTest, PoolTakesTheFirstIdlePlayerAndGrowsWhenAllAreBusy) {
    auto* audio = Create();
    audio->PlayLogin();
    audio->Click();
    audio->Merge();
    ASSERT_EQ(audio->Sources().size(), 3u);  // two effects in one frame: two players
    EXPECT_TRUE(audio->Sources()[0]->loop);
    // The players are taken in call order: the music holds the first, the two effects the second
    // and third.
    EXPECT_FLOAT_EQ(audio->Sources()[0]->volume, 0.8f);
    world_.RunSeconds(1.0f);  // both effects have ended; the music goes on
    EXPECT_EQ(Playing(audio, "login"), 1);
    audio->Get();
    EXPECT_EQ(audio->Sources().size(), 3u);
    // The looping music still holds index 0, so the search passes it and settles on index 1 while
    // the pool stays at three.
    EXPECT_EQ(audio->Sources()[1]->clip->name, "get");  // first idle player reused
}

TEST_F(AudioTest, SwitchingScenesSwapsTheMusic) {
    auto* audio = Create();
    auto* loader = audio->gameObject()->AddComponent<game::SceneLoader>();
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    // The audio service and the loader share this object, so both must outlive the scene change.
    EXPECT_TRUE(audio->gameObject()->keepOnLoad());
    bool mainBuilt = false;
    // The builder only records that it ran; the test needs nothing in the scene itself.
    engine::World::RegisterScene("main", [&] { mainBuilt = true; });
    audio->PlayLogin();
    loader->Load();
    world_.Step();
    EXPECT_TRUE(mainBuilt);
    // The same component is still the instance, so the swap below happens on the players that were
    // sounding before the load.
    EXPECT_EQ(game::AudioManager::Instance(), audio);
    EXPECT_EQ(Playing(audio, "login"), 0);
    EXPECT_EQ(Playing(audio, "main"), 1);
}

TEST_F(AudioTest, UnknownClipIsLoggedAndPlaysNothing) {
    auto* audio = Create();
    audio->PlayEffectAudio("nope", 1.f, false);
    EXPECT_TRUE(world_.log().ContainsError("audio is not found 404 : nope"));
    // A player was added to the pool although the clip was not found, which leaves one source with
    // no clip for the stop call below.
    EXPECT_EQ(audio->Sources().size(), 1u);
    audio->StopLogin();  // a player without a clip never matches
}

TEST_F(AudioTest, SwitchesGateTheChannelsAndPersistAcrossARestart) {
    auto* audio = Create();
    // The getters count the other way round from the switches: 0 is on and 1 is off. A store with
    // no entry therefore reads as on.
    EXPECT_EQ(audio->GetSoundInfo(), 0);
    std::vector<bool> heroAudio;
    // The handler writes to a local list by reference, so it is removed below before that list
    // goes away.
    game::AudioManager::SetHeroAudioHandler([&](bool on) { heroAudio.push_back(on); });

    audio->PlayMain();
    // Switching music off silences what is playing at once, and later requests for either theme
    // start nothing.
    audio->ChangeSoundStates(false);
    EXPECT_EQ(Playing(audio, "main"), 0);
    audio->PlayLogin();
    audio->PlayMain();
    EXPECT_EQ(Playing(audio, "login") + Playing(audio, "main"), 0);
    audio->ChangeSoundEffectStates(false);
    audio->Click();
    EXPECT_EQ(Playing(audio, "click"), 0);
    // Both switches were turned off, yet the handler was called just once.
    EXPECT_EQ(heroAudio, std::vector<bool>{false});
    game::AudioManager::SetHeroAudioHandler(nullptr);

    // A restart of the services: new objects over a reopened store.
    GameObject::DestroyImmediate(audio->gameObject());
    // Reopening the store makes the new service depend on what was written to disk.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(world_.dataDir());
    // The old pointer died with its object and must be taken anew.
    audio = Create();
    EXPECT_EQ(audio->GetSoundInfo(), 1);
    EXPECT_EQ(audio->GetSoundEffectInfo(), 1);
    // The saved setting has to hold from the start, with no switch touched since the restart.
    audio->Click();
    EXPECT_EQ(Playing(audio, "click"), 0);

    audio->ChangeSoundStates(true);  // music on plays the main theme at once
    EXPECT_EQ(Playing(audio, "main"), 1);
    audio->ChangeSoundEffectStates(true);
    audio->Click();
    EXPECT_EQ(Playing(audio, "click"), 1);
    // The default of -1 would show a missing key, so 0 proves that the on state was written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sound", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundEffect", -1), 0);
}

// ---- delayed calls and skeletal animations

TEST_F(ServicesTest, DelayInvokeWaitsGameTimeAndEndsWithItsObject) {
    // The service serves only as a component to run the routine on.
    auto* holder = GameObject::Create("Holder")->AddComponent<game::ResManager>();
    int calls = 0;
    holder->StartRoutine(game::Utils::DelayInvoke([&] { ++calls; }, 0.5f));
    world_.RunSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    // 0.4 s and then 0.2 s make 0.6 s, past the delay of 0.5 s, and the call comes once.
    world_.RunSeconds(0.2f);
    EXPECT_EQ(calls, 1);

    holder->StartRoutine(game::Utils::DelayInvoke([&] { ++calls; }, 0.5f));
    // Destroyed before the delay is over: the pending call is dropped and the count stays at the 1
    // from the first routine.
    GameObject::Destroy(holder->gameObject());
    world_.RunSeconds(1.f);
    EXPECT_EQ(calls, 1);
}

}  // namespace

// The game's art: every sprite the tables and the scenes name can be drawn,
// every picture a catalogue names is there, and the main scene in play shows
// pictures, not shapes carrying a placeholder word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/io/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/svg_image.h"
#include "engine/ui/widgets.h"
#include "game/app_entry.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/services.h"
#include "game/scenes/sprite_looks.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

namespace {

// Every sprite name an image or an animation of the live scenes carries, active or not.
std::set<std::string> SceneSprites() {
    std::set<std::string> names;
    // Held in a std::function because the lambda calls itself for the children. Both component
    // kinds feed one set, so a sprite used many times is reported once.
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& obj) {
        for (auto* image : obj.GetComponents<engine::Image>())
            if (!image->sprite.empty()) names.insert(image->sprite);
        for (auto* skel : obj.GetComponents<engine::SkeletonAnimation>())
            if (!skel->sprite().empty()) names.insert(skel->sprite());
        for (const auto& child : obj.children()) walk(*child);
    };
    for (const auto& root : engine::World::Roots()) walk(*root);
    return names;
}

// A shape label that stands in for missing art: a word for a currency, an
// enemy or a hero where its picture belongs.
bool IsPlaceholder(const std::string& label) {
    static const std::set<std::string> words = {"金币", "体力", "红包", "手",   "合成", "头像", "元宝",
                                                "钻石", "宝箱", "BOSS", "出售", "签到", "七日", "任务",
                                                "转盘", "提现", "福利", "在线", "…",   "+"};
    if (words.count(label)) return true;
    // These words may be followed by more text, such as a number, so only the start of the label
    // is compared; rfind from position 0 cannot match further in.
    for (const char* prefix : {"敌", "英雄", "头像", "分红树"})
        if (label.rfind(prefix, 0) == 0) return true;
    // The empty check is needed because find_first_not_of also returns npos for an empty string.
    // "12" counts as a placeholder, "Lv12" does not.
    return !label.empty() && label.find_first_not_of("0123456789") == std::string::npos;  // a hero's level
}

// Puts the game's services and player data on a desktop host inside a test world, but builds no
// scene. Tests can therefore still change the player data before they call StartMainScene.
class SceneArt : public ::testing::Test {
protected:
    void SetUp() override {
        game::DataHooks::Reset();
        host = std::make_shared<hosts::DesktopHost>();
        engine::HostBridge::SetHost(host);
        game::TableManager::Init();
        game::BuildServices();
        game::DataManager::Instance()->Init();
        // Cleared once Init has run and before a scene is built, so the main scene starts outside
        // the guide.
        game::DataManager::Instance()->PlayerData().InGuide = false;
    }
    void TearDown() override {
        // The bridge lets go of the host first; the fixture's own pointer keeps it alive until
        // after TearDown. The data hooks are reset on both sides of a test so none carry over to
        // the next.
        engine::HostBridge::SetHost(nullptr);
        game::DataHooks::Reset();
    }
    void StartMainScene() {
        {
            // The inner block ends the build scope before the world takes its first step.
            engine::BuildScope scope;
            game::BuildMainScene();
        }
        world.Step();
    }

    // Declared before the host, so it is built first and destroyed last, and it already exists
    // when SetUp loads the tables.
    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
};

TEST(SpriteArt, EveryPictureACatalogueNamesIsThereAndDraws) {
    testsupport::TestWorld world;  // the shipped assets
    size_t pictures = 0;
    for (const char* name : {"UI", "Role", "Audit"}) {
        for (const game::Sprite& s : game::SpriteAtlas::Load(name).sprites) {
            // Catalogue entries without a picture file are not counted or drawn.
            if (s.svg.empty()) continue;
            std::string path = game::ArtPath(s.svg);
            ASSERT_FALSE(path.empty()) << s.name;
            auto img = engine::RasteriseSvgFile(path, s.width, s.height);
            ASSERT_TRUE(img) << s.name << ": " << path;
            size_t opaque = 0;
            // Pixels are four bytes with alpha last, so the scan starts at 3 and steps by 4. Size
            // / 4 is the pixel count and / 20 takes a twentieth: a 100 by 100 picture has 10000
            // pixels and needs more than 500 that are not fully transparent.
            for (size_t i = 3; i < img->pixels.size(); i += 4) opaque += img->pixels[i] > 0;
            EXPECT_GT(opaque, img->pixels.size() / 4 / 20) << s.name << " draws next to nothing";
            ++pictures;
        }
    }
    // Keeps the test from passing on catalogues that load empty or lose many of their pictures.
    EXPECT_GE(pictures, 190u);
}

TEST(SpriteArt, ArtPathsStayInTheAssetsFolder) {
    testsupport::TestWorld world;
    EXPECT_EQ(game::ArtPath("Art/UI/a.svg"), engine::Resources::Root() + "/Art/UI/a.svg");
    // Each of these must be refused with an empty path. "Art/.." would not even leave the assets
    // folder, yet it is refused too.
    for (const char* bad : {"", "/etc/passwd", "../a.svg", "Art/../../a.svg", "Art\\a.svg", "Art/.."})
        EXPECT_EQ(game::ArtPath(bad), "") << bad;
}

TEST(SpriteArt, EverySpriteTheTablesNameResolves) {
    testsupport::TestWorld world;
    static const std::set<std::string> columns = {"ImageName", "roleSpine", "Icon",     "pigIcon",
                                                  "photo",     "icon",      "IconName", "rewardIcon"};
    size_t named = 0;
    // Searches a table at any depth, since sprite columns may sit in nested objects or arrays.
    // Plain values end the recursion, and an empty string in a sprite column means no sprite, so
    // it is not looked up.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& file) {
        if (j.is_array())
            for (const auto& v : j) walk(v, file);
        if (!j.is_object()) return;
        for (const auto& [key, v] : j.items()) {
            if (columns.count(key) && v.is_string() && !v.get<std::string>().empty()) {
                ++named;
                EXPECT_TRUE(game::LookUpSprite(v.get<std::string>())) << file << " " << key << " " << v;
            }
            walk(v, file);
        }
    };
    for (const char* folder : {"Config", "Config_Audit"})
        for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() + "/" + folder)) {
            std::ifstream in(entry.path());
            // Parsing runs with exceptions off: text that is not JSON gives a discarded value,
            // which is neither array nor object, so walk finds no names in it. The count below the
            // loops then falls short if too much is lost.
            walk(nlohmann::json::parse(in, nullptr, false), entry.path().filename().string());
        }
    EXPECT_GT(named, 150u);
}

TEST_F(SceneArt, EverySpriteTheScenesNameResolves) {
    StartMainScene();
    std::set<std::string> names = SceneSprites();
    // Without a minimum, a scene that came up empty would pass the loop below.
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names) EXPECT_TRUE(game::LookUpSprite(name)) << name;
}

TEST(SpriteArtStart, EverySpriteTheStartSceneNamesResolves) {
    testsupport::TestWorld world;
    // Takes the route through the scene registration instead of the SceneArt fixture; the test
    // itself sets no host and no player data.
    game::RegisterScenes();
    engine::World::LoadSceneNow(game::FirstScene());
    world.Step();
    std::set<std::string> names = SceneSprites();
    EXPECT_GT(names.size(), 5u);
    for (const std::string& name : names) EXPECT_TRUE(game::LookUpSprite(name)) << name;
}

TEST_F(SceneArt, TheMainSceneInPlayShowsPicturesNotPlaceholderShapes) {
    // Set before the scene is built, so that the battle starts at this level.
    game::DataManager::Instance()->PlayerData().GameLevel = 25;  // a boss level
    StartMainScene();
    auto* battle = game::BattleManager::Instance();
    ASSERT_NE(battle, nullptr);
    // Level-1 heroes on the grid and the field, too weak to clear the road at once.
    for (int i = 0; i < 4; ++i) game::PackageGrid::Instance()->OnClickBuyBtn();
    // Enemies on the road, shots in the air.
    auto walking = [&] {
        // Only active children count as enemies on the road; inactive ones under the same parent
        // are left out.
        int n = 0;
        for (const auto& e : battle->EnemyContent->children()) n += e->activeSelf();
        return n;
    };
    ASSERT_TRUE(world.RunUntil([&] { return walking() >= 2; }, 20.f));
    engine::Renderer renderer;
    ASSERT_TRUE(renderer.OpenOffscreen());
    // The resolver has to be in place before Capture, since that call draws the frame whose
    // statistics are read next.
    renderer.SetSpriteResolver(game::LookUpSprite);
    renderer.Capture();
    const engine::FrameStats& frame = renderer.LastFrame();
    // A nearly blank frame carries no placeholder labels either, so the label check means
    // something only once enough pictures were drawn.
    EXPECT_GT(frame.pictures, 60u);
    for (const std::string& label : frame.shapeLabels) EXPECT_FALSE(IsPlaceholder(label)) << label;
}

}  // namespace

// The layout check finds each kind of fault on a small screen built for it,
// names the object by its path, and finds nothing on a sound layout.
#include "apps/game/ui_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/foundation/atlas_manager.h"
#include "game/ui/button_state.h"
#include "game/ui/layout.h"
#include "tests/support/test_world.h"

namespace {

namespace layout = game::layout;

// Catalogues with one sprite that has its picture and one that has none.
class UiCheckTest : public ::testing::Test {
protected:
    UiCheckTest() {
        std::filesystem::create_directories(assets.path() + "/Atlas");
        std::filesystem::create_directories(assets.path() + "/Art/UI");
        std::ofstream(assets.path() + "/Art/UI/drawn.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8'/></svg>";
        for (const char* name : {"UI", "Role", "Audit"}) {
            std::ofstream out(assets.path() + "/Atlas/" + name + ".json");
            out << "{\"name\": \"" << name << "\", \"sprites\": [";
            if (std::string(name) == "UI")
                out << R"({"name": "drawn", "width": 8, "height": 8, "color": "#FFFFFF", "shape": "rect", "svg": "Art/UI/drawn.svg"},)"
                    << R"({"name": "shape_only", "width": 8, "height": 8, "color": "#FFFFFF", "shape": "rect", "label": "x"})";
            out << "]}";
        }
        engine::Resources::SetRoot(assets.path());
        root = layout::Node("Screen", nullptr, {0, 0}, {720, 1280});
    }

    std::vector<std::string> Faults() {
        world.Step();
        return app::UiCheck().CheckScreen();
    }

    testsupport::TestWorld world;
    testsupport::TempDir assets;
    engine::GameObject* root = nullptr;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST_F(UiCheckTest, ASoundLayoutHasNoFault) {
    auto* card = layout::Image("Card", root, {0, 0}, {400, 300}, "drawn");
    layout::Label("Title", card->gameObject(), {0, 100}, {360, 60}, "标题", 32);
    layout::Label("Body", card->gameObject(), {0, 0}, {360, 80}, "一行说明", 28);
    layout::Button("Ok", card->gameObject(), {0, -100}, {200, 70}, "drawn", "确定");
    EXPECT_EQ(Joined(Faults()), "");
}

TEST_F(UiCheckTest, EachFaultIsReportedWithItsPath) {
    const struct {
        const char* name;
        std::function<void(engine::GameObject*)> build;
        const char* fault;
    } cases[] = {
        {"overflow", [](engine::GameObject* r) { layout::Label("Long", r, {0, 0}, {120, 40}, "一段放不进这个小框的很长的文字", 28); },
         "Screen/Long: text \"一段放不进这个小框的很长的文字\" overflows its box"},
        {"overlap", [](engine::GameObject* r) {
             layout::Label("A", r, {0, 0}, {200, 40}, "持有金币", 28);
             layout::Label("B", r, {40, 10}, {200, 40}, "86862", 28);
         },
         "Screen/A: text \"持有金币\" overlaps text \"86862\" of Screen/B"},
        {"past its picture", [](engine::GameObject* r) {
             auto* bubble = layout::Image("Bubble", r, {0, 0}, {100, 40}, "drawn");
             layout::Label("Tip", bubble->gameObject(), {0, 0}, {300, 40}, "满五元即可提现", 28);
         },
         "Screen/Bubble/Tip: text \"满五元即可提现\" runs past the picture it is on"},
        {"over a button", [](engine::GameObject* r) {
             layout::Button("Get", r, {0, 0}, {200, 70}, "drawn", "直接领取");
             layout::Label("Badge", r, {100, 35}, {40, 40}, "0", 28);
         },
         "Screen/Badge: text \"0\" lies partly over the button Screen/Get"},
        {"screen edge", [](engine::GameObject* r) { layout::Label("Edge", r, {350, 0}, {100, 40}, "第五天", 28); },
         "Screen/Edge: text \"第五天\" is cut by the screen's edge"},
        {"on a frame's rim", [](engine::GameObject* r) {
             auto* frame = layout::Image("Window", r, {0, 0}, {600, 500}, "panel_bg");
             layout::Label("Coins", frame->gameObject(), {-100, -236}, {300, 40}, "持有金币：10", 28);
         },
         "Screen/Window/Coins: text \"持有金币：10\" lies on the rim of the frame Screen/Window"},
        {"a list on a frame's rim", [](engine::GameObject* r) {
             auto* frame = layout::Image("Window", r, {0, 0}, {600, 500}, "panel_bg");
             layout::Node("List", frame->gameObject(), {0, -20}, {540, 460})->AddComponent<engine::RectMask>();
         },
         "Screen/Window/List: list view runs onto the rim of the frame Screen/Window"},
        {"a list's number alone", [](engine::GameObject* r) {
             layout::Label("Rules", r, {0, 0}, {300, 200}, "1. 每看完一次视频水滴会掉进空的水泡里", 24);
         },
         "Screen/Rules: text \"1. 每看完一次视频水滴会掉进空的水泡里\" leaves \"1.\" alone on a line"},
        {"past a bubble's round end", [](engine::GameObject* r) {
             auto* dialog = layout::Node("Dialog", r, {0, 0}, {300, 100});
             layout::Image("Bg", dialog, {0, 0}, {300, 100}, "tips_bg");
             layout::Label("Words", dialog, {0, 0}, {290, 80}, "合成成功！点这里看看怎么提现吧", 26);
         },
         "Screen/Dialog/Words: text \"合成成功！点这里看看怎么提现吧\" runs past the picture it is on"},
        {"cut by a strip's end", [](engine::GameObject* r) {
             auto* strip = layout::Node("Strip", r, {0, 0}, {300, 90});
             strip->AddComponent<engine::RectMask>();
             auto* content = layout::Node("Content", strip, {0, 0}, {400, 90});
             auto* scroll = strip->AddComponent<engine::ScrollRect>();
             scroll->content = content;
             scroll->horizontal = true;
             scroll->vertical = false;
             for (int i = 0; i < 3; ++i)
                 layout::Button("Day" + std::to_string(i), content, {-130.f + 130.f * static_cast<float>(i), 0},
                                {120, 80}, "drawn", "");
         },
         "Screen/Strip/Content/Day2: button cut by the end of its strip"},
        {"shape", [](engine::GameObject* r) { layout::Picture("Tree", r, {0, 0}, {80, 80}, "shape_only"); },
         "Screen/Tree: sprite shape_only drawn as a shape"},
        {"unknown sprite", [](engine::GameObject* r) { layout::Picture("Bg", r, {0, 0}, {80, 80}, "panel_item_bg"); },
         "Screen/Bg: sprite panel_item_bg is in no catalogue"},
        {"covered button", [](engine::GameObject* r) {
             layout::Button("Buy", r, {0, 0}, {200, 70}, "drawn");
             layout::Image("Ribbon", r, {0, 0}, {240, 40}, "drawn");  // catches the tap
         },
         "Screen/Buy: button has no pressed look: a tap at its centre lands on Screen/Ribbon"},
        {"invisible tap area", [](engine::GameObject* r) {
             layout::Picture("Chest", r, {0, 0}, {120, 120}, "drawn");
             layout::Button("Hit", r, {0, 0}, {120, 120}, "drawn")->gameObject()->GetComponent<engine::Image>()->color.a = 0.f;
         },
         "Screen/Hit: button has no pressed look: nothing of it is drawn"},
        {"greyed yet usable", [](engine::GameObject* r) {
             game::AtlasManager::SetGameObjectInChildGray(layout::Button("Get", r, {0, 0}, {200, 70}, "drawn")->gameObject(), true);
         },
         "Screen/Get: button looks disabled (greyed) but can be used"},
        {"unusable and not greyed", [](engine::GameObject* r) {
             layout::Button("Upgrade", r, {0, 0}, {200, 70}, "drawn")->unusable = true;
         },
         "Screen/Upgrade: button cannot be used now (unusable) but shows no disabled look"},
        {"disabled and not greyed", [](engine::GameObject* r) {
             layout::Button("Start", r, {0, 0}, {200, 70}, "drawn")->interactable = false;
         },
         "Screen/Start: button cannot be used now (not interactable) but shows no disabled look"},
    };
    for (const auto& c : cases) {
        for (const auto& child : std::vector(root->children())) engine::GameObject::DestroyImmediate(child.get());
        c.build(root);
        std::string faults = Joined(Faults());
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.name << ":\n" << faults;
    }
}

// The ui layer's two states wear the disabled look; a button's own label and
// picture inside it do not keep the tap from it.
TEST_F(UiCheckTest, ButtonsInEitherStateWithTheirLookAreNotFaults) {
    auto* unusable = layout::Button("Upgrade", root, {0, 200}, {200, 70}, "drawn", "强化");
    layout::Image("Icon", unusable->gameObject(), {-60, 0}, {40, 40}, "drawn");
    game::ButtonState::SetUsable(unusable, false);
    game::AtlasManager::SetButtonEnable(layout::Button("Go", root, {0, 0}, {200, 70}, "drawn", "开始"), false);
    auto* back = layout::Button("Back", root, {0, -200}, {200, 70}, "drawn", "返回");
    game::ButtonState::SetUsable(back, false);
    game::ButtonState::SetUsable(back, true);
    EXPECT_EQ(Joined(Faults()), "");
    EXPECT_FALSE(game::ButtonState::Usable(unusable));
    EXPECT_TRUE(game::ButtonState::Usable(back));
    EXPECT_FALSE(back->gameObject()->GetComponent<engine::Image>()->gray);
}

// A tap on a button that cannot be used now still reaches it (to say why),
// but it does not sink as a usable one does.
TEST_F(UiCheckTest, AnUnusableButtonTakesTheTapWithoutSinking) {
    auto* upgrade = layout::Button("Upgrade", root, {0, 0}, {200, 70}, "drawn", "强化");
    int taps = 0;
    upgrade->onClick.AddListener([&] { ++taps; });
    game::ButtonState::SetUsable(upgrade, false);
    world.Step();
    engine::EventSystem::PointerDown({0, 0});
    world.Step();
    EXPECT_EQ(upgrade->transform().localScale, glm::vec3(1.f));
    engine::EventSystem::PointerUp({0, 0});
    EXPECT_EQ(taps, 1);
}

// What a scrolled list hides under its mask is not cut; a hidden object is not looked at.
TEST_F(UiCheckTest, ScrolledAwayAndHiddenObjectsAreNotFaults) {
    auto* view = layout::Node("List", root, {0, 0}, {300, 200});
    view->AddComponent<engine::RectMask>();
    auto* content = layout::Node("Content", view, {0, 0}, {300, 600});
    view->AddComponent<engine::ScrollRect>()->content = content;
    for (int i = 0; i < 6; ++i)
        layout::Label("Row" + std::to_string(i), content, {0, 250.f - 100.f * static_cast<float>(i)}, {280, 60}, "第" + std::to_string(i) + "行", 28);
    layout::Label("Hidden", root, {350, 600}, {100, 40}, "看不见的", 28)->gameObject()->SetActive(false);
    EXPECT_EQ(Joined(Faults()), "");
}

// A button drawn whole over another (a guide's button over the one it stands
// for) hides it: the words under it are not an overlap.
TEST_F(UiCheckTest, WhatAnOpaquePictureHidesWholeIsNotAnOverlap) {
    layout::Button("Buy", root, {0, 0}, {260, 100}, "drawn", "购买1级");
    layout::Button("GuideBuy", root, {0, 0}, {280, 110}, "drawn", "购买英雄");
    EXPECT_EQ(Joined(Faults()), "");
    layout::Label("Half", root, {130, 0}, {120, 40}, "半边", 28);
    EXPECT_NE(Joined(Faults()).find("Screen/Half: text \"半边\" lies partly over the button Screen/GuideBuy"),
              std::string::npos);
}

}  // namespace

/*
 * Builds the start scene in code: the services first, then a canvas holding the boot page. The
 * builders create widgets through layout and store those the page works with in StartPage's public
 * fields, so a widget left out here leaves its field unset. The age notice, the tip box, the id
 * panel and the spinner are built up front but inactive. RegisterStartScene only hands the builder
 * to the world under the name "start".
 */
#include "game/scenes/start_scene.h"

#include "engine/core/world.h"
#include "game/boot/start_page.h"
#include "game/platform/id_page.h"
#include "game/scenes/services.h"
#include "game/ui/layout.h"

namespace game {

namespace {

// Fills Tips and SureTipBtn on the page and returns the outer box, which the caller stores in
// TipsObj. The label starts empty.
engine::GameObject* BuildTipBox(engine::GameObject* parent, StartPage& page) {
    auto* box = layout::Node("TipsObj", parent, {0, 0}, layout::kScreen);
    layout::Backdrop(box);
    auto* window = layout::Image("Window", box, {0, 0}, {600, 400}, "panel_bg");
    page.Tips = layout::Label("Tips", window->gameObject(), {0, 50}, {540, 200}, "", 32);
    page.SureTipBtn = layout::Button("SureTipBtn", window->gameObject(), {0, -120}, {240, 80}, "btn_yellow", "确定");
    box->SetActive(false);
    return box;
}

engine::GameObject* BuildAgeNotice(engine::GameObject* parent, StartPage& page) {
    auto* age = layout::Node("AgeObj", parent, {0, 0}, layout::kScreen);
    layout::Backdrop(age);
    auto* window = layout::Image("Window", age, {0, 0}, {620, 760}, "panel_bg");
    // Offsets count from the window's centre, which reaches 380 up and down. The title spans 290
    // to 350, the body -240 to 280 and the button -360 to -280, so a taller body would run into
    // one of them.
    layout::Label("Title", window->gameObject(), {0, 320}, {560, 60}, "适龄提示", 38);
    layout::Label("Body", window->gameObject(), {0, 20}, {560, 520},
                  "1.本游戏适合年满12周岁以上的用户使用。\n2.本游戏为休闲益智类游戏，画面卡通，无暴力内容。\n"
                  "3.游戏中有用户实名认证系统，未成年人在规定时间外无法登录。",
                  26);
    page.BtnCloseAge = layout::Button("BtnCloseAge", window->gameObject(), {0, -320}, {240, 80}, "btn_yellow",
                                      "我知道了");
    age->SetActive(false);
    return age;
}

void BuildStartScene() {
    // Comes before the page so that the service components already exist when StartPage is added.
    BuildServices();
    auto* canvas = layout::Node("StartCanvas", nullptr, {0, 0}, layout::kScreen);
    auto* pageObj = layout::Node("StartPage", canvas, {0, 0}, layout::kScreen);
    auto* page = pageObj->AddComponent<StartPage>();

    layout::Image("Background", pageObj, {0, 0}, layout::kScreen, "bg_start");
    page->CJBgObj = layout::Image("CJBgObj", pageObj, {0, 260}, {560, 300}, "logo_bg")
                        ->gameObject();
    layout::Label("Title", page->CJBgObj, {0, 40}, {540, 100}, "英雄合成 · 守卫防线", 56, {1.f, 0.86f, 0.35f, 1.f})
        ->bold = true;
    layout::Label("Subtitle", page->CJBgObj, {0, -50}, {540, 60}, "合并英雄，守住道路", 30,
                  {0.85f, 0.88f, 0.95f, 1.f});

    page->StartBtn = layout::Button("StartBtn", pageObj, {0, -250}, {360, 110}, "btn_green", "开始游戏");
    page->BtnAge = layout::Button("BtnAge", pageObj, {290, 560}, {100, 100}, "icon_age", "12+");

    // Shares its position with StartBtn, so the two overlap if both are active.
    auto* spinner = layout::Image("XuanzhuanTrans", pageObj, {0, -250}, {90, 90}, "loading", {1, 1, 1, 1});
    page->XuanzhuanTrans = &spinner->transform();
    spinner->gameObject()->SetActive(false);
    page->ProgressSlider = layout::Slider("ProgressSlider", pageObj, {0, -420}, {560, 24});
    page->ProgressSlider->interactable = false;  // it only shows the boot's progress
    layout::Label("Notice", pageObj, {0, -560}, {680, 80},
                  "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。",
                  20, {0.8f, 0.8f, 0.85f, 1.f});

    page->idPanel = BuildIdPanel(pageObj);
    page->idPanel->gameObject()->SetActive(false);
    page->AgeObj = BuildAgeNotice(pageObj, *page);
    page->TipsObj = BuildTipBox(pageObj, *page);
}

}  // namespace

void RegisterStartScene() { engine::World::RegisterScene("start", BuildStartScene); }

}  // namespace game

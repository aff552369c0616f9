/*
 * Assembles the main scene as one tree of objects under a full-screen root node. BuildMainScene
 * creates the root and passes it to each builder in turn, so children join it in call order. The
 * package grid must be built before the guide, which takes the grid's pointer. Whether the run is
 * under audit is read once, while the panels are built, and a missing SDK manager counts as not
 * under audit.
 */
#include "game/scenes/main_scene.h"

#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/grid/package_grid_layout.h"
#include "game/gameplay/hub/main_page_layout.h"
#include "game/guide/guide_layout.h"
#include "game/platform/sdk_manager.h"
#include "game/scenes/panel_catalogue.h"
#include "game/ui/layout.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

void BuildPanels(engine::GameObject* root) {
    auto* managerObj = layout::Node("UIManager", root, {0, 0}, layout::kScreen);
    std::vector<UIBase*> panels;
    auto* sdk = SDKManager::Instance();
    bool inAudit = sdk && sdk->InAudit();
    for (const PanelEntry& entry : PanelCatalogue()) {
        PanelBuilder build = PanelBuilderFor(entry, inAudit);
        // A null builder means the audit set leaves this panel out, so it gets no object and no
        // place in AllUI.
        if (!build) continue;
        UIBase* panel = build(managerObj, entry.name);
        // The builder must return a real panel, since it is used unchecked here. It starts hidden
        // and stays so until something shows it.
        panel->gameObject()->SetActive(false);
        panels.push_back(panel);
    }
    auto* manager = managerObj->AddComponent<UIManager>();
    manager->AllUI = std::move(panels);
}

void BuildTips(engine::GameObject* root) {
    auto* obj = layout::Node("TipsView", root, {0, 0}, {0, 0});
    auto* tips = obj->AddComponent<TipsView>();
    tips->Bg = layout::Image("Bg", obj, {0, 0}, {560, 70}, "tips_bg", engine::colors::white);
    // Touches pass through the tip's background to whatever lies under it.
    tips->Bg->raycastTarget = false;
    tips->TipsText = layout::Label("TipsText", obj, {0, 0}, {540, 60}, "", 30, engine::colors::black);
    tips->Bg->gameObject()->SetActive(false);
    tips->TipsText->gameObject()->SetActive(false);
    tips->ShowTime = 1.5f;
}

void BuildMask(engine::GameObject* root) {
    auto* obj = layout::Node("Mask", root);
    auto* mask = obj->AddComponent<Mask>();
    mask->MaskImage = layout::Image("MaskImage", obj, {0, 0}, layout::kScreen, "", {0, 0, 0, 0.01f})->gameObject();
}

}  // namespace

void BuildMainScene() {
    auto* root = layout::Node("MainCanvas", nullptr, {0, 0}, layout::kScreen);
    layout::Image("Background", root, {0, 0}, layout::kScreen, "bg_main")->raycastTarget = false;
    BuildBattleField(root);
    PackageGrid* grid = BuildPackageGrid(root);
    BuildMainPage(root);
    BuildGuide(root, grid);
    BuildPanels(root);
    BuildTips(root);
    BuildMask(root);
}

}  // namespace game

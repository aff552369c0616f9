#include "game/ui/panel_catalogue.h"

#include "game/activities/rewards/rewards_layout.h"
#include "game/cash/cash_popups_layout.h"
#include "game/ui/layout.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace game {

const std::vector<PanelEntry>& PanelCatalogue() {
    static const std::vector<PanelEntry> panels = {
        {"ui_task", nullptr},
        {"ui_sevengoal", nullptr},
        {"ui_sign", nullptr},
        {"ui_roulette", nullptr},
        {"ui_winPhone", nullptr},
        {"ui_zhanbu", nullptr},
        {"ui_research", nullptr},
        {"ui_technology", nullptr},
        {"ui_shop", nullptr},
        {"ui_levelupreward", nullptr},
        {"ui_pig", nullptr},
        {"ui_savemoneybox", nullptr},
        {"ui_bonus", nullptr},
        {"ui_hcjl", nullptr},
        {"ui_reward", BuildRewardView},
        {"ui_adreward", BuildAdRewardView},
        {"ui_getitem", BuildGetItemView},
        {"ui_getBox", nullptr},
        {"ui_getAuditMoney", nullptr},
        {"ui_getFreeEnergy", BuildGetFreeEnergyView},
        {"ui_getFreeGold", BuildGetFreeGold},
        {"ui_getmoney", BuildGetMoneyView},
        {"ui_getbossmoney", BuildBossGetMoneyView},
        {"ui_withdraw", nullptr},
        {"ui_withDrawVideo", nullptr},
        {"ui_usercenter", nullptr},
        {"ui_heroupgrade", nullptr},
        {"ui_tipsView", BuildTipsPage},
        {"ui_getitemlist", BuildGetItemList},
    };
    return panels;
}

engine::GameObject* BuildPanelFrame(engine::GameObject* panel, glm::vec2 size,
                                    const std::string& title) {
    panel->transform().size = layout::kScreen;
    layout::Backdrop(panel);
    auto* window =
        layout::Image("Window", panel, {0, 0}, size, "panel_bg", {1.f, 0.96f, 0.88f, 1.f});
    layout::Label("Title", window->gameObject(), {0, size.y / 2 - 50}, {size.x - 160, 60}, title,
                  36);
    layout::Button("CloseBtn", window->gameObject(), {size.x / 2 - 45, size.y / 2 - 45}, {70, 70},
                   "btn_close", "X");
    return window->gameObject();
}

void PlaceholderPanel::Init() {
    if (CloseBtn)
        CloseBtn->onClick.AddListener([] {
            if (auto* ui = UIManager::Instance()) ui->CloseUI();
        });
}

UIBase* BuildPlaceholderPanel(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 500}, name);
    auto* ui = panel->AddComponent<PlaceholderPanel>();
    ui->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    return ui;
}

UIBase* BuildTipsPage(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 420}, "");
    auto* page = panel->AddComponent<TipsPage>();
    page->DesLabel = layout::Label("DesLabel", window, {0, 40}, {520, 160}, "", 32);
    page->SureBtn = layout::Button("SureBtn", window, {0, -130}, {240, 80}, "btn_yellow", "确定");
    page->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    return page;
}

}  // namespace game

/*
 * Wraps the data, table, atlas, language, panel, tip and SDK services so that grid code need not
 * test for each manager. Lookups fall back to nullptr, false or the key itself, while panel and
 * tip requests leave a log line instead. No state is kept here; each call asks for the service
 * again.
 */
#include "game/gameplay/grid_support.h"

#include "engine/sys/log.h"
#include "game/data/data_manager.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace game::grid {

PlayerData* Player() {
    auto* data = DataManager::Instance();
    // Points at the stored record itself, so changes made through it are what SavePlayerData later
    // finds.
    return data ? &data->PlayerData() : nullptr;
}

void SavePlayer() {
    if (auto* data = DataManager::Instance()) data->SavePlayerData();
}

std::shared_ptr<const HeroConfig> HeroRow(int level) {
    return TableManager::GetConfig<HeroTbl>(level);
}

std::shared_ptr<const HeroConfig> PlayerHeroRow() {
    PlayerData* player = Player();
    return player ? HeroRow(player->Level) : nullptr;
}

void SetHeroSprite(engine::Image* image, int level) {
    if (!image) return;
    auto row = HeroRow(level);
    auto* atlas = AtlasManager::Instance();
    const Sprite* sprite = row && atlas ? atlas->GetRoleSprite(row->ImageName) : nullptr;
    // A missing row or atlas still passes nullptr on, so the picture of an earlier level does not
    // stay on the image.
    SetSprite(image, sprite);
}

std::string Text(const std::string& key) {
    auto* lang = LocalizationManager::Instance();
    return lang ? lang->GetString(key) : key;
}

std::string TextFormat(const std::string& key, const std::vector<engine::FormatArg>& args) {
    auto* lang = LocalizationManager::Instance();
    return lang ? lang->GetStringFormat(key, args) : key;
}

void OpenPanel(const std::string& name, const std::vector<std::any>& args) {
    if (auto* ui = UIManager::Instance()) {
        ui->ShowUI(name, args);
    } else {
        engine::Log::Info("panel (no panel manager): " + name);
    }
}

bool PanelShowing() {
    auto* ui = UIManager::Instance();
    // Without a panel manager nothing counts as showing, so waits that pause for panels keep
    // running.
    return ui && ui->ShowingUI();
}

void ShowTip(const std::string& text) {
    if (auto* tips = TipsView::Instance()) {
        tips->Show(text);
    } else {
        engine::Log::Info("tip (no tips view): " + text);
    }
}

bool InAudit() {
    auto* sdk = SDKManager::Instance();
    return sdk && sdk->InAudit();
}

}  // namespace game::grid

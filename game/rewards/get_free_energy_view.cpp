/*
 * Grants energy either at once or after a rewarded video, and can run a caller's action
 * afterwards. OnEnter settles the offer, ClickSure chooses the path, and both paths end in Grant,
 * which pays, saves, runs the action and closes in that order.
 */
#include "game/rewards/get_free_energy_view.h"

#include <string>

#include "game/foundation/config.h"
#include "game/platform/sdk_manager.h"

namespace game {

void GetFreeEnergyView::Init() {
    rewards::Bind(this, SureBtn, &GetFreeEnergyView::ClickSure);
    rewards::Bind(this, CloseBtn, &GetFreeEnergyView::ClickClose);
}

void GetFreeEnergyView::OnEnter(const UIArgs& args) {
    // Only exactly four arguments make a custom offer; with any other count they are ignored and
    // the standard one is shown.
    if (args.size() == 4) {
        if (Des) Des->text = "恭喜获得能量";
        _isTech = rewards::ArgBool(args, 0);
        energyCount = static_cast<int>(rewards::ArgInt(args, 1));
        _iswatchAd = rewards::ArgBool(args, 2);
        _onGet = rewards::ArgAction(args, 3);
    } else {
        if (Des) Des->text = rewards::Text("getfree_energy");
        energyCount = Config::Get<int>("FreeEnergyCount");
        _isTech = false;
        _iswatchAd = true;
        _onGet = nullptr;
    }
    if (Count) Count->text = std::to_string(energyCount);
    if (SureBtn)
        if (engine::GameObject* caption = SureBtn->transform().Find("Text"))
            if (auto* text = caption->GetComponent<engine::Text>())
                text->text = _iswatchAd ? "看视频领取" : "领取";
    rewards::SetUISprite(iconImage, "ui_icon_zhd_1", true);
    _feedAd.Play(this, {SureBtn}, CloseBtn);
}

void GetFreeEnergyView::ClickSure() {
    if (!_iswatchAd) {
        Grant(energyCount, false, _isTech, _onGet);
        return;
    }
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<GetFreeEnergyView> self = ref<GetFreeEnergyView>();
    // The offer is copied at the click, so a later OnEnter cannot change what this video pays.
    // Grant is a method of the view, so the callback does nothing once the view is gone.
    int energy = energyCount;
    bool runAction = _isTech;
    rewards::Action onGet = _onGet;
    sdk->PlayVideoAd(AdType::FreeEnergy, [self, energy, runAction, onGet] {
        if (GetFreeEnergyView* view = self.get()) view->Grant(energy, true, runAction, onGet);
    });
}

void GetFreeEnergyView::Grant(int energy, bool watchedAd, bool runAction,
                              const rewards::Action& onGet) {
    PlayerData* player = rewards::Player();
    if (!player) return;
    if (watchedAd) player->TaskData.AddTaskCount(ETaskType::EnergyByAd, 1);
    player->AddEnergy(energy, watchedAd ? EResourceSource::FreeEnergyVideo : EResourceSource::FreeEnergy);
    rewards::SavePlayer();
    // The action runs after the save, so it sees the energy already booked. It may open another
    // popup, hence the check for the current one before closing.
    if (runAction && onGet) onGet();
    if (rewards::IsCurrent(this)) rewards::CloseUI();
}

void GetFreeEnergyView::ClickClose() {
    rewards::CloseUI();
}

}  // namespace game

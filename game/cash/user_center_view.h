#pragma once
// "ui_usercenter": the player's name, id, level, experience and cash, the
// music and effect switches, and the ways to the level-up rewards, the
// withdrawal panel and the dividend tree (whatever panel is registered under
// their names).
#include <string>

#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;

class UserCenterView : public UIBase {
public:
    engine::Button* CloseBtn = nullptr;
    engine::Button* LevelUpGetMoneyBtn = nullptr;
    engine::Button* WithDrawBtn = nullptr;
    engine::Button* HandBookBtn = nullptr;
    engine::Image* ExpImage = nullptr;  // filled image
    engine::Text* Name = nullptr;
    engine::Text* Lv = nullptr;
    engine::Text* Id = nullptr;
    engine::Text* Money = nullptr;
    engine::Text* RMB = nullptr;
    engine::Toggle* MusicToggle = nullptr;
    engine::Toggle* EffectToggle = nullptr;
    engine::GameObject* MusicOn = nullptr;
    engine::GameObject* MusicOff = nullptr;
    engine::GameObject* EffectOn = nullptr;
    engine::GameObject* EffectOff = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void Update() override;

    // type 1 = music, 2 = effects.
    void OnToggleClick(int type, bool isOn);
    void BindToggle();
    void Close();

    // The cash in yuan as the panel shows it: money units / 10000, rounded half to
    // even at two decimals.
    static std::string RmbText(int64_t money);

private:
    PlayerData* _player = nullptr;
};

}  // namespace game

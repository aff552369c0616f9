#pragma once
// "ui_sign": the seven-day sign-in calendar and today's online-time steps.
// A day counts as signed only when its reward is taken (a popup closed
// unclaimed leaves it unsigned); each online step pays once a day.
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;
class SignDayItem;
class OnlineProcessItem;

class SignView : public UIBase {
public:
    engine::Button* SignButton = nullptr;
    engine::Button* OnlineButton = nullptr;
    engine::Button* CloseBtn = nullptr;
    std::vector<SignDayItem*> SignDayItemList;  // days 1..7
    engine::LegacyAnimation* Anima = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;

    void BindValue();
    void ClickSign();
    // Claims the first online step that can be claimed.
    void ClickOnline();
    void ClickOnlineButton(int index);
    void ClickClose();
    // The sign bookkeeping once the day's reward is taken: experience, the sign
    // task and goal, today's date in the cycle, a save, a redraw.
    void ClickSignBack();
    // An online step of that many minutes was paid.
    void CallBack(int min);

    OnlineProcessItem* Online() const { return _onlineProcessItem; }

private:
    PlayerData* _player = nullptr;
    OnlineProcessItem* _onlineProcessItem = nullptr;
};

}  // namespace game

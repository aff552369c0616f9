#pragma once
// The online-time bar of the sign-in panel: four steps paid once today's play
// reaches their minutes, and a bar filled a quarter per step reached, with
// the way to the next step filled in proportion.
#include <vector>

#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;

class OnlineRewardItem : public UIItemBase {
public:
    engine::Image* Icon = nullptr;
    engine::Text* Time = nullptr;
    engine::Text* Num = nullptr;
    engine::GameObject* Gou = nullptr;
};

class OnlineProcessItem : public engine::Component {
public:
    engine::Image* OnlineProcess = nullptr;  // filled 0..1
    engine::Button* OnlineBtn1 = nullptr;
    engine::Button* OnlineBtn2 = nullptr;
    engine::Button* OnlineBtn3 = nullptr;
    engine::Button* OnlineBtn4 = nullptr;
    std::vector<OnlineRewardItem*> Items;

    void BindValue(const PlayerData& player);
    // The bar's fill for m minutes over step minutes (ascending): a quarter per
    // step reached, the way to the next step in proportion.
    static float FillAmount(long minutes, const std::vector<int>& stepMinutes);
};

}  // namespace game

#pragma once
// A list of items claimed at once (registered as "ui_getitemlist"; no screen
// of the game opens it yet). Parameters: 0 title sprite name; 1 the items
// (std::vector<GetItemList::Item>); 2 claim mode (0 at once, 1 after a
// rewarded video, 2 after a full-screen ad); 3 and 4 the texts of Desc and
// Desc1; 6 whether the close button appears after the feed ad; 7 (optional)
// an action run once the popup closes, with or without a claim.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/rewards/reward_support.h"
#include "game/ui/ui_base.h"

namespace game {

class GetItemList : public UIBase {
public:
    static constexpr const char* PanelName = "ui_getitemlist";

    // One entry: id 1 money, 2 energy, 3 money shown with another icon.
    struct Item {
        int id = 0;
        int num = 0;
        std::string icon;  // sprite name
    };

    engine::Button* CloseBtn = nullptr;
    engine::Button* SureButton = nullptr;
    engine::Image* Title = nullptr;
    engine::Template ItemTemplate;            // a row with the children "icon" and "num"
    engine::GameObject* Transform = nullptr;  // parent of the rows
    engine::Text* Desc = nullptr;
    engine::Text* Desc1 = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void ClickSure();
    void ClickClose();

    const std::vector<engine::GameObject*>& Rows() const { return objlist; }

private:
    void Grant();

    std::vector<engine::GameObject*> objlist;
    std::vector<Item> list;
    int ad = 0;
    rewards::Action back;
    rewards::PopupFeedAd _feedAd;
};

}  // namespace game

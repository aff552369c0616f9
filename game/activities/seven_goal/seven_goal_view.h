#pragma once
// "ui_sevengoal": the goals of each day of a new player's first week, their
// progress and rewards, and the prize withdrawn once enough goals are
// claimed. The prize is paid through the game server; it counts as drawn only
// when the server accepted the payout.
#include <memory>
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/activities/seven_goal/seven_goal_content.h"
#include "game/foundation/tables/seven_goal_with_draw_item_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;
class SevenGoalItem;
class DayItem;

class SevenGoalView : public UIBase {
public:
    // The type text of the prize's payout request, kept in the server's ledger.
    static constexpr const char* PrizeWithdrawType = "seven_goal";
    // The tier code of a prize: its id x 100 + 1 (each prize is paid once).
    static int PrizeCode(int prizeId) { return prizeId * 100 + 1; }
    // The bookkeeping of an accepted payout of prize id: drawn, then a save.
    static void BookPrize(int id);

    engine::Slider* Progress1 = nullptr;
    engine::Text* ProgressText1 = nullptr;
    engine::Text* PrizeText = nullptr;            // what the prize is and what it needs
    engine::GameObject* RectTransform = nullptr;  // content of the goal list
    engine::GameObject* DayTransform = nullptr;   // content of the day strip
    engine::GameObject* ItemTransform = nullptr;  // parent of the goal rows
    engine::Button* CloseButton = nullptr;
    engine::Button* DrawButton = nullptr;
    engine::Template SevenGoalItem;
    engine::Template DayItem;
    engine::ScrollRect* DayScroll = nullptr;
    engine::ScrollRect* ItemScroll = nullptr;
    engine::LegacyAnimation* Anima = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;

    void SetScrollAnima();
    void ClearView();
    void InitDayItemView();
    void InitData();
    // The draw button's look: usable once the goal's progress is full and its prize not drawn.
    void ShowDrawUsable();
    void ShowTaskByDay(int day);
    void InitGoalItemView(const std::vector<SevenGoalItemContent>& contents);
    void CheckDayItem();
    void ShowDayRedPoint();
    void Close();
    void GotoDraw();

    int NowDay() const { return _nowDay; }
    // State for tests and the autoplay player.
    const std::vector<game::SevenGoalItem*>& Items() const { return _sevenGoalItems; }
    const std::vector<game::DayItem*>& Days() const { return _dayItems; }
    const SevenDraw& Draw() const { return _sevenDraw; }

private:
    PlayerData* _player = nullptr;
    std::shared_ptr<const SevenGoalWithDrawItemConfig> _config;
    SevenDraw _sevenDraw;
    std::vector<game::SevenGoalItem*> _sevenGoalItems;
    std::vector<engine::GameObject*> _rowObjects;
    std::vector<game::DayItem*> _dayItems;
    int _nowDay = 1;
};

}  // namespace game

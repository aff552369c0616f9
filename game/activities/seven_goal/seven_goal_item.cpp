/*
 * Draws the goal rows and the day tabs of the seven-day panel and answers their taps. A row is
 * filled from a content struct but keeps just its day and type, and looks the player's record and
 * the table row up again on each tap. A claim is not booked in the tap itself: Get opens a reward
 * popup and hands it an action that books the goal. A day tab passes its day back to the view,
 * which rebuilds the rows. BindData has to run before taps can do much, since it sets the view
 * pointer and the keys.
 */
#include "game/activities/seven_goal/seven_goal_item.h"

#include "game/activities/seven_goal/seven_goal_view.h"
#include "game/activities/sign/sign_day_item.h"
#include "game/data/cash_text.h"
#include "game/data/player_data.h"
#include "game/foundation/extension.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/button_state.h"

namespace game {

namespace {

// The claim of a goal once its reward is taken: its points, claimed, the prizes
// it unlocks, the grant (if any), a save. Runs once, however often it is called.
rewards::Action ClaimGoal(int day, int type, std::function<void(PlayerData&)> grant) {
    // Captures plain values and no row pointer, because the popup can run the action long after
    // the row was rebuilt. Player, goal and table row are looked up when it runs, and a status
    // other than 1 ends it before anything changes.
    return [day, type, grant] {
        PlayerData* player = rewards::Player();
        if (!player) return;
        SevenGoalData& goals = player->SevenGoalDatas;
        SevenGoalItemData* goal = goals.GetByDayType(type, day);
        auto table = TableManager::GetTable<SevenGoalTbl>();
        const SevenGoalConfig* row = table ? table->GetSevenGoalItemByDayType(day, type) : nullptr;
        if (!goal || !row || goal->Status != 1) return;
        // Points and status change before CheckWithDrawStatus, so the prize check sees the new
        // total. The grant comes before SavePlayer, so one save holds both the claimed goal and
        // its reward.
        goals.CurrentProgress += row->score;
        goal->Status = 2;
        goals.CheckWithDrawStatus();
        if (grant) grant(*player);
        rewards::SavePlayer();
    };
}

}  // namespace

// ---------------------------------------------------------------- goal row

std::string SevenGoalItem::RewardText(const SevenGoalItemContent& content) {
    // What the claim pays: cash outside audit mode whatever the row's kind (the
    // money popup), and in audit mode the kind the row names.
    const int64_t amount = static_cast<int64_t>(content.money);
    // The amount has lost its fraction by now (8.8 reads as 8), just as Get stores it in an int.
    // An empty name adds no leading space. In audit mode a reward named "Box" with amount 3 reads
    // "Box x3", while kind 4 shows the cash text without a name.
    const std::string name = content.rewardName.empty() ? std::string() : content.rewardName + " ";
    if (!rewards::InAudit()) return name + CashText(amount);
    if (content.rewardType == 4) return CashText(amount);
    return name + "x" + std::to_string(amount);
}

void SevenGoalItem::Awake() {
    UIItemBase::Awake();
    // Both buttons lead to Goto, which branches on the row's type, so the ad case needs no handler
    // of its own.
    rewards::Bind(this, GotoButton, &SevenGoalItem::Goto);
    rewards::Bind(this, WatchButton, &SevenGoalItem::Goto);
    rewards::Bind(this, GetButton, &SevenGoalItem::Get);
}

// Sets the parts that stay fixed for the row's life. Progress and buttons are left to RefreshData,
// so that AdWatched can redraw them without touching icon and texts.
void SevenGoalItem::BindData(const SevenGoalItemContent& content, SevenGoalView* view) {
    _sevenGoalView = view;
    rewards::SetUISprite(ItemImage, content.icon, false);
    if (Desc) Desc->text = content.desc;
    if (MoneyDesc) MoneyDesc->text = RewardText(content);
    RefreshData(content);
}

void SevenGoalItem::RefreshData(const SevenGoalItemContent& content) {
    // These two are the lookup keys for later taps; the content itself is not kept.
    _day = content.day;
    _type = content.type;
    // The casts avoid integer division: 3 of 5 gives 0.6, not 0. A target of 0 shows a full bar
    // instead of dividing by zero.
    float ratio = content.maxProgress > 0 ? static_cast<float>(content.currentProgress) /
                                                static_cast<float>(content.maxProgress)
                                          : 1.f;
    if (ProgressSlider) ProgressSlider->SetValueWithoutNotify(ratio);
    if (ProgressText)
        ProgressText->text = rewards::TextFormat("sevengoal_progress",
                                                 {content.currentProgress, content.maxProgress});
    Extension::Hide(WatchButton);
    // The three flags exclude each other, so at most one button or the claimed mark shows. An ad
    // goal at status 0 shows WatchButton, another goal at 0 shows GotoButton; a status outside 0
    // to 2 shows none of them.
    bool claimed = content.status == 2, claimable = content.status == 1,
         going = content.status == 0;
    bool ad = content.type == SevenGoalType::Ad;
    if (GotoButton) GotoButton->gameObject()->SetActive(going && !ad);
    if (WatchButton) WatchButton->gameObject()->SetActive(going && ad);
    if (GetButton) GetButton->gameObject()->SetActive(claimable);
    if (Got) Got->SetActive(claimed);
}

// Only reads and redraws: the callback in Goto has already added the video and saved. The view's
// day matches this row's, since ShowTaskByDay sets it and rebuilds the rows together. The red
// points follow because the video may have made the goal claimable.
void SevenGoalItem::AdWatched() {
    PlayerData* player = rewards::Player();
    if (!player || !_sevenGoalView) return;
    int day = _sevenGoalView->NowDay();
    const SevenGoalItemData* goal = player->SevenGoalDatas.GetByDayType(SevenGoalType::Ad, day);
    auto table = TableManager::GetTable<SevenGoalTbl>();
    const SevenGoalConfig* row =
        table ? table->GetSevenGoalItemByDayType(day, SevenGoalType::Ad) : nullptr;
    if (goal && row) RefreshData(SevenGoalItemContent(*goal, *row));
    _sevenGoalView->ShowDayRedPoint();
}

void SevenGoalItem::Goto() {
    // Closes this panel and then opens the named one; a null name just closes, which leads back to
    // the board.
    auto leave = [](const char* panel) {
        rewards::CloseUI();
        if (panel) rewards::ShowUI(panel);
    };
    switch (_type) {
        case SevenGoalType::Ad: {
            auto* sdk = SDKManager::Instance();
            if (!sdk) return;
            // The callback comes after the video, when the row may be destroyed. The Ref then
            // yields null and the redraw is skipped, while the progress is still booked on the
            // player.
            engine::Ref<SevenGoalItem> self = ref<SevenGoalItem>();
            sdk->PlayVideoAd(AdType::Seven, [self] {
                // The video counts even when the row is gone by now.
                if (PlayerData* player = rewards::Player()) {
                    player->SevenGoalDatas.AddTaskProgress(SevenGoalType::Ad, 1);
                    rewards::SavePlayer();
                }
                if (SevenGoalItem* row = self.get()) row->AdWatched();
            });
            break;
        }
        case SevenGoalType::WinPhoneSign:
        case SevenGoalType::Roulette:
            leave("ui_roulette");
            break;
        case SevenGoalType::Sign:
            leave("ui_sign");
            break;
        case SevenGoalType::DH:
            leave("ui_winPhone");
            break;
        // These kinds advance through play on the board, so closing the panel is all that is
        // needed.
        case SevenGoalType::MaxLevel:
        case SevenGoalType::DropRedPocket:
        case SevenGoalType::Compose:
        case SevenGoalType::Enemy:
        case SevenGoalType::Level:
        case SevenGoalType::Money:
            leave(nullptr);
            break;
        // An unknown type leaves the panel open and does nothing.
        default:
            break;
    }
}

// Checks the claim and opens the popup, but changes no data itself. Until the popup runs the
// ClaimGoal action the goal stays at status 1 and can be claimed again.
void SevenGoalItem::Get() {
    PlayerData* player = rewards::Player();
    auto table = TableManager::GetTable<SevenGoalTbl>();
    const SevenGoalConfig* row = table ? table->GetSevenGoalItemByDayType(_day, _type) : nullptr;
    if (!player || !row || !_sevenGoalView) return;
    int day = _sevenGoalView->NowDay();
    const SevenGoalItemData* goal = player->SevenGoalDatas.GetByDayType(_type, day);
    // Progress and status must both agree: a goal at 4 of 5 is refused even with status 1, and one
    // at 5 of 5 is refused once its status is 2.
    if (!goal || goal->CurrentProgress < row->maxProgress || goal->Status != 1) return;

    const int money = row->money;
    if (!rewards::InAudit()) {
        // The same action fills two callback slots of the popup. Whichever runs first moves the
        // status to 2, and the other then finds nothing to do. With a null grant the action books
        // points and status but adds no money.
        rewards::Action claim = ClaimGoal(day, _type, nullptr);
        rewards::ShowUI("ui_getmoney",
                        {money, EGetMoneyType::Seven, rewards::Action(), claim, claim});
        return;
    }
    // In audit mode the kind picks the grant: 4 adds money, 3 boxes, 2 energy. Each grant captures
    // the amount by value because it runs after Get has returned.
    switch (row->rewardtype) {
        case 4:
            rewards::ShowUI("ui_getitem", {EGetItemType::AuditMoney, money, false,
                                           ClaimGoal(day, _type, [money](PlayerData& p) {
                                               p.AddMoney(money, EGetMoneyType::Seven);
                                           })});
            break;
        case 3:
            rewards::ShowUI("ui_getitem",
                            {EGetItemType::Box, money, false,
                             ClaimGoal(day, _type, [money](PlayerData& p) { p.AddBox(money); })});
            break;
        case 2:
            rewards::ShowUI(
                "ui_getitem",
                {EGetItemType::Energy, money, false,
                 ClaimGoal(day, _type, [money](PlayerData& p) { p.AddEnergy(money, EResourceSource::SevenDayGoal); })});
            break;
        default:
            break;  // nothing to grant: the goal stays claimable
    }
}

// ---------------------------------------------------------------- day tab

void DayItem::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, Button, &DayItem::Click);
}

const char* DayItem::ConvertDayNum(int day) {
    return SignDayItem::ConvertDayNum(day);  // the same numerals as the sign-in calendar
}

// Writes the same label into both texts, since one belongs to the selected picture and the other
// to the unselected one.
void DayItem::BindData(int day, SevenGoalView* view) {
    _day = day;
    _sevenGoalView = view;
    std::string text = rewards::TextFormat("day", {std::string(ConvertDayNum(day))});
    if (DayText1) DayText1->text = text;
    if (DayText2) DayText2->text = text;
    // A day not reached yet cannot be opened: its tab says so when tapped.
    PlayerData* player = rewards::Player();
    // With NowDay at 3, tabs 1 to 3 look usable and 4 to 7 do not. Audit mode opens all days, and
    // a missing player leaves the tab looking usable although Click then does nothing.
    ButtonState::SetUsable(Button, rewards::InAudit() || !player || player->SevenGoalDatas.NowDay() >= day);
}

void DayItem::SetClick(bool clicked) {
    if (ClickObj) ClickObj->SetActive(clicked);
    if (UnClickObj) UnClickObj->SetActive(!clicked);
}

void DayItem::Click() {
    PlayerData* player = rewards::Player();
    if (!player || !_sevenGoalView) return;
    // Asks for the day again at the tap instead of relying on the button's look. On day 3 a tap on
    // tab 5 gives the tip, and a tap on tab 2 shows its goals.
    if (!rewards::InAudit() && player->SevenGoalDatas.NowDay() < _day) {
        rewards::ShowTipByKey("qrmb_3");
        return;
    }
    _sevenGoalView->ShowTaskByDay(_day);
}

}  // namespace game

/*
 * Runs the study rows of the technology panel. A row moves from WaitStudy through UnderStudy to
 * CanReward and back; the state is stored in the player's record and mirrored in _techItemState
 * for display. Starting a study stores its planned end, a routine counts down once a second, and
 * Grant pays when the reward is collected. The panel creates its rows once, shortly after the
 * first entry, and they catch up in OnEnable when shown again. Ad and popup callbacks may outlive
 * a row, so they check their reference to it and read the record again.
 */
#include "game/activities/technology/technology_ui_base.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/sys/clock.h"
#include "game/activities/list_panel.h"
#include "game/data/cash_text.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/button_state.h"
#include "game/ui/tips_view.h"

namespace game {

using listpanel::SetShown;

// ---------------------------------------------------------------- TechnologyItem

void TechnologyItem::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, StudyBtn, &TechnologyItem::StartStudy);
    rewards::Bind(this, StudingBtn, &TechnologyItem::ClickStuding);
    rewards::Bind(this, CanReward, &TechnologyItem::GetReward);
}

// Config is still null if the row is enabled before BindValue, which then performs these steps
// itself.
void TechnologyItem::OnEnable() {
    // Shown again with its panel: a study that finished meanwhile moves on at
    // once rather than a second later.
    if (!Config) return;
    // The state comes first: UpdateSomeUI uses it to show or hide LeaveTime, and ScheduleTimer
    // uses it to decide whether a countdown is needed.
    SetState();
    UpdateSomeUI();
    ScheduleTimer();
}

// Clearing the handle matters: ScheduleTimer would otherwise take the stopped routine for a
// running one, and the countdown would not resume when the row is shown again.
void TechnologyItem::OnDisable() {
    // A hidden row's routines are stopped by the engine.
    _timer = engine::RoutineId{};
}

// Rereads the record at intervals, so a state changed outside this row still reaches the screen.
// Each pass also saves the player, because SetState ends in SetItemState.
void TechnologyItem::Update() {
    if (!Config) return;
    stateTimer += engine::Time::deltaTime;
    if (stateTimer > stateUpdateCd) {
        stateTimer = 0;
        SetState();
    }
}

// Looks up by ID, so it is meaningful only once BindValue has set that. Null when there is no
// player.
TechonologyItemData* TechnologyItem::Entry() const {
    PlayerData* player = rewards::Player();
    return player ? &player->TechData.GetData(ID) : nullptr;
}

// The row learns which study it shows from the number in its object's name, so the names given in
// CreateItems must match the table's ids. A number without a table row leaves Config null, and the
// other methods then do nothing.
void TechnologyItem::BindValue() {
    ID = Utils::GetPureNumberByString(gameObject()->name());
    Config = TableManager::GetConfig<TechnologyTbl>(std::to_string(ID));
    if (!Config) return;
    RefreshTimes();
    SetState();
    UpdateSomeUI();
    ScheduleTimer();
}

// With a WatchCount of 3, a count of 2 leaves the button usable and 3 does not. This sets only the
// look; StartStudy checks the limit itself.
void TechnologyItem::RefreshTimes() {
    // With today's count used up, a study cannot be started now (a tap says why).
    if (TechonologyItemData* entry = Entry(); entry && Config)
        ButtonState::SetUsable(StudyBtn, !HasDailyLimit() || entry->TodayCurrentStudyCount < Config->WatchCount);
    if (!techtimes) return;
    SetShown(techtimes, HasDailyLimit());
    if (TechonologyItemData* entry = Entry(); entry && HasDailyLimit())
        techtimes->text =
            rewards::TextFormat("technology_times", {entry->TodayCurrentStudyCount, Config->WatchCount});
}

void TechnologyItem::SetState() {
    TechonologyItemData* entry = Entry();
    if (!entry) return;
    // The clamp keeps a stored value within the four state objects: 7 would be read as 3,
    // AlreadyReward, and written back as such.
    SetItemState(static_cast<TechnologyItemState>(std::clamp(entry->StudyState, 0, 3)));
    // The running state's object lies outside stateGameObj, so the container can be hidden while
    // the progress bar stays visible.
    SetShown(stateGameObj, _techItemState != TechnologyItemState::UnderStudy);
}

// Keeps the mirrored state, the visible object and the stored record in step, then saves. Changing
// _techItemState elsewhere would let them drift apart.
void TechnologyItem::SetItemState(TechnologyItemState state) {
    _techItemState = state;
    for (int i = 0; i < 4; ++i) SetShown(StateGos[i], i == static_cast<int>(state));
    if (TechonologyItemData* entry = Entry()) entry->StudyState = static_cast<int>(state);
    rewards::SavePlayer();
}

void TechnologyItem::UpdateSomeUI() {
    if (!Config) return;
    if (desc) desc->text = Config->Desc;
    switch (Config->AwardType) {
        case AwardShow:
        case AwardBox:
            rewards::SetUISprite(awardTypeIcon, Config->IconName, false);
            if (earningValue) earningValue->text = std::to_string(Config->AwardCount);
            break;
        case AwardVideoMoney:
            rewards::SetUISprite(awardTypeIcon, Config->IconName, false);
            if (earningValue) earningValue->text = CashText(Config->AwardCount);
            break;
        case AwardMoneyShow:
            rewards::SetUISprite(awardTypeIcon, rewards::InAudit() ? "ui_icon_zs" : "ui_icon_hb",
                                 false);
            if (earningValue) earningValue->text = CashText(Config->AwardCount);
            break;
        case AwardEnergy:
            rewards::SetUISprite(awardTypeIcon, Config->IconName, false);
            if (earningValue)
                earningValue->text = Utils::GetString(static_cast<float>(Config->AwardCount));
            break;
        default:
            break;
    }
    SetShown(ADIcon, Config->LookAdvertising == 1);
    rewards::SetUISprite(Icon, Config->IconName, false);
    // This is the full length of the study. For a running one, BindValue and OnEnable call
    // ScheduleTimer next, which replaces it with the time left.
    if (LeaveTime) LeaveTime->text = TimeUtils::GetCountDownTime(Config->PerNeedTime);
    SetShown(LeaveTime, _techItemState != TechnologyItemState::CanReward &&
                        _techItemState != TechnologyItemState::AlreadyReward);
}

void TechnologyItem::ScheduleTimer() {
    // Allows one routine at a time and none on an inactive row; OnEnable tries again once the row
    // is shown.
    if (_timer || !gameObject()->activeInHierarchy()) return;
    // Updates at once instead of after the first second. This call may find the study finished and
    // move it to CanReward, which is why the state is tested afterwards.
    UpdateTime();
    if (_techItemState != TechnologyItemState::UnderStudy) return;
    engine::Ref<TechnologyItem> self = ref<TechnologyItem>();
    _timer = InvokeRepeating(
        [self] {
            if (TechnologyItem* row = self.get()) row->UpdateTime();
        },
        1.f, 1.f);
}

// Also called when no routine runs, for instance when ScheduleTimer's first update finds the study
// over. The cleared handle lets the next study start a new one.
void TechnologyItem::StopTimer() {
    if (_timer) StopRoutine(_timer);
    _timer = engine::RoutineId{};
}

void TechnologyItem::UpdateTime() {
    if (!Config || _techItemState != TechnologyItemState::UnderStudy) {
        StopTimer();
        return;
    }
    TechonologyItemData* entry = Entry();
    if (!entry) return;
    int64_t remaining = entry->SecondsLeft(GameTime::NowTicks(), Config->PerNeedTime);
    // At least 1, so that a study without a duration does not divide by zero. With 300 seconds
    // needed and 75 left, the bar stands at (300 - 75) / 300 = 0.75.
    float need = static_cast<float>(std::max(1, Config->PerNeedTime));
    if (Progress)
        Progress->SetValueWithoutNotify(
            std::clamp((static_cast<float>(Config->PerNeedTime) - static_cast<float>(remaining)) / need,
                       0.f, 1.f));
    if (remaining > 0) {
        if (LeaveTime) LeaveTime->text = TimeUtils::GetCountDownTime(static_cast<int>(remaining));
        return;
    }
    SetCanReward();
    StopTimer();
}

void TechnologyItem::SetCanReward() {
    // DoStudy hid this container, and the collect button sits inside it.
    SetShown(stateGameObj, true);
    SetShown(LeaveTime, false);
    SetItemState(TechnologyItemState::CanReward);
}

void TechnologyItem::StartStudy() {
    TechonologyItemData* entry = Entry();
    if (!Config || !entry || _techItemState != TechnologyItemState::WaitStudy) return;
    if (HasDailyLimit() && entry->TodayCurrentStudyCount >= Config->WatchCount) {
        if (auto* tips = TipsView::Instance()) tips->Show(rewards::Text("leftcountNoEnough"));
        return;
    }
    if (Config->LookAdvertising != 1) {
        DoStudy();
        return;
    }
    // A study that requires an ad does not start without the SDK; nothing has been counted or
    // stored by then.
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<TechnologyItem> self = ref<TechnologyItem>();
    sdk->PlayVideoAd(AdType::Technology, [self] {
        // The state is checked again when the ad reports back, because a study begun in the
        // meantime must not have its clock restarted.
        if (TechnologyItem* row = self.get())
            if (row->ItemState() == TechnologyItemState::WaitStudy) row->DoStudy();
    });
}

void TechnologyItem::DoStudy() {
    TechonologyItemData* entry = Entry();
    if (!Config || !entry) return;
    SetShown(stateGameObj, false);
    if (HasDailyLimit() && entry->TodayCurrentStudyCount < Config->WatchCount) {
        entry->TodayCurrentStudyCount += 1;
        RefreshTimes();
    }
    // Despite its name, the field receives the planned end: a study of 600 seconds started at
    // 12:00 stores 12:10.
    entry->StartTime =
        GameTime::Now().AddSeconds(static_cast<double>(Config->PerNeedTime)).Ticks;
    // Must come before ScheduleTimer, which starts no routine unless the state is UnderStudy.
    SetItemState(TechnologyItemState::UnderStudy);
    SetShown(LeaveTime, true);
    ScheduleTimer();
    rewards::SavePlayer();
}

void TechnologyItem::ClickStuding() { rewards::ShowTipByKey("now_studing"); }

// Static, with the study's values passed in, so that a popup can still pay after the row is gone.
// The charge is capped by the balance: a cost of 600 against 250 in hand takes 250, and a negative
// balance is charged 0.
void TechnologyItem::Grant(engine::Ref<TechnologyItem> row, int id, int awardType, int count,
                           bool video, int cost) {
    PlayerData* player = rewards::Player();
    if (!player) return;
    TechonologyItemData& entry = player->TechData.GetData(id);
    // Only a study that is still waiting to be collected pays.
    if (entry.StudyState != static_cast<int>(TechnologyItemState::CanReward)) return;
    // Collecting charges the study's time in money units, never below nothing.
    player->UseMoney(std::min<int64_t>(cost, std::max<int64_t>(player->Money, 0)),
                     static_cast<int>(EGetMoneyType::Tech));
    if (awardType == AwardEnergy)
        player->AddEnergy(count, video ? EResourceSource::TechnologyStudyVideo
                                       : EResourceSource::TechnologyStudy);
    if (awardType == AwardBox) player->AddBox(count);
    if (awardType == AwardVideoMoney) player->AddMoney(count, EGetMoneyType::Tech);
    // Written to the record directly, not just through the row, so a second run of the same claim
    // fails the CanReward check even if the row no longer exists.
    entry.StudyState = static_cast<int>(TechnologyItemState::WaitStudy);
    // Cleared so that the next study needs a collect video of its own.
    entry.CollectVideoWatched = false;
    rewards::SavePlayer();
    if (TechnologyItem* item = row.get()) {
        item->SetItemState(TechnologyItemState::WaitStudy);
        item->UpdateSomeUI();
    }
}

void TechnologyItem::GetReward() {
    TechonologyItemData* entry = Entry();
    PlayerData* player = rewards::Player();
    if (!Config || !entry || !player || _techItemState != TechnologyItemState::CanReward) return;
    SetShown(LeaveTime, true);
    // A finished study was earned when it started (the daily limit is checked
    // there): its reward stays claimable however often its popup is closed.
    auto* sdk = SDKManager::Instance();
    auto hero = TableManager::GetConfig<HeroTbl>(player->Level);
    // The chance of this ad comes from the hero table's row for the player's level; without such a
    // row none is played.
    if (sdk && hero && Utils::RandomResult(hero->MergeFSAdPro)) sdk->PlayInteractionAd();

    engine::Ref<TechnologyItem> self = ref<TechnologyItem>();
    int id = ID, type = Config->AwardType, count = Config->AwardCount, cost = Config->PerNeedTime;
    bool video = Config->LookAdvertising == 1;
    // The popups receive this action and the state stays CanReward until it runs, so closing a
    // popup unclaimed loses nothing.
    auto claim = [self, id, type, count, video, cost] { Grant(self, id, type, count, video, cost); };
    switch (type) {
        case AwardMoneyShow:
            // This type opens no popup and never reaches Grant: nothing is paid or charged, and
            // the row goes straight back to waiting.
            SetItemState(TechnologyItemState::WaitStudy);
            UpdateSomeUI();
            break;
        case AwardEnergy:
            rewards::ShowUI("ui_getitem",
                            {EGetItemType::Energy, count, false, rewards::Action(claim)});
            break;
        case AwardBox:
            rewards::ShowUI("ui_getitem", {EGetItemType::Box, count, false, rewards::Action(claim)});
            break;
        case AwardVideoMoney:
            if (entry->CollectVideoWatched) {
                // Its video was watched before the popup was closed.
                rewards::ShowUI("ui_getitem",
                                {EGetItemType::AuditMoney, count, false, rewards::Action(claim)});
                break;
            }
            if (!sdk) return;
            sdk->PlayVideoAd(AdType::Technology, [self, id, count, claim] {
                PlayerData* p = rewards::Player();
                if (!p) return;
                // Fetched again by id, since the entry found before the ad may have moved or
                // changed state while it played.
                TechonologyItemData& e = p->TechData.GetData(id);
                if (e.StudyState != static_cast<int>(TechnologyItemState::CanReward)) return;
                e.TodayCurrentStudyCount += 1;
                // Set and saved before the popup opens, so a player who closes it can collect
                // later without watching another video.
                e.CollectVideoWatched = true;
                if (TechnologyItem* row = self.get()) row->RefreshTimes();
                rewards::SavePlayer();
                rewards::ShowUI("ui_getitem",
                                {EGetItemType::AuditMoney, count, false, rewards::Action(claim)});
            });
            break;
        default:
            break;  // the row stays collectable
    }
}

// ---------------------------------------------------------------- TechnologyUIBase

void TechnologyUIBase::Init() { rewards::Bind(this, CloseBtn, &TechnologyUIBase::ClickClose); }

void TechnologyUIBase::OnEnter(const UIArgs& args) {
    _popBack.Reset();
    // Scrolling stays off until SetIndex runs 0.2 seconds later, when the rows are created.
    if (Scroll) Scroll->SetEnabled(false);
    UIBase::OnEnter(args);
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
    engine::Ref<TechnologyUIBase> self = ref<TechnologyUIBase>();
    DelayRun(
        [self] {
            if (TechnologyUIBase* view = self.get()) view->SetIndex();
        },
        0.2f);
}

void TechnologyUIBase::SetIndex() {
    if (Scroll) Scroll->SetEnabled(true);
    CreateItems();
}

void TechnologyUIBase::CreateItems() {
    // Rows are created once; later entries keep them and rely on OnEnable to refresh them.
    if (!_items.empty() || !ContentTrans || !technoItemGo.build) return;
    auto table = TableManager::GetTable<TechnologyTbl>();
    if (!table) return;
    _items = listpanel::MakeRows<TechnologyItem>(technoItemGo, ContentTrans, table->list.size(),
                                                 "TechnologyItem", RowHeight);
    // Binding follows MakeRows because each row reads its id from the name it was given there.
    for (TechnologyItem* item : _items) item->BindValue();
}

void TechnologyUIBase::ClickClose() { _popBack.Close(this, Scroll, Anima); }

}  // namespace game

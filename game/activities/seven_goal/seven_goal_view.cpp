/*
 * Runs the seven-day goal panel: picks the day and the prize to show, builds tabs and goal rows,
 * and requests the payout of the prize. OnEnter fetches the player, clears old rows and calls
 * InitData, which takes the prize snapshot and ends in ShowTaskByDay. The day tabs call
 * ShowTaskByDay too, so it is the one place where the rows are rebuilt. The draw button works from
 * the snapshot first, then checks the live record before it asks for the payout. The prize is
 * booked in the success callback, which can arrive after the panel is gone.
 */
#include "game/activities/seven_goal/seven_goal_view.h"

#include <algorithm>

#include "game/activities/seven_goal/seven_goal_item.h"
#include "game/data/player_data.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/platform/sdk_manager.h"
#include "game/platform/we_chat_util.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"

namespace game {

namespace {

// Seconds during which both lists ignore dragging after the panel opens.
constexpr float kScrollDelay = 0.2f;
constexpr float kRowHeight = 140.f;
constexpr float kDaySpacing = 88.f;  // seven tabs across the strip

}  // namespace

void SevenGoalView::Init() {
    rewards::Bind(this, CloseButton, &SevenGoalView::Close);
    rewards::Bind(this, DrawButton, &SevenGoalView::GotoDraw);
}

void SevenGoalView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    SetScrollAnima();
    _player = rewards::Player();
    // Runs before the player check, so rows from an earlier visit vanish even when there is no
    // player.
    ClearView();
    if (!_player) return;
    // Tabs outlive a visit and are built just once; a second build would stack another seven on
    // top of them.
    if (_dayItems.empty()) InitDayItemView();
    // No withdrawals in review mode.
    if (DrawButton) DrawButton->gameObject()->SetActive(!rewards::InAudit());
    if (PrizeText) PrizeText->gameObject()->SetActive(!rewards::InAudit());
    InitData();
}

void SevenGoalView::SetScrollAnima() {
    for (engine::ScrollRect* scroll : {DayScroll, ItemScroll}) {
        if (!scroll) continue;
        scroll->SetEnabled(false);
        // The panel may be closed within the delay, so the timer holds a Ref and not the raw
        // pointer.
        engine::Ref<engine::ScrollRect> ref = scroll->ref<engine::ScrollRect>();
        DelayRun(
            [ref] {
                if (engine::ScrollRect* s = ref.get()) s->SetEnabled(true);
            },
            kScrollDelay);
    }
}

void SevenGoalView::ClearView() {
    // Hidden now and gone at the end of the frame: a claim can rebuild the
    // rows from inside one of their own handlers.
    for (auto it = _rowObjects.rbegin(); it != _rowObjects.rend(); ++it) {
        (*it)->SetActive(false);
        engine::GameObject::Destroy(*it);
    }
    // Both lists point into the same row objects and have to be emptied together, or one would
    // keep pointers to destroyed rows.
    _rowObjects.clear();
    _sevenGoalItems.clear();
}

void SevenGoalView::InitDayItemView() {
    if (!DayTransform || !DayItem.build) return;
    for (int day = 1; day <= 7; ++day) {
        engine::GameObject* obj = engine::World::Instantiate(DayItem, DayTransform);
        // Places the tab's centre: day 1 at 44, day 2 at 132, day 7 at 572, measured from the
        // strip's left edge.
        obj->transform().localPosition = {kDaySpacing * (static_cast<float>(day) - 0.5f), 0.f, 0.f};
        obj->SetActive(true);
        // The qualifier is needed because the member template DayItem hides the class of the same
        // name here.
        auto* tab = obj->GetComponent<game::DayItem>();
        if (!tab) continue;
        tab->BindData(day, this);
        _dayItems.push_back(tab);
    }
    DayTransform->transform().size.x = kDaySpacing * 7.f;
}

void SevenGoalView::InitData() {
    SevenGoalData& goals = _player->SevenGoalDatas;
    // A day of -1 means there is no day to show: prize and rows are skipped, and just the red
    // points and the save still run.
    int day = goals.NowDay();
    if (day != -1) {
        // Days past the seventh (and a clock before the first) show the nearest day of the week.
        day = std::clamp(day, 1, 7);
        // Day 9 becomes 7 and day 0 becomes 1, so the day always has a tab.
        _nowDay = day;

        // The first prize not drawn yet; the last one once all are.
        _config = nullptr;
        if (auto prizes = TableManager::GetTable<SevenGoalWithDrawItemTbl>()) {
            for (const SevenGoalWithDrawItemConfig& row : prizes->list) {
                const WithDrawInfo* info = goals.GetWithDrawInfo(row.id);
                // Shares ownership of the whole table while pointing at one row, so the row stays
                // valid as long as _config holds it. It is assigned before the test below: with
                // prize 1 drawn and prize 2 open the loop stops on 2, and with all drawn it runs
                // out on the last.
                _config = std::shared_ptr<const SevenGoalWithDrawItemConfig>(prizes, &row);
                if (!info || info->Status != 2) break;
            }
        }
        if (_config) {
            const WithDrawInfo* info = goals.GetWithDrawInfo(_config->id);
            // A prize without a record counts as status 0, not drawn.
            _sevenDraw = SevenDraw(goals.CurrentProgress, info ? info->Status : 0, *_config);
            float ratio = _sevenDraw.maxProgress > 0
                              ? static_cast<float>(_sevenDraw.currentProgress) /
                                    static_cast<float>(_sevenDraw.maxProgress)
                              : 1.f;
            if (Progress1) Progress1->SetValueWithoutNotify(ratio);
            if (ProgressText1)
                ProgressText1->text = rewards::TextFormat(
                    "qrmb_1", {_sevenDraw.currentProgress, _sevenDraw.maxProgress});
            if (PrizeText)
                PrizeText->text = rewards::TextFormat("sevengoal_prize",
                                                      {_sevenDraw.maxProgress, _sevenDraw.Rmb});
        }
        // Also runs when no prize was found; the button then turns unusable.
        ShowDrawUsable();
        ShowTaskByDay(day);
    }
    ShowDayRedPoint();
    rewards::SavePlayer();
}

// Sets the day before the rows are built, because the rows ask the view for it when they are
// claimed. Goals in the table that have no record for the player are left out.
void SevenGoalView::ShowTaskByDay(int day) {
    _nowDay = day;
    ClearView();
    if (!_player) return;
    std::vector<SevenGoalItemContent> contents;
    if (auto table = TableManager::GetTable<SevenGoalTbl>())
        for (const SevenGoalConfig* row : table->GetSevenGoalItemByDay(day))
            if (const SevenGoalItemData* goal =
                    _player->SevenGoalDatas.GetByDayType(row->type, day))
                contents.emplace_back(*goal, *row);
    // Claimable goals come first and claimed ones last. The stable sort keeps table order within a
    // group: sort values 2, 1, 3, 1 become 1, 1, 2, 3 with the two 1s in their former order.
    std::stable_sort(contents.begin(), contents.end(),
                     [](const SevenGoalItemContent& a, const SevenGoalItemContent& b) {
                         return a.sort < b.sort;
                     });
    InitGoalItemView(contents);
    if (RectTransform) RectTransform->transform().localPosition.y = 0.f;  // back to the top
    CheckDayItem();
}

void SevenGoalView::InitGoalItemView(const std::vector<SevenGoalItemContent>& contents) {
    if (!ItemTransform || !SevenGoalItem.build) return;
    for (size_t i = 0; i < contents.size(); ++i) {
        engine::GameObject* obj = engine::World::Instantiate(SevenGoalItem, ItemTransform);
        // Rows run downwards from the top of the content, with centres at -70, -210, -350 and so
        // on.
        obj->transform().localPosition = {0.f, -kRowHeight * (static_cast<float>(i) + 0.5f), 0.f};
        obj->SetActive(true);
        _rowObjects.push_back(obj);
        if (auto* row = obj->GetComponent<game::SevenGoalItem>()) {
            row->BindData(contents[i], this);
            _sevenGoalItems.push_back(row);
        }
    }
    // The scroll range follows the number of rows: five give 700, none gives 0.
    ItemTransform->transform().size.y = kRowHeight * static_cast<float>(contents.size());
}

void SevenGoalView::CheckDayItem() {
    for (game::DayItem* tab : _dayItems) tab->SetClick(tab->Day() == _nowDay);
}

// Takes the day from the position in the list, so _dayItems must stay in day order starting at day
// 1.
void SevenGoalView::ShowDayRedPoint() {
    if (!_player) return;
    for (size_t i = 0; i < _dayItems.size(); ++i)
        if (_dayItems[i]->RedPoint)
            _dayItems[i]->RedPoint->SetActive(
                _player->ShowSevenDayRedPoint(static_cast<int>(i) + 1));
}

void SevenGoalView::Close() {
    // The panel manager draws the panel's way out itself.
    if (Anima) Anima->Play("popBack");
    rewards::CloseUI();
}

// Without a prize the first test fails and the snapshot is not looked at.
void SevenGoalView::ShowDrawUsable() {
    // Before the goal's progress is full, and once its prize is drawn, a tap only says why.
    ButtonState::SetUsable(DrawButton, _config && _sevenDraw.currentProgress >= _sevenDraw.maxProgress &&
                                           _sevenDraw.status != 2);
}

void SevenGoalView::GotoDraw() {
    if (!_player || !_config) return;
    // Tests the snapshot, the same numbers the button's look is based on; the checks further down
    // use the current record and table.
    if (_sevenDraw.currentProgress < _sevenDraw.maxProgress) {
        rewards::ShowTipByKey("qrmb_8");
        return;
    }
    SevenGoalData& goals = _player->SevenGoalDatas;
    auto prizes = TableManager::GetTable<SevenGoalWithDrawItemTbl>();
    const SevenGoalWithDrawItemConfig* prize =
        prizes ? prizes->GetWithDrawItem(_config->id) : nullptr;
    const WithDrawInfo* info = goals.GetWithDrawInfo(_config->id);
    if (info && info->Status == 2) {
        rewards::ShowTipByKey("withdraw_haveDone");
        return;
    }
    if (!prize || goals.CurrentProgress < prize->maxProgress) {
        rewards::ShowTipByKey("withdraw_processNotEnough");
        return;
    }
    WeChatUtil* wechat = WeChatUtil::Instance();
    // Tested from left to right, stopping at the first hit: a payout still pending blocks a second
    // request before WeChat is even checked. The tap ends here without a tip from this panel.
    if (!wechat || wechat->WithdrawPending() || !wechat->CheckWeChat() ||
        wechat->HoldForUnsettled())
        return;

    // Drawn only once the server has accepted the payout; it tells the player
    // either way ("withdraw_success" / "withdraw_fail").
    const int id = _config->id;
    // The answer comes later, when the panel may be closed or show another prize. Hence the copied
    // id and the Ref instead of this and _config.
    engine::Ref<SevenGoalView> self = ref<SevenGoalView>();
    wechat->WithDraw(
        PrizeCode(id), PrizeWithdrawType,
        [self, id] {
            // Books the prize first and without needing the view, so a closed panel loses nothing.
            // The snapshot is touched only if it still shows the prize that was paid. A failed
            // payout has no callback here, so the prize stays open for another try.
            BookPrize(id);
            if (SevenGoalView* view = self.get(); view && view->_sevenDraw.id == id) {
                view->_sevenDraw.status = 2;
                view->ShowDrawUsable();
            }
        },
        nullptr);
}

// Static, so it works without an open panel. A prize without a record gets a new one with status
// 2; a repeated call finds that record and adds no second entry.
void SevenGoalView::BookPrize(int id) {
    PlayerData* player = rewards::Player();
    if (!player) return;
    if (WithDrawInfo* drawn = player->SevenGoalDatas.GetWithDrawInfo(id)) {
        drawn->Status = 2;
    } else {
        player->SevenGoalDatas.WithDraws.emplace_back(id, 2);
    }
    rewards::SavePlayer();
}

}  // namespace game

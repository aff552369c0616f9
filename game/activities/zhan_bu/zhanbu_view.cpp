/*
 * Runs a fortune from payment to payout. ClickZhanbuBtn takes the price, StartFortune draws the
 * prize and starts the light, Update moves it until its time is up, and UpdateEnd opens the sheet
 * from which GetAward pays once or double. _state blocks a new fortune and closing while the light
 * runs, and _taking lets a sheet pay a single time. Video and delayed callbacks hold a Ref and
 * test it, because the view may be gone when they fire.
 */
#include "game/activities/zhan_bu/zhanbu_view.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/sys/log.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"

namespace game {

namespace {

constexpr float kStartDelay = 0.1f;  // the highlight waits this long before it moves
constexpr float kStep = 0.07f;       // seconds per slot
constexpr float kGetBtnDelay = 2.f;
// So 41 to 99 show the good omen and 0 to 40 the bad one.
constexpr int kGoodOmenAbove = 40;   // a roll 0..99 above this is the good omen
constexpr float kCellSpacing = 170.f;

int FortuneCost() { return Config::Get<int>("ZhanBuCostGold", 11111); }

}  // namespace

void ZhanbuItem::Init(const ZhanBuConfig::Item& item) {
    rewards::SetUISprite(Icon, item.icon, false);
    if (Label) Label->text = "X " + std::to_string(item.num);
}

void ZhanbuView::Init() {
    rewards::Bind(this, ZhanbuBtn, &ZhanbuView::ClickZhanbuBtn);
    rewards::Bind(this, CloseBtn, &ZhanbuView::ClickClose);
    rewards::Bind(this, GetBtn, &ZhanbuView::ClickGetBtn);
    // Closing the sheet takes the single reward too, so a player who dismisses it loses nothing.
    rewards::Bind(this, CloseGetBtn, &ZhanbuView::ClickGetBtn);
    rewards::Bind(this, ADGetBtn, &ZhanbuView::ClickADBtn);
    if (GetPanel) GetPanel->SetActive(false);
}

void ZhanbuView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _state = State::Stop;
    _player = rewards::Player();
    BindValue();
    if (mask) mask->SetActive(false);
    if (GetPanel) GetPanel->SetActive(false);
    HideHighlights();
}

// Called again after each payment and payout here, since both labels and the button's usable look
// depend on the player's current balance.
void ZhanbuView::BindValue() {
    bool audit = rewards::InAudit();
    if (Cost) {
        Cost->gameObject()->SetActive(audit);
        if (audit) Cost->text = rewards::TextFormat("zhanbu_cost_des_audit", {FortuneCost()});
    }
    if (Left) {
        Left->gameObject()->SetActive(!audit);
        if (!audit && _player) Left->text = std::to_string(_player->Gold);
    }
    if (Desc) Desc->text = rewards::Text("zanbu_desc");
    // Without the price of a fortune (cash in review, gold otherwise), a tap only says why.
    if (_player)
        ButtonState::SetUsable(ZhanbuBtn, audit ? _player->Money >= FortuneCost() : _player->Gold > 0);
}

void ZhanbuView::ClickZhanbuBtn() {
    if (_state != State::Stop || !_player) return;
    auto table = TableManager::GetTable<ZhanBuTbl>();
    // This draw is a probe that stops the tap before anything is paid when the table has no row to
    // give. The prize itself comes from a second draw in StartFortune.
    if (!table || !table->Random(1)) {
        engine::Log::Error("zhanbu: no fortune to draw");
        return;
    }
    // Audit mode charges money at once and plays no video.
    if (rewards::InAudit()) {
        int cost = FortuneCost();
        if (_player->Money < cost) {
            rewards::ShowTipByKey("zanbu_ZuanSiNotEnough");
            return;
        }
        _player->UseMoney(static_cast<int64_t>(cost), static_cast<int>(MoneyUse::Fortune));
        rewards::SavePlayer();
        BindValue();
        _startedByVideo = false;
        StartFortune();
        return;
    }
    if (_player->Gold <= 0) {
        rewards::ShowTipByKey("zanbu_goldNotEnough");
        return;
    }
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    // The gold is taken when the video pays, so an unfinished video costs nothing.
    engine::Ref<ZhanbuView> self = ref<ZhanbuView>();
    sdk->PlayVideoAd(AdType::Roulette, [self] {
        ZhanbuView* view = self.get();
        // The state and the gold are tested again because time has passed since the tap: the view
        // may have closed, a fortune may be running or the gold may be spent.
        if (!view || !view->_player || view->_state != State::Stop) return;
        if (view->_player->Gold <= 0) {
            rewards::ShowTipByKey("zanbu_goldNotEnough");
            return;
        }
        view->_player->UseGold(1, EResourceSource::FortunePrice);
        rewards::SavePlayer();
        view->BindValue();
        view->_startedByVideo = true;
        view->StartFortune();
    });
}

// Expects the price to be paid, _startedByVideo to be set and _player to be non-null; both callers
// see to that.
void ZhanbuView::StartFortune() {
    if (mask) mask->SetActive(true);
    _player->TaskData.AddTaskCount(ETaskType::Roulette, 1);
    _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::Roulette, 1);
    rewards::SavePlayer();
    auto table = TableManager::GetTable<ZhanBuTbl>();
    const ZhanBuConfig* drawn = table ? table->Random(1) : nullptr;
    // Without a row this stays empty, and UpdateEnd then opens the sheet with no rewards.
    _randReward = drawn ? std::optional<ZhanBuConfig>(*drawn) : std::nullopt;
    index = 0;
    selectCd = 0;
    waitTime = 0;
    startTime = 0;
    // The roll is in hundredths of a second: 250 gives a run of 2.5 seconds.
    animTime = static_cast<float>(Utils::RandomRange(220, 300)) / 100.f;
    HideHighlights();
    _state = State::Start;
    if (auto* audio = AudioManager::Instance()) audio->Roulette();
}

void ZhanbuView::Update() {
    if (_state == State::Start) {
        UpdateStart(engine::Time::deltaTime);
    } else if (_state == State::End) {
        UpdateEnd();
    }
}

// Three timers work together: startTime holds the light back at first, selectCd measures the time
// since the last move, and waitTime measures the whole run. At 60 frames a second selectCd reaches
// 0.07 on the fifth frame, and as it restarts from 0 the light moves about every 0.083 seconds.
void ZhanbuView::UpdateStart(float dt) {
    startTime += dt;
    if (startTime < kStartDelay) return;
    selectCd += dt;
    // No move starts in the last 0.07 seconds of the run, so the final slot stays lit for a moment
    // before the sheet opens.
    if (selectCd >= kStep && waitTime < animTime - kStep && !list.empty()) {
        selectCd = 0;
        // index names the next slot to light. After slot 7 it is 8, which wraps to 0 here, before
        // it is used to reach into the list.
        index = index % static_cast<int>(list.size());
        HideHighlights();
        if (engine::GameObject* active = list[static_cast<size_t>(index)]->transform().Find("active"))
            active->SetActive(true);
        index += 1;
    }
    waitTime += dt;
    if (waitTime >= animTime) {
        _state = State::End;
        startTime = 0;
    }
}

// The slot where the light stopped has no bearing on the result: the prize row was drawn in
// StartFortune, and the omen is a separate roll that does not change the rewards.
void ZhanbuView::UpdateEnd() {
    _state = State::Stop;
    if (mask) mask->SetActive(false);
    int r = Utils::RandomRange(0, 99);
    _awards = _randReward ? _randReward->getList(false, rewards::InAudit())
                          : std::vector<ZhanBuConfig::Item>{};
    ShowGetView(r > kGoodOmenAbove);
}

void ZhanbuView::ShowGetView(bool daji) {
    // A new sheet may pay again; without this reset the claim buttons would stay dead after the
    // first fortune.
    _taking = false;
    // The plain claim button appears two seconds late, while the video and close buttons are not
    // held back.
    if (GetBtn) GetBtn->gameObject()->SetActive(false);
    DelayRun([self = ref<ZhanbuView>()] {
        if (ZhanbuView* view = self.get(); view && view->GetBtn) view->GetBtn->gameObject()->SetActive(true);
    }, kGetBtnDelay);
    for (ZhanbuItem* cell : RewardItems)
        if (cell) cell->gameObject()->SetActive(false);
    if (GetPanel) GetPanel->SetActive(true);
    if (Ji) Ji->SetActive(daji);
    if (Xiong) Xiong->SetActive(!daji);
    // Rewards beyond the number of cells are not drawn, but GetAward still pays them because it
    // walks _awards.
    size_t shown = std::min(_awards.size(), RewardItems.size());
    for (size_t i = 0; i < shown; ++i) {
        if (!RewardItems[i]) continue;
        RewardItems[i]->gameObject()->SetActive(true);
        RewardItems[i]->Init(_awards[i]);
        // The cells in use sit centred on the sheet.
        glm::vec3& at = RewardItems[i]->transform().localPosition;
        // Two rewards sit at -85 and 85, three at -170, 0 and 170. Inside the loop shown is at
        // least 1, so shown - 1 cannot wrap below zero.
        at.x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2.f) * kCellSpacing;
    }
    if (_awards.size() > RewardItems.size())
        engine::Log::Error("zhanbu: more rewards than cells on the sheet");
}

void ZhanbuView::ClickGetBtn() {
    if (_taking) return;
    // Set before paying, so further taps during the half-second closing animation pay nothing.
    _taking = true;
    GetAward(1);
    HideGetPanel();
}

// _taking is not set until the video pays, so an abandoned video leaves the sheet open for the
// plain claim. The second test in the callback stops a double payment if the reward was taken
// meanwhile.
void ZhanbuView::ClickADBtn() {
    if (_taking) return;
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<ZhanbuView> self = ref<ZhanbuView>();
    sdk->PlayVideoAd(AdType::Roulette, [self] {
        ZhanbuView* view = self.get();
        if (!view || view->_taking) return;
        view->_taking = true;
        view->GetAward(2);
        view->HideGetPanel();
    });
}

void ZhanbuView::GetAward(int multiplier) {
    if (!_player) return;
    // A single take still counts as a video prize when the fortune itself was started by a video.
    EResourceSource source = multiplier > 1 || _startedByVideo ? EResourceSource::FortunePrizeVideo
                                                               : EResourceSource::FortunePrize;
    for (const ZhanBuConfig::Item& award : _awards) {
        int amount = multiplier * award.num;
        // Ids 1, 2 and 3 pay gold, energy and money; another id pays nothing.
        switch (award.id) {
            case 1: _player->AddGold(amount, source); break;
            case 2: _player->AddEnergy(amount, source); break;
            case 3: _player->AddMoney(amount, EGetMoneyType::Roulette); break;
            default: break;
        }
    }
    // Saved at once, so the rewards survive the game ending now.
    rewards::SavePlayer();
    BindValue();
}

void ZhanbuView::HideGetPanel() {
    if (GetAnima) GetAnima->Play(PopBack);
    DelayRun([self = ref<ZhanbuView>()] {
        if (ZhanbuView* view = self.get(); view && view->GetPanel) view->GetPanel->SetActive(false);
    }, PopBackSeconds);
}

void ZhanbuView::ClickClose() {
    if (_state != State::Stop) return;
    if (RootAnima) RootAnima->Play(PopBack);
    DelayRun([self = ref<ZhanbuView>()] {
        // CloseUI takes no view as argument, so the test keeps a late or repeated close from
        // shutting a different panel that has become current within the half second.
        if (ZhanbuView* view = self.get(); view && rewards::IsCurrent(view)) rewards::CloseUI();
    }, PopBackSeconds);
}

void ZhanbuView::HideHighlights() {
    for (engine::GameObject* slot : list)
        if (engine::GameObject* active = slot ? slot->transform().Find("active") : nullptr)
            active->SetActive(false);
}

// Reads the lit slot from the scene objects, because index has already moved on to the next slot.
int ZhanbuView::HighlightedSlot() const {
    for (size_t i = 0; i < list.size(); ++i)
        if (engine::GameObject* active = list[i]->transform().Find("active"); active && active->activeSelf())
            return static_cast<int>(i);
    return -1;
}

}  // namespace game

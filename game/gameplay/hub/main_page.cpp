/*
 * Drives the hub screen from the player record: Update reads it on each frame and passes counters,
 * labels, red points and entry panels on to the widgets, while the button handlers open panels or
 * change the record and save it. Awake wires the reward callback and the buttons; Start registers
 * the page and runs Init, which Update repeats until a record exists. The cash effects draw on two
 * pools, flying packets and counter pictures, and reuse an entry once its flight is over. Audit
 * mode swaps or skips parts of all this.
 */
#include "game/activities/level_up_reward/level_up_reward_view.h"
#include "game/foundation/game_time.h"
#include "game/gameplay/hub/main_page.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/number_roll.h"
#include "engine/anim/tween.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/sys/clock.h"
#include "engine/sys/format.h"
#include "game/cash/boss_get_money_view.h"
#include "game/data/cash_text.h"
#include "game/foundation/config.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/gameplay/hub/fly_red.h"
#include "game/gameplay/hub/jump_money.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_hooks.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/ui/layout.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

// Touches the object only on a real change, because Update passes the same state here frame after
// frame.
void SetShown(engine::GameObject* obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// A counter rolls to its new value instead of jumping.
void Roll(engine::Text* label, int64_t value, std::string (*format)(int64_t) = nullptr) {
    if (!label) return;
    auto* roll = label->gameObject()->GetComponent<engine::NumberRoll>();
    // The roller is added on first use and found again later. The format is set only then, so a
    // label keeps the one from its first call.
    if (!roll) {
        roll = label->gameObject()->AddComponent<engine::NumberRoll>();
        roll->text = label;
        if (format) roll->format = format;
    }
    roll->Show(value);
}

// The top bar's counters are short: a count of six digits and more in
// thousands, millions... ("123.5M"), diamonds the same under review.
constexpr int64_t kLongCount = 100000;
// 99999 is still written in full, 100000 is the first shortened count. The float holds about seven
// significant digits, enough for a shortened number but not for an exact amount.
std::string CounterText(int64_t value) {
    return value < kLongCount ? std::to_string(value) : Utils::GetString(static_cast<float>(value));
}
// Outside audit the cash text is used at any size. Under audit it serves only below kLongCount;
// from there on the shortened count goes into the diamond text.
std::string CounterCashText(int64_t units) {
    if (!rewards::InAudit() || units < kLongCount) return CashText(units);
    return rewards::TextFormat("cash_diamonds", {CounterText(units)});
}

// The red points refresh on every frame once the hub has run this long.
constexpr float kRedPointDelay = 0.1f;
// Seconds between two rewrites of the energy label; the rolling counters get their values on each
// frame instead.
constexpr float kEnergyTextSeconds = 0.6f;
constexpr float kBumpSeconds = 0.25f;

}  // namespace

void MainPage::OnSingletonAwake() {
    // The hook is static and can outlive this page, so it asks for the instance when it runs
    // instead of capturing this; with no hub the call does nothing.
    RewardHooks::RewardClosed = [](ERewardType type, int num, glm::vec3 from, const std::string& sprite) {
        if (auto* hub = Instance()) hub->ShowRewardArrival(type, num, from, sprite);
    };
    UIManager::AddEventButton(gameObject(), gameObject()->name());
    _flyReds.clear();
    BindButtons();
    if (FlyReward) FlyReward->Hide();
}

// The prize is already in the record, so the jump is asked not to add it again. In audit mode the
// glow and the jump return early, but the picture still flies, to FlyEndPoint instead of the money
// icon. A reward of another type, or an empty sprite name, starts no flight.
void MainPage::ShowRewardArrival(ERewardType type, int num, glm::vec3 from, const std::string& sprite) {
    if (type == ERewardType::Money) {
        ShowFlyRed();
        ShowJumpMoney(num, EGetMoneyType::Board, false);
    }
    engine::GameObject* counter = type == ERewardType::Money    ? (rewards::InAudit() ? FlyEndPoint : MoneyIcon)
                                  : type == ERewardType::Gold   ? GoldIcon
                                  : type == ERewardType::Energy ? EnergyIcon
                                                                : nullptr;
    if (counter && !sprite.empty()) FlyToCounter(sprite, from, counter);
}

void MainPage::BindButtons() {
    auto bind = [this](engine::Button* button, void (MainPage::*handler)()) {
        rewards::Bind(this, button, handler);
    };
    bind(WithdrawBtn, &MainPage::ClickWithDraw);
    bind(BonusBtn, &MainPage::ClickBonus);
    bind(WithdrawvideoBtn, &MainPage::ClickWithDrawVideo);
    bind(SevenGoalBtn, &MainPage::ClickSevenGoal);
    bind(SignBtn, &MainPage::ClickSign);
    bind(ExpeditionBtn, &MainPage::ClickExpedition);
    bind(ResearchBtn, &MainPage::ClickResearch);
    // Two button fields share this handler, so a layout may fill either one or both.
    bind(ReserachBtn, &MainPage::ClickResearch);
    bind(WinPhoneBtn, &MainPage::ClickWinPhone);
    bind(BossRedPocketBtn, &MainPage::ClickBossRedPocket);
    bind(OnlineRewardBtn, &MainPage::ClickOnlineReward);
    bind(RoleUpgradeBtn, &MainPage::ClickRoleUpgrade);
    bind(LevelUpRewardBtn, &MainPage::ClickLevelUpReward);
    bind(TaskBtn, &MainPage::ClickTask);
    bind(HeadBtn, &MainPage::ClickHead);
    bind(RouletteBtn, &MainPage::ClickRoulette);
    bind(TreeBtn, &MainPage::ClickTree);
    bind(ZhanBuBtn, &MainPage::ClickZhanBu);
    bind(FlyButton, &MainPage::ClickFly);
    bind(AddGoldBtn, &MainPage::ClickAddGold);
    bind(yuanbaoBtn, &MainPage::clickYuanbao);
    bind(shopBtn, &MainPage::clickShop);
    bind(HandBookBtn, &MainPage::ClickHandBook);
}

void MainPage::Start() {
    if (auto* sdk = SDKManager::Instance()) sdk->GameEntrance();
    if (auto* ui = UIManager::Instance()) ui->MainView = this;
    Init();
}

// Without a record this leaves _player null, which is what makes Update call it again on the next
// frame. Once _player is set Update no longer comes here, so the login and the choice between the
// audit and normal groups are made once for the page.
void MainPage::Init() {
    _player = rewards::Player();
    if (!_player) return;
    _lang = LocalizationManager::Instance();
    _maxEnergy = Config::Get<int>("MaxEnergy", 100);
    SetStageText();
    RefreshOnlineReward();
    auto* sdk = SDKManager::Instance();
    if (sdk) sdk->SDKLogin(_player->GUID);
    bool audit = sdk && sdk->InAudit();
    if (audit && _lang) _lang->SwitchAudit();
    SetShown(auditGOB, audit);
    SetShown(noauditGOB, !audit);
    SetText(LeaveCount, rewards::TextFormat("buy_energy", {_player->Energy, _maxEnergy}));
}

void MainPage::SetStageText() {
    // Public callers may come before Init has set _player, so the record is then fetched directly.
    PlayerData* player = _player ? _player : rewards::Player();
    if (!player) return;
    // The result must hold at least two numbers, because both are read without a size check.
    std::vector<int> stage = PlayerData::GetGameLevelStage(player->GameLevel);
    SetText(Stage, rewards::TextFormat("game_level", {stage[0], stage[1]}));
}

void MainPage::RefreshOnlineReward() {
    _refreshOnlineReward = true;
    // Cleared before the lookup, so that a missing table or no further row leaves it null, which
    // UpdateOnlineReward takes as nothing left to offer and hides the button.
    _nextOnlineRewardConfig = nullptr;
    PlayerData* player = _player ? _player : rewards::Player();
    auto table = TableManager::GetTable<OnlineRewardTbl>();
    if (!player || !table) return;
    // The shared pointer points at the row but counts as an owner of the table, so no row is
    // copied and the row stays valid while the page holds it.
    if (const OnlineRewardConfig* row = table->NextReward(player->OnlineRewardData.RewardedId))
        _nextOnlineRewardConfig = std::shared_ptr<const OnlineRewardConfig>(table, row);
}

void MainPage::Update() {
    if (!_player) {
        // The record may be loaded after the hub starts (tests, tools).
        Init();
        if (!_player) return;
    }
    float dt = engine::Time::deltaTime;
    bool audit = rewards::InAudit();
    auto* ui = UIManager::Instance();

    // The panels of an entry wait until the new player's guide has finished.
    bool guiding = _player->InGuide;
    // The flag drops before the panel opens, so the bonus is offered at most once per page, and
    // only while no other panel is current.
    if (_showBounds && !audit && !guiding && !(ui && ui->CurrentUI())) {
        _showBounds = false;
        rewards::ShowUI("ui_bonus");
    }
    // The current panel is asked for afresh here, so a bonus panel that has just become current
    // holds the sign-in back to a later frame. The flag stays up until the offer is made.
    if (!guiding && !_player->IsNewPlayer && ui && ui->Inited() && !ui->CurrentUI() &&
        !_player->SignData.Signed() && _showSign) {
        _showSign = false;
        rewards::ShowUI("ui_sign");
    }

    _energyTime += dt;
    if (_energyTime >= kEnergyTextSeconds) {
        SetText(LeaveCount, rewards::TextFormat("buy_energy", {_player->Energy, _maxEnergy}));
        _energyTime = 0;
    }
    Roll(Money, _player->Money, CounterCashText);
    Roll(Gold, _player->Gold, CounterText);
    // Off between a claim and the reward panel's callback; the button and the countdown then stay
    // as they were.
    if (_refreshOnlineReward) UpdateOnlineReward();
    SetText(RMB, std::to_string(engine::PlayerPrefs::GetInt("Energy")));

    // The active test keeps a packet that is already wandering from being sent back to its start.
    // ClickFly raises the count and resets the time: with the fallback settings a tenth packet can
    // appear 30 seconds after the ninth was tapped, and an eleventh can't.
    if (!audit && FlyReward && !FlyReward->gameObject()->activeSelf() &&
        _player->FlyRedPocketDailyCount < Config::Get<int>("FlyRedPocketDailyCount", 10) &&
        _player->FlyRedPocketTime >= Config::Get<float>("FlyRedPocketCD", 30.f))
        FlyReward->ShowFly();

    _redPointTime += dt;
    if (_redPointTime >= kRedPointDelay) UpdateRedPoint();

    bool bossWaiting = !_player->BossRedPocketList.empty();
    SetShown(BossRedPocketBg, bossWaiting);
    // No boss packet waiting: a tap only says so.
    ButtonState::SetUsable(BossRedPocketBtn, bossWaiting);
    SetText(BossNum,
            bossWaiting ? std::to_string(_player->BossRedPocketList.size()) : std::string());
    Roll(yuanbaoNumText, _player->Yuanbao);
}

void MainPage::UpdateOnlineReward() {
    // No further row to earn, so the button disappears until RefreshOnlineReward finds one.
    if (!_nextOnlineRewardConfig) {
        if (OnlineRewardBtn) SetShown(OnlineRewardBtn->gameObject(), false);
        return;
    }
    if (OnlineRewardBtn) SetShown(OnlineRewardBtn->gameObject(), true);
    float left =
        static_cast<float>(_nextOnlineRewardConfig->seconds) - _player->OnlineRewardData.OnlineTime;
    // Until the time is up a tap only says how long is left.
    ButtonState::SetUsable(OnlineRewardBtn, left <= 0);
    if (left <= 0) {
        SetText(LeaveTime, "");
        SetShown(CanRewardOnline, true);
        return;
    }
    auto whole = static_cast<int64_t>(left);
    // The fraction is dropped, so 125.7 seconds left reads 02:05. Minutes don't turn into hours:
    // 3700 seconds reads 61:40.
    SetText(LeaveTime, engine::Format("{0:D2}:{1:D2}", whole / 60, whole % 60));
    SetShown(CanRewardOnline, false);
}

// Reads _player unchecked; Update returns before this call when there is no record.
void MainPage::UpdateRedPoint() {
    // Under audit these three marks are left in the state they already have.
    if (!rewards::InAudit()) {
        SetShown(WinPhoneRed, _player->WinPhoneData.HasRedPoint(_player->Level));
        SetShown(RouletteRed, _player->RouletteData.LeaveCount() > 0);
        SetShown(SaveRichRed, _player->Yuanbao > _player->yuanbaoLevelNum);
    }
    // A single goal with status 1 is enough to light the mark.
    bool sevenClaimable = false;
    for (const SevenGoalItemData& goal : _player->SevenGoalDatas.Goals)
        sevenClaimable |= goal.Status == 1;
    SetShown(SevenRed, sevenClaimable);
    // After the seven days a tap only says that the event is over.
    ButtonState::SetUsable(SevenGoalBtn, _player->SevenGoalDatas.NowDay() != -1);
    SetShown(TaskRed, _player->TaskData.ShowRedPoint());
    SetShown(ExpeditionRed, _player->TechData.HasFinishedStudy(GameTime::Now().Ticks));
    SetShown(LevelUpRewardRed, HasLevelUpRewardRedPoint(_player->LevelUpRewardData, _player->PlayerLevel));
    // Either condition alone lights the mark.
    SetShown(SignRed, _player->SignData.IsCanOnline() ||
                          SignData::IsCanSign(false, GameTime::Now(), *_player));
}

// ---------------------------------------------------------------- cash effects

void MainPage::GenerateFlyRed(glm::vec3 start, std::function<void()> arrival) {
    // arrival may carry the payment, so it must run even when no packet can be shown, here at once
    // and before the caller continues. An empty function is allowed.
    if (rewards::InAudit() || !FlyRedObj.build || !FlyRedContent || !FlyEndPoint) {
        if (arrival) arrival();
        return;
    }
    FlyRed* fly = nullptr;
    // Takes the first packet that has finished its flight. A new one is built only when none is
    // free, so the pool grows to the largest number in the air together and is never trimmed here.
    for (FlyRed* pooled : _flyReds)
        if (pooled && !pooled->Playing()) {
            fly = pooled;
            break;
        }
    if (!fly) {
        engine::GameObject* obj = engine::World::Instantiate(FlyRedObj, FlyRedContent);
        fly = obj->GetComponent<FlyRed>();
        // The template may come without the component, in which case it is added here, once per
        // pooled object.
        if (!fly) fly = obj->AddComponent<FlyRed>();
        _flyReds.push_back(fly);
    }
    // The counter gives a little bump as each packet lands in it.
    engine::Ref<MainPage> self = ref<MainPage>();
    // The page is reached through a Ref and tested on landing: if it has gone, the bump is skipped
    // but arrival still runs. The end point's position is read now, so a counter that moves later
    // does not bend the flight.
    fly->Init(start, FlyEndPoint->transform().position(), [self, arrival = std::move(arrival)] {
        if (MainPage* hub = self.get()) hub->BumpMoney();
        if (arrival) arrival();
    });
}

namespace {
// A counter's icon or number swells and settles once.
void Bump(engine::GameObject* obj) {
    if (!obj) return;
    engine::Transform* t = &obj->transform();
    engine::Tweens::Run(obj, kBumpSeconds, [t](float k) {
        // Half a sine wave: the scale is 1 at k = 0, peaks at 1.22 at k = 0.5 and is back at 1 for
        // k = 1. It sets the scale outright, so the object ends at 1 whatever scale it had before.
        float s = 1.f + 0.22f * std::sin(std::numbers::pi_v<float> * k);
        t->localScale = glm::vec3(s, s, 1.f);
    });
}
}  // namespace

void MainPage::BumpMoney() {
    Bump(Money ? Money->gameObject() : nullptr);
    Bump(MoneyIcon);
}

void MainPage::FlyToCounter(const std::string& sprite, glm::vec3 from, engine::GameObject* counterIcon) {
    if (!counterIcon || !FlyRedContent) return;
    // Held as a Ref because the last picture lands about 0.84 seconds later (four delays of 0.06
    // plus 0.6 of flight), when the icon may have gone; Bump accepts null.
    engine::Ref<engine::GameObject> target = counterIcon->ref();
    glm::vec3 to = counterIcon->transform().position();
    for (int i = 0; i < FlyToCounterPictures; ++i) {
        engine::Image* picture = nullptr;
        // An inactive object marks a free picture. The chosen one is activated further down,
        // before the next turn searches, so one call can't pick the same picture twice.
        for (engine::Image* pooled : _counterFlights)
            if (!pooled->gameObject()->activeSelf()) {
                picture = pooled;
                break;
            }
        if (!picture) {
            engine::BuildScope scope;
            picture = layout::Image("CounterFlight", FlyRedContent, {0, 0}, {48, 48});
            // Keeps the picture from catching taps meant for the buttons it passes over.
            picture->raycastTarget = false;
            _counterFlights.push_back(picture);
        }
        picture->sprite = sprite;
        engine::GameObject* obj = picture->gameObject();
        engine::Transform* t = &obj->transform();
        // Spread a little around the start, each on its own bend, one after another.
        float spread = static_cast<float>(i - FlyToCounterPictures / 2);
        glm::vec3 start = from + glm::vec3(spread * 22.f, std::abs(spread) * -10.f, 0.f);
        // The control point is the middle of the way, shifted on x by 60 for the first picture up
        // to 180 for the last, which fans the paths out.
        glm::vec3 bend = (start + to) * 0.5f + glm::vec3(120.f + spread * 30.f, 60.f, 0.f);
        t->SetPosition(start);
        // A reused picture still has the 0.65 scale its last flight ended with.
        t->localScale = glm::vec3(1.f);
        obj->SetActive(true);
        engine::Tweens::Run(
            obj, FlyToCounterSeconds,
            [t, start, bend, to](float k) {
                float u = 1.f - k;
                // A quadratic curve: the three weights add up to 1, so k = 0 gives start, k = 1
                // gives the counter, and at k = 0.5 the bend counts for half. The curve is drawn
                // towards the bend without touching it.
                t->SetPosition(start * (u * u) + bend * (2.f * u * k) + to * (k * k));
                float s = 1.f - 0.35f * k;
                t->localScale = glm::vec3(s, s, 1.f);
            },
            engine::Ease::InOutQuad)
            .SetDelay(0.06f * static_cast<float>(i))
            .OnComplete([obj, target] {
                // Deactivating hands the picture back to the pool. Each of the landings bumps the
                // icon, not just the last.
                obj->SetActive(false);
                Bump(target.get());
            });
    }
}

void MainPage::ShowJumpMoney(int64_t amount, EGetMoneyType type, bool add) {
    if (rewards::InAudit()) return;
    if (JumpMoney) {
        // With add set, the jump itself adds and saves the money when it ends; adding it here as
        // well would pay twice.
        JumpMoney->Init(amount, type, add);
    } else if (add) {
        // No jump to show: the money must still arrive.
        if (PlayerData* player = rewards::Player()) {
            player->AddMoney(amount, type);
            rewards::SavePlayer();
        }
    }
}

void MainPage::ShowFlyRed() {
    if (rewards::InAudit() || !FlyRed2) return;
    // The effect starts over when its object is switched on, so an object that is still active has
    // to be switched off first.
    FlyRed2->SetActive(false);
    FlyRed2->SetActive(true);
}

// ---------------------------------------------------------------- buttons

void MainPage::ClickWithDraw() {
    // Under audit the tap does nothing, as with the head and tree buttons.
    if (!rewards::InAudit()) rewards::ShowUI("ui_withdraw");
}
void MainPage::ClickBonus() {
    rewards::ShowUI("ui_bonus");
}
void MainPage::ClickWithDrawVideo() {
    rewards::ShowUI("ui_withDrawVideo");
}

void MainPage::ClickSevenGoal() {
    PlayerData* player = rewards::Player();
    // The same -1 test sets the button's usable state in UpdateRedPoint; here it turns the tap
    // into a tip instead of opening the panel.
    if (player && player->SevenGoalDatas.NowDay() == -1) {
        rewards::SavePlayer();
        rewards::ShowTipByKey("seven_end");
        return;
    }
    rewards::ShowUI("ui_sevengoal");
}

void MainPage::ClickSign() {
    rewards::ShowUI("ui_sign");
}
void MainPage::ClickExpedition() {
    rewards::ShowUI("ui_technology");
}
void MainPage::ClickResearch() {
    rewards::ShowUI("ui_research");
}
void MainPage::ClickWinPhone() {
    rewards::ShowUI("ui_winPhone");
}
void MainPage::ClickRoleUpgrade() {
    rewards::ShowUI("ui_heroupgrade");
}
void MainPage::ClickLevelUpReward() {
    rewards::ShowUI("ui_hcjl");
}
void MainPage::ClickTask() {
    rewards::ShowUI("ui_task");
}
void MainPage::ClickHead() {
    if (!rewards::InAudit()) rewards::ShowUI("ui_usercenter");
}
void MainPage::ClickRoulette() {
    rewards::ShowUI("ui_roulette");
}
void MainPage::ClickTree() {
    if (!rewards::InAudit()) rewards::ShowUI("ui_pig");
}
void MainPage::ClickZhanBu() {
    rewards::ShowUI("ui_zhanbu");
}
void MainPage::ClickAddGold() {
    rewards::ShowUI("ui_getFreeGold");
}
void MainPage::clickYuanbao() {
    rewards::ShowUI("ui_savemoneybox");
}
void MainPage::clickShop() {
    rewards::ShowUI("ui_shop");
}
void MainPage::ClickHandBook() {
    rewards::ShowUI("ui_handbook");
}

void MainPage::ClickFly() {
    PlayerData* player = rewards::Player();
    if (!player) return;
    // Update shows the packet again only when the daily count and the cooldown allow it; both are
    // changed below.
    if (FlyReward) FlyReward->Hide();
    int amount = Utils::RandomRange(Config::Get<int>("FlyRedPocketMoneyMin", 100),
                                    Config::Get<int>("FlyRedPocketMoneyMax", 200));
    player->FlyRedPocketDailyCount += 1;
    player->FlyRedPocketTime = 0;
    player->SevenGoalDatas.AddTaskProgress(SevenGoalType::DropRedPocket, 1);
    // Saved before the panel opens, so the packet counts as taken however the panel ends. The
    // amount is only passed on; no money is added here.
    rewards::SavePlayer();
    rewards::ShowUI("ui_getmoney", {amount, EGetMoneyType::FlyRed});
}

void MainPage::ClickBossRedPocket() {
    PlayerData* player = rewards::Player();
    if (!player) return;
    // Also guards the front() call below, which must not run on an empty list.
    if (player->BossRedPocketList.empty()) {
        rewards::ShowTipByKey("bossRedPocektNotExits");
        return;
    }
    if (!rewards::InAudit()) {
        rewards::ShowUI("ui_getbossmoney");
        return;
    }
    engine::Ref<MainPage> self = ref<MainPage>();
    rewards::Action reward = [self] {
        if (MainPage* hub = self.get()) hub->BossDoReward();
    };
    // The front amount is shown but stays in the list; it leaves only when the panel runs one of
    // the two reward actions. The first action slot is left empty.
    rewards::ShowUI("ui_getmoney", {player->BossRedPocketList.front(), EGetMoneyType::MapUp,
                                    rewards::Action(), reward, reward});
}

void MainPage::BossDoReward() {
    // Drops the entry whose amount the panel showed, which holds as long as nothing is put in
    // front of it or removed in between.
    RemoveFirstBossRedPocket();
}

void MainPage::ClickOnlineReward() {
    PlayerData* player = rewards::Player();
    if (!player || !_nextOnlineRewardConfig) return;
    // The same sum as in UpdateOnlineReward, worked out again at the tap; exactly 0 seconds left
    // already pays.
    float left = static_cast<float>(_nextOnlineRewardConfig->seconds) - player->OnlineRewardData.OnlineTime;
    if (left > 0.f) {
        // Too early: the tip says how long the player still has to stay.
        auto whole = static_cast<int64_t>(std::ceil(left));
        if (auto* tips = TipsView::Instance())
            tips->ShowByKey("online_notyet", {engine::Format("{0:D2}:{1:D2}", whole / 60, whole % 60)});
        return;
    }
    int count = _nextOnlineRewardConfig->rewardCount;
    player->OnlineRewardData.Reward(_nextOnlineRewardConfig->id);
    rewards::SavePlayer();
    // Pauses the countdown while the panel is up, or Update would go on working from the row just
    // claimed. RefreshOnlineReward switches it on again together with the next row.
    _refreshOnlineReward = false;
    engine::Ref<MainPage> self = ref<MainPage>();
    rewards::Action refresh = [self] {
        if (MainPage* hub = self.get()) hub->RefreshOnlineReward();
    };
    // The three slots share one action, so whichever the panel runs brings the next row; running
    // it twice only repeats the lookup.
    rewards::ShowUI("ui_getmoney", {count, EGetMoneyType::OnlineReward, refresh, refresh, refresh});
}

}  // namespace game

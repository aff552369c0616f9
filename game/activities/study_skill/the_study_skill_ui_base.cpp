/*
 * Lists the skills the player can study for money and raises a skill's level on purchase. The
 * panel makes its rows once, a moment after it first opens, and on later openings only refreshes
 * them. A tap runs DoStudy, which checks the balance, takes the price and passes on to GetReward
 * to raise the level. Levels live in the player's StudyCountList, and each row keeps a copy in _lv
 * from which its price is worked out.
 */
#include "game/activities/study_skill/the_study_skill_ui_base.h"

#include <cmath>
#include <string>

#include "engine/sys/format.h"
#include "game/activities/list_panel.h"
#include "game/data/cash_text.h"
#include "game/data/upgrade_effects.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/button_state.h"
#include "game/ui/tips_view.h"
#include "game/foundation/audio_manager.h"

namespace game {

// ---------------------------------------------------------------- TheStudySkillItem

void TheStudySkillItem::Awake() {
    UIItemBase::Awake();
    rewards::Bind(this, StudyBtn, &TheStudySkillItem::DoStudy);
}

int& TheStudySkillItem::LevelEntry() {
    // Ids count from 1 and slots from 0; an id of 0 or less falls on the first slot.
    auto index = static_cast<size_t>(ID > 0 ? ID - 1 : 0);
    // Missing slots start at level 1: with two entries, asking for id 5 adds three. Growing the
    // list can move it, so a returned reference should not be kept across another call. _player
    // must be set.
    if (_player->StudyCountList.size() <= index) _player->StudyCountList.resize(index + 1, 1);
    return _player->StudyCountList[index];
}

float TheStudySkillItem::Price() const {
    // Uses the copied level, so _lv has to be read from LevelEntry first. An AwardCount of 10.5 at
    // level 3 gives 31.5.
    return Config ? Config->AwardCount * static_cast<float>(_lv) : 0.f;
}

std::string TheStudySkillItem::EffectText(const PlayerData& player, int id) {
    return upgrade_effects::PercentText(upgrade_effects::SkillStudy(player, id));
}

void TheStudySkillItem::BindValue() {
    // The id is the number in the object's name, so the row must be named before it is bound.
    ID = Utils::GetPureNumberByString(gameObject()->name());
    Config = TableManager::GetConfig<TheStudySkillTbl>(std::to_string(ID));
    UpdateSomeUI();
}

void TheStudySkillItem::UpdateSomeUI() {
    _player = rewards::Player();
    if (!Config || !_player) return;
    _lv = LevelEntry();
    if (StudyName) StudyName->text = Config->Desc;
    if (LvText) LvText->text = "lv" + std::to_string(_lv);
    // Rounded up for display, so 31.5 is passed on as 32.
    if (NeedNum) NeedNum->text = CashText(static_cast<int64_t>(std::ceil(Price())));
    // What the skill gives the battle now and after the next level.
    if (Desc) {
        // The next level's effect is today's effect plus one level's gain.
        float next = upgrade_effects::SkillStudy(*_player, ID) + upgrade_effects::SkillStudyPerLevel(ID);
        Desc->text = rewards::TextFormat("studyskill_effect", {Config->ResourcesPicture, EffectText(*_player, ID),
                                                               upgrade_effects::PercentText(next)});
    }
    rewards::SetUISprite(Icon, Config->IconName, false);
    rewards::SetUISprite(MoneyIcon, rewards::InAudit() ? "ui_icon_zs" : "ui_icon_hb", false);
}

void TheStudySkillItem::ShowStudyUsable() {
    // The balance must exceed the price, the same strict test as in DoStudy; an equal balance is
    // not enough.
    if (Config && _player) ButtonState::SetUsable(StudyBtn, static_cast<float>(_player->Money) > Price());
}

void TheStudySkillItem::DoStudy() {
    _player = rewards::Player();
    if (!Config || !_player) return;
    // Read again before the price is used, since the level may have changed since the row was last
    // drawn.
    _lv = LevelEntry();
    // The balance must be above the shown price; what is taken is the price
    // per level cut to a whole number first, times the level.
    if (!(static_cast<float>(_player->Money) > Price())) {
        if (auto* tips = TipsView::Instance())
            tips->Show(rewards::Text("TheStudySkillNeedMonryNotEnough"));
        return;
    }
    // With 10.5 at level 3 the balance must be above 31.5, while 3 * 10 = 30 is taken.
    _player->UseMoney(static_cast<int64_t>(_lv) * static_cast<int64_t>(Config->AwardCount),
                      static_cast<int>(EGetMoneyType::studySkill));
    rewards::SavePlayer();
    if (AudioManager* audio = AudioManager::Instance()) audio->SkillBefore();
    if (!IsCanRepeatStudy()) {
        TheStudySkillItemData& entry = _player->StudySkillData.GetData(ID);
        // The day's count stops at WatchCount and does not run past it.
        if (entry.TodayCurrentStudyCount < Config->WatchCount) entry.TodayCurrentStudyCount += 1;
    }
    GetReward();
    rewards::SavePlayer();
}

void TheStudySkillItem::GetReward() {
    if (!Config || !_player) return;
    // The chance of a full-screen ad comes from the hero row of the player's level; without a row
    // no ad is tried. The ad's result is ignored, so the level rises either way.
    auto hero = TableManager::GetConfig<HeroTbl>(_player->Level);
    if (hero && Utils::RandomResult(hero->MergeFSAdPro))
        if (auto* sdk = SDKManager::Instance()) sdk->PlayFullScreenAd([](bool) {});
    if (auto* tips = TipsView::Instance())
        tips->Show(rewards::TextFormat("TheStudySkillFinishStudyToReward", {Config->Desc}));
    // A reference into the player's list, so the increase lands in the saved data.
    int& level = LevelEntry();
    level += 1;
    // Keeps the row's copy in step, so the next price is right: with an AwardCount of 10, going
    // from level 2 to 3 raises it from 20 to 30.
    _lv = level;
    rewards::SavePlayer();
    DoReward();
}

// ---------------------------------------------------------------- TheStudySkillUIBase

void TheStudySkillUIBase::Init() {
    if (CloseBtn) CloseBtn->onClick.AddListener([] { rewards::CloseUI(); });
}

void TheStudySkillUIBase::OnEnter(const UIArgs& args) {
    if (Scroll) Scroll->SetEnabled(false);
    UIBase::OnEnter(args);
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
    // Refreshes the rows of an earlier opening. On the first opening the list is still empty and
    // SetIndex makes the rows.
    for (TheStudySkillItem* item : _items) item->UpdateSomeUI();
    // The panel may be gone when the delay ends; the reference then gives null and nothing is
    // built.
    engine::Ref<TheStudySkillUIBase> self = ref<TheStudySkillUIBase>();
    DelayRun(
        [self] {
            if (TheStudySkillUIBase* view = self.get()) view->SetIndex();
        },
        0.1f);
}

void TheStudySkillUIBase::Update() {
    // Written every frame, so the shown balance follows a purchase without any row having to
    // report it.
    if (PlayerData* player = rewards::Player(); player && MoneyLabel)
        MoneyLabel->text = rewards::TextFormat("studyskill_money", {CashText(player->Money)});
}

void TheStudySkillUIBase::SetIndex() {
    if (Scroll) Scroll->SetEnabled(true);
    CreateItems();
}

void TheStudySkillUIBase::CreateItems() {
    // Existing rows are kept, so the panel can be opened repeatedly without doubling them.
    if (!_items.empty() || !ContentTrans || !technoItemGo.build) return;
    auto table = TableManager::GetTable<TheStudySkillTbl>();
    if (!table) return;
    _items = listpanel::MakeRows<TheStudySkillItem>(technoItemGo, ContentTrans, table->list.size(),
                                                    "TheStudySkillItem", RowHeight);
    // Binding comes after all rows are made and relies on the numbered names they carry.
    for (TheStudySkillItem* item : _items) item->BindValue();
}

}  // namespace game

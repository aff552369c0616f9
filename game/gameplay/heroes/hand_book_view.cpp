/*
 * Fills the handbook each time it opens. OnEnter first picks one of two scroll lists by audit
 * mode, then destroys the old rows and builds one per hero-table entry, laid out by hand in a
 * grid. Each row's HandBookItem writes its own texts and greys the portrait of a locked hero. The
 * progress bar, dividend and banner ad follow, and they are reached only when the chosen list has
 * a Grid.
 */
#include "game/gameplay/heroes/hand_book_view.h"

#include <cmath>
#include <string>

#include "engine/sys/format.h"
#include "game/activities/list_panel.h"
#include "game/data/cash_text.h"
#include "game/data/data_manager.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/ui/hero_look.h"

namespace game {

using listpanel::SetShown;

void HandBookItem::BindValue(const HeroConfig& hero, const PlayerData& player) {
    if (Head) {
        // The portrait: the level's own picture, as the grid shows it.
        SetSprite(Head, HeroLook::Portrait(hero.ImageName), false);
        // Both branches set the image's look, so a row bound again after its hero is unlocked
        // loses its grey.
        if (player.IsUnLockHero(hero))
            AtlasManager::SetImageNormal(Head);
        else
            AtlasManager::SetImageGray(Head);
    }
    if (Name) Name->text = hero.Name;
    if (Lv) Lv->text = std::to_string(hero.Level);
    if (Attack)
        Attack->text = rewards::TextFormat("handbook_attack",
                                           {Utils::GetString(static_cast<float>(hero.Attack))});
    if (Speed) Speed->text = rewards::TextFormat("handbook_critical", {hero.Critical});
}

void HandBookView::Init() {
    rewards::Bind(this, BonusBtn, &HandBookView::ClickBonus);
    rewards::Bind(this, CloseBtn, &HandBookView::ClickClose);
}

std::string HandBookView::ProgressText(float ratio) {
    // Scaling by 100 twice keeps two decimals of the percentage through the rounding. A ratio of
    // 1/32 gives 312.5, which rounds to the even 312 and so to 3.12; the tie rule is that of the
    // default rounding mode.
    double percent = std::nearbyint(static_cast<double>(ratio) * 100.0 * 100.0) / 100.0;
    return Utils::GetString(static_cast<float>(percent)) + "%";
}

void HandBookView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    bool audit = rewards::InAudit();
    for (engine::GameObject* obj : {EveryDayObj, circlImage}) SetShown(obj, !audit);
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{Title, Slider, ProgressRate, Desc, halfScroll})
        SetShown(c, !audit);
    SetShown(fullScroll, audit);
    // Everything below works on ScrollRect and Grid, so the choice between the half and full list
    // is made only here.
    ScrollRect = audit ? fullScroll : halfScroll;
    Grid = audit ? fullGrid : halfGrid;
    if (!Grid) return;

    // Loops over a copy of the children, so that destroying one cannot disturb the list being
    // walked.
    for (const auto& child : std::vector(Grid->children())) engine::GameObject::Destroy(child.get());
    _player = rewards::Player();
    auto heroes = TableManager::GetTable<HeroTbl>();
    if (_player && heroes && MainHandbook.build) {
        int i = 0;
        for (const HeroConfig& hero : heroes->list) {
            engine::GameObject* row = engine::World::Instantiate(MainHandbook, Grid);
            row->SetActive(true);
            row->SetName(std::to_string(hero.Level) + "_" + hero.Name);
            row->transform().localPosition = {
                (static_cast<float>(i % Columns) - (static_cast<float>(Columns) - 1) / 2.f) * Cell.x,
                -Cell.y * (static_cast<float>(i / Columns) + 0.5f), 0.f};
            if (auto* item = row->GetComponent<HandBookItem>()) item->BindValue(hero, *_player);
            ++i;
        }
        // Rounds up to whole lines, so a last line that is partly filled still counts: 7 heroes in
        // 3 columns make 3 lines, 750 high.
        Grid->transform().size.y = Cell.y * static_cast<float>((i + Columns - 1) / Columns);
    }
    if (ScrollRect) ScrollRect->SetVerticalNormalizedPosition(1.f);

    if (_player && Slider) {
        // The lower bound of 1 keeps a MaxLv of 0 from dividing by zero. Level 50 of 200 gives
        // 0.25, shown as 25 percent.
        float ratio = static_cast<float>(_player->Level) /
                      static_cast<float>(std::max(1, Config::Get<int>("MaxLv", 999)));
        Slider->SetValueWithoutNotify(ratio);
        // Reads the value back from the slider, so the text agrees with the bar.
        if (ProgressRate) ProgressRate->text = ProgressText(Slider->value());
    }
    if (EveryDayMoney)
        if (auto* data = DataManager::Instance())
            EveryDayMoney->text = CashTextOfYuan(data->PublicData().BonusData.OneBuildingYesterdayIncome);
    if (Desc) Desc->text = rewards::Text("bouns_get1");
    if (Title) Title->text = rewards::Text("bouns_title4");
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

void HandBookView::ClickBonus() { rewards::ShowUI("ui_pig"); }

void HandBookView::ClickClose() { rewards::CloseUI(); }

}  // namespace game

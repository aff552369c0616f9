/*
 * Holds what one cell contains and keeps its pictures and its hero on the battle field in line
 * with it. Init is the way in for new content: it stores type, level and subtype, then calls the
 * method that shows that type. Three things change a cell later: a merge effect raises its level,
 * a tapped bag is cleared after its panel, and a box turns into a hero when its time is up.
 */
#include "game/gameplay/grid/package_item.h"

#include <algorithm>
#include <any>

#include "engine/anim/tween.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/sys/random.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/grid/grid_support.h"
#include "game/gameplay/grid/package_item_container.h"
#include "game/rewards/reward_support.h"

namespace game {

namespace {
void SetShown(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetShown(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void PackageItem::Init(ItemType type, int level, int subType) {
    CurrentType = type;
    Level = level;
    SubType = subType;
    switch (type) {
        case ItemType::Cell:
            HideItemTrans();
            break;
        case ItemType::Item:
            ShowItemTrans();
            break;
        case ItemType::Bag:
            BindRedBagValue(subType);
            break;
        case ItemType::Box:
            BindBoxValue(subType);
            break;
    }
}

// The field's hero is made under this cell's Index, so a move or swap on the grid carries over to
// the field by running Init on both cells.
void PackageItem::ShowItemTrans() {
    if (auto* battle = BattleManager::Instance()) battle->GenerateHero(Index, Level);
    SetShown(LevelObj, true);
    if (LevelLabel) LevelLabel->text = std::to_string(Level);
    grid::SetHeroSprite(HeroImage, Level);
    SetShown(LibaoImage, false);
    // A bag picture never stays over a hero.
    SetShown(TopImage, false);
    SetTopImageTaps(false);
}

void PackageItem::HideItemTrans() {
    SetShown(LevelObj, false);
    SetShown(TopImage, false);
    SetShown(LibaoImage, false);
    SetTopImageTaps(false);
    if (!OnBattleField()) return;
    if (auto* battle = BattleManager::Instance()) battle->HideHero(Index);
}

void PackageItem::BindRedBagValue(int) {
    if (TopImage) {
        TopImage->gameObject()->SetActive(true);
        TopImage->sprite = rewards::InAudit() ? AuditBagSp : BagSp_1;
        auto* button = TopImage->gameObject()->GetComponent<engine::Button>();
        if (!button) button = TopImage->gameObject()->AddComponent<engine::Button>();
        // The button is reused when a cell gets another bag; without this the old listener would
        // stay and one tap would run OnClickBag twice.
        button->onClick.RemoveAllListeners();
        engine::Ref<PackageItem> self = ref<PackageItem>();
        button->onClick.AddListener([self] {
            if (PackageItem* cell = self.get()) cell->OnClickBag();
        });
    }
    SetShown(LibaoImage, false);
    SetShown(LevelObj, false);
    SetTopImageTaps(true);
    _clickBag = true;
}

void PackageItem::BindBoxValue(int) {
    SetShown(LibaoImage, true);
    SetShown(LevelObj, false);
    SetShown(TopImage, false);
    SetTopImageTaps(false);
    _onboxTime = 0;
}

void PackageItem::ShowOutLine() {
    SetShown(OutLine, true);
}
void PackageItem::HideOutLine() {
    SetShown(OutLine, false);
}

const Sprite* PackageItem::GetItemSprite() const {
    auto row = grid::HeroRow(Level);
    auto* atlas = AtlasManager::Instance();
    return row && atlas ? atlas->GetRoleSprite(row->ImageName) : nullptr;
}

void PackageItem::SetItemNormal() {
    Init(ItemType::Item, Level, SubType);
}

// Sets Level and SubType to 0, so a caller that still needs them has to copy them first.
void PackageItem::SetItemCell() {
    Init(ItemType::Cell, 0, 0);
}

void PackageItem::SetTopImageTaps(bool on) {
    if (TopImage) TopImage->raycastTarget = on;
}

// Both sliding pictures show the old level, as the sprite is taken before MergeRise raises it.
void PackageItem::PlayEff(std::function<void()> onFinished) {
    const Sprite* sprite = GetItemSprite();
    SetSprite(Image1, sprite);
    SetSprite(Image2, sprite);
    if (MergeEff) {
        MergeEff->gameObject()->SetActive(true);
        MergeEff->Play(MergeEffState);
    }
    // The two heroes slide into one while the flash grows.
    for (auto [image, x] : {std::pair{Image1, -22.f}, std::pair{Image2, 22.f}})
        if (image) {
            // An earlier merge left both pictures in the middle, so they are put back before
            // sliding again.
            image->transform().localPosition = {x, 0.f, 0.f};
            engine::Tweens::Move(image->gameObject(), glm::vec3(0.f), MergeEffSeconds, engine::Ease::InQuad);
        }
    _mergeRoutine = StartRoutine(MergeRise(std::move(onFinished)));
}

// Takes the callback by value, because the routine runs on after PlayEff has returned and needs
// its own copy.
engine::Routine PackageItem::MergeRise(std::function<void()> onFinished) {
    co_await engine::WaitSeconds(MergeEffSeconds);
    SetShown(MergeEff, false);
    Level += 1;
    if (OnBattleField())
        if (auto* battle = BattleManager::Instance()) battle->LevelUpHero(Index);
    if (LevelLabel) LevelLabel->text = std::to_string(Level);
    grid::SetHeroSprite(HeroImage, Level);
    if (LevelObj) {
        LevelObj->transform().localScale = glm::vec3(MergePopScale, MergePopScale, 1.f);
        engine::Tweens::Scale(LevelObj, glm::vec3(1.f), MergePopSeconds, engine::Ease::OutBack);
    }
    if (MergeBurst) {
        MergeBurst->gameObject()->SetActive(true);
        MergeBurst->Stop();
        MergeBurst->Clear();
        MergeBurst->Play();
    }
    // Runs after the level is raised and before the grid is stored, so the heroes it lifts are
    // stored too.
    if (onFinished) onFinished();
    // The raised level is saved now, so that leaving the game right after a
    // merge keeps it.
    PackageItemContainer::Instance()->RefreshPackageDic();
}

// The handle stays set after the routine has finished, so the world is asked whether it still
// runs.
bool PackageItem::Merging() const {
    return _mergeRoutine && engine::World::IsRoutineRunning(_mergeRoutine);
}

void PackageItem::OnClickBag() {
    if (!_clickBag || CurrentType != ItemType::Bag) return;
    auto* container = PackageItemContainer::Instance();
    bool few = container->GetBagCount() <= 2;
    int min = Config::Get<int>(few ? "RedBagMoreMin" : "RedBagLessMin");
    int max = Config::Get<int>(few ? "RedBagMoreMax" : "RedBagLessMax");
    // The amount is fixed before the panel opens, and the bag stays in its cell until the panel
    // calls take.
    int amount = engine::Random::Range(min, max);
    engine::Ref<PackageItem> self = ref<PackageItem>();
    std::function<void()> take = [self] {
        PackageItem* cell = self.get();
        if (!cell) return;
        PackageItemContainer::Instance()->ClearItemByIndex(cell->Index);
        cell->_clickBag = false;
        cell->SetTopImageTaps(false);
        rewards::SavePlayer();
    };
    rewards::ShowUI("ui_getmoney",
                    {std::any(amount), std::any(EGetMoneyType::Board),
                     std::any(std::function<void()>()), std::any(take), std::any(take)});
}

void PackageItem::Update() {
    // An open panel stops the box's clock; it goes on from where it was once the panel closes.
    if (CurrentType != ItemType::Box || grid::PanelShowing()) return;
    _onboxTime += engine::Time::deltaTime;
    if (_onboxTime < BoxOpenSeconds) return;
    PlayerData* player = rewards::Player();
    // Seven below the player's level, but at least 1: level 20 gives 13, while level 5 gives -2
    // and so 1.
    int level = std::max(1, (player ? player->Level : 1) - 7);
    Init(ItemType::Item, level, 0);
    PackageItemContainer::Instance()->RefreshPackageDic();
}

}  // namespace game

#pragma once
// The merge grid's controller: the buy button, dragging heroes between cells
// (move, swap, merge, sell), the timers that drop red packet bags and
// regenerate energy, and the idle hints over the buy button and between two
// equal heroes. The cells' contents are kept by the PackageItemContainer.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/pointer.h"
#include "engine/ui/widgets.h"
#include "game/foundation/singleton_behaviour.h"
#include "game/gameplay/grid/package_item.h"
#include "game/gameplay/grid/package_item_container.h"

namespace game {

struct PlayerData;

class PackageGrid : public SingletonBehaviour<PackageGrid>,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    static constexpr int MaxHeroLevel = 72;
    static constexpr int BuyEnergyCost = 1;  // energy one buy takes
    // A new drag may start at most this often.
    static constexpr float DragInterval = 0.6f;
    // Speed of the merge hint's hand, world units per second.
    static constexpr float MergeGuideSpeed = 200.f;

    // Scene references.
    std::vector<PackageItem*> Cells;         // in index order
    engine::GameObject* DragItem = nullptr;  // its first child image shows the dragged hero
    engine::Button* BuyBtn = nullptr;
    engine::Text* BuyItemLabel = nullptr;
    engine::Text* BuyCostLabel = nullptr;  // what a buy costs, under the level bought
    engine::Image* ItemIcon = nullptr;
    engine::GameObject* SellObj = nullptr;
    engine::GameObject* BuyGuide = nullptr;
    engine::GameObject* MergeGuide = nullptr;

    // Settings read at start.
    int GuideStopSeconds = 0;
    int GuideMaxLevel = 0;
    int RewardEnergLevel = 0;

    // Start: the cells handed to the container, the grid restored, the
    // settings read and the first buy level rolled.
    void InitValues();
    // Rolls the level of the next buy and shows it on the buy button.
    void RefreshBuyItemInfo();
    void OnClickBuyBtn();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // The dragged hero merges into target (same level, below the top level).
    void MergeItem(PackageItem* target);

    int CurrentBuyLevel() const { return _currentBuyLevel; }
    bool IsDraging() const { return _isDraging; }
    float MoneyItemMaxTime() const { return _moneyItemMaxTime; }

    void Start() override;
    void Update() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    // The object under the pointer as the grid sees it: the cell or sell
    // target it belongs to, else the object itself.
    engine::GameObject* DropTarget(engine::GameObject* hit) const;
    static int CellIndex(const engine::GameObject* obj);
    void HideAllOutLines();
    void Sell(PackageItem* cell);
    void MaxLevelMerge(PackageItem* target);
    void RaiseLowHeroes();
    void NewBagInterval();
    void UpdateBagDrop(float dt);
    void UpdateEnergy(float dt);
    void CheckMergeGuide(float dt);
    void MoveMergeGuide(float dt);
    void CheckBuyGuide(float dt);

    PackageItemContainer* _itemContainer = nullptr;
    PlayerData* _player = nullptr;
    bool _started = false;
    float _dragTime = 0;
    std::string _cellTag = "cell";
    std::string _sellTag = "sell";
    PackageItem* _originalItem = nullptr;
    bool _isDraging = false;
    int _currentBuyLevel = 1;
    float _moneyItemTime = 0;
    float _moneyItemMaxTime = 999;
    float _createEnergyTime = 0;
    float _createEnergyMaxTime = 0;
    int _maxEnergy = 0;
    float _buyTime = 0;
    float _mergeTime = 0;
    glm::vec2 _from{0.f};
    glm::vec2 _to{0.f};
    engine::Ref<engine::Button> _buyBtnRef;
};

}  // namespace game

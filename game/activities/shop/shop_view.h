#pragma once
// "ui_shop": offers of energy, boxes and money for the player's money. A row
// per offer of the shop table, made once per panel object; money offers need
// a completed rewarded video and may carry a daily limit.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/data/shop_data.h"
#include "game/foundation/tables/shop_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

class ShopItem : public UIItemBase {
public:
    engine::Text* studyCount = nullptr;
    engine::Button* BuyButton = nullptr;
    engine::Button* AdBuyButton = nullptr;
    engine::Text* Name = nullptr;
    engine::Text* Price = nullptr;
    engine::Image* awardTypeIcon = nullptr;

    int ID = 0;
    const ShopConfig* Config = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    // The price is checked against the balance every frame: a buy elsewhere changes it.
    void Update() override { ShowUsable(); }

    void BindValue();
    void UpdateSomeUI();
    void UpdateCanStudyCount();
    void SetButton(bool isad);
    // The buttons' look: short of the price, or with today's count used up, the row cannot be bought now.
    void ShowUsable();
    void GetReward();

    game::ShopItemData* ShopItemData() const;
    bool IsCanRepeatStudy() const { return Config && Config->WatchCount <= 0; }

private:
    void Claim();
    bool _bound = false;
};

class ShopView : public UIBase {
public:
    engine::Template shopItemGo;  // builds one row carrying a ShopItem
    engine::GameObject* ContentTrans = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::ScrollRect* Scroll = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void SetIndex();
    void CreateItems();
    void Close();

    static constexpr float kRowHeight = 128.f;

    const std::vector<ShopItem*>& Items() const { return _items; }

private:
    std::vector<ShopItem*> _items;
};

}  // namespace game

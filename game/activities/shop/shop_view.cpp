/*
 * Fills the shop's rows from the shop table and carries a purchase from the tap to the payout.
 * ShopView builds the rows once, shortly after the panel opens, and gives each a numbered name
 * from which the row reads its table id. A tap passes the limit and balance tests in GetReward and
 * opens an item popup; the popup's action runs Claim, which takes the price, adds the goods and
 * saves. The day's count lives in the player's ShopData and goes up only on the video route.
 */
#include "game/activities/shop/shop_view.h"

#include <string>

#include "engine/core/world.h"
#include "game/data/cash_text.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/button_state.h"

namespace game {

namespace {
constexpr int kAwardEnergy = 2;
constexpr int kAwardBox = 3;
constexpr int kAwardMoney = 4;
}  // namespace

// ---------------------------------------------------------------- a row

void ShopItem::OnEnable() {
    // A second enable without a disable must not bind again, or one tap would run GetReward twice.
    if (_bound) return;
    _bound = true;
    for (engine::Button* button : {BuyButton, AdBuyButton})
        rewards::Bind(this, button, &ShopItem::GetReward);
}

void ShopItem::OnDisable() {
    if (!_bound) return;
    _bound = false;
    // This drops all click listeners of both buttons, also those added from elsewhere. Clearing
    // _bound lets the next OnEnable bind again.
    for (engine::Button* button : {BuyButton, AdBuyButton})
        if (button) button->onClick.RemoveAllListeners();
}

// Points at the player's own entry, so a change through it changes the player's data. Null means
// there is no player yet, and callers test for it.
game::ShopItemData* ShopItem::ShopItemData() const {
    PlayerData* player = rewards::Player();
    return player ? &player->ShopData.GetData(ID) : nullptr;
}

void ShopItem::BindValue() {
    // The id comes from the object's name, so the name must be set first: "ShopItem3" gives row 3.
    ID = Utils::GetPureNumberByString(gameObject()->name());
    auto table = TableManager::GetTable<ShopTbl>();
    // Without a table Config is null, and the drawing, buying and claiming methods then return
    // early.
    Config = table ? table->GetConfig(std::to_string(ID)) : nullptr;
    UpdateSomeUI();
}

void ShopItem::UpdateSomeUI() {
    if (!Config) return;
    if (studyCount) {
        // A WatchCount of 0 means no daily limit, so there is no counter to show.
        studyCount->gameObject()->SetActive(Config->WatchCount > 0);
        if (Config->WatchCount > 0) UpdateCanStudyCount();
    }
    if (Name) Name->text = Config->Desc;
    // An award type outside 1 to 4 leaves the icon as it was.
    if (Config->AwardType >= 1 && Config->AwardType <= 4)
        rewards::SetUISprite(awardTypeIcon, Config->IconName, false);
    if (Price) Price->text = CashText(Config->PerNeedTime);  // paid from the cash balance
    SetButton(Config->LookAdvertising == 1);
    ShowUsable();
}

void ShopItem::ShowUsable() {
    PlayerData* player = Config ? rewards::Player() : nullptr;
    auto* data = player ? ShopItemData() : nullptr;
    if (!data) return;
    // With a WatchCount of 3, a count of 2 still leaves one buy and a count of 3 leaves none.
    bool left = Config->WatchCount == 0 || data->TodayCurrentStudyCount < Config->WatchCount;
    // A balance equal to the price is enough, as in GetReward.
    ButtonState::SetUsable(BuyButton, left && player->Money >= Config->PerNeedTime);
    ButtonState::SetUsable(AdBuyButton, left);
}

void ShopItem::UpdateCanStudyCount() {
    auto* data = ShopItemData();
    if (!studyCount || !Config || !data) return;
    // With a limit of 5 and 2 used, the text gets 3 and 5.
    studyCount->text = rewards::TextFormat(
        "shop_left", {Config->WatchCount - data->TodayCurrentStudyCount, Config->WatchCount});
}

void ShopItem::SetButton(bool isad) {
    // Exactly one of the two buy buttons shows, and the price goes with the money button.
    if (BuyButton) BuyButton->gameObject()->SetActive(!isad);
    if (Price) Price->gameObject()->SetActive(!isad);
    if (AdBuyButton) AdBuyButton->gameObject()->SetActive(isad);
}

void ShopItem::GetReward() {
    PlayerData* player = rewards::Player();
    auto* data = ShopItemData();
    if (!player || !Config || !data) return;
    // The tests are made again on the state at the tap, so a purchase does not hang on how the
    // button was last drawn.
    if (Config->WatchCount != 0 && data->TodayCurrentStudyCount >= Config->WatchCount) return;
    if (player->Money < Config->PerNeedTime) {
        rewards::ShowTipByKey("shop_fail");
        return;
    }
    // The popup may outlive this row. The action holds a reference it can test, and does nothing
    // once the row is gone.
    engine::Ref<ShopItem> self = ref<ShopItem>();
    rewards::Action claim = [self] {
        if (ShopItem* item = self.get()) item->Claim();
    };
    int count = static_cast<int>(Config->AwardCount);
    switch (Config->AwardType) {
        case kAwardMoney: {
            int id = ID;
            if (auto* sdk = SDKManager::Instance())
                sdk->PlayVideoAd(AdType::Technology, [id, count, claim] {
                    if (PlayerData* p = rewards::Player()) p->ShopData.GetData(id).TodayCurrentStudyCount += 1;
                    rewards::ShowUI("ui_getitem", {EGetItemType::AuditMoney, count, false, claim});
                });
            break;
        }
        case kAwardBox: rewards::ShowUI("ui_getitem", {EGetItemType::Box, count, false, claim}); break;
        case kAwardEnergy:
            rewards::ShowUI("ui_getitem", {EGetItemType::Energy, count, false, claim});
            break;
        // An unknown award type opens no popup, so nothing is charged.
        default: break;
    }
    // Redraws the row right away. Claim may run long after this method has returned, so it redraws
    // by itself.
    BindValue();
}

// The claim of the item popup: the price is taken only now, then the goods.
void ShopItem::Claim() {
    PlayerData* player = rewards::Player();
    if (!player || !Config) return;
    // Cut to a whole number the same way as in GetReward, so the payout equals the count given to
    // the popup.
    int count = static_cast<int>(Config->AwardCount);
    player->UseMoney(static_cast<int64_t>(Config->PerNeedTime), static_cast<int>(MoneyUse::Shop));
    // These cases mirror those of GetReward; a new award kind has to be added in both places.
    switch (Config->AwardType) {
        case kAwardEnergy: player->AddEnergy(count, EResourceSource::Shop); break;
        case kAwardBox: player->AddBox(count); break;
        case kAwardMoney: player->AddMoney(count, EGetMoneyType::Tech); break;
        default: break;
    }
    // One save after both steps keeps the price and the goods together.
    rewards::SavePlayer();
    UpdateSomeUI();
}

// ---------------------------------------------------------------- the panel

void ShopView::Init() {
    rewards::Bind(this, CloseBtn, &ShopView::Close);
}

void ShopView::Close() {
    rewards::CloseUI();
}

void ShopView::OnEnter(const UIArgs& args) {
    // Scrolling stays off until SetIndex turns it on, 0.1 seconds later, just before the rows are
    // made.
    if (Scroll) Scroll->SetEnabled(false);
    UIBase::OnEnter(args);
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
    DelayRun([this] { SetIndex(); }, 0.1f);
}

void ShopView::SetIndex() {
    if (Scroll) Scroll->SetEnabled(true);
    CreateItems();
}

void ShopView::CreateItems() {
    // Rows from an earlier opening are kept, so reopening the panel does not add a second set.
    if (!_items.empty() || !shopItemGo.build || !ContentTrans) return;
    auto table = TableManager::GetTable<ShopTbl>();
    size_t rows = table ? table->list.size() : 0;
    // Counts from 1 because the number becomes the row's id through its name; the table's ids are
    // thus expected to run from 1 without gaps.
    for (size_t i = 1; i <= rows; ++i) {
        engine::GameObject* row = engine::World::Instantiate(shopItemGo, ContentTrans);
        row->SetName("ShopItem" + std::to_string(i));
        // Places the row's centre half a row below its top edge: row 1 at -64, row 2 at -192.
        row->transform().localPosition = {0.f, -(static_cast<float>(i) - 0.5f) * kRowHeight, 0.f};
        row->SetActive(true);
        auto* item = row->GetComponent<ShopItem>();
        // A row built without a ShopItem still takes its place but is neither bound nor listed.
        if (!item) continue;
        item->BindValue();
        _items.push_back(item);
    }
    // The content is as tall as all rows together, for example 640 for five.
    ContentTrans->transform().size.y = static_cast<float>(rows) * kRowHeight;
}

}  // namespace game

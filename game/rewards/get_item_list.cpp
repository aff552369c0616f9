/*
 * Shows a row for each item of a list and pays the whole list in one claim. OnEnter rebuilds the
 * rows and stores the items, the claim mode and the closing action. ClickSure reaches Grant
 * directly or through an ad, and Grant ends in ClickClose, so a claim and a plain close run the
 * same closing action.
 */
#include "game/rewards/get_item_list.h"

#include "engine/sys/log.h"
#include "game/foundation/config.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"

namespace game {

void GetItemList::Init() {
    rewards::Bind(this, SureButton, &GetItemList::ClickSure);
    rewards::Bind(this, CloseBtn, &GetItemList::ClickClose);
}

void GetItemList::OnEnter(const UIArgs& args) {
    // The view can be entered again, so the rows of the previous list go first; otherwise they
    // would stay under the new ones.
    for (engine::GameObject* row : objlist) engine::GameObject::Destroy(row);
    objlist.clear();
    UIBase::OnEnter(args);
    _feedAd.Play(this, {SureButton}, CloseBtn, rewards::ArgBool(args, 6));

    std::string title = UIArg<std::string>(args, 0);
    engine::Log::Info(title);
    rewards::SetUISprite(Title, title, false);
    if ((title == "ui_text_dj" || title == "ui_text_dx") &&
        Utils::RandomResult(Config::Get<float>("ComInteractionAdPro", 0.f)))
        if (auto* sdk = SDKManager::Instance()) sdk->PlayInteractionAd();

    list = UIArg<std::vector<Item>>(args, 1);
    bool audit = rewards::InAudit();
    constexpr float kRowSpacing = 140.f;
    for (size_t i = 0; i < list.size(); ++i) {
        const Item& item = list[i];
        if (!ItemTemplate.build || !Transform) break;
        engine::GameObject* row = engine::World::Instantiate(ItemTemplate, Transform);
        // Centres the rows around x = 0: three items stand at -140, 0 and 140, two at -70 and 70.
        // The size is cast to float before 1 is subtracted, which keeps the arithmetic signed.
        row->transform().localPosition = {
            (static_cast<float>(i) - (static_cast<float>(list.size()) - 1) / 2.f) * kRowSpacing,
            0.f, 0.f};
        row->SetActive(true);
        objlist.push_back(row);
        if (engine::GameObject* icon = row->transform().Find("icon"))
            rewards::SetUISprite(icon->GetComponent<engine::Image>(),
                                 audit && item.id == 3 ? std::string("ui_icon_xrhl_6") : item.icon,
                                 true);
        if (engine::GameObject* num = row->transform().Find("num"))
            if (auto* text = num->GetComponent<engine::Text>())
                text->text = std::string("x").append(std::to_string(item.num));
    }

    ad = static_cast<int>(rewards::ArgInt(args, 2));
    engine::Image* sure =
        SureButton ? SureButton->gameObject()->GetComponent<engine::Image>() : nullptr;
    // Modes 1 and 2 share the sprite for a claim behind an ad. Any other value leaves the sprite
    // as it was, and ClickSure then does nothing.
    if (ad == 0) rewards::SetUISprite(sure, "ui_btn_lq_1", false);
    if (ad == 1 || ad == 2) rewards::SetUISprite(sure, "ui_btn_lq_2", false);
    if (Desc) Desc->text = UIArg<std::string>(args, 3);
    if (Desc1) Desc1->text = UIArg<std::string>(args, 4);
    back = rewards::ArgAction(args, 7);
}

void GetItemList::ClickSure() {
    auto* sdk = SDKManager::Instance();
    engine::Ref<GetItemList> self = ref<GetItemList>();
    auto grant = [self] {
        if (GetItemList* view = self.get()) view->Grant();
    };
    switch (ad) {
        case 0:
            Grant();
            break;
        case 1:
            if (sdk) sdk->PlayVideoAd(AdType::ADReward, grant);
            break;
        case 2:
            // The flag the full-screen ad reports is ignored: the items are granted whether it is
            // true or false.
            if (sdk) sdk->PlayFullScreenAd([grant](bool) { grant(); });
            break;
        default:
            break;
    }
}

void GetItemList::Grant() {
    // Only a popup still showing its items pays, and only once.
    if (!rewards::IsCurrent(this)) return;
    if (PlayerData* player = rewards::Player()) {
        for (const Item& item : list) {
            // Ids 1 and 3 pay the same money and differ only in the icon shown during audit; an id
            // other than 1, 2 or 3 is shown but pays nothing.
            if (item.id == 1 || item.id == 3) player->Money += item.num;
            if (item.id == 2)
                player->AddEnergy(item.num, ad == 1 ? EResourceSource::ItemPopupVideo
                                                    : EResourceSource::ItemPopup);
        }
        rewards::SavePlayer();
    }
    ClickClose();
}

void GetItemList::ClickClose() {
    // The action is copied first and called after CloseUI, so it does not rely on the view's
    // member once the popup is closed, and a popup it opens is not the one closed here.
    auto onClose = back;
    rewards::CloseUI();
    if (onClose) onClose();
}

}  // namespace game

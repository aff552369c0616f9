/*
 * Runs the real-name form from building its widgets to handing over a checked submission.
 * BuildIdPanel creates the hidden panel and fills the component's pointers, and Awake ties the
 * buttons to their handlers. onOpen records who receives the submission, so it has to come before
 * a click on the submit button can have any effect. clickSure then cleans both texts and either
 * shows one refusal or passes the cleaned values on.
 */
#include "game/platform/id_page.h"

#include "engine/core/world.h"
#include "engine/sys/log.h"
#include "game/platform/id_form_check.h"
#include "game/platform/request.h"
#include "game/ui/layout.h"

namespace game {

// A button still null here gets no listener. BuildIdPanel assigns the buttons after AddComponent,
// so Awake must not run until the builder has set them.
void IdPage::Awake() {
    if (btnSure) btnSure->onClick.AddListener([this] { clickSure(); });
    if (btnXieyi) btnXieyi->onClick.AddListener([this] { OpenTip(); });
    if (btnClose) btnClose->onClick.AddListener([this] { CloseTip(); });
}

void IdPage::OnDestroy() {
    // The form's own buttons have no other listeners.
    for (engine::Button* button : {btnSure, btnXieyi, btnClose})
        if (button) button->onClick.RemoveAllListeners();
}

void IdPage::onOpen(IdCheckSender* page) {
    engine::Log::Info("IDPage show");
    // The page is not owned: it must stay valid for as long as the form can be submitted.
    startPage = page;
    if (txtName) txtName->SetText("");
    if (txtId) txtId->SetText("");
    // Removes the refusal left from an earlier opening.
    if (txtError) txtError->text.clear();
}

void IdPage::clickSure() {
    if (!txtName || !txtId) return;
    // Cleaning comes before the empty test, so a field holding only spaces counts as empty.
    std::string name = IdFormCheck::TrimName(txtName->text());
    std::string card = IdFormCheck::NormalizeIdCard(txtId->text());
    // Each refusal says what to mend: a field left empty, the name, the
    // number's form, or its last (check) character.
    const char* refusal = name.empty() || card.empty()           ? "IdAuthentic_empty"
                          : !IdFormCheck::IsName(name)            ? "IdAuthentic_nameInvalid"
                          : !IdFormCheck::IsIdCardShape(card)     ? "IdAuthentic_idInvalid"
                          : !IdFormCheck::IsIdCard(card)          ? "IdAuthentic_idCheck"
                                                                  : nullptr;
    // Only the first failing test is reported. With a bad name and a bad number the player sees
    // the name message, and a 17-digit number gets the form message rather than the check
    // character one.
    if (refusal) {
        if (txtError) txtError->text = LocalizedText(refusal);
        return;
    }
    if (txtError) txtError->text.clear();
    if (startPage) startPage->sendCheckID(name, card);
}

void IdPage::OpenTip() {
    if (tipObj) tipObj->SetActive(true);
}

void IdPage::CloseTip() {
    if (tipObj) tipObj->SetActive(false);
}

IdPage* BuildIdPanel(engine::GameObject* parent) {
    engine::BuildScope scope;
    namespace ly = layout;
    engine::GameObject* panel = ly::Node("idPanel", parent, {0, 0}, ly::kScreen);
    ly::Backdrop(panel);
    engine::GameObject* window = ly::Image("Window", panel, {0, 0}, {620, 640}, "panel_bg")->gameObject();
    ly::Label("Title", window, {0, 260}, {560, 60}, "实名认证", 36);
    ly::Label("NameLabel", window, {-200, 140}, {160, 60}, "姓名", 28);
    ly::Label("IdLabel", window, {-200, 30}, {160, 60}, "身份证号", 28);

    auto* page = panel->AddComponent<IdPage>();
    page->txtName = ly::Input("txtName", window, {70, 140}, {380, 70}, "请输入真实姓名");
    // Equal to IdFormCheck::kMaxNameCharacters; change the two together.
    page->txtName->characterLimit = 20;
    page->txtId = ly::Input("txtId", window, {70, 30}, {380, 70}, "请输入身份证号");
    page->txtId->characterLimit = 18;
    // Digits alone would not do, because the last place of a card number may be X.
    page->txtId->contentType = engine::InputField::ContentType::Alphanumeric;
    for (auto* field : {page->txtName, page->txtId})
        field->gameObject()->GetComponent<engine::Image>()->sprite = "input_bg";
    page->txtError = ly::Label("txtError", window, {0, -40}, {560, 60}, "", 22, engine::Color{0.85f, 0.1f, 0.1f, 1});
    page->btnSure = ly::Button("btnSure", window, {0, -120}, {300, 90}, "btn_green", "提交");
    page->btnXieyi = ly::Button("btnXieyi", window, {0, -240}, {420, 50}, "btn_blue", "实名认证说明");

    page->tipObj = ly::Image("tipObj", panel, {0, 0}, {640, 900}, "panel_bg")->gameObject();
    ly::Label("Text", page->tipObj, {0, 80}, {560, 640},
              "根据国家相关规定，游戏用户需使用有效身份证件进行实名认证。"
              "未满18周岁的用户无法进入游戏。你的信息仅用于实名认证，并将严格保密。",
              26);
    page->btnClose = ly::Button("btnClose", page->tipObj, {0, -360}, {260, 80}, "btn_yellow", "关闭");
    page->tipObj->SetActive(false);
    panel->SetActive(false);
    return page;
}

}  // namespace game

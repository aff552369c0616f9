#pragma once
// The real-name entry form of the start scene: a name field, an identity card
// field, a submit button and a notice about the identity check with its open
// and close buttons. A submission goes to the boot controller that opened the
// form, which sends the verification with its own handlers.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

// What the form hands a submission to (the boot controller).
class IdCheckSender {
public:
    virtual ~IdCheckSender() = default;
    virtual void sendCheckID(const std::string& checkName, const std::string& checkId) = 0;
};

class IdPage : public engine::Component {
public:
    engine::Button* btnSure = nullptr;
    engine::Button* btnXieyi = nullptr;
    engine::Button* btnClose = nullptr;
    engine::InputField* txtName = nullptr;
    engine::InputField* txtId = nullptr;
    engine::GameObject* tipObj = nullptr;
    // Why the form refused a submission (a name or card number that cannot be
    // one); empty otherwise.
    engine::Text* txtError = nullptr;
    // The boot controller that opened the form (set by onOpen).
    IdCheckSender* startPage = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows nothing by itself: the caller shows the form. Empties both fields.
    void onOpen(IdCheckSender* page);
    // Hands the two texts to startPage; nothing when either field is empty, and
    // a message in txtError instead when the name is not in Chinese characters
    // or the card number is not 17 digits and a fitting check character.
    void clickSure();
    void OpenTip();
    void CloseTip();
};

// Builds the form "idPanel" under parent (hidden; the boot shows it): the
// fields txtName and txtId, the buttons btnSure, btnXieyi and btnClose, and
// the notice tipObj (hidden) and the message line txtError.
IdPage* BuildIdPanel(engine::GameObject* parent);

}  // namespace game

/*
 * Fills the Text on the same object with the string for LanguageKey; without a label or a manager
 * nothing changes.
 */
#include "game/foundation/ui_localize.h"

#include "engine/ui/widgets.h"
#include "game/foundation/localization_manager.h"

namespace game {

void UILocalize::Start() {
    auto* label = gameObject()->GetComponent<engine::Text>();
    LocalizationManager* lang = LocalizationManager::Instance();
    if (label && lang) label->text = lang->GetString(LanguageKey);
}

}  // namespace game

#pragma once
// A label that takes its text from the string table once, when first updated.
#include <string>

#include "engine/core/object.h"

namespace game {

class UILocalize : public engine::Component {
public:
    std::string LanguageKey;

    void Start() override;
};

}  // namespace game

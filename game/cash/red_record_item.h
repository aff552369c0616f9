#pragma once
// One row of the cash history: why, when and how much.
#include "engine/ui/widgets.h"
#include "game/data/red_pocket_record.h"
#include "game/ui/ui_base.h"

namespace game {

class RedRecordItem : public UIItemBase {
public:
    engine::Text* Type = nullptr;
    engine::Text* Time = nullptr;
    engine::Text* Money = nullptr;

    void BindValue(const RedPocketRecord& record);
};

}  // namespace game

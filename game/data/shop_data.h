#pragma once
// Shop purchases of the player record (field ShopData).
#include <vector>

#include "engine/io/json.h"

namespace game {

struct ShopItemData {
    int Id = 0;  // the offer's TechID
    int StudyState = 0;
    int TodayCurrentStudyCount = 0;  // video purchases today
    double LastTotalSeconds = 0;
    ENGINE_FIELDS(Id, StudyState, TodayCurrentStudyCount, LastTotalSeconds)
};

struct ShopData {
    double ResetLastTotalDays = 0;
    std::vector<ShopItemData> Datas;
    ENGINE_FIELDS(ResetLastTotalDays, Datas)

    ShopItemData& GetData(int id);
    void newDay();
};

}  // namespace game

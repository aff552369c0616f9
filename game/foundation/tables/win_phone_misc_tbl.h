#pragma once
// Phone lottery settings (row 0 only): activity window, chip caps, sign-in chips.
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

struct WinPhoneMiscConfig {
    bool openFunction = false;
    int addTurnCountStartLevel = 0;
    std::string startTime;  // "yyyy-MM-dd HH:mm:ss", local
    std::string endTime;
    int huaWeiChipMax = 0;
    int RMBChipMax = 0;
    std::string signPhoneChipStr;
    ENGINE_FIELDS(openFunction, addTurnCountStartLevel, startTime, endTime, huaWeiChipMax,
                  RMBChipMax, signPhoneChipStr)
};

class WinPhoneMiscTbl : public TableClass<WinPhoneMiscConfig> {
public:
    static constexpr std::string_view ClassName = "WinPhoneMiscTbl";
    // Chip types: the rewardType of a prize row.
    static constexpr int PHONE_CHIP_1 = 1;
    static constexpr int JD_CHIP_50 = 2;
    static constexpr int JD_CHIP_100 = 3;
    static constexpr int MONEY = 4;
    static constexpr int HF_CHIP_50 = 5;
    static constexpr int HF_CHIP_100 = 6;
    static constexpr int AIR_CHIP = 7;
    static constexpr int PHONE_CHIP_2 = 8;
    // Highest prize round; raised to the prize table's highest round when its map is built.
    static inline int MAX_ROUND = 3;

    // Switched on and now strictly inside the activity window.
    bool IsOpen() const;
    // The chips of the 1st, 2nd, ... chip sign-in, parsed once.
    const std::vector<int>& GetSignPhoneChipList();
    // Chips of the first hasSignCount sign-ins.
    int GetSignPhoneCount(int hasSignCount);

private:
    std::vector<int> SignPhoneChipList;
    bool _chipListParsed = false;
};

}  // namespace game

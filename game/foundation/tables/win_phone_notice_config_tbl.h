#pragma once
// Phone lottery notices with their shares.
#include <string>
#include <vector>

#include "game/foundation/table_class.h"

namespace game {

struct WinPhoneNoticeConfigConfig {
    int id = 0;
    std::string desc;
    float prob = 0;
    ENGINE_FIELDS(id, desc, prob)
};

class WinPhoneNoticeConfigTbl : public TableClass<WinPhoneNoticeConfigConfig> {
public:
    static constexpr std::string_view ClassName = "WinPhoneNoticeConfigTbl";

    // The notice whose share holds pro when the rows' prob values are laid end to end
    // in table order (pro from 0 up to their sum); nullptr past the end.
    const WinPhoneNoticeConfigConfig* GetNoticeConfigByPro(float pro) const {
        float upTo = 0;
        for (const auto& row : list) {
            upTo += row.prob;
            if (pro < upTo) return &row;
        }
        return nullptr;
    }
    std::vector<const WinPhoneNoticeConfigConfig*> GetWinPhoneNotices() const {
        return GetConfigAll([](const WinPhoneNoticeConfigConfig&) { return true; });
    }
};

}  // namespace game

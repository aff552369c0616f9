#pragma once
// What a reward notice shows ("ui_reward") and what the item popup grants
// ("ui_getitem"); passed to those panels as their first argument.
namespace game {

enum class ERewardType {
    Energy = 0,
    Money = 1,
    MaxLevel = 2,
    WinPhone_PhoneChip = 3,
    WinPhone_MoneyChip = 4,
    Gold = 5,
    WinPhone_Phone1Chip = 6,
    WinPhone_Phone2Chip = 7,
    WinPhone_MoneyChip2 = 8,
    WinPhone_JD50Chip = 9,
    WinPhone_JD100Chip = 10,
    WinPhone_HF50Chip = 11,
    WinPhone_HF100Chip = 12,
    WinPhone_AirChip = 13,
    Box = 14,
};

enum class EGetItemType { AuditMoney = 1, Energy = 2, Box = 3 };

}  // namespace game

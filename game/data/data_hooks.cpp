/*
 * Passes tips and panel requests to the installed handlers, or logs them when there is none, and
 * can clear the whole set.
 */
#include "game/data/data_hooks.h"

#include "engine/sys/log.h"

namespace game {

void DataHooks::ShowTip(const std::string& key) {
    if (ShowTipByKey) {
        ShowTipByKey(key);
    } else {
        engine::Log::Info("tip (no tips view yet): " + key);
    }
}

void DataHooks::OpenPanel(const std::string& name, const std::vector<std::any>& args) {
    if (ShowUI) {
        ShowUI(name, args);
    } else {
        engine::Log::Info("panel (no panel manager yet): " + name);
    }
}

// The handlers are static and outlive whoever installed them. A handler added to the struct needs
// its line here too, or it survives a Reset.
void DataHooks::Reset() {
    ReportTenVideo = nullptr;
    ReportSecondVideoNum = nullptr;
    GetRedPocket = nullptr;
    LevelUp = nullptr;
    GetVersion = nullptr;
    InAudit = nullptr;
    CurrentUI = nullptr;
    ShowUI = nullptr;
    ShowTipByKey = nullptr;
    Send = nullptr;
    AddBox = nullptr;
    RobotTaskInit = nullptr;
    MoneyAdded = nullptr;
    MoneyUsed = nullptr;
    EnergyChanged = nullptr;
    GoldChanged = nullptr;
}

}  // namespace game

#pragma once
// Loader of text resources by folder: the configuration tables of the two modes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/resources.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class ResManager : public SingletonBehaviour<ResManager> {
public:
    static constexpr const char* DefaultJsonPath = "Config";
    static constexpr const char* DefaultJsonPathAudit = "Config_Audit";

    std::string jsonPath = DefaultJsonPath;
    std::string jsonPath_Audit = DefaultJsonPathAudit;

    // Every text resource of the folder; an empty or missing folder is logged.
    static std::vector<engine::TextAsset> LoadAllAsset(std::string_view path);
    // The tables of jsonPath / jsonPath_Audit of the live service, or of the
    // default folders while no service object exists (tools, tests).
    static std::vector<engine::TextAsset> LoadAllJson();
    static std::vector<engine::TextAsset> LoadAllJson_Audit();
};

}  // namespace game

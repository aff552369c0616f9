/*
 * Loads the text resources of the normal or the audit configuration folder, and logs an empty
 * result but still returns it.
 */
#include "game/foundation/res_manager.h"

#include "engine/sys/log.h"

namespace game {

std::vector<engine::TextAsset> ResManager::LoadAllAsset(std::string_view path) {
    std::vector<engine::TextAsset> assets = engine::Resources::LoadAllText(path);
    if (assets.empty())
        engine::Log::Error("加载资源出错 请检查路径或者名字是否正确 :" + std::string(path));
    return assets;
}

std::vector<engine::TextAsset> ResManager::LoadAllJson() {
    // The path is read at each call, so a changed jsonPath takes effect at the next load.
    return LoadAllAsset(Instance() ? Instance()->jsonPath : std::string(DefaultJsonPath));
}

std::vector<engine::TextAsset> ResManager::LoadAllJson_Audit() {
    return LoadAllAsset(Instance() ? Instance()->jsonPath_Audit
                                   : std::string(DefaultJsonPathAudit));
}

}  // namespace game

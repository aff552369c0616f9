/*
 * Fills one key/value map from a stored, shipped, audit or given text, and answers lookups from
 * it. Each source replaces the map whole, so tables are not merged and the last of Init,
 * RefreshDic and SwitchAudit to run decides the texts.
 */
#include "game/foundation/localization_manager.h"

#include "engine/io/prefs.h"
#include "engine/sys/log.h"
#include "game/foundation/byte_reader.h"

namespace game {

void LocalizationManager::EnsureLoaded(engine::TextAsset& asset, const char* name) {
    // The name doubles as the loaded mark. It is set even when the resource is missing, so the
    // error is logged once and the read is not retried.
    if (!asset.name.empty()) return;
    asset.name = name;
    if (auto text = engine::Resources::LoadText(std::string("Text/") + name)) {
        asset.text = std::move(*text);
    } else {
        engine::Log::Error(std::string("string table not found: Text/") + name);
    }
}

void LocalizationManager::Init() {
    _dic.clear();
    EnsureLoaded(Text, TextName);
    // Text.name is the preference key, so EnsureLoaded has to come first to fill it in.
    std::string downloaded = engine::PlayerPrefs::GetString(Text.name);
    // An empty stored copy counts as none, so it cannot blank every text.
    if (!downloaded.empty()) {
        _dic = ByteReader(downloaded).ReadDictionary();
    } else {
        _dic = ByteReader(Text).ReadDictionary();
    }
    engine::Log::InfoFormat("texts: {0} keys ({1})", _dic.size(), downloaded.empty() ? "shipped" : "downloaded");
}

std::string LocalizationManager::GetString(const std::string& key) const {
    auto it = _dic.find(key);
    if (it == _dic.end()) {
        engine::Log::Error("can not find key in zhhans.txt, key : " + key);
        return key;
    }
    return it->second;
}

std::string LocalizationManager::GetStringFormat(const std::string& key,
                                                 const std::vector<engine::FormatArg>& args) const {
    auto it = _dic.find(key);
    // An empty value counts as missing here, whereas GetString returns it as it is.
    if (it == _dic.end() || it->second.empty()) {
        engine::Log::Error("can not find key in zhhans.txt, key : " + key);
        return key;
    }
    return engine::FormatArgs(it->second, args);
}

// Changes only the table in memory; nothing is written to the preference store here.
void LocalizationManager::RefreshDic(std::string_view text) {
    _dic.clear();
    _dic = ByteReader(text).ReadDictionary();
}

void LocalizationManager::SwitchAudit() {
    EnsureLoaded(Text_Audit, TextAuditName);
    _dic = ByteReader(Text_Audit).ReadDictionary();
}

}  // namespace game

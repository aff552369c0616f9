#pragma once
// The string table: every text the game shows, looked up by key. The downloaded
// copy in the preference store wins over the shipped table; audit mode swaps in
// the audit table for the rest of the run.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/resources.h"
#include "engine/sys/format.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class LocalizationManager : public SingletonBehaviour<LocalizationManager> {
public:
    // Resource names of the two shipped tables (under the folder "Text"); the first
    // is also the preference key and bundle item name of the downloaded copy.
    static constexpr const char* TextName = "zhhans";
    static constexpr const char* TextAuditName = "zhhans_audit";

    // The shipped tables; when the scene leaves them unset they are loaded from
    // "Text/zhhans" and "Text/zhhans_audit".
    engine::TextAsset Text;
    engine::TextAsset Text_Audit;

    // Reads the downloaded copy when the preference store has one, else Text.
    void Init();
    // The value of key; a missing key is logged and the key itself returned.
    std::string GetString(const std::string& key) const;
    // GetString with "{0}", "{1:0.00}" ... filled from args; an empty or missing
    // value is logged and the key returned.
    std::string GetStringFormat(const std::string& key,
                                const std::vector<engine::FormatArg>& args) const;
    template <class... A>
    std::string GetStringFormat(const std::string& key, const A&... args) const {
        return GetStringFormat(key, std::vector<engine::FormatArg>{engine::FormatArg(args)...});
    }
    // Replaces the table with a parse of text (the boot download).
    void RefreshDic(std::string_view text);
    // Replaces the table with the audit table.
    void SwitchAudit();

    size_t Count() const { return _dic.size(); }

protected:
    void OnSingletonAwake() override { Init(); }

private:
    static void EnsureLoaded(engine::TextAsset& asset, const char* name);
    std::unordered_map<std::string, std::string> _dic;
};

}  // namespace game

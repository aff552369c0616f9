/*
 * Turns a settings file into DesktopHostSettings and converts video outcomes to and from their
 * names. LoadFromFile reads the whole file and leaves the rest to FromSettingsText, which falls
 * back to the defaults when the text, its "desktopHost" member or a value in it cannot be used.
 * The outcome stays text until DefaultVideoOutcome is called, so a misspelt one is reported then
 * and not at loading.
 */
#include "hosts/desktop/desktop_host_settings.h"

#include <fstream>
#include <sstream>

#include "engine/sys/log.h"

namespace hosts {

std::optional<VideoOutcome> ParseVideoOutcome(std::string_view text) {
    if (text == "complete") return VideoOutcome::Complete;
    if (text == "fail") return VideoOutcome::Fail;
    if (text == "cancel") return VideoOutcome::Cancel;
    return std::nullopt;
}

const char* VideoOutcomeName(VideoOutcome outcome) {
    switch (outcome) {
        case VideoOutcome::Complete:
            return "complete";
        case VideoOutcome::Fail:
            return "fail";
        case VideoOutcome::Cancel:
            return "cancel";
    }
    return "complete";
}

DesktopHostSettings DesktopHostSettings::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::ErrorFormat("DesktopHost: settings file {0} not found, using defaults", path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromSettingsText(text.str());
}

DesktopHostSettings DesktopHostSettings::FromSettingsText(std::string_view text) {
    std::string error;
    std::optional<engine::json::Json> doc = engine::json::Parse(text, &error);
    if (!doc || !doc->is_object()) {
        // The error text is filled by a failed parse; valid JSON such as a bare list needs its own
        // wording.
        engine::Log::ErrorFormat("DesktopHost: settings unreadable ({0}), using defaults",
                                 doc ? std::string("not an object") : error);
        return {};
    }
    auto member = doc->find("desktopHost");
    // An explicit null counts as leaving the member out, which is logged as information, not as an
    // error.
    if (member == doc->end() || member->is_null()) {
        engine::Log::Info("DesktopHost: no desktopHost settings, using defaults");
        return {};
    }
    try {
        // The conversion is all or nothing: if it throws, the members already read are dropped too
        // and the defaults apply throughout.
        return member->get<DesktopHostSettings>();
    } catch (const std::exception& e) {
        engine::Log::ErrorFormat(
            "DesktopHost: desktopHost settings unreadable ({0}), using defaults", e.what());
        return {};
    }
}

VideoOutcome DesktopHostSettings::DefaultVideoOutcome() const {
    if (auto outcome = ParseVideoOutcome(videoOutcome)) return *outcome;
    engine::Log::ErrorFormat("DesktopHost: unknown videoOutcome \"{0}\", videos complete",
                             videoOutcome);
    return VideoOutcome::Complete;
}

}  // namespace hosts

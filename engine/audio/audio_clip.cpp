/*
 * Keeps shared clip records in a map by name. LoadCatalogue checks each JSON entry and passes the
 * good ones to Register, which also serves direct callers; Find and All hand out the shared
 * records.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <map>

#include "engine/sys/log.h"

namespace engine {

namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Registry() {
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}
}  // namespace

AudioClipPtr AudioClips::Register(std::string name, float lengthSeconds, std::string file) {
    // A fresh record is made even for a known name, so holders of the old one see no change.
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.f;
    clip->file = std::move(file);
    Registry()[std::move(name)] = clip;
    return clip;
}

AudioClipPtr AudioClips::Find(std::string_view name) {
    auto& clips = Registry();
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

bool AudioClips::LoadCatalogue(std::string_view jsonText) {
    std::string error;
    auto doc = json::Parse(jsonText, &error);
    if (!doc || !doc->is_array()) {
        Log::ErrorFormat("audio catalogue is not a JSON list of clips: {0}",
                         doc ? std::string("not a list") : error);
        return false;
    }
    bool all = true;
    size_t index = 0;
    for (const auto& item : *doc) {
        AudioClip clip;
        // Length is checked for here because a missing one would keep its default of 0 and pass as
        // valid. A missing name stays empty and is caught below.
        bool ok = item.is_object() && item.contains("length") && item["length"].is_number();
        if (ok) {
            try {
                item.get_to(clip);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        ok = ok && !clip.name.empty() && std::isfinite(clip.length) && clip.length >= 0;
        if (!ok) {
            Log::ErrorFormat(
                "audio catalogue entry {0} skipped: needs a name and a length in seconds",
                static_cast<int>(index));
            // One bad entry does not stop the rest: good, bad, good registers two clips and
            // returns false.
            all = false;
        } else {
            Register(clip.name, clip.length, clip.file);
        }
        ++index;
    }
    return all;
}

std::vector<AudioClipPtr> AudioClips::All() {
    std::vector<AudioClipPtr> out;
    for (auto& [name, clip] : Registry()) out.push_back(clip);
    return out;
}

void AudioClips::Clear() {
    Registry().clear();
}

}  // namespace engine

#pragma once
// Sound clips known by name, each with its length. The registry is filled at
// start from a catalogue (a JSON list of {"name", "length", "file"}) or by
// Register; sources refer to clips through shared records, so a clip
// registered again or a cleared registry never leaves a source dangling.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    std::string file;  // resource path of the sound data for a backend that plays it; may be empty
    ENGINE_FIELDS(name, length, file)
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    // Adds the clip, or replaces the record of that name (sources holding the
    // old record keep it). A negative or non-finite length counts as 0.
    static AudioClipPtr Register(std::string name, float lengthSeconds, std::string file = {});
    // The clip of that name, nullptr when none is registered.
    static AudioClipPtr Find(std::string_view name);
    // Registers every entry of a JSON list of clip records. An entry without a
    // name or with an invalid length is skipped with an error; text that is
    // not a JSON list logs an error and registers nothing. True when every
    // entry was taken.
    static bool LoadCatalogue(std::string_view jsonText);
    static std::vector<AudioClipPtr> All();  // sorted by name
    static void Clear();
};

}  // namespace engine

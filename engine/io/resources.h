#pragma once
// Read-only game resources under one assets folder. A resource is named by its
// path relative to that folder without the file extension ("Text/zhhans" is
// Text/zhhans.txt, .json, .bytes or any other extension). Names may come from
// downloaded data, so absolute paths and ".." components are refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextAsset {
    std::string name;  // file name without extension
    std::string text;
};

class Resources {
public:
    // The assets folder ("assets", relative to the working directory, until set).
    static void SetRoot(std::string dir);
    static std::string Root();

    // The resource's text (a leading UTF-8 byte order mark removed), or
    // nothing when it does not exist or the name is refused.
    static std::optional<std::string> LoadText(std::string_view path);
    // The resource's bytes as stored.
    static std::optional<std::string> LoadBytes(std::string_view path);
    // Every text file directly in the folder, sorted by name. When two files
    // share a name, the one LoadText would pick is taken.
    static std::vector<TextAsset> LoadAllText(std::string_view folder);
    static bool Exists(std::string_view path);
};

}  // namespace engine

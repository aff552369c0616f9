/*
 * Tries a fixed list of font paths in order and starts a process to ask fontconfig only when none
 * of them is a regular file.
 */
#include "engine/render/font_finder.h"

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* kKnownFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// Asks fc-match (a fixed command line, when fontconfig is installed).
std::string FontconfigMatch() {
    std::FILE* pipe = popen("fc-match -f '%{file}' 'sans:lang=zh-cn' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    std::error_code ec;
    // popen succeeds even where fc-match is not installed: the shell then prints nothing to the
    // pipe, and the empty output ends as "".
    return !out.empty() && std::filesystem::is_regular_file(out, ec) ? out : std::string();
}

}  // namespace

std::string FindTextFont() {
    std::error_code ec;
    for (const char* path : kKnownFonts)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return FontconfigMatch();
}

}  // namespace engine

#pragma once
// Runs the game program as a player's or a CI's shell would, for the program's
// end-to-end tests.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/svg_image.h"
#include "engine/render/png_image.h"
#include "game/app_entry.h"
#include "tests/support/test_world.h"

namespace frontend {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The command line is passed to the shell; args follow the program's name.
inline Outcome RunCommand(const std::string& command) {
    Outcome out;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.output.append(buf, n);
    int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

inline Outcome RunGame(const std::string& args) {
    return RunCommand(std::string(GAME_BINARY) + " " + args);
}

inline std::string WriteScript(const testsupport::TempDir& dir, const std::string& text,
                               const std::string& name = "script.txt") {
    std::string path = dir.path() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

using testsupport::ReadText;

// Distinct colours of a picture: shapes and anti-aliased text give many, a blank frame one.
inline size_t Colors(const engine::RgbaImage& img) {
    std::set<uint32_t> colors;
    for (size_t i = 0; i + 2 < img.pixels.size(); i += 4)
        colors.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    return colors.size();
}

// Pixel of a world point in a 720 x 1280 screenshot (world origin at the centre, y up).
inline engine::RgbaImage::Pixel AtWorld(const engine::RgbaImage& img, float x, float y) {
    return img.At(static_cast<int>(360 + x), static_cast<int>(640 - y));
}

inline bool Near(engine::RgbaImage::Pixel p, glm::vec4 c, int tolerance = 6) {
    auto close = [&](uint8_t got, float want) {
        return std::abs(got - static_cast<int>(want * 255 + 0.5f)) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

inline std::string Hex(engine::RgbaImage::Pixel p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", p.r, p.g, p.b);
    return buf;
}

// The colour of a sprite's picture drawn at that size, at a point given from its
// centre (y up): what a screenshot shows there where the picture is opaque.
inline glm::vec4 ArtColour(const std::string& sprite, glm::vec2 size, glm::vec2 fromCentre) {
    auto look = game::LookUpSprite(sprite);
    if (!look || look->art.empty()) return glm::vec4(-1.f);
    auto img = engine::RasteriseSvgFile(look->art, static_cast<int>(size.x), static_cast<int>(size.y));
    if (!img) return glm::vec4(-1.f);
    engine::RgbaImage::Pixel p = img->At(static_cast<int>(size.x / 2 + fromCentre.x),
                                         static_cast<int>(size.y / 2 - fromCentre.y));
    return glm::vec4(p.r, p.g, p.b, p.a) / 255.f;
}

// Centre of a grid cell: four columns and three rows of 150 around (0, -215); 75
// right of a centre lies the gap to the next cell, where the grid's background shows.
inline glm::vec2 CellCentre(int index) {
    return {(index % 4 - 1.5f) * 150.f, -215.f + (1 - index / 4) * 150.f};
}

// Error lines of a run, except the request trace the game server client logs
// at error level for every request it sends ("id:connect", "id:addadcount").
inline std::vector<std::string> UnexpectedErrors(const std::string& output) {
    // No <regex> here: GCC 12 reports its std::function internals as maybe
    // uninitialized in the sanitizer build.
    auto isTrace = [](const std::string& line) {
        const std::string prefix = "[error] id:";
        return line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0 &&
               std::all_of(line.begin() + static_cast<std::ptrdiff_t>(prefix.size()), line.end(),
                           [](char c) { return c >= 'a' && c <= 'z'; });
    };
    std::vector<std::string> errors;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error]") != std::string::npos && !isTrace(line)) errors.push_back(line);
    return errors;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The boot of a new player against the in-process dev services: the start
// button, the real-name form, the server connection and the main scene.
inline const char* kBootScript =
    "expect-scene start\n"
    "wait-for StartBtn\n"
    "wait 0.5\n"
    "click StartBtn\n"
    "wait-for txtName 10\n"
    "type txtName 张三\n"
    "type txtId 11010519491231002X\n"
    "click btnSure\n"
    "wait-for UIManager 15\n"
    "expect-scene main\n";

// A new player's first entry is the guide (two buys, a merge that leaves a
// level-2 hero in cell 1, the withdrawal button), then the bonus and the
// sign-in panel, and any popup the battle opened meanwhile; each is closed.
inline const char* kCloseEntryPanels =
    "wait-for GuideBuyBtn 5\n"
    "click GuideBuyBtn\n"
    "wait 0.3\n"
    "click GuideBuyBtn\n"
    "wait 0.3\n"
    "drag MergeItem1 MergeItem2\n"
    "wait-for DrawButton 5\n"
    "click DrawButton\n"
    // The withdrawal panel, then the bonus and the sign-in panels as each follows.
    "close-panels 10\n"
    "wait 0.5\n"
    "close-panels 10\n"
    "wait 0.5\n"
    "close-panels 10\n"
    "wait 0.5\n";

}  // namespace frontend

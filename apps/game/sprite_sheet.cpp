/*
 * Draws the sprites of three atlases as a contact sheet and writes it as one PNG. Entries flattens
 * the atlases into a list of cells, padded so that titles and sprites start on new rows; Run cuts
 * the list into pages, builds each in a fresh world through BuildTile, captures it off-screen and
 * stacks the pictures. The same list then gives the counts and the names of sprites without art.
 */
#include "apps/game/sprite_sheet.h"

#include <algorithm>
#include <iostream>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/io/resources.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "game/app_entry.h"
#include "game/foundation/atlas_manager.h"
#include "game/scenes/sprite_looks.h"
#include "game/ui/layout.h"

namespace app {
namespace {

constexpr int kColumns = 6;
// Six columns by eight rows make 48 cells a page, 720 by 1216 units at the tile size below.
constexpr int kRows = 8;
constexpr glm::vec2 kTile{120.f, 152.f};
constexpr engine::Color kPage{0.13f, 0.11f, 0.16f, 1.f};
constexpr engine::Color kTileBack{0.22f, 0.19f, 0.26f, 1.f};
constexpr engine::Color kShapeMark{1.f, 0.7f, 0.25f, 1.f};

// One cell of the sheet: a catalogue's title or one of its sprites.
struct Entry {
    // A single space marks a filler cell that takes up a slot but draws nothing.
    std::string title;  // set for a title row
    std::string sprite;
    glm::vec2 size{0.f};
    bool hasArt = false;
};

std::vector<Entry> Entries() {
    std::vector<Entry> out;
    for (const char* name : {"UI", "Role", "Audit"}) {
        game::SpriteAtlas atlas = game::SpriteAtlas::Load(name);
        // The list length is a multiple of kColumns here, which puts the title in the first
        // column. An atlas of 8 sprites takes 18 cells: title and 5 fillers, then 8 sprites and 4
        // fillers.
        out.push_back(Entry{std::string("Atlas/") + name + " · " + std::to_string(atlas.sprites.size()), "", {}, false});
        // A title fills the rest of its row.
        while (out.size() % kColumns != 0) out.push_back(Entry{" ", "", {}, false});
        for (const game::Sprite& s : atlas.sprites)
            out.push_back(Entry{"", s.name, {static_cast<float>(s.width), static_cast<float>(s.height)},
                                !game::ArtPath(s.svg).empty()});
        while (out.size() % kColumns != 0) out.push_back(Entry{" ", "", {}, false});
    }
    return out;
}

void BuildTile(engine::GameObject* page, const Entry& e, int slot) {
    // Centres the grid on the page, with y growing upwards. Slot 0 lies at (-300, 532); slot 7,
    // second column of the second row, at (-180, 380).
    glm::vec2 centre{(static_cast<float>(slot % kColumns) - (kColumns - 1) / 2.f) * kTile.x,
                     ((kRows - 1) / 2.f - static_cast<float>(slot / kColumns)) * kTile.y};
    if (!e.title.empty()) {
        // A title sits in column 0 at x = -300; moving it 2.5 tiles right centres its page-wide
        // label at 0.
        if (e.title != " ")
            game::layout::Label("Title", page, centre + glm::vec2(2.5f * kTile.x, 0), {kTile.x * kColumns, 60},
                                e.title, 40, engine::colors::white)
                ->bold = true;
        return;
    }
    auto* tile = game::layout::Image(e.sprite, page, centre, kTile - glm::vec2(6.f), "", kTileBack);
    // The picture at its own proportions in a 104 x 104 box; small sprites at their size.
    glm::vec2 fit = e.size;
    // The leading 1 prevents enlarging, and the inner max avoids dividing by zero. 208 x 104 gets
    // k = 0.5 and becomes 104 x 52; 20 x 10 stays as it is.
    float k = std::min({1.f, 104.f / std::max(fit.x, 1.f), 104.f / std::max(fit.y, 1.f)});
    // Keeps tiny or very thin sprites visible: 4 x 4 is shown as 8 x 8.
    fit = glm::max(fit * k, glm::vec2(8.f));
    game::layout::Image("Picture", tile->gameObject(), {0, 18}, fit, e.sprite);
    game::layout::Label("Name", tile->gameObject(), {0, -50}, {kTile.x - 8, 22}, e.sprite, 13,
                        e.hasArt ? engine::colors::white : kShapeMark);
    if (!e.hasArt) game::layout::Label("Shape", tile->gameObject(), {0, -67}, {kTile.x - 8, 16}, "shape", 12, kShapeMark);
}

}  // namespace

bool SpriteSheet::Handles(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == "sprites"; }

int SpriteSheet::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    return Run(args, std::cout, std::cerr);
}

int SpriteSheet::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string sheet, assets = PROJECT_ASSETS_DIR;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last without its value falls through to the usage message.
        if (args[i] == "--sheet" && i + 1 < args.size()) sheet = args[++i];
        else if (args[i] == "--assets" && i + 1 < args.size()) assets = args[++i];
        else {
            err << "usage: game sprites --sheet FILE [--assets DIR]\n";
            return 2;
        }
    }
    if (sheet.empty()) {
        err << "usage: game sprites --sheet FILE [--assets DIR]\n";
        return 2;
    }
    engine::World::Reset();
    engine::Engine::Install();
    // The root must be set before Entries loads the atlases.
    engine::Resources::SetRoot(assets);
    std::vector<Entry> entries = Entries();

    engine::Renderer renderer;
    renderer.SetSpriteResolver(game::LookUpSprite);
    if (!renderer.OpenOffscreen()) {
        err << "sprites: no off-screen picture\n";
        return 1;
    }
    // Pages of the reference size, one under the other on the sheet.
    const size_t perPage = kColumns * kRows;
    engine::RgbaImage whole;
    for (size_t first = 0; first < entries.size(); first += perPage) {
        // Clears the previous page's objects, which would otherwise show up in the next capture.
        // The entries are plain data and survive the reset.
        engine::World::Reset();
        engine::Engine::Install();
        auto* page = game::layout::Image("Sheet", nullptr, {0, 0}, game::layout::kScreen, "", kPage);
        for (size_t i = first; i < std::min(entries.size(), first + perPage); ++i)
            BuildTile(page->gameObject(), entries[i], static_cast<int>(i - first));
        engine::RgbaImage shot = renderer.Capture();
        if (shot.pixels.empty()) {
            err << "sprites: the page was not drawn\n";
            return 1;
        }
        // Appending pixels puts one page under another only because the pages share a width; the
        // height grows with each.
        whole.width = shot.width;
        whole.height += shot.height;
        whole.pixels.insert(whole.pixels.end(), shot.pixels.begin(), shot.pixels.end());
    }
    engine::World::Reset();
    if (!engine::WritePng(sheet, whole)) return 1;

    size_t sprites = 0, shapes = 0;
    for (const Entry& e : entries) {
        // Titles and fillers have no sprite name and are left out of the counts.
        if (e.sprite.empty()) continue;
        ++sprites;
        if (!e.hasArt) {
            ++shapes;
            out << "shape: " << e.sprite << "\n";
        }
    }
    out << "sprites: " << sprites << " sprites, " << sprites - shapes << " with a picture, " << shapes
        << " drawn as shapes, on " << sheet << "\n";
    return 0;
}

}  // namespace app

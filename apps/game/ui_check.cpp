#include "apps/game/ui_check.h"

#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/world.h"
#include "engine/render/font_finder.h"
#include "engine/sys/format.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/app_entry.h"
#include "game/scenes/panel_catalogue.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

using Rect = engine::Transform::Rect;

// Allowed slack in reference units: anti-aliasing and rounding of a box.
constexpr float kSlack = 3.f;
constexpr Rect kScreen{{-360.f, -640.f}, {360.f, 640.f}};

Rect Intersect(const Rect& a, const Rect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}
bool Overlap(const Rect& a, const Rect& b) {
    Rect i = Intersect(a, b);
    return i.max.x - i.min.x > kSlack && i.max.y - i.min.y > kSlack;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}
bool IsAncestor(const engine::GameObject* a, const engine::GameObject* of) {
    for (const engine::GameObject* o = of; o; o = o->parent())
        if (o == a) return true;
    return false;
}
std::string Blank(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// The frames whose edge is a drawn rim (a wooden border), by sprite: how much
// of the picture's width and height each rim takes, left, top, right, bottom.
// The frame pictures stretch, so the rims stretch with them.
struct Rim {
    const char* sprite;
    float left, top, right, bottom;
};
constexpr Rim kRims[] = {
    {"panel_bg", 16.f / 600.f, 16.f / 500.f, 16.f / 600.f, 24.f / 500.f},
};
const Rim* RimOf(const std::string& sprite) {
    for (const Rim& rim : kRims)
        if (sprite == rim.sprite) return &rim;
    return nullptr;
}

// Where words fit on a picture: a pill (a tip's or a bubble's background) is
// round at its ends, by half its height, so a quarter of its height is lost at
// each end at the height of a text's lines.
Rect Usable(const engine::Image& image, const Rect& r) {
    if (image.sprite != "tips_bg") return r;
    float inset = (r.max.y - r.min.y) * 0.25f;
    return {{r.min.x + inset, r.min.y}, {r.max.x - inset, r.max.y}};
}

// A line's glyphs without the line gap above and below them.
Rect Glyphs(const Rect& ink) {
    float gap = (ink.max.y - ink.min.y) * 0.15f;
    return {{ink.min.x, ink.min.y + gap}, {ink.max.x, ink.max.y - gap}};
}

// "1." or "2、" at the start of a line, and the word after its blank: what a
// word wrap keeps on the number's line.
bool ListNumberAndNextWord(const std::string& line, std::string& number, std::string& word) {
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0 || i >= line.size()) return false;
    if (line[i] == '.') ++i;
    else if (line.compare(i, 3, "、") == 0) i += 3;
    else return false;
    number = line.substr(0, i);
    size_t start = line.find_first_not_of(' ', i);
    if (start == i || start == std::string::npos) return false;
    size_t end = line.find(' ', start);
    word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

struct Shown {
    const engine::GameObject* obj = nullptr;
    std::string path;
    std::string text;
    Rect box, ink;
    int order = 0;  // drawn after every lower one
};

// Something of the object or of its shown children is drawn.
bool DrawsSomething(const engine::GameObject& obj) {
    if (!obj.activeSelf()) return false;
    for (const engine::Image* image : obj.GetComponents<engine::Image>())
        if (image->enabled() && image->color.a > 0.01f) return true;
    if (const auto* text = obj.GetComponent<engine::Text>();
        text && text->enabled() && text->color.a > 0.01f && !text->text.empty())
        return true;
    for (const auto& child : obj.children())
        if (DrawsSomething(*child)) return true;
    return false;
}

// A button's pressed and disabled looks. A usable button sinks under the
// finger, which needs the tap at its centre to reach it and not something
// drawn over it; the disabled look (greyed, Atlas and Button state of the ui
// layer) is worn exactly when the button cannot be used.
template <class Fault>
void CheckButtonLook(const engine::GameObject& obj, const engine::Button& button, const engine::Image& image,
                     const Rect& box, const Rect& clip, Fault&& fault) {
    glm::vec2 centre = box.center();
    if (!Inside(Rect{centre, centre}, clip)) return;  // scrolled away or cut: not tappable there
    bool usable = !button.LooksDisabled();
    if (usable) {
        const engine::GameObject* hit = engine::EventSystem::Raycast(centre);
        // A layer laid over the whole button on purpose (the guide, the input
        // mask while a video plays, a help sheet) holds it back; it is not a look.
        bool underLayer = hit && hit != &obj && Inside(box, hit->transform().WorldRect());
        if (engine::EventSystem::ClickTarget(centre) != &obj && !underLayer) {
            fault(obj.path(), std::string("button has no pressed look: a tap at its centre lands on ") +
                                  (hit ? hit->path() : std::string("nothing")));
        }
        if (image.gray) fault(obj.path(), "button looks disabled (greyed) but can be used");
    } else if (!image.gray) {
        fault(obj.path(), std::string("button cannot be used now (") +
                              (button.interactable ? "unusable" : "not interactable") +
                              ") but shows no disabled look (not greyed)");
    }
}

}  // namespace

struct UiCheck::Font {
    TTF_Font* font = nullptr;
    bool started = false;
    ~Font() {
        if (font) TTF_CloseFont(font);
        if (started) TTF_Quit();
    }
    // The size the renderer draws the text at: wrapped at wrap pixels (0: at line breaks only).
    glm::vec2 Measure(const std::string& text, int px, bool bold, int wrap) {
        if (!font || text.empty()) return glm::vec2(0.f);
        TTF_SetFontSize(font, std::clamp(px, 4, 400));
        TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0, wrap)));
        if (!s) return glm::vec2(0.f);
        glm::vec2 size(static_cast<float>(s->w), static_cast<float>(s->h));
        SDL_FreeSurface(s);
        return size;
    }
};

UiCheck::UiCheck() : font_(std::make_unique<Font>()) {
    if (!TTF_WasInit()) font_->started = TTF_Init() == 0;
    std::string path = engine::FindTextFont();
    if (!path.empty()) font_->font = TTF_OpenFontIndex(path.c_str(), 28, 0);
    if (font_->font) TTF_SetFontHinting(font_->font, TTF_HINTING_LIGHT);
}

UiCheck::~UiCheck() = default;

std::vector<std::string> UiCheck::CheckScreen() {
    std::vector<const engine::GameObject*> roots;
    const engine::GameObject* tipsRoot = nullptr;
    auto* ui = game::UIManager::Instance();
    if (game::UIBase* top = ui ? ui->CurrentUI() : nullptr) {
        roots.push_back(top->gameObject());
        // A passing tip is drawn over the panel.
        if (auto* tips = game::TipsView::Instance()) roots.push_back(tipsRoot = tips->gameObject());
    } else {
        for (const auto& r : engine::World::Roots()) roots.push_back(r.get());
    }

    std::vector<std::string> faults;
    std::vector<Shown> texts, buttons, covers;
    std::set<std::string> seen;
    auto fault = [&](const std::string& path, const std::string& what) {
        std::string line = path + ": " + what;
        if (seen.insert(line).second) faults.push_back(line);
    };

    // Every visible object, with the clip of the masks above it.
    // Inside a scrolled list a mask cuts what is scrolled away on purpose.
    struct Frame {
        const engine::GameObject* obj;
        Rect inner;
    };
    std::vector<Frame> frames;  // the framed pictures above the object walked
    int drawOrder = 0;
    std::optional<Rect> strip;  // the view of a sideways strip the walk is in
    bool overlay = false;       // walking the tip drawn over the panel: it hides nothing, it is a fault
    auto walk = [&](auto&& self, const engine::GameObject& obj, Rect clip, float alpha, bool scrolled,
                    bool locked) -> void {
        if (!obj.activeSelf()) return;
        const engine::Transform& t = obj.transform();
        Rect box = t.WorldRect();
        if (auto* g = obj.GetComponent<engine::CanvasGroup>(); g && g->enabled()) {
            alpha *= g->alpha;
            locked = locked || !g->interactable;
        }
        if (alpha <= 0.01f) return;
        if (auto* m = obj.GetComponent<engine::RectMask>(); m && m->enabled()) {
            clip = Intersect(clip, box);
            // A list's view ends inside the frame it is on, not on its rim.
            for (const Frame& frame : frames)
                if (!Inside(box, frame.inner)) fault(obj.path(), "list view runs onto the rim of the frame " + frame.obj->path());
        }
        if (auto* sr = obj.GetComponent<engine::ScrollRect>(); sr && sr->enabled()) {
            scrolled = true;
            // A strip scrolled sideways (tabs) shows whole items at rest.
            if (sr->horizontal && !sr->vertical) strip = Intersect(clip, box);
        }
        for (const engine::Image* image : obj.GetComponents<engine::Image>()) {
            if (!image->enabled() || image->sprite.empty() || image->color.a * alpha <= 0.01f) continue;
            auto look = game::LookUpSprite(image->sprite);
            if (!look) fault(obj.path(), "sprite " + image->sprite + " is in no catalogue");
            else if (look->art.empty()) fault(obj.path(), "sprite " + image->sprite + " drawn as a shape");
        }
        if (const auto* text = obj.GetComponent<engine::Text>();
            text && text->enabled() && text->color.a * alpha > 0.01f &&
            text->text.find_first_not_of(" \n") != std::string::npos) {
            float scale = t.size.y > 0.f ? (box.max.y - box.min.y) / t.size.y : 1.f;
            float boxW = box.max.x - box.min.x, boxH = box.max.y - box.min.y;
            int px = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
            int wrap = boxW >= static_cast<float>(px) ? static_cast<int>(boxW) : 0;
            glm::vec2 size = font_->Measure(text->text, px, text->bold, wrap);
            if (size.x > 0.f) {
                glm::vec2 c = box.center();
                if (boxW > 0.f && text->alignment == engine::Text::Align::Left) c.x = box.min.x + size.x / 2;
                if (boxW > 0.f && text->alignment == engine::Text::Align::Right) c.x = box.max.x - size.x / 2;
                Rect ink{c - size / 2.f, c + size / 2.f};
                std::string quoted = "text \"" + Blank(text->text) + "\"";
                if (size.x > boxW + kSlack || size.y > boxH + kSlack)
                    fault(obj.path(), quoted + " overflows its box (" + engine::Format("{0}x{1} in {2}x{3}",
                          static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(boxW),
                          static_cast<int>(boxH)) + ")");
                Rect shown = Intersect(ink, clip);
                bool visible = shown.max.x > shown.min.x && shown.max.y > shown.min.y;
                if (!Inside(ink, clip) && !scrolled)
                    fault(obj.path(), quoted + " is cut by " + (Inside(ink, kScreen) ? "a mask" : "the screen's edge"));
                if (strip && visible && (ink.min.x < strip->min.x - kSlack || ink.max.x > strip->max.x + kSlack))
                    fault(obj.path(), quoted + " is cut by the end of its strip");
                // A text on a picture (a bubble, a frame, a badge) stays on it:
                // the picture it is a child of, or one drawn just before it
                // under the text's middle and at least as wide as its box (a
                // bubble beside its words).
                const engine::GameObject* holder = obj.parent();
                const engine::Image* under = holder ? holder->GetComponent<engine::Image>() : nullptr;
                Rect picture = holder ? holder->transform().WorldRect() : box;
                bool onPicture = under && under->enabled() && under->color.a > 0.01f;
                Rect usable = onPicture ? Usable(*under, picture) : picture;
                if (!onPicture && holder) {
                    for (const auto& sibling : holder->children()) {
                        if (sibling.get() == &obj) break;
                        const auto* image = sibling->GetComponent<engine::Image>();
                        if (!sibling->activeSelf() || !image || !image->enabled() || image->color.a <= 0.01f)
                            continue;
                        Rect r = sibling->transform().WorldRect();
                        if (Inside(Rect{box.center(), box.center()}, r) && box.max.x - box.min.x <= r.max.x - r.min.x) {
                            onPicture = true;
                            picture = r;
                            usable = Usable(*image, r);
                        }
                    }
                }
                if (onPicture && !Inside(ink, usable)) fault(obj.path(), quoted + " runs past the picture it is on");
                if (onPicture && visible && !scrolled && !Inside(picture, kScreen))
                    fault(obj.path(), quoted + " is on a picture that runs past the screen's edge");
                // Nor does a text lie on a frame's drawn rim.
                for (const Frame& frame : frames)
                    if (visible && !Inside(Glyphs(shown), frame.inner))
                        fault(obj.path(), quoted + " lies on the rim of the frame " + frame.obj->path());
                // A word wrap that leaves a list's number alone on its line.
                if (wrap > 0) {
                    std::istringstream lines(text->text);
                    for (std::string line, number, word; std::getline(lines, line);)
                        if (ListNumberAndNextWord(line, number, word) &&
                            font_->Measure(number + " " + word, px, text->bold, 0).x > static_cast<float>(wrap))
                            fault(obj.path(), quoted + " leaves \"" + number + "\" alone on a line");
                }
                if (visible) texts.push_back({&obj, obj.path(), text->text, box, shown, ++drawOrder});
            }
        }
        if (const auto* b = obj.GetComponent<engine::Button>(); b && b->enabled()) {
            const auto* g = obj.GetComponent<engine::Image>();
            float area = (box.max.x - box.min.x) * (box.max.y - box.min.y);
            // A button that is drawn and smaller than half the screen (not a tap-anywhere backdrop).
            bool drawn = g && g->enabled() && g->color.a > 0.01f;
            Rect shown = Intersect(box, clip);
            if (strip && shown.max.x > shown.min.x && shown.max.y > shown.min.y &&
                (box.min.x < strip->min.x - kSlack || box.max.x > strip->max.x + kSlack))
                fault(obj.path(), "button cut by the end of its strip");
            if (drawn && area < 720.f * 1280.f / 2.f) {
                buttons.push_back({&obj, obj.path(), "", box, Intersect(box, clip), ++drawOrder});
                if (!locked) CheckButtonLook(obj, *b, *g, box, clip, fault);
            } else if (!drawn && !locked && area < 720.f * 1280.f / 2.f && !b->LooksDisabled() &&
                       Inside(Rect{box.center(), box.center()}, clip) && !DrawsSomething(obj)) {
                // A tap area over a picture that is not its own: the picture does not sink.
                fault(obj.path(), "button has no pressed look: nothing of it is drawn");
            }
        }
        // An opaque picture hides what was drawn before it under it (the guide's
        // button over the buy button, a help sheet over its window's list).
        if (const auto* image = obj.GetComponent<engine::Image>();
            !overlay && image && image->enabled() && image->color.a * alpha >= 0.99f)
            covers.push_back({&obj, obj.path(), "", box, Intersect(box, clip), ++drawOrder});
        size_t framesAbove = frames.size();
        std::optional<Rect> stripAbove = strip;
        if (const auto* image = obj.GetComponent<engine::Image>();
            image && image->enabled() && image->color.a * alpha > 0.01f)
            if (const Rim* rim = RimOf(image->sprite)) {
                float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
                frames.push_back({&obj, {{box.min.x + rim->left * w, box.min.y + rim->bottom * h},
                                         {box.max.x - rim->right * w, box.max.y - rim->top * h}}});
            }
        for (const auto& child : obj.children()) self(self, *child, clip, alpha, scrolled, locked);
        frames.resize(framesAbove);
        strip = stripAbove;
    };
    for (const engine::GameObject* root : roots) {
        overlay = root == tipsRoot;
        walk(walk, *root, kScreen, 1.f, false, false);
    }

    auto hidden = [&](const Shown& s) {
        for (const Shown& c : covers)
            if (c.order > s.order && !IsAncestor(c.obj, s.obj) && Inside(s.ink, c.ink)) return true;
        return false;
    };
    std::erase_if(texts, hidden);
    std::erase_if(buttons, hidden);
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Shown &a = texts[i], &b = texts[j];
            // An outline or shadow is the same text drawn again just beside it.
            if (a.text == b.text) continue;
            if (Overlap(a.ink, b.ink))
                fault(a.path, "text \"" + Blank(a.text) + "\" overlaps text \"" + Blank(b.text) + "\" of " + b.path);
        }
        for (const Shown& button : buttons) {
            const Shown& a = texts[i];
            if (IsAncestor(button.obj, a.obj) || IsAncestor(a.obj, button.obj)) continue;
            if (Overlap(a.ink, button.ink) && !Inside(a.ink, button.ink))
                fault(a.path, "text \"" + Blank(a.text) + "\" lies partly over the button " + button.path);
        }
    }
    return faults;
}

bool UiCommand::Handles(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == "ui"; }

namespace {

// A player far into the game: long balances and large counts in every box.
constexpr const char* kLateRecord[][2] = {
    {"Money", "8686200"},   {"Yuanbao", "868620"}, {"Gold", "123456789"}, {"Energy", "100"},
    {"AdCoin", "86862"},    {"FhCoin", "86862"},   {"GameLevel", "286"},  {"PlayerLevel", "58"},
    {"Level", "60"},        {"PigLevel", "5"},     {"Exp", "868620"},     {"TotalADCount", "8686"},
    {"YuanbaoAdCount", "86"}, {"BossRedPocketList", "[8686, 5000]"},
};

// Every panel of the catalogue that this mode has, opened bare and checked.
std::string EveryPanel(bool audit) {
    std::string s;
    for (const game::PanelEntry& entry : game::PanelCatalogue()) {
        if (!game::PanelBuilderFor(entry, audit)) continue;
        s += std::string("open-panel ") + entry.name + "\nwait 1\ncheck-ui\nreturn-home\nwait 0.5\n";
    }
    return s;
}

}  // namespace

std::string UiCommand::CheckScript(bool audit) {
    std::string s =
        "expect-scene start\n"
        "wait-for StartBtn\n"
        "wait 0.5\n"
        "click StartBtn\n";
    if (!audit)
        s += "wait-for txtName 10\n"
             "type txtName 张三\n"
             "type txtId 11010519491231002X\n"
             "click btnSure\n";
    // The guide, looked at in each of its steps.
    s += "wait-for UIManager 15\n"
         "expect-scene main\n"
         "wait-for GuideBuyBtn 5\n"
         "wait 0.5\ncheck-ui\n"
         "click GuideBuyBtn\n"
         "wait 0.3\ncheck-ui\n"
         "click GuideBuyBtn\n"
         "wait 0.3\ncheck-ui\n"
         "drag MergeItem1 MergeItem2\n"
         "wait 1\ncheck-ui\n";
    if (!audit) s += "click DrawButton\nwait 1\n";
    s += "close-panels 10\nwait 0.5\nclose-panels 10\nwait 0.5\nclose-panels 10\nwait 0.5\n"
         "check-ui\n";
    s += EveryPanel(audit);
    // Popups as the game opens them, through their opening seconds (a held-back
    // button's countdown, the button coming).
    for (const game::PanelSample& sample : game::PanelSamples()) {
        const game::PanelEntry* entry = nullptr;
        for (const game::PanelEntry& e : game::PanelCatalogue())
            if (std::string(e.name) == sample.panel) entry = &e;
        if (!entry || !game::PanelBuilderFor(*entry, audit)) continue;
        s += std::string("open-panel ") + sample.panel + " " + sample.name + "\ncheck-ui 3.5\nreturn-home\nwait 0.5\n";
    }
    // What the player's taps bring up over a panel: a failed video's tip, the
    // orchard's rules, a refused withdrawal's tip.
    if (!audit)
        s += "open-panel ui_getmoney double\nwait 3\nad fail\nclick AdDoubleGetBtn\ncheck-ui 2.5\n"
             "return-home\nwait 0.5\n";
    s += "open-panel ui_bonus\nwait 1\nclick tipBtn\nwait 0.5\ncheck-ui\nreturn-home\nwait 0.5\n";
    if (!audit) s += "open-panel ui_withdraw\nwait 3\nclick GetMoneyBtn\ncheck-ui 2.5\nreturn-home\nwait 2\n";
    // The same screens far into the game.
    for (const auto& member : kLateRecord) s += std::string("player ") + member[0] + " " + member[1] + "\n";
    s += "wait 0.5\ncheck-ui\n";
    s += EveryPanel(audit);
    // The boss's red packet pays what the record holds: opened with one waiting.
    if (!audit) s += "open-panel ui_getbossmoney\ncheck-ui 3.5\nreturn-home\nwait 0.5\n";
    return s;
}

int UiCommand::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets;
    bool check = args.size() >= 2 && args[1] == "check";
    for (size_t i = 2; check && i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) assets = args[++i];
        else check = false;
    }
    if (!check) {
        std::cerr << "usage: game ui check [--assets DIR]\n";
        return 2;
    }
    std::error_code ec;
    std::string base = (std::filesystem::temp_directory_path(ec) / "mergedefence-ui-XXXXXX").string();
    if (!::mkdtemp(base.data())) {
        std::cerr << "game: cannot make a folder for the check in the temporary directory\n";
        return 2;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) self = argv[0];
    int found = 0;
    bool broken = false;
    for (bool audit : {false, true}) {
        const std::string mode = audit ? "review" : "normal";
        std::string script = base + "/" + mode + ".txt";
        std::ofstream(script) << CheckScript(audit);
        std::string command = "'" + self + "' --headless --seed 1" + (audit ? " --audit" : "") + " --data-dir '" +
                              base + "/" + mode + "' --script '" + script + "'" +
                              (assets.empty() ? "" : " --assets '" + assets + "'") + " 2>&1";
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return 2;
        std::string output;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
        int status = pclose(pipe);
        std::istringstream lines(output);
        const std::string mark = "ui check: ";
        std::set<std::string> printed;
        for (std::string line; std::getline(lines, line);) {
            size_t at = line.find(mark);
            if (at == std::string::npos || !printed.insert(line.substr(at)).second) continue;
            std::cout << mode << ": " << line.substr(at + mark.size()) << '\n';
            ++found;
        }
        if (status != 0) {
            broken = true;
            std::cerr << "game ui check: the " << mode << " run failed:\n" << output;
        }
    }
    std::filesystem::remove_all(base, ec);
    if (found == 0 && !broken) std::cout << "ui: no problems on the hub or any panel in either mode\n";
    return found > 0 || broken ? 1 : 0;
}

}  // namespace app

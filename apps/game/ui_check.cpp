#include "apps/game/ui_check.h"

#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/core/world.h"
#include "engine/render/font_finder.h"
#include "engine/sys/format.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/app_entry.h"
#include "game/scenes/panel_catalogue.h"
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

struct Shown {
    const engine::GameObject* obj = nullptr;
    std::string path;
    std::string text;
    Rect box, ink;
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
        if (engine::EventSystem::ClickTarget(centre) != &obj) {
            const engine::GameObject* hit = engine::EventSystem::Raycast(centre);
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
    auto* ui = game::UIManager::Instance();
    if (game::UIBase* top = ui ? ui->CurrentUI() : nullptr) roots.push_back(top->gameObject());
    else
        for (const auto& r : engine::World::Roots()) roots.push_back(r.get());

    std::vector<std::string> faults;
    std::vector<Shown> texts, buttons;
    std::set<std::string> seen;
    auto fault = [&](const std::string& path, const std::string& what) {
        std::string line = path + ": " + what;
        if (seen.insert(line).second) faults.push_back(line);
    };

    // Every visible object, with the clip of the masks above it.
    // Inside a scrolled list a mask cuts what is scrolled away on purpose.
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
        if (auto* m = obj.GetComponent<engine::RectMask>(); m && m->enabled()) clip = Intersect(clip, box);
        if (auto* sr = obj.GetComponent<engine::ScrollRect>(); sr && sr->enabled()) scrolled = true;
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
                // A text on a picture (a bubble, a frame, a badge) stays on it.
                const engine::GameObject* holder = obj.parent();
                const engine::Image* under = holder ? holder->GetComponent<engine::Image>() : nullptr;
                if (under && under->enabled() && under->color.a > 0.01f && !Inside(ink, holder->transform().WorldRect()))
                    fault(obj.path(), quoted + " runs past the picture it is on");
                if (visible) texts.push_back({&obj, obj.path(), text->text, box, shown});
            }
        }
        if (const auto* b = obj.GetComponent<engine::Button>(); b && b->enabled()) {
            const auto* g = obj.GetComponent<engine::Image>();
            float area = (box.max.x - box.min.x) * (box.max.y - box.min.y);
            // A button that is drawn and smaller than half the screen (not a tap-anywhere backdrop).
            bool drawn = g && g->enabled() && g->color.a > 0.01f;
            if (drawn && area < 720.f * 1280.f / 2.f) {
                buttons.push_back({&obj, obj.path(), "", box, Intersect(box, clip)});
                if (!locked) CheckButtonLook(obj, *b, *g, box, clip, fault);
            } else if (!drawn && !locked && area < 720.f * 1280.f / 2.f && !b->LooksDisabled() &&
                       Inside(Rect{box.center(), box.center()}, clip) && !DrawsSomething(obj)) {
                // A tap area over a picture that is not its own: the picture does not sink.
                fault(obj.path(), "button has no pressed look: nothing of it is drawn");
            }
        }
        for (const auto& child : obj.children()) self(self, *child, clip, alpha, scrolled, locked);
    };
    for (const engine::GameObject* root : roots) walk(walk, *root, kScreen, 1.f, false, false);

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
    s += "wait-for UIManager 15\n"
         "expect-scene main\n"
         "wait-for GuideBuyBtn 5\n"
         "click GuideBuyBtn\n"
         "wait 0.3\n"
         "click GuideBuyBtn\n"
         "wait 0.3\n"
         "drag MergeItem1 MergeItem2\n"
         "wait 1\n";
    if (!audit) s += "click DrawButton\nwait 1\n";
    s += "close-panels 10\nwait 0.5\nclose-panels 10\nwait 0.5\nclose-panels 10\nwait 0.5\n"
         "check-ui\n";
    for (const game::PanelEntry& entry : game::PanelCatalogue()) {
        if (!game::PanelBuilderFor(entry, audit)) continue;
        s += std::string("open-panel ") + entry.name + "\nwait 1\ncheck-ui\nreturn-home\nwait 0.5\n";
    }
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
        for (std::string line; std::getline(lines, line);) {
            size_t at = line.find(mark);
            if (at == std::string::npos) continue;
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

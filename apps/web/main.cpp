// The game in a browser page. The page's file system has the content under
// /assets (packed beside the page) and the player's data under /data, a
// folder kept in the browser's IndexedDB. The game talks to the services that
// served the page (same origin). Frames come from the browser
// (requestAnimationFrame); after each frame the preference store commits what
// the frame set, and each commit is written back to the browser's storage.
//
// The page asks the game through the exported web_* functions (its own
// figures, and where an object is drawn, for the page's test driver).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "apps/game/game_app.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/io/browser_storage.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/io/prefs_writer.h"
#include "engine/ui/event_system.h"
#include "game/app_entry.h"

namespace {

constexpr const char* kDataDir = "/data";

struct Page {
    std::unique_ptr<app::GameApp> game;
    double lastFrame = 0;
    double loadedAt = 0;       // the game started (ms since the page opened)
    double mainSceneAt = -1;   // the first frame of the main scene was drawn
    std::vector<float> frameMs;  // the work of each frame, newest last (bounded)
    long frames = 0;
    std::string answer;  // the text handed back by the last web_* call
};
Page& P() {
    static Page page;
    return page;
}

// clang-format off
EM_JS(char*, page_origin, (), {
    return allocateUTF8(location.origin);
});
// clang-format on

void Tick() {
    Page& p = P();
    const double start = emscripten_get_now();
    float dt = static_cast<float>(std::clamp((start - p.lastFrame) / 1000.0, 0.0, 0.1));
    p.lastFrame = start;
    p.game->Frame(dt);
    // Inline commits: what this frame set reaches the file, then the browser's storage.
    engine::PlayerPrefs::Flush();
    const double end = emscripten_get_now();
    ++p.frames;
    if (p.frameMs.size() >= 4096) p.frameMs.erase(p.frameMs.begin(), p.frameMs.begin() + 2048);
    p.frameMs.push_back(static_cast<float>(end - start));
    if (p.mainSceneAt < 0 && engine::World::ActiveScene() == "main") {
        p.mainSceneAt = end;
        emscripten_log(EM_LOG_CONSOLE, "web: first frame of the main scene %.0f ms after the page opened", end);
    }
    if (p.game->Over()) {
        emscripten_cancel_main_loop();
        int status = p.game->Finish();
        emscripten_log(EM_LOG_CONSOLE, "web: the game ended with status %d", status);
    }
}

void StartGame(bool stored) {
    Page& p = P();
    app::GameOptions options;
    options.dataDir = kDataDir;
    char* origin = page_origin();
    options.serverUrl = origin;
    free(origin);
    if (!stored) emscripten_log(EM_LOG_CONSOLE, "web: progress is kept for this session only");
    p.game = std::make_unique<app::GameApp>(std::move(options));
    if (!p.game->Start()) {
        emscripten_log(EM_LOG_ERROR, "web: the game did not start (status %d)", p.game->StartStatus());
        return;
    }
    p.loadedAt = emscripten_get_now();
    p.lastFrame = p.loadedAt;
    // 0 frames a second: the browser's own pace (requestAnimationFrame).
    emscripten_set_main_loop(Tick, 0, 0);
}

const char* Answer(std::string text) {
    P().answer = std::move(text);
    return P().answer.c_str();
}

}  // namespace

extern "C" {

// The page's figures as JSON: scene, frames, when the main scene was first
// drawn, the median frame work, the store's and the browser storage's state.
EMSCRIPTEN_KEEPALIVE const char* web_state() {
    Page& p = P();
    std::vector<float> sorted = p.frameMs;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    engine::PrefsStatus prefs = engine::PlayerPrefs::Status();
    engine::json::Json j = {
        {"scene", engine::World::ActiveScene()},
        {"frames", p.frames},
        {"mainSceneAtMs", p.mainSceneAt},
        {"medianFrameMs", median},
        {"prefsPending", prefs.pending},
        {"prefsCommits", prefs.commits},
        {"storageWriting", engine::BrowserStorage::Writing()},
        {"storageWrites", engine::BrowserStorage::Writes()},
        {"storageFailures", engine::BrowserStorage::Failures()},
    };
    return Answer(j.dump());
}

// Where the named object (a name or a path, as scripts name them) is drawn:
// its centre in window pixels, or {"found":false}; active is its state in the scene.
EMSCRIPTEN_KEEPALIVE const char* web_object(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    if (!o) return Answer(R"({"found":false})");
    glm::vec2 centre = engine::Screen::WorldToScreen(o->transform().WorldRect().center());
    engine::json::Json j = {{"found", true},
                            {"active", o->activeInHierarchy()},
                            {"x", centre.x},
                            {"y", centre.y},
                            {"width", engine::Screen::width},
                            {"height", engine::Screen::height}};
    return Answer(j.dump());
}

// The player's record as the game holds it (JSON), "{}" before it is loaded.
EMSCRIPTEN_KEEPALIVE const char* web_record() { return Answer(game::DumpPlayerRecord()); }

}  // extern "C"

int main() {
    // No threads in a page: the store commits inside PlayerPrefs::Flush, after every frame.
    engine::prefs::PrefsWriter::CommitInline(true, [] { engine::BrowserStorage::Persist(); });
    // The game starts once the browser has handed back what it kept.
    engine::BrowserStorage::Mount(kDataDir, StartGame);
    return 0;
}

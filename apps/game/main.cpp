#include <cstdio>

#include "engine/sys/log.h"
#include "game/data/save_tool.h"

int main(int argc, char** argv) {
    // Operator commands that look into a save ("prefs ...", "save ...") run before anything else.
    if (game::SaveTool::Handles(argc, argv)) return game::SaveTool::Run(argc, argv);
    engine::Log::Info("game: starting");
    return 0;
}

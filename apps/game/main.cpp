#include <cstdio>

#include "apps/game/game_app.h"
#include "apps/game/options.h"
#include "apps/game/report_command.h"
#include "apps/game/sprite_sheet.h"
#include "apps/game/tables_command.h"
#include "apps/game/ui_check.h"
#include "game/data/save_tool.h"

int main(int argc, char** argv) {
    // Operator commands that look into a save ("prefs ...", "save ...") run before anything else.
    if (game::SaveTool::Handles(argc, argv)) return game::SaveTool::Run(argc, argv);
    // The designers' contact sheet of every sprite.
    if (app::SpriteSheet::Handles(argc, argv)) return app::SpriteSheet::Run(argc, argv);
    // The designers' check of the tables and string tables.
    if (app::TablesCommand::Handles(argc, argv)) return app::TablesCommand::Run(argc, argv);
    // The layout check of the hub and every panel.
    if (app::UiCommand::Handles(argc, argv)) return app::UiCommand::Run(argc, argv);
    // The designers' economy report of many autoplay players.
    if (app::ReportCommand::Handles(argc, argv)) return app::ReportCommand::Run(argc, argv);

    app::GameOptions options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    app::GameApp game(std::move(options));
    return game.Run();
}

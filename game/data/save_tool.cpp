#include "game/data/save_tool.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/sys/format.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"

namespace game {
namespace {

constexpr const char* kUsage =
    "usage: game prefs list --data-dir DIR\n"
    "       game prefs get KEY --data-dir DIR\n"
    "       game save show --data-dir DIR [--assets DIR]\n";

struct Options {
    std::vector<std::string> words;  // command words and operands
    std::string dataDir;
    std::string assetsDir;
};

std::optional<Options> Parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& flag, std::string& into) {
            if (a == flag) {
                if (i + 1 >= args.size()) return false;
                into = args[++i];
                return true;
            }
            if (a.rfind(flag + "=", 0) == 0) {
                into = a.substr(flag.size() + 1);
                return true;
            }
            return false;
        };
        if (value("--data-dir", o.dataDir) || value("--assets", o.assetsDir)) continue;
        if (a.rfind("--", 0) == 0) {
            err << "unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        }
        o.words.push_back(a);
    }
    if (o.dataDir.empty()) {
        err << "--data-dir is required\n" << kUsage;
        return std::nullopt;
    }
    return o;
}

// Opens the store of an existing save only: a mistyped folder must not get a new,
// empty store.
bool OpenStore(const std::string& dir, std::ostream& err) {
    std::filesystem::path file = std::filesystem::path(dir) / "prefs.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "no preference store at " << file.string() << "\n";
        return false;
    }
    engine::PlayerPrefs::Open(dir);
    if (engine::PlayerPrefs::InMemory()) {
        err << "cannot open " << file.string() << "\n";
        return false;
    }
    return true;
}

int PrefsGet(const std::string& key, std::ostream& out, std::ostream& err) {
    if (!engine::PlayerPrefs::HasKey(key)) {
        err << "no key " << key << "\n";
        return 1;
    }
    // The store keeps one type per key and answers the default for another type, so
    // the type shows as the one read that does not depend on the default.
    static const std::string kMissing("\x01\x02missing");
    std::string text = engine::PlayerPrefs::GetString(key, kMissing);
    if (text != kMissing) {
        out << text << "\n";
    } else if (engine::PlayerPrefs::GetInt(key, 0) == engine::PlayerPrefs::GetInt(key, 1)) {
        out << engine::PlayerPrefs::GetInt(key) << "\n";
    } else {
        out << engine::FloatText(engine::PlayerPrefs::GetFloat(key)) << "\n";
    }
    return 0;
}

// The record under key as JSON: null when absent, nothing (reported) when unreadable.
std::optional<engine::json::Json> ShowRecord(const ICryption& cipher, const char* key,
                                             std::ostream& err) {
    if (!engine::PlayerPrefs::HasKey(key)) return engine::json::Json(nullptr);
    try {
        std::string json = DataManager::DecryptRecord(cipher, engine::PlayerPrefs::GetString(key));
        std::string error;
        std::optional<engine::json::Json> doc = engine::json::Parse(json, &error);
        if (doc) return doc;
        err << key << ": deciphered text is not JSON: " << error << "\n";
    } catch (const std::exception& e) {
        err << key << ": " << e.what() << "\n";
    }
    return std::nullopt;
}

int SaveShow(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.assetsDir.empty()) {
        engine::Resources::SetRoot(o.assetsDir);
    } else if (!engine::Resources::Exists("settings")) {
        engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
    }
    if (!GameSettings::Load()) {
        err << "no settings file (with the save key) under " << engine::Resources::Root() << "\n";
        return 1;
    }
    std::unique_ptr<ICryption> cipher;
    try {
        cipher = DataManager::CreateSaveCipher();
    } catch (const std::exception& e) {
        err << "save key: " << e.what() << "\n";
        return 1;
    }
    engine::json::Json doc = engine::json::Json::object();
    int status = 0;
    for (const char* key : {DataManager::PlayerKey, DataManager::PublicKey}) {
        std::optional<engine::json::Json> record = ShowRecord(*cipher, key, err);
        if (!record) status = 1;
        doc[key] = record ? *record : engine::json::Json(nullptr);
    }
    out << doc.dump(2, ' ', false, engine::json::Json::error_handler_t::replace) << "\n";
    return status;
}

}  // namespace

bool SaveTool::Handles(int argc, char** argv) {
    if (argc < 2) return false;
    std::string_view command = argv[1];
    return command == "prefs" || command == "save";
}

int SaveTool::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Run(args, std::cout, std::cerr);
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<Options> o = Parse(args, err);
    if (!o) return 2;
    const std::vector<std::string>& w = o->words;
    bool list = w.size() == 2 && w[0] == "prefs" && w[1] == "list";
    bool get = w.size() == 3 && w[0] == "prefs" && w[1] == "get";
    bool show = w.size() == 2 && w[0] == "save" && w[1] == "show";
    if (!list && !get && !show) {
        err << kUsage;
        return 2;
    }
    if (!OpenStore(o->dataDir, err)) return 1;
    int status = 0;
    if (list) {
        for (const std::string& key : engine::PlayerPrefs::Keys()) out << key << "\n";
    } else if (get) {
        status = PrefsGet(w[2], out, err);
    } else {
        status = SaveShow(*o, out, err);
    }
    engine::PlayerPrefs::Close();
    return status;
}

}  // namespace game

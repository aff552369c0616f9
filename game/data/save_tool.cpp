/*
 * Command-line access to the save of a data folder: it prints stored values and records, and puts
 * backups or another store's values back. Run parses the arguments, settles on one of five
 * commands and works through the single PlayerPrefs store, which has to be opened before a command
 * and closed after it. Commands that look read the store through OpenOtherFile; restores first ask
 * for the folder lock and write through OpenStore. Results go to out, problems and hints to err.
 * The exit status is 0 for success, 1 for failed work, 2 for a wrong command line, or the lock's
 * own status for a folder in use.
 */
#include "game/data/save_tool.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/io/data_folder_lock.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/sys/clock.h"
#include "engine/io/resources.h"
#include "engine/sys/format.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"

namespace game {
namespace {

constexpr const char* kUsage =
    "usage: game prefs list --data-dir DIR\n"
    "       game prefs get KEY --data-dir DIR\n"
    "       game save show --data-dir DIR [--file FILE] [--assets DIR]\n"
    "       game save restore BACKUP_KEY --data-dir DIR [--assets DIR]\n"
    "       game save restore --from FILE --data-dir DIR\n";

// An empty text stands for an option that was not given; Run, LoadCipher and SaveShow choose their
// path by that.
struct Options {
    std::vector<std::string> words;  // command words and operands
    std::string dataDir;
    std::string assetsDir;
    std::string file;  // another store file to read
    std::string from;  // a store file to restore from
};

// Options may stand before, between or after the command words, and a repeated option keeps its
// last value. When nothing is returned the reason is already printed, so Run just ends with status
// 2.
std::optional<Options> Parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Accepts both "--file a.db" and "--file=a.db". The first form moves i on to the value, so
        // the loop does not see that argument again as a word.
        auto value = [&](const std::string& flag, std::string& into) {
            if (a == flag) {
                // A flag that ends the line has no value to take; false sends it on to the "--"
                // test below, which rejects it.
                if (i + 1 >= args.size()) return false;
                into = args[++i];
                return true;
            }
            // rfind from position 0 matches at the start only. For "--file=a.db" the value begins
            // at 6 + 1 = 7, which leaves "a.db".
            if (a.rfind(flag + "=", 0) == 0) {
                into = a.substr(flag.size() + 1);
                return true;
            }
            return false;
        };
        if (value("--data-dir", o.dataDir) || value("--assets", o.assetsDir) ||
            value("--file", o.file) || value("--from", o.from))
            continue;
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
    // With an error code the test answers false for a path that cannot be examined, where the
    // other overload would throw.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "no preference store at " << file.string() << "\n";
        return false;
    }
    engine::PlayerPrefs::Open(dir);
    // The outcome of Open is read here: values restored into a store held in memory would be lost
    // when the process ends.
    if (engine::PlayerPrefs::InMemory()) {
        err << "cannot open " << file.string() << "\n";
        return false;
    }
    return true;
}

// A store file named on the command line: as given, or inside the data folder.
std::string StoreFile(const std::string& name, const std::string& dir) {
    std::filesystem::path p(name);
    std::error_code ec;
    // A relative name that exists from the working directory wins. Otherwise "a.db" with the data
    // folder "save" becomes "save/a.db", whether or not that exists; OpenOtherFile reports a
    // missing file.
    if (p.is_relative() && !std::filesystem::exists(p, ec)) p = std::filesystem::path(dir) / p;
    return p.string();
}

// Opens another store file for reading only.
bool OpenOtherFile(const std::string& file, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "no store file at " << file << "\n";
        return false;
    }
    if (!engine::PlayerPrefs::OpenFile(file)) {
        err << "nothing of " << file << " can be read\n";
        return false;
    }
    return true;
}

// Where the store keeps copies of damaged files and unreadable records, for the
// operator to restore.
void NameBackups(const std::string& dir, std::ostream& err) {
    // Reads the keys of the store open at this moment, so it must run before Close.
    for (const std::string& key : engine::PlayerPrefs::Keys())
        if (key.find(DataManager::BackupSuffix) != std::string::npos)
            err << "backup key: " << key << " (game save restore " << key << ")\n";
    std::error_code ec;
    // A folder that cannot be opened gives an empty range here, so the hints are just left out.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // The -wal and -shm companions of a moved store are skipped, as they are no stores that
        // --file could open by themselves.
        if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            err << "damaged store moved aside: " << name << " (game save show --file " << name << ")\n";
    }
}

int PrefsGet(const std::string& key, std::ostream& out, std::ostream& err) {
    if (!engine::PlayerPrefs::HasKey(key)) {
        err << "no key " << key << "\n";
        return 1;
    }
    // The store keeps one type per key and answers the default for another type, so
    // the type shows as the one read that does not depend on the default.
    static const std::string kMissing("\x01\x02missing");
    // Getting the marker back is taken to mean that the key holds no string.
    std::string text = engine::PlayerPrefs::GetString(key, kMissing);
    if (text != kMissing) {
        out << text << "\n";
    } else if (engine::PlayerPrefs::GetInt(key, 0) == engine::PlayerPrefs::GetInt(key, 1)) {
        // Two different defaults gave the same answer, so the value is a stored int: 7 answers 7
        // twice, whereas a float key answers 0 and then 1.
        out << engine::PlayerPrefs::GetInt(key) << "\n";
    } else {
        out << engine::FloatText(engine::PlayerPrefs::GetFloat(key)) << "\n";
    }
    return 0;
}

// The record under key as JSON: null when absent, nothing (reported) when unreadable.
std::optional<engine::json::Json> ShowRecord(const ICryption& cipher, const char* key,
                                             std::ostream& err) {
    // An absent record is a normal result and leaves the status of SaveShow at 0; an unreadable
    // one returns nothing and makes it 1.
    if (!engine::PlayerPrefs::HasKey(key)) return engine::json::Json(nullptr);
    try {
        std::string json = DataManager::DecryptRecord(cipher, engine::PlayerPrefs::GetString(key));
        std::string error;
        std::optional<engine::json::Json> doc = engine::json::Parse(json, &error);
        if (doc) return doc;
        err << key << ": deciphered text is not JSON: " << error << "\n";
    } catch (const std::exception& e) {
        // Turning the exception into a message lets SaveShow go on to the other record.
        err << key << ": " << e.what() << "\n";
    }
    return std::nullopt;
}

// The save cipher of the settings file; nothing (reported) without one.
std::unique_ptr<ICryption> LoadCipher(const Options& o, std::ostream& err) {
    // A folder given with --assets wins. Without one the current root stays if it already has the
    // settings, and the assets folder set at build time is the last resort.
    if (!o.assetsDir.empty()) {
        engine::Resources::SetRoot(o.assetsDir);
    } else if (!engine::Resources::Exists("settings")) {
        engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
    }
    if (!GameSettings::Load()) {
        err << "no settings file (with the save key) under " << engine::Resources::Root() << "\n";
        return nullptr;
    }
    try {
        // Must follow the loading of the settings, which hold the save key.
        return DataManager::CreateSaveCipher();
    } catch (const std::exception& e) {
        err << "save key: " << e.what() << "\n";
        return nullptr;
    }
}

int SaveShow(const Options& o, std::ostream& out, std::ostream& err) {
    std::unique_ptr<ICryption> cipher = LoadCipher(o, err);
    if (!cipher) return 1;
    engine::json::Json doc = engine::json::Json::object();
    int status = 0;
    for (const char* key : {DataManager::PlayerKey, DataManager::PublicKey}) {
        std::optional<engine::json::Json> record = ShowRecord(*cipher, key, err);
        if (!record) status = 1;
        // Both keys appear in the output in every case. Null stands for absent and for unreadable
        // alike; the status and the messages on err tell them apart.
        doc[key] = record ? *record : engine::json::Json(nullptr);
    }
    // The replace handler prints a substitute character for invalid UTF-8, where the default
    // handler would throw and nothing would be shown.
    out << doc.dump(2, ' ', false, engine::json::Json::error_handler_t::replace) << "\n";
    // Skipped with --file, because the open keys would then come from that file and not from the
    // data folder.
    if (o.file.empty()) NameBackups(o.dataDir, err);
    return status;
}

// Keeps the text now under key (if any) under a new backup key; the key used.
std::string KeepCurrent(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return {};
    std::string backup = key + DataManager::BackupSuffix + "_" + engine::Clock::Now().ToString("yyyyMMddHHmmss");
    std::string unique = backup;
    // Two copies made within the same second would share a name. The second gets "_2" and the
    // third "_3", each built from the plain name, so an earlier copy is not overwritten.
    for (int n = 2; engine::PlayerPrefs::HasKey(unique); ++n) unique = backup + "_" + std::to_string(n);
    engine::PlayerPrefs::SetString(unique, engine::PlayerPrefs::GetString(key));
    return unique;
}

// A backup key back under the key of its record, when its text reads as a record.
int RestoreKey(const Options& o, const std::string& backup, std::ostream& out, std::ostream& err) {
    // The part before the suffix names the record to write. Without a suffix it is empty and fails
    // the next test, so this command cannot write over an unrelated key.
    size_t at = backup.find(DataManager::BackupSuffix);
    std::string key = at == std::string::npos ? std::string() : backup.substr(0, at);
    if (key != DataManager::PlayerKey && key != DataManager::PublicKey) {
        err << backup << " is not a backup key of a record (" << DataManager::PlayerKey << DataManager::BackupSuffix
            << "..., " << DataManager::PublicKey << DataManager::BackupSuffix << "...)\n";
        return 2;
    }
    if (!engine::PlayerPrefs::HasKey(backup)) {
        err << "no key " << backup << "\n";
        return 1;
    }
    std::unique_ptr<ICryption> cipher = LoadCipher(o, err);
    if (!cipher) return 1;
    std::string text = engine::PlayerPrefs::GetString(backup);
    // A trial read: the deciphered JSON is dropped and the stored text goes back unchanged. The
    // key was found above, so the null for an absent record cannot pass for success.
    if (!ShowRecord(*cipher, backup.c_str(), err)) {
        err << "the text under " << backup << " does not read as a record under this build's save key; nothing restored\n";
        return 1;
    }
    // Has to come before the write below, which replaces the text being kept.
    std::string kept = KeepCurrent(key);
    engine::PlayerPrefs::SetString(key, text);
    // Success is reported only after the commit; until then the restore may exist in this process
    // alone.
    if (!engine::PlayerPrefs::Flush()) {
        err << "the store did not commit the restore: " << engine::PlayerPrefs::Status().error << "\n";
        return 1;
    }
    out << "restored " << backup << " under " << key;
    if (!kept.empty()) out << "; the text it replaced is kept under " << kept;
    out << "\n";
    return 0;
}

// Every value of another store file into the store; the records it replaces are kept.
int RestoreFrom(const Options& o, std::ostream& out, std::ostream& err) {
    std::string file = StoreFile(o.from, o.dataDir);
    if (!OpenOtherFile(file, err)) return 1;
    // One value held in memory with its type. The source has to be read completely and closed
    // before the target opens, since PlayerPrefs works on one store at a time.
    struct Saved {
        std::string key;
        int type;  // 0 int, 1 float, 2 string
        std::string text;
        int i;
        float f;
    };
    std::vector<Saved> values;
    static const std::string kMissing("\x01\x02missing");
    // Uses the same type test as PrefsGet. The type has to survive the copy, because a key read as
    // another type answers the default. Texts are taken as stored, so no cipher is needed.
    for (const std::string& key : engine::PlayerPrefs::Keys()) {
        std::string text = engine::PlayerPrefs::GetString(key, kMissing);
        if (text != kMissing) {
            values.push_back({key, 2, text, 0, 0});
        } else if (engine::PlayerPrefs::GetInt(key, 0) == engine::PlayerPrefs::GetInt(key, 1)) {
            values.push_back({key, 0, {}, engine::PlayerPrefs::GetInt(key), 0});
        } else {
            values.push_back({key, 1, {}, 0, engine::PlayerPrefs::GetFloat(key)});
        }
    }
    engine::PlayerPrefs::Close();
    // The target folder must already have a store. Nothing has been written up to this point, so a
    // failure leaves it as it was.
    if (!OpenStore(o.dataDir, err)) return 1;
    for (const char* record : {DataManager::PlayerKey, DataManager::PublicKey}) {
        std::string kept = KeepCurrent(record);
        if (!kept.empty()) out << "the " << record << " it replaces is kept under " << kept << "\n";
    }
    // A key that the source lacks keeps its value in the target, so this merges the two stores and
    // does not empty the target first.
    for (const Saved& v : values) {
        if (v.type == 2) engine::PlayerPrefs::SetString(v.key, v.text);
        else if (v.type == 0) engine::PlayerPrefs::SetInt(v.key, v.i);
        else engine::PlayerPrefs::SetFloat(v.key, v.f);
    }
    if (!engine::PlayerPrefs::Flush()) {
        err << "the store did not commit the restore: " << engine::PlayerPrefs::Status().error << "\n";
        return 1;
    }
    out << "restored " << values.size() << " values from " << file << "\n";
    return 0;
}

}  // namespace

// Looks at the first word only, so "save" followed by a wrong word still comes here and gets the
// usage text from Run.
bool SaveTool::Handles(int argc, char** argv) {
    if (argc < 2) return false;
    std::string_view command = argv[1];
    return command == "prefs" || command == "save";
}

int SaveTool::Run(int argc, char** argv) {
    // Leaves out the program name, so argc must be at least 1.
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
    // The two restores exclude each other: one wants a backup key and no --from, the other --from
    // and no key. Giving both matches neither and prints the usage.
    bool restoreKey = w.size() == 3 && w[0] == "save" && w[1] == "restore" && o->from.empty();
    bool restoreFrom = w.size() == 2 && w[0] == "save" && w[1] == "restore" && !o->from.empty();
    // --file goes with "save show" alone; with another command it is refused, not ignored.
    if ((!list && !get && !show && !restoreKey && !restoreFrom) || (!o->file.empty() && !show)) {
        err << kUsage;
        return 2;
    }
    if (restoreKey || restoreFrom) {
        // Never under a running game: it would write its own record over the restored one.
        engine::DataFolderLock lock;
        if (lock.Acquire(o->dataDir) == engine::DataFolderLock::Result::InUse) {
            err << engine::DataFolderLock::InUseMessage(o->dataDir, lock.holder()) << "\n";
            return engine::DataFolderLock::kInUseExitStatus;
        }
        // Stays 1 when OpenStore fails, which has then printed the reason.
        int status = 1;
        if (restoreFrom) {
            status = RestoreFrom(*o, out, err);
        } else if (OpenStore(o->dataDir, err)) {
            status = RestoreKey(*o, w[2], out, err);
        }
        // Reached after failed restores too. The lock object is still alive here, so the store
        // closes before it goes.
        engine::PlayerPrefs::Close();
        return status;
    }
    // A look writes nothing: the store of the folder is read as another file
    // would be, so a damaged or full folder is left as it was found.
    const std::string file =
        o->file.empty() ? (std::filesystem::path(o->dataDir) / "prefs.db").string() : StoreFile(o->file, o->dataDir);
    // Covers the folder's own store, so that the message speaks of a preference store; a name
    // given with --file is checked in OpenOtherFile.
    if (o->file.empty() && !std::filesystem::is_regular_file(file)) {
        err << "no preference store at " << file << "\n";
        return 1;
    }
    if (!OpenOtherFile(file, err)) return 1;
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

#pragma once
// What a designer can break in the shipped content, found before a player does:
// both table sets ("Config", "Config_Audit") and both string tables under an
// assets folder. Each problem is one line, "<file>:<row>: <problem>" (the row is
// the 1-based row of a table or line of a string table; a problem of a whole
// file has no row):
//   - a row that is not an object, a column of the wrong type, a column the
//     game reads missing from a row, a column the game does not read;
//   - a value out of its range (a negative count, a chance above 100 %, a
//     minimum above its maximum, hero levels with a gap);
//   - a row naming a hero level, an enemy kind, a sprite, a panel or a task
//     that does not exist;
//   - weights of a draw that are negative or all zero;
//   - a wheel or lottery prize on a segment or cell the board does not have;
//   - a withdrawal schedule whose cost and level lists do not cover its count,
//     a payout row id outside 1..99 or given twice;
//   - shop, technology and skill rows whose TechIDs do not run 1..N;
//   - a table of one set whose columns differ from the same table of the other;
//   - a string table line that is not "key = value", a key given twice, a key
//     one string table has and the other lacks, or a text whose "{N}"
//     arguments differ between the two, an argument above {9}, a string table
//     with no texts;
//   - the settings the game cannot start without (the startup check).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

// The files a check reads: an assets folder on disk, where any file may be
// replaced by a text held in memory (a downloaded table, a fuzzed one).
class TableContent {
public:
    explicit TableContent(std::string root) : _root(std::move(root)) {}

    // relPath as "Config/Hero.json"; the disk's copy is no longer read.
    void Replace(const std::string& relPath, std::string text) { _replaced[relPath] = std::move(text); }

    // The game's settings file: <root>/settings.json unless set.
    void SetSettingsFile(std::string path) { _settingsFile = std::move(path); }
    std::string SettingsFile() const { return _settingsFile.empty() ? _root + "/settings.json" : _settingsFile; }

    const std::string& Root() const { return _root; }
    bool HasRoot() const;
    std::optional<std::string> Read(const std::string& relPath) const;
    // The names of the files of folder ending in extension (".json"), on disk
    // or replaced, sorted; nothing when the folder is missing and none replaced.
    std::optional<std::vector<std::string>> Files(const std::string& folder,
                                                  const std::string& extension) const;

private:
    std::string _root;
    std::string _settingsFile;
    std::map<std::string, std::string> _replaced;
};

class TableCheck {
public:
    // Every problem of the content under assetsDir, in file order; empty when
    // the content is sound. panelNames are the panels a task row may open.
    static std::vector<std::string> Run(const std::string& assetsDir,
                                        const std::set<std::string>& panelNames);
    // The same over content with files replaced; without panelNames the panels
    // that task rows name are not checked.
    static std::vector<std::string> Run(const TableContent& content,
                                        const std::set<std::string>* panelNames);
};

}  // namespace game

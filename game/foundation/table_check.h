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
//   - a withdrawal schedule whose cost and level lists do not cover its count;
//   - a table of one set whose columns differ from the same table of the other;
//   - a string table line that is not "key = value", a key given twice, a key
//     one string table has and the other lacks, or a text whose "{N}"
//     arguments differ between the two;
//   - the settings the game cannot start without (the startup check).
#include <set>
#include <string>
#include <vector>

namespace game {

class TableCheck {
public:
    // Every problem of the content under assetsDir, in file order; empty when
    // the content is sound. panelNames are the panels a task row may open.
    static std::vector<std::string> Run(const std::string& assetsDir,
                                        const std::set<std::string>& panelNames);
};

}  // namespace game

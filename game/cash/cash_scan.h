#pragma once
// What a store-review (audit) build must never show, kept in one place: the
// words that speak of cash and the sprites that picture it, and a scan of a
// scene tree that reports every visible text and image showing one. Tests and
// the script runner's "expect-no-cash" read these lists; the audit dressing of
// every screen is held to them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace game {

// Words of cash, red packets, withdrawals and real-world prizes.
const std::vector<std::string>& CashWords();
// Words that hold a cash word and are not cash themselves (ingots are a
// currency of the review set).
const std::vector<std::string>& NonCashWords();
// Sprites of the atlases that picture cash (red packets, withdrawals, the
// dividend tree, shopping cards and phone credit).
const std::vector<std::string>& CashSprites();

bool IsCashSprite(std::string_view sprite);
// The first cash word of text, empty when it holds none.
std::string CashWordIn(std::string_view text);

struct CashHit {
    std::string path;  // the object's path from its root
    std::string what;  // "sprite ui_icon_hb" or "text \"...\" (红包)"
};

// Every active image at or below root whose sprite is a cash sprite and every
// active text holding a cash word, parent first.
std::vector<CashHit> FindCash(const engine::GameObject& root);
// The same over every root of the scene.
std::vector<CashHit> FindCashInScene();
// One line per hit, "path: what".
std::string DescribeCash(const std::vector<CashHit>& hits);

}  // namespace game

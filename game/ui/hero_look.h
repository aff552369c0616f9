#pragma once
// What a hero level is called and looks like, the same in every panel: the
// grid, the battle, the handbook, the role upgrade panel, the buy button and
// the merge popups. The hero table is the one source: a level's name is its
// Name, its picture the role sprite its ImageName names; the big picture of a
// panel is ImageName + "_3" where the role atlas has one (the same drawing,
// catalogued at a panel's size), otherwise that same sprite.
#include <string>

namespace game {

struct Sprite;

struct HeroLook {
    int level = 0;            // 0: no such level in the hero table
    std::string name;
    const Sprite* sprite = nullptr;
    const Sprite* portrait = nullptr;

    static HeroLook OfLevel(int level);
    // The level whose ImageName is this picture name stem (a role's roleSpine).
    static HeroLook OfImage(const std::string& imageName);
    // The big picture of a picture name stem: stem + "_3", else the stem's sprite.
    static const Sprite* Portrait(const std::string& imageName);
};

}  // namespace game

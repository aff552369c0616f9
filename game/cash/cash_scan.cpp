#include "game/cash/cash_scan.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace game {

const std::vector<std::string>& CashWords() {
    static const std::vector<std::string> words = {
        "红包", "现金", "提现", "元",   "微信", "话费", "购物卡",
        "收货地址", "人民币", "零钱", "分红", "¥",    "￥",
    };
    return words;
}

const std::vector<std::string>& NonCashWords() {
    static const std::vector<std::string> words = {"元宝"};
    return words;
}

const std::vector<std::string>& CashSprites() {
    static const std::vector<std::string> sprites = {
        "ui_icon_hb",      "ui_icon_hongbao", "ui_icon_dh_bwb",  "ui_icon_dh_cdb",       "ui_icon_dh_gz",
        "ui_icon_dh_xyy",  "ui_icon_dh_xfs",  "ui_btn_withdraw", "ui_btn_withdrawvideo", "ui_btn_boss",
        "ui_btn_tree",
    };
    return sprites;
}

bool IsCashSprite(std::string_view sprite) {
    const auto& all = CashSprites();
    return std::find(all.begin(), all.end(), sprite) != all.end();
}

std::string CashWordIn(std::string_view text) {
    std::string rest(text);
    // Blank out the non-cash words first, so that their letters match nothing.
    for (const std::string& allowed : NonCashWords())
        for (size_t at = rest.find(allowed); at != std::string::npos; at = rest.find(allowed, at))
            rest.replace(at, allowed.size(), std::string(allowed.size(), ' '));
    for (const std::string& word : CashWords())
        if (rest.find(word) != std::string::npos) return word;
    return {};
}

namespace {
void Scan(const engine::GameObject& obj, std::vector<CashHit>& hits) {
    if (!obj.activeInHierarchy()) return;
    if (auto* image = obj.GetComponent<engine::Image>(); image && image->enabled() &&
                                                          IsCashSprite(image->sprite))
        hits.push_back({obj.path(), "sprite " + image->sprite});
    if (auto* text = obj.GetComponent<engine::Text>(); text && text->enabled()) {
        std::string word = CashWordIn(text->text);
        if (!word.empty()) hits.push_back({obj.path(), "text \"" + text->text + "\" (" + word + ")"});
    }
    for (const auto& child : obj.children()) Scan(*child, hits);
}
}  // namespace

std::vector<CashHit> FindCash(const engine::GameObject& root) {
    std::vector<CashHit> hits;
    Scan(root, hits);
    return hits;
}

std::vector<CashHit> FindCashInScene() {
    std::vector<CashHit> hits;
    for (const auto& root : engine::World::Roots())
        if (root) Scan(*root, hits);
    return hits;
}

std::string DescribeCash(const std::vector<CashHit>& hits) {
    std::string out;
    for (const CashHit& hit : hits) out += hit.path + ": " + hit.what + "\n";
    return out;
}

}  // namespace game

/*
 * Builds the merge grid's object tree and wires its parts into the components that drive them.
 * BuildPackageGrid makes the cells, the buy button, the sell target, the hint hands and the drag
 * picture, then adds PackageGrid and fills its fields. Later siblings are drawn above earlier
 * ones, so the order of creation matters. PackageGrid finds its cells by the tag and the number in
 * the name given here, and both must stay in step with it.
 */
#include "game/gameplay/grid/package_grid_layout.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/gameplay/grid/package_item.h"
#include "game/ui/layout.h"

namespace game {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr float kCell = 150.f;
// Centre of the block of cells: x -300..300, y -440..10.
constexpr glm::vec2 kGridCentre{0.f, -215.f};

// Pictures ignore the pointer, so a press goes through to the cell or button below them.
engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& sprite = "") {
    auto* image = layout::Image(name, parent, pos, size, sprite);
    image->raycastTarget = false;
    return image;
}

// The index is used three times and has to agree: as the object's name, which PackageGrid turns
// back into a number, as the position, and as Index, under which the battle field knows the hero.
PackageItem* BuildCell(engine::GameObject* grid, int index) {
    // The cell's own image is what the pointer hits.
    auto* back = layout::Image(std::to_string(index), grid, CellPosition(index), {kCell - 6, kCell - 6},
                               "ui_grid_cell");
    engine::GameObject* obj = back->gameObject();
    auto* cell = obj->AddComponent<PackageItem>();
    cell->Index = index;
    BuildCellParts(obj, cell);
    return cell;
}

}  // namespace

// Indexes run left to right from the top row. Index 0 lies (-1.5 * 150, 1 * 150) from the centre,
// which is (-225, -65), and index 11 ends at (225, -365).
glm::vec2 CellPosition(int index) {
    int column = index % kColumns, row = index / kColumns;
    return kGridCentre + glm::vec2((column - (kColumns - 1) / 2.f) * kCell, ((kRows - 1) / 2.f - row) * kCell);
}

void BuildCellParts(engine::GameObject* obj, PackageItem* cell) {
    obj->tag = "cell";
    cell->OutLine =
        Picture("OutLine", obj, {0, 0}, {kCell, kCell}, "ui_cell_outline")->gameObject();
    cell->OutLine->SetActive(false);
    cell->LibaoImage = Picture("LibaoImage", obj, {0, 0}, {110, 110}, "ui_icon_libao");
    cell->LevelObj = layout::Node("LevelObj", obj, {0, 0}, {kCell, kCell});
    cell->HeroImage = Picture("HeroImage", cell->LevelObj, {0, -4}, {118, 118});
    Picture("LevelBg", cell->LevelObj, {-50, 50}, {44, 44}, "ui_level_badge");
    cell->LevelLabel = layout::Label("LevelLabel", cell->LevelObj, {-50, 50}, {44, 44}, "", 24,
                                     engine::colors::white);
    cell->TopImage = Picture("TopImage", obj, {0, 0}, {110, 110}, cell->BagSp_1);

    auto* eff = layout::Node("MergeEff", obj, {0, 0}, {kCell, kCell});
    cell->MergeEff = eff->AddComponent<engine::Animator>();
    // MergeRise waits for the same MergeEffSeconds, so the level rises when this state ends.
    cell->MergeEff->AddState(PackageItem::MergeEffState, PackageItem::MergeEffSeconds);
    cell->Image1 = Picture("Image1", eff, {-22, 0}, {100, 100});
    cell->Image2 = Picture("Image2", eff, {22, 0}, {100, 100});
    Picture("Flash", eff, {0, 0}, {kCell, kCell}, "fx_ui_heti");
    eff->SetActive(false);
    auto* burst = layout::Node("MergeBurst", obj, {0, 0}, {kCell * 1.4f, kCell * 1.4f});
    cell->MergeBurst = burst->AddComponent<engine::ParticleEffect>();
    cell->MergeBurst->duration = 0.5f;
    cell->MergeBurst->startLifetime = 0.2f;
    // The burst's object stays active, so it must not start by itself; MergeRise plays it.
    cell->MergeBurst->playOnAwake = false;

    // A new cell shows nothing until PackageItem::Init switches on what its type needs.
    cell->LevelObj->SetActive(false);
    cell->LibaoImage->gameObject()->SetActive(false);
    cell->TopImage->gameObject()->SetActive(false);
}

PackageGrid* BuildPackageGrid(engine::GameObject* parent) {
    auto* obj = layout::Node("PackageGrid", parent, {0, 0}, layout::kScreen);
    Picture("GridBg", obj, kGridCentre, {kColumns * kCell + 20, kRows * kCell + 20}, "ui_grid_bg");

    std::vector<PackageItem*> cells;
    for (int i = 0; i < kColumns * kRows; ++i) cells.push_back(BuildCell(obj, i));

    auto* buy = layout::Button("BuyBtn", obj, kBuyButtonPosition, {260, 100}, "ui_btn_buy");
    auto* icon = Picture("ItemIcon", buy->gameObject(), {-85, 0}, {76, 76});
    auto* label = layout::Label("BuyItemLabel", buy->gameObject(), {40, 16}, {170, 44}, "", 30,
                                engine::colors::white);
    // The price of a buy, in energy: its icon and "消耗1体力".
    Picture("CostIcon", buy->gameObject(), {-24, -24}, {30, 30}, "ui_icon_zhd_1");
    auto* cost = layout::Label("BuyCostLabel", buy->gameObject(), {58, -24}, {130, 32}, "", 22,
                               engine::colors::white);

    auto* sell = layout::Image("SellObj", obj, {270, -520}, {140, 100}, "ui_icon_sell");
    sell->gameObject()->tag = "sell";
    sell->gameObject()->SetActive(false);

    auto* mergeGuide = Picture("MergeGuide", obj, {0, 0}, {80, 80}, "ui_guide_hand");
    auto* buyGuide = Picture("BuyGuide", obj, {110, -540}, {80, 80}, "ui_guide_hand");
    mergeGuide->gameObject()->SetActive(false);
    buyGuide->gameObject()->SetActive(false);

    // Drawn last, above every cell.
    auto* drag = layout::Node("DragItem", obj, {0, 0}, {130, 130});
    // OnBeginDrag puts the hero's picture on child 0, so this has to stay the first child. It
    // ignores the pointer, or it would cover the cell the hero is dropped on.
    Picture("Image", drag, {0, 0}, {130, 130});
    drag->SetActive(false);

    // OnSingletonAwake skips a null BuyBtn, so the fields must be filled before it runs.
    auto* grid = obj->AddComponent<PackageGrid>();
    grid->Cells = std::move(cells);
    grid->DragItem = drag;
    grid->BuyBtn = buy;
    grid->BuyItemLabel = label;
    grid->BuyCostLabel = cost;
    grid->ItemIcon = icon;
    grid->SellObj = sell->gameObject();
    grid->BuyGuide = buyGuide->gameObject();
    grid->MergeGuide = mergeGuide->gameObject();
    return grid;
}

}  // namespace game

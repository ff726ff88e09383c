/*
 * Builds and refreshes a scroll list from the sample cells and a data vector. ShowCellsData is the
 * usual entry: it runs InitScrollData once, brings the cell count to the number of items through
 * SetItemCount, then hands each item and its cell to SetNewCellData. A cell's place in
 * ItemSlotList is its identity: it decides its position, the index its click reports and which
 * marker lights up. Clicks come back through ScrollCellClick to OnClick or OnClick2, which pass
 * the index on to the callbacks.
 */
#pragma once
// A list view for UI scroll panels: cells made from a template under the panel, placed on a grid
// read from three sample cells, the panel sized to its content, one or two buttons wired per
// cell and a single selection marker. Concrete lists derive from it and fill each cell from a
// data item in SetNewCellData; they register the fields with ScrollManageFields.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/scenes/ScrollCellClick.hpp"
#include "game/util/ListFastSetHelper.hpp"

namespace game {

template <class T>
class ScrollManage : public engine::Component {
  public:
    // May stay empty; OnClick and OnClick2 test their callback before calling it.
    std::function<void(int)> OnSelectedRecall;
    std::function<void(int)> OnSelectedRecall2;
    // Number of cells made by InitScrollData, before the first data arrives.
    int DefaultNum = 21;
    // Cells per group; CellPosition treats zero or less as 1, which also keeps its division valid.
    int NumOneGroup = 1;
    std::string scrollpanelName = "scrollpanel";
    std::string CellTemplatePath = "Prefab/SLGUI/itembutton";
    std::string SelectImagePath = "select";
    std::string ButtonPath = "button";
    std::string ButtonPath2 = "button2";
    bool IsVertical = true;
    // The three samples are read once, in TakeLayoutFromSamples; moving them later does not move
    // the list.
    engine::Ref<engine::GameObject> CellFirstGroup1;
    engine::Ref<engine::GameObject> CellFirstGroup2;
    engine::Ref<engine::GameObject> CellSecondGroup1;
    // Lower limit of the panel's length along the scroll axis, so for a horizontal list it limits
    // the width.
    float PanelHeightMinValue = 600;
    engine::Ref<engine::Transform> scrollPanel;
    // Entry k is cell k. Entries can be empty references, so each loop tests the pointer before
    // using it.
    std::vector<engine::Ref<engine::Transform>> ItemSlotList;
    engine::Vec2 StartPos{};
    // CellPosition takes just the cross-axis part for odd cells: x in a vertical list, y in a
    // horizontal one.
    engine::Vec2 SecondLinePos{};
    // Both distances are signed: a list running downwards has a negative PluseGroupDistance.
    float PluseCellDistance = 0;
    float PluseGroupDistance = 0;
    bool IsInited = false;

    // Every ShowCellsData call passes through here, and the flag keeps the samples from being read
    // again. The layout has to be taken before SetItemCount, which places cells with it.
    void InitScrollData() {
        if (IsInited) return;
        IsInited = true;
        scrollPanel = transform().Find(scrollpanelName);
        if (!scrollPanel) return;
        ItemSlotList.clear();
        TakeLayoutFromSamples();
        SetItemCount(DefaultNum);
    }

    // Returns the cells just made. These alone are wired, so a kept cell does not get a second
    // click component; placing and numbering then run over the whole list. Without a panel nothing
    // happens and the result is empty.
    std::vector<engine::Ref<engine::Transform>> SetItemCount(int count) {
        engine::Transform* panel = scrollPanel.get();
        if (!panel) return {};
        auto made = ListFastSetHelper::SetToCount(ItemSlotList, count, CellTemplatePath, panel);
        for (auto& cell : made)
            if (cell) AddCompmentToNewCell(*cell);
        for (std::size_t k = 0; k < ItemSlotList.size(); ++k) {
            engine::Transform* cell = ItemSlotList[k].get();
            if (!cell) continue;
            PlaceCell(*cell, CellPosition(static_cast<int>(k)));
            // An override of AddCompmentToNewCell may leave the click component out, so it is
            // looked up and not assumed.
            if (auto* click = cell->gameObject().template GetComponent<ScrollCellClick>())
                click->CellIndex = static_cast<int>(k);
        }
        SetPanelLength(count);
        return made;
    }

    virtual void OnClick2(int index) {
        if (OnSelectedRecall2) OnSelectedRecall2(index);
    }
    // Moves the marker before calling out, so the callback already sees the new selection. An
    // index that matches no cell clears every marker.
    virtual void OnClick(int index) {
        if (!SelectImagePath.empty())
            for (std::size_t k = 0; k < ItemSlotList.size(); ++k)
                SetSlotSelect(ItemSlotList[k].get(), static_cast<int>(k) == index);
        if (OnSelectedRecall) OnSelectedRecall(index);
    }
    virtual void AddCompmentToNewCell(engine::Transform& cell) {
        auto& click = cell.gameObject().template AddComponent<ScrollCellClick>();
        // The handlers live in the cell and hold a Ref instead of a bare this; the test inside
        // them drops a click when the list is gone. A button missing from the template just leaves
        // that click unwired.
        engine::Ref<ScrollManage> self(this);
        if (engine::Transform* b = cell.Find(ButtonPath))
            if (auto* button = b->gameObject().template GetComponent<engine::Button>()) {
                click.SetClick(button);
                click.OnClicked.push_back([self](int i) {
                    if (self) self->OnClick(i);
                });
            }
        if (engine::Transform* b = cell.Find(ButtonPath2))
            if (auto* button = b->gameObject().template GetComponent<engine::Button>()) {
                click.SetClick2(button);
                click.OnClicked2.push_back([self](int i) {
                    if (self) self->OnClick2(i);
                });
            }
    }
    virtual void SetNewCellData(const T& /*item*/, engine::Transform& /*cell*/) {}
    // Cells are reused between calls, so SetNewCellData has to set everything that differs from
    // item to item, or a cell shows remains of an earlier one. Markers are not touched here;
    // ClearSelect turns them off.
    virtual void ShowCellsData(const std::vector<T>& items) {
        InitScrollData();
        SetItemCount(static_cast<int>(items.size()));
        for (std::size_t k = 0; k < items.size() && k < ItemSlotList.size(); ++k)
            if (engine::Transform* cell = ItemSlotList[k].get()) SetNewCellData(items[k], *cell);
    }

    void ClearSelect() {
        if (SelectImagePath.empty()) return;
        for (auto& cell : ItemSlotList) SetSlotSelect(cell.get(), false);
    }
    void SetSlotSelect(engine::Transform* cell, bool selected) {
        if (!cell || SelectImagePath.empty()) return;
        if (engine::Transform* marker = cell->Find(SelectImagePath)) marker->gameObject().SetActive(selected);
    }

    // Where cell k sits: groups of NumOneGroup along the cell axis, groups along the list axis,
    // odd cells on the second sample's line.
    engine::Vec2 CellPosition(int k) const {
        // With NumOneGroup 3, cell 7 gets a = 1 and g = 2. With one cell per group in a vertical
        // list, samples at (100, -50) and (160, -150) give a group distance of -100, so cell 3
        // sits at (160, -350).
        const int n = NumOneGroup > 0 ? NumOneGroup : 1;
        const int a = k % n;
        const float g = std::trunc(static_cast<float>(k) / static_cast<float>(n));
        const bool odd = k % 2 != 0;
        if (IsVertical)
            return {(odd ? SecondLinePos.x : StartPos.x) + PluseCellDistance * static_cast<float>(a),
                    StartPos.y + PluseGroupDistance * g};
        return {StartPos.x + PluseGroupDistance * g,
                (odd ? SecondLinePos.y : StartPos.y) + PluseCellDistance * static_cast<float>(a)};
    }

    // The start offset counts twice, as margin before the first cell and after the last. Vertical,
    // one cell per group, start -50 and distance -100: 7 cells give 100 + 600 = 700, while 5 give
    // 500 and are raised to the default minimum of 600.
    float PanelLength(int count) const {
        const engine::Vec2 p = CellPosition(count - 1);
        const float length = IsVertical ? 2 * std::fabs(StartPos.y) + std::fabs(p.y - StartPos.y)
                                        : 2 * std::fabs(StartPos.x) + std::fabs(p.x - StartPos.x);
        return length < PanelHeightMinValue ? PanelHeightMinValue : length;
    }

  private:
    // A UI cell keeps its place through later layouts as an anchored position.
    static void PlaceCell(engine::Transform& cell, engine::Vec2 p) {
        if (auto* rt = cell.gameObject().template GetComponent<engine::RectTransform>()) {
            rt->Apply(true);
            // Read after Apply, so the difference to the target can be added to the anchored
            // position: from (10, -20) to (110, -70) it shifts by (100, -50).
            const engine::Vec2 now = cell.localPosition().xy();
            rt->SetAnchoredPosition(rt->anchoredPosition + (p - now));
        }
        cell.SetLocalPosition({p.x, p.y, 0});
    }
    void TakeLayoutFromSamples() {
        // StartPos comes first because both distances below are measured from it. A sample that is
        // not set leaves its values as they were.
        if (CellFirstGroup1) StartPos = CellFirstGroup1->transform().localPosition().xy();
        if (CellFirstGroup2) {
            const engine::Vec3 p = CellFirstGroup2->transform().localPosition();
            PluseCellDistance = IsVertical ? p.x - StartPos.x : p.y - StartPos.y;
        }
        if (CellSecondGroup1) {
            SecondLinePos = CellSecondGroup1->transform().localPosition().xy();
            PluseGroupDistance = IsVertical ? SecondLinePos.y - StartPos.y : SecondLinePos.x - StartPos.x;
        }
    }
    void SetPanelLength(int count) {
        auto* rect =
            scrollPanel ? scrollPanel->gameObject().template GetComponent<engine::RectTransform>() : nullptr;
        if (rect) rect->SetSizeWithCurrentAnchors(IsVertical ? 1 : 0, PanelLength(count));
    }
};

// Registers ScrollManage's template settings for a concrete list D.
template <class D, class T>
void ScrollManageFields(engine::TypeBuilder<D>& type) {
    using B = ScrollManage<T>;
    // The members belong to the base, so their pointers have type B::*; the casts turn them into
    // D::* for D's builder, which requires D to derive from ScrollManage<T>.
    type.Field("DefaultNum", static_cast<int D::*>(&B::DefaultNum))
        .Field("NumOneGroup", static_cast<int D::*>(&B::NumOneGroup))
        .Field("scrollpanelName", static_cast<std::string D::*>(&B::scrollpanelName))
        .Field("CellTemplatePath", static_cast<std::string D::*>(&B::CellTemplatePath))
        .Field("SelectImagePath", static_cast<std::string D::*>(&B::SelectImagePath))
        .Field("ButtonPath", static_cast<std::string D::*>(&B::ButtonPath))
        .Field("ButtonPath2", static_cast<std::string D::*>(&B::ButtonPath2))
        .Field("IsVertical", static_cast<bool D::*>(&B::IsVertical))
        .Field("CellFirstGroup1", static_cast<engine::Ref<engine::GameObject> D::*>(&B::CellFirstGroup1))
        .Field("CellFirstGroup2", static_cast<engine::Ref<engine::GameObject> D::*>(&B::CellFirstGroup2))
        .Field("CellSecondGroup1", static_cast<engine::Ref<engine::GameObject> D::*>(&B::CellSecondGroup1))
        .Field("PanelHeightMinValue", static_cast<float D::*>(&B::PanelHeightMinValue));
}

}  // namespace game

/*
 * Checks the scrolling list and its helpers: where cells are placed, how many are made or hidden,
 * how clicks select, and how a view glides to its end. The fixture writes a cell prefab, builds a
 * list with a panel and three sample objects, and leaves creation of the cells to InitScrollData
 * or ShowCellsData. Cell positions follow from the samples, so the expected numbers can be worked
 * out from the fixture. The glide test builds its own scroll view and counts frames, because one
 * frame is one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/scenes/ScrollCellClick.hpp"
#include "game/scenes/ScrollManage.hpp"
#include "game/scenes/ScrollRectSlowChange.hpp"
#include "game/scenes/ScrollViewRateShow.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace game;

namespace {

// Records each fill as the item with the name of the cell it went to, so a test can see which
// items reached the list and in what order.
struct NumberList final : ScrollManage<int> {
    std::vector<std::pair<int, std::string>> filled;
    void SetNewCellData(const int& item, Transform& cell) override {
        filled.emplace_back(item, cell.gameObject().name());
    }
};

class ScrollListTest : public EngineTest {
  protected:
    ScrollListTest() {
        // Written before the list gets its template path, so the prefab exists when cells are
        // made. The "select" child starts inactive, so an active one can only come from a
        // selection.
        assets_.File("Cells/cell.prefab.json", R"({"name": "cell", "components": [{"type": "RectTransform"}],
            "children": [
              {"name": "button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
              {"name": "button2", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
              {"name": "select", "active": false}]})");
        auto& o = GameObject::Create("list");
        auto& panel = GameObject::Create("scrollpanel", &o.transform());
        panel.AddComponent<engine::RectTransform>().sizeDelta = {700, 100};
        list_ = &o.AddComponent<NumberList>();
        list_->CellTemplatePath = "Cells/cell";
        // The samples give the spacing: s1 to s2 is 200 across, and s1 to s3 is 150 down and 20 to
        // the right.
        list_->CellFirstGroup1 = &Sample(o, "s1", {-100, -50});
        list_->CellFirstGroup2 = &Sample(o, "s2", {100, -50});
        list_->CellSecondGroup1 = &Sample(o, "s3", {-80, -200});
    }
    static GameObject& Sample(GameObject& parent, const char* name, Vec2 at) {
        auto& s = GameObject::Create(name, &parent.transform());
        s.transform().SetLocalPosition({at.x, at.y, 0});
        return s;
    }
    Vec2 At(int k) { return list_->ItemSlotList[k]->localPosition().xy(); }
    float PanelHeight() {
        return list_->scrollPanel->gameObject().GetComponent<engine::RectTransform>()->size().y;
    }
    // The path must lead to an object with a Button; the lookup is dereferenced unchecked.
    static engine::Button& ButtonOf(Transform& cell, const char* path) {
        return *cell.Find(path)->gameObject().GetComponent<engine::Button>();
    }

    TempAssets assets_;
    // Not owned: the component belongs to the "list" object.
    NumberList* list_ = nullptr;
};

}  // namespace

TEST_F(ScrollListTest, DefaultsMakeOneColumnAlternatingBetweenTheSampleLines) {
    list_->InitScrollData();
    ASSERT_EQ(list_->ItemSlotList.size(), 21u);
    // From the samples: s3's y of -200 less s1's -50.
    EXPECT_EQ(list_->PluseGroupDistance, -150);
    for (int k = 0; k < 21; ++k) {
        SCOPED_TRACE(k);
        // Even cells take their x from s1 (-100), odd ones from s3 (-80).
        EXPECT_FLOAT_EQ(At(k).x, k % 2 ? -80 : -100);
        EXPECT_FLOAT_EQ(At(k).y, -50 - 150.0f * k);
        EXPECT_EQ(list_->ItemSlotList[k]->gameObject().GetComponent<ScrollCellClick>()->CellIndex, k);
    }
    // A margin of 50 at both ends plus 20 steps of 150 between 21 cells, 3100 in all.
    EXPECT_FLOAT_EQ(PanelHeight(), 2 * 50 + 150 * 20);
}

TEST_F(ScrollListTest, GroupsOfTwoFillRowsAcross) {
    list_->NumOneGroup = 2;
    list_->DefaultNum = 5;
    list_->InitScrollData();
    // The 120 is s3's -80 plus the 200 from s1 to s2. The alternation goes by cell index, not by
    // row, so cell 2 opens the second row at -100 and not at -80.
    const Vec2 expected[] = {{-100, -50}, {120, -50}, {-100, -200}, {120, -200}, {-100, -350}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(At(k), expected[k]);
    }
}

TEST_F(ScrollListTest, FewerCellsHidesTheRestAndShortListsKeepTheLeastLength) {
    list_->InitScrollData();
    const Vec2 before = At(10);
    // The result holds the newly made cells only. Going from 21 down to 3 makes none and destroys
    // none: the surplus is switched off, keeping its positions and indices for reuse.
    auto made = list_->SetItemCount(3);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(list_->ItemSlotList.size(), 21u);
    EXPECT_TRUE(list_->ItemSlotList[2]->gameObject().activeSelf());
    EXPECT_FALSE(list_->ItemSlotList[3]->gameObject().activeSelf());
    EXPECT_EQ(At(10), before);
    EXPECT_EQ(list_->ItemSlotList[10]->gameObject().GetComponent<ScrollCellClick>()->CellIndex, 10);
    EXPECT_FLOAT_EQ(PanelHeight(), 600);  // 2 x 50 + 2 x 150 = 400 is raised
    // 21 cells exist already, hidden ones included, so only 2 more are needed to reach 23.
    EXPECT_EQ(list_->SetItemCount(23).size(), 2u);
}

TEST_F(ScrollListTest, ClicksSelectOneCellAndReportItsIndex) {
    list_->DefaultNum = 4;
    std::vector<int> first, second;
    list_->OnSelectedRecall = [&](int i) { first.push_back(i); };
    list_->OnSelectedRecall2 = [&](int i) { second.push_back(i); };
    list_->InitScrollData();
    // Collects the indices of all cells whose mark is on, so a mark left behind on an earlier cell
    // would show up as a second entry.
    auto selected = [&] {
        std::vector<int> on;
        for (int k = 0; k < 4; ++k)
            if (list_->ItemSlotList[k]->Find("select")->gameObject().activeSelf()) on.push_back(k);
        return on;
    };
    ButtonOf(*list_->ItemSlotList[2], "button").onClick.Invoke();
    EXPECT_EQ(selected(), std::vector<int>{2});
    ButtonOf(*list_->ItemSlotList[1], "button").onClick.Invoke();
    EXPECT_EQ(selected(), std::vector<int>{1});
    ButtonOf(*list_->ItemSlotList[3], "button2").onClick.Invoke();
    EXPECT_EQ(first, (std::vector<int>{2, 1}));
    EXPECT_EQ(second, std::vector<int>{3});
    EXPECT_EQ(selected(), std::vector<int>{1});  // the second button does not select
    list_->ClearSelect();
    EXPECT_TRUE(selected().empty());
}

TEST_F(ScrollListTest, ShowCellsDataFillsEachCellFromItsItem) {
    // InitScrollData is not called first, yet slot 3 exists and is hidden: the list makes its
    // default cells by itself and then shows as many as there are items.
    list_->ShowCellsData({7, 8, 9});
    ASSERT_EQ(list_->filled.size(), 3u);
    EXPECT_EQ(list_->filled[2].first, 9);
    EXPECT_FALSE(list_->ItemSlotList[3]->gameObject().activeSelf());
}

TEST_F(ScrollListTest, NoPanelMeansNoCells) {
    // This object has no child to serve as panel, and both calls must cope with that by making
    // nothing.
    auto& bare = GameObject::Create("bare").AddComponent<NumberList>();
    bare.InitScrollData();
    EXPECT_TRUE(bare.ItemSlotList.empty());
    EXPECT_TRUE(bare.SetItemCount(3).empty());
}

TEST_F(ScrollListTest, SlowChangeGlidesInNinetyFiveStepsThenRemovesItself) {
    auto& view = GameObject::Create("view");
    view.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
    auto& content = GameObject::Create("content", &view.transform());
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.sizeDelta = {1000, 100};
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.content = &contentRect;
    scroll.SetHorizontalNormalizedPosition(0);
    auto& shown = view.AddComponent<ScrollViewRateShow>();
    auto& glide = view.AddComponent<ScrollRectSlowChange>();
    // The glide destroys itself, so it is watched through a Ref, which turns false once the
    // component is gone; the plain reference would dangle.
    engine::Ref<ScrollRectSlowChange> glideRef(&glide);
    Frames(1);  // first frame: the glide finds its view and takes one step
    // Together with the first frame this makes 95 steps.
    for (int step = 2; step <= 95; ++step) {
        ASSERT_TRUE(glideRef);
        Frames(1);
    }
    // Each step covers 5% of the remaining way, leaving 0.95^n. After 95 steps that is about
    // 0.0077, just under 0.008; after 94 it was still about 0.0081. The next frame jumps to
    // exactly 1 and removes the glide.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1 - std::pow(0.95, 95), 1e-3);
    EXPECT_LT(1 - scroll.horizontalNormalizedPosition(), 0.008f);
    EXPECT_TRUE(glideRef);
    Frames(1);
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1);
    EXPECT_FALSE(glideRef);
    // One more frame lets the rate display pick up the final position, whichever of the two
    // components updates first.
    Frames(1);
    EXPECT_FLOAT_EQ(shown.MoveRate, 1);
}

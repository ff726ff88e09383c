#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/MaskHole.hpp"

namespace {

using engine::MaskHole;

class MaskHoleTest : public UiTest {
  protected:
    // The cover's draw item of the last frame, or null.
    const engine::DrawItem* CoverItem() {
        for (const auto& item : engine::RenderSystem::Get().frame().items())
            if (item.material && item.material->shader() && item.material->shader()->name() == "ui_hole")
                return &item;
        return nullptr;
    }
};

// The hole is the circle inscribed in the hole element as drawn: its scale opens and closes it,
// and the null renderer collects the cover with the hole's uniforms.
TEST_F(MaskHoleTest, TheHoleFollowsTheScaledElementAndTheCoverFillsItsRect) {
    auto& cover = Make<MaskHole>("Cover", {0, 0}, {720, 1280});
    auto& hole = Make<engine::Image>("Hole", {100, -50}, {200, 200}, &cover.transform());
    cover.hole = &hole.transform();
    struct Case {
        float scale, radius;
    };
    for (const Case& c : {Case{8, 800}, Case{1, 100}, Case{0.5f, 50}, Case{0, 0}}) {
        hole.transform().SetLocalScale({c.scale, c.scale, 1});
        Frames(1);
        const engine::DrawItem* item = CoverItem();
        ASSERT_NE(item, nullptr) << c.scale;
        EXPECT_NEAR(item->material->GetFloat("_HoleRadius"), c.radius, 1e-3f) << c.scale;
        const engine::Vec4 centre = item->material->GetVector("_HoleCenter");
        EXPECT_NEAR(centre.x, 460, 1e-3f);
        EXPECT_NEAR(centre.y, 590, 1e-3f);
        EXPECT_EQ(item->indexCount, 6u) << "one quad over the whole cover";
    }
    // Texture coordinates carry the screen pixels of the corners, which the shader compares.
    const auto& v = engine::RenderSystem::Get().frame().vertices();
    const engine::DrawItem* item = CoverItem();
    EXPECT_NEAR(v[item->firstVertex].uv.x, 0, 1e-3f);
    EXPECT_NEAR(v[item->firstVertex + 2].uv.y, 1280, 1e-3f);

    // A hidden hole element closes the hole: the cover is whole.
    hole.transform().SetLocalScale({1, 1, 1});
    hole.gameObject().SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(CoverItem()->material->GetFloat("_HoleRadius"), 0);
}

}  // namespace

#include "engine/render/DrawBatches.hpp"
#include "engine/render/TextureAtlas.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
using DrawBatchesTest = EngineTest;

std::shared_ptr<Texture2D> Solid(int w, int h) {
    return Texture2D::FromPixels(w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 200));
}

// A quad whose texture coordinates run from uv0 to uv1.
void Quad(DrawList& list, const Texture* t, const Material* m = nullptr, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1},
          int order = 0) {
    DrawKey key;
    key.sortingOrder = order;
    const Vertex q[4] = {{{0, 0, 0}, uv0, Color::White()},
                         {{1, 0, 0}, {uv1.x, uv0.y}, Color::White()},
                         {{1, 1, 0}, uv1, Color::White()},
                         {{0, 1, 0}, {uv0.x, uv1.y}, Color::White()}};
    list.AddQuad(key, m, t, q);
}

std::vector<std::uint32_t> InOrder(const DrawList& list) {
    std::vector<std::uint32_t> order(list.items().size());
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

bool OnPage(const DrawBatch& b) {
    return dynamic_cast<const RenderTexture*>(b.texture) != nullptr;
}
}  // namespace

TEST_F(DrawBatchesTest, SmallPicturesShareAPageAndRunsNeverReorder) {
    auto a = Solid(16, 16), b = Solid(40, 8), big = Solid(TextureAtlas::kMaxSide + 1, 2);
    DrawList list;
    Quad(list, a.get());
    Quad(list, b.get());
    Quad(list, a.get());
    Quad(list, big.get());  // keeps its own texture
    Quad(list, b.get());
    DrawBatches batches;
    batches.Build(list, InOrder(list));
    // a, b, a share one page and draw at once; the large picture splits the run and b, drawn
    // after it, stays after it.
    ASSERT_EQ(batches.batches().size(), 3u);
    EXPECT_TRUE(OnPage(batches.batches()[0]));
    EXPECT_EQ(batches.batches()[0].indexCount, 18u);
    EXPECT_EQ(batches.batches()[1].texture, big.get());
    EXPECT_EQ(batches.batches()[2].texture, batches.batches()[0].texture);
    // Vertices follow drawing order: the big picture's quad is the fourth.
    EXPECT_EQ(batches.vertices().size(), 20u);
    EXPECT_EQ(batches.indices()[18], 12u);

    // Each picture has its own rectangle of the page, the size of the picture.
    auto rect = [&](std::size_t quad) {
        const Vertex* v = &batches.vertices()[quad * 4];
        return std::pair{v[0].uv * float(TextureAtlas::kPageSize), v[2].uv * float(TextureAtlas::kPageSize)};
    };
    auto [a0, a1] = rect(0);
    auto [b0, b1] = rect(1);
    EXPECT_NEAR(a1.x - a0.x, 16, 1e-3);
    EXPECT_NEAR(b1.x - b0.x, 40, 1e-3);
    EXPECT_NEAR(b1.y - b0.y, 8, 1e-3);
    EXPECT_TRUE(a1.x <= b0.x || b1.x <= a0.x || a1.y <= b0.y || b1.y <= a0.y) << "rectangles overlap";
    EXPECT_EQ(rect(2), rect(0));
}

TEST_F(DrawBatchesTest, ItemsThatMustKeepTheirOwnTexture) {
    auto pic = Solid(8, 8);
    Material custom("ui_hole");  // reads its texture coordinates as screen pixels
    Material extra(shaders::kSprite);
    extra.SetTexture("_Mask", std::shared_ptr<const Texture>(Solid(2, 2)));
    RenderTexture image(8, 8);
    struct Case {
        const char* what;
        const Texture* texture;
        const Material* material;
        Vec2 uv0, uv1;
        bool paged;
    };
    const Case cases[] = {
        {"plain picture", pic.get(), nullptr, {0, 0}, {1, 1}, true},
        {"flipped picture", pic.get(), nullptr, {1, 1}, {0, 0}, true},
        {"coordinates past the edge", pic.get(), nullptr, {0, 0}, {2, 1}, false},
        {"a rounding past each edge", pic.get(), nullptr, {-1e-6f, -1e-6f}, {1 + 1e-6f, 1 + 1e-6f}, true},
        {"half a texel past the edge", pic.get(), nullptr, {-0.0625f, 0}, {1, 1.0625f}, true},
        {"more than half a texel past", pic.get(), nullptr, {-0.07f, 0}, {1, 1}, false},
        {"more than half a texel past the top", pic.get(), nullptr, {0, 0}, {1, 1.07f}, false},
        {"a shader of its own", pic.get(), &custom, {0, 0}, {1, 1}, false},
        {"a second texture", pic.get(), &extra, {0, 0}, {1, 1}, false},
        {"a render image", &image, nullptr, {0, 0}, {1, 1}, false},
        {"white, any coordinates", nullptr, nullptr, {-5, 0}, {300, 1}, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        Quad(list, c.texture, c.material, c.uv0, c.uv1);
        DrawBatches batches;
        batches.Build(list, InOrder(list));
        ASSERT_EQ(batches.batches().size(), 1u) << c.what;
        EXPECT_EQ(batches.batches()[0].texture != c.texture, c.paged) << c.what;
        if (!c.paged) {
            EXPECT_EQ(batches.batches()[0].texture, c.texture) << c.what;
            EXPECT_EQ(batches.vertices()[2].uv, c.uv1) << c.what;
        }
    }
}

// Neighbours of one look share their picture, but each is still judged on its own coordinates,
// and a change of material in between is seen.
TEST_F(DrawBatchesTest, EachItemOfARunIsJudgedOnItsOwn) {
    auto pic = Solid(8, 8);
    Material custom("ui_hole");
    DrawList list;
    Quad(list, pic.get());
    Quad(list, pic.get(), nullptr, {0, 0}, {2, 1});  // past the edge: its own texture
    Quad(list, pic.get());
    Quad(list, pic.get(), &custom);
    Quad(list, pic.get());
    DrawBatches batches;
    batches.Build(list, InOrder(list));
    ASSERT_EQ(batches.batches().size(), 5u);
    const bool paged[] = {true, false, true, false, true};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(batches.batches()[i].texture != pic.get(), paged[i]) << "item " << i;
    EXPECT_EQ(batches.batches()[3].material, &custom);
    EXPECT_EQ(batches.vertices()[4 + 2].uv, Vec2(2, 1));
}

TEST_F(DrawBatchesTest, NullRendererCountsWhatADeviceWouldIssue) {
    RenderSystem::Get();
    GameObject::Create("cam").AddComponent<Camera>();
    auto a = Solid(16, 16), b = Solid(24, 24);
    auto sprite = [](std::shared_ptr<Texture2D> t, int order) {
        auto& s = GameObject::Create("s").AddComponent<SpriteRenderer>();
        s.SetTexture(std::move(t));
        s.sortingOrder = order;
    };
    sprite(a, 0);
    sprite(b, 0);
    // A mesh between the sprites: another shader, the same page (its white).
    auto& m = GameObject::Create("m");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}};
    mesh->triangles = {0, 1, 2};
    m.AddComponent<MeshFilter>().sharedMesh = mesh;
    m.AddComponent<MeshRenderer>().sortingOrder = 1;
    sprite(a, 2);
    Frames(1);
    const RenderStats& s = RenderSystem::Get().device().stats();
    EXPECT_EQ(s.items, 4u);
    EXPECT_EQ(s.drawCalls, 3u);        // sprites, mesh, sprite
    EXPECT_EQ(s.programSwitches, 3u);  // sprite, mesh, sprite again
    EXPECT_EQ(s.textureBinds, 1u);     // one page for all of them
    EXPECT_EQ(s.blitPasses, 0u);
    Frames(1);  // figures are the frame's own, not a running total
    EXPECT_EQ(RenderSystem::Get().device().stats().drawCalls, 3u);
}

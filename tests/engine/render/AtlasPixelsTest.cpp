// Pictures drawn from a shared page by the GLES back end (offscreen): a magnified picture reads
// its own clamped edge, not its neighbour on the page, and a picture uploaded ahead of its first
// draw is on its page when drawn.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
std::shared_ptr<Texture2D> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 4; ++i) px.insert(px.end(), {r, g, b, 255});
    return Texture2D::FromPixels(2, 2, std::move(px));
}

class AtlasPixelsTest : public EngineTest {
  protected:
    void SetUp() override {
        std::string error;
        window_ = Window::Open({.width = 360, .height = 640, .offscreen = true}, error);
        ASSERT_TRUE(window_) << error;
        Screen::SetSize(360, 640);
        engine().AddSystem<RenderSystem>(window_->CreateDevice());
        GameObject::Create("cam").AddComponent<Camera>().backgroundColor = Color::Black();
    }
    void TearDown() override {
        if (window_) RenderSystem::Get().SetDevice(nullptr);
        window_.reset();
    }
    // A 2x2 picture magnified to 100x100 screen pixels (50 to a unit), its lower left corner at
    // (x, y) units.
    static void Sprite(std::shared_ptr<Texture2D> t, float x, float y) {
        auto& o = GameObject::Create("s");
        o.transform().SetPosition(Vec3{x, y, 0});
        o.transform().SetLocalScale({100, 100, 1});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.pivot = {0, 0};
        s.SetTexture(std::move(t));
    }
    std::unique_ptr<Window> window_;
};
}  // namespace

TEST_F(AtlasPixelsTest, MagnifiedPicturesKeepTheirEdgesFromTheirNeighbours) {
    // On the page: blue (uploaded ahead of its first draw), then red and green as first drawn.
    auto blue = Solid(0, 0, 255);
    RenderSystem::Get().device().Upload(*blue);
    Sprite(Solid(255, 0, 0), -3, 0);
    Sprite(Solid(0, 255, 0), 0.5f, 0);
    Sprite(blue, -3, -4);
    Frames(1);
    struct Case {
        int x, y;
        std::uint8_t r, g, b;
    };
    // Rows right through each square, edge pixels included.
    for (const Case& c : {Case{30, 370, 255, 0, 0}, Case{205, 370, 0, 255, 0}, Case{30, 170, 0, 0, 255}}) {
        std::vector<std::uint8_t> row;
        ASSERT_TRUE(RenderSystem::Get().ReadFrame(c.x, c.y, 100, 1, row));
        for (int x = 0; x < 100; ++x) {
            const std::uint8_t* p = &row[std::size_t(x) * 4];
            ASSERT_TRUE(p[0] == c.r && p[1] == c.g && p[2] == c.b)
                << "at " << c.x + x << "," << c.y << ": " << int(p[0]) << " " << int(p[1]) << " "
                << int(p[2]);
        }
    }
    EXPECT_EQ(RenderSystem::Get().device().stats().drawCalls, 1u);
}

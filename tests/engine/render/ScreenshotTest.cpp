// Draws a small scene (sprites, a textured mesh, an additive spark, UI text and fills) with the
// GLES back end under SDL's offscreen driver (software rendering is fine) and compares it with a
// recorded picture. scripts/bless-screenshots.sh records it anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffect.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A pixel differs when any channel is off by more than this; the picture matches when at most
// kMaxDifferingShare of its pixels differ. Loose enough for another rasteriser's rounding and
// edge coverage, tight enough that a missing or misplaced item fails.
constexpr int kChannelTolerance = 24;
// On the 360 x 640 frame used here that allows 1152 of 230400 pixels to differ.
constexpr double kMaxDifferingShare = 0.005;

// Builds an RGBA texture by asking pixel(x, y) for each colour, row by row. Channels must lie in 0
// to 1: the cast to a byte is undefined outside its range, and it truncates, so 0.3 becomes 76,
// not 77.
std::shared_ptr<Texture2D> Make(int w, int h, auto pixel) {
    std::vector<std::uint8_t> px(std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = pixel(x, y);
            // Rows are packed without padding, four bytes to a pixel: in a picture 100 wide, pixel
            // (3, 2) starts at byte (200 + 3) * 4 = 812.
            std::uint8_t* p = &px[std::size_t((y * w + x) * 4)];
            p[0] = std::uint8_t(c.r * 255);
            p[1] = std::uint8_t(c.g * 255);
            p[2] = std::uint8_t(c.b * 255);
            p[3] = std::uint8_t(c.a * 255);
        }
    return Texture2D::FromPixels(w, h, std::move(px));
}

// Gives each test its own offscreen window and a render system drawing into it. Tests create
// objects, run Frames, then read pixels back through RenderSystem.
class ScreenshotTest : public EngineTest {
  protected:
    // The window comes first because it creates the device. If it can't open, the assertion leaves
    // here with window_ null and the test body is skipped, but TearDown still runs, which is why
    // that checks window_.
    void SetUp() override {
        std::string error;
        window_ = Window::Open({.width = 360, .height = 640, .offscreen = true}, error);
        ASSERT_TRUE(window_) << error;
        // Same size as the window, so that the pixel positions worked out in the tests below hold.
        Screen::SetSize(360, 640);
        engine().AddSystem<RenderSystem>(window_->CreateDevice());
    }
    void TearDown() override {
        // The device goes while its context is still current.
        if (window_) RenderSystem::Get().SetDevice(nullptr);
        window_.reset();
    }

    // The returned component belongs to the new object; callers use it to set tint, shader and
    // sorting before the first frame.
    static SpriteRenderer& Sprite(const char* name, std::shared_ptr<Texture2D> t, Vec3 pos, float rot = 0) {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition(pos);
        o.transform().SetLocalRotation(rot);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetTexture(std::move(t));
        return s;
    }

    // Items overlap on purpose, so that a wrong drawing order or blend changes the picture and not
    // just a missing item. Any change here calls for a newly recorded picture.
    void BuildScene() {
        auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
        cam.gameObject().SetTag("MainCamera");
        cam.backgroundColor = {0.1f, 0.12f, 0.2f, 1};
        auto white = Make(100, 100, [](int, int) { return Color::White(); });
        auto stripes = Make(200, 100, [](int x, int) {
            // Stripes 25 pixels wide: x = 30 gives 1, odd, the red one; x = 60 gives 2, even, the
            // yellow one.
            return (x / 25) % 2 ? Color{1, 0.3f, 0.2f, 1} : Color{1, 0.8f, 0.2f, 1};
        });

        Sprite("wall", stripes, {-1.2f, 3.5f, 0}, 15);
        // Half transparent and partly over the wall, with a higher sortingOrder: the shared area
        // shows the blend as well as the order.
        auto& glass = Sprite("glass", white, {-0.6f, 3.0f, 0});
        glass.color = {0.2f, 1, 0.4f, 0.5f};
        glass.sortingOrder = 1;
        auto& shadow = Sprite("shadow", white, {1.8f, 3.2f, 10});  // far z: under the one at z 0
        shadow.color = Color::Black();
        Sprite("box", white, {1.6f, 3.4f, 0}).color = {0.4f, 0.6f, 1, 1};

        // A textured hexagon, tinted through its material.
        auto& piece = GameObject::Create("piece");
        piece.transform().SetPosition(Vec3{0.5f, 0, 0});
        auto mesh = std::make_shared<Mesh>();
        // Vertex 0 is the hub of a fan; the loop adds the six rim vertices as 1 to 6.
        mesh->vertices.push_back({0, 0, 0});
        mesh->uv.push_back({0.5f, 0.5f});
        for (int i = 0; i < 6; ++i) {
            float a = float(i) * kPi / 3;
            mesh->vertices.push_back({1.6f * std::cos(a), 1.6f * std::sin(a), 0});
            // v runs against y, so the picture isn't upside down: the rim point at 60 degrees has
            // y = 1.39 and v = 0.07.
            mesh->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
            // The modulo closes the fan: the last turn, i = 5, gives the triangle 0, 6, 1 instead
            // of reaching for a vertex 7 that doesn't exist.
            mesh->triangles.insert(mesh->triangles.end(),
                                   {0u, std::uint32_t(1 + i), std::uint32_t(1 + (i + 1) % 6)});
        }
        piece.AddComponent<MeshFilter>().sharedMesh = mesh;
        auto& r = piece.AddComponent<MeshRenderer>();
        auto checker = Make(8, 8, [](int x, int y) {
            return (x + y) % 2 ? Color::White() : Color{0.3f, 0.3f, 0.3f, 1};
        });
        r.material().SetTexture("_MainTex", std::shared_ptr<const Texture>(checker));
        r.material().SetColor(Color{1, 0.9f, 0.5f, 1});

        // An additive spark over a grey floor: it brightens what is under it.
        Sprite("floor", white, {0, -3.5f, 0}).color = {0.4f, 0.4f, 0.4f, 1};
        // A white disc whose alpha falls from the middle to nothing 32 pixels out. The middle of
        // 64 pixels is 31.5, between two of them. In the corners the distance is about 1.39, so
        // the clamp is needed to keep a negative alpha out of the byte cast in Make.
        auto dot = Make(64, 64, [](int x, int y) {
            float dx = (float(x) - 31.5f) / 32, dy = (float(y) - 31.5f) / 32;
            return Color{1, 1, 1, Clamp01(1 - std::sqrt(dx * dx + dy * dy))};
        });
        auto& spark = Sprite("spark", dot, {0.3f, -3.3f, 0});
        spark.shader = "particle_additive";
        spark.color = {1, 0.6f, 0.2f, 1};
        // Above the floor's default order, since an additive item has to be drawn after what it
        // brightens.
        spark.sortingOrder = 2;
        // 64 pixels at 100 to the unit, scaled by 2.5, make 1.6 units: the spark reaches past the
        // one-unit floor and is seen over the background too.
        spark.gameObject().transform().SetLocalScale({2.5f, 2.5f, 1});

        // UI over the world: a label, a half-filled bar and a radial fill, in design pixels.
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        auto& label = Ui<Text>(canvas, {0, 560}, {600, 80});
        label.text = "Level 12  73%";
        label.fontSize = 56;
        label.alignment = TextAnchor::MiddleCenter;
        label.color = {1, 1, 0.9f, 1};
        auto& bar = Ui<Image>(canvas, {0, 470}, {500, 30});
        bar.type = ImageType::Filled;
        bar.fillAmount = 0.5f;
        bar.color = {0.3f, 0.9f, 0.4f, 1};
        auto& gauge = Ui<Image>(canvas, {220, -460}, {160, 160});
        // The spark's picture again, so the radial fill is tested on a texture with soft edges
        // while the bar has none set.
        gauge.SetTexture(dot);
        gauge.type = ImageType::Filled;
        gauge.fillMethod = FillMethod::Radial360;
        gauge.fillOrigin = 2;
        gauge.fillAmount = 0.7f;
        gauge.color = {0.3f, 0.7f, 1, 1};
    }

    // Makes a child of the canvas, places its RectTransform, then adds the wanted component and
    // returns it for the caller to fill in.
    template <class T>
    static T& Ui(GameObject& canvas, Vec2 pos, Vec2 size) {
        auto& o = GameObject::Create("ui", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return o.AddComponent<T>();
    }

    // Has to outlive the device it created; TearDown keeps that order.
    std::unique_ptr<Window> window_;
};

// What ReadFrame fills in: the size in pixels and four bytes for each pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
};
}  // namespace

// Works in two modes: with SHARDFALL_BLESS set it writes the reference and stops, otherwise it
// compares with the reference and leaves pictures to look at when they differ.
TEST_F(ScreenshotTest, SceneMatchesRecordedPicture) {
    BuildScene();
    Frames(1);
    Picture actual;
    ASSERT_TRUE(RenderSystem::Get().ReadFrame(actual.px, actual.w, actual.h));

    const fs::path reference = fs::path(SHARDFALL_TEST_DATA) / "render" / "scene.png";
    // Only the variable's presence counts, so even an empty value or 0 records.
    if (std::getenv("SHARDFALL_BLESS")) {
        ASSERT_TRUE(WritePng(reference.string(), actual.w, actual.h, actual.px));
        // The skip returns from the test, so a recording run is reported as skipped and never as a
        // match with itself.
        GTEST_SKIP() << "recorded " << reference;
    }
    auto want = Texture2D::FromPng(reference.string());
    ASSERT_TRUE(want) << "no reference picture " << reference << "; run scripts/bless-screenshots.sh";
    // Both sizes must agree before the loop, which uses offsets from the actual picture to index
    // the recorded one.
    ASSERT_EQ(want->width(), actual.w);
    ASSERT_EQ(want->height(), actual.h);

    std::vector<std::uint8_t> diff(actual.px.size());
    std::size_t differing = 0;
    // Goes pixel by pixel and keeps the largest difference among the four channels, alpha
    // included. A pixel counts once however many channels are off.
    for (std::size_t i = 0; i < actual.px.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(actual.px[i + c]) - int(want->pixels()[i + c])));
        differing += worst > kChannelTolerance;
        // Greys in the difference picture are eight times the real error, to make small ones
        // visible: the tolerated 24 shows as 192, and 32 or more as white. Alpha is forced to
        // opaque so that nothing is hidden.
        diff[i] = diff[i + 1] = diff[i + 2] = std::uint8_t(std::min(255, worst * 8));
        diff[i + 3] = 255;
    }
    const double share = double(differing) / double(actual.px.size() / 4);
    if (share > kMaxDifferingShare) {
        const fs::path out = fs::path(SHARDFALL_TEST_OUT) / "render";
        fs::create_directories(out);
        WritePng((out / "scene_actual.png").string(), actual.w, actual.h, actual.px);
        WritePng((out / "scene_diff.png").string(), actual.w, actual.h, diff);
        ADD_FAILURE() << share * 100 << "% of the pixels differ; see " << out;
    }
}

// With 50 pixels to the unit and the centre at (180, 320), the red square covers x 180 to 230 and
// y 320 to 370. The rectangles below are chosen against those edges.
TEST_F(ScreenshotTest, RectangleOfTheFrameAndItsPng) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.backgroundColor = {0, 0, 1, 1};
    // One unit square (50 px here) of red just right of and above the centre.
    auto red = Make(100, 100, [](int, int) { return Color{1, 0, 0, 1}; });
    Sprite("red", red, {0.5f, 0.5f, 0});
    Frames(1);
    auto& rs = RenderSystem::Get();
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(rs.ReadFrame(180, 320, 50, 50, px));  // from the lower left, like the pointer
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // The last pixel is the opposite corner; with the first one it shows that the rectangle lies
    // exactly on the square.
    EXPECT_EQ((std::vector<std::uint8_t>(px.end() - 4, px.end())),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // Ends at x = 180, where the square begins, so it starts on the blue background.
    ASSERT_TRUE(rs.ReadFrame(130, 320, 50, 50, px));
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));

    const fs::path out = fs::path(SHARDFALL_TEST_OUT) / "render";
    fs::create_directories(out);
    const std::string file = (out / "rect.png").string();
    // Starts ten pixels left of and below the square and ends at its top right corner, so a
    // flipped or shifted picture puts the wrong colour in the corners checked below.
    ASSERT_TRUE(rs.SaveScreenshot(file, 170, 310, 60, 60));
    auto back = Texture2D::FromPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 60);
    // Row 0 is the top: its right end is inside the square, the lower left corner is not.
    const auto& p = back->pixels();
    EXPECT_EQ((std::vector<std::uint8_t>(p.begin() + 59 * 4, p.begin() + 60 * 4)),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // Row 59, column 0, channel 2: the blue of the background.
    EXPECT_EQ(p[std::size_t(59 * 60 * 4 + 2)], 255);

    // 340 + 50 is past the width of 360: such a rectangle is refused, not cut to fit.
    EXPECT_FALSE(rs.ReadFrame(340, 0, 50, 50, px));
    // The folder "none" isn't created here, and the failed write has to be reported through the
    // result.
    EXPECT_FALSE(rs.SaveScreenshot((out / "none" / "x.png").string()));
}

namespace {
// The bloom passes as the game's effect runs them: bright part, two blurs, then the combine.
struct Bloom final : ImageEffect {
    // One material serves all the passes, so each value must be set before the Blit that reads it;
    // the two blurs differ only in _offsets.
    Material material{"bloom"};
    // The picture goes from source to a at half size (180 x 320 here), its bright part to b, one
    // blur back to a, the other to b, and then source and b together to destination.
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        RenderTexture* a = RenderTexture::GetTemporary(source.width() >> 1, source.height() >> 1);
        RenderTexture* b = RenderTexture::GetTemporary(source.width() >> 1, source.height() >> 1);
        Graphics::Blit(source, *a);
        material.SetVector("_colorThreshold", {0.5f, 0.5f, 0.5f, 0});
        // Two textures take turns because a pass can't read the texture it is drawing into.
        Graphics::Blit(*a, *b, &material, 0);
        material.SetVector("_offsets", {0, 3, 0, 0});
        Graphics::Blit(*b, *a, &material, 1);
        material.SetVector("_offsets", {3, 0, 0, 0});
        Graphics::Blit(*a, *b, &material, 1);
        // The second blur ended in b. It is set anew on each call, as the temporary textures go
        // back at the end of it.
        material.SetTexture("_BlurTex", b);
        material.SetVector("_bloomColor", {1, 1, 1, 1});
        material.SetFloat("_bloomFactor", 1);
        Graphics::Blit(source, destination, &material, 2);
        // Only after the last Blit, which still reads b.
        RenderTexture::ReleaseTemporary(a);
        RenderTexture::ReleaseTemporary(b);
    }
};

// A ripple at rest (no strength) leaves the picture as it is.
struct StillWave final : ImageEffect {
    Material material{"wave"};
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        material.SetFloat("_totalFactor", 0);
        material.SetFloat("_waveWidth", 0.3f);
        material.SetVector("_startPos", {0.5f, 0.5f, 0, 0});
        // An effect has to fill destination even when it changes nothing.
        Graphics::Blit(source, destination, &material);
    }
};
}  // namespace

// Runs the same scene with the glow and then with the idle ripple. The square covers x 180 to 230,
// so the point at 205 is inside it and the one at 234 can only turn red through the effect.
TEST_F(ScreenshotTest, CameraImageEffectGlowsAroundBrightParts) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.backgroundColor = {0, 0, 0.2f, 1};
    auto& bloom = cam.gameObject().AddComponent<Bloom>();
    Sprite("red", Make(100, 100, [](int, int) { return Color{1, 0, 0, 1}; }), {0.5f, 0.5f, 0});
    GameObject::Create("c").AddComponent<Canvas>();  // UI goes over the effect's result
    Frames(1);
    auto& rs = RenderSystem::Get();
    std::vector<std::uint8_t> inside, near, far;
    ASSERT_TRUE(rs.ReadFrame(205, 345, 1, 1, inside));
    ASSERT_TRUE(rs.ReadFrame(234, 345, 1, 1, near));  // 4 px right of the square
    ASSERT_TRUE(rs.ReadFrame(20, 20, 1, 1, far));
    EXPECT_EQ(inside[0], 255);
    EXPECT_GT(near[0], 20) << "no glow next to the square";
    EXPECT_LT(far[0], 5);
    // The background's blue, 0.2 * 255 = 51, must come through the effect nearly unchanged.
    EXPECT_NEAR(far[2], 51, 2);
    bloom.SetEnabled(false);
    cam.gameObject().AddComponent<StillWave>();
    Frames(1);
    ASSERT_TRUE(rs.ReadFrame(234, 345, 1, 1, near));
    // Exactly zero: the background has no red, so any left here would mean that the glow still
    // runs or the ripple moved the picture.
    EXPECT_EQ(near[0], 0);
    ASSERT_TRUE(rs.ReadFrame(205, 345, 1, 1, inside));
    EXPECT_EQ(inside[0], 255);
    EXPECT_FALSE(log_.Contains("shader"));
}

/*
 * Checks the path from scene objects to pictures on the screen: how sprites and meshes turn into
 * draw list items, in which order those items are drawn, how the camera maps pixels to world
 * units, and how image effects pass their image along. Scene tests build objects, then either run
 * a frame and read the render system's list back, or call Collect on one renderer with a list of
 * their own, which leaves sorting out of it. The effect tests swap in a device that claims to
 * draw, because the null one skips effects, and judge the chain by the copies it recorded. The
 * sorting layer names are shared by the whole process, so a test that depends on them sets them
 * first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffect.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SortingLayers.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
using RenderSystemTest = EngineTest;

// Four bytes a pixel, all 255, so the picture is opaque white: 100 x 200 takes 80000 bytes.
std::shared_ptr<Texture2D> Solid(int w, int h) {
    return Texture2D::FromPixels(w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 255));
}

// The layer may be a name or an index written as text. Each sprite gets a 100 x 200 picture, which
// is 1 x 2 units, so its left edge lies half a unit left of pos.x.
SpriteRenderer& MakeSprite(const char* name, Vec3 pos, int order = 0, std::string layer = "Default") {
    auto& o = GameObject::Create(name);
    o.transform().SetPosition(pos);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.SetTexture(Solid(100, 200));
    s.sortingOrder = order;
    s.sortingLayer = std::move(layer);
    return s;
}

// The renderers' names in drawing order, read back through the vertices they submitted.
std::vector<float> DrawnX(const DrawList& list) {
    std::vector<float> xs;
    // An item's first vertex is its lower left corner, so an unturned sprite placed at x = 10.5
    // reads as 10. Halves and whole numbers this small are exact in a float, which is why the
    // tests can compare the lists with ==.
    for (auto& it : list.items()) xs.push_back(list.vertices()[it.firstVertex].position.x);
    return xs;
}
}  // namespace

// The layer outweighs the order and the order outweighs z: "back" comes first despite its 99 and
// "front" last despite its -5. Within Default, order 1 precedes the 3s, and of those z = 5
// precedes z = -1. "near" and "tie" have equal keys, so the one made earlier goes first, giving 20
// before 60.
TEST_F(RenderSystemTest, DrawsByLayerThenOrderThenFarZFirst) {
    SortingLayers::Set({"Background", "Default", "Front"});
    // x tells the sprites apart: each is 1 unit wide with its pivot in the middle.
    MakeSprite("front", {10.5f, 0, 0}, -5, "Front");
    MakeSprite("near", {20.5f, 0, -1}, 3);
    MakeSprite("far", {30.5f, 0, 5}, 3);
    MakeSprite("lowOrder", {40.5f, 0, -9}, 1);
    MakeSprite("back", {50.5f, 0, 0}, 99, "Background");
    MakeSprite("tie", {60.5f, 0, -1}, 3, "1");  // layer by index; same key as "near", made later
    engine().AddSystem<RenderSystem>();
    Frames(1);
    EXPECT_EQ(DrawnX(RenderSystem::Get().frame()), (std::vector<float>{50, 40, 30, 20, 60, 10}));
}

// The steps are cumulative: each one changes the scene the previous step left behind, so they
// can't be reordered or removed singly without working out the expected lists again.
TEST_F(RenderSystemTest, DrawingOrderFollowsKeysThatChangeBetweenFrames) {
    // The sort starts from the last frame's order: each step changes what that order must give.
    SpriteRenderer& a = MakeSprite("a", {10.5f, 0, 0}, 1);
    SpriteRenderer& b = MakeSprite("b", {20.5f, 0, 0}, 2);
    SpriteRenderer& c = MakeSprite("c", {30.5f, 0, 0}, 3);
    engine().AddSystem<RenderSystem>();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<float> drawn;
    };
    const Step steps[] = {
        {"first frame", [] {}, {10, 20, 30}},
        {"nothing changed", [] {}, {10, 20, 30}},
        {"a sorting order raised", [&] { a.sortingOrder = 5; }, {20, 30, 10}},
        {"b moved far back",
         [&] {
             // Now b and c both have order 3, and b's z of 9 puts it behind c at 0. The result
             // stays 20, 30, 10, but z decides it now instead of the order.
             b.transform().SetPosition(Vec3{20.5f, 0, 9});
             b.sortingOrder = 3;
         },
         {20, 30, 10}},
        {"c moved further back",
         [&] {
             // With z = 10 against b's 9, c becomes the farther of the two and they swap places,
             // while a stays last with its order of 5.
             c.transform().SetPosition(Vec3{30.5f, 0, 10});
         },
         {30, 20, 10}},
        {"a switched off", [&] { a.SetEnabled(false); }, {30, 20}},
        {"a back on, all orders equal",
         [&] {
             // All three keys end up equal. The last frame drew c, b without a, so a sort that
             // merely kept that order for ties would give 30 before 20; the expected list is the
             // order of creation, and switching a off and on doesn't cost it its place.
             a.SetEnabled(true);
             a.sortingOrder = 3;
             b.transform().SetPosition(Vec3{20.5f, 0, 0});
             c.transform().SetPosition(Vec3{30.5f, 0, 0});
         },
         {10, 20, 30}},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        EXPECT_EQ(DrawnX(RenderSystem::Get().frame()), step.drawn) << step.what;
    }
}

// The renderer has to find the filter its object has now. One that held on to the first filter
// would go on using a destroyed component after the replacement.
TEST_F(RenderSystemTest, MeshRendererDrawsTheMeshOfAReplacedFilter) {
    auto& o = GameObject::Create("m");
    auto& r = o.AddComponent<MeshRenderer>();
    auto meshAt = [](float x) {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
        mesh->triangles = {0, 1, 2};
        return mesh;
    };
    // Collects into a fresh list each time, so nothing is left over from an earlier call. -1
    // stands for "drew nothing" and can't be mistaken for a mesh, as those start at 1 and 2.
    auto firstX = [&] {
        DrawList list;
        r.Collect(list, {});
        return list.items().empty() ? -1.0f : list.vertices()[0].position.x;
    };
    EXPECT_EQ(firstX(), -1);  // no filter yet
    auto& first = o.AddComponent<MeshFilter>();
    first.sharedMesh = meshAt(1);
    EXPECT_EQ(firstX(), 1);
    Destroy(&first);
    // The frame in between lets the destruction finish, so that the object has just one filter
    // when the next is looked up.
    Frames(1);
    o.AddComponent<MeshFilter>().sharedMesh = meshAt(2);
    EXPECT_EQ(firstX(), 2);
}

// Four ways to be in the scene, one of which draws: switched off, on an inactive object and
// without a picture must each leave no item behind, neither in the list nor in the device's count.
TEST_F(RenderSystemTest, SkipsDisabledInactiveAndPictureLessRenderers) {
    auto& shown = MakeSprite("shown", {0.5f, 0, 0});
    MakeSprite("off", {1.5f, 0, 0}).SetEnabled(false);
    MakeSprite("hidden", {2.5f, 0, 0}).gameObject().SetActive(false);
    GameObject::Create("empty").AddComponent<SpriteRenderer>();
    GameObject::Create("cam").AddComponent<Camera>();
    Frames(1);
    auto& system = RenderSystem::Get();
    system.Render();
    ASSERT_EQ(system.frame().items().size(), 1u);
    EXPECT_EQ(DrawnX(system.frame()), std::vector<float>{0});
    EXPECT_EQ(dynamic_cast<NullDevice&>(system.device()).drawn, 1u);
    Destroy(&shown.gameObject());
    Frames(1);
    system.Render();
    EXPECT_TRUE(system.frame().items().empty());
}

// Collect alone is enough here: the vertices come out in world space, so pivot, scale, rotation
// and position can be checked without a camera or a device.
TEST_F(RenderSystemTest, SpriteQuadIsHundredPixelsPerUnitAroundItsPivot) {
    auto& s = MakeSprite("s", {1, 2, 3});  // 100 x 200 pixels
    s.pivot = {0, 1};                      // upper left corner on the object
    s.gameObject().transform().SetLocalScale({2, 1, 1});
    s.gameObject().transform().SetLocalRotation(90);
    s.color = {1, 0, 0, 0.5f};
    DrawList list;
    s.Collect(list, {});
    ASSERT_EQ(list.items().size(), 1u);
    const auto& v = list.vertices();
    // Local quad (0,-2)-(1,0), scaled x2 in x, turned 90 degrees, moved to (1,2).
    const Vec2 want[4] = {{3, 2}, {3, 4}, {1, 4}, {1, 2}};
    // Corners run lower left, lower right, upper right, upper left. Turning by 90 degrees takes
    // (x, y) to (-y, x): the lower right corner (1, -2) is scaled to (2, -2), turned to (2, 2) and
    // moved by (1, 2) to (3, 4). The pivot corner, the last one, lands on the object itself at (1,
    // 2).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].position.x, want[i].x, 1e-5) << i;
        EXPECT_NEAR(v[i].position.y, want[i].y, 1e-5) << i;
        EXPECT_EQ(v[i].position.z, 3);
        EXPECT_EQ(v[i].color, s.color);
    }
    EXPECT_EQ(v[3].uv, (Vec2{0, 0}));  // top row of the picture at the top
    // The sort key takes its z from the object's position, which is what puts far sprites first.
    EXPECT_EQ(list.items()[0].key.z, 3);
}

TEST_F(RenderSystemTest, MissingPictureLogsOnceAndDrawsWhiteStandIn) {
    auto& a = GameObject::Create("a").AddComponent<SpriteRenderer>();
    auto& b = GameObject::Create("b").AddComponent<SpriteRenderer>();
    a.SetSprite("Image/NoSuch/picture");
    b.SetSprite("Image/NoSuch/picture");
    ASSERT_TRUE(a.texture());
    EXPECT_TRUE(Texture2D::IsStandIn(*a.texture()));
    EXPECT_EQ(a.texture(), b.texture());
    EXPECT_EQ(a.size(), (Vec2{0.01f, 0.01f}));
    int lines = 0;
    // Adds one for each log line that names the path, so a second message from b's lookup would
    // make it 2.
    for (auto& l : log_.lines()) lines += l.find("Image/NoSuch/picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
    b.SetSprite("../outside");
    EXPECT_TRUE(Texture2D::IsStandIn(*b.texture()));
}

// Refused input must leave something usable: 4 x 4 pixels need 64 bytes, so 10 give a 1 x 1
// texture instead, and that texture keeps its 4 bytes when offered 3.
TEST_F(RenderSystemTest, BadPixelBuffersAndBadMeshesAreRefused) {
    auto t = Texture2D::FromPixels(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_EQ(t->width(), 1);
    t->SetPixels(std::vector<std::uint8_t>(3));
    EXPECT_EQ(t->pixels().size(), 4u);

    DrawList list;
    const Vertex v[3] = {};
    // Three vertices allow indices 0 to 2. A single 3 is enough to drop the whole item.
    const std::uint32_t bad[3] = {0, 1, 3};
    list.Add({}, nullptr, nullptr, v, bad);
    EXPECT_TRUE(list.items().empty());

    auto& o = GameObject::Create("m");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 7};
    o.AddComponent<MeshFilter>().sharedMesh = mesh;
    // The same rule reached through a renderer, which also logs the object's name so that the bad
    // mesh can be found.
    o.AddComponent<MeshRenderer>().Collect(list, {});
    EXPECT_TRUE(list.items().empty());
    EXPECT_TRUE(log_.Contains("mesh of m is malformed"));
}

// Renderers with equal texture settings share one material, so a colour set through one shows on
// the other. Calling material() gives the renderer a copy of its own, and from then on its
// sharedMaterial() returns that copy; b keeps the green.
TEST_F(RenderSystemTest, SharedMaterialChangesEveryUserOwnCopyOnlyOne) {
    auto& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    auto& c = GameObject::Create("c").AddComponent<MeshRenderer>();
    c.texture = "Image/other";
    ASSERT_EQ(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_NE(a.sharedMaterial(), c.sharedMaterial());
    EXPECT_EQ(a.sharedMaterial()->color(), Color::White());
    a.sharedMaterial()->SetColor(Color{1, 0, 0, 1});
    b.sharedMaterial()->SetColor(Color{0, 1, 0, 1});  // the last one wins for both
    EXPECT_EQ(a.sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    a.material().SetColor(Color::Black());
    EXPECT_EQ(a.material().color(), Color::Black());
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(&a.material(), a.sharedMaterial().get());  // the copy is made once
}

// Positions are moved into world space, (1, 0, 0) to (6, 0, 2), while texture coordinates pass
// through untouched.
TEST_F(RenderSystemTest, MeshUsesWorldTransformAndItsMaterial) {
    auto& o = GameObject::Create("m");
    o.transform().SetPosition(Vec3{5, 0, 2});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}};
    mesh->triangles = {0, 1, 2};
    o.AddComponent<MeshFilter>().sharedMesh = mesh;
    auto& r = o.AddComponent<MeshRenderer>();
    DrawList list;
    r.Collect(list, {});
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].material, r.sharedMaterial().get());
    EXPECT_EQ(list.vertices()[1].position, (Vec3{6, 0, 2}));
    EXPECT_EQ(list.vertices()[2].uv, (Vec2{0, 1}));
}

// A 720 x 1280 screen shows 7.2 x 12.8 units centred on the camera, so pixel (0, 0) is 3.6 left of
// it and 6.4 below. The z given is the world z of the result, not a distance from the camera: 4
// comes back as 4 although the camera stands at -10.
TEST_F(RenderSystemTest, CameraMapsScreenPixelsToWorld) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.gameObject().SetTag("MainCamera");
    cam.transform().SetPosition(Vec3{1, 2, -10});
    EXPECT_EQ(Camera::main(), &cam);
    struct Case {
        Vec3 screen, world;
    };
    for (auto [screen, world] :
         {Case{{0, 0, 0}, {1 - 3.6f, 2 - 6.4f, 0}}, Case{{720, 1280, 4}, {1 + 3.6f, 2 + 6.4f, 4}},
          Case{{360, 640, 0}, {1, 2, 0}}}) {
        Vec3 w = cam.ScreenToWorldPoint(screen);
        EXPECT_NEAR(w.x, world.x, 1e-4);
        EXPECT_NEAR(w.y, world.y, 1e-4);
        EXPECT_EQ(w.z, world.z);
        Vec3 back = cam.WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, screen.x, 1e-3);
        EXPECT_NEAR(back.y, screen.y, 1e-3);
    }
    Screen::SetSize(450, 800);  // a smaller window: the same world view
    // 450 pixels now span the same 7.2 units, so the right edge stays at 1 + 3.6.
    EXPECT_NEAR(cam.ScreenToWorldPoint({450, 800, 0}).x, 4.6f, 1e-4);
    // The tag alone isn't enough: a disabled camera doesn't count as the main one.
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

namespace {
// Makes two copies per call, down to half size and back up through its own material, so a test can
// count the effects that ran by the blits. The image pointers are kept only to compare which image
// went where.
struct CountingEffect final : ImageEffect {
    std::vector<std::pair<int, int>> sizes;
    std::vector<const RenderTexture*> sources, destinations;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        sizes.emplace_back(source.width(), source.height());
        sources.push_back(&source);
        destinations.push_back(&destination);
        RenderTexture* half = RenderTexture::GetTemporary(source.width() >> 1, source.height() >> 1);
        Graphics::Blit(source, *half);
        Graphics::Blit(*half, destination, &material, 0);
        // Temporary images go back within the same call; one that is kept would be reported as not
        // released.
        RenderTexture::ReleaseTemporary(half);
    }
    // Its address marks this effect's second copy in the device's record.
    Material material{shaders::kBlit};
};

// Records like the null back end but says it draws, so the camera's effects run.
class PretendDevice final : public RenderDevice {
  public:
    // Called from this destructor because the members and overrides of this class are already gone
    // by the time the base destructor runs.
    ~PretendDevice() override { Retire(); }
    const char* name() const override { return "pretend"; }
    bool drawsPixels() const override { return true; }
    // Emptied per frame, so the record covers the latest Render alone.
    void BeginFrame(int, int) override { blits.clear(); }
    void SetTarget(RenderTexture*) override {}
    void Clear(Color) override {}
    void Draw(const DrawList&, std::span<const std::uint32_t>, const ViewRect&) override {}
    void Blit(const Texture& source, RenderTexture* destination, const Material* material,
              int pass) override {
        // A null destination means the frame itself and is recorded with a size of 0 x 0.
        blits.push_back({source.width(), source.height(), destination ? destination->width() : 0,
                         destination ? destination->height() : 0, material, pass});
    }
    void EndFrame() override {}
    bool ReadPixels(int, int, int, int, std::vector<std::uint8_t>&) override { return false; }
    void Forget(const Texture&) override {}
    // With null here, the chain has to finish with a copy onto the frame. With an image, the last
    // effect can write straight into it.
    RenderTexture* frameImage() override { return frame.get(); }
    std::vector<NullDevice::BlitCall> blits;
    std::unique_ptr<RenderTexture> frame;  // none unless a test gives one
};

// An effect that would hand its image on as it came.
struct IdleEffect final : ImageEffect {
    // Stays 0 as long as the system honours LeavesImageUnchanged and leaves this effect out.
    int ran = 0;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++ran;
        Graphics::Blit(source, destination);
    }
    bool LeavesImageUnchanged() const override { return true; }
};
}  // namespace

// Effects run in the order they were added, each reading what the one before it wrote, and a
// disabled one is passed over.
TEST_F(RenderSystemTest, ImageEffectsChainOnTheCameraImage) {
    auto& camObj = GameObject::Create("cam");
    camObj.AddComponent<Camera>();
    auto& first = camObj.AddComponent<CountingEffect>();
    auto& second = camObj.AddComponent<CountingEffect>();
    auto& off = camObj.AddComponent<CountingEffect>();
    off.SetEnabled(false);
    Frames(1);
    auto& system = RenderSystem::Get();
    // The null back end skips post-processing altogether.
    EXPECT_TRUE(first.sizes.empty());
    EXPECT_TRUE(dynamic_cast<NullDevice&>(system.device()).blits.empty());
    system.SetDevice(std::make_unique<PretendDevice>());
    system.Render();
    ASSERT_EQ(first.sizes.size(), 1u);
    ASSERT_EQ(second.sizes.size(), 1u);
    EXPECT_TRUE(off.sizes.empty());
    EXPECT_EQ(first.sizes[0], (std::pair{720, 1280}));
    EXPECT_EQ(second.sources[0], first.destinations[0]);  // one's result feeds the next
    auto& blits = dynamic_cast<PretendDevice&>(system.device()).blits;
    ASSERT_EQ(blits.size(), 5u);  // two per effect, then onto the frame
    EXPECT_EQ(blits[0].destWidth, 360);
    EXPECT_EQ(blits[1].material, &first.material);
    EXPECT_EQ(blits[1].pass, 0);
    // Every work image was given back, so the next frame reuses them instead of making more.
    system.Render();
    EXPECT_FALSE(log_.Contains("was not released"));
    // Two images of one size, both held at once, must be different ones.
    EXPECT_NE(system.GetTemporary(720, 1280), system.GetTemporary(720, 1280));
}

// Of the four effects two are idle, which leaves first and second with two blits each. The closing
// copy of the previous test, its fifth blit, is gone because second already writes to the frame.
TEST_F(RenderSystemTest, LastEffectWritesIntoTheFrameImageAndIdleOnesAreSkipped) {
    auto& camObj = GameObject::Create("cam");
    camObj.AddComponent<Camera>();
    auto& first = camObj.AddComponent<CountingEffect>();
    auto& idle = camObj.AddComponent<IdleEffect>();
    auto& second = camObj.AddComponent<CountingEffect>();
    auto& idleLast = camObj.AddComponent<IdleEffect>();
    auto device = std::make_unique<PretendDevice>();
    device->frame = std::make_unique<RenderTexture>(720, 1280);
    // Taken before the move, which leaves the local pointer empty; the image lives on inside the
    // device the system now owns.
    const RenderTexture* frame = device->frame.get();
    auto& system = RenderSystem::Get();
    system.SetDevice(std::move(device));
    system.Render();
    EXPECT_EQ(idle.ran + idleLast.ran, 0);
    ASSERT_EQ(second.destinations.size(), 1u);
    EXPECT_EQ(second.sources[0], first.destinations[0]);
    // The last effect that changes the image writes the frame itself: no copy after it.
    EXPECT_EQ(second.destinations[0], frame);
    EXPECT_NE(first.destinations[0], frame);
    auto& blits = dynamic_cast<PretendDevice&>(system.device()).blits;
    ASSERT_EQ(blits.size(), 4u);
    EXPECT_NE(blits.back().material, nullptr);  // the effect's own pass, not a plain copy
    system.Render();
    EXPECT_FALSE(log_.Contains("was not released"));
}

// "Default" is put in front when the list lacks it, so Back becomes 1 and Front 2. Text that is
// neither a layer's name nor a whole number within the list gives 0: "3" is one past the end and
// "2x" has a letter left over.
TEST(SortingLayersTest, NamesAndIndices) {
    SortingLayers::Set({"Back", "Front"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Back", "Front"}));
    struct Case {
        const char* in;
        int value;
    };
    for (auto [in, value] : {Case{"Front", 2}, Case{"Default", 0}, Case{"1", 1}, Case{"3", 0}, Case{"-1", 0},
                             Case{"2x", 0}, Case{"nope", 0}})
        EXPECT_EQ(SortingLayers::ValueOf(in), value) << in;
    // The names outlive the test, so the list is cleared for whatever runs next.
    SortingLayers::Set({});
}

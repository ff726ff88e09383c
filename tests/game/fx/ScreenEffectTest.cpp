/*
 * Drives full-screen camera effects and a few small sprite and mesh components frame by frame,
 * then checks what they asked of the renderer or did to the scene. Tests that look at passes swap
 * in a recording device before building the camera; its list is emptied when a frame begins, so
 * assertions after Frames(n) see the last frame. The expectations cover copy sizes, pass order and
 * material parameters, not pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "game/fx/BloomEffect.hpp"
#include "game/fx/FullScreenWaveEffect.hpp"
#include "game/fx/SetMeshColor.hpp"
#include "game/fx/SortTailRender.hpp"
#include "game/fx/SpriteShadow.hpp"
#include "game/fx/WaterWaveEffect.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Records each copy with the material's parameters as they were at that moment.
class RecordingDevice final : public RenderDevice {
  public:
    struct Copy {
        int sw, sh, dw, dh, pass;
        const Material* material;
        // Bloom changes this vector between its two blur passes on the same material, so reading
        // it through the pointer after the frame would miss the first value.
        Vec4 offsets;
        float curWaveDis, totalFactor;
    };
    ~RecordingDevice() override { Retire(); }
    const char* name() const override { return "recording"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int, int) override { copies.clear(); }
    void SetTarget(RenderTexture*) override {}
    void Clear(Color) override {}
    void Draw(const DrawList&, std::span<const std::uint32_t>, const ViewRect&) override {}
    void Blit(const Texture& s, RenderTexture* d, const Material* m, int pass) override {
        // A null target is the frame itself and is stored as size 0x0. A copy without a material
        // stores zero parameters, so a zero totalFactor alone does not prove that a wave pass ran.
        copies.push_back({s.width(), s.height(), d ? d->width() : 0, d ? d->height() : 0, pass, m,
                          m ? m->GetVector("_offsets") : Vec4{}, m ? m->GetFloat("_curWaveDis") : 0,
                          m ? m->GetFloat("_totalFactor") : 0});
    }
    void EndFrame() override {}
    bool ReadPixels(int, int, int, int, std::vector<std::uint8_t>&) override { return false; }
    void Forget(const Texture&) override {}
    std::vector<Copy> copies;
};

class ScreenEffectTest : public EngineTest {
  protected:
    // The render system takes ownership, so the returned reference is good until another device is
    // set.
    RecordingDevice& Recording() {
        RenderSystem::Get().SetDevice(std::make_unique<RecordingDevice>());
        return static_cast<RecordingDevice&>(RenderSystem::Get().device());
    }
    template <class E>
    E& OnCamera() {
        auto& o = GameObject::Create("cam");
        o.AddComponent<Camera>();
        return o.AddComponent<E>();
    }
    // Rounds to whole frames at 60 per second: 0.25 s is 15 frames. The added half keeps a product
    // such as 5.9999 from being cut to 5.
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};

TEST_F(ScreenEffectTest, BloomPassesInOrderAtTheDownSampledSize) {
    auto& dev = Recording();
    auto& bloom = OnCamera<game::BloomEffect>();
    struct Case {
        int downSample, samplerScale, w, h;
    };
    // Width and height halve per downSample step, so 2 turns 720x1280 into 180x320. The last case
    // has a samplerScale of 0: both blur offsets become zero, yet the full chain is still
    // expected.
    const Case cases[] = {{0, 1, 720, 1280}, {1, 1, 360, 640}, {2, 3, 180, 320}, {1, 0, 360, 640}};
    for (const auto& c : cases) {
        bloom.downSample = c.downSample;
        bloom.samplerScale = c.samplerScale;
        Frames(1);
        ASSERT_EQ(dev.copies.size(), 6u) << c.downSample;  // five passes, then onto the frame
        const auto& k = dev.copies;
        EXPECT_EQ(k[0].material, nullptr);  // plain copy, scaling down
        EXPECT_EQ(k[0].dw, c.w);
        EXPECT_EQ(k[0].dh, c.h);
        // Entry 0 is not read, since the plain copy has no material and the loop starts at 1. Pass
        // 1 runs twice with different offsets: vertical first, then horizontal.
        const int passes[] = {-1, 0, 1, 1, 2};
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(k[i].material, bloom._Material());
            EXPECT_EQ(k[i].pass, passes[i]);
        }
        EXPECT_EQ(k[2].offsets, (Vec4{0, float(c.samplerScale), 0, 0}));
        EXPECT_EQ(k[3].offsets, (Vec4{float(c.samplerScale), 0, 0, 0}));
        EXPECT_EQ(k[4].sw, 720);  // the combine lays the blur over the full-size source
        EXPECT_EQ(k[4].dw, 720);
    }
    const Material& m = *bloom._Material();
    EXPECT_EQ(m.GetVector("_colorThreshold"), (Vec4{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(m.GetVector("_bloomColor"), (Vec4{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_bloomFactor"), 0.5f);
    EXPECT_FALSE(log_.Contains("not released"));
}

TEST_F(ScreenEffectTest, WithoutItsShaderTheImageGoesThroughUntouched) {
    auto& dev = Recording();
    auto& bloom = OnCamera<game::BloomEffect>();
    bloom.shader = "no_such_shader";
    Frames(1);
    EXPECT_EQ(bloom._Material(), nullptr);
    ASSERT_EQ(dev.copies.size(), 2u);  // a plain copy, then onto the frame: no work images
    EXPECT_EQ(dev.copies[0].material, nullptr);
    EXPECT_EQ(dev.copies[0].dw, 720);
}

TEST_F(ScreenEffectTest, TheNullRendererSkipsTheEffects) {
    auto& bloom = OnCamera<game::BloomEffect>();
    bloom.gameObject().AddComponent<game::WaterWaveEffect>();
    Frames(2);
    // No recording device is installed here, so the unchecked cast relies on the fixture starting
    // with a null device.
    EXPECT_TRUE(static_cast<NullDevice&>(RenderSystem::Get().device()).blits.empty());
}

TEST_F(ScreenEffectTest, PressRippleHoldsThenFades) {
    auto& dev = Recording();
    auto& wave = OnCamera<game::WaterWaveEffect>();
    // Fresh: a centred wave at full strength for 0.3 s, gone by 0.4 s; a wave with no strength
    // moves no pixel, so its pass is skipped and the camera draws straight into the frame.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(dev.copies[0].totalFactor, 1);
    // Together with the first 12 frames this makes 27, or 0.45 s, just past the end of the fade.
    Seconds(0.25f);
    EXPECT_TRUE(wave.LeavesImageUnchanged());
    EXPECT_TRUE(dev.copies.empty());

    // Held for several frames: the wave restarts each frame, its front stays at the pointer.
    Input::InjectPointer(true, {720, 1280});
    Frames(10);
    // The pointer is given in pixels and startPos in fractions of the 720x1280 screen, so the far
    // corner becomes (1, 1).
    EXPECT_EQ(wave.startPos, (Vec4{1, 1, 0, 0}));
    EXPECT_NEAR(dev.copies[0].curWaveDis, 0, 1e-6);
    EXPECT_FLOAT_EQ(dev.copies[0].totalFactor, 1);
    Input::InjectPointer(false, {0, 0});
    struct Step {
        float seconds, strength;
    };
    // 0.3 s at full strength from the last held frame (and the frame that finds it run out), then
    // a linear fade over 0.1 s.
    const Step steps[] = {{0.25f, 1}, {0.1f, 1 / 3.0f}};
    // The waits add up: strength is read 0.25 s and then 0.35 s after release. The fade loses
    // about 1/6 per frame, so the tolerance of 0.1 is less than one frame of it.
    for (const auto& s : steps) {
        Seconds(s.seconds);
        EXPECT_NEAR(dev.copies[0].totalFactor, s.strength, 0.1f) << s.seconds;
    }
    EXPECT_NEAR(dev.copies[0].curWaveDis, 0.35f * 0.3f, 0.02f) << "the ring grows once released";
    Seconds(0.1f);
    EXPECT_NEAR(wave.totalFactorNow, 0, 1e-6);
    EXPECT_TRUE(dev.copies.empty());

    wave.WaveStart({0, 0});
    EXPECT_EQ(wave.startPos, (Vec4{0, 0, 0, 0}));
}

TEST_F(ScreenEffectTest, RippleIsSkippedOnlyWhenNoPixelCanMove) {
    auto& wave = OnCamera<game::FullScreenWaveEffect>();
    // With speed 1 the front's distance equals the seconds since the start, so the table can be
    // read as distances.
    wave.waveSpeed = 1;
    wave.waveWidth = 0.1f;
    // The 720x1280 screen measured as the shader does: 1 wide, 16/9 tall; the farthest corner
    // from the middle lies at hypot(0.5, 8/9) = 1.02.
    struct Case {
        float seconds;  // since the wave started
        Vec4 start;
        float strength;
        bool skipped;
    };
    // The ring reaches waveWidth to either side of its front. From the middle, 1.1 s leaves the
    // inner edge at 1.0, short of the 1.02 corner, while 1.2 s puts it at 1.1, past it. From a
    // corner the farthest point is hypot(1, 16/9) = 2.04, so 1.2 s still shows and 2.2 s, with its
    // inner edge at 2.1, does not.
    const Case cases[] = {
        {0.5f, {0.5f, 0.5f, 0, 0}, 1, false}, {1.1f, {0.5f, 0.5f, 0, 0}, 1, false},  // at the corner
        {1.2f, {0.5f, 0.5f, 0, 0}, 1, true},  {1.2f, {0, 0, 0, 0}, 1, false},        // from a corner
        {2.2f, {0, 0, 0, 0}, 1, true},        {0.5f, {0.5f, 0.5f, 0, 0}, 0, true},   // no strength
        {-0.2f, {0.5f, 0.5f, 0, 0}, 1, true},                                        // not begun
    };
    for (const Case& c : cases) {
        wave.waveStartTime = Time::time() - c.seconds;
        wave.startPos = c.start;
        wave.totalFactor = c.strength;
        EXPECT_EQ(wave.LeavesImageUnchanged(), c.skipped) << c.seconds << " s from " << c.start.x;
    }
}

TEST_F(ScreenEffectTest, RandomRippleStartsAtFixedIntervalsWhenMinEqualsMax) {
    auto& dev = Recording();
    auto& wave = OnCamera<game::FullScreenWaveEffect>();
    wave.wavetTimeTickMin = wave.wavetTimeTickMax = 0.5f;
    std::vector<float> starts;
    // -1 is no real start time, so the initial 0 counts as a change and is recorded; its startPos
    // goes through the same range checks.
    float last = -1;
    // 130 frames are about 2.17 s, room for four intervals of 0.5 s but not a fifth.
    for (int i = 0; i < 130; ++i) {
        Frames(1);
        if (wave.waveStartTime != last) {
            last = wave.waveStartTime;
            starts.push_back(last);
            EXPECT_GE(wave.startPos.x, 0.3f);
            EXPECT_LT(wave.startPos.x, 0.7f);
            EXPECT_GE(wave.startPos.y, 0.3f);
            EXPECT_LT(wave.startPos.y, 0.7f);
        }
    }
    ASSERT_EQ(starts.size(), 5u);  // the first reading (0) and four waves
    // Starts at 2 because the gap from the initial reading to the first wave is not held to the
    // interval.
    for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.5f, 1e-3);
    const Material& m = *wave._Material();
    EXPECT_FLOAT_EQ(m.GetFloat("_distanceFactor"), 60);
    EXPECT_FLOAT_EQ(m.GetFloat("_timeFactor"), -30);
    EXPECT_FLOAT_EQ(m.GetFloat("_waveWidth"), 0.3f);
    EXPECT_FLOAT_EQ(dev.copies[0].totalFactor, 1);
}

TEST_F(ScreenEffectTest, SpriteShadowGoesOnItsFirstFrameUnlessCalledBefore) {
    auto& parent = GameObject::Create("parent");
    auto& o = GameObject::Create("box", &parent.transform());
    o.SetLayer(8);
    o.transform().SetPosition(Vec3{1, 2, 0});
    auto& spr = o.AddComponent<SpriteRenderer>();
    spr.SetTexture(Texture2D::White());
    o.AddComponent<Rigidbody2D>();
    o.AddComponent<BoxCollider2D>();
    GameObject::Create("child", &o.transform());
    auto& shadow = o.AddComponent<game::SpriteShadow>();
    shadow.CreateShadow();
    // The component removes itself, so after the next frame this Ref can be tested but `shadow`
    // must not be used.
    Ref<game::SpriteShadow> ref(&shadow);
    Frames(1);
    EXPECT_FALSE(ref) << "removed on its first frame";
    // The shadow is a sibling added after the box, so it is child 1 of the parent and the box
    // keeps its single child.
    ASSERT_EQ(parent.transform().childCount(), 2);
    GameObject& copy = parent.transform().GetChild(1)->gameObject();
    EXPECT_EQ(copy.layer(), 0);
    EXPECT_EQ(copy.transform().position(), (Vec3{1.2f, 1.8f, 0.1f}));
    EXPECT_EQ(copy.GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Collider2D>(), nullptr);
    EXPECT_EQ(copy.GetComponent<game::SpriteShadow>(), nullptr);
    EXPECT_EQ(copy.transform().childCount(), 1);
    const Color c = copy.GetComponent<SpriteRenderer>()->material().color();
    EXPECT_EQ(c, (Color{0, 0, 0, 0.7f}));
    // The tint belongs to the copy's own material; were it written into the shared one, the source
    // would turn dark too.
    EXPECT_EQ(spr.sharedMaterial()->color(), Color::White()) << "the source keeps its look";
    EXPECT_EQ(o.transform().childCount(), 1);

    // A second object that never calls it shows no shadow.
    auto& plain = GameObject::Create("plain", &parent.transform());
    plain.AddComponent<game::SpriteShadow>();
    Frames(1);
    EXPECT_EQ(parent.transform().childCount(), 3);
}

TEST_F(ScreenEffectTest, MeshColourOnASharedMaterialIsTheLastOnesAndTrailsGetTheirLayer) {
    auto make = [](const char* name, Color c) {
        auto& o = GameObject::Create(name);
        auto& mr = o.AddComponent<MeshRenderer>();
        // The same texture name gives both renderers one shared material, so the colour written
        // last shows on both: `a` ends up blue although it asked for red.
        mr.texture = "shared_for_test";
        o.AddComponent<game::SetMeshColor>().c1 = c;
        return &mr;
    };
    MeshRenderer* a = make("a", {1, 0, 0, 1});
    MeshRenderer* b = make("b", {0, 0, 1, 1});
    Frames(1);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial()->color(), (Color{0, 0, 1, 1}));

    auto& tail = GameObject::Create("tail");
    auto& r = tail.AddComponent<SpriteRenderer>();
    tail.AddComponent<game::SortTailRender>().SortLayerName = "Effects";
    Frames(1);
    EXPECT_EQ(r.sortingLayer, "Effects");
}

}  // namespace

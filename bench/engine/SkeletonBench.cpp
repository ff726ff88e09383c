// 200 armatures of 30 bones (a body, two arms, two legs and a tail of 30 bones in all, one image
// slot each on one atlas page), each looping a 2 s animation that keys every bone, with a
// cross-fade to a second animation every second on a third of them. The whole frame is timed
// (advance, pose, draw collection, and for GLES the drawing and a one-pixel read that waits for
// it), beside the same 6000 parts as separate sprites moved by code, the way it would look
// without the runtime. "budget" is the share of a 16.6 ms frame.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"
#include "support/Offscreen.hpp"

namespace {

using nlohmann::json;
// Serves both as the fixed time step given to each frame and as the divisor for the budget
// counter, in seconds.
constexpr double kBudget = 1.0 / 60.0;
constexpr int kArmatures = 200;
constexpr int kBones = 30;

// Writes the skeleton as a JSON document and passes it through the real parser, so the benchmark
// poses what a loaded file would give. The bone, slot and animation entries are tied together by
// the names b0 to b29, and a name that differs in one list would leave that part unconnected.
std::shared_ptr<engine::skeleton::SkeletonData> Rig() {
    json bones = json::array(), slots = json::array(), skin = json::array(), walk = json::array(),
         wave = json::array();
    bones.push_back({{"name", "b0"}});
    for (int i = 1; i < kBones; ++i) {
        // Five limbs of six bones hanging off the first.
        const int parent = (i - 1) % 6 == 0 ? 0 : i - 1;
        // The integer division picks the limb before the product becomes a double: bones 1, 7, 13,
        // 19 and 25 start limbs at 0, 72, 144, 216 and 288 degrees. The other bones bend 8 degrees
        // from their parent instead. Equal skX and skY turn a bone without shearing it.
        const double angle = (i - 1) / 6 * 72.0;
        bones.push_back(
            {{"name", "b" + std::to_string(i)},
             {"parent", "b" + std::to_string(parent)},
             {"transform", {{"x", 12}, {"skX", parent == 0 ? angle : 8}, {"skY", parent == 0 ? angle : 8}}}});
    }
    for (int i = 0; i < kBones; ++i) {
        const std::string n = "b" + std::to_string(i);
        slots.push_back({{"name", n}, {"parent", n}});
        // Odd bones show part_a and even ones part_b. Both names must match the region keys set in
        // Atlas.
        skin.push_back({{"name", n}, {"display", {{{"name", i % 2 ? "part_a" : "part_b"}}}}});
        // Swings from -amp to amp and back in 24 + 24 = 48 frames, 2 s at 24 frames a second. The
        // closing key of zero duration repeats the first value, so the rotation loops without a
        // jump.
        auto rotate = [&](double amp) {
            return json::array({{{"duration", 24}, {"tweenEasing", 0}, {"rotate", -amp}},
                                {{"duration", 24}, {"tweenEasing", 0}, {"rotate", amp}},
                                {{"duration", 0}, {"rotate", -amp}}});
        };
        walk.push_back({{"name", n},
                        {"rotateFrame", rotate(10 + i % 5)},
                        {"translateFrame", json::array({{{"duration", 48}, {"tweenEasing", 0}, {"x", 0}},
                                                        {{"duration", 0}, {"x", 4}}})}});
        // This animation scales where walk translates, so a cross-fade between the two has
        // rotation, translation and scale to mix. Its scale runs on a curve rather than a linear
        // tween.
        wave.push_back({{"name", n},
                        {"rotateFrame", rotate(25)},
                        {"scaleFrame", json::array({{{"duration", 48}, {"curve", {0.4, 0, 0.6, 1}}, {"x", 1}},
                                                    {{"duration", 0}, {"x", 1.2}, {"y", 0.9}}})}});
    }
    const json file = {
        {"name", "bench"},
        {"frameRate", 24},
        {"armature",
         {{{"name", "rig"},
           {"bone", bones},
           {"slot", slots},
           {"skin", {{{"slot", skin}}}},
           {"animation",
            {{{"name", "walk"},
              {"duration", 48},
              {"playTimes", 0},
              {"bone", walk},
              {"frame", {{{"duration", 24}, {"event", "step"}}, {{"duration", 24}, {"event", "step"}}}}},
             {{"name", "wave"}, {"duration", 48}, {"playTimes", 0}, {"bone", wave}}}}}}}};
    std::string error;
    return engine::skeleton::ParseSkeletonData(file.dump(), "bench_ske.json", 0.01f, error);
}

// Regions point to the page by raw pointer, while the pages list holds the shared ownership, so a
// page must stay in that list as long as its regions are used.
std::shared_ptr<engine::skeleton::TextureAtlasData> Atlas() {
    auto atlas = std::make_shared<engine::skeleton::TextureAtlasData>();
    atlas->name = "bench";
    auto page = engine::Texture2D::FromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 220));
    atlas->pages.push_back(page);
    atlas->regions["part_a"] = {"part_a", 0, 0, 32, 16, page.get()};
    atlas->regions["part_b"] = {"part_b", 32, 0, 16, 16, page.get()};
    return atlas;
}

// Non-owning pointers: the displays belong to their game objects, so a Crowd must not be used
// after the engine that holds them is gone.
struct Crowd {
    std::vector<engine::skeleton::ArmatureDisplay*> displays;
};

Crowd BuildArmatures() {
    engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    // One parsed skeleton and one atlas are shared by the whole crowd. Each display gets its own
    // Armature over them, which keeps its playback state separate.
    auto data = Rig();
    auto atlas = Atlas();
    Crowd c;
    for (int i = 0; i < kArmatures; ++i) {
        auto& o = engine::GameObject::Create("rig");
        // Twenty columns by ten rows. For i = 45 the column is 5 and the row is 2, which gives x =
        // -3 + 1.6 = -1.4 and y = -5.5 + 2.2 = -3.3.
        o.transform().SetPosition(
            engine::Vec3{-3.0f + float(i % 20) * 0.32f, -5.5f + float(i / 20) * 1.1f, 0});
        auto& d = o.AddComponent<engine::skeleton::ArmatureDisplay>();
        d.SetArmature(
            std::make_unique<engine::skeleton::Armature>(data, *data->FindArmature("rig"), "", atlas));
        // The empty handler does no work of its own, so listening adds only the cost of delivering
        // events to the frame.
        d.AddEventListener("frameEvent", &d, 0,
                           [](const std::string&, const engine::skeleton::EventObject&) {});
        d.armature()->animation().Play("walk");
        c.displays.push_back(&d);
    }
    return c;
}

// The same parts as sprites, posed by code each frame (a sine sway per part).
class SpriteRig final : public engine::Component {
  public:
    // Filled by BuildSprites with child transforms this component does not own.
    std::vector<engine::Transform*> parts;
    void Update() override {
        const float t = engine::Time::time();
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts[i]->SetLocalRotation(10 * std::sin(t * 3 + float(i)));
    }
};

// Uses the same grid and part count as BuildArmatures so the two results compare, but every part
// is a game object with its own transform and renderer.
void BuildSprites() {
    engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    auto page = engine::Texture2D::FromPixels(32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 220));
    for (int i = 0; i < kArmatures; ++i) {
        auto& root = engine::GameObject::Create("rig");
        root.transform().SetPosition(
            engine::Vec3{-3.0f + float(i % 20) * 0.32f, -5.5f + float(i / 20) * 1.1f, 0});
        auto& rig = root.AddComponent<SpriteRig>();
        engine::Transform* parent = &root.transform();
        for (int b = 0; b < kBones; ++b) {
            // Parts 1, 7, 13, 19 and 25 start a new chain at the root; the others hang from the
            // part before. For b = 0 the remainder is -1, not 0, so it takes parent, which is
            // still the root at that point.
            auto& part = engine::GameObject::Create("part", (b - 1) % 6 == 0 ? &root.transform() : parent);
            // Matches the rig's spacing: its bone offset of 12 times the 0.01 passed to
            // ParseSkeletonData.
            part.transform().SetLocalPosition({0.12f, 0, 0});
            part.AddComponent<engine::SpriteRenderer>().SetTexture(page);
            rig.parts.push_back(&part.transform());
            parent = &part.transform();
        }
    }
}

// Steps and times the frames for both scenes. A null crowd means sprites, which have no animations
// to fade.
void Run(benchmark::State& state, engine::Engine& e, const Crowd* crowd, bool readBack) {
    double seconds = 0;
    // Counts frames only when there is a crowd. Frame 60 fades to wave, since 60 / 60 is odd, and
    // frame 120 back to walk. The step of 3 reaches displays 0, 3 and so on to 198, 67 of the 200.
    int frame = 0;
    std::vector<std::uint8_t> px;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // A third of the crowd cross-fades between its two animations every second.
        if (crowd && ++frame % 60 == 0)
            for (std::size_t i = 0; i < crowd->displays.size(); i += 3)
                crowd->displays[i]->armature()->animation().FadeIn((frame / 60) % 2 ? "wave" : "walk", 0.3f);
        // The step is fixed rather than measured, so 60 frames are one second of animation however
        // fast the machine runs.
        e.Frame(float(kBudget));
        if (readBack) engine::RenderSystem::Get().ReadFrame(0, 0, 1, 1, px);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The total is divided by the iteration count when reported, which leaves a fraction of the
    // budget: 0.5 s over 100 frames is 30 budgets, shown as 0.3.
    state.counters["budget"] = benchmark::Counter(seconds / kBudget, benchmark::Counter::kAvgIterations);
    // Counts the items collected for the last frame, not the draw calls made by the device.
    state.counters["draws"] = double(engine::RenderSystem::Get().frame().items().size());
}

void BM_Armatures200x30Null(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::Engine e;
    e.AddSystem<engine::RenderSystem>();
    Crowd c = BuildArmatures();
    Run(state, e, &c, false);
}
BENCHMARK(BM_Armatures200x30Null)->Unit(benchmark::kMillisecond);

void BM_Sprites200x30Null(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::Engine e;
    e.AddSystem<engine::RenderSystem>();
    BuildSprites();
    Run(state, e, nullptr, false);
}
BENCHMARK(BM_Sprites200x30Null)->Unit(benchmark::kMillisecond);

// Shared body of both GLES runs. The window is declared before the engine, so it is destroyed
// after it and outlives the device it created.
template <bool Armatures>
void Gles(benchmark::State& state) {
    auto window = OpenOffscreenOrSkip(state);
    if (!window) return;
    engine::Engine e;
    engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& render = e.AddSystem<engine::RenderSystem>(window->CreateDevice());
    if constexpr (Armatures) {
        Crowd c = BuildArmatures();
        Run(state, e, &c, true);
    } else {
        BuildSprites();
        Run(state, e, nullptr, true);
    }
    // Drops the device while its window still exists, before the engine and the window are
    // destroyed in turn.
    render.SetDevice(nullptr);
}

void BM_Armatures200x30GlesOffscreen(benchmark::State& state) {
    Gles<true>(state);
}
BENCHMARK(BM_Armatures200x30GlesOffscreen)->Unit(benchmark::kMillisecond);

void BM_Sprites200x30GlesOffscreen(benchmark::State& state) {
    Gles<false>(state);
}
BENCHMARK(BM_Sprites200x30GlesOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

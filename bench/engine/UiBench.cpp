// UI and tween costs per frame: text layout, a HUD-sized canvas through the null renderer, and
// many path tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/tween/PathTween.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayout.hpp"

using namespace engine;

// The font is fetched before the loop, and every pass lays out the same string in the same
// rectangle, so the time is that of LayoutText alone.
static void BM_TextLayout(benchmark::State& state) {
    SetConsoleLogLevel(spdlog::level::warn);
    Engine e;
    auto font = Font::Default();
    if (!font) {
        state.SkipWithError("no default font");
        return;
    }
    const TextSettings s{.fontSize = 32, .alignment = TextAnchor::MiddleCenter};
    const char* text = "Watch a video to fill the energy gauge and burst twenty shots";
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(*font, text, s, {-300, -100, 600, 200}));
}
BENCHMARK(BM_TextLayout);

// A busy HUD: 200 images (some filled) and 50 labels, laid out and collected every frame.
static void BM_CanvasFrame(benchmark::State& state) {
    SetConsoleLogLevel(spdlog::level::warn);
    Engine e;
    Screen::SetSize(720, 1280);
    // Called for its effect, with the result dropped: no device is given, so the frames below go
    // through the null renderer.
    RenderSystem::Get();
    auto& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    for (int i = 0; i < 250; ++i) {
        auto& o = GameObject::Create("w", &root.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {120, 40};
        // Five columns 130 apart (x from -260 to 260) and fifty rows 24 apart (y from -600 to
        // 576). Widget 17 is in column 2, row 3, at (0, -528).
        rt.SetAnchoredPosition({float(i % 5) * 130 - 260, float(i / 5) * 24 - 600});
        // The last column holds the labels, which makes 50 texts and 200 images; widget 4 reads
        // "28%".
        if (i % 5 == 4) {
            o.AddComponent<Text>().text = std::to_string(i * 7) + "%";
        } else {
            auto& img = o.AddComponent<Image>();
            // Odd widgets are filled, 100 of the 200 images. Among those, multiples of 3 use the
            // radial method and the rest the horizontal one: widget 1 is horizontal, widget 3
            // radial.
            img.type = i % 2 ? ImageType::Filled : ImageType::Simple;
            img.fillMethod = i % 3 ? FillMethod::Horizontal : FillMethod::Radial360;
            img.fillAmount = 0.6f;
        }
    }
    // One frame outside the timing, so that first-frame work does not count towards the per-frame
    // cost.
    e.Frame();
    for (auto _ : state) e.Frame();
}
BENCHMARK(BM_CanvasFrame);

// The argument is the number of tweens, one per object, all on the same three-point path.
static void BM_PathTweens(benchmark::State& state) {
    SetConsoleLogLevel(spdlog::level::warn);
    Engine e;
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto& p = GameObject::Create("cannon").AddComponent<PathTween>();
        p.waypoints = {{3, 2, 0}, {-3, 4, 0}, {0, -4, 0}};
        p.pathType = PathType::CatmullRom;
        p.duration = 4;
        p.loops = -1;
        p.loopType = LoopType::Yoyo;
    }
    e.Frame();
    for (auto _ : state) e.Frame();
    // Counts one item per tween per frame, so the rates for 100 and 1000 tweens compare directly:
    // equal rates mean the cost grows in step with the number of tweens.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PathTweens)->Arg(100)->Arg(1000);

// The whole cut a player pays for: from the cut call through the end of that frame (the cut
// object's deferred destroy) and the first physics step after it, which builds the pieces' bodies
// and fixtures and their first contacts. Targets are anchored and the game's slicing rules are
// installed, as in a level. Rows: the game's own targets taken from level files, round-64, star-64
// and a wavy concave outline at 8 to 4096 points. `frame_share` is the cut's part of the 16.6 ms
// frame. `allocs_per_cut` counts the heap allocations made through operator new in the timed part
// (Box2D's own block allocator comes from malloc and is not counted). The geometric half alone
// (split, mesh, convex parts) is timed apart.
//
// Instruction counts: valgrind --tool=callgrind --toggle-collect='*CutAndSettle*' on one row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SliceShapes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/slicing/LinearSplit.hpp"
#include "engine/slicing/PieceMesh.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/slicing/SliceRules.hpp"
#include "support/AllocationCount.hpp"

namespace {

using engine::Vec2;
using slicebench::Polygon;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

constexpr double kFrameMs = 1000.0 / 60.0;

struct Target {
    Polygon outline;  // local, around the object's origin
    Vec2 anchor;      // the anchor box's centre, local
};

// A target as a level file has it: the named object's first collider path and the centre of its
// first anchor collider.
Target FromLevel(const std::string& level, const std::string& object) {
    std::ifstream in(engine::Resources::Root() / ("Level/" + level + ".prefab.json"));
    const nlohmann::json root = nlohmann::json::parse(in);
    const nlohmann::json* found = nullptr;
    const nlohmann::json* parent = nullptr;
    auto walk = [&](auto& self, const nlohmann::json& o, const nlohmann::json* up) -> void {
        if (found) return;
        if (o.value("name", "") == object) found = &o, parent = up;
        if (o.contains("children"))
            for (const auto& c : o["children"]) self(self, c, &o);
    };
    walk(walk, root, nullptr);
    if (!found) throw std::runtime_error(level + " has no object " + object);
    auto pos = [](const nlohmann::json& o) {
        const auto p = o.value("pos", std::vector<float>{0, 0});
        return Vec2{p[0], p[1]};
    };
    Target t;
    std::string anchorName;
    for (const auto& c : (*found)["components"]) {
        if (c["type"] == "PolygonCollider2D")
            for (const auto& p : c["paths"][0]) t.outline.push_back({p[0].get<float>(), p[1].get<float>()});
        if (c["type"] == "Slicer2D") {
            const std::string path = c["anchorColliders"][0];
            anchorName = path.substr(path.rfind('/') + 1);
        }
    }
    for (const auto& sibling : (*parent)["children"])
        if (sibling.value("name", "") == anchorName) t.anchor = pos(sibling) - pos(*found);
    return t;
}

// Anchored near the first point, inside the outline.
Target Synthetic(Polygon outline) {
    const Vec2 c = geo::Centroid(outline);
    return {outline, outline[0] + (c - outline[0]) * 0.15f};
}

Polygon Round(int n, float r) {
    Polygon p;
    for (int i = 0; i < n; ++i) p.push_back(Vec2{r, 0}.Rotated(360.0f * float(i) / float(n)));
    return p;
}

// Eight waves round a circle (fewer on small counts), every other half-wave bent inwards: about half
// the points are reflex.
Polygon Wavy(int n) {
    const int waves = n >= 64 ? 8 : n / 4;
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * engine::kPi * float(i) / float(n);
        const float r = 1.5f * (1 + 0.25f * std::sin(float(waves) * a));
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

Polygon Star64() {
    for (const slicebench::Shape& s : slicebench::Shapes())
        if (s.name == "star-64") return s.outline;
    return {};
}

Target TargetFor(int row) {
    switch (row) {
        case 0:
            return FromLevel("Level3", "left");  // square, 4 points
        case 1:
            return FromLevel("Level11", "hex");  // 6 points
        case 2:
            return FromLevel("Level6", "ell");  // concave, 6 points
        case 3:
            return FromLevel("Level2", "cup");  // concave, 8 points
        case 4:
            return Synthetic(Round(64, 3));
        case 5:
            return Synthetic(Star64());
        case 6:
            return Synthetic(Wavy(8));
        case 7:
            return Synthetic(Wavy(64));
        case 8:
            return Synthetic(Wavy(512));
        default:
            return Synthetic(Wavy(4096));
    }
}
const char* const kRowNames[] = {"level3-square-4", "level11-hex-6", "level6-ell-6", "level2-cup-8",
                                 "round-64",        "star-64",       "wavy-8",       "wavy-64",
                                 "wavy-512",        "wavy-4096"};

// Only lines that do cut: a miss costs next to nothing and would flatter the figure.
std::vector<slicebench::Line> CuttingLines(const Polygon& outline) {
    std::vector<slicebench::Line> lines;
    for (const auto& line : slicebench::Lines(outline, 400, 7))
        if (slicing::LinearSplit(outline, line.a, line.b).size() >= 2) lines.push_back(line);
    return lines;
}

// A target as a level builds it: static body, polygon collider, slicer held by an anchor box,
// the game's area tracker and target mesh.
void MakeTarget(const Target& t, engine::BoxCollider2D& anchor) {
    engine::GameObject& o = engine::GameObject::Create("target");
    o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Static;
    o.AddComponent<engine::PolygonCollider2D>().paths = {t.outline};
    auto& slicer = o.AddComponent<slicing::Slicer2D>();
    slicer.anchors = true;
    slicer.anchorColliders = {engine::Ref<engine::Collider2D>(&anchor)};
    o.AddComponent("PoligonObjAreaData");
    o.AddComponent<engine::MeshRenderer>().sortingOrder = 5;
    o.AddComponent("TargetMesh");
}

// The timed part; a function of its own so callgrind can count it alone.
__attribute__((noinline)) size_t CutAndSettle(engine::Engine& e, const slicebench::Line& line) {
    const auto results = slicing::Slicing::LinearCutAll(line.a, line.b, slicing::kAllSliceLayers);
    e.Frame();
    return results.size();
}

void BM_WholeCut(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::Engine e;
    game::SliceRules::Install(engine::slicing::SlicingSystem::Get());
    const Target target = TargetFor(int(state.range(0)));
    state.SetLabel(kRowNames[state.range(0)]);
    const auto lines = CuttingLines(target.outline);
    engine::GameObject& root = engine::GameObject::Create("targetRoot");
    game::LevelConfig::targetRoot = &root.transform();
    engine::GameObject& anchorObject = engine::GameObject::Create("anchor");
    anchorObject.SetLayer(15);
    anchorObject.transform().SetPosition({target.anchor.x, target.anchor.y, 0});
    auto& anchor = anchorObject.AddComponent<engine::BoxCollider2D>();
    anchor.isTrigger = true;
    anchor.size = {0.2f, 0.2f};

    size_t next = 0, pieces = 0, fixtures = 0, cuts = 0;
    std::uint64_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        MakeTarget(target, anchor);
        e.Frame();  // the target starts and gets its body, as it would have long before the cut
        const auto& line = lines[next++ % lines.size()];
        const std::uint64_t allocationsBefore = benchsupport::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        cuts += CutAndSettle(e, line);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += benchsupport::AllocationCount() - allocationsBefore;
        const double cut = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(cut);
        seconds += cut;
        for (auto* s : std::vector<slicing::Slicer2D*>(slicing::Slicer2D::All())) {
            if (!s || !s->IsPieces) continue;
            ++pieces;
            fixtures += size_t(s->GetComponent<engine::PolygonCollider2D>()->shapeCount());
            engine::Destroy(&s->gameObject());
        }
        e.Frame();
    }
    if (cuts != size_t(state.iterations())) state.SkipWithError("a cutting line did not cut");
    game::LevelConfig::targetRoot = nullptr;
    const double n = double(state.iterations());
    state.counters["pieces_per_cut"] = pieces / n;
    state.counters["fixtures_per_cut"] = fixtures / n;
    state.counters["vertices"] = double(target.outline.size());
    state.counters["allocs_per_cut"] = double(allocations) / n;
    // The mean cut as a share of the frame budget, in per cent.
    state.counters["frame_share"] = 100 * seconds * 1000 / n / kFrameMs;
}
BENCHMARK(BM_WholeCut)->ArgName("row")->DenseRange(0, 9)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The geometric half alone: split, a textured mesh and the convex parts of every piece.
void BM_WholeCutGeometry(benchmark::State& state) {
    const Target target = TargetFor(int(state.range(0)));
    state.SetLabel(kRowNames[state.range(0)]);
    const Polygon& outline = target.outline;
    const slicing::UvMap uv = slicing::UvMap::FromRect(geo::BoundsOf(outline));
    const auto lines = CuttingLines(outline);
    size_t next = 0, fixtures = 0;
    for (auto _ : state) {
        const auto& line = lines[next++ % lines.size()];
        for (const Polygon& piece : slicing::LinearSplit(outline, line.a, line.b)) {
            // Pieces sit on their centroid, as their bodies will.
            const Vec2 c = geo::Centroid(piece);
            Polygon local = piece;
            for (Vec2& v : local) v -= c;
            slicing::PieceMesh mesh = slicing::BuildPieceMesh(local, uv.Shifted(c));
            benchmark::DoNotOptimize(mesh);
            fixtures += geo::DecomposeConvex(local).size();
        }
    }
    state.counters["fixtures_per_cut"] = double(fixtures) / double(state.iterations());
}
BENCHMARK(BM_WholeCutGeometry)->ArgName("row")->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace

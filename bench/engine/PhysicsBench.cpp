// A frame of logic and physics with 300 dynamic bodies on the null renderer (no render system),
// reported as a share of the 16.6 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

// Stands in for the game's per-piece logic: a field check each frame and a kick now and then,
// which keeps the pile awake as cuts and bombs do.
struct PieceLogic : engine::Component {
    engine::Rigidbody2D* body = nullptr;
    int frame = 0;
    int outside = 0;
    void Start() override { body = GetComponent<engine::Rigidbody2D>(); }
    void Update() override {
        engine::Vec3 p = transform().position();
        if (p.y < -16.8f || p.x > 100 || p.x < -100) ++outside;
        if (++frame % 90 == 0 && body) body->AddForce({0, 400});
    }
};

void Wall(engine::Vec2 pos, engine::Vec2 size) {
    auto& o = engine::GameObject::Create("Wall");
    o.SetLayer(12);
    o.transform().SetPosition(pos);
    o.AddComponent<engine::BoxCollider2D>().size = size;
}

void BM_PhysicsFrame300Bodies(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::Engine e;
    Wall({0, -12}, {24, 1});
    Wall({-12, 0}, {1, 26});
    Wall({12, 0}, {1, 26});
    std::uniform_real_distribution<float> x(-10, 10), y(-10, 12), spin(0, 360);
    for (int i = 0; i < 300; ++i) {
        auto& o = engine::GameObject::Create("Piece");
        o.transform().SetPosition(engine::Vec2{x(e.random()), y(e.random())});
        o.transform().SetRotation(spin(e.random()));
        if (i % 3 == 0)
            o.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
        else if (i % 3 == 1)
            o.AddComponent<engine::BoxCollider2D>().size = {0.6f, 0.4f};
        else
            o.AddComponent<engine::PolygonCollider2D>().paths = {
                {{-0.4f, -0.3f}, {0.4f, -0.3f}, {0.4f, 0.3f}, {0, 0}, {-0.4f, 0.3f}}};
        o.AddComponent<engine::Rigidbody2D>();
        o.AddComponent<PieceLogic>();
    }
    e.Run(120);  // let the pile form
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) e.Frame();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    constexpr double kBudget = 1.0 / 60.0;  // seconds
    state.counters["budget_%"] =
        100.0 * elapsed.count() / (static_cast<double>(state.iterations()) * kBudget);
}
BENCHMARK(BM_PhysicsFrame300Bodies)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Builds the small scene that the mechanics tests share, so a test adds just the objects it is
 * about. The constructor sets up physics first, then the slicing rules and the cutter, and last
 * the target root, which it also publishes through LevelConfig. Square places its objects under
 * that root, while At places them wherever the caller says.
 */
#pragma once
// A headless engine with a physics world without gravity, the slicing controller, a level target
// root, and builders for the objects the level mechanics act on.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/slicing/LaserCutter.hpp"
#include "game/slicing/SliceRules.hpp"
#include "support/EngineTest.hpp"

class MechanicsTest : public EngineTest {
  protected:
    MechanicsTest() {
        engine::PhysicsSettings s;
        // Without gravity an object moves only when a mechanic or a test moves it, so positions
        // can be compared exactly.
        s.gravity = {0, 0};
        engine().AddSystem<engine::PhysicsWorld>(s);
        game::SliceRules::Install(engine::slicing::SlicingSystem::Get());
        cutter = &engine::GameObject::Create("LaserCutter").AddComponent<game::LaserCutter>();
        engine::GameObject& level = engine::GameObject::Create("Level");
        targetRoot = &engine::GameObject::Create("target", &level.transform());
        // A static pointer, so each new fixture must set it to its own root.
        game::LevelConfig::targetRoot = &targetRoot->transform();
    }

    // The position is in world space even with a parent, and is set after parenting.
    static engine::GameObject& At(std::string name, engine::Vec2 pos, engine::GameObject* parent = nullptr) {
        auto& o = engine::GameObject::Create(std::move(name), parent ? &parent->transform() : nullptr);
        o.transform().SetPosition(pos);
        return o;
    }

    // A static square target of side `size`, cuttable.
    engine::GameObject& Square(std::string name, engine::Vec2 pos, float size) {
        auto& o = At(std::move(name), pos, targetRoot);
        const float h = size / 2;
        // Corners run counter-clockwise around the object's own origin; size 1 gives -0.5 to 0.5.
        o.AddComponent<engine::PolygonCollider2D>().paths = {{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
        o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Static;
        o.AddComponent<engine::slicing::Slicer2D>();
        return o;
    }

    game::LaserCutter* cutter = nullptr;
    engine::GameObject* targetRoot = nullptr;
};

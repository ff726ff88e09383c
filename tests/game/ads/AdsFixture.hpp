#pragma once
// The ad manager and its client on one object over the fake network, and an idle game manager
// (no level made) whose level and energy the ad code reads and fills.
#include "../gameplay/GameplayFixture.hpp"
#include "FakeAdNetwork.hpp"
#include "engine/core/GameObject.hpp"
#include "game/ads/ADManager.hpp"
#include "game/ads/VideoAD.hpp"
#include "game/gameplay/LaserManager.hpp"

class AdsTest : public GameplayTest {
  protected:
    AdsTest() : net(FakeAdNetwork::Install()) {}

    game::LaserManager& IdleGameManager(int level) {
        auto& lm = engine::GameObject::Create("GameManager").AddComponent<game::LaserManager>();
        lm.SetEnabled(false);
        lm.level = level;
        return lm;
    }
    // Ad manager and client, initialised (the 30 frames run).
    game::ADManager& InitialisedManager() {
        auto& o = engine::GameObject::Create("ADManager");
        o.AddComponent<game::VideoAD>();
        auto& m = o.AddComponent<game::ADManager>();
        Frames(30);
        return m;
    }

    std::shared_ptr<FakeAdNetwork> net;
};

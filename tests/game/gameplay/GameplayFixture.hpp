/*
 * Gives gameplay tests an isolated store and a way to observe event traffic. The constructor
 * points the key-value store at a fresh temporary folder and clears the template cache, and the
 * destructor detaches the store and deletes the folder. A test calls RecordEvents before the
 * action it checks, then compares the events vector with an expected list, for which
 * LevelStartEvents supplies the part sent at a level start. Both vectors keep growing until a test
 * clears them.
 */
#pragma once
// The repo's assets (level table, levels, bullets), a fresh store folder, and a recorder of the
// event bus for the events the gameplay sends.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/core/AdEvent.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/core/GameHandler.hpp"
#include "support/EngineTest.hpp"

class GameplayTest : public EngineTest {
  protected:
    GameplayTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "shardfall-gameplay-XXXXXX").string();
        // mkdtemp writes the real name over the trailing XXXXXX, so pattern has to be a mutable
        // string and holds the usable path only after this call.
        if (!mkdtemp(pattern.data())) std::abort();
        dataDir_ = pattern;
        engine::KeyValueStore::SetDataDir(dataDir_);
        engine::Templates::ClearCache();
    }
    ~GameplayTest() override {
        // The store lets go of the folder before the folder is deleted, and the error_code
        // overload keeps a failed removal from throwing out of the destructor.
        engine::KeyValueStore::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Every event name the gameplay sends, recorded in order.
    void RecordEvents() {
        const char* names[] = {game::GameEvent::FlushClickpercent,   game::GameEvent::FlushLevelNum,
                               game::GameEvent::FlushBulletNum,      game::GameEvent::ShowBulletAni,
                               game::GameEvent::flushEnergyShooting, game::GameEvent::FlushEnergy,
                               game::GameEvent::FlushCombo,          game::GameEvent::ResetGame,
                               game::GameEvent::PopPointNum,         game::AdEvent::RewardADLoad,
                               game::AdEvent::CheckShowInsertAD};
        for (const char* n : names) {
            std::string name = n;
            auto h = std::make_shared<game::GameHandler>(
                std::function<void()>([this, name] { events.push_back(name); }));
            game::EventDispacher::GetInstance().addListener(name, h);
            // The point pop-up carries a payload; record it through its own kind of listener too.
            if (name == game::GameEvent::PopPointNum) {
                // One pop-up therefore adds an entry to events through the first listener and its
                // score to points through this one.
                auto hi = std::make_shared<game::GameHandler>(
                    game::GameHandler::IntListAction([this](engine::Object*, std::vector<int>& p) {
                        if (!p.empty()) points.push_back(p[0]);
                    }),
                    std::vector<int>{});
                game::EventDispacher::GetInstance().addListener(name, hi);
            }
        }
    }

    static std::vector<std::string> LevelStartEvents() {
        // Spelled as literals, so a changed constant in GameEvent or AdEvent breaks the comparison
        // instead of slipping through it.
        return {"GE_FlushClickpercent", "GE_FlushLevelNum",       "GE_FlushBulletNum",
                "GE_ShowBulletAni",     "GE_flushEnergyShooting", "GE_FlushEnergy",
                "GE_FlushCombo",        "GE_ResetGame",           "AdEvent_RewardADLoad"};
    }

    std::vector<std::string> events;
    std::vector<int> points;

  private:
    std::filesystem::path dataDir_;
};

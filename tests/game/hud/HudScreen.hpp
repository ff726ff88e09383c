#pragma once
// The real game screen ("LoginUI" with its HUD) on a copy of the repo's assets whose level table
// lists the small levels of tests/data/hud: HudClear (cleared by a tap or two), HudMiss (cannot be
// cut; two bullets), HudClear again. Pointer presses go through the event system like a player's.
#include <filesystem>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudButtons.hpp"

class HudScreenTest : public GameplayTest {
  protected:
    HudScreenTest() : previous_(engine::Resources::Root()) {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("shardfall-hud-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(root_);
        fs::copy(previous_, root_, fs::copy_options::recursive);
        const fs::path data = fs::path(SHARDFALL_TEST_DATA) / "hud";
        for (const char* level : {"HudClear", "HudMiss"})
            fs::copy_file(data / "Level" / (std::string(level) + ".prefab.json"),
                          root_ / "Level" / (std::string(level) + ".prefab.json"),
                          fs::copy_options::overwrite_existing);
        fs::copy_file(data / "LevelData.json.txt", root_ / "GameConfigData" / "LevelData.json.txt",
                      fs::copy_options::overwrite_existing);
        engine::Resources::SetRoot(root_);
        engine::Templates::ClearCache();
        engine::Texture2D::ClearCache();
    }
    ~HudScreenTest() override {
        engine::Resources::SetRoot(previous_);
        engine::Templates::ClearCache();
        engine::Texture2D::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The level table the game ships instead of the fixtures' (for pictures of real levels).
    void UseShippedLevels() {
        std::filesystem::copy_file(previous_ / "GameConfigData" / "LevelData.json.txt",
                                   root_ / "GameConfigData" / "LevelData.json.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    game::LaserManager& Open(int level) {
        const auto start = game::GameStart::Open(level);
        EXPECT_TRUE(start.ok) << start.error;
        Frames(1);
        EXPECT_EQ(game::GameStart::LevelError(), "");
        Frames(5);  // the level's area is registered
        return *game::LaserManager::instance;
    }
    static game::hud::HudButtons Buttons() { return game::hud::HudButtons::Find(); }
    static bool IsUp(const engine::GameObject* o) { return game::hud::HudButtons::IsUp(o); }
    static int Bullets() {
        return game::LevelConfig::instance ? game::LevelConfig::instance->BulletNum() : -1;
    }

    // A press and release on the button, as the pointer; the click lands on the next frame.
    void Press(engine::GameObject* button) {
        ASSERT_TRUE(IsUp(button));
        const auto at = game::hud::HudButtons::ScreenPoint(*button);
        ASSERT_TRUE(at.has_value());
        game::GameStart::Tap(at->x, at->y);
        Frames(2);
    }
    void TapField() {
        game::GameStart::Tap(360, 640);
        Frames(2);
    }
    // Fires until no bullet is left (bounded, so a tap that never lands fails instead of hanging).
    void Spend() {
        for (int k = 0; k < 200 && Bullets() > 0; ++k) TapField();
        ASSERT_EQ(Bullets(), 0) << "taps did not reach the shoot panel";
    }
    // A rewarded video plays over the game after an offer's video button: watch it, close it.
    void WatchAd() {
        ASSERT_TRUE(RunUntil([] { return Buttons().adClose != nullptr || !Buttons().adPlaying; }, 10));
        if (Buttons().adClose) Press(Buttons().adClose);
        ASSERT_TRUE(RunUntil([] { return !Buttons().adPlaying; }, 1));
    }
    // Runs frames until `done` holds or `seconds` of game time pass; true when it held.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

  private:
    std::filesystem::path previous_, root_;
};

// The first component of type T in the active scene, shown or not.
template <class T>
T* Widget() {
    for (const auto& root : engine::Engine::Current()->activeScene().roots())
        for (T* c : root->template GetComponentsInChildren<T>(true)) return c;
    return nullptr;
}

// Counts `percent` of the level's area as cleared and announces it. The level's pieces stay where
// they are, so the game manager's own checks agree with it.
inline void SetPercent(game::LaserManager& lm, int percent) {
    lm.LevelAreaSum = lm.LevelArea * static_cast<float>(percent) / 100;
    lm.AreaPluse = 0;
    game::EventDispacher::GetInstance().send(game::GameEvent::FlushClickpercent);
}

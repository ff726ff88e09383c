/*
 * Drives the pause, settings and level-list panels through running frames and checks what they do
 * to game time, saved data and the camera. Tests start the game with a saved level, act through an
 * injected Escape key, a directly invoked button or a screen resize, and step frames so the effect
 * can settle before they read it. Panels are reached through the list that GamePanel::Open()
 * returns, whose last entry is the top one. Saved values and the time scale are shared state, so
 * the order of opening, clicking and stepping matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameStart.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/scenes/GamePanel.hpp"
#include "game/scenes/LevelList.hpp"
#include "game/scenes/SettingsPanel.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

using engine::GameObject;
using engine::Input;
using namespace game;

namespace {

class PanelsTest : public GameplayTest {
  protected:
    // The level is saved before the game starts, so the start already finds it; two frames then
    // pass before a test acts.
    void Open(int savedLevel = 1) {
        GameDataSave::SetInt("level", savedLevel);
        ASSERT_TRUE(GameStart::Open(0).ok);
        Frames(2);
    }
    // Press and release get a frame each, so two calls in a row count as two separate key presses.
    void Escape() {
        Input::InjectKey(engine::Key::Escape, true);
        Frames(1);
        Input::InjectKey(engine::Key::Escape, false);
        Frames(1);
    }
    // Fires the button's event directly, with no pointer or hit test involved. A failed ASSERT
    // returns from this helper only; the calling test runs on.
    static void Click(GameObject& root, const char* path) {
        engine::Transform* t = root.transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* b = t->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->onClick.Invoke();
    }
    // Needs at least one open panel, as back() on an empty list is undefined.
    static GameObject& Top() { return GamePanel::Open().back()->gameObject(); }
    static std::string Picture(GameObject& root, const char* path) {
        return root.transform().Find(path)->gameObject().GetComponent<engine::Image>()->sprite;
    }
};

}  // namespace

TEST_F(PanelsTest, EscapeOpensThePauseAndStopsTheGameThenResumes) {
    Open();
    Escape();
    ASSERT_EQ(GamePanel::Open().size(), 1u);
    EXPECT_EQ(Top().name(), "PausePanel");
    EXPECT_EQ(Top().transform().parent()->gameObject().name(), "Canvas");
    const double t = engine::Time::time();
    Frames(30);
    EXPECT_EQ(engine::Time::time(), t);  // the game's time stands still
    Click(Top(), "resume");
    Frames(1);
    EXPECT_TRUE(GamePanel::Open().empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The frame before this one removed the panel and restored the scale; game time is seen to
    // move only over a further frame.
    Frames(1);
    EXPECT_GT(engine::Time::time(), t);
}

TEST_F(PanelsTest, EscapeClosesTheTopPanelFirst) {
    Open();
    Escape();
    Click(Top(), "settings");
    Frames(1);
    ASSERT_EQ(GamePanel::Open().size(), 2u);
    EXPECT_EQ(Top().name(), "SettingsPanel");
    // With two panels open this closes the settings alone. The time scale has to stay 0 until the
    // second Escape takes away the last panel.
    Escape();
    ASSERT_EQ(GamePanel::Open().size(), 1u);
    EXPECT_EQ(Top().name(), "PausePanel");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    Escape();
    EXPECT_TRUE(GamePanel::Open().empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PanelsTest, SettingsTogglesAreSavedAndShown) {
    Open();
    GamePanel::Open(GamePanel::kSettingsPanel);
    Frames(1);
    GameObject& panel = Top();
    EXPECT_EQ(Picture(panel, "sound/toggle"), SettingsPanel::kOnPicture);
    Click(panel, "sound/toggle");
    // The saved flag means "switched off": unset reads as false and shows the on picture, so one
    // click stores true and shows the off picture.
    EXPECT_TRUE(GameDataSave::GetBool(SettingsPanel::kSoundKey, false));
    EXPECT_FALSE(GameDataSave::GetBool(SettingsPanel::kMusicKey, false));
    EXPECT_EQ(Picture(panel, "sound/toggle"), SettingsPanel::kOffPicture);
    Click(panel, "music/toggle");
    // Two clicks take the music flag from false to true and back, while the sound flag stays true.
    Click(panel, "music/toggle");
    EXPECT_FALSE(GameDataSave::GetBool(SettingsPanel::kMusicKey, false));
    GamePanel::CloseAll();
    Frames(1);
    GamePanel::Open(GamePanel::kSettingsPanel);  // opened again, it shows what was saved
    Frames(1);
    EXPECT_EQ(Picture(Top(), "sound/toggle"), SettingsPanel::kOffPicture);
    EXPECT_EQ(Picture(Top(), "music/toggle"), SettingsPanel::kOnPicture);
}

TEST_F(PanelsTest, LevelListShowsProgressAndStartsTheChosenLevel) {
    Open(3);
    ASSERT_NE(GamePanel::OpenLevelList(), nullptr);
    Frames(1);
    auto* list = Top().GetComponent<LevelList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 60u);  // a row per level of the table
    struct Want {
        bool cleared, locked;
    };
    // Entry k is level k + 1. With level 3 saved, levels 1 and 2 are cleared, 3 is open but not
    // cleared, and 4 and 5 are locked.
    const Want want[] = {{true, false}, {true, false}, {false, false}, {false, true}, {false, true}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        engine::Transform& cell = *list->ItemSlotList[k];
        EXPECT_EQ(list->rows[k].cleared, want[k].cleared);
        EXPECT_EQ(cell.Find("button/check")->gameObject().activeSelf(), want[k].cleared);
        EXPECT_EQ(cell.Find("button/lock")->gameObject().activeSelf(), want[k].locked);
        EXPECT_EQ(cell.Find("button/label")->gameObject().GetComponent<engine::Text>()->text,
                  "Level " + std::to_string(k + 1));
    }
    // Cells stack down the list, one under the other.
    EXPECT_GT(list->ItemSlotList[0]->localPosition().y, list->ItemSlotList[1]->localPosition().y);

    // The click event is fired even though the cell is locked, so the level staying at 3 shows
    // that the list's own logic ignores it. Index 4 is level 5.
    Click(list->ItemSlotList[4]->gameObject(), "button");  // locked: nothing
    EXPECT_EQ(LaserManager::instance->level, 3);
    Click(list->ItemSlotList[1]->gameObject(), "button");
    EXPECT_EQ(LaserManager::instance->level, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Frames(1);
    EXPECT_TRUE(GamePanel::Open().empty());
    EXPECT_TRUE(LaserManager::instance->levelError.empty());
    // Replaying level 2 keeps level 3 reached: it stays open in the list.
    EXPECT_EQ(GameDataSave::GetInt(LevelList::kReachedKey, 1), 3);
    // Puts the current level back to 2 while the reached level stays 3. Level 3 (rows[2]) is still
    // open and level 4 (rows[3]) locked, so the locks follow the reached level.
    GameDataSave::SetInt("level", 2);
    const auto rows = LevelList::Rows();
    EXPECT_FALSE(rows[2].locked);
    EXPECT_TRUE(rows[3].locked);
}

TEST_F(PanelsTest, GameScreenFitsTheCameraAgainWhenTheScreenChangesShape) {
    engine::Screen::SetSize(720, 1280);
    Open();
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->orthographicSize, 6.4f, 1e-4);
    struct Case {
        int w, h;
        // Half the visible height, which keeps the half width at 3.6: 3.6 x 2340 / 1080 = 7.8, 3.6
        // x 2048 / 1536 = 4.8 and 3.6 x 1280 / 720 = 6.4.
        float size;
    };
    // Taller phones see more height; the design width always fits. Back to 9:16 gives 6.4 again.
    for (const Case c : {Case{1080, 2340, 7.8f}, Case{1536, 2048, 4.8f}, Case{720, 1280, 6.4f}}) {
        engine::Screen::SetSize(c.w, c.h);
        Frames(1);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3) << c.w << "x" << c.h;
    }
}

/*
 * Times the splash screen, the scene change and the opening and closing of UI panels against loads
 * of a chosen length. A FramesLoader sets how many steps a load takes or makes it fail, and the
 * tests then step frames and watch the active scene's name, the load's progress and the log. The
 * loader must be installed before the component under test starts loading. A switch destroys the
 * old scene's objects, so whatever is read afterwards is held in a Ref, a copied handle or a local
 * of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/scenes/LogoSplash.hpp"
#include "game/scenes/SceneChange.hpp"
#include "game/scenes/UICommen.hpp"
#include "game/util/CompmentHelper.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/scenes/ScenesFixture.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using engine::GameObject;
using engine::SceneManager;
using namespace game;

namespace {

// Shared by the splash and scene-change tests, which differ only in the component they put into
// the scene.
class SplashTest : public EngineTest {
  protected:
    // The splash scene's required objects: "Canvas/Panel/logo", the logo hidden.
    GameObject& BuildSplash() {
        auto& canvas = GameObject::Create("Canvas");
        auto& panel = GameObject::Create("Panel", &canvas.transform());
        auto& logo = GameObject::Create("logo", &panel.transform());
        // Hidden at first, so the moment it becomes active can be put down to the splash.
        logo.SetActive(false);
        return logo;
    }
    // Runs frames until the active scene is `name` (at most `limit`); the game time of that frame.
    double RunUntilScene(const std::string& name, int limit) {
        for (int i = 0; i < limit; ++i) {
            // Worked out ahead as the time this frame will reach, one step of 1/60 s on from now.
            const double t = engine::Time::time() + 1.0 / 60.0;
            Frames(1);
            if (SceneManager::GetActiveScene().name() == name) return t;
        }
        // Below any game time, so a caller's EXPECT_GT on the result also fails when the scene
        // never came.
        return -1;
    }
};

constexpr double kFrame = 1.0 / 60.0;

// Looks at the canvas and the map after every Update of the frame.
struct HiddenWatch final : engine::Component {
    // Refs turn false once their object is destroyed, so the watcher never touches a canvas or map
    // that is already gone.
    engine::Ref<GameObject> canvas, map;
    // Points at a variable of the test, because the watcher itself goes with the old scene. It has
    // to be set, and the variable be -1, before the first LateUpdate, which reads it unchecked.
    std::int64_t* hiddenFrame = nullptr;  // the first frame both were seen hidden
    void LateUpdate() override {
        if (*hiddenFrame < 0 && canvas && map && !canvas->activeSelf() && !map->activeSelf())
            *hiddenFrame = engine::Time::frameCount();
    }
};

}  // namespace

TEST_F(SplashTest, FastLoadWaitsTwoAndAHalfSecondsWithTheLogoAtOne) {
    // One step is enough to prepare the scene, so only the splash's own least wait can hold back
    // the switch.
    SceneManager::SetLoader(std::make_unique<FramesLoader>(1));
    GameObject& logo = BuildSplash();
    GameObject::Create("splash").AddComponent<LogoSplash>();
    // The logo is destroyed with the splash scene while the loop may still look at it, hence the
    // Ref.
    engine::Ref<GameObject> logoRef(&logo);

    double shownAt = -1;
    // 200 frames are about 3.3 s, comfortably past the 2.5 s expected; the limit keeps a load that
    // never switches from hanging the test.
    for (int i = 0; i < 200 && SceneManager::GetActiveScene().name() != "LoginUI"; ++i) {
        Frames(1);
        if (shownAt < 0 && logoRef && logoRef->activeSelf()) shownAt = engine::Time::time();
    }
    // Times are only seen at whole frames, so each may be off by one frame.
    EXPECT_NEAR(shownAt, 1.0, kFrame + 1e-4);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LoginUI");
    EXPECT_NEAR(engine::Time::time(), 2.5, kFrame + 1e-4);
    EXPECT_TRUE(log_.Contains("LogoSplash  async.allowSceneActivation _------------ 2.5"));
}

TEST_F(SplashTest, SlowLoadSwitchesInTheFirstFrameItReachesNinetyPercent) {
    // 4 s of loading: the least wait is long over when the load gets there.
    SceneManager::SetLoader(std::make_unique<FramesLoader>(240));
    BuildSplash();
    auto& splash = GameObject::Create("splash").AddComponent<LogoSplash>();
    Frames(1);
    // A copy of the handle, because the splash component is gone after the switch while isDone()
    // is still to be read.
    auto op = splash.async;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->allowSceneActivation);
    std::int64_t reached = -1;
    // The frame limit ends the loop if the load never gets there; reached then stays -1 and the
    // ASSERT below fails.
    while (reached < 0 && engine::Time::frameCount() < 400) {
        Frames(1);
        // Progress must stop at 0.9 for as long as activation is not allowed; the small margin
        // only absorbs float rounding.
        EXPECT_LT(op->progress(), 0.9f + 1e-6f);
        if (op->progress() >= 0.9f) reached = engine::Time::frameCount();
    }
    // 150 frames are the 2.5 s of the least wait, so beyond this point only the load can be
    // holding the switch back.
    ASSERT_GT(reached, 150);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");  // the splash sees 0.9 next frame
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LoginUI");
    EXPECT_TRUE(op->isDone());
}

TEST_F(SplashTest, TabToStartStartsTheLoadOnce) {
    SceneManager::SetLoader(std::make_unique<FramesLoader>(1));
    BuildSplash();
    auto& splash = GameObject::Create("splash").AddComponent<LogoSplash>();
    // Called before any frame has run, so the load starts from the tap and not from the splash's
    // own start.
    splash.TabToStart();
    auto first = splash.async;
    splash.TabToStart();
    Frames(1);
    // Neither the second tap nor the first frame may begin another load, which would put a
    // different handle here.
    EXPECT_EQ(splash.async, first);
}

TEST_F(SplashTest, LeaveHookRunsOnceBeforeTheSwitch) {
    SceneManager::SetLoader(std::make_unique<FramesLoader>(1));
    BuildSplash();
    GameObject::Create("splash").AddComponent<LogoSplash>();
    int left = 0;
    LogoSplash::onLeave = [&] { ++left; };
    // Asks only that the switch came: a timeout gives -1 and fails.
    EXPECT_GT(RunUntilScene("LoginUI", 200), 0);
    EXPECT_EQ(left, 1);
}

TEST_F(SplashTest, SceneChangeNeverSwitchesBeforeOneAndAHalfSeconds) {
    // Preparing for 1 or 60 frames (1 s) ends before the least wait, so 1.5 s decides; 150 frames
    // are 2.5 s, so there the load decides. Two frames of slack cover the steps between being
    // ready and the switch.
    struct Case {
        int prepareFrames;
        double earliest, latest;
    };
    for (const Case c : {Case{1, 1.5, 1.5 + 2 * kFrame}, Case{60, 1.5, 1.5 + 2 * kFrame},
                         Case{150, 150 * kFrame, 152 * kFrame}}) {
        SCOPED_TRACE(c.prepareFrames);
        SceneManager::SetLoader(std::make_unique<FramesLoader>(c.prepareFrames));
        // Each case needs a scene with another name to start from. Otherwise the second one would
        // begin in "Next", and the loop below would take its first frame for the switch.
        SceneManager::LoadScene("Start");
        auto& canvas = GameObject::Create("Canvas");
        auto& map = GameObject::Create("GameMap");
        auto& watch = GameObject::Create("watch").AddComponent<HiddenWatch>();
        watch.canvas = &canvas;
        watch.map = &map;
        std::int64_t hiddenFrame = -1, switchFrame = -1;
        watch.hiddenFrame = &hiddenFrame;
        int cleared = 0;
        SceneChange::ClearAnimationFactory = [&] { ++cleared; };
        auto& change = GameObject::Create("changer").AddComponent<SceneChange>();
        change.SceneName = "Next";
        // Game time may already have run on through earlier cases, so the wait is measured from
        // here.
        const double startedAt = engine::Time::time();
        change.StartLoadScene();
        double switchedAt = -1;
        for (int i = 0; i < 300 && switchedAt < 0; ++i) {
            // Read before the frame runs and overwritten on each turn, so it ends up as the count
            // just before the frame that brought in "Next".
            switchFrame = engine::Time::frameCount();
            Frames(1);
            if (SceneManager::GetActiveScene().name() == "Next")
                switchedAt = engine::Time::time() - startedAt;
        }
        // Also fails when 300 frames (5 s) pass without a switch, since switchedAt is then still
        // -1.
        EXPECT_GE(switchedAt, c.earliest - 1e-4);
        EXPECT_LE(switchedAt, c.latest + 1e-4);
        EXPECT_EQ(hiddenFrame, switchFrame);  // hidden in the frame the switch was let in
        EXPECT_GE(cleared, 1);
        EXPECT_TRUE(log_.Contains("sceneChanged  async.allowSceneActivation _------------ "));
    }
}

TEST_F(SplashTest, AFailedLoadIsReportedOnceAndTheSceneStays) {
    // The job completes its single step and then fails in Finish, so the error comes at the end of
    // the load.
    SceneManager::SetLoader(std::make_unique<FramesLoader>(1, true));
    BuildSplash();
    GameObject::Create("splash").AddComponent<LogoSplash>();
    GameObject::Create("changer").AddComponent<SceneChange>().StartLoadScene();
    // 4 s, well past both least waits (2.5 s and 1.5 s), so a message repeated in later frames
    // would be counted too.
    Frames(240);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    int lines = 0;
    // Adds 1 for each log line that contains the text, as the comparison converts to 0 or 1.
    for (const auto& l : log_.lines()) lines += l.find("could not be loaded") != std::string::npos;
    EXPECT_EQ(lines, 2);  // one for each load
    EXPECT_FALSE(log_.Contains("async.allowSceneActivation"));
}

TEST_F(SplashTest, SceneChangeGetsOnWithoutCanvasOrMap) {
    SceneManager::SetLoader(std::make_unique<FramesLoader>(1));
    auto& holder = GameObject::Create("holder");
    CompmentHelper::ScenceChange(holder, "Next");
    CompmentHelper::ScenceChange(holder, "Other");  // one carries a SceneChange already
    // Checked before any frame runs, since the holder goes with its scene at the switch. The
    // second call neither adds a component nor changes the name.
    EXPECT_EQ(holder.GetComponents<SceneChange>().size(), 1u);
    EXPECT_EQ(holder.GetComponent<SceneChange>()->SceneName, "Next");
    EXPECT_GT(RunUntilScene("Next", 200), 1.5 - 1e-4);
}

class UICommenTest : public EngineTest {
  protected:
    TempAssets assets_;
    void SetUp() override {
        // The position is not zero, so losing it while attaching the panel to the canvas would be
        // noticed.
        assets_.File("UI/Panel.prefab.json",
                     R"({"name": "Panel", "pos": [5, 6, 0], "children": [{"name": "inner"}]})");
    }
};

TEST_F(UICommenTest, OpenUIMakesAPanelEachTimeOnTheCanvasFoundOnce) {
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& opener = GameObject::Create("opener").AddComponent<UICommen>();
    opener.OpenUITemplate = "UI/Panel";

    GameObject* a = opener.OpenUI();
    canvas.SetName("Renamed");  // kept, not looked up again
    GameObject* b = opener.OpenUI();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &canvas.transform());
    EXPECT_EQ(b->transform().parent(), &canvas.transform());
    EXPECT_EQ(b->transform().localPosition(), (engine::Vec3{5, 6, 0}));  // the template's own placement
    EXPECT_TRUE(b->activeSelf());

    // The destruction takes effect by the end of the next frame and takes both panels along, so a
    // and b must not be used after it. With the kept canvas gone, the opener has to look for a new
    // one.
    engine::Destroy(&canvas);
    Frames(1);
    auto& again = GameObject::Create("Canvas");
    again.AddComponent<engine::Canvas>();
    GameObject* c = opener.OpenUI();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->transform().parent(), &again.transform());
}

TEST_F(UICommenTest, CloseUIRemovesThePanelWithItsChildren) {
    GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    auto& opener = GameObject::Create("opener").AddComponent<UICommen>();
    opener.OpenUITemplate = "UI/Panel";
    GameObject* panel = opener.OpenUI();
    ASSERT_TRUE(panel);
    // Refs to the panel and its child, because plain pointers could not tell that the objects are
    // gone.
    engine::Ref<GameObject> panelRef(panel), inner(&panel->transform().GetChild(0)->gameObject());
    // The component sits on the panel itself, so closing removes the object that carries it.
    auto& closer = panel->AddComponent<UICommen>();
    closer.CloseUI();
    Frames(1);
    EXPECT_FALSE(panelRef);
    EXPECT_FALSE(inner);
}

TEST_F(UICommenTest, MissingTemplateOrCanvasOpensNothing) {
    auto& opener = GameObject::Create("opener").AddComponent<UICommen>();
    opener.OpenUITemplate = "UI/Panel";
    EXPECT_EQ(opener.OpenUI(), nullptr);  // no canvas: the made panel goes again
    Frames(1);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    // Now there is a canvas, so the missing template alone makes the call return null.
    GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    opener.OpenUITemplate = "UI/Missing";
    EXPECT_EQ(opener.OpenUI(), nullptr);
}

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/FramePacer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/scenes/GamePanel.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

using namespace engine;

// SDL's X11 back end starts D-Bus, which keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual X display of our own for the length of one test.
class VirtualDisplay {
  public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
        close(fds[0]);
        if (n <= 0) return false;
        // Xvfb writes the number and a newline. Built by appending: GCC 12 at -O3 reports a copied
        // literal here as out of bounds (a false positive, bug 105651).
        display_.assign(1, ':').append(std::to_string(std::atoi(buf)));
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The game in a real window on the virtual display, driven by real X pointer and key events,
// run the way the windowed game runs (real frame time, events polled every frame).
class WindowRunTest : public GameplayTest {
  protected:
    void SetUp() override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "needs a process of its own (ctest runs it so)";
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
        if (!display_.Start()) GTEST_SKIP() << "Xvfb did not start";
        setenv("DISPLAY", display_.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        window_ = Window::Open({.width = 450, .height = 800}, error);
        if (!window_) GTEST_SKIP() << "no window on the virtual display: " << error;
        engine().AddSystem<InputSystem>();
        engine().AddSystem<RenderSystem>(window_->CreateDevice());
    }
    void TearDown() override {
        if (auto* rs = engine().GetSystem<RenderSystem>()) rs->SetDevice(nullptr);
        window_.reset();
    }
    // Frames at the real frame rate for `seconds`, or until `done` holds.
    template <class Done>
    bool RunFor(double seconds, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            window_->PollEvents();
            const Viewport area = window_->gameArea();
            Screen::SetSize(area.width, area.height);
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            engine().Frame(pacer_.Tick(now));
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
        return false;
    }
    void RunFor(double seconds) {
        RunFor(seconds, [] { return false; });
    }
    // xdotool against our window, found by its title (given up after 10 s).
    static int Xdo(const std::string& args) {
        return std::system(
            ("timeout 10 xdotool search --sync --name '^Shardfall$' " + args + " >/dev/null 2>&1").c_str());
    }

    VirtualDisplay display_;
    std::unique_ptr<Window> window_;
    FramePacer pacer_;
};

}  // namespace

TEST_F(WindowRunTest, StartSplashGameTapPauseResume) {
    ASSERT_TRUE(game::GameStart::OpenScene(game::GameStart::kSplashScene));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    ASSERT_TRUE(RunFor(20, [] { return SceneManager::GetActiveScene().name() == "LoginUI"; }));
    EXPECT_GE(Time::time(), 2.5f);
    ASSERT_TRUE(RunFor(5, [] { return game::LevelConfig::instance != nullptr; }));
    const int bullets = game::LevelConfig::instance->BulletNum();

    // A tap in the middle of the window fires a volley.
    ASSERT_EQ(Xdo("windowfocus --sync mousemove --window %1 225 500 click 1"), 0);
    EXPECT_TRUE(RunFor(5, [&] { return game::LevelConfig::instance->BulletNum() == bullets - 1; }));

    ASSERT_EQ(Xdo("key --window %1 Escape"), 0);
    ASSERT_TRUE(RunFor(5, [] { return !game::GamePanel::Open().empty(); }));
    EXPECT_EQ(game::GamePanel::Open().back()->gameObject().name(), "PausePanel");
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    const float pausedAt = Time::time();
    RunFor(0.3);
    EXPECT_FLOAT_EQ(Time::time(), pausedAt);

    ASSERT_EQ(Xdo("key --window %1 Escape"), 0);
    ASSERT_TRUE(RunFor(5, [] { return game::GamePanel::Open().empty(); }));
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_GT(Time::time(), pausedAt);
}

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/core/ThreadHelper.hpp"
#include "game/data/AppConfig.hpp"
#include "game/debug/Assert.hpp"
#include "game/debug/DebugObject.hpp"
#include "game/debug/ScreenShot.hpp"
#include "game/debug/Trace.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {

class DebugTools : public EngineTest {
  protected:
    // The on-screen log shows its text through the main-thread queue.
    DebugObject& MakeDebugObject() {
        // Without a ThreadHelper nothing would drain the queue and shown would stay empty.
        engine::GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
        auto& d = engine::GameObject::Create("DebugObject").AddComponent<DebugObject>();
        d.debugText = [this](const std::string& t) { shown = t; };
        Frames(1);
        return d;
    }
    std::string shown;
};

TEST_F(DebugTools, TraceLineCarriesItsChannelAndATab) {
    const Trace::CHANNEL all[] = {Trace::CHANNEL::NORMAL,
                                  Trace::CHANNEL::FIGHTING,
                                  Trace::CHANNEL::HTTP,
                                  Trace::CHANNEL::UI,
                                  Trace::CHANNEL::IO,
                                  Trace::CHANNEL::INTEGRATION,
                                  Trace::CHANNEL::DYNAMIC_DATACONFIG};
    for (auto c : all) Trace::trace("x", c);
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{"[NORMAL]\tx", "[FIGHTING]\tx", "[HTTP]\tx", "[UI]\tx", "[IO]\tx",
                                        "[INTEGRATION]\tx", "[DYNAMIC_DATACONFIG]\tx"}));
}

TEST_F(DebugTools, AssertRaisesOnlyWhileDebugging) {
    EXPECT_NO_THROW((Assert::assert)(false, "m"));
    AppConfig::DEBUGGING = true;
    EXPECT_NO_THROW((Assert::assert)(true, "m"));
    // Caught by hand instead of with EXPECT_THROW, because the message has to arrive unchanged
    // too.
    try {
        (Assert::assert)(false, "ListHelper Clone error");
        FAIL() << "no error raised";
    } catch (const AssertFailed& e) {
        EXPECT_STREQ(e.what(), "ListHelper Clone error");
    }
    AppConfig::DEBUGGING = false;
}

TEST_F(DebugTools, KeepsTheLastFifteenMessagesEachAfterALineBreak) {
    MakeDebugObject();
    // One more than the log holds, so "1" is pushed out and 2 to 16 remain.
    for (int i = 1; i <= 16; ++i) DebugObject::Log(std::to_string(i));
    EXPECT_EQ(shown, "");  // the UI text changes on the main thread's next drain
    Frames(1);
    std::string expected;
    // Appended in two steps: GCC 12 at -O3 reports "\n" + ... as an overflow (GCC bug 105329).
    for (int i = 2; i <= 16; ++i) (expected += '\n') += std::to_string(i);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(DebugObject::instance()->MessageList().size(), 15u);
}

TEST_F(DebugTools, LogWithoutADebugObjectIsDropped) {
    DebugObject::Log("nobody listens");
    // Created only after the message, to show that Log does not save it up for a later object.
    auto& d = MakeDebugObject();
    EXPECT_TRUE(d.MessageList().empty());
}

TEST_F(DebugTools, LogFromSeveralThreadsKeepsTheLastFifteen) {
    auto& d = MakeDebugObject();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) DebugObject::Log(std::to_string(t) + ":" + std::to_string(i));
        });
    // Once all threads have joined, every message is in before the frame runs, so that drain shows
    // the final state.
    for (auto& th : threads) th.join();
    Frames(1);
    // Which fifteen of the 400 messages remain depends on the scheduling, so the test compares the
    // list with the shown text instead of fixed values.
    const auto messages = d.MessageList();
    ASSERT_EQ(messages.size(), 15u);
    std::string expected;
    for (auto& m : messages) expected += "\n" + m;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(d.debugTextString(), expected);
}

// A back end with a frame image, so the capture has pixels to read without a GPU.
struct PixelDevice final : engine::RenderDevice {
    // -1 means that ReadPixels has not been called yet; the screenshot test relies on this to see
    // that the capture waits.
    int x = -1, y = -1, w = -1, h = -1;
    // Called here while the object is still a PixelDevice: in a base class destructor virtual
    // calls no longer reach these overrides.
    ~PixelDevice() override { Retire(); }
    const char* name() const override { return "pixels"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int, int) override {}
    void SetTarget(engine::RenderTexture*) override {}
    void Clear(engine::Color) override {}
    void Draw(const engine::DrawList&, std::span<const std::uint32_t>, const engine::ViewRect&) override {}
    void Blit(const engine::Texture&, engine::RenderTexture*, const engine::Material*, int) override {}
    void EndFrame() override {}
    bool ReadPixels(int vx, int vy, int vw, int vh, std::vector<std::uint8_t>& rgba) override {
        x = vx, y = vy, w = vw, h = vh;
        // Four bytes per pixel, so 700 by 500 gives 1,400,000 bytes. The sizes are widened before
        // multiplying so that the product is not computed in int.
        rgba.assign(static_cast<std::size_t>(vw) * static_cast<std::size_t>(vh) * 4, 200);
        return true;
    }
    void Forget(const engine::Texture&) override {}
};

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 02 BC gives 2 * 256 +
// 188 = 700. The caller makes sure that at + 4 does not pass the end.
std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Without the cast a byte such as BC could be a negative char, and its sign bits would
    // overwrite the higher bytes.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

TEST_F(DebugTools, PressingAWritesA700By500PngOfTheLowerLeftCorner) {
    const auto dir = std::filesystem::path(SHARDFALL_TEST_OUT) / "framework-screenshot";
    // An older picture in the folder would break the count of exactly one file below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::KeyValueStore::SetDataDir(dir);
    // A destructor resets the data folder even when an ASSERT leaves the test early, so later
    // tests do not write here.
    struct PutBack {
        ~PutBack() { engine::KeyValueStore::SetDataDir({}); }
    } putBack;
    auto device = std::make_unique<PixelDevice>();
    // Taken before the move: the pointer changes hands but the device stays where it is, so the
    // reference remains valid.
    PixelDevice& screen = *device;
    engine().AddSystem<engine::RenderSystem>(std::move(device));
    engine::GameObject::Create("shot").AddComponent<ScreenShot>();
    Frames(1);
    engine::Input::InjectKey(engine::Key::A, true);
    Frames(1);
    engine::Input::InjectKey(engine::Key::A, false);
    EXPECT_EQ(screen.w, -1);  // the capture waits for the frame to be drawn
    Frames(1);
    // The device reads from its upper left corner: the lower 500 rows of the 1280-row frame.
    EXPECT_EQ(screen.x, 0);
    // The game asks for the lower left corner, but rows count from the top here, so the area
    // starts at row 780.
    EXPECT_EQ(screen.y, 1280 - 500);
    EXPECT_EQ(screen.w, 700);
    EXPECT_EQ(screen.h, 500);

    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    std::ifstream in(files[0], std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 for the checksum. Every offset read below lies inside them.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), 700u);
    EXPECT_EQ(BigEndian(png, 20), 500u);
    EXPECT_EQ(png[24], 8);  // 8 bits per channel
    EXPECT_EQ(png[25], 2);  // RGB
}

}  // namespace

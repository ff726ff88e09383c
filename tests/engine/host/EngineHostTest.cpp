// The one engine set-up: every system made up front, so nothing depends on who asked first; the
// window outlives the engine; pictures decoded only when a device draws them.
#include "engine/host/EngineHost.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/HttpSystem.hpp"
#include "engine/physics/ColliderPointerEvents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/sdk/Analytics.hpp"
#include "engine/sdk/SdkCallbacks.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/EventSystem.hpp"

namespace {

using namespace engine;

class EngineHostTest : public ::testing::Test {
  protected:
    // gtest builds a fresh fixture for each test, so this has run before a host is opened. It
    // quiets the console only: the damaged-picture test still expects its line in a LogCapture.
    EngineHostTest() { SetConsoleLogLevel(spdlog::level::off); }
    // A failure to open is reported through a non-fatal EXPECT and then returned as null, so a
    // caller has to check the pointer before using it.
    static std::unique_ptr<EngineHost> Open(bool window) {
        HostOptions options;
        options.window = window;
        // The size is filled in whether or not a window is wanted; options.window decides if one
        // is made, and a host opened with false reports a null window().
        options.windowOptions = {.width = 90, .height = 160, .offscreen = true};
        std::string error;
        auto host = EngineHost::Open(options, error);
        EXPECT_TRUE(host) << error;
        return host;
    }
};

TEST_F(EngineHostTest, EverySystemIsThereBeforeAnythingAsksForIt) {
    auto host = Open(false);
    ASSERT_TRUE(host);
    Engine& e = host->engine();
    EXPECT_EQ(host->window(), nullptr);
    EXPECT_EQ(host->render(), nullptr) << "nothing is drawn, so nothing is collected";
    // The accessors that used to add their system on first use find the host's.
    EXPECT_EQ(&AudioSystem::Get(), &host->audio());
    // Addresses are compared rather than values, so an accessor that built its own instance beside
    // the engine's would fail here.
    EXPECT_EQ(&PhysicsWorld::Get(), e.GetSystem<PhysicsWorld>());
    EXPECT_EQ(&TweenSystem::Get(), e.GetSystem<TweenSystem>());
    EXPECT_EQ(&EventSystem::Ensure(), e.GetSystem<EventSystem>());
    EXPECT_EQ(&ColliderPointerEvents::Ensure(), e.GetSystem<ColliderPointerEvents>());
    EXPECT_NE(e.GetSystem<InputSystem>(), nullptr);
    EXPECT_NE(e.GetSystem<sdk::AnalyticsUploader>(), nullptr);
    auto* http = e.GetSystem<net::HttpSystem>();
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(&net::HttpClient::Default(), &http->client());
    auto* callbacks = e.GetSystem<sdk::CallbackSystem>();
    ASSERT_NE(callbacks, nullptr);
    int called = 0;
    // Posting only queues the call: the queue holds one entry until Frame() runs it, which takes
    // called from 0 to 1. The lambda keeps a reference to called, so called has to live until that
    // frame.
    sdk::PostCallback([&] { ++called; });
    EXPECT_EQ(callbacks->queue.size(), 1u);
    e.Frame();
    EXPECT_EQ(called, 1);
}

// Takes a path with its extension, unlike Texture2D::Load, and reads it in binary mode so that no
// byte is translated. A file that cannot be opened gives an empty string, which shows up as a
// failed ASSERT in the tests that use it.
std::string AssetBytes(const std::string& path) {
    std::ifstream in(std::string(SHARDFALL_SOURCE_ASSETS) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(EngineHostTest, PicturesNothingDrawsAreNotDecodedUntilTheirPixelsAreRead) {
    std::string error;
    const std::string png = AssetBytes("Image/BG/bg_1.png");
    const auto eager = Texture2D::FromPngBytes(png, error);
    ASSERT_TRUE(eager) << error;

    auto host = Open(false);
    ASSERT_TRUE(host);
    const auto loaded = Texture2D::Load("Image/BG/bg_1");
    ASSERT_FALSE(Texture2D::IsStandIn(*loaded));
    // This has to come before pixels() is called, because that call is what triggers the decoding.
    // Width and height are already known without it.
    EXPECT_FALSE(loaded->pixelsDecoded());
    EXPECT_EQ(loaded->width(), eager->width());
    EXPECT_EQ(loaded->height(), eager->height());
    EXPECT_TRUE(loaded->pixels() == eager->pixels()) << "read later, the same pixels";
    EXPECT_TRUE(loaded->pixelsDecoded());
}

TEST_F(EngineHostTest, ADamagedPictureLeftToDecodeLaterReadsWhiteAndSaysSo) {
    std::string png = AssetBytes("Image/BG/bg_1.png");
    // In a PNG the chunk's data follows its four-letter type, so it starts at idat + 4. The loop
    // leaves the first two bytes, the zlib header, and overwrites the 34 bytes from idat + 6 to
    // idat + 39.
    const std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk layout stays sound; the compressed data inside it does not.
    for (std::size_t i = idat + 6; i < idat + 40; ++i) png[i] = char(0xff);
    std::string error;
    // Deferred loading accepts these bytes because it does not unpack them yet; decoding the same
    // bytes at once fails on the next line.
    const auto later = Texture2D::FromPngBytes(png, error, Texture2D::Decode::WhenRead);
    ASSERT_TRUE(later) << error;
    EXPECT_FALSE(Texture2D::FromPngBytes(png, error, Texture2D::Decode::Now));

    auto host = Open(false);
    // Capturing starts just before the first pixels() call, since the late decode is what logs the
    // damage.
    LogCapture log;
    const auto& px = later->pixels();
    // Four bytes per pixel. The cast comes first so that the whole product is computed as size_t.
    ASSERT_EQ(px.size(), std::size_t(later->width()) * later->height() * 4);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[px.size() - 1], 255);
    EXPECT_TRUE(log.Contains("damaged picture"));
}

TEST_F(EngineHostTest, AWindowOutlivesItsEngineAndDrawsWhatItLoads) {
    auto host = Open(true);
    if (!host) GTEST_SKIP() << "no offscreen window here";
    ASSERT_TRUE(host->render() && host->render()->device().drawsPixels());
    Screen::SetSize(90, 160);
    // The test still holds this texture when the host is torn down, so the tear-down also covers a
    // picture whose handle outlives its engine.
    const auto texture = Texture2D::Load("Image/BG/bg_1");
    EXPECT_TRUE(texture->pixelsDecoded()) << "a device that draws gets its pictures decoded as they load";
    auto& o = GameObject::Create("Back");
    o.AddComponent<SpriteRenderer>().SetTexture(texture);
    host->engine().Run(2);
    // Tearing the host down frees the device's textures while the GL context is still there;
    // the sanitizers catch the other order.
    host.reset();
}

}  // namespace

// The VAST client against a real ad server in the test process: wrappers, the clip, playing it
// through the renderer, the tracking requests, and every way a load can fail.
#include "engine/sdk/VastAdNetwork.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdk/VastDocument.hpp"
#include "engine/sdk/VideoAdPlayer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "support/EngineTest.hpp"
#include "support/LocalHttpServer.hpp"

namespace {

using namespace engine::sdk;

// Reads in binary so the clip's bytes arrive unchanged. A file that cannot be opened raises no
// error here: the stream inserts nothing and the result is an empty string.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(engine::Resources::Root() / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a listener heard, as one line per callback.
struct Heard {
    // Kept in the order the callbacks came, so a test can compare the whole list and check both
    // what was heard and in which sequence.
    std::vector<std::string> lines;
    // Set by the load listeners. Holding the pointer here keeps the ad alive between its load and
    // the moment the test shows it.
    std::shared_ptr<RewardVideoAd> reward;
    std::shared_ptr<FullScreenVideoAd> fullScreen;
    bool Has(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
    // A load is over at "cached" or at a line that starts with "error". "loaded" alone does not
    // count, since the clip is still to come, and neither does "video error", which belongs to
    // playing and does not begin with that word.
    bool Ended() const {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("error", 0) == 0 || l == "cached"; });
    }
};

// Turns load callbacks into lines. It holds only a reference, so the Heard must outlive the
// listener and the load that feeds it.
struct RewardLoad final : RewardVideoAdListener {
    explicit RewardLoad(Heard& h) : heard(h) {}
    void OnError(int code, const std::string& message) override {
        heard.lines.push_back("error " + std::to_string(code) + ": " + message);
    }
    void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) override {
        heard.lines.push_back("loaded");
        heard.reward = std::move(ad);
    }
    void OnRewardVideoCached() override { heard.lines.push_back("cached"); }
    Heard& heard;
};

struct FullScreenLoad final : FullScreenVideoAdListener {
    explicit FullScreenLoad(Heard& h) : heard(h) {}
    void OnError(int code, const std::string& message) override {
        heard.lines.push_back("error " + std::to_string(code) + ": " + message);
    }
    void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) override {
        heard.lines.push_back("loaded");
        heard.fullScreen = std::move(ad);
    }
    void OnFullScreenVideoCached() override { heard.lines.push_back("cached"); }
    Heard& heard;
};

// Records into the same Heard as the load listener, so one list shows a video's whole life from
// "loaded" to "close".
struct RewardPlay final : RewardAdInteractionListener {
    explicit RewardPlay(Heard& h) : heard(h) {}
    void OnAdShow() override { heard.lines.push_back("show"); }
    void OnAdVideoBarClick() override { heard.lines.push_back("click"); }
    void OnAdClose() override { heard.lines.push_back("close"); }
    void OnVideoComplete() override { heard.lines.push_back("complete"); }
    void OnVideoError() override { heard.lines.push_back("video error"); }
    void OnRewardVerify(bool verify, int amount, const std::string& name) override {
        heard.lines.push_back("verify " + std::string(verify ? "true " : "false ") + std::to_string(amount) +
                              " " + name);
    }
    Heard& heard;
};

struct FullScreenPlay final : FullScreenAdInteractionListener {
    explicit FullScreenPlay(Heard& h) : heard(h) {}
    void OnAdShow() override { heard.lines.push_back("show"); }
    void OnAdVideoBarClick() override { heard.lines.push_back("click"); }
    void OnAdClose() override { heard.lines.push_back("close"); }
    void OnVideoComplete() override { heard.lines.push_back("complete"); }
    void OnVideoError() override { heard.lines.push_back("video error"); }
    void OnSkippedVideo() override { heard.lines.push_back("skipped"); }
    Heard& heard;
};

// Builds a 3 second ad whose tracker paths end in the event's name. The FLV file comes first on
// purpose: a client that simply took the first entry would get a type it cannot use. An empty skip
// leaves the attribute out, while "00:00:01" adds skipoffset="00:00:01". In the error URL the
// first bracket after ERRORCODE closes the macro and the next two close the CDATA section.
std::string Inline(const std::string& base, const std::string& skip = "") {
    return R"(<VAST version="4.0"><Ad id="a1"><InLine><AdSystem>t</AdSystem><AdTitle>t</AdTitle>
<Error><![CDATA[)" +
           base + R"(/t/error?code=[ERRORCODE]]]></Error>
<Impression><![CDATA[)" +
           base + R"(/t/impression]]></Impression>
<Creatives><Creative><Linear)" +
           (skip.empty() ? "" : " skipoffset=\"" + skip + "\"") + R"(>
<Duration>00:00:03</Duration>
<TrackingEvents>
<Tracking event="start">)" +
           base + R"(/t/start</Tracking>
<Tracking event="firstQuartile">)" +
           base + R"(/t/firstQuartile</Tracking>
<Tracking event="midpoint">)" +
           base + R"(/t/midpoint</Tracking>
<Tracking event="thirdQuartile">)" +
           base + R"(/t/thirdQuartile</Tracking>
<Tracking event="complete">)" +
           base + R"(/t/complete</Tracking>
<Tracking event="skip">)" +
           base + R"(/t/skip</Tracking>
<Tracking event="closeLinear">)" +
           base + R"(/t/closeLinear</Tracking>
</TrackingEvents>
<MediaFiles><MediaFile delivery="progressive" type="video/x-flv">)" +
           base + R"(/media/none.flv</MediaFile>
<MediaFile delivery="progressive" type="video/webm" width="360" height="640">)" +
           base + R"(/media/clip.webm</MediaFile></MediaFiles>
</Linear></Creative></Creatives></InLine></Ad></VAST>)";
}

// Builds a document that holds no clip, only the address of the next document and trackers of its
// own. Their "w-" prefix lets a test tell the wrapper's requests from those of the ad inside it.
std::string Wrapper(const std::string& base, const std::string& next) {
    return R"(<VAST version="4.0"><Ad id="w1"><Wrapper><AdSystem>t</AdSystem>
<VASTAdTagURI><![CDATA[)" +
           base + next + R"(]]></VASTAdTagURI>
<Error>)" + base +
           R"(/t/w-error?code=[ERRORCODE]</Error>
<Impression>)" +
           base + R"(/t/w-impression</Impression>
<Creatives><Creative><Linear><TrackingEvents>
<Tracking event="start">)" +
           base + R"(/t/w-start</Tracking>
<Tracking event="complete">)" +
           base + R"(/t/w-complete</Tracking>
</TrackingEvents></Linear></Creative></Creatives></Wrapper></Ad></VAST>)";
}

// Each test gets a fresh server with the same set of canned answers. The tests differ mainly in
// which path they pass to Settings, or in using default settings, which play the house ads.
class VastAdNetworkTest : public EngineTest {
  protected:
    VastAdNetworkTest() {
        clip = ReadAsset("Ads/HouseFullScreen.webm");
        auto& s = http.server;
        // The body is copied into the handler, so each path's answer is fixed when it is
        // registered and does not depend on the constructor's locals, which are gone when requests
        // arrive.
        const auto xml = [](std::string body) {
            return [body](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, "text/xml");
            };
        };
        const std::string base = "http://127.0.0.1:PORT";
        (void)base;
        // Reads the member through this, so the clip has to be loaded before the server starts and
        // must stay alive until it stops.
        s.Get("/media/clip.webm", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(clip, "video/webm");
        });
        // One pattern answers every tracker with an empty success. What matters is the path, which
        // the server's request list keeps.
        s.Get("/t/.*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        s.Get("/vast/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // Sleeps 600 ms against the 300 ms Settings allows, so the client has to give up first.
        s.Get("/vast/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("<VAST/>", "text/xml");
        });
        s.Get("/vast/empty", xml(R"(<VAST version="4.0"/>)"));
        // An empty body is a different case from the empty VAST element above: that one is a valid
        // answer with no ad (303), this one is not XML at all (100).
        s.Get("/vast/blank", xml(""));
        s.Get("/vast/malformed", xml(R"(<VAST version="4.0"><Ad><InLine>)"));
        // 6 + 20000 + 7 = 20013 bytes, well over the 8000 that Settings accepts. It is
        // well-formed, so size is the only reason to refuse it.
        s.Get("/vast/big", xml("<VAST>" + std::string(20000, ' ') + "</VAST>"));
        // The address is written into the bodies before Start, so it must already be the one the
        // server will listen on.
        const std::string b = http.Url("");
        s.Get("/vast/inline", xml(Inline(b)));
        s.Get("/vast/skippable", xml(Inline(b, "00:00:01")));
        s.Get("/vast/wrapper", xml(Wrapper(b, "/vast/inline")));
        // The wrapper names its own address, so following it without a check would go round for
        // ever.
        s.Get("/vast/loop", xml(Wrapper(b, "/vast/loop")));
        // deep1, deep2 and deep3 are three wrappers in front of a good ad, one more than the
        // maxWrapperDepth of 2. The ad itself is fine, so only the depth can make this load fail.
        s.Get("/vast/deep1", xml(Wrapper(b, "/vast/deep2")));
        s.Get("/vast/deep2", xml(Wrapper(b, "/vast/deep3")));
        s.Get("/vast/deep3", xml(Wrapper(b, "/vast/inline")));
        // Goes through a wrapper so that the failure in the inner ad has two sets of error
        // trackers to reach.
        s.Get("/vast/nomedia", xml(Wrapper(b, "/vast/flvonly")));
        // Cuts from the WebM entry up to the closing MediaFiles tag, which leaves only the FLV.
        // The search text must match what Inline writes: if it were not found, erase would throw
        // on the npos position.
        s.Get("/vast/flvonly", [b](const httplib::Request&, httplib::Response& res) {
            std::string x = Inline(b);
            const auto at = x.find("<MediaFile delivery=\"progressive\" type=\"video/webm\"");
            x.erase(at, x.find("</MediaFiles>") - at);
            res.set_content(x, "text/xml");
        });
        // Arrives with a good status and the right content type, so the fault shows only when the
        // clip is opened.
        s.Get("/media/broken.webm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "video/webm");
        });
        s.Get("/vast/brokenclip", [b](const httplib::Request&, httplib::Response& res) {
            std::string x = Inline(b);
            const std::string from = b + "/media/clip.webm";
            x.replace(x.find(from), from.size(), b + "/media/broken.webm");
            res.set_content(x, "text/xml");
        });
        // Swaps the clip's web address for a relative path of the kind the game's own resources
        // use. An answer from a server must not be able to name one.
        s.Get("/vast/local", [b](const httplib::Request&, httplib::Response& res) {
            std::string x = Inline(b);
            const std::string from = b + "/media/clip.webm";
            x.replace(x.find(from), from.size(), "Ads/HouseRewarded.webm");
            res.set_content(x, "text/xml");
        });
        http.Start();
        engine::RenderSystem::Get();  // frames collect what they would draw
        // The list of fired trackers is static and outlives a test. Without this, checks on its
        // first entry or its full contents would see what an earlier test left.
        VastAdNetwork::ClearFiredTracking();
    }
    ~VastAdNetworkTest() override {
        // Tracking still in flight is let through, so the server is not left waiting for it.
        FramesUntil(
            engine(), [] { return engine::net::HttpClient::Default().active() == 0; }, 2);
        // Must happen in the destructor's body: members are destroyed after it, and a handler
        // still running would read clip.
        http.Stop();
    }

    // Small limits keep the failing cases quick. They fit the slow and big answers above: 300 ms
    // is under the 600 ms sleep, and 8000 bytes is under the 20013 sent yet leaves room for the
    // normal documents.
    VastSettings Settings(const std::string& path) {
        VastSettings s;
        s.serverUrl = http.Url(path);
        s.answer.totalTimeoutMs = 300;
        s.answer.maxBodyBytes = 8000;
        s.maxWrapperDepth = 2;
        return s;
    }

    // Tracking paths the server saw, in order.
    std::vector<std::string> Tracked() const {
        // The server also records the requests for documents and clips, so only paths that begin
        // with "/t/" are kept.
        std::vector<std::string> out;
        for (const auto& r : http.requests())
            if (r.rfind("/t/", 0) == 0) out.push_back(r);
        return out;
    }

    // Plays the shown ad to its end at 60 frames a second of game time.
    void PlayToEnd() {
        // The player appears some frames after the show call, so wait for it before reading from
        // it. ASSERT macros return from the function they are in, which is why this helper is
        // void.
        ASSERT_TRUE(FramesUntil(
            engine(), [] { return VideoAdPlayer::current() != nullptr; }, 2));
        // The limit is 360 frames, or 6 s of game time, twice the clip's length. A clip that
        // stalls then fails the check below instead of hanging. An ended player stays current
        // until it is closed, so callers can still inspect it.
        for (int i = 0; i < 60 * 6 && !VideoAdPlayer::current()->hasEnded(); ++i) engine().Frame();
        ASSERT_TRUE(VideoAdPlayer::current()->hasEnded());
    }

    LocalHttpServer http;
    std::string clip;
    Heard heard;
};

TEST_F(VastAdNetworkTest, AWrappedAdLoadsPlaysThroughTheRendererAndTracksEachStepOnce) {
    VastAdNetwork net(Settings("/vast/wrapper"));
    AdSlot slot = AdSlot::Builder().SetCodeId("900000001").SetRewardName("金币").SetRewardAmount(3).Build();
    net.LoadRewardVideoAd(slot, std::make_shared<RewardLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    ASSERT_EQ(heard.lines, (std::vector<std::string>{"loaded", "cached"}));
    // The document is the first thing requested. The slot's code id travels in the query, and
    // values the builder was not given go out as 0.
    EXPECT_EQ(http.requests().front(), "/vast/wrapper?h=0&orientation=vertical&slot=900000001&w=0");

    heard.reward->SetRewardAdInteractionListener(std::make_shared<RewardPlay>(heard));
    heard.reward->ShowRewardVideoAd();
    PlayToEnd();
    VideoAdPlayer& player = *VideoAdPlayer::current();
    // 3 s at 24 pictures a second is 72, so asking for 60 leaves room for a dozen that are dropped
    // or not yet shown.
    EXPECT_GE(player.picturesShown(), 60) << "a 3 s clip at 24 pictures a second";
    EXPECT_GT(player.texture()->revision(), 60u);
    const auto& items = engine::RenderSystem::Get().frame().items();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& item) {
        return item.texture == player.texture().get();
    })) << "the clip's picture is in the frame's draw list";
    player.Close();
    // Trackers reach the server on their own time, so hearing "close" is not enough: wait also for
    // the 10 requests listed below.
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("close") && Tracked().size() >= 10; }));

    // The amount and name set on the slot come back in the verify line, after "complete" and
    // before "close".
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"loaded", "cached", "show", "complete",
                                                     "verify true 3 金币", "close"}));
    // Each tracker once; within one event the wrapper's come first. Requests run side by side,
    // so the server may see neighbours swapped: compare in the order they were fired too.
    const std::vector<std::string> expected = {
        "/t/w-impression", "/t/impression",    "/t/w-start",    "/t/start",    "/t/firstQuartile",
        "/t/midpoint",     "/t/thirdQuartile", "/t/w-complete", "/t/complete", "/t/closeLinear"};
    std::vector<std::string> fired;
    // Drops the server's address and leaves the path, so the list can be compared without knowing
    // the port.
    for (const auto& u : VastAdNetwork::FiredTracking()) fired.push_back(u.substr(http.Url("").size()));
    EXPECT_EQ(fired, expected);
    auto seen = Tracked();
    std::sort(seen.begin(), seen.end());
    auto want = expected;
    std::sort(want.begin(), want.end());
    // Sorting removes the order but keeps duplicates, so a tracker requested twice would still
    // make the lists differ.
    EXPECT_EQ(seen, want);
}

TEST_F(VastAdNetworkTest, ARewardedVideoClosedEarlyNeverCompletes) {
    VastAdNetwork net(Settings("/vast/inline"));
    net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    heard.reward->SetRewardAdInteractionListener(std::make_shared<RewardPlay>(heard));
    heard.reward->ShowRewardVideoAd();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("show"); }));
    // A rewarded video offers its close button as soon as it is showing, so here the corner button
    // closes. In the full screen test below the same button skips.
    ASSERT_TRUE(VideoAdPlayer::current()->closeOffered());
    VideoAdPlayer::current()->PressCornerButton();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("close"); }));
    EXPECT_FALSE(heard.Has("complete"));
    EXPECT_EQ(VideoAdPlayer::current(), nullptr);
}

TEST_F(VastAdNetworkTest, LeavingTheSceneMidPlayCountsAsAClose) {
    VastAdNetwork net(VastSettings{});
    net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    heard.reward->SetRewardAdInteractionListener(std::make_shared<RewardPlay>(heard));
    heard.reward->ShowRewardVideoAd();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("show"); }));
    // Nobody calls Close here. The listener must still hear "close", or a game waiting for the ad
    // to finish would wait for ever.
    engine::Destroy(&VideoAdPlayer::current()->gameObject());
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("close"); }));
    EXPECT_FALSE(heard.Has("complete"));
    heard.reward->ShowRewardVideoAd();  // the same video may be shown again
    ASSERT_TRUE(FramesUntil(engine(), [] { return VideoAdPlayer::current() != nullptr; }));
}

// The engine's audio opens the mixer; the ad only plays on it. Here the test opens SDL's dummy device.
TEST_F(VastAdNetworkTest, TheSoundtrackPlaysOnTheOpenMixerAndStopsWithTheAd) {
    // The last argument 0 means an audio driver already set in the environment is kept.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    VastAdNetwork net(VastSettings{});
    net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    heard.reward->SetRewardAdInteractionListener(std::make_shared<RewardPlay>(heard));
    heard.reward->ShowRewardVideoAd();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("show"); }));
    // With -1 the mixer counts the playing channels, so 1 means the ad's sound and nothing else.
    EXPECT_EQ(Mix_Playing(-1), 1);
    VideoAdPlayer::current()->Close();
    // No frame runs between Close and this check, so the sound has to stop inside Close itself.
    EXPECT_EQ(Mix_Playing(-1), 0);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(VastAdNetworkTest, FullScreenVideosOfferSkipAfterTheSkipOffset) {
    VastAdNetwork net(Settings("/vast/skippable"));
    net.LoadFullScreenVideoAd(AdSlot{}, std::make_shared<FullScreenLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    heard.fullScreen->SetFullScreenVideoAdInteractionListener(std::make_shared<FullScreenPlay>(heard));
    heard.fullScreen->ShowFullScreenVideoAd();
    ASSERT_TRUE(FramesUntil(engine(), [] { return VideoAdPlayer::current() != nullptr; }));
    VideoAdPlayer& player = *VideoAdPlayer::current();
    EXPECT_FALSE(player.skipOffered());
    EXPECT_FALSE(player.closeOffered());
    player.PressCornerButton();  // too early: nothing happens
    while (player.elapsed() + 1.5 / 60 < 1.0) engine().Frame();
    // The loop stops once elapsed is within one and a half frames of the 1 s offset. Counting from
    // 0, that is after 59 frames: 58/60 + 0.025 = 0.992 goes on, 59/60 + 0.025 = 1.008 stops. The
    // button is still not due at 0.983 s. Two more frames reach 61/60, past the offset even if
    // sixty added steps fall a rounding error short of 1.
    EXPECT_FALSE(player.skipOffered());
    engine().Frame();
    engine().Frame();
    ASSERT_TRUE(player.skipOffered());
    player.PressCornerButton();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("close"); }));
    // The early press left no line, and a skipped video reports "skipped" in place of "complete".
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"loaded", "cached", "show", "skipped", "close"}));
    const auto& fired = VastAdNetwork::FiredTracking();
    EXPECT_TRUE(
        std::any_of(fired.begin(), fired.end(), [](const auto& u) { return u.ends_with("/t/skip"); }));
    EXPECT_FALSE(
        std::any_of(fired.begin(), fired.end(), [](const auto& u) { return u.ends_with("/t/complete"); }));
}

TEST_F(VastAdNetworkTest, EveryFailedLoadEndsInTheErrorCallback) {
    // The code must match exactly as the line's "error N: " prefix, while message may stand
    // anywhere in the text after it.
    struct Case {
        const char* path;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"/vast/500", 900, "HTTP status 500"},
        {"/vast/slow", 900, "Timeout"},
        {"/vast/empty", 303, "no ad"},
        {"/vast/blank", 100, "not XML"},
        {"/vast/malformed", 100, "not XML"},
        {"/vast/loop", 302, "lead back"},
        {"/vast/deep1", 302, "more than 2 wrappers"},
        {"/vast/big", 900, "larger than 8000 bytes"},
        {"/vast/nomedia", 403, "no WebM"},
        // An ad server's clip is opened once at load to check it.
        {"/vast/brokenclip", 405, "the ad's clip cannot be played"},
    };
    for (const auto& c : cases) {
        // A fresh Heard for each case, declared before the network so that it is destroyed after
        // it. The fixture's own would carry lines over from one case to the next.
        Heard h;
        VastAdNetwork net(Settings(c.path));
        net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(h));
        ASSERT_TRUE(FramesUntil(
            engine(), [&] { return h.Ended(); }, 3))
            << c.path << " hangs";
        // Exactly one line: no "loaded" before the failure, and no second error after it.
        ASSERT_EQ(h.lines.size(), 1u) << c.path;
        EXPECT_EQ(h.lines[0].rfind("error " + std::to_string(c.code) + ": ", 0), 0u)
            << c.path << ": " << h.lines[0];
        EXPECT_NE(h.lines[0].find(c.message), std::string::npos) << c.path << ": " << h.lines[0];
    }
    // The wrappers' error trackers heard the codes.
    const auto& fired = VastAdNetwork::FiredTracking();
    // The list is not cleared between cases, so it holds what all of them fired. The 302 comes
    // from a wrapper in the loop or deep1 case, the 403 below from the inner ad that offers only
    // FLV. Both show the macro replaced by the number.
    EXPECT_TRUE(std::any_of(fired.begin(), fired.end(),
                            [](const auto& u) { return u.ends_with("w-error?code=302"); }));
    EXPECT_TRUE(std::any_of(fired.begin(), fired.end(),
                            [](const auto& u) { return u.ends_with("/t/error?code=403"); }));
}

TEST_F(VastAdNetworkTest, HouseAdsPlayFromTheResourcesAndOnlyRecordTheirTracking) {
    VastAdNetwork net(VastSettings{});
    net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    ASSERT_EQ(heard.lines, (std::vector<std::string>{"loaded", "cached"}));
    heard.reward->SetRewardAdInteractionListener(std::make_shared<RewardPlay>(heard));
    heard.reward->ShowRewardVideoAd();
    PlayToEnd();
    // The ad covers the game: a tap anywhere lands on it, never on what is below.
    engine::GameObject* hit = engine::EventSystem::Raycast({360, 640});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->transform().IsChildOf(VideoAdPlayer::current()->transform()));
    VideoAdPlayer::current()->Close();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("close"); }));
    EXPECT_TRUE(heard.Has("complete"));
    // House ads carry "local:" addresses. They go through the same record in the same order,
    // impression first and closeLinear last, but cause no request, so none is in flight below.
    EXPECT_EQ(VastAdNetwork::FiredTracking().front(), "local:houserewarded/impression");
    EXPECT_EQ(VastAdNetwork::FiredTracking().back(), "local:houserewarded/closeLinear");
    EXPECT_EQ(engine::net::HttpClient::Default().active(), 0u);
}

// The game's own clips are trusted at load (the content check decodes them; opening one there would
// load FFmpeg into every level start): a broken one loads, and fails as a media error when shown.
TEST_F(VastAdNetworkTest, AHouseClipThatCannotBePlayedFailsWhenShownAndTheGameRunsOn) {
    // A copy, not a reference, so the real root is still known after SetRoot changes it.
    const std::filesystem::path real = engine::Resources::Root();
    const std::filesystem::path root = std::filesystem::path(SHARDFALL_TEST_OUT) / "broken-house-ad";
    std::filesystem::create_directories(root / "Ads");
    // The folder stays between runs, and without overwriting copy_file would fail on the second
    // one.
    std::filesystem::copy_file(real / "Ads/HouseRewarded.vast.xml", root / "Ads/HouseRewarded.vast.xml",
                               std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load looks for them.
    std::ofstream(root / "Ads/HouseRewarded.webm", std::ios::binary) << std::string(4096, 'x');
    engine::Resources::SetRoot(root);
    VastAdNetwork net(VastSettings{});
    net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(heard));
    const bool ended = FramesUntil(engine(), [&] { return heard.Ended(); });
    // Put back before the assertion, which may leave the test and would otherwise strand later
    // tests in the broken folder. The ad is shown only after this and must still fail, so it has
    // to hold on to the clip it found while loading.
    engine::Resources::SetRoot(real);
    ASSERT_TRUE(ended);
    ASSERT_EQ(heard.lines, (std::vector<std::string>{"loaded", "cached"}));
    heard.reward->SetRewardAdInteractionListener(std::make_shared<RewardPlay>(heard));
    heard.reward->ShowRewardVideoAd();
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Has("video error"); }));
    EXPECT_EQ(VideoAdPlayer::current(), nullptr);
    EXPECT_FALSE(heard.Has("show"));
    // The only tracker fired is the error: an ad that was never seen must not count an impression.
    EXPECT_EQ(VastAdNetwork::FiredTracking(),
              (std::vector<std::string>{"local:houserewarded/error?code=405"}));
}

TEST_F(VastAdNetworkTest, AnAdServerCannotPointTheClientAtLocalFiles) {
    VastAdNetwork net(Settings("/vast/local"));
    net.LoadRewardVideoAd(AdSlot{}, std::make_shared<RewardLoad>(heard));
    ASSERT_TRUE(FramesUntil(engine(), [&] { return heard.Ended(); }));
    // Refused while loading: no "loaded" line, so the game is never handed an ad that points at a
    // local file.
    ASSERT_EQ(heard.lines.size(), 1u);
    EXPECT_NE(heard.lines[0].find("error 401"), std::string::npos) << heard.lines[0];
}

TEST(VastDocument, TimesAndSkipOffsets) {
    EXPECT_EQ(ParseVastTime("00:00:05"), 5.0);
    // 1 * 3600 + 2 * 60 + 3.5 = 3723.5 seconds.
    EXPECT_EQ(ParseVastTime("01:02:03.500"), 3723.5);
    // In turn: empty, a bare number, minutes above 59, text after the time, and a negative hour.
    for (const char* bad : {"", "5", "00:61:00", "00:00:05x", "-1:00:00"})
        EXPECT_FALSE(ParseVastTime(bad)) << bad;
    VastParse p = ParseVast(Inline("http://x", "25%"));
    ASSERT_TRUE(p.ad);
    // A percentage is taken of the length passed in, 25% of 8 s, and not of the 3 s the document
    // states, which would give 0.75.
    EXPECT_EQ(p.ad->SkipAfter(8.0), 2.0);
    EXPECT_EQ(PickMediaFile(*p.ad)->type, "video/webm");
    const std::string filled = FillVastMacros("http://x/e?c=[ERRORCODE]&t=[TIMESTAMP]&b=[CACHEBUSTING]", 303);
    // Time and random digits change on each call, so only their shape can be checked. The colons
    // of the time must come out as %3A to be valid in a query, and since regex_match covers the
    // whole string, a macro left unfilled fails.
    EXPECT_TRUE(std::regex_match(
        filled, std::regex(R"(http://x/e\?c=303&t=\d{4}-\d\d-\d\dT\d\d%3A\d\d%3A\d\d\.\d{3}Z&b=\d{8})")))
        << filled;
}

}  // namespace

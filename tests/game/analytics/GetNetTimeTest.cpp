/*
 * Checks how a date-and-time answer turns into six integer fields, first by handing strings
 * straight to SplitTime, then by letting the component fetch from an HTTP address on this machine.
 * The fetching tests set timeURL before they run a frame, and then run frames until done() reports
 * that the request has ended, well or badly. An answer that is refused leaves the fields as they
 * were.
 */
#include "game/analytics/GetNetTime.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "support/EngineTest.hpp"
#include "support/LocalHttpServer.hpp"

namespace {

using game::GetNetTime;

class GetNetTimeTest : public EngineTest {};

TEST_F(GetNetTimeTest, SplitTimeTakesTheAnswerWholeOrNotAtAll) {
    struct Case {
        const char* answer;
        bool ok;
        int y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        {"2019-05-12 13:45:07", true, 2019, 5, 12, 13, 45, 7},
        {"2019-05-12 13:45:07 CST", true, 2019, 5, 12, 13, 45, 7},
        {"2019-05-12 13:45:07:123", true, 2019, 5, 12, 13, 45, 7},
        {"2019-05-12 13:45:07\r\n", true, 2019, 5, 12, 13, 45, 7},
        {"2019-05-12 13:45", false},
        {"2019-05-12 13:45:", false},
        {"2019-05-12 13:xx:07", false},
        {"2019-05-12 13:45:07x", false},
        {"<html>502 Bad Gateway</html>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto& t = engine::GameObject::Create("Time").AddComponent<GetNetTime>();
        // No answer accepted here yields -1, so a field written before the parser gave up would
        // show, as with "2019-05-12 13:xx:07", whose date is good and whose minute is not.
        t.year = t.mouth = t.day = t.hour = t.min = t.sec = -1;
        EXPECT_EQ(t.SplitTime(c.answer), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ((std::array{t.year, t.mouth, t.day, t.hour, t.min, t.sec}),
                      (std::array{c.y, c.mo, c.d, c.h, c.mi, c.s}))
                << c.answer;
        } else {
            EXPECT_EQ((std::array{t.year, t.mouth, t.day, t.hour, t.min, t.sec}),
                      (std::array{-1, -1, -1, -1, -1, -1}))
                << c.answer << ": a bad answer changes no field";
        }
    }
}

TEST_F(GetNetTimeTest, FetchesOnceWhenItsSceneStarts) {
    LocalHttpServer http;
    http.server.Get("/cgi-bin/cgi_svrtime", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("2026-12-24 01:02:03\n", "text/plain");
    });
    http.Start();
    auto& t = engine::GameObject::Create("Time").AddComponent<GetNetTime>();
    t.timeURL = http.Url("/cgi-bin/cgi_svrtime");
    EXPECT_EQ(t.year, 0);
    ASSERT_TRUE(FramesUntil(engine(), [&] { return t.done(); }));
    EXPECT_EQ((std::array{t.year, t.mouth, t.day, t.hour, t.min, t.sec}),
              (std::array{2026, 12, 24, 1, 2, 3}));
    // Ten more frames leave room for a second request, which the count below would reveal.
    Frames(10);
    EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(GetNetTimeTest, AFailedRequestLeavesTheFieldsAtZero) {
    auto& t = engine::GameObject::Create("Time").AddComponent<GetNetTime>();
    t.timeURL = "http://127.0.0.1:1/cgi-bin/cgi_svrtime";
    // done() has to turn true after a failure too, or this wait would run out.
    ASSERT_TRUE(FramesUntil(engine(), [&] { return t.done(); }));
    EXPECT_EQ((std::array{t.year, t.mouth, t.day, t.hour, t.min, t.sec}), (std::array{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log_.Contains("GetNetTime: the answer \"\" is not of the form yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

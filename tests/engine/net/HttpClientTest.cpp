/*
 * Runs the engine's HTTP client against a small local server whose routes each give one kind of
 * answer: plain, failing, slow, oversized, redirected or echoed. Requests make progress only as
 * the engine runs frames, so the tests start one and then step frames until it is done or
 * cancelled. The slow route shares a mutex, a condition variable and a flag with the fixture,
 * which uses them to let waiting handlers go at the end. Escaping is checked separately, without a
 * server.
 */
#include "engine/net/HttpClient.hpp"

#include <gtest/gtest.h>

#include "support/EngineTest.hpp"
#include "support/LocalHttpServer.hpp"

namespace {

using engine::net::HttpClient;
using engine::net::HttpOptions;
using engine::net::HttpRequest;

class HttpClientTest : public EngineTest {
  protected:
    HttpClientTest() {
        http.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        http.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // Handlers run on the server's threads, so the flag is read under the mutex. The wait ends
        // after three seconds or as soon as release is set, whichever is first; if it is already
        // set there is no wait.
        http.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(slowMutex);
            slowWake.wait_for(lock, std::chrono::seconds(3), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        http.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "text/plain");
        });
        http.server.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(http.Url("/hello"));
        });
        http.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + ":" + req.body, "text/plain");
        });
        http.Start();
    }
    // Waiting handlers are released before Stop(), which could otherwise be held up for the rest
    // of their three seconds. The inner block gives up the mutex before the notify, so a woken
    // handler can take it at once.
    ~HttpClientTest() override {
        {
            std::lock_guard<std::mutex> lock(slowMutex);
            release = true;
        }
        slowWake.notify_all();
        http.Stop();
    }

    // Steps the engine until the request ends, well or badly. Running out of frames is a non-fatal
    // failure naming the URL, and the request is handed back unfinished.
    std::shared_ptr<HttpRequest> Finish(std::shared_ptr<HttpRequest> r) {
        EXPECT_TRUE(FramesUntil(engine(), [&] { return r->done(); })) << r->url();
        return r;
    }

    // Members are destroyed in reverse order, so the mutex and the condition variable go before
    // the server. That is why the destructor body has to stop the server itself: a handler running
    // later would use members already gone.
    LocalHttpServer http;
    std::mutex slowMutex;
    std::condition_variable slowWake;
    bool release = false;
};

TEST_F(HttpClientTest, AnswersArePolledFrameByFrame) {
    auto r = HttpClient::Default().Get(http.Url("/hello"));
    EXPECT_FALSE(r->done()) << "nothing happens before a frame";
    Finish(r);
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), "hello");

    auto post = Finish(HttpClient::Default().Post(http.Url("/echo"), "{\"a\":1}", "application/json"));
    EXPECT_EQ(post->body(), "application/json:{\"a\":1}");

    // The route answers with a redirect, so getting "hello" shows that the client followed it.
    auto moved = Finish(HttpClient::Default().Get(http.Url("/moved")));
    EXPECT_EQ(moved->body(), "hello");
}

TEST_F(HttpClientTest, FailuresEndTheRequestWithAReason) {
    HttpOptions quick;
    // Both limits are set to be broken by one route each: 300 ms against a wait of up to three
    // seconds, and 1000 bytes against 100000.
    quick.totalTimeoutMs = 300;
    quick.maxBodyBytes = 1000;
    struct Case {
        const char* path;
        long status;
        const char* error;  // part of the message; "" for none
    };
    // A timeout ends with status 0 because no answer came, while the oversized body keeps the 200
    // that arrived ahead of it. An HTTP error such as 500 keeps its status, but ok() is still
    // false.
    const Case cases[] = {{"/broken", 500, ""},
                          {"/missing", 404, ""},
                          {"/slow", 0, "Timeout"},
                          {"/big", 200, "larger than 1000 bytes"}};
    for (const auto& c : cases) {
        auto r = Finish(HttpClient::Default().Get(http.Url(c.path), quick));
        EXPECT_FALSE(r->ok()) << c.path;
        EXPECT_EQ(r->status(), c.status) << c.path;
        EXPECT_NE(r->error().find(c.error), std::string::npos) << c.path << ": " << r->error();
        // A body cut off by a limit is not handed out in part; only HTTP error answers may carry
        // one.
        EXPECT_TRUE(r->body().empty() || c.status >= 400) << c.path;
    }
    // Nothing listens on the refused port, and other schemes are refused outright.
    auto refused = Finish(HttpClient::Default().Get("http://127.0.0.1:1/", quick));
    EXPECT_FALSE(refused->error().empty());
    auto file = Finish(HttpClient::Default().Get("file:///etc/passwd", quick));
    EXPECT_FALSE(file->ok());
    EXPECT_TRUE(file->body().empty());
}

TEST_F(HttpClientTest, DroppingTheRequestOrItsOwnerCancelsIt) {
    auto& client = HttpClient::Default();
    {
        // The slow route keeps the transfer open, so it is certainly still active when the handle
        // goes out of scope. The client notices at its next frame, hence the second Frame() before
        // counting again.
        auto r = client.Get(http.Url("/slow"));
        engine().Frame();
        EXPECT_EQ(client.active(), 1u);
    }
    engine().Frame();
    EXPECT_EQ(client.active(), 0u) << "the dropped handle stopped its transfer";

    bool called = false;
    auto owner = std::make_shared<int>(0);
    // The returned handle is dropped at once, so here it is the owner that decides how long the
    // request lives. Resetting it cancels the transfer at the next frame and the callback is not
    // run.
    client.Get(
        http.Url("/slow"), {}, [&called](const HttpRequest&) { called = true; }, owner);
    engine().Frame();
    owner.reset();
    engine().Frame();
    EXPECT_EQ(client.active(), 0u);
    EXPECT_FALSE(called);

    std::string body;
    // With a callback and no owner, the request runs to its end although nobody keeps the handle.
    client.Get(http.Url("/hello"), {}, [&body](const HttpRequest& r) { body = r.body(); });
    EXPECT_TRUE(FramesUntil(engine(), [&] { return !body.empty(); }));
    EXPECT_EQ(body, "hello");
}

// Escaping is ours (a level run must not load libcurl to build an analytics query): it keeps
// RFC 3986's unreserved characters and writes every other byte as upper-case %XX, as libcurl does.
TEST(HttpClientEscape, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    // The last entry gives its length of 3 explicitly, because a plain C string would end at the
    // leading zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d/e?f#g", "a%20b%26c%3Dd%2Fe%3Ff%23g"},
        {"k=v,w", "k%3Dv%2Cw"},
        {"\xc3\xa9", "%C3%A9"},  // UTF-8 bytes one by one
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(HttpClient::Escape(text), escaped) << text;
}

}  // namespace

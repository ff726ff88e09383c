#pragma once
// The one HTTP client: transfers over libcurl's multi interface, advanced once per frame on the
// main thread (no thread of its own, no blocking call). TLS is verified, only http and https are
// spoken, redirects are limited, bodies are capped, and every transfer has a connect and a total
// timeout. A request whose handle has been dropped by its owner is cancelled at the next poll.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBodyBytes = 4u << 20;
    long maxRedirects = 3;
};

// One transfer, polled by its owner: done() once it has finished, failed or been cancelled.
class HttpRequest {
  public:
    bool done() const { return done_; }
    // The transfer completed and the server answered 2xx.
    bool ok() const { return done_ && error_.empty() && status_ >= 200 && status_ < 300; }
    long status() const { return status_; }  // 0 when no answer came
    const std::string& body() const { return body_; }
    const std::string& error() const { return error_; }  // "" when the transfer itself worked
    const std::string& url() const { return url_; }

  private:
    friend class HttpClient;
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the running engine, advanced at the start of every frame; made on first use.
    static HttpClient& Default();

    // Without `done` the caller polls the returned handle, and dropping it cancels the transfer.
    // With `done` the client keeps the request and calls `done` from Poll once it is over; the
    // transfer is cancelled (and `done` never called) once `owner`, when given, has gone.
    using Done = std::function<void(const HttpRequest&)>;
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {}, Done done = {},
                                     std::weak_ptr<const void> owner = {});
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                      const std::string& contentType, const HttpOptions& options = {},
                                      Done done = {}, std::weak_ptr<const void> owner = {});
    // Stops a transfer at once; the request reads done with the error "cancelled".
    void Cancel(const std::shared_ptr<HttpRequest>& request);

    // Advances every transfer without waiting; finished ones are marked done.
    void Poll();
    std::size_t active() const;

    // Percent-encodes one query value.
    static std::string Escape(const std::string& text);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net

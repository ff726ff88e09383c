// What both HTTP back ends share (libcurl on desktops, the page's fetch on the web): the engine
// system that advances the client once a frame, GET as a POST without a body, and escaping.
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/HttpSystem.hpp"

namespace engine::net {

void HttpSystem::BeginFrame() {
    if (client_) client_->Poll();
}

HttpClient& HttpSystem::client() {
    if (!client_) client_ = std::make_unique<HttpClient>();
    return *client_;
}

HttpClient& HttpClient::Default() {
    return Engine::Get().GetOrAddSystem<HttpSystem>().client();
}

// Everything but RFC 3986's unreserved characters as %XX, as libcurl escapes (without loading it).
std::string HttpClient::Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options, Done done,
                                             std::weak_ptr<const void> owner) {
    return Post(url, {}, {}, options, std::move(done), std::move(owner));
}

}  // namespace engine::net

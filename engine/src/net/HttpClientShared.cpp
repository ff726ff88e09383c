// What both HTTP back ends share (libcurl on desktops, the page's fetch on the web): the engine
// system that advances the client once a frame, and GET as a POST without a body.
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

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options, Done done,
                                             std::weak_ptr<const void> owner) {
    return Post(url, {}, {}, options, std::move(done), std::move(owner));
}

}  // namespace engine::net

#pragma once
// The engine system that advances the shared HTTP client once a frame. The client itself (and
// libcurl with it) is made on first use, so a run that never speaks HTTP pays nothing for it.
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/net/HttpClient.hpp"

namespace engine::net {

class HttpSystem final : public EngineSystem {
  public:
    void BeginFrame() override;
    HttpClient& client();

  private:
    std::unique_ptr<HttpClient> client_;
};

}  // namespace engine::net

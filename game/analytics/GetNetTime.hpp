#pragma once
// Fetches the date and time from an HTTP server-time service once, when its scene starts, and
// keeps the six parts of the answer for other components to read. Independent of the device clock.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace engine::net {
class HttpRequest;
}

namespace game {

class GetNetTime final : public engine::Component {
  public:
    int year = 0;
    int mouth = 0;
    int day = 0;
    int hour = 0;
    int min = 0;
    int sec = 0;
    std::string timeURL;  // empty: AppConfig's; the service answers on the path "/cgi-bin/cgi_svrtime"

    void Awake() override;
    void Start() override;
    void Update() override;

    // The fetch, one step a frame: starts the request, then checks it once per frame until it is
    // done and parses the answer; the per-frame update then switches itself off.
    void GetTime();
    // Parses "yyyy-MM-dd HH:mm:ss" (extra text after the seconds, behind a separator, is ignored).
    // All six fields change or none: false, with one log line, when the answer is not of that form.
    bool SplitTime(const std::string& dateTime);

    bool done() const { return done_; }

  private:
    std::shared_ptr<engine::net::HttpRequest> request_;
    bool done_ = false;
};

}  // namespace game

/*
 * Polls an HTTP request from the frame update and splits the answer into six numbers. Start sends
 * the request, later updates check on it, and the component disables itself when the fetch has
 * ended, whether or not the answer could be parsed. There is no second attempt.
 */
#include "game/analytics/GetNetTime.hpp"

#include <array>
#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/net/HttpClient.hpp"
#include "game/data/AppConfig.hpp"

namespace game {

SHARDFALL_COMPONENT(GetNetTime) {
    type.Field("timeURL", &GetNetTime::timeURL);
}

void GetNetTime::Awake() {
    if (timeURL.empty()) timeURL = AppConfig::SERVER_TIME_URL;
}

void GetNetTime::Start() {
    GetTime();
}

void GetNetTime::Update() {
    GetTime();
}

void GetNetTime::GetTime() {
    // Start and Update both call this method, so a finished fetch has to be turned away here or a
    // new request would begin.
    if (done_) return;
    if (!request_) {
        if (timeURL.empty()) {
            engine::log::Info("GetNetTime: no server-time address is set");
            // Without an address the fetch counts as done, so code waiting on done() does not wait
            // for ever. The date fields stay at zero.
            done_ = true;
            SetEnabled(false);
            return;
        }
        engine::net::HttpOptions options;
        // The expected answer is about 19 characters, so a small limit is enough and keeps a wrong
        // page from being read in full.
        options.maxBodyBytes = 4096;
        request_ = engine::net::HttpClient::Default().Get(timeURL, options);
        return;
    }
    if (!request_->done()) return;
    // The status is not looked at: an error page simply fails to parse.
    SplitTime(request_->body());
    request_.reset();
    // Set after a failed parse too: done() says the fetch is over, not that the fields hold a
    // time.
    done_ = true;
    SetEnabled(false);
}

bool GetNetTime::SplitTime(const std::string& dateTime) {
    // Numbers are collected here and copied to the fields only after all six have parsed, which
    // keeps a bad answer from leaving a half-changed date.
    std::array<int, 6> parts{};
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        // For "2024-05-06 07:08:09" the cuts fall after 2024, 05, 06, 07 and 08, and the sixth
        // part runs to the end. Two separators in a row give an empty part, which is rejected.
        const std::size_t end = dateTime.find_first_of("- :", at);
        std::string_view part =
            std::string_view(dateTime).substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Whitespace around a number is allowed, as a line ending after the seconds is common.
        while (!part.empty() && (part.front() == '\t' || part.front() == '\r' || part.front() == '\n'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == '\t' || part.back() == '\r' || part.back() == '\n'))
            part.remove_suffix(1);
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        // The number must fill the whole part: "12x" stops before the x and fails, as does a value
        // too large for an int.
        if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size()) {
            engine::log::Error("GetNetTime: the answer \"{}\" is not of the form yyyy-MM-dd HH:mm:ss",
                               dateTime.substr(0, 64));
            return false;
        }
        if (end == std::string::npos) {
            if (i < 5) {
                engine::log::Error("GetNetTime: the answer \"{}\" is not of the form yyyy-MM-dd HH:mm:ss",
                                   dateTime.substr(0, 64));
                return false;
            }
            break;
        }
        at = end + 1;
    }
    year = parts[0];
    mouth = parts[1];
    day = parts[2];
    hour = parts[3];
    min = parts[4];
    sec = parts[5];
    return true;
}

}  // namespace game

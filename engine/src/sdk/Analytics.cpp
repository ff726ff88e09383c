#include "engine/sdk/Analytics.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine::sdk {

namespace {
struct State {
    AnalyticsSettings settings;
    bool tracking = false;
};
State& state() {
    static State s;
    return s;
}
const StaticReset kReset([] { state() = State{}; });
}  // namespace

void AnalyticsAccount::SetLevel(int level) {
    level_ = level;
}

void Analytics::Configure(AnalyticsSettings settings) {
    state().settings = std::move(settings);
}

void Analytics::StartTracking(const std::string&, const std::string&) {
    state().tracking = true;
}

void Analytics::EndTracking() {
    state().tracking = false;
}

bool Analytics::tracking() {
    return state().tracking;
}

std::string Analytics::GetDeviceId() {
    return "device";
}

std::shared_ptr<AnalyticsAccount> Analytics::GetAccount(const std::string& accountId) {
    return std::make_shared<AnalyticsAccount>(accountId);
}

void Analytics::OnEvent(const std::string& name, const std::map<std::string, std::int32_t>&) {
    if (!state().tracking) log::Warn("analytics: event {} dropped: tracking has not started", name);
}

}  // namespace engine::sdk

/*
 * Creates ad clients: an installed factory gets the server URL first, and without one the URL goes
 * into the settings of a new VastAdNetwork.
 */
#include "engine/sdk/AdNetwork.hpp"

#include "engine/core/Engine.hpp"
#include "engine/sdk/VastAdNetwork.hpp"

namespace engine::sdk {

namespace {
AdNetwork::Factory& InstalledFactory() {
    static AdNetwork::Factory factory;
    return factory;
}
const StaticReset kReset([] { InstalledFactory() = nullptr; });
}  // namespace

std::shared_ptr<AdNative> AdNetwork::CreateAdNative(const std::string& adServerUrl) {
    if (auto& f = InstalledFactory()) return f(adServerUrl);
    VastSettings settings;
    settings.serverUrl = adServerUrl;
    return std::make_shared<VastAdNetwork>(std::move(settings));
}

// An empty factory restores the VastAdNetwork default.
void AdNetwork::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

}  // namespace engine::sdk

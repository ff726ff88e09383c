#include "game/GameSetup.hpp"

#include "engine/resources/JsonSceneLoader.hpp"

namespace game {

std::unique_ptr<engine::EngineHost> OpenGame(const engine::HostOptions& options, std::string& error) {
    auto host = engine::EngineHost::Open(options, error);
    if (!host) return nullptr;
    // The game has no systems of its own; any it gets are added here, after the engine's.
    engine::InstallSceneLoader();
    return host;
}

}  // namespace game

#pragma once
// The one start of every run of the game (headless, bot, window, screenshot, browser): the
// engine's host with all its systems, then what the game adds to it.
#include <memory>
#include <string>

#include "engine/host/EngineHost.hpp"

namespace game {

// nullptr with `error` when the window cannot be opened.
std::unique_ptr<engine::EngineHost> OpenGame(const engine::HostOptions& options, std::string& error);

}  // namespace game

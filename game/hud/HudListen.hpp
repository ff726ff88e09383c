#pragma once
// Registering a widget's listeners on the event bus. The widget owns them, so the bus drops them
// once it is destroyed (a new game screen never calls into the old one's widgets).
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace game::hud {

void Listen(engine::Component& owner, const std::string& event, std::function<void()> handler);
// For events that carry one int ("GE_PopPointNum"); a send without a value does not reach it.
void ListenInt(engine::Component& owner, const std::string& event, std::function<void(int)> handler);

}  // namespace game::hud

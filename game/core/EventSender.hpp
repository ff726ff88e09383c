#pragma once
// Sends its event without payload when a scene binding (a click, an animation) calls Send().
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class EventSender : public engine::Component {
  public:
    void Send();

    std::string eventName;
};

}  // namespace game

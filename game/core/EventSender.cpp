/*
 * Registers the event name as a reflected field and hands it, unchecked, to the shared dispatcher.
 */
#include "game/core/EventSender.hpp"

#include "engine/core/Reflection.hpp"
#include "game/core/EventDispacher.hpp"

namespace game {

SHARDFALL_COMPONENT(EventSender) {
    type.Field("eventName", &EventSender::eventName);
}

void EventSender::Send() {
    EventDispacher::GetInstance().send(eventName);
}

}  // namespace game

/*
 * Restores the endpoint and watchdog settings through a StaticReset hook; the values repeat the
 * header's initialisers and must change with them.
 */
#include "game/net/APIS.hpp"

#include "engine/core/Engine.hpp"

namespace game {

void APIS::ResetSettings() {
    socketUrl = "127.0.0.1";
    socketPort = 10122;
    chatSocketUrl = "127.0.0.1";
    chatSocketPort = 10112;
    socket11Port = 1101;
    watchdogTickMs = 20000;
    watchdogTicks = 15;
}

namespace {
const engine::StaticReset g_reset([] { APIS::ResetSettings(); });
}

}  // namespace game

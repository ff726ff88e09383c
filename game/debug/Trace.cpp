/*
 * Writes a message to the engine log only if its channel is listed in ACTIVE_CHANNEL, so taking a
 * channel out of that list mutes it.
 */
#include "game/debug/Trace.hpp"

#include "engine/core/Log.hpp"

namespace game {

const char* Trace::ChannelName(CHANNEL channel) {
    switch (channel) {
        case CHANNEL::NORMAL:
            return "NORMAL";
        case CHANNEL::FIGHTING:
            return "FIGHTING";
        case CHANNEL::HTTP:
            return "HTTP";
        case CHANNEL::UI:
            return "UI";
        case CHANNEL::IO:
            return "IO";
        case CHANNEL::INTEGRATION:
            return "INTEGRATION";
        case CHANNEL::DYNAMIC_DATACONFIG:
            return "DYNAMIC_DATACONFIG";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

void Trace::trace(std::string_view msg, CHANNEL channel) {
    for (CHANNEL c : ACTIVE_CHANNEL) {
        if (c != channel) continue;
        engine::log::Info("[{}]\t{}", ChannelName(channel), msg);
        return;
    }
}

}  // namespace game

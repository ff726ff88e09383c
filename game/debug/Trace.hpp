#pragma once
// Messages to the engine log under a named channel: "[IO]\tmessage".
#include <array>
#include <string_view>

namespace game {

class Trace {
  public:
    enum class CHANNEL {
        NORMAL = 0,
        FIGHTING = 1,
        HTTP = 2,
        UI = 3,
        IO = 4,
        INTEGRATION = 5,
        DYNAMIC_DATACONFIG = 6
    };

    // Channels whose messages are written; all of them.
    static constexpr std::array<CHANNEL, 7> ACTIVE_CHANNEL = {
        CHANNEL::NORMAL,      CHANNEL::FIGHTING,          CHANNEL::HTTP, CHANNEL::UI, CHANNEL::IO,
        CHANNEL::INTEGRATION, CHANNEL::DYNAMIC_DATACONFIG};

    static void trace(std::string_view msg, CHANNEL channel);
    static const char* ChannelName(CHANNEL channel);
};

}  // namespace game

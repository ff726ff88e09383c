/*
 * Brings three overloads together in Log, which builds the name and record and passes them to a
 * virtual Send. In this base class Send does nothing and no event is swallowed, so delivery
 * depends on a subclass.
 */
#include "game/analytics/VizUvurAnalytics.hpp"

#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(VizUvurAnalytics) {}

void VizUvurAnalytics::LogEvent(PlayerEvent name, PlayerEvent param, int value) {
    // The pair count tells Log which arguments are real, since the None and 0 fillers could also
    // be given by a caller.
    Log(1, name, param, value, PlayerEvent::None, 0, PlayerEvent::None, 0);
}

void VizUvurAnalytics::LogEvent(PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2,
                                int value2) {
    Log(2, name, param, value, param2, value2, PlayerEvent::None, 0);
}

void VizUvurAnalytics::LogEvent(PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2,
                                int value2, PlayerEvent param3, int value3) {
    Log(3, name, param, value, param2, value2, param3, value3);
}

bool VizUvurAnalytics::CheckDefaultEvent(PlayerEvent, PlayerEvent, int, PlayerEvent, int, PlayerEvent, int) {
    return false;
}

void VizUvurAnalytics::Send(const std::string&, const std::optional<Record>&) {}

void VizUvurAnalytics::Log(int pairs, PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2,
                           int value2, PlayerEvent param3, int value3) {
    if (CheckDefaultEvent(name, param, value, param2, value2, param3, value3)) return;
    const std::string text(ToString(name));
    // NOPar marks an event without parameters only in the one-pair form; with two or three pairs
    // it is recorded like any other key.
    if (pairs == 1 && param == PlayerEvent::NOPar) {
        Send(text, std::nullopt);
        return;
    }
    Record par;
    // Overwrites an existing key instead of adding a second entry: Retry_Level 3 followed by
    // Retry_Level 5 leaves one entry with 5. With at most three entries a linear search is enough,
    // and the vector keeps the order.
    const auto set = [&par](PlayerEvent key, int v) {
        const std::string k(ToString(key));
        for (auto& entry : par)
            if (entry.first == k) {
                entry.second = v;
                return;
            }
        par.emplace_back(k, v);
    };
    set(param, value);
    if (pairs >= 2) set(param2, value2);
    if (pairs >= 3) set(param3, value3);
    Send(text, par);
}

}  // namespace game

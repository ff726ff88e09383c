#pragma once
// The formatter for an analytics sink: turns an event and up to three (parameter, value) pairs
// into a text name and a map from parameter name to value, and hands them to Send. Subclasses
// deliver (Send) and may swallow events (CheckDefaultEvent).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/analytics/PlayerEvent.hpp"

namespace game {

class VizUvurAnalytics : public engine::Component {
  public:
    // Entries in the order the pairs were given; a parameter given twice keeps its first place
    // and the later value.
    using Record = std::vector<std::pair<std::string, std::int32_t>>;

    void LogEvent(PlayerEvent name, PlayerEvent param, int value);
    void LogEvent(PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2, int value2);
    void LogEvent(PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2, int value2,
                  PlayerEvent param3, int value3);

  protected:
    // True swallows the event; unused pair positions come as None, 0.
    virtual bool CheckDefaultEvent(PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2,
                                   int value2, PlayerEvent param3, int value3);
    // `par` is empty for an event without parameters.
    virtual void Send(const std::string& name, const std::optional<Record>& par);

  private:
    void Log(int pairs, PlayerEvent name, PlayerEvent param, int value, PlayerEvent param2, int value2,
             PlayerEvent param3, int value3);
};

}  // namespace game

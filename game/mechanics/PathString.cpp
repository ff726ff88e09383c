/*
 * Rebuilds the string from the path's waypoints on waking and logs it; without a path the log
 * shows an empty string.
 */
#include "game/mechanics/PathString.hpp"

#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/PathTween.hpp"

namespace game {

SHARDFALL_COMPONENT(PathString) {
    type.Field("pathString", &PathString::pathString);
}

void PathString::Awake() {
    pathString.clear();
    if (auto* path = GetComponent<engine::PathTween>()) {
        const engine::Vec2 at = transform().position().xy();
        std::ostringstream out;
        out.precision(7);  // single precision, shortest form
        bool first = true;
        for (const engine::Vec3& w : path->waypoints) {
            // An object at (2, 1) with waypoints (3, 1) and (5, 4) yields "1,0,3,3"; z is dropped.
            const engine::Vec2 p = w.xy() - at;
            out << (first ? "" : ",") << p.x << "," << p.y;
            first = false;
        }
        pathString = out.str();
    }
    engine::log::Info("pathString={}", pathString);
}

}  // namespace game

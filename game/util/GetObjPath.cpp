#include "game/util/GetObjPath.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(GetObjPath) {
    type.Field("Path", &GetObjPath::Path);
}

std::string GetObjPath::GetPath() const {
    std::string path = gameObject().name();
    const engine::Transform* t = &transform();
    // Bounded so a broken hierarchy cannot hang the caller.
    for (int k = 0; k < 500 && t->parent(); ++k) {
        t = t->parent();
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

}  // namespace game

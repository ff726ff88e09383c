/*
 * Exposes the Preload component's `paths` to reflection under that name.
 */
#include "engine/resources/Preload.hpp"

#include "engine/core/Reflection.hpp"

namespace engine {

SHARDFALL_COMPONENT(Preload) {
    type.Field("paths", &Preload::paths);
}

}  // namespace engine

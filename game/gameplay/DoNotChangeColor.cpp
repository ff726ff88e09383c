/*
 * Registers an empty marker component, which ColorData looks for by type.
 */
#include "game/gameplay/DoNotChangeColor.hpp"

#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(DoNotChangeColor) {}

}  // namespace game

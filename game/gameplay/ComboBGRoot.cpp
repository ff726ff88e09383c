/*
 * Registers the component and clears the static Root reference through the engine's reset hook.
 */
#include "game/gameplay/ComboBGRoot.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(ComboBGRoot) {}

namespace {
const engine::StaticReset kReset([] { ComboBGRoot::Root.reset(); });
}  // namespace

}  // namespace game

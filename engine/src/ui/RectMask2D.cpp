/*
 * Gives its object a RectTransform on Awake if it has none, and registers no fields.
 */
#include "engine/ui/RectMask2D.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(RectMask2D) {}

void RectMask2D::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
}

}  // namespace engine

/*
 * Hands subclasses their children's transforms in child order, and drops the setter component on
 * waking while its object stays.
 */
#include "game/mechanics/SmartSetter.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void SmartSetter::Awake() {
    engine::Destroy(this);
}

std::vector<engine::Transform*> SmartSetter::Children() const {
    std::vector<engine::Transform*> out;
    for (const auto& ch : gameObject().children()) out.push_back(&ch->transform());
    return out;
}

}  // namespace game

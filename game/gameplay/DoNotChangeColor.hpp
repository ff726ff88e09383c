#pragma once
// Marks an object whose look, and the look of everything below it, the colour themes leave alone.
#include "engine/core/Component.hpp"

namespace game {

class DoNotChangeColor final : public engine::Component {};

}  // namespace game

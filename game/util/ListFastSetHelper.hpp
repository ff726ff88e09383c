#pragma once
// Keeps a list of pooled UI items at a wanted count: creates what is missing, shows the first
// `count` and hides the rest (extra items are kept for later).
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {
class Transform;
}

namespace game {

class ListFastSetHelper {
  public:
    // Returns only the items this call created.
    static std::vector<engine::Ref<engine::Transform>> SetToCount(
        std::vector<engine::Ref<engine::Transform>>& list, int count, std::string_view path,
        engine::Transform* parent);
};

}  // namespace game

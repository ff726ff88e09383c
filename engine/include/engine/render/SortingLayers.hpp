#pragma once
// Named sorting layers in drawing order; a layer's value is its index. "Default" is always there.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    static void Set(std::vector<std::string> names);  // "Default" is added first when missing
    static const std::vector<std::string>& Names();
    // A layer name, or its index written as a number; unknown ones log a line and give 0.
    static int ValueOf(std::string_view nameOrIndex);
};

}  // namespace engine

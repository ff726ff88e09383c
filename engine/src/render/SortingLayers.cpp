/*
 * Keeps the ordered layer names and turns a name or a written index into the layer's position.
 */
#include "engine/render/SortingLayers.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
const StaticReset kReset([] { Layers() = {"Default"}; });
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    // With Default added when absent, the list is never empty and 0, the fallback for unknown
    // names, is a real layer.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
    return Layers();
}

int SortingLayers::ValueOf(std::string_view nameOrIndex) {
    const auto& layers = Layers();
    // Names come first, so a layer called "2" wins over index 2.
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == nameOrIndex) return static_cast<int>(i);
    int index = -1;
    auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    // The whole text must be an index in range: "1x", "-1" and, with three layers, "3" end in the
    // warning.
    if (ec == std::errc() && end == nameOrIndex.data() + nameOrIndex.size() && index >= 0 &&
        index < static_cast<int>(layers.size()))
        return index;
    log::Warn("unknown sorting layer: {}", nameOrIndex);
    return 0;
}

}  // namespace engine

/*
 * Turns template names into scene objects and text resources into bytes. A missing template gives
 * null, or an AssertFailed before anything is instantiated while debugging is on, so callers must
 * test the result.
 */
#include "game/data/ResourceHelper.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "game/data/AppConfig.hpp"
#include "game/debug/Assert.hpp"
#include "game/debug/Trace.hpp"

namespace game {

engine::GameObject* ResourceHelper::Load(std::string_view name) {
    return LoadRes(name);
}

engine::GameObject* ResourceHelper::LoadRes(std::string_view name) {
    if (AppConfig::DEBUGGING)
        (Assert::assert)(engine::Templates::Exists(name), "wrong prefab path:" + std::string(name));
    engine::GameObject* obj = engine::Templates::Instantiate(name);
    if (obj) StripCloneName(*obj);
    return obj;
}

void ResourceHelper::StripCloneName(engine::GameObject& obj) {
    static constexpr std::string_view kClone = "(Clone)";
    std::string name = obj.name();
    // Searching again from the cut also finds marks that stood back to back: "Gem(Clone)(Clone)"
    // becomes "Gem".
    for (auto at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
        name.erase(at, kClone.size());
    obj.SetName(std::move(name));
}

std::optional<std::vector<std::uint8_t>> ResourceHelper::QueryFileContent(std::string_view fileName) {
    // Without ".txt" the search gives npos and substr keeps the whole name; "a.txt.bak" becomes
    // "a".
    const std::string_view path = fileName.substr(0, fileName.find(".txt"));
    if (auto text = engine::Resources::LoadText(path))
        return std::vector<std::uint8_t>(text->begin(), text->end());
    Trace::trace("unsupport file type, name = " + std::string(fileName), Trace::CHANNEL::IO);
    return std::nullopt;
}

}  // namespace game

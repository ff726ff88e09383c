/*
 * Loads skeleton data and texture atlases, keeps them in a shared cache and builds armatures from
 * them. Results are stored by path, to avoid reading a file twice, and by name, for the lookups
 * that building does. BuildArmature therefore works only on what has been loaded before. A failed
 * load is remembered as a null entry under its path, so it is not tried or logged again until
 * Clear.
 */
#include "engine/skeleton/SkeletonFactory.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"

namespace engine::skeleton {

namespace {
SkeletonFactory* shared = nullptr;
// Deletes the factory and resets the pointer too, so that the next Instance() call makes a fresh
// one instead of using freed memory.
const StaticReset kReset([] {
    delete shared;
    shared = nullptr;
});
}  // namespace

SkeletonFactory& SkeletonFactory::Instance() {
    if (!shared) shared = new SkeletonFactory();
    return *shared;
}

// Dropping the path maps also forgets remembered failures, so a file that could not be loaded is
// read again next time.
void SkeletonFactory::Clear() {
    data_.clear();
    dataByPath_.clear();
    atlases_.clear();
    atlasByPath_.clear();
}

std::shared_ptr<SkeletonData> SkeletonFactory::LoadSkeletonData(std::string_view path, std::string_view name,
                                                                float scale) {
    // The scale is part of the key because it is multiplied into the parsed positions: the same
    // file at 1 and at 0.5 gives two separate entries.
    const std::string key = std::string(path) + "|" + std::to_string(scale);
    if (auto it = dataByPath_.find(key); it != dataByPath_.end()) {
        // A further name becomes an alias for the same object. Its own name stays that of the
        // first load, and BuildArmature uses that one to find a default atlas.
        if (it->second && !name.empty()) data_[std::string(name)] = it->second;
        return it->second;
    }
    std::string error;
    std::shared_ptr<SkeletonData> data;
    if (auto text = Resources::ReadFile(path, "", error)) data = ParseSkeletonData(*text, path, scale, error);
    if (!data) {
        log::Error("skeleton data {}", error);
        dataByPath_[key] = nullptr;
        return nullptr;
    }
    data->scale = scale;
    // The caller's name comes first, then the one in the file, then the path, so the data can
    // always be found by a non-empty name if the path is not empty.
    std::string n(name.empty() ? std::string_view(data->name) : name);
    if (n.empty()) n = std::string(path);
    data->name = n;
    dataByPath_[key] = data;
    data_[n] = data;
    return data;
}

std::shared_ptr<TextureAtlasData> SkeletonFactory::LoadTextureAtlas(std::string_view path,
                                                                    std::string_view name, float scale,
                                                                    bool forUI) {
    (void)forUI;  // one draw path serves the world and the canvas alike
    // Keyed by path alone, so name and scale count only when a path is first loaded.
    if (auto it = atlasByPath_.find(path); it != atlasByPath_.end()) return it->second;
    std::string error;
    auto text = Resources::ReadFile(path, "", error);
    if (!text) {
        log::Error("texture atlas {}", error);
        atlasByPath_[std::string(path)] = nullptr;
        return nullptr;
    }
    std::string n(name);
    if (n.empty()) {
        // The name written in the file, else the path.
        try {
            auto j = nlohmann::json::parse(*text);
            if (j.is_object() && j.contains("name") && j["name"].is_string())
                n = j["name"].get<std::string>();
        } catch (const nlohmann::json::exception&) {
        }
        if (n.empty()) n = std::string(path);
    }
    auto& atlas = atlases_[n];
    // Parsing works on a copy of the atlas already stored under this name, so a failure leaves
    // that one as it was.
    auto page = std::make_shared<TextureAtlasData>(atlas ? *atlas : TextureAtlasData{});
    page->name = n;
    if (!ParseTextureAtlas(*text, path, *page, error)) {
        log::Error("texture atlas {}", error);
        // atlases_[n] above created an empty entry; left in place it would upset the
        // atlases_.size() == 1 test in BuildArmature.
        if (!atlas) atlases_.erase(n);
        atlasByPath_[std::string(path)] = nullptr;
        return nullptr;
    }
    // Armatures built earlier keep the atlas they were given; the grown one serves later builds.
    if (scale > 0 && page->pages.size() == 1) page->scale *= scale;
    atlas = page;
    atlasByPath_[std::string(path)] = page;
    return page;
}

std::shared_ptr<SkeletonData> SkeletonFactory::GetSkeletonData(std::string_view name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : it->second;
}

std::shared_ptr<TextureAtlasData> SkeletonFactory::GetTextureAtlas(std::string_view name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

std::unique_ptr<Armature> SkeletonFactory::BuildArmature(std::string_view armatureName,
                                                         std::string_view dataName, std::string_view skinName,
                                                         std::string_view atlasName) {
    std::shared_ptr<SkeletonData> data;
    const ArmatureData* arm = nullptr;
    // An empty armature name picks the first one in file order. data is set together with arm
    // because arm is a raw pointer into it and needs an owner.
    auto pick = [&](const std::shared_ptr<SkeletonData>& d) {
        if (!d) return false;
        const std::string_view n = armatureName.empty() && !d->armatureNames.empty()
                                       ? std::string_view(d->armatureNames.front())
                                       : armatureName;
        arm = d->FindArmature(n);
        if (arm) data = d;
        return arm != nullptr;
    };
    if (!dataName.empty()) {
        pick(GetSkeletonData(dataName));
    } else {
        for (const auto& [n, d] : data_)
            if (pick(d)) break;
    }
    if (!arm) {
        if (dataName.empty())
            log::Error("no loaded skeleton data has an armature \"{}\"", armatureName);
        else
            log::Error("no loaded skeleton data \"{}\" has an armature \"{}\"", dataName, armatureName);
        return nullptr;
    }
    auto atlas = GetTextureAtlas(atlasName.empty() ? std::string_view(data->name) : atlasName);
    // The only loaded atlas stands in when no atlas name was given; an explicit name that is not
    // found gets no substitute.
    if (!atlas && atlasName.empty() && atlases_.size() == 1) atlas = atlases_.begin()->second;
    if (!atlas)
        log::Warn("armature {}: no texture atlas \"{}\"; its images are not drawn", arm->name,
                  atlasName.empty() ? data->name : std::string(atlasName));
    return std::make_unique<Armature>(data, *arm, skinName, atlas);
}

ArmatureDisplay* SkeletonFactory::BuildArmatureDisplay(std::string_view armatureName,
                                                       std::string_view dataName, std::string_view skinName,
                                                       std::string_view atlasName, GameObject* object,
                                                       bool forUI) {
    (void)forUI;
    auto armature = BuildArmature(armatureName, dataName, skinName, atlasName);
    // Checked before any object is created, so a failed build leaves no empty GameObject behind.
    if (!armature) return nullptr;
    if (!object) object = &GameObject::Create(armature->name());
    auto& display = object->AddComponent<ArmatureDisplay>();
    // The name must be read before the move below empties the pointer.
    display.armatureName = armature->name();
    display.SetArmature(std::move(armature));
    return &display;
}

}  // namespace engine::skeleton

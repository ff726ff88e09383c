#pragma once
// The shared factory: parsed skeleton data and texture atlases cached by name (and by the path
// they came from, failures included, so a broken file is read and reported once), and the building
// of armatures and their display components from them. Emptied by Clear() and when the engine
// ends; armatures already built keep what they use.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/Armature.hpp"

namespace engine {
class GameObject;
}

namespace engine::skeleton {

class ArmatureDisplay;

class SkeletonFactory {
  public:
    static SkeletonFactory& Instance();

    // Loads "<path>" (a resource path with its extension), named `name` or, when "", by the name in
    // the file (else the path). Lengths are multiplied by `scale`. Null on failure (one log line).
    std::shared_ptr<SkeletonData> LoadSkeletonData(std::string_view path, std::string_view name = "",
                                                   float scale = 0.01f);
    // Loads an atlas file as a page of the atlas `name` (or the file's name when ""). `forUI` atlases
    // draw like world ones here.
    std::shared_ptr<TextureAtlasData> LoadTextureAtlas(std::string_view path, std::string_view name = "",
                                                       float scale = 1, bool forUI = false);

    std::shared_ptr<SkeletonData> GetSkeletonData(std::string_view name) const;
    std::shared_ptr<TextureAtlasData> GetTextureAtlas(std::string_view name) const;

    // An armature `armatureName` from the data `dataName` ("" searches every loaded data) with the
    // skin `skinName` ("" the first) drawn from the atlas `atlasName` ("" the atlas named like the
    // data). Null (one log line) when no loaded data has that armature.
    std::unique_ptr<Armature> BuildArmature(std::string_view armatureName, std::string_view dataName = "",
                                            std::string_view skinName = "", std::string_view atlasName = "");
    // The same armature on a display component added to `object`, or to a new scene object when null.
    ArmatureDisplay* BuildArmatureDisplay(std::string_view armatureName, std::string_view dataName = "",
                                          std::string_view skinName = "", std::string_view atlasName = "",
                                          GameObject* object = nullptr, bool forUI = false);

    // Empties every cache. Call it when a scene change leaves the loaded animations unused.
    void Clear();

  private:
    std::map<std::string, std::shared_ptr<SkeletonData>, std::less<>> data_, dataByPath_;
    std::map<std::string, std::shared_ptr<TextureAtlasData>, std::less<>> atlases_;
    std::map<std::string, std::shared_ptr<TextureAtlasData>, std::less<>> atlasByPath_;
};

}  // namespace engine::skeleton

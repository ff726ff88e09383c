#pragma once
// A texture atlas as the editor exports it ("<name>_tex.json" beside "<name>_tex.png"): one page
// image and the named regions on it. Several atlas files loaded under one name are the pages of
// one atlas.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class Texture2D;
}

namespace engine::skeleton {

struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels on the page, from its upper left corner
    const Texture2D* page = nullptr;
};

struct TextureAtlasData {
    std::string name;
    float scale = 1;  // page pixels per armature pixel
    std::vector<std::shared_ptr<Texture2D>> pages;
    std::map<std::string, AtlasRegion, std::less<>> regions;

    const AtlasRegion* Find(std::string_view region) const;
};

// Reads one atlas file into `into` (a new page). The page image path in the file is taken beside
// the atlas file, inside the resource root. On bad data returns false and sets `error` to one line
// naming the file and the element.
bool ParseTextureAtlas(std::string_view json, std::string_view file, TextureAtlasData& into,
                       std::string& error);

}  // namespace engine::skeleton

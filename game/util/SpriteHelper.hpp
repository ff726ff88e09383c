#pragma once
// Picture swaps on sprites and UI images, and sprites from atlases. An atlas "X" is the folder
// "Atlas/X" of pictures; its sprites are the resource paths of the pictures in it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {
class Image;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace game {

class SpriteHelper {
  public:
    // The resource path of the atlas's sprite file + suffix (or file + "_0"); none when the atlas
    // or the sprite is missing. A missing atlas is remembered and logged on every call.
    static std::optional<std::string> GetAtlasSprite(std::string_view atlasName, std::string_view fileName,
                                                     std::string_view suffix = "");
    static void SetByAtlas(std::string_view atlasName, std::string_view fileName, engine::SpriteRenderer& spr,
                           std::string_view suffix = "");
    static void SetByAtlas(std::string_view atlasName, std::string_view fileName, engine::Image& image,
                           std::string_view suffix = "");

    // A missing picture logs "ChangeTextrueErro()=" + path and leaves the old one.
    static void ChangeTextrue(std::string_view path, engine::SpriteRenderer& spr);
    static void ChangeTextrue(std::string_view path, engine::SpriteRenderer& spr, engine::Vec2 pivot);
    static void ChangeTextrue(std::string_view path, engine::Image& image);
    static void ChangeTextrue(const std::shared_ptr<engine::Texture2D>& texture, engine::Image& image);

    // Atlas name -> its folder, or none when it failed to load.
    static std::map<std::string, std::optional<std::string>, std::less<>>& atlasDic();
};

}  // namespace game

/*
 * Puts sprites and textures on sprite renderers and UI images. The atlas route maps an atlas name
 * to a folder, looks for a PNG there and hands its path to SetSprite; the texture route loads
 * through Texture2DHelper and hands over the texture itself. They treat a miss differently:
 * SetByAtlas sets an empty sprite path, while ChangeTextrue leaves the target as it was. Atlas
 * lookups stay in atlasDic until the StaticReset callback clears it.
 */
#include "game/util/SpriteHelper.hpp"

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "game/util/Texture2DHelper.hpp"

namespace game {

namespace {
const engine::StaticReset kReset([] { SpriteHelper::atlasDic().clear(); });

// The texture at `path`; a missing one gets its log line here.
std::shared_ptr<engine::Texture2D> TextureAt(std::string_view path) {
    auto texture = Texture2DHelper::GetInstance().GetTextrue(path);
    if (!texture) engine::log::Warn("ChangeTextrueErro()={}", path);
    return texture;
}

std::optional<std::string> LoadAtlas(const std::string& name) {
    const std::string folder = "Atlas/" + name;
    std::string error;
    auto dir = engine::Resources::Check(folder, "", error);
    std::error_code ec;
    // With the error_code argument is_directory reports failure instead of throwing, so an
    // unreadable path counts as a missing atlas.
    if (!dir || !std::filesystem::is_directory(*dir, ec)) return std::nullopt;
    return folder;
}
}  // namespace

std::map<std::string, std::optional<std::string>, std::less<>>& SpriteHelper::atlasDic() {
    // A function-local static is built on the first call, so the map exists for any caller
    // whatever the order of static initialization.
    static std::map<std::string, std::optional<std::string>, std::less<>> dic;
    return dic;
}

std::optional<std::string> SpriteHelper::GetAtlasSprite(std::string_view atlasName, std::string_view fileName,
                                                        std::string_view suffix) {
    if (atlasName.empty()) return std::nullopt;
    auto& dic = atlasDic();
    auto it = dic.find(atlasName);
    // A missing atlas is stored too, as nullopt, so the folder is looked up once per name; one
    // that appears later goes unnoticed until the map is cleared. The warning below still comes on
    // every request.
    if (it == dic.end()) it = dic.emplace(std::string(atlasName), LoadAtlas(std::string(atlasName))).first;
    if (!it->second) {
        engine::log::Warn("atlasName Erreo={}", atlasName);
        return std::nullopt;
    }
    const std::string base = *it->second + "/" + std::string(fileName);
    // The suffixed name wins over the "_0" one: for file hero and suffix _big, hero_big.png is
    // tried before hero_0.png. The returned path carries no extension.
    if (engine::Resources::Exists(base + std::string(suffix), ".png")) return base + std::string(suffix);
    if (engine::Resources::Exists(base + "_0", ".png")) return base + "_0";
    return std::nullopt;
}

void SpriteHelper::SetByAtlas(std::string_view atlasName, std::string_view fileName,
                              engine::SpriteRenderer& spr, std::string_view suffix) {
    spr.SetSprite(GetAtlasSprite(atlasName, fileName, suffix).value_or(""));
}

void SpriteHelper::SetByAtlas(std::string_view atlasName, std::string_view fileName, engine::Image& image,
                              std::string_view suffix) {
    image.SetSprite(GetAtlasSprite(atlasName, fileName, suffix).value_or(""));
}

void SpriteHelper::ChangeTextrue(std::string_view path, engine::SpriteRenderer& spr) {
    ChangeTextrue(path, spr, {0.5f, 0.5f});
}

void SpriteHelper::ChangeTextrue(std::string_view path, engine::SpriteRenderer& spr, engine::Vec2 pivot) {
    auto texture = TextureAt(path);
    if (!texture) return;
    spr.SetTexture(std::move(texture));
    spr.pivot = pivot;
}

void SpriteHelper::ChangeTextrue(std::string_view path, engine::Image& image) {
    auto texture = TextureAt(path);
    if (!texture) return;
    ChangeTextrue(texture, image);
}

void SpriteHelper::ChangeTextrue(const std::shared_ptr<engine::Texture2D>& texture, engine::Image& image) {
    // The check serves callers who pass a texture directly; the path overload has already tested
    // its own.
    if (texture) image.SetTexture(texture);
}

}  // namespace game

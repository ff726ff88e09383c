#include "game/util/Texture2DHelper.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"

namespace game {

namespace {
// Pictures belong to the resource root of the engine that loaded them.
const engine::StaticReset kReset([] { Texture2DHelper::GetInstance().ClearData(); });
}  // namespace

Texture2DHelper& Texture2DHelper::GetInstance() {
    static Texture2DHelper instance;
    return instance;
}

std::shared_ptr<engine::Texture2D> Texture2DHelper::GetTextrue(std::string_view path) {
    if (auto it = datas.find(path); it != datas.end()) return it->second;
    // Checked quietly first: the engine's loader would remember a miss as a white stand-in.
    if (!engine::Resources::Exists(path, ".png")) return nullptr;
    auto texture = engine::Texture2D::Load(path);
    if (!texture || engine::Texture2D::IsStandIn(*texture)) return nullptr;
    datas.emplace(std::string(path), texture);
    return texture;
}

}  // namespace game

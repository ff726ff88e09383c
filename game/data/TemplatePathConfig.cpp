/*
 * Fronts one shared pool that is built on first use and dropped by the engine's static reset. An
 * object taken with its path saved can be returned on its own; otherwise the caller must name the
 * path.
 */
#include "game/data/TemplatePathConfig.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "game/data/ResourceHelper.hpp"
#include "game/data/TemplatePathData.hpp"

namespace game {

namespace {
std::unique_ptr<TemplateObjMap> g_objMap;
// The next objMap call after a reset builds an empty map, so references to the old one must not be
// kept.
const engine::StaticReset g_reset([] { g_objMap.reset(); });
}  // namespace

engine::GameObject* TemplatePathConfig::Create(std::string_view path) {
    return ResourceHelper::Load(path);
}

TemplateObjMap& TemplatePathConfig::objMap() {
    if (!g_objMap) g_objMap = std::make_unique<TemplateObjMap>();
    return *g_objMap;
}

engine::GameObject* TemplatePathConfig::GetObject(const std::string& path, bool isSaveTemplatePath) {
    engine::GameObject* obj = objMap().GetFreeAObject(path);
    // A reused object may already carry the component, whose path is then overwritten.
    if (obj && isSaveTemplatePath) obj->GetOrAddComponent<TemplatePathData>().templatePath = path;
    return obj;
}

void TemplatePathConfig::SetFreeObject(const std::string& path, engine::GameObject* obj) {
    objMap().SetFreeAObject(path, obj);
}

void TemplatePathConfig::SetFreeObject(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* data = obj->GetComponent<TemplatePathData>()) objMap().SetFreeAObject(data->templatePath, obj);
}

}  // namespace game

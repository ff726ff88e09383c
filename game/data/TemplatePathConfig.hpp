#pragma once
// The single way game code turns a template path into a live object, plain or pooled.
#include <string>
#include <string_view>

#include "game/data/TemplateObjMap.hpp"

namespace game {

class TemplatePathConfig {
  public:
    // Path stem of laser bullet templates; the bullet colour number is appended.
    static constexpr const char* lazerBullet = "Level/LazerBullet/LazerBullet";

    // A new object from the template; the caller owns it. nullptr when there is no such template.
    static engine::GameObject* Create(std::string_view path);
    // A free object for `path` from the pool, or a new one; with isSaveTemplatePath the object
    // carries a TemplatePathData naming `path`.
    static engine::GameObject* GetObject(const std::string& path, bool isSaveTemplatePath);
    static void SetFreeObject(const std::string& path, engine::GameObject* obj);
    // Back to the pool named by its TemplatePathData; an object without one is left alone.
    static void SetFreeObject(engine::GameObject* obj);
    static TemplateObjMap& objMap();
};

}  // namespace game

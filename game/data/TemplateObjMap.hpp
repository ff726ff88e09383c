#pragma once
// Free objects per template path, oldest first. Pools never destroy objects; one destroyed while it
// waited (a scene change) is skipped when taking.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class TemplateObjMap {
  public:
    using FreeList = std::vector<engine::Ref<engine::GameObject>>;

    // Created (empty) and registered on first request.
    FreeList& GetList(const std::string& templatePath);
    // The object's active state is left as it is.
    void SetFreeAObject(const std::string& templatePath, engine::GameObject* obj);
    // The oldest free object, set active; a new one from the template when none is free.
    engine::GameObject* GetFreeAObject(const std::string& templatePath);

    std::map<std::string, FreeList, std::less<>> objDic;
};

}  // namespace game

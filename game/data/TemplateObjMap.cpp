/*
 * Runs one queue per path: returned objects join the back, requests take from the front, and an
 * empty queue falls back to loading, which may give null.
 */
#include "game/data/TemplateObjMap.hpp"

#include "game/data/ResourceHelper.hpp"

namespace game {

TemplateObjMap::FreeList& TemplateObjMap::GetList(const std::string& templatePath) {
    return objDic[templatePath];
}

void TemplateObjMap::SetFreeAObject(const std::string& templatePath, engine::GameObject* obj) {
    if (obj) GetList(templatePath).emplace_back(obj);
}

engine::GameObject* TemplateObjMap::GetFreeAObject(const std::string& templatePath) {
    FreeList& list = GetList(templatePath);
    while (!list.empty()) {
        engine::GameObject* obj = list.front().get();
        // Removed before the check, so a dead reference is dropped for good.
        list.erase(list.begin());
        if (!obj) continue;
        obj->SetActive(true);
        return obj;
    }
    return ResourceHelper::Load(templatePath);
}

}  // namespace game

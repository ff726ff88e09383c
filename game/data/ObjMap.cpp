/*
 * Keeps inactive game objects for reuse, in one list per key. SetObjectManagedByMap has to tag an
 * object first, because SetFreeAObject takes the key from that tag and ignores objects without it.
 */
#include "game/data/ObjMap.hpp"

#include "game/data/ObjMapData.hpp"

namespace game {

ObjMap::ObjMap() : token_(std::make_shared<ObjMap*>(this)) {}
ObjMap::~ObjMap() {
    *token_ = nullptr;
}

ObjMap::FreeList& ObjMap::GetList(const std::string& key) {
    return objDic[key];
}

void ObjMap::SetObjectManagedByMap(const std::string& key, engine::GameObject* obj) {
    if (!obj) return;
    auto& data = obj->GetOrAddComponent<ObjMapData>();
    data.key = key;
    data.SetMap(this);
}

void ObjMap::SetFreeAObject(engine::GameObject* obj) {
    if (!obj) return;
    auto* data = obj->GetComponent<ObjMapData>();
    if (!data) return;
    obj->SetActive(false);
    GetList(data->key).emplace_back(obj);
}

engine::GameObject* ObjMap::GetFreeAObject(const std::string& key) {
    FreeList& list = GetList(key);
    while (!list.empty()) {
        engine::GameObject* obj = list.front().get();
        // Removed before the check, so entries of destroyed objects are cleared out too.
        list.erase(list.begin());
        if (!obj) continue;  // destroyed while it waited
        obj->SetActive(true);
        return obj;
    }
    return nullptr;
}

}  // namespace game

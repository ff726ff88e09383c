#pragma once
// Free objects per text key, oldest first; an owner keeps one as long as it needs it. The objects'
// ObjMapData knows its map only while the map is alive.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ObjMap {
  public:
    using FreeList = std::vector<engine::Ref<engine::GameObject>>;

    ObjMap();
    ~ObjMap();
    ObjMap(const ObjMap&) = delete;
    ObjMap& operator=(const ObjMap&) = delete;

    FreeList& GetList(const std::string& key);
    // The object carries an ObjMapData naming `key` and this map.
    void SetObjectManagedByMap(const std::string& key, engine::GameObject* obj);
    // Deactivates and stores an object that carries ObjMapData; others are ignored.
    void SetFreeAObject(engine::GameObject* obj);
    // The oldest free object, set active; nullptr when none is free.
    engine::GameObject* GetFreeAObject(const std::string& key);

    std::weak_ptr<ObjMap*> LifeToken() const { return token_; }

    std::map<std::string, FreeList, std::less<>> objDic;

  private:
    std::shared_ptr<ObjMap*> token_;
};

}  // namespace game

#pragma once
// Marks an object as pooled in an ObjMap under `key`.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class ObjMap;

class ObjMapData : public engine::Component {
  public:
    // Hands this object back to its map; nothing when the map is gone.
    void setFree();

    ObjMap* map() const;
    void SetMap(ObjMap* vmap);

    std::string key;

  private:
    std::weak_ptr<ObjMap*> map_;
};

}  // namespace game

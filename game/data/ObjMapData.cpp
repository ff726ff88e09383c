/*
 * Looks up a pooled object's map through a weak token at each use, so the object can outlive the
 * map without holding a dangling pointer.
 */
#include "game/data/ObjMapData.hpp"

#include "engine/core/Reflection.hpp"
#include "game/data/ObjMap.hpp"

namespace game {

SHARDFALL_COMPONENT(ObjMapData) {
    type.Field("key", &ObjMapData::key);
}

ObjMap* ObjMapData::map() const {
    auto p = map_.lock();
    return p ? *p : nullptr;
}

void ObjMapData::SetMap(ObjMap* vmap) {
    map_ = vmap ? vmap->LifeToken() : std::weak_ptr<ObjMap*>();
}

void ObjMapData::setFree() {
    if (ObjMap* m = map()) m->SetFreeAObject(&gameObject());
}

}  // namespace game

/*
 * Registers the trigger's fields by name with the reflection system and destroys the owning object
 * once the removed mark is set.
 */
#include "game/mechanics/TriggerData.hpp"

#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(TriggerData) {
    type.Field("Type", &TriggerData::Type)
        .Field("ConfigID", &TriggerData::ConfigID)
        .Field("UnitonType", &TriggerData::UnitonType)
        .Field("Parmiter1", &TriggerData::Parmiter1)
        .Field("Parmiter2", &TriggerData::Parmiter2)
        .Field("Parmiter3", &TriggerData::Parmiter3)
        .Field("Parmiter4", &TriggerData::Parmiter4)
        .Field("ParObject", &TriggerData::ParObject)
        .Field("Par2Object", &TriggerData::Par2Object)
        .Field("_Removed", &TriggerData::_Removed)
        .Field("_IsEnable", &TriggerData::_IsEnable);
}

// The mark is polled here, so SetRemoved(true) leaves the object in place until the next Update.
void TriggerData::Update() {
    if (_Removed) engine::Destroy(&gameObject());
}

}  // namespace game

/*
 * Start measures the skin, Update compares the remaining area with that on a timer, and Release
 * runs once when too little is left. Release turns the remaining pieces into loose dynamic bodies,
 * enables the core's slicer and removes this component, which ends the checks.
 */
#include "game/mechanics/SkinTiggerSwitch.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"

namespace game {

SHARDFALL_COMPONENT(SkinTiggerSwitch) {
    type.Field("fullArea", &SkinTiggerSwitch::fullArea);
}

float SkinTiggerSwitch::ChildArea() const {
    float sum = 0;
    // Only direct children that carry area data count; pieces moved elsewhere drop out of the sum.
    for (const auto& ch : gameObject().children())
        if (auto* area = ch->GetComponent<PoligonObjAreaData>()) sum += area->GetSumArea();
    return sum;
}

void SkinTiggerSwitch::Start() {
    // A core with no measurable skin keeps the default, so it is released at the first check.
    if (const float sum = ChildArea(); sum > 0) fullArea = sum;
}

void SkinTiggerSwitch::Update() {
    checkLeftArea.Update(engine::Time::deltaTime());
    if (!checkLeftArea.IsColdDown()) return;
    checkLeftArea.IntoCoolDown(0);
    // With fullArea 10, a remaining 3 keeps the skin on, while 1.9 gives 0.19 and releases it.
    if (ChildArea() / fullArea < kReleaseShare) Release();
}

void SkinTiggerSwitch::Release() {
    // Gathered first, because SetParent below changes the child list that this loop walks.
    std::vector<engine::Ref<engine::GameObject>> skins;
    for (const auto& ch : gameObject().children())
        if (ch->GetComponent<engine::slicing::Slicer2D>()) skins.emplace_back(ch.get());
    const float coreZ = transform().position().z;
    for (const auto& ref : skins) {
        engine::GameObject* o = ref.get();
        if (!o) continue;
        auto* s = o->GetComponent<engine::slicing::Slicer2D>();
        s->IsSkin = false;
        s->anchors = false;
        s->dontSlice = true;
        if (engine::Transform* root = LevelConfig::targetRoot.get()) o->transform().SetParent(root, true);
        auto& body = o->GetOrAddComponent<engine::Rigidbody2D>();
        body.bodyType = engine::RigidbodyType2D::Dynamic;
        body.simulated = true;
        o->SetLayer(15);
        const engine::Vec3 p = o->transform().position();
        // Keeps x and y but sets depth relative to the core: a core at z 1 puts the pieces at 0.8.
        o->transform().SetPosition(engine::Vec3{p.x, p.y, coreZ - 0.2f});
    }
    if (auto* core = GetComponent<engine::slicing::Slicer2D>()) core->SetEnabled(true);
    // Destroys just this component; the core object lives on.
    engine::Destroy(this);
}

}  // namespace game

/*
 * Copies live object trees, and fills or prunes maps of numbered objects. A copy is built with its
 * Awake calls held back, then placed, woken, renamed and activated in that order, while objects
 * made from a path come ready from ResourceHelper. Both clearing calls share one removal loop and
 * differ only in the test they pass to it.
 */
#include "game/data/ObjectManagerHelper.hpp"

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/data/ResourceHelper.hpp"

namespace game {

namespace {
// Builds the copy with every Awake held back, so components see their copied fields first.
// References are copied as they are: a copy's reference into its own template still points there.
engine::GameObject& CopyHierarchy(const engine::GameObject& from, engine::Transform* parent) {
    auto& to = engine::GameObject::Create(from.name(), parent);
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.SetActive(from.activeSelf());
    to.transform().SetLocalPosition(from.transform().localPosition());
    to.transform().SetLocalRotation(from.transform().localRotation());
    to.transform().SetLocalScale(from.transform().localScale());
    // The result has one entry per component that was not copied, so the countdown logs one
    // warning for each.
    for (std::size_t i = engine::ComponentRegistry::CopyComponents(from, to).size(); i > 0; --i)
        engine::log::Warn("CreateSceneObject: a component of \"{}\" is not registered and is not copied",
                          from.name());
    for (auto& child : from.children()) CopyHierarchy(*child, &to.transform());
    return to;
}

// Both ends are kept: with 2 to 5, indices 1 and 6 are dropped. If from is above to, every index
// counts as outside.
bool OutsideRange(int index, int from, int to) {
    return index < from || index > to;
}
bool Always(int, int, int) {
    return true;
}
}  // namespace

engine::GameObject* ObjectManagerHelper::CreateSceneObject(const engine::GameObject& templateObj,
                                                           engine::Transform* parent, bool worldPosStay) {
    // Must exist before the first object is created, so that Awake also sees the final parent and
    // pose, not just the copied fields.
    engine::AwakeSuspension building;
    engine::GameObject& copy = CopyHierarchy(templateObj, parent);
    if (worldPosStay) {
        const engine::Transform& t = templateObj.transform();
        copy.transform().SetPosition(t.position());
        copy.transform().SetRotation(t.rotation());
        const engine::Vec3 world = t.lossyScale();
        // Scales are treated as multiplying axis by axis, so the local scale is a quotient: world
        // 6 under a parent of 2 gives 3. A parent axis of 0 keeps the world value instead of
        // dividing by zero.
        const engine::Vec3 above = parent ? parent->lossyScale() : engine::Vec3::One();
        auto ratio = [](float w, float p) { return p != 0 ? w / p : w; };
        copy.transform().SetLocalScale(
            {ratio(world.x, above.x), ratio(world.y, above.y), ratio(world.z, above.z)});
    }
    building.Wake(copy);
    ResourceHelper::StripCloneName(copy);
    // CopyHierarchy took over the template's own active flag, so a copy of an inactive template
    // would otherwise stay inactive.
    copy.SetActive(true);
    return &copy;
}

engine::GameObject* ObjectManagerHelper::CreateSceneObject(const engine::GameObject& templateObj) {
    return CreateSceneObject(templateObj, nullptr, false);
}

engine::GameObject* ObjectManagerHelper::CreateSceneObject(std::string_view templatePath) {
    engine::GameObject* obj = ResourceHelper::Load(templatePath);
    if (obj) ResourceHelper::StripCloneName(*obj);
    return obj;
}

void ObjectManagerHelper::AddNewObjectToDic(std::string_view PrefebPath, ObjectDic* dic, int FromIndex,
                                            int ToIndex) {
    if (!dic) return;
    for (int i = FromIndex; i <= ToIndex; ++i) {
        auto it = dic->find(i);
        if (it != dic->end() && it->second) continue;
        // A failed load stores nothing, so a later call over the same range tries that index
        // again.
        if (engine::GameObject* obj = CreateSceneObject(PrefebPath)) (*dic)[i] = obj;
    }
}

void ObjectManagerHelper::DestroyAndRemove(ObjectDic& dic, bool (*drop)(int, int, int), int from, int to) {
    // Collect first, then change the map: it is never changed while being walked.
    std::vector<int> indices;
    for (auto& [index, obj] : dic)
        if (drop(index, from, to)) indices.push_back(index);
    for (int index : indices) {
        auto it = dic.find(index);
        // The object may already be gone; its entry is erased all the same.
        if (auto* obj = it->second.get()) engine::Destroy(obj);
        dic.erase(it);
    }
}

void ObjectManagerHelper::ClearObjectInDicWithoutIndex(ObjectDic* dic, int FromIndex, int ToIndex) {
    if (dic) DestroyAndRemove(*dic, &OutsideRange, FromIndex, ToIndex);
}

void ObjectManagerHelper::ClearObjectDic(ObjectDic* dic) {
    // Always ignores the range, so the two zeros are only fillers.
    if (dic) DestroyAndRemove(*dic, &Always, 0, 0);
}

}  // namespace game

#pragma once
// A live armature built from ArmatureData: bones posed each frame, slots showing one display each
// (an atlas image, a mesh, or a child armature), a draw order, and the animation controller.
// Armature space is the data's (y down); the display component maps it onto its scene object.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/TextureAtlas.hpp"

namespace engine::skeleton {

class Armature;
class Slot;

class Bone {
  public:
    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone* parent() const { return parent_; }
    // The animated local pose and the resulting armature-space transform.
    TransformData pose;
    Matrix global;
    float globalX() const { return global.tx; }
    float globalY() const { return global.ty; }

  private:
    friend class Armature;
    const BoneData* data_ = nullptr;
    Bone* parent_ = nullptr;
};

class Slot {
  public:
    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone& bone() const { return *bone_; }
    Armature& armature() const { return *armature_; }

    int displayIndex = 0;  // -1 shows nothing
    Color color = Color::White();
    // The bone's transform with the current display's own transform: where the display is drawn.
    Matrix global;
    float globalX() const { return global.tx; }
    float globalY() const { return global.ty; }

    // The armature shown at the current display index, if that display is one.
    Armature* childArmature() const;
    // Shows `child` (an armature owned elsewhere, or null for nothing) in place of the current
    // display. The child is then posed and drawn with this slot; it leaves any slot it was in.
    void SetChildArmature(Armature* child);
    const DisplayData* display() const;  // the current display's data, null for none or a swapped-in armature

  private:
    friend class Armature;
    const SlotData* data_ = nullptr;
    Bone* bone_ = nullptr;
    Armature* armature_ = nullptr;
    std::vector<const DisplayData*> displays_;            // of the armature's skin
    std::vector<Armature*> shown_;                        // per display index: the armature shown there
    std::vector<std::unique_ptr<Armature>> ownChildren_;  // child armatures the data named
};

class Armature {
  public:
    Armature(std::shared_ptr<const SkeletonData> owner, const ArmatureData& data, std::string_view skinName,
             std::shared_ptr<const TextureAtlasData> atlas);
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    const ArmatureData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    const SkeletonData& skeletonData() const { return *owner_; }
    const TextureAtlasData* atlas() const { return atlas_.get(); }
    Animation& animation() { return animation_; }

    std::vector<std::unique_ptr<Bone>>& bones() { return bones_; }
    std::vector<std::unique_ptr<Slot>>& slots() { return slots_; }
    Bone* GetBone(std::string_view name) const;
    Slot* GetSlot(std::string_view name) const;
    // Slots from back to front as the animations leave them.
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }

    bool flipX = false;
    // The slot showing this armature as its child, if any: that slot's armature then poses it.
    Slot* parentSlot() const { return parentSlot_; }
    // Leaves that slot empty where it showed this armature.
    void LeaveParentSlot();

    // Advances the animations by `seconds`, poses bones and slots, poses the child armatures the
    // slots show, then hands this step's events to the event handler in order.
    void AdvanceTime(float seconds);
    // Poses bones and slots from the current animation time without advancing it.
    void UpdatePose();
    // Puts every slot back on its setup display and colour (each new play starts from them).
    void ResetSlots();
    std::function<void(const EventObject&)> onEvent;

  private:
    friend class Slot;
    friend class Animation;
    std::shared_ptr<const SkeletonData> owner_;
    const ArmatureData* data_;
    std::shared_ptr<const TextureAtlasData> atlas_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<Slot*> drawOrder_;
    Animation animation_;
    Slot* parentSlot_ = nullptr;
    std::vector<float> blendLeft_, layerSum_;  // per bone, reused each pose
};

}  // namespace engine::skeleton

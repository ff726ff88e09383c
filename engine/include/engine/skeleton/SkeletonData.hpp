#pragma once
// Skeletal animation data as read from the editor's JSON export ("<name>_ske.json"): armatures with
// bones (a hierarchy with setup poses), slots with display lists (atlas images, meshes with
// weights, child armatures) and draw order, skins, and animations with bone, slot and draw-order
// timelines, frame events and a play count. Armature space is the editor's: pixels times the load
// scale, y pointing down. Times are in seconds (the file counts frames at its frame rate).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::skeleton {

// A bone's or display's local transform: translation, skews in degrees (equal skews are a plain
// rotation) and scale.
struct TransformData {
    float x = 0, y = 0, skX = 0, skY = 0, scX = 1, scY = 1;
};

// 2D affine map in armature space: p' = (a x + c y + tx, b x + d y + ty).
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Matrix From(const TransformData& t);
    Matrix operator*(const Matrix& o) const;  // this after o
    Matrix Inverse() const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

struct BoneData {
    std::string name;
    int parent = -1;  // index in ArmatureData::bones, always before this bone
    float length = 0;
    TransformData transform;
    Matrix setupWorld;  // the setup pose in armature space (weighted meshes bind to it)
};

struct SlotData {
    std::string name;
    int bone = 0;
    int displayIndex = 0;  // -1 shows nothing
    Color color = Color::White();
    bool additive = false;  // "blendMode": "add"
};

enum class DisplayType { Image, Mesh, Armature };

struct DisplayData {
    DisplayType type = DisplayType::Image;
    std::string name;  // image or mesh: the atlas region; armature: the child armature's name
    TransformData transform;
    Vec2 pivot{0.5f, 0.5f};
    // Mesh: positions (slot space, or armature setup space when weighted), region uvs (0..1),
    // triangles, and per vertex the bones and weights that move it.
    std::vector<Vec2> vertices;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    struct Weight {
        int bone;
        float weight;
    };
    std::vector<std::vector<Weight>> weights;  // empty: moves with the slot's bone
};

struct SkinData {
    std::string name;
    std::map<std::string, std::vector<DisplayData>, std::less<>> slots;
};

// Easing of a keyframe towards the next: none (holds its value), linear, a numeric ease
// (-1 in ... 0 linear ... 1 out, 2 in and out) or a cubic Bezier through (0,0) and (1,1).
struct Tween {
    enum class Kind { None, Linear, Ease, Curve } kind = Kind::None;
    float easing = 0;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    // The eased progress for a linear progress t in [0, 1].
    float Sample(float t) const;
};

struct BoneFrame {
    float time = 0;  // start, seconds
    Tween tween;
    float x = 0, y = 0;  // translate: added to the setup pose; scale: multiplies it
    float rotate = 0;    // degrees, added to the setup pose
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneFrame> translate, rotate, scale;
};

struct SlotFrame {
    float time = 0;
    Tween tween;
    int displayIndex = 0;
    Color color = Color::White();
};

struct SlotTimeline {
    int slot = 0;
    std::vector<SlotFrame> display, color;
};

struct DrawOrderFrame {
    float time = 0;
    std::vector<int> order;  // slot indices from back to front; empty is the setup order
};

struct EventData {
    float time = 0;
    std::string name;
};

struct AnimationData {
    std::string name;
    float duration = 0;      // seconds per loop
    unsigned playTimes = 1;  // loops; 0 loops for ever. Plays given -1 use it (it may be written).
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<DrawOrderFrame> drawOrder;
    std::vector<EventData> events;  // by time
};

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // setup draw order, back to front
    std::vector<SkinData> skins;
    std::vector<std::string> animationNames;  // in file order
    std::map<std::string, std::shared_ptr<AnimationData>, std::less<>> animations;
    std::string defaultAnimation;  // played when a display starts with no name given

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;  // "" is the default (first) skin
};

struct SkeletonData {
    std::string name;
    float frameRate = 24;
    float scale = 1;                         // the load scale: armature units per editor pixel
    std::vector<std::string> armatureNames;  // in file order
    std::map<std::string, std::shared_ptr<ArmatureData>, std::less<>> armatures;

    const ArmatureData* FindArmature(std::string_view name) const;
};

// Reads skeleton JSON. `file` names the source in errors; `scale` multiplies every length (0.01
// turns the editor's pixels into world units). On bad data returns null and sets `error` to one
// line naming the file and the element ("x_ske.json: /armature/0/bone/2/parent: no bone \"b\"").
std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view json, std::string_view file, float scale,
                                                std::string& error);

}  // namespace engine::skeleton

/*
 * Turns the JSON text of a skeleton file into SkeletonData and supplies the matrix, easing and
 * lookup code that goes with it. ParseSkeletonData hands the armatures one by one to ReadArmature,
 * which reads bones, slots, skins and animations in that order, because later stages look up names
 * and indices in earlier ones. A single Reader runs through the whole pass and holds the place
 * that errors name. Bad input throws DataError deep inside, which ends up as an error text and a
 * null result. Positions are multiplied by the scale while reading, and frame counts become
 * seconds.
 */
#include "engine/skeleton/SkeletonData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "JsonReader.hpp"

namespace engine::skeleton {

using nlohmann::json;

// skY turns the x axis and skX the y axis, both in degrees, so equal values give a plain rotation
// and different ones a skew. With both at 90 and scales of 1 the result is a=0, b=1, c=-1, d=0,
// which takes (1, 0) to (0, 1).
Matrix Matrix::From(const TransformData& t) {
    const float rx = t.skX * std::numbers::pi_v<float> / 180, ry = t.skY * std::numbers::pi_v<float> / 180;
    return {
        std::cos(ry) * t.scX, std::sin(ry) * t.scX, -std::sin(rx) * t.scY, std::cos(rx) * t.scY, t.x, t.y};
}

// The right-hand matrix acts first, so world poses are written as parent * local. Swapping the
// operands would move the parent's offset into the child's axes.
Matrix Matrix::operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Matrix Matrix::Inverse() const {
    const float det = a * d - b * c;
    // A zero scale on either axis makes the determinant 0; returning a default Matrix avoids
    // dividing by it.
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Maps progress between two keyframes, clamped to 0..1, to the eased blend factor. Kind::None
// stays at 0 for the whole span, which gives a stepped key.
float Tween::Sample(float t) const {
    t = Clamp01(t);
    switch (kind) {
        case Kind::None:
            return 0;
        case Kind::Linear:
            return t;
        case Kind::Ease: {
            // Easing picks a quadratic shape by range and its size says how far to blend from
            // linear towards it. Below 0 it is ease-in: -0.5 at t = 0.5 mixes 0.5 and 0.25 half
            // and half, giving 0.375. Up to 1 it is ease-out, where 1 at t = 0.5 gives 0.75.
            if (easing < 0) return Lerp(t, t * t, std::min(1.0f, -easing));
            if (easing <= 1) return Lerp(t, 1 - (1 - t) * (1 - t), easing);
            // Above 1 the blend starts again from linear, with easing - 1 as its weight, and
            // reaches full ease-in-out at 2. Larger values are capped there.
            const float io = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
            return Lerp(t, io, std::min(1.0f, easing - 1));
        }
        case Kind::Curve: {
            // x(s) is monotonic for control x in [0, 1]: bisect s for x(s) = t, then read y(s).
            auto bez = [](float p1, float p2, float s) {
                // The end points are fixed at 0 and 1, so the p0 term drops out and the p3 term is
                // just s cubed.
                const float u = 1 - s;
                return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
            };
            float lo = 0, hi = 1;
            // Each pass halves the interval, so 24 of them narrow s to about 6e-8, close to what a
            // float can resolve near 1. The fixed count also guarantees an end.
            for (int i = 0; i < 24; ++i) {
                const float mid = (lo + hi) / 2;
                (bez(x1, x2, mid) < t ? lo : hi) = mid;
            }
            return bez(y1, y2, (lo + hi) / 2);
        }
    }
    return t;
}

// Linear search that returns the first match or -1. ReadArmature uses the -1 both to reject
// unknown names and to prove that a new name is not yet taken.
int ArmatureData::FindBone(std::string_view n) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return int(i);
    return -1;
}

int ArmatureData::FindSlot(std::string_view n) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return int(i);
    return -1;
}

// An empty name selects the first skin in file order, while an unknown name gives null. The
// pointer refers into the skins vector, so it must not outlive the armature or a change to that
// vector.
const SkinData* ArmatureData::FindSkin(std::string_view n) const {
    if (skins.empty()) return nullptr;
    if (n.empty()) return &skins.front();
    for (const auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}

// The raw pointer is owned by this SkeletonData, so a caller must keep the data alive for as long
// as it uses the armature.
const ArmatureData* SkeletonData::FindArmature(std::string_view n) const {
    auto it = armatures.find(n);
    return it == armatures.end() ? nullptr : it->second.get();
}

namespace {

// Only x and y are lengths and take the scale; angles and scale factors have no unit of length. An
// absent key leaves the identity-like default: offsets and angles fall back to 0, scales to 1.
TransformData ReadTransform(const Reader& r, const json& j, float scale) {
    TransformData t;
    if (!j.contains("transform")) return t;
    Reader::Scope s(r, "transform");
    const json& tj = r.Object(j["transform"]);
    t.x = r.Number(tj, "x", 0) * scale;
    t.y = r.Number(tj, "y", 0) * scale;
    t.skX = r.Number(tj, "skX", 0);
    t.skY = r.Number(tj, "skY", 0);
    t.scX = r.Number(tj, "scX", 1);
    t.scY = r.Number(tj, "scY", 1);
    return t;
}

// Colour transform multipliers in percent; offsets are not kept.
Color ReadColor(const Reader& r, const json& j) {
    const json& c = r.Object(j);
    // A channel left out counts as 100 percent, so it multiplies by 1; an rM of 50 becomes 0.5.
    return {r.Number(c, "rM", 100) / 100, r.Number(c, "gM", 100) / 100, r.Number(c, "bM", 100) / 100,
            r.Number(c, "aM", 100) / 100};
}

// A curve takes precedence over tweenEasing. When there is no curve and tweenEasing is absent or
// null, the default Tween is returned.
Tween ReadTween(const Reader& r, const json& f) {
    Tween t;
    if (f.contains("curve")) {
        Reader::Scope s(r, "curve");
        const json& c = f["curve"];
        if (!c.is_array() || c.size() != 4) r.Fail("expected four numbers [x1, y1, x2, y2]");
        for (std::size_t i = 0; i < 4; ++i)
            if (!c[i].is_number()) r.Fail("expected four numbers [x1, y1, x2, y2]");
        t.kind = Tween::Kind::Curve;
        // Sample bisects on x and needs it to rise steadily, hence the clamp on both x controls.
        // The y controls stay free, so a curve may overshoot 0..1.
        t.x1 = Clamp01(c[0].get<float>());
        t.y1 = c[1].get<float>();
        t.x2 = Clamp01(c[2].get<float>());
        t.y2 = c[3].get<float>();
        return t;
    }
    if (f.contains("tweenEasing") && !f["tweenEasing"].is_null()) {
        t.easing = r.Number(f, "tweenEasing", 0);
        t.kind = t.easing == 0 ? Tween::Kind::Linear : Tween::Kind::Ease;
    }
    return t;
}

// Walks a keyframe list, giving each frame's start time; returns the list's length in frames.
template <class F>
float ReadFrames(const Reader& r, const json& owner, const char* key, float frameRate, F&& each) {
    if (!owner.contains(key)) return 0;
    Reader::Scope s(r, key);
    const json& frames = r.Array(owner[key]);
    float at = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Reader::Scope fs(r, i);
        const json& f = r.Object(frames[i]);
        // The callback gets the start time, before this frame's own duration is added. At 24
        // frames per second, durations of 6 and 6 give start times 0 and 0.25 s and a returned
        // length of 12 frames.
        each(f, at / frameRate);
        const float d = r.Number(f, "duration", 1);
        // Refusing negative durations keeps the start times from running backwards. A duration of
        // 0 is allowed and puts two keys at the same time.
        if (d < 0) r.Fail("duration is negative");
        at += d;
    }
    return at;
}

// Expands pairs of slot index and offset into a full list where order[position] is a slot index.
// With four slots, [0, 2] puts slot 0 at position 2, and the others fill the gaps in their old
// sequence: {1, 2, 0, 3}. No zOrder key gives an empty vector, whereas an empty list gives the
// setup order.
std::vector<int> ReadDrawOrder(const Reader& r, const json& f, int slotCount) {
    std::vector<int> order;
    if (!f.contains("zOrder")) return order;
    Reader::Scope s(r, "zOrder");
    const json& z = r.Array(f["zOrder"]);
    if (z.size() % 2) r.Fail("expected pairs of slot index and offset");
    // -1 marks a position that has no slot yet; both the collision test and the final fill depend
    // on it.
    order.assign(std::size_t(slotCount), -1);
    std::vector<int> unchanged;
    int original = 0;
    for (std::size_t i = 0; i < z.size(); i += 2) {
        if (!z[i].is_number_integer() || !z[i + 1].is_number_integer()) r.Fail("expected integers");
        const int slot = z[i].get<int>(), offset = z[i + 1].get<int>();
        // original has already moved past the slots handled so far, so this refuses a repeated
        // slot as well as pairs that are not in ascending order.
        if (slot < original || slot >= slotCount) r.Fail("slot index out of order or range");
        while (original != slot) unchanged.push_back(original++);
        // original equals slot here, because the loop above has just moved every slot between the
        // two into unchanged.
        const int at = original + offset;
        if (at < 0 || at >= slotCount || order[std::size_t(at)] != -1)
            r.Fail("offset moves a slot out of range");
        order[std::size_t(at)] = original++;
    }
    while (original < slotCount) unchanged.push_back(original++);
    // Filling from the last position down while taking from the back of unchanged keeps the
    // unmoved slots in their relative order.
    for (int i = slotCount - 1; i >= 0; --i)
        if (order[std::size_t(i)] == -1) {
            if (unchanged.empty()) r.Fail("offsets do not give a draw order");
            order[std::size_t(i)] = unchanged.back();
            unchanged.pop_back();
        }
    return order;
}

DisplayData ReadDisplay(const Reader& r, const json& j, const ArmatureData& arm, const SlotData& slot,
                        float scale) {
    DisplayData d;
    const std::string type = r.String(j, "type", "image");
    if (type == "image")
        d.type = DisplayType::Image;
    else if (type == "mesh")
        d.type = DisplayType::Mesh;
    else if (type == "armature")
        d.type = DisplayType::Armature;
    else
        r.Fail("unknown display type \"" + type + "\"");
    // path wins over name when both are given. For an armature display this is the name of the
    // child armature, which ParseSkeletonData checks once all armatures are known.
    d.name = r.String(j, "path", r.String(j, "name", ""));
    if (d.name.empty()) r.Fail("display has no name");
    d.transform = ReadTransform(r, j, scale);
    if (j.contains("pivot")) {
        Reader::Scope s(r, "pivot");
        const json& p = r.Object(j["pivot"]);
        d.pivot = {r.Number(p, "x", 0.5f), r.Number(p, "y", 0.5f)};
    }
    // The rest reads geometry, which only meshes have.
    if (d.type != DisplayType::Mesh) return d;

    auto numbers = [&](const char* key) {
        // The scope opens before the presence test so that a missing key is named in the error's
        // place too.
        Reader::Scope s(r, key);
        if (!j.contains(key)) r.Fail("missing");
        const json& a = r.Array(j[key]);
        std::vector<float> out;
        out.reserve(a.size());
        for (const auto& v : a) {
            if (!v.is_number()) r.Fail("expected numbers");
            out.push_back(v.get<float>());
        }
        return out;
    };
    const auto verts = numbers("vertices"), uvs = numbers("uvs"), tris = numbers("triangles");
    if (verts.size() % 2 || verts.size() < 6) {
        Reader::Scope s(r, "vertices");
        r.Fail("expected at least three x, y pairs");
    }
    // From here on n is the vertex count, half the number of floats; uvs, triangle indices and
    // weights are all checked against it.
    const std::size_t n = verts.size() / 2;
    if (uvs.size() != verts.size()) {
        Reader::Scope s(r, "uvs");
        r.Fail("expected one u, v pair per vertex");
    }
    if (tris.size() % 3 || tris.empty()) {
        Reader::Scope s(r, "triangles");
        r.Fail("expected index triples");
    }
    for (std::size_t i = 0; i < n; ++i) {
        d.vertices.push_back({verts[2 * i] * scale, verts[2 * i + 1] * scale});
        d.uvs.push_back({uvs[2 * i], uvs[2 * i + 1]});
    }
    for (float t : tris) {
        // Indices arrive as floats, so fractions are refused along with values outside 0..n-1. The
        // sign test comes first because converting a negative float to an unsigned type is
        // undefined.
        if (t < 0 || std::size_t(t) >= n || t != std::floor(t)) {
            Reader::Scope s(r, "triangles");
            r.Fail("index out of range");
        }
        d.triangles.push_back(std::uint32_t(t));
    }
    // Weights form one flat list: for each vertex a bone count, then that many pairs of bone index
    // and weight. A vertex on two bones reads as 2, 0, 0.75, 1, 0.25, and the next count follows
    // directly.
    if (j.contains("weights")) {
        const auto w = numbers("weights");
        Reader::Scope s(r, "weights");
        std::size_t at = 0;
        // Needs the finished bones with their setupWorld, and a slot whose bone index is already
        // checked; ReadArmature gets both ready before it reads skins.
        const Matrix toArmature = arm.bones[std::size_t(slot.bone)].setupWorld * Matrix::From(d.transform);
        for (std::size_t v = 0; v < n; ++v) {
            if (at >= w.size()) r.Fail("fewer entries than vertices");
            const int count = int(w[at++]);
            // Checking the room for all pairs here lets the inner loop read without a bounds test
            // of its own.
            if (count < 1 || at + std::size_t(count) * 2 > w.size()) r.Fail("bad bone count");
            std::vector<DisplayData::Weight> list;
            for (int k = 0; k < count; ++k) {
                // The two declarators are evaluated left to right, so the bone index is read
                // before its weight.
                const float bi = w[at++], bw = w[at++];
                if (bi < 0 || std::size_t(bi) >= arm.bones.size()) r.Fail("bone index out of range");
                list.push_back({int(bi), bw});
            }
            d.weights.push_back(std::move(list));
            // Weighted vertices are authored in slot space at setup; keep them in armature space.
            d.vertices[v] = toArmature.Apply(d.vertices[v]);
        }
        if (at != w.size()) r.Fail("more entries than vertices");
    }
    return d;
}

// Reads one animation against an armature whose bones, slots and frame rate are already filled in.
// Timelines store indices rather than names, so an unknown name fails here instead of during
// playback.
std::shared_ptr<AnimationData> ReadAnimation(const Reader& r, const json& j, const ArmatureData& arm,
                                             float scale) {
    auto a = std::make_shared<AnimationData>();
    a->name = r.String(j, "name", "");
    if (a->name.empty()) r.Fail("animation has no name");
    const float fr = arm.frameRate;
    const float frames = r.Number(j, "duration", 0);
    if (frames < 0) r.Fail("duration is negative");
    // The length comes from the animation's own duration key and not from its keyframes; without
    // that key it is 0.
    a->duration = frames / fr;
    const float pt = r.Number(j, "playTimes", 1);
    if (pt < 0 || pt != std::floor(pt)) r.Fail("playTimes must be a whole number, 0 for ever");
    a->playTimes = unsigned(pt);

    // One frame may carry both a single event and a list of them; all get the frame's start time.
    ReadFrames(r, j, "frame", fr, [&](const json& f, float t) {
        if (f.contains("event")) a->events.push_back({t, r.String(f, "event", "")});
        r.EachObject(f, "events", [&](const json& e) { a->events.push_back({t, r.String(e, "name", "")}); });
    });
    for (const auto& e : a->events)
        if (e.name.empty()) r.Fail("a frame event has no name");
    // A stable sort keeps events that share a time in file order.
    std::stable_sort(a->events.begin(), a->events.end(), [](auto& x, auto& y) { return x.time < y.time; });

    r.EachObject(j, "bone", [&](const json& b) {
        BoneTimeline tl;
        const std::string name = r.String(b, "name", "");
        tl.bone = arm.FindBone(name);
        if (tl.bone < 0) r.Fail("no bone \"" + name + "\"");
        // The last three values of these keys are x, y and rotation. Only translation takes the
        // scale; the fields a timeline does not use are set to 0.
        ReadFrames(r, b, "translateFrame", fr, [&](const json& f, float t) {
            tl.translate.push_back(
                {t, ReadTween(r, f), r.Number(f, "x", 0) * scale, r.Number(f, "y", 0) * scale, 0});
        });
        ReadFrames(r, b, "rotateFrame", fr, [&](const json& f, float t) {
            tl.rotate.push_back({t, ReadTween(r, f), 0, 0, r.Number(f, "rotate", 0)});
        });
        ReadFrames(r, b, "scaleFrame", fr, [&](const json& f, float t) {
            tl.scale.push_back({t, ReadTween(r, f), r.Number(f, "x", 1), r.Number(f, "y", 1), 0});
        });
        a->bones.push_back(std::move(tl));
    });
    r.EachObject(j, "slot", [&](const json& sj) {
        SlotTimeline tl;
        const std::string name = r.String(sj, "name", "");
        tl.slot = arm.FindSlot(name);
        if (tl.slot < 0) r.Fail("no slot \"" + name + "\"");
        ReadFrames(r, sj, "displayFrame", fr, [&](const json& f, float t) {
            // Display keys get a default Tween, since a display index is switched and not blended.
            tl.display.push_back({t, {}, int(r.Number(f, "value", 0)), Color::White()});
        });
        ReadFrames(r, sj, "colorFrame", fr, [&](const json& f, float t) {
            // A colour key without a value means white, which leaves the slot untinted.
            Color c = Color::White();
            if (f.contains("value")) {
                Reader::Scope vs(r, "value");
                c = ReadColor(r, f["value"]);
            }
            tl.color.push_back({t, ReadTween(r, f), 0, c});
        });
        a->slots.push_back(std::move(tl));
    });
    if (j.contains("zOrder")) {
        Reader::Scope s(r, "zOrder");
        const json& z = r.Object(j["zOrder"]);
        ReadFrames(r, z, "frame", fr, [&](const json& f, float t) {
            a->drawOrder.push_back({t, ReadDrawOrder(r, f, int(arm.slots.size()))});
        });
    }
    return a;
}

std::shared_ptr<ArmatureData> ReadArmature(const Reader& r, const json& j, float frameRate, float scale) {
    auto arm = std::make_shared<ArmatureData>();
    arm->name = r.String(j, "name", "");
    if (arm->name.empty()) r.Fail("armature has no name");
    arm->frameRate = r.Number(j, "frameRate", frameRate);
    // Written as a negated comparison so that NaN would fail as well; the rate is later a divisor
    // for all frame times.
    if (!(arm->frameRate > 0)) r.Fail("frameRate must be above 0");

    r.EachObject(j, "bone", [&](const json& b) {
        BoneData bone;
        bone.name = r.String(b, "name", "");
        if (bone.name.empty()) r.Fail("bone has no name");
        if (arm->FindBone(bone.name) >= 0) r.Fail("a second bone \"" + bone.name + "\"");
        if (b.contains("parent")) {
            const std::string parent = r.String(b, "parent", "");
            bone.parent = arm->FindBone(parent);
            // Parents come first in the file, so one pass computes world poses in order.
            if (bone.parent < 0) r.Fail("no bone \"" + parent + "\" before this one");
        }
        bone.length = r.Number(b, "length", 0) * scale;
        bone.transform = ReadTransform(r, b, scale);
        const Matrix local = Matrix::From(bone.transform);
        // The parent is already in the vector with its own setupWorld, so one multiplication is
        // enough. With no rotation or scaling, a parent at x = 10 and a child at x = 5 give 15.
        bone.setupWorld = bone.parent < 0 ? local : arm->bones[std::size_t(bone.parent)].setupWorld * local;
        arm->bones.push_back(std::move(bone));
    });
    if (arm->bones.empty()) r.Fail("armature has no bones");

    r.EachObject(j, "slot", [&](const json& sj) {
        SlotData slot;
        slot.name = r.String(sj, "name", "");
        if (slot.name.empty()) r.Fail("slot has no name");
        if (arm->FindSlot(slot.name) >= 0) r.Fail("a second slot \"" + slot.name + "\"");
        // A slot without a parent hangs on the first bone, which exists because an armature with
        // no bones was refused above.
        const std::string bone = r.String(sj, "parent", arm->bones.front().name);
        slot.bone = arm->FindBone(bone);
        if (slot.bone < 0) r.Fail("no bone \"" + bone + "\"");
        slot.displayIndex = int(r.Number(sj, "displayIndex", 0));
        if (sj.contains("color")) {
            Reader::Scope cs(r, "color");
            slot.color = ReadColor(r, sj["color"]);
        }
        const std::string blend = r.String(sj, "blendMode", "normal");
        if (blend != "normal" && blend != "add") r.Fail("unknown blendMode \"" + blend + "\"");
        slot.additive = blend == "add";
        arm->slots.push_back(std::move(slot));
    });

    r.EachObject(j, "skin", [&](const json& sk) {
        SkinData skin;
        skin.name = r.String(sk, "name", "");
        r.EachObject(sk, "slot", [&](const json& sl) {
            const std::string name = r.String(sl, "name", "");
            const int slot = arm->FindSlot(name);
            if (slot < 0) r.Fail("no slot \"" + name + "\"");
            std::vector<DisplayData> displays;
            r.EachObject(sl, "display", [&](const json& d) {
                displays.push_back(ReadDisplay(r, d, *arm, arm->slots[std::size_t(slot)], scale));
            });
            // Displays keep file order, so their position is the index that displayIndex and
            // display keys refer to. A slot listed twice in one skin keeps the later list.
            skin.slots[name] = std::move(displays);
        });
        arm->skins.push_back(std::move(skin));
    });

    r.EachObject(j, "animation", [&](const json& aj) {
        auto a = ReadAnimation(r, aj, *arm, scale);
        if (arm->animations.count(a->name)) r.Fail("a second animation \"" + a->name + "\"");
        arm->animationNames.push_back(a->name);
        // std::move is only a cast here, so a->name is still readable as the key before the
        // assignment takes the pointer.
        arm->animations[a->name] = std::move(a);
    });
    if (j.contains("defaultActions")) {
        Reader::Scope s(r, "defaultActions");
        const json& acts = r.Array(j["defaultActions"]);
        // Stops at the first action with a non-empty gotoAndPlay; actions without one are passed
        // over.
        for (std::size_t i = 0; i < acts.size() && arm->defaultAnimation.empty(); ++i) {
            Reader::Scope is(r, i);
            arm->defaultAnimation = r.String(r.Object(acts[i]), "gotoAndPlay", "");
        }
    }
    return arm;
}

}  // namespace

// Returns null and fills error on failure; on success error is left untouched.
std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view text, std::string_view file, float scale,
                                                std::string& error) {
    // Stands outside the try block so that the json handler below can still use it.
    Reader r(file);
    try {
        const json root = json::parse(text);
        r.Object(root);
        auto data = std::make_shared<SkeletonData>();
        data->name = r.String(root, "name", "");
        data->frameRate = r.Number(root, "frameRate", 24);
        data->scale = scale;
        if (!(data->frameRate > 0)) r.Fail("frameRate must be above 0");
        // Opened before the presence test so that a missing list is reported at /armature.
        Reader::Scope s(r, "armature");
        if (!root.contains("armature")) r.Fail("missing");
        const json& list = r.Array(root["armature"]);
        if (list.empty()) r.Fail("no armatures");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Reader::Scope is(r, i);
            auto arm = ReadArmature(r, r.Object(list[i]), data->frameRate, scale);
            if (data->armatures.count(arm->name)) r.Fail("a second armature \"" + arm->name + "\"");
            data->armatureNames.push_back(arm->name);
            data->armatures[arm->name] = std::move(arm);
        }
        // A child armature display must name an armature of the same file.
        for (const auto& [name, arm] : data->armatures)
            for (const auto& skin : arm->skins)
                for (const auto& [slot, displays] : skin.slots)
                    for (const auto& d : displays)
                        if (d.type == DisplayType::Armature && !data->armatures.count(d.name))
                            throw DataError(std::string(file) + ": armature \"" + name + "\" slot \"" + slot +
                                            "\": no armature \"" + d.name + "\" for its child armature");
        return data;
    } catch (const DataError& e) {
        // Fail put the place into the message before the scopes unwound, so the text is passed on
        // as it is.
        error = e.what();
    } catch (const json::exception& e) {
        error = std::string(file) + ": " + r.Where() + ": " + e.what();
    }
    return nullptr;
}

}  // namespace engine::skeleton

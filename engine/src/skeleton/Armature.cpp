/*
 * Builds a live skeleton from shared data and computes its pose. AdvanceTime moves the animation
 * clock, calls UpdatePose, advances the child armatures and then sends the events. UpdatePose
 * blends the animations into bone offsets, turns these into global matrices from parent to child,
 * and settles what each slot shows and the draw order. A slot and the armature shown in it point
 * at each other through raw pointers, and SetChildArmature, LeaveParentSlot and the destructor
 * must keep both ends in step.
 */
#include "engine/skeleton/Armature.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine::skeleton {

namespace {

// Child armatures that name each other in a ring would build for ever; deeper nesting than this
// is refused.
constexpr int kMaxChildDepth = 8;
// Number of Armature constructors now running inside each other on this thread.
thread_local int buildDepth = 0;

// The keyframe at or before `t`, and the eased progress towards the next one.
template <class F>
std::pair<std::size_t, float> Locate(const std::vector<F>& frames, float t) {
    // Needs frames that are sorted by time and not empty. With frames at 0, 0.5 and 1, a time of
    // 0.6 gives index 1 and progress 0.2 before easing. A time before the first frame gives index
    // 0.
    auto it =
        std::upper_bound(frames.begin(), frames.end(), t, [](float v, const F& f) { return v < f.time; });
    std::size_t i = it == frames.begin() ? 0 : std::size_t(it - frames.begin()) - 1;
    // Frame types without a tween hold their value until the next frame, so their progress is 0.
    if constexpr (requires(const F& f) { f.tween; }) {
        // The last frame has nothing to move towards. Callers clamp the next index in the same way
        // and so blend it with itself.
        if (i + 1 >= frames.size()) return {i, 0};
        const F& f = frames[i];
        const float span = frames[i + 1].time - f.time;
        return {i, span > 0 ? f.tween.Sample((t - f.time) / span) : 0};
    } else {
        return {i, 0};
    }
}

Color LerpColor(Color a, Color b, float p) {
    return Color::Lerp(a, b, p);
}

}  // namespace

// Null when the slot is hidden or when its current entry is no armature.
Armature* Slot::childArmature() const {
    if (displayIndex < 0 || std::size_t(displayIndex) >= shown_.size()) return nullptr;
    return shown_[std::size_t(displayIndex)];
}

// The data behind the current entry. Both lists are range-checked, because SetChildArmature can
// make `shown_` longer than `displays_`.
const DisplayData* Slot::display() const {
    if (displayIndex < 0 || std::size_t(displayIndex) >= displays_.size()) return nullptr;
    if (std::size_t(displayIndex) < shown_.size() && shown_[std::size_t(displayIndex)] &&
        displays_[std::size_t(displayIndex)]->type != DisplayType::Armature)
        return nullptr;  // an armature was swapped in over an image
    return displays_[std::size_t(displayIndex)];
}

// Puts an armature into the current entry, or clears it with null. The slot does not take
// ownership. An armature cannot be put into a slot of its own.
void Slot::SetChildArmature(Armature* child) {
    if (child == this->armature_) return;
    // A hidden slot starts to show its first entry, so there is a place to put the child.
    if (displayIndex < 0) displayIndex = 0;
    const auto at = std::size_t(displayIndex);
    if (shown_.size() <= at) shown_.resize(at + 1, nullptr);
    // The old child forgets this slot, unless it has already been moved to another one.
    if (Armature* old = shown_[at]; old && old != child && old->parentSlot_ == this)
        old->parentSlot_ = nullptr;
    if (child) {
        // An armature has one parent at a time: the slot it came from must let go, or both would
        // show it.
        if (Slot* was = child->parentSlot_; was && was != this)
            for (auto& a : was->shown_)
                if (a == child) a = nullptr;
        child->parentSlot_ = this;
    }
    shown_[at] = child;
}

// Bones, slots and nested armatures are created from data that `owner_` keeps alive, since bones,
// slots and displays point into it.
Armature::Armature(std::shared_ptr<const SkeletonData> owner, const ArmatureData& data,
                   std::string_view skinName, std::shared_ptr<const TextureAtlasData> atlas)
    : owner_(std::move(owner)), data_(&data), atlas_(std::move(atlas)), animation_(*this) {
    for (const auto& bd : data.bones) {
        auto b = std::make_unique<Bone>();
        b->data_ = &bd;
        // Parents must come before their children in the data, as only bones already built can be
        // found here. UpdatePose relies on the same order.
        b->parent_ = bd.parent >= 0 ? bones_[std::size_t(bd.parent)].get() : nullptr;
        b->pose = bd.transform;
        bones_.push_back(std::move(b));
    }
    const SkinData* skin = data.FindSkin(skinName);
    if (!skin && !skinName.empty()) {
        log::Warn("armature {} has no skin \"{}\"; using its first", data.name, skinName);
        skin = data.FindSkin("");
    }
    // The outermost armature builds its slots at depth 1. One at depth 8 may still create a child,
    // which then runs at 9 and is refused its own, so eight levels fit below the top.
    ++buildDepth;
    for (const auto& sd : data.slots) {
        auto s = std::make_unique<Slot>();
        s->data_ = &sd;
        s->bone_ = bones_[std::size_t(sd.bone)].get();
        s->armature_ = this;
        s->displayIndex = sd.displayIndex;
        s->color = sd.color;
        if (skin)
            if (auto it = skin->slots.find(sd.name); it != skin->slots.end())
                for (const auto& d : it->second) s->displays_.push_back(&d);
        s->shown_.assign(s->displays_.size(), nullptr);
        for (std::size_t i = 0; i < s->displays_.size(); ++i) {
            const DisplayData& d = *s->displays_[i];
            if (d.type != DisplayType::Armature) continue;
            const ArmatureData* child = owner_->FindArmature(d.name);
            if (!child) continue;  // the parser checks names; kept for safety
            if (buildDepth > kMaxChildDepth) {
                log::Error("armature {}: child armatures nest deeper than {} at slot {}", data.name,
                           kMaxChildDepth, sd.name);
                continue;
            }
            // The child builds its own children in the same way, then starts its default animation
            // or, without one, the first in its list.
            auto a = std::make_unique<Armature>(owner_, *child, "", atlas_);
            a->parentSlot_ = s.get();
            if (!child->defaultAnimation.empty())
                a->animation().Play(child->defaultAnimation);
            else if (!child->animationNames.empty())
                a->animation().Play(child->animationNames.front());
            // `shown_` says what is visible, `ownChildren_` keeps it alive. Swapping in another
            // armature therefore does not destroy the built one.
            s->shown_[i] = a.get();
            s->ownChildren_.push_back(std::move(a));
        }
        slots_.push_back(std::move(s));
    }
    --buildDepth;
    for (auto& s : slots_) drawOrder_.push_back(s.get());
    // UpdatePose indexes these by bone and does not resize them, so they must be sized before its
    // first call.
    blendLeft_.resize(bones_.size());
    layerSum_.resize(bones_.size());
    UpdatePose();
}

// Cuts both directions of the link, in each entry of the slot that names this armature.
void Armature::LeaveParentSlot() {
    if (parentSlot_)
        for (auto& a : parentSlot_->shown_)
            if (a == this) a = nullptr;
    parentSlot_ = nullptr;
}

// Works on both sides of the tree: the slot above forgets this armature, and the children below
// forget their slots. The latter must happen before the members go, so that a child owned by a
// slot does not reach back into that slot while it is being destroyed.
Armature::~Armature() {
    LeaveParentSlot();
    // Armatures swapped into our slots from elsewhere outlive us; they are nobody's child now.
    for (auto& s : slots_)
        for (Armature* a : s->shown_)
            if (a && a->parentSlot_ == s.get()) a->parentSlot_ = nullptr;
}

Bone* Armature::GetBone(std::string_view name) const {
    for (auto& b : bones_)
        if (b->name() == name) return b.get();
    return nullptr;
}

Slot* Armature::GetSlot(std::string_view name) const {
    for (auto& s : slots_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// One step of this armature and the children in its slots. The order matters: the pose needs the
// new times, and handlers run last.
void Armature::AdvanceTime(float seconds) {
    // Keeps its capacity between steps. The list is swapped out while in use, so a nested
    // AdvanceTime, from a child or a handler, gets another list and cannot overwrite this one.
    thread_local std::vector<EventObject> scratch;
    std::vector<EventObject> events;
    events.swap(scratch);
    events.clear();
    animation_.Advance(seconds, events);
    UpdatePose();
    // A child is advanced just by the slot it names as its parent, so one moved elsewhere does not
    // run at double speed.
    for (auto& s : slots_)
        for (Armature* a : s->shown_)
            if (a && a->parentSlot_ == s.get()) a->AdvanceTime(seconds);
    // Handlers may play, stop or dispose; they see the finished pose of this step.
    if (onEvent)
        for (const auto& e : events) onEvent(e);
    events.clear();
    scratch.swap(events);
}

// Back to the setup display and colour. Needed when an animation starts, because UpdatePose does
// not touch slots without keys.
void Armature::ResetSlots() {
    for (auto& s : slots_) {
        s->displayIndex = s->data_->displayIndex;
        s->color = s->data_->color;
    }
}

// Rebuilds the whole pose from the setup pose and the current states. Nothing adds up from call to
// call, so a repeated call with the same times gives the same bones.
void Armature::UpdatePose() {
    const std::size_t nb = bones_.size();
    // Offsets from the setup pose. Scale is kept as the distance from 1, so all zeros means the
    // setup pose.
    struct Delta {
        float x = 0, y = 0, rotate = 0, scX = 0, scY = 0;
    };
    thread_local std::vector<Delta> delta;
    delta.assign(nb, {});
    std::fill(blendLeft_.begin(), blendLeft_.end(), 1.0f);

    // Higher layers take their weight first; what they leave goes to lower ones, then to the setup pose.
    // Reused between poses (a pose never starts another while it runs).
    thread_local std::vector<AnimationState*> order;
    order.clear();
    for (auto& s : animation_.states_) order.push_back(s.get());
    // The sort must be stable: within a layer the states stay in the order they were played, which
    // the choice for slots below relies on.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->layer_ > b->layer_; });
    for (std::size_t i = 0; i < order.size();) {
        const int layer = order[i]->layer_;
        std::fill(layerSum_.begin(), layerSum_.end(), 0.0f);
        std::size_t j = i;
        // The weights are summed per bone before any is used, since each share depends on the
        // total.
        for (; j < order.size() && order[j]->layer_ == layer; ++j)
            for (const auto& tl : order[j]->data_->bones)
                layerSum_[std::size_t(tl.bone)] += order[j]->weight();
        // Weights 1 and 0.5 on the same bone sum to 1.5 and become shares of 2/3 and 1/3. Weights
        // below a total of 1 are used as they are, so a lone 0.4 takes 0.4.
        for (std::size_t k2 = i; k2 < j; ++k2) {
            const AnimationState& s = *order[k2];
            const float w = s.weight();
            if (w <= 0) continue;
            const float t = s.currentTime();
            for (const auto& tl : s.data_->bones) {
                const auto b = std::size_t(tl.bone);
                // Animations of one layer share what the layers above left, by their weights.
                const float k = w * blendLeft_[b] / std::max(1.0f, layerSum_[b]);
                Delta& d = delta[b];
                if (!tl.translate.empty()) {
                    auto [fi, p] = Locate(tl.translate, t);
                    const auto& f = tl.translate[fi];
                    // Clamped so that the last frame is its own successor.
                    const auto& n = tl.translate[std::min(fi + 1, tl.translate.size() - 1)];
                    d.x += k * Lerp(f.x, n.x, p);
                    d.y += k * Lerp(f.y, n.y, p);
                }
                if (!tl.rotate.empty()) {
                    auto [fi, p] = Locate(tl.rotate, t);
                    const auto& f = tl.rotate[fi];
                    const auto& n = tl.rotate[std::min(fi + 1, tl.rotate.size() - 1)];
                    d.rotate += k * Lerp(f.rotate, n.rotate, p);
                }
                if (!tl.scale.empty()) {
                    auto [fi, p] = Locate(tl.scale, t);
                    const auto& f = tl.scale[fi];
                    const auto& n = tl.scale[std::min(fi + 1, tl.scale.size() - 1)];
                    // A key of 1.5 with a share of 0.5 adds 0.25; a setup scale of 2 then becomes
                    // 2.5.
                    d.scX += k * (Lerp(f.x, n.x, p) - 1);
                    d.scY += k * (Lerp(f.y, n.y, p) - 1);
                }
            }
        }
        // After a layer took 0.4 of a bone, 0.6 is left for the layers below; a total of 1 or more
        // leaves nothing. Bones the layer does not key keep their full share.
        for (std::size_t b = 0; b < nb; ++b) blendLeft_[b] *= 1 - std::min(1.0f, layerSum_[b]);
        i = j;
    }

    // Runs in index order, so a parent's global matrix is finished before its children multiply by
    // it.
    for (std::size_t b = 0; b < nb; ++b) {
        Bone& bone = *bones_[b];
        const TransformData& setup = bone.data_->transform;
        const Delta& d = delta[b];
        // The rotation goes into both skew angles alike, which turns the bone without shearing it
        // further.
        bone.pose = {setup.x + d.x,        setup.y + d.y,           setup.skX + d.rotate,
                     setup.skY + d.rotate, setup.scX * (1 + d.scX), setup.scY * (1 + d.scY)};
        const Matrix local = Matrix::From(bone.pose);
        bone.global = bone.parent_ ? bone.parent_->global * local : local;
    }

    // Slots follow the newest, strongest animation that keys them (display and colour are not
    // blended); slots no animation keys keep what they show, set by code or by the last animation.
    auto top = [&](auto has) -> const AnimationState* {
        const AnimationState* best = nullptr;
        for (auto* s : order) {
            // A state without weight or without the wanted key is passed over, so a lower layer
            // can still supply it. Within the winning layer a newer state replaces the choice
            // unless it is fading out and the choice is not: in a cross-fade the incoming
            // animation decides as soon as it has weight.
            if (s->weight() <= 0 || !has(*s)) continue;
            // `order` runs from the highest layer down, oldest first within a layer.
            if (!best)
                best = s;
            else if (s->layer_ != best->layer_)
                break;
            else if (!s->fadingOut_ || best->fadingOut_)
                best = s;
        }
        return best;
    };
    for (std::size_t si = 0; si < slots_.size(); ++si) {
        Slot& slot = *slots_[si];
        const SlotTimeline* tl = nullptr;
        const AnimationState* s = top([&](const AnimationState& st) {
            for (const auto& x : st.data_->slots)
                if (std::size_t(x.slot) == si) return true;
            return false;
        });
        // The search above yields just the state, so its timeline for this slot is looked up
        // again.
        if (s)
            for (const auto& x : s->data_->slots)
                if (std::size_t(x.slot) == si) tl = &x;
        if (tl) {
            const float t = s->currentTime();
            // The display switches at the frame, with no tween. Colour, below, does ease between
            // the frames of its own timeline.
            if (!tl->display.empty())
                slot.displayIndex = tl->display[Locate(tl->display, t).first].displayIndex;
            if (!tl->color.empty()) {
                auto [fi, p] = Locate(tl->color, t);
                slot.color = LerpColor(tl->color[fi].color,
                                       tl->color[std::min(fi + 1, tl->color.size() - 1)].color, p);
            }
        }
        // Runs after the display index is settled, because each display has its own offset from
        // the bone. A hidden slot, or one with an armature swapped in over an image, takes the
        // bone's matrix as it is.
        const DisplayData* d = slot.display();
        slot.global = d ? slot.bone_->global * Matrix::From(d->transform) : slot.bone_->global;
    }

    drawOrder_.clear();
    const AnimationState* zs = top([](const AnimationState& st) { return !st.data_->drawOrder.empty(); });
    const std::vector<int>* order2 = nullptr;
    if (zs) {
        const auto& frames = zs->data_->drawOrder;
        // An empty order in the frame means the setup order, so it is handled as if no animation
        // keyed it.
        order2 = &frames[Locate(frames, zs->currentTime()).first].order;
        if (order2->empty()) order2 = nullptr;
    }
    if (order2)
        for (int i : *order2) drawOrder_.push_back(slots_[std::size_t(i)].get());
    else
        for (auto& s : slots_) drawOrder_.push_back(s.get());
}

}  // namespace engine::skeleton

/*
 * Plays animation clips on an object and the objects below it. LoadStates turns the listed clip
 * paths into named states, Play selects one and sets its time, and Update moves that time on.
 * Sample then writes the value of each track to its target through ApplyTrack. The current state
 * is a pointer into the list of states, so reloading the list also drops the current state.
 */
#include "engine/ui/Animator.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/AnimationClip.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(Animator) {
    type.Field("clips", &Animator::clips)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed);
}

namespace {
const std::string kNone;

// Gives the part after the last slash: "menu/open" becomes "open", and a path without a slash is
// returned whole.
std::string FileStem(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Sets the alpha of the graphics on this one object, not of its children. A sprite is touched only
// when the object has no Graphic.
void SetAlpha(GameObject& o, float a) {
    bool any = false;
    for (Graphic* g : o.GetComponents<Graphic>()) {
        g->color.a = a;
        any = true;
    }
    if (!any)
        if (auto* s = o.GetComponent<SpriteRenderer>()) s->color.a = a;
}

void ApplyTrack(Transform& root, const ClipTrack& track, float t) {
    Transform* target = track.path.empty() ? &root : root.Find(track.path);
    // A track whose target cannot be found is skipped, and the clip's other tracks still play.
    if (!target) return;
    Vec3 v = track.Sample(t);
    switch (track.property) {
        case ClipProperty::Alpha:
            SetAlpha(target->gameObject(), v.x);
            break;
        case ClipProperty::Scale: {
            // Two-value tracks leave z alone, so the present z is read and written back.
            Vec3 s = target->localScale();
            target->SetLocalScale({v.x, v.y, track.components == 3 ? v.z : s.z});
            break;
        }
        case ClipProperty::Position: {
            if (auto* rt = target->GetComponent<RectTransform>()) {
                rt->SetAnchoredPosition(v.xy());
                if (track.components == 3) {
                    // The position is read after the anchored position is set, so only z is
                    // replaced here.
                    Vec3 p = target->localPosition();
                    target->SetLocalPosition({p.x, p.y, v.z});
                }
            } else {
                Vec3 p = target->localPosition();
                target->SetLocalPosition({v.x, v.y, track.components == 3 ? v.z : p.z});
            }
            break;
        }
    }
}
}  // namespace

void Animator::Awake() {
    LoadStates();
}

// Does nothing while the list of clips is unchanged. After a change it rebuilds the states and
// nothing is playing until the next Play. Clips that fail to load are left out.
void Animator::LoadStates() {
    // Code may fill `clips` after the component was added.
    if (clips == loadedClips_) return;
    loadedClips_ = clips;
    // Must be cleared along with the list, or it would point at a state that no longer exists.
    current_ = nullptr;
    states_.clear();
    for (const std::string& path : clips) {
        auto clip = AnimationClip::Load(path);
        if (!clip) continue;
        states_.push_back({clip->name.empty() ? FileStem(path) : clip->name, clip});
    }
}

// A state already chosen by an earlier Play is kept over the default.
void Animator::Start() {
    if (!current_ && !defaultState.empty()) Play(defaultState);
}

bool Animator::HasState(std::string_view state) {
    LoadStates();
    for (auto& s : states_)
        if (s.name == state) return true;
    return false;
}

// Starts a state and shows it at once rather than waiting for the next Update. The start is a
// share of the clip, limited to 0 to 1: 0.5 of a 2 s clip begins at 1 s. If two states share a
// name the first wins. An unknown name returns false and leaves the current state as it was,
// unless changed clips forced a reload.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    LoadStates();
    if (layer != 0 && layer != -1) {
        log::Warn("Animator on {}: only layer 0 has states (asked for layer {})", gameObject().name(), layer);
        return false;
    }
    for (auto& s : states_) {
        if (s.name != state) continue;
        current_ = &s;
        time_ = Clamp01(normalizedTime) * s.clip->length;
        Sample();
        return true;
    }
    log::Warn("Animator on {}: no state {}", gameObject().name(), std::string(state));
    return false;
}

const std::string& Animator::currentState() const {
    return current_ ? current_->name : kNone;
}

bool Animator::isPlaying() const {
    // A looping clip counts as playing for as long as it is current; a one-shot stops counting
    // once its time reaches the length.
    return current_ && (current_->clip->loop || time_ < current_->clip->length);
}

float Animator::normalizedTime() const {
    if (!current_) return 0;
    float len = current_->clip->length;
    // A clip of no length counts as finished, which also avoids dividing by zero.
    return len > 0 ? time_ / len : 1.0f;
}

void Animator::Sample() {
    if (!current_) return;
    const AnimationClip& clip = *current_->clip;
    // Works on a copy, so time_ is left as it is. A looping clip started at exactly its full
    // length wraps to 0 and shows its first frame.
    float t = time_;
    if (clip.loop && clip.length > 0)
        t = std::fmod(t, clip.length);
    else if (t > clip.length)
        t = clip.length;
    for (const ClipTrack& track : clip.tracks) ApplyTrack(transform(), track, t);
}

void Animator::Update() {
    if (!current_) return;
    const AnimationClip& clip = *current_->clip;
    // A finished one-shot clip stays on its last frame without rewriting it every frame.
    if (!clip.loop && time_ >= clip.length) return;
    time_ += Time::deltaTime() * speed;
    // Frame times summed in float fall a hair short of a round clip length.
    if (!clip.loop && time_ >= clip.length - 1e-4f) time_ = clip.length;
    // Keeps the part beyond the end, so a loop does not lose time: 1.1 s in a 1 s clip goes on
    // from 0.1 s.
    if (clip.loop && clip.length > 0) time_ = std::fmod(time_, clip.length);
    Sample();
}

}  // namespace engine

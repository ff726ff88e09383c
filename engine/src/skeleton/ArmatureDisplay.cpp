/*
 * Puts an armature into the game as a component: it loads and builds it, advances it each frame,
 * passes its events to listeners and turns its slots into textured triangles. Awake and Start act
 * just where code has not already supplied an armature or played an animation. An armature sitting
 * in another's slot is neither advanced nor drawn from here, as its parent does both. Dispose ends
 * updates, drawing and events.
 */
#include "engine/skeleton/ArmatureDisplay.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/skeleton/SkeletonFactory.hpp"

namespace engine::skeleton {

SHARDFALL_COMPONENT(ArmatureDisplay) {
    type.Field("skeletonData", &ArmatureDisplay::skeletonData)
        .Field("textureAtlas", &ArmatureDisplay::textureAtlas)
        .Field("armatureName", &ArmatureDisplay::armatureName)
        .Field("animationName", &ArmatureDisplay::animationName)
        .Field("playTimes", &ArmatureDisplay::playTimes)
        .Field("timeScale", &ArmatureDisplay::timeScale)
        .Field("flipX", &ArmatureDisplay::flipX)
        .Field<std::string>("sortingLayer", &ArmatureDisplay::sortingLayer)
        .Field<int>("sortingOrder", &ArmatureDisplay::sortingOrder);
}

ArmatureDisplay::ArmatureDisplay() = default;
ArmatureDisplay::~ArmatureDisplay() = default;

// Takes ownership and frees the armature held before. The handler captures this component, so the
// armature must not send events once the component is gone.
void ArmatureDisplay::SetArmature(std::unique_ptr<Armature> armature) {
    armature_ = std::move(armature);
    if (!armature_) return;
    armature_->flipX = flipX;
    armature_->onEvent = [this](const EventObject& e) { Dispatch(e); };
}

// Does nothing when code has already set an armature. The atlas is loaded before the build, under
// the skeleton's name, which is also the atlas name passed to BuildArmature.
void ArmatureDisplay::Awake() {
    if (armature_ || skeletonData.empty()) return;
    auto& factory = SkeletonFactory::Instance();
    auto data = factory.LoadSkeletonData(skeletonData);
    if (!data) return;
    if (!textureAtlas.empty()) factory.LoadTextureAtlas(textureAtlas, data->name);
    SetArmature(factory.BuildArmature(armatureName, data->name, "", data->name));
}

// A last animation name shows that something was already played, and that choice is kept.
// Otherwise the field decides, then the armature's default; with neither, the setup pose stays.
void ArmatureDisplay::Start() {
    if (!armature_ || disposed_ || armature_->animation().lastAnimationName().size()) return;
    const std::string& name = animationName.empty() ? armature_->data().defaultAnimation : animationName;
    if (!name.empty()) armature_->animation().Play(name, playTimes);
}

// The parent armature advances those in its slots, so doing it here as well would run them twice.
void ArmatureDisplay::Update() {
    if (!armature_ || disposed_ || armature_->parentSlot()) return;
    // Copied each frame so that a change of the field takes effect.
    armature_->flipX = flipX;
    armature_->AdvanceTime(Time::deltaTime() * timeScale);
}

// A listener is identified by type, target and method together. Adding the same three again
// replaces the function, so it does not fire twice.
void ArmatureDisplay::AddEventListener(const std::string& type, const void* target, int method,
                                       Listener listener) {
    for (auto& e : listeners_)
        if (e.type == type && e.target == target && e.method == method) {
            e.fn = std::move(listener);
            return;
        }
    listeners_.push_back({type, target, method, std::move(listener)});
}

void ArmatureDisplay::RemoveEventListener(const std::string& type, const void* target, int method) {
    std::erase_if(listeners_,
                  [&](const Entry& e) { return e.type == type && e.target == target && e.method == method; });
}

bool ArmatureDisplay::HasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.type == type; });
}

// Because the list is fixed at the start, a listener removed by an earlier one still gets this
// event, and a new one waits for the next.
void ArmatureDisplay::Dispatch(const EventObject& e) {
    // A listener may add or remove listeners: walk a copy of the ones there now.
    std::vector<Listener> now;
    for (const auto& l : listeners_)
        if (l.type == e.type) now.push_back(l.fn);
    for (auto& fn : now) fn(e.type, e);
}

// Later calls do nothing. The armature stays allocated and is just unhooked; the flag is what
// stops Update and Collect from using it.
void ArmatureDisplay::Dispose(bool disposeObject) {
    if (disposed_) return;
    disposed_ = true;
    listeners_.clear();
    if (armature_) {
        armature_->LeaveParentSlot();
        armature_->onEvent = nullptr;
    }
    if (disposeObject)
        Destroy(&gameObject());
    else
        Destroy(this);
}

namespace {

// Gathers triangles into one draw until the texture or the blend mode changes. Draws leave in slot
// order, so overlapping pictures stay correctly stacked.
struct Batcher {
    DrawList& out;
    DrawKey key;
    const Material* normal;
    const Material* additive;
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    const Texture* page = nullptr;
    bool add = false;

    // Must be called before the first vertex index of a shape is taken, since a flush empties the
    // vertices and indices start again from 0.
    void Use(const Texture* t, bool additiveBlend) {
        if (!verts.empty() && (t != page || additiveBlend != add)) Flush();
        page = t;
        add = additiveBlend;
    }
    void Flush() {
        if (!verts.empty()) out.Add(key, add ? additive : normal, page, verts, idx);
        verts.clear();
        idx.clear();
    }
};

// Multiplies each channel, so a slot at alpha 0.5 inside another at 0.5 is drawn at 0.25.
Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Armature space (y down) into the display object's local space, then world.
struct ToWorld {
    Affine2 m;
    float flip;
    float z;
    // Negating y turns down into up, and `flip` mirrors x: with a flip of -1, the point (10, -20)
    // becomes (-10, 20) before the object's transform.
    Vec3 operator()(Vec2 p) const {
        Vec2 w = m.Apply({p.x * flip, -p.y});
        return {w.x, w.y, z};
    }
};

// Draws the slots in order and calls itself for child armatures. `parent` carries the matrices of
// the slots above and `tint` their colours, so a child follows the slot that holds it.
void DrawArmature(Armature& arm, const Matrix& parent, Color tint, const ToWorld& toWorld, Batcher& b) {
    const TextureAtlasData* atlas = arm.atlas();
    // From atlas pixels to armature units. With a skeleton scale of 1 and an atlas packed at 0.5,
    // a region 50 pixels wide is drawn 100 units wide. Without a usable atlas scale the divisor is
    // 1.
    const float scale = arm.skeletonData().scale / (atlas && atlas->scale > 0 ? atlas->scale : 1);
    for (Slot* slot : arm.drawOrder()) {
        if (slot->displayIndex < 0) continue;
        const Color color = Tint(tint, slot->color);
        if (color.a <= 0) continue;
        if (Armature* child = slot->childArmature()) {
            // Drawn just where the child agrees that this slot is its parent. Either way the slot
            // has no image to draw.
            if (child->parentSlot() == slot) DrawArmature(*child, parent * slot->global, color, toWorld, b);
            continue;
        }
        const DisplayData* d = slot->display();
        // The atlas is tested after the child branch, because a child draws from its own atlas
        // even when this armature has none.
        if (!d || !atlas) continue;
        const AtlasRegion* r = atlas->Find(d->name);
        if (!r || !r->page) continue;
        b.Use(r->page, slot->data().additive);
        const float pw = float(r->page->width()), ph = float(r->page->height());
        // From a position inside the region to one on the page: with the region at x = 100, 50
        // wide, on a page 200 wide, 0.5 gives 125 / 200 = 0.625.
        auto uvOf = [&](Vec2 uv) {
            return Vec2{(r->x + uv.x * r->width) / pw, (r->y + uv.y * r->height) / ph};
        };
        const auto base = std::uint32_t(b.verts.size());
        if (d->type == DisplayType::Image) {
            const float w = r->width * scale, h = r->height * scale;
            // The pivot is a fraction of the size: 0.5 on a width of 100 puts the left edge at
            // -50.
            const float x0 = -d->pivot.x * w, y0 = -d->pivot.y * h;
            const Matrix m = parent * slot->global;
            const Vec2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
            const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i)
                b.verts.push_back({toWorld(m.Apply(corners[i])), uvOf(uvs[i]), color});
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) b.idx.push_back(base + i);
        } else if (d->type == DisplayType::Mesh) {
            const Matrix m = parent * slot->global;
            // Each bone moves its vertices as it has moved from the setup pose.
            thread_local std::vector<Matrix> skin;
            // One matrix per bone, in bone order, because the weights refer to bones by index. A
            // bone still in its setup pose gives the identity and leaves its vertices in place.
            if (!d->weights.empty()) {
                skin.clear();
                for (auto& bone : arm.bones())
                    skin.push_back(bone->global * bone->data().setupWorld.Inverse());
            }
            for (std::size_t v = 0; v < d->vertices.size(); ++v) {
                Vec2 p;
                // Vertices without weights are relative to the slot. Weighted ones are in armature
                // space and already moved by their bones, so the slot's matrix must not be applied
                // again.
                if (d->weights.empty()) {
                    p = m.Apply(d->vertices[v]);
                } else {
                    Vec2 acc{};
                    // The sum is not normalised, so a vertex keeps its place just when its weights
                    // add up to 1.
                    for (const auto& w : d->weights[v])
                        acc += skin[std::size_t(w.bone)].Apply(d->vertices[v]) * w.weight;
                    p = parent.Apply(acc);
                }
                b.verts.push_back({toWorld(p), uvOf(d->uvs[v]), color});
            }
            for (std::uint32_t i : d->triangles) b.idx.push_back(base + i);
        }
    }
}

}  // namespace

void ArmatureDisplay::Collect(DrawList& out, const RenderView&) {
    if (!armature_ || disposed_ || armature_->parentSlot()) return;
    // Held in a local for the whole call, because the batcher stores just a raw pointer.
    const std::shared_ptr<Material> additive = Material::Shared(shaders::kParticleAdditive);
    const float z = transform().position().z;
    DrawKey key = MakeKey();
    key.z = z;
    Batcher b{out, key, sharedMaterial().get(), additive.get(), {}, {}};
    // Lends the batcher buffers that keep their capacity from the last call on this thread; they
    // are swapped back at the end.
    thread_local std::vector<Vertex> verts;
    thread_local std::vector<std::uint32_t> idx;
    b.verts.swap(verts);
    b.idx.swap(idx);
    b.verts.clear();
    b.idx.clear();
    ToWorld toWorld{transform().LocalToWorld(), armature_->flipX ? -1.0f : 1.0f, z};
    // The root starts with an identity matrix and white, so its slots appear in their own place
    // and colour.
    DrawArmature(*armature_, Matrix{}, Color::White(), toWorld, b);
    // Sends the last batch, which no change of texture would flush. It must come before the
    // buffers are handed back.
    b.Flush();
    b.verts.swap(verts);
    b.idx.swap(idx);
}

}  // namespace engine::skeleton

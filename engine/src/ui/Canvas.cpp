#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(Canvas) {
    type.Field<std::string>("sortingLayer", &Canvas::sortingLayer).Field<int>("sortingOrder", &Canvas::sortingOrder);
}

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

void Walk(const GameObject& o, std::vector<Graphic*>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->IsDestroyPending()) out.push_back(g);
    for (auto& ch : o.children()) Walk(*ch, out);
}

void LayoutWalk(const GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* rt = o.GetComponent<RectTransform>()) rt->Apply();
    for (auto& ch : o.children()) LayoutWalk(*ch);
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
    EventSystem::Ensure();
}

float Canvas::scaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>()) return s->Factor(Screen::width(), Screen::height());
    return 1;
}

Vec2 Canvas::size() const {
    float f = scaleFactor();
    return {float(Screen::width()) / f, float(Screen::height()) / f};
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Affine2 Canvas::LocalToScreen(const Transform& element) const {
    const float f = scaleFactor();
    Affine2 toScreen{f, 0, 0, f, float(Screen::width()) / 2, float(Screen::height()) / 2};
    return toScreen * (transform().WorldToLocal() * element.LocalToWorld());
}

Vec2 Canvas::ScreenToLocal(const Transform& element, Vec2 screenPoint) const {
    return LocalToScreen(element).Inverse().Apply(screenPoint);
}

void Canvas::Layout() {
    auto& rt = gameObject().GetOrAddComponent<RectTransform>();
    rt.sizeDelta = size();
    rt.pivot = {0.5f, 0.5f};
    for (auto& ch : gameObject().children()) LayoutWalk(*ch);
}

void Canvas::GatherGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    Walk(gameObject(), out);
}

Graphic* Canvas::Raycast(Vec2 screenPoint) {
    if (!gameObject().activeInHierarchy()) return nullptr;
    Layout();
    GatherGraphics(graphics_);
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        Affine2 m = LocalToScreen(g->transform());
        // A graphic squashed to nothing cannot be hit (and has no inverse).
        if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) continue;
        if (g->rectTransform().rect().Contains(m.Inverse().Apply(screenPoint))) return g;
    }
    return nullptr;
}

void Canvas::Collect(DrawList& out, const RenderView&) {
    if (!isRootCanvas()) return;
    Layout();
    GatherGraphics(graphics_);
    const DrawKey key = MakeKey(true);
    for (Graphic* g : graphics_) {
        scratch_.Clear();
        g->Populate(scratch_);
        const Affine2 m = LocalToScreen(g->transform());
        for (auto& part : scratch_.parts) {
            if (part.indices.empty()) continue;
            vertices_.assign(part.vertices.begin(), part.vertices.end());
            for (auto& v : vertices_) {
                Vec2 p = m.Apply(v.position.xy());
                v.position = {p.x, p.y, 0};
            }
            out.Add(key, sharedMaterial().get(), part.texture, vertices_, part.indices);
        }
    }
}

}  // namespace engine

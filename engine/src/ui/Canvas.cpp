/*
 * Lays out a tree of UI elements, lists its graphics in drawing order, and uses that list both to
 * draw and to find what lies under a screen point. Collect and Raycast each run Layout, then
 * GatherGraphics, then map elements to the screen with LocalToScreen, so hits match what is drawn.
 * Masks met on the way down become screen rectangles stored with each graphic. The graphics list
 * and vertex buffers are members that get refilled on each use, so their contents do not last from
 * one call to the next.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(Canvas) {
    type.Field<std::string>("sortingLayer", &Canvas::sortingLayer)
        .Field<int>("sortingOrder", &Canvas::sortingOrder);
}

namespace {
// Holds plain pointers without owning them; the constructor adds a canvas and the destructor takes
// it out.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// Rectangles that do not meet give a size of zero, never a negative one: x ranges 0 to 10 and 20
// to 30 give a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Clips a convex polygon to one side of an axis-aligned line, interpolating every vertex field.
void ClipSide(std::vector<Vertex>& poly, std::vector<Vertex>& tmp, int axis, float edge, bool keepAbove) {
    tmp.clear();
    auto inside = [&](const Vertex& v) {
        float c = axis == 0 ? v.position.x : v.position.y;
        return keepAbove ? c >= edge : c <= edge;
    };
    // Goes round the edges, the last joining back to the first. Corners inside are kept, and an
    // edge that crosses the line adds a new corner at the crossing.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        bool ina = inside(a), inb = inside(b);
        if (ina) tmp.push_back(a);
        if (ina != inb) {
            float ca = axis == 0 ? a.position.x : a.position.y, cb = axis == 0 ? b.position.x : b.position.y;
            // The ends lie on different sides, so cb - ca is not zero. From 0 to 10 with the line
            // at 4, t is 0.4.
            float t = (edge - ca) / (cb - ca);
            tmp.push_back({Vec3::Lerp(a.position, b.position, t), Vec2::Lerp(a.uv, b.uv, t),
                           Color::Lerp(a.color, b.color, t)});
        }
    }
    poly.swap(tmp);
}

// Lists an object's graphics before those of its children, so children are drawn over their
// parents. The clip is passed by value, so a mask affects its own branch and not its siblings. An
// inactive object leaves out its whole branch.
void Walk(const GameObject& o, bool clipped, Rect clip, const Canvas& canvas,
          std::vector<Canvas::Drawn>& out) {
    if (!o.activeSelf()) return;
    auto* mask = o.GetComponent<RectMask2D>();
    auto* maskRect = mask && mask->enabled() ? o.GetComponent<RectTransform>() : nullptr;
    if (maskRect) {
        // The mask's screen bounds (its corners through any scale or turn above it).
        Rect r = maskRect->rect();
        Affine2 m = canvas.LocalToScreen(o.transform());
        Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()),
                     m.Apply({r.x, r.y + r.height})};
        float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
        for (Vec2 p : c)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        // A turned mask clips to the upright box around it, not to its slanted edges.
        Rect own{x0, y0, x1 - x0, y1 - y0};
        // Nested masks can only narrow the area already in force.
        clip = clipped ? Intersect(clip, own) : own;
        clipped = true;
    }
    // This comes after the mask step, so a graphic on the mask's own object is clipped as well.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->IsDestroyPending())
            out.push_back({g, clipped, clip});
    for (auto& ch : o.children()) Walk(*ch, clipped, clip, canvas, out);
}

// An element is applied before its children, and inactive branches are left as they were.
void LayoutWalk(const GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* rt = o.GetComponent<RectTransform>()) rt->Apply();
    for (auto& ch : o.children()) LayoutWalk(*ch);
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
    EventSystem::Ensure();
}

float Canvas::scaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>()) return s->Factor(Screen::width(), Screen::height());
    return 1;
}

// The screen size in canvas units: a 1920 pixel width at factor 2 is 960 units. The factor must
// not be zero.
Vec2 Canvas::size() const {
    float f = scaleFactor();
    return {float(Screen::width()) / f, float(Screen::height()) / f};
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

// Goes on to the top of the tree, since each canvas found higher up replaces the one before.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

// Read the product from right to left: element to world, world to canvas, canvas to screen. The
// canvas origin falls at the middle of the screen, so at factor 2 on 1920 by 1080 the canvas point
// (10, 5) lands at (980, 550).
Affine2 Canvas::LocalToScreen(const Transform& element) const {
    const float f = scaleFactor();
    Affine2 toScreen{f, 0, 0, f, float(Screen::width()) / 2, float(Screen::height()) / 2};
    return toScreen * (transform().WorldToLocal() * element.LocalToWorld());
}

// Needs a transform with an inverse, so an element scaled to nothing has no answer here.
Vec2 Canvas::ScreenToLocal(const Transform& element, Vec2 screenPoint) const {
    return LocalToScreen(element).Inverse().Apply(screenPoint);
}

// Sizes the canvas to the screen, then applies the elements below it. The centred pivot matches
// LocalToScreen, which puts the canvas origin mid-screen.
void Canvas::Layout() {
    auto& rt = gameObject().GetOrAddComponent<RectTransform>();
    rt.sizeDelta = size();
    rt.pivot = {0.5f, 0.5f};
    for (auto& ch : gameObject().children()) LayoutWalk(*ch);
}

void Canvas::GatherGraphics(std::vector<Drawn>& out) const {
    out.clear();
    Walk(gameObject(), false, {}, *this, out);
}

// Returns the topmost graphic under the point, or null. Layout runs first so that changes made
// since the last draw count.
Graphic* Canvas::Raycast(Vec2 screenPoint) {
    if (!gameObject().activeInHierarchy()) return nullptr;
    Layout();
    GatherGraphics(graphics_);
    // Later graphics are drawn on top, so the search runs from the end. Graphics that are not
    // raycast targets, or whose mask excludes the point, let it through to those beneath.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || (it->clipped && !it->clip.Contains(screenPoint))) continue;
        Affine2 m = LocalToScreen(g->transform());
        // A graphic squashed to nothing cannot be hit (and has no inverse).
        if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) continue;
        // The point is brought into the graphic's own space, so the test also holds for turned and
        // scaled graphics.
        if (g->rectTransform().rect().Contains(m.Inverse().Apply(screenPoint))) return g;
    }
    return nullptr;
}

void Canvas::Collect(DrawList& out, const RenderView&) {
    // The root's walk already takes in the graphics of canvases nested below it, so drawing those
    // again here would double them.
    if (!isRootCanvas()) return;
    Layout();
    GatherGraphics(graphics_);
    const DrawKey key = MakeKey(true);
    for (const Drawn& d : graphics_) {
        scratch_.Clear();
        d.graphic->Populate(scratch_);
        const Material* own = d.graphic->drawMaterial();
        const Material* material = own ? own : sharedMaterial().get();
        const Affine2 m = LocalToScreen(d.graphic->transform());
        for (auto& part : scratch_.parts) {
            if (part.indices.empty()) continue;
            vertices_.assign(part.vertices.begin(), part.vertices.end());
            // A part lying wholly inside its clip keeps its own indices and skips the clipper. The
            // loop still runs to the end once a corner is outside, because the remaining vertices
            // must be moved to screen space too.
            bool allInside = true;
            for (auto& v : vertices_) {
                Vec2 p = m.Apply(v.position.xy());
                v.position = {p.x, p.y, 0};
                allInside = allInside && (!d.clipped || d.clip.Contains(p));
            }
            if (allInside) {
                out.Add(key, material, part.texture, vertices_, part.indices);
                continue;
            }
            // Relies on vertices_ already being in screen space, like the clip rectangle.
            Clip(d.clip, part.indices);
            if (!clippedIndices_.empty())
                out.Add(key, material, part.texture, clippedVertices_, clippedIndices_);
        }
    }
}

// Cuts each triangle on its own against the four sides and collects the results in the clipped
// buffers.
void Canvas::Clip(const Rect& clip, const std::vector<std::uint32_t>& indices) {
    clippedVertices_.clear();
    clippedIndices_.clear();
    std::vector<Vertex> poly, tmp;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        poly = {vertices_[indices[i]], vertices_[indices[i + 1]], vertices_[indices[i + 2]]};
        ClipSide(poly, tmp, 0, clip.x, true);
        ClipSide(poly, tmp, 0, clip.x + clip.width, false);
        ClipSide(poly, tmp, 1, clip.y, true);
        ClipSide(poly, tmp, 1, clip.y + clip.height, false);
        // Nothing with an area is left, so the triangle is dropped.
        if (poly.size() < 3) continue;
        auto base = std::uint32_t(clippedVertices_.size());
        clippedVertices_.insert(clippedVertices_.end(), poly.begin(), poly.end());
        // The cut shape is convex, so a fan from its first corner fills it: 5 corners give
        // triangles 0-1-2, 0-2-3 and 0-3-4.
        for (std::uint32_t k = 1; k + 1 < poly.size(); ++k)
            clippedIndices_.insert(clippedIndices_.end(), {base, base + k, base + k + 1});
    }
}

}  // namespace engine

/*
 * Turns a picture and a colour into a quad or a triangle fan for the UI mesh. Populate takes the
 * override texture if there is one, else what texture() loads for the sprite field, then fits the
 * rect to the picture's shape and draws the filled share of it. The override is kept apart from
 * sprite, so clearing it brings the normal picture back.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(Image) {
    type.Field("sprite", &Image::sprite)
        .Field<Color>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Enum("type", &Image::type, {"Simple", "Filled"})
        // "type" names the component in templates, so they set the image's type by this name.
        .Enum("imageType", &Image::type, {"Simple", "Filled"})
        .Enum("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetSprite(std::string resourcePath) {
    sprite = std::move(resourcePath);
    texture();
}

// Marks the texture's own name as already loaded, so texture() keeps this object instead of
// loading one by that name. A null texture clears both names.
void Image::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    sprite = texture_ ? texture_->name() : std::string();
    loadedSprite_ = sprite;
}

void Image::SetOverrideSprite(const std::string& resourcePath) {
    if (resourcePath == overrideSprite_) return;
    overrideSprite_ = resourcePath;
    override_ = resourcePath.empty() ? nullptr : Texture2D::Load(resourcePath);
}

const std::shared_ptr<Texture2D>& Image::texture() {
    // Templates write `sprite` directly, so the picture follows the field.
    if (sprite != loadedSprite_) {
        texture_ = sprite.empty() ? nullptr : Texture2D::Load(sprite);
        loadedSprite_ = sprite;
    }
    return texture_;
}

// Measures texture(), not the override. Without a picture the size stays as it was.
void Image::SetNativeSize() {
    auto& t = texture();
    if (!t) return;
    auto& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(0, float(t->width()));
    rt.SetSizeWithCurrentAnchors(1, float(t->height()));
}

namespace {
// Texture coordinates of a point of the rect (pictures run from the top).
Vec2 UvAt(const Rect& r, Vec2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1 - (p.y - r.y) / r.height : 0};
}

// Where a ray from the centre at `degrees` leaves the rect.
Vec2 EdgeAt(const Rect& r, float degrees) {
    Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    float hw = r.width / 2, hh = r.height / 2;
    // The nearer side is where the ray leaves. A direction component near zero gets a huge
    // distance, so that side loses the comparison and nothing divides by zero.
    float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return r.center() + d * std::min(tx, ty);
}

// Builds a fan around the centre. Corners need vertices of their own, or a triangle would cut
// straight across them. On a square with amount 0.5, origin 0 and clockwise, the sweep is 180 and
// passes corners at 45 and 135, so the steps are 0, 45, 135 and 180: five vertices and three
// triangles.
void RadialFill(UiMesh& out, const Texture* tex, const Rect& r, float amount, int origin, bool clockwise,
                Color c) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360;
    const float dir = clockwise ? -1.0f : 1.0f;
    // The outline: the edge at the start, every corner the sweep passes, the edge at the end.
    std::vector<float> steps{0};
    const float cornerDeg = std::atan2(r.height, r.width) * kRad2Deg;
    for (float corner : {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg}) {
        // Degrees from the start, measured in the sweep's direction. fmod keeps the sign of its
        // input, so 720 is added first: corner 45 from start -90 clockwise gives -135 + 720 = 585,
        // which becomes 225.
        float along = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (along > 0 && along < sweep) steps.push_back(along);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);

    UiMesh::Part& part = out.PartFor(tex);
    auto base = std::uint32_t(part.vertices.size());
    Vec2 centre = r.center();
    part.vertices.push_back({{centre.x, centre.y, 0}, UvAt(r, centre), c});
    for (float s : steps) {
        Vec2 p = EdgeAt(r, start + dir * s);
        part.vertices.push_back({{p.x, p.y, 0}, UvAt(r, p), c});
    }
    for (std::uint32_t i = 1; i + 1 < std::uint32_t(steps.size() + 1); ++i) {
        part.indices.push_back(base);
        part.indices.push_back(base + i);
        part.indices.push_back(base + i + 1);
    }
}
}  // namespace

void Image::Populate(UiMesh& out) {
    const Texture2D* tex = override_ ? override_.get() : texture().get();
    Rect r = rectTransform().rect();
    // Shrinks the side that is too long and centres the result: a square picture in a 200 by 100
    // rect gets width 100 and moves in by 50.
    if (preserveAspect && tex && tex->height() > 0 && r.height > 0) {
        float aspect = float(tex->width()) / float(tex->height());
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    const Color c = drawColor();
    const float amount = type == ImageType::Filled ? Clamp01(fillAmount) : 1.0f;
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    // Simple images end here too, as their amount is 1. The v coordinate runs from 1 down to 0
    // because pictures start at the top.
    if (amount >= 1) {
        out.AddQuad(tex, r.min(), r.max(), {0, 1}, {1, 0}, c);
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Texture coordinates come from the whole rect, so the picture is cropped, not
            // squeezed: width 100, amount 0.25 and origin 1 put x0 at 75 and run u from 0.75 to 1.
            float w = r.width * amount;
            float x0 = fillOrigin == 1 ? r.x + r.width - w : r.x;
            out.AddQuad(tex, {x0, r.y}, {x0 + w, r.y + r.height}, UvAt(r, {x0, r.y}),
                        UvAt(r, {x0 + w, r.y + r.height}), c);
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * amount;
            float y0 = fillOrigin == 1 ? r.y + r.height - h : r.y;
            out.AddQuad(tex, {r.x, y0}, {r.x + r.width, y0 + h}, UvAt(r, {r.x, y0}),
                        UvAt(r, {r.x + r.width, y0 + h}), c);
            break;
        }
        case FillMethod::Radial360:
            RadialFill(out, tex, r, amount, fillOrigin, fillClockwise, c);
            break;
    }
}

}  // namespace engine

/*
 * Each update feeds the object's world position to the path tracker, then turns the tracker's
 * paths into a fresh mesh with one quad per stretch between neighbouring points. A child object,
 * made when there is none yet, is given that mesh to show.
 */
#include "game/slicing/TrackSlicer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

SHARDFALL_COMPONENT(TrackSlicer) {
    type.Field("lineWidth", &TrackSlicer::lineWidth);
}

void TrackSlicer::Update() {
    const engine::Vec3 p = transform().position();
    trackerObject.Update(p.xy());

    // The track is drawn in the object's own space by a child at its origin, just behind it.
    const engine::Affine2 toLocal = transform().WorldToLocal();
    mesh = std::make_shared<engine::Mesh>();
    const float h = lineWidth * 0.5f;
    for (const auto& path : trackerObject.paths())
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const engine::Vec2 a = path[i], b = path[i + 1];
            // The stretch turned by a quarter and cut to half the line width: from (0, 0) to (2,
            // 0) with width 0.25, n is (0, 0.125).
            const engine::Vec2 n = engine::Vec2{a.y - b.y, b.x - a.x}.Normalized() * h;
            // A zero normal, as a line width of 0 gives, would make a quad without area.
            if (n.SqrLength() == 0) continue;
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            for (engine::Vec2 q : {a - n, b - n, b + n, a + n})
                mesh->vertices.emplace_back(toLocal.Apply(q), 0.0f);
            // Two triangles share the diagonal from corner 0 to corner 2; adding first moves the
            // indices past the quads already in the mesh.
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->triangles.push_back(first + k);
        }

    if (!track_) {
        engine::GameObject& t = engine::GameObject::Create("Track", &transform());
        t.transform().SetLocalPosition({0, 0, 0.001f});
        t.AddComponent<engine::MeshFilter>();
        auto& r = t.AddComponent<engine::MeshRenderer>();
        auto m = std::make_shared<engine::Material>(engine::shaders::kMesh);
        m->SetColor(engine::Color::Black());
        r.SetSharedMaterial(std::move(m));
        track_ = &t;
    }
    if (auto* mf = track_->GetComponent<engine::MeshFilter>()) mf->sharedMesh = mesh;
}

}  // namespace game

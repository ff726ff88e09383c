#include "game/slicing/SliceRules.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/SegmentBounds.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"
#include "game/slicing/SliceSpark.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

namespace {

using engine::slicing::Slicer2D;

// Authored motions pieces never keep; named so the rules need none of their headers. A scaler would
// restart on each piece and snap it back to its start size.
constexpr std::array<std::string_view, 5> kMovement{"AutoMove", "AutoRotation", "AutoLockDistance",
                                                    "PathTween", "AutoScale"};

bool HasComponentNamed(const engine::GameObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->TypeName() == type) return true;
    return false;
}

bool RefuseCut(Slicer2D& s, engine::Vec2 a, engine::Vec2 b) {
    if (!s.dontSlice) return false;
    if (!s.gameObject().activeInHierarchy()) return true;
    const auto outline = s.WorldOutline();
    if (outline.empty() || !engine::slicing::SegmentOverlapsBounds(a, b, outline)) return true;
    if (auto* body = s.GetComponent<engine::Rigidbody2D>())
        body->AddForceAtPosition(RandomHelper::GetRandDir() * SliceRules::kRefusedPush,
                                 s.transform().position().xy());
    return true;
}

bool CopyComponent(const engine::Component& c) {
    // The answer goes with the type, so it is worked out once per type (per thread, as engines on
    // other threads cut too): every piece asks for each of its components. 0 = not yet, 1 = no, 2 = yes.
    thread_local std::vector<std::uint8_t> answers;
    std::uint8_t& copied = engine::SlotEntry(answers, c.typeSlot());
    if (!copied) {
        const std::string_view type = c.TypeName();
        copied = std::find(kMovement.begin(), kMovement.end(), type) == kMovement.end() ? 2 : 1;
    }
    return copied == 2;
}

void MoveUnderTargetRoot(engine::GameObject& o) {
    if (engine::Transform* root = LevelConfig::targetRoot.get()) o.transform().SetParent(root, true);
}

}  // namespace

void SliceRules::Install(engine::slicing::SlicingSystem& slicing) {
    auto& hooks = slicing.hooks();
    hooks.onStart = &SliceRules::OnStart;
    hooks.refuseCut = &RefuseCut;
    hooks.copyComponent = &CopyComponent;
    hooks.onPiece = &SliceRules::OnPiece;
    hooks.onFreed = &SliceRules::OnFreed;
    hooks.onSliceEdge = &SliceSpark::AlongEdge;
}

void SliceRules::OnStart(Slicer2D& s) {
    engine::GameObject& o = s.gameObject();
    o.GetOrAddComponent<PoligonObjAreaData>();
    if (!s.IsSkin) return;
    if (engine::GameObject* parent = o.parent()) {
        // The skin's release logic lives with the level mechanics; it is added when it exists.
        if (!HasComponentNamed(*parent, "SkinTiggerSwitch") &&
            engine::ComponentRegistry::Instance().Find("SkinTiggerSwitch"))
            parent->AddComponent("SkinTiggerSwitch");
        if (auto* core = parent->GetComponent<Slicer2D>()) core->SetEnabled(false);
    }
    if (auto* body = s.GetComponent<engine::Rigidbody2D>()) {
        body->simulated =
            false;  // the destroy waits for the frame's end; the steps before it must not move the skin
        engine::Destroy(body);
    }
}

void SliceRules::OnPiece(Slicer2D& piece, Slicer2D& original) {
    piece.IsPieces = true;
    engine::GameObject& o = piece.gameObject();
    if (original.IsSkin || original.IsSkinChild) {
        if (o.GetOrAddComponent<PoligonObjAreaData>().IsSmallArea()) {
            piece.IsSkin = false;
            piece.anchors = false;
            // The skin's own body was taken away so it stays; a small piece gets one so it falls.
            auto& body = o.GetOrAddComponent<engine::Rigidbody2D>();
            body.bodyType = engine::RigidbodyType2D::Dynamic;
        } else {
            piece.IsSkinChild = true;
        }
    }
    if (!piece.held()) MoveUnderTargetRoot(o);
}

void SliceRules::OnFreed(Slicer2D& piece) {
    MoveUnderTargetRoot(piece.gameObject());
}

}  // namespace game

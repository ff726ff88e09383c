#pragma once
// Measures a target object's area, registers it with the game manager, reports it as cleared once
// when the object leaves the field, and marks pieces too small to cut any further.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class MeshFilter;
}

namespace game {

class PoligonObjAreaData final : public engine::Component {
  public:
    static constexpr float kSmallPathExtent = 1.35f;
    static constexpr float kExtentSeed = 12;
    static constexpr float kSmallArea = 0.5f;
    static constexpr float kFieldFloor = -16.8f;
    static constexpr float kFieldBound = 100;
    static constexpr int kNoCutLayer = 15;

    bool _IsSmallArea = false;
    bool IsInitedArea = false;
    bool checkedStop = false;
    float areaSum = -1;
    bool IsAddedAraea = false;
    engine::Ref<engine::MeshFilter> mf;

    bool IsSmallArea() { return GetSumArea() < kSmallArea; }

    void Start() override;
    void Update() override;

    float GetSumArea();
    void CheckInitArea();
    void CompliteArea();
    bool IsSmall(const std::vector<engine::Vec2>& path) const;
    float PathAreaSum(const std::vector<engine::Vec2>& path) const;
    static float AoArea(const std::vector<engine::Vec2>& p);

  private:
    void SmallPieceTest(const std::vector<std::vector<engine::Vec2>>& paths);
    bool Anchored() const;
};

}  // namespace game

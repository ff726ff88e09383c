#pragma once
// A laser bullet: flies straight, reflects off the wall layers and cuts along its track, one
// straight segment from its previous hit point to each new one.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/CoolTime.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class LazerBullet final : public engine::Component {
  public:
    static constexpr float kStartSpeed = 115;
    // Bullets live inside this box.
    static constexpr float kFieldHalfWidth = 15;
    static constexpr float kFieldHalfHeight = 18;

    engine::Vec2 moveDir{-1, 0};
    engine::Vec2 cutStartPos{0, 0};
    engine::Ref<engine::Rigidbody2D> body;
    int changeDirTime = 100;
    float forceLength = 115;
    int color = 1;
    bool IsBig = false;
    bool isInColider = false;
    int directMoveFrameMax = 40;
    int directMoveFrame = 40;
    std::vector<engine::Vec2> pointList;
    int LagCount = 0;
    int waitOneFrame = 0;
    engine::Ref<engine::GameObject> entered;
    CoolTime cd{0.5f};

    // Where cuts go: the slicing controller when it exists. Tests put a recorder here.
    using SliceFn = std::function<int(engine::Vec2 a, engine::Vec2 b, int color, bool isBig)>;
    static inline SliceFn sliceOverride;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void CheckSlice(engine::Vec2 pos);
    void SlicePoints(engine::Vec2 ptA, engine::Vec2 ptB);
    void changeDir(engine::Vec2 normalDir);
    void addForce();
    void RandAddForce();
    void checkDelete();

    static bool IsWallLayer(int layer) { return layer == 10 || layer == 12 || layer == 14; }

  private:
    void End();
    bool ended_ = false;  // removal asked for; the rest of the frame does nothing more
};

}  // namespace game

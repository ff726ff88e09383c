#pragma once
// World units against the game's design-pixel "screen" coordinates (measured from the world
// origin). The scale follows AppConfig's screen height and camera size, read on every call.
#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PositionHelper {
  public:
    // A parking place outside every level.
    static constexpr engine::Vec3 FarAwayPos{-999999, -999999, -999999};

    static float WorldToScreenRate();    // pixels per world unit
    static float ScreenToWorldToRate();  // world units per pixel

    static engine::Vec2 GetPos(const engine::Transform& transform);
    static engine::Vec2 GetPos(const engine::GameObject& obj);
    static engine::Vec2 GetPos(float trasX, float trasY);
    static engine::Vec2 ConvertToPos(float WorldPosX, float WorldPosY) {
        return GetPos(WorldPosX, WorldPosY);
    }
    static float GetScreenPosX(const engine::Transform& transform);
    static float GetScreenPosY(const engine::Transform& transform);
    static engine::Vec3 GetGameMapPos(engine::Vec3 worldPos);
    static float GetWorldPosX(float v) { return v * ScreenToWorldToRate(); }
    static float GetWorldPosY(float v) { return v * ScreenToWorldToRate(); }
    static engine::Vec3 GetWorldPos(engine::Vec2 screenPos);
    static void SetPosX(engine::Transform& transform, float XValue);
    static void SetPosY(engine::Transform& transform, float YValue);
    static void SetPos(engine::Transform& transform, engine::Vec2 screenPos);
    static void SetPosValue(engine::Transform& transform, float x, float y) { SetPos(transform, {x, y}); }
    static bool IsPosOutOfScreen(engine::Vec2 ScreenPos);
    static float GetXYAbsDistance(const engine::Transform& t1, const engine::Transform& t2);
    static float GetXYAbsDistance(engine::Vec2 p1, engine::Vec2 p2);
    static float GetXYAbsDistanceByPos(engine::Vec2 p1, engine::Vec2 p2) { return GetXYAbsDistance(p1, p2); }
    static float GetDistance(engine::Vec2 p1, engine::Vec2 p2) { return (p1 - p2).Length(); }
    static float GetDistance(const engine::Transform& t1, const engine::Transform& t2);
    static engine::Vec2 GetScreenRatePos(engine::Vec2 pos);
    // Through the main camera at depth 10; the origin when there is no camera.
    static engine::Vec2 ConvertToWorldPos(float ScreenPosX, float ScreenPosY);
    static engine::Vec3 ConvertToWorldPosVec3(float ScreenPosX, float ScreenPosY);
    static engine::Vec2 GetPosByScreenPos(float, float) { return {0, 0}; }
    static engine::Vec2 GetScreenPos(float, float) { return {0, 0}; }
    static engine::Vec2 GetScreenPos(const engine::Transform&) { return {0, 0}; }
    static bool IsMinAndMaxAreaContainPos(engine::Vec2 p, engine::Vec2 min, engine::Vec2 max);
    static bool IsAreaContainPos(engine::Vec2 p, engine::Vec2 mid, engine::Vec2 size);
    static engine::Vec2 GetFaceDir(const engine::Transform& transform);
    static engine::Vec2 CloneVector2(engine::Vec2 v) { return v; }
    static engine::Vec2 GetMaxPos(engine::Vec2 p1, engine::Vec2 p2);
    static engine::Vec2 GetMinPos(engine::Vec2 p1, engine::Vec2 p2);
};

}  // namespace game

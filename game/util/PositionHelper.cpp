/*
 * Converts between world units and design pixels, and compares positions in those pixels. Both
 * scales treat the camera size as half the visible height, so SCREEN_HEIGHT pixels span twice that
 * many world units. The getters multiply by one rate and the setters by its inverse, so a
 * coordinate that was set reads back the same apart from rounding. ConvertToWorldPos stands apart:
 * it asks the main camera and uses neither rate.
 */
#include "game/util/PositionHelper.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "game/data/AppConfig.hpp"
#include "game/util/RotationHelper.hpp"

namespace game {

using engine::Vec2;
using engine::Vec3;

// For example, a height of 1280 with a camera size of 5 gives 1280 / 10 = 128 pixels per world
// unit.
float PositionHelper::WorldToScreenRate() {
    return static_cast<float>(AppConfig::SCREEN_HEIGHT) / (2 * AppConfig::CameraSize);
}

float PositionHelper::ScreenToWorldToRate() {
    return 2 * AppConfig::CameraSize / static_cast<float>(AppConfig::SCREEN_HEIGHT);
}

Vec2 PositionHelper::GetPos(const engine::Transform& transform) {
    const Vec3 p = transform.position();
    return GetPos(p.x, p.y);
}

Vec2 PositionHelper::GetPos(const engine::GameObject& obj) {
    return GetPos(obj.transform());
}

Vec2 PositionHelper::GetPos(float trasX, float trasY) {
    const float r = WorldToScreenRate();
    return {trasX * r, trasY * r};
}

float PositionHelper::GetScreenPosX(const engine::Transform& transform) {
    return transform.position().x * WorldToScreenRate();
}

float PositionHelper::GetScreenPosY(const engine::Transform& transform) {
    return transform.position().y * WorldToScreenRate();
}

// Dividing by world units per pixel equals multiplying by WorldToScreenRate, so x and y match
// GetPos; z is flattened to 0.
Vec3 PositionHelper::GetGameMapPos(Vec3 worldPos) {
    const float r = ScreenToWorldToRate();
    return {worldPos.x / r, worldPos.y / r, 0};
}

Vec3 PositionHelper::GetWorldPos(Vec2 screenPos) {
    const float r = ScreenToWorldToRate();
    return {screenPos.x * r, screenPos.y * r, 0};
}

// The position is read first so that y and z survive the write.
void PositionHelper::SetPosX(engine::Transform& transform, float XValue) {
    Vec3 p = transform.position();
    p.x = XValue * ScreenToWorldToRate();
    transform.SetPosition(p);
}

void PositionHelper::SetPosY(engine::Transform& transform, float YValue) {
    Vec3 p = transform.position();
    p.y = YValue * ScreenToWorldToRate();
    transform.SetPosition(p);
}

// Unlike SetPosX and SetPosY this also resets z to 0, because GetWorldPos returns a flat vector.
void PositionHelper::SetPos(engine::Transform& transform, Vec2 screenPos) {
    transform.SetPosition(GetWorldPos(screenPos));
}

// The limits are fixed and do not follow AppConfig. A point exactly on one is still inside: x =
// 660 is in, 661 is out.
bool PositionHelper::IsPosOutOfScreen(Vec2 p) {
    return p.x > 660 || p.x < -560 || p.y > 940 || p.y < -840;
}

float PositionHelper::GetXYAbsDistance(const engine::Transform& t1, const engine::Transform& t2) {
    return GetXYAbsDistance(GetPos(t1), GetPos(t2));
}

// The larger of the two axis gaps, not the straight line: (0, 0) to (30, 40) gives 40, where
// GetDistance gives 50.
float PositionHelper::GetXYAbsDistance(Vec2 p1, Vec2 p2) {
    return std::max(std::fabs(p1.x - p2.x), std::fabs(p1.y - p2.y));
}

float PositionHelper::GetDistance(const engine::Transform& t1, const engine::Transform& t2) {
    return (GetPos(t1) - GetPos(t2)).Length();
}

// Rescales actual screen pixels to a 1280 x 720 layout, each axis on its own: on a 2560 x 1440
// screen (100, 100) becomes (50, 50).
Vec2 PositionHelper::GetScreenRatePos(Vec2 pos) {
    return {pos.x * 1280.0f / static_cast<float>(engine::Screen::width()),
            pos.y * 720.0f / static_cast<float>(engine::Screen::height())};
}

Vec2 PositionHelper::ConvertToWorldPos(float ScreenPosX, float ScreenPosY) {
    return ConvertToWorldPosVec3(ScreenPosX, ScreenPosY).xy();
}

Vec3 PositionHelper::ConvertToWorldPosVec3(float ScreenPosX, float ScreenPosY) {
    const auto* cam = engine::Camera::main();
    if (!cam) return {};
    return cam->ScreenToWorldPoint({ScreenPosX, ScreenPosY, 10});
}

bool PositionHelper::IsMinAndMaxAreaContainPos(Vec2 p, Vec2 min, Vec2 max) {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

// size is the full extent, halved to each side, edges included: mid (0, 0) with size (10, 4)
// covers x from -5 to 5 and y from -2 to 2.
bool PositionHelper::IsAreaContainPos(Vec2 p, Vec2 mid, Vec2 size) {
    return IsMinAndMaxAreaContainPos(p, mid - size * 0.5f, mid + size * 0.5f);
}

// Up turned by the local rotation, so a parent's rotation is not counted. At 90 degrees the result
// is (-1, 0).
Vec2 PositionHelper::GetFaceDir(const engine::Transform& transform) {
    return RotationHelper::RotateVec2({0, 1}, transform.localRotation());
}

Vec2 PositionHelper::GetMaxPos(Vec2 p1, Vec2 p2) {
    return {std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

Vec2 PositionHelper::GetMinPos(Vec2 p1, Vec2 p2) {
    return {std::min(p1.x, p2.x), std::min(p1.y, p2.y)};
}

}  // namespace game

/*
 * Places and scales one object again whenever the screen size differs from the last one handled.
 * Start and LateUpdate share CheckScreen, which records the authored placement once and lets Flush
 * work from it, so repeated resizes do not add up. The middle type scales the offset from the
 * centre, the others the distance from a screen edge.
 */
#include "game/scenes/ScreenPosSetter.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Screen.hpp"
#include "game/data/AppConfig.hpp"

namespace game {

SHARDFALL_COMPONENT(ScreenPosSetter) {
    type.Enum("PosType", &ScreenPosSetter::PosType,
              {"ScreenPosType_Mid", "ScreenPosType_Top", "ScreenPosType_Bottom", "ScreenPosType_Left",
               "ScreenPosType_Right"})
        .Field("MaxScaleRate", &ScreenPosSetter::MaxScaleRate)
        .Field("MinScaleRate", &ScreenPosSetter::MinScaleRate);
}

namespace {
// Width over height, the same shape as the half sizes 360 and 640 used in Flush.
constexpr float kDesignRatio = 0.5625f;

// Bounds from a template may come the wrong way round; the upper one wins then.
float Limit(float v, float lo, float hi) {
    // Unlike std::clamp, this is well defined when lo is above hi.
    return std::min(std::max(v, lo), hi);
}
}  // namespace

float ScreenPosSetter::AspectFactor() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return (w / h) / kDesignRatio;
}

void ScreenPosSetter::CheckScreen() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (w == lastwidth && h == lastheight) return;
    Init();
    lastwidth = w;
    lastheight = h;
    engine::log::Info("Resolution :{} X{}", engine::Screen::width(), engine::Screen::height());
    Flush();
}

void ScreenPosSetter::Init() {
    // Recording again later would take an already adjusted placement for the authored one.
    if (IsInited) return;
    StartPos = transform().localPosition();
    StartScale = transform().localScale();
    IsInited = true;
}

void ScreenPosSetter::Flush() {
    if (PosType == ScreenPosType::ScreenPosType_Mid) {
        SetPosTypeMid();
        return;
    }
    const float a = AspectFactor();
    if (a == 1) return;
    const float s = Limit(a, MinScaleRate, MaxScaleRate);
    if (s != 1) transform().SetLocalScale({s * StartScale.x, s * StartScale.y, StartScale.z});

    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const float C = AppConfig::CameraSize;
    // R is pixels per world unit and u its inverse, taking 2 * C as the view's height in world
    // units.
    const float R = H / (2 * C);
    const float u = 2 * C / H;
    engine::Vec3 p{0, 0, StartPos.z};
    switch (PosType) {
        case ScreenPosType::ScreenPosType_Top:
            p.x = a * StartPos.x;
            // The distance from -640 pixels is scaled and laid off again from -H / 2. With C =
            // 6.4, a 576 by 1280 screen and StartPos.y = 5.4: a is 0.8, R is 100, and 0.8 * 1180 -
            // 640 = 304 pixels, so y becomes 3.04.
            p.y = u * (a * (StartPos.y * R + 640) - H / 2);
            break;
        case ScreenPosType::ScreenPosType_Bottom:
            p.x = a * StartPos.x;
            p.y = u * (a * (StartPos.y * R - 640) + H / 2);
            break;
        case ScreenPosType::ScreenPosType_Left:
            p.x = u * (a * (StartPos.x * R - 360) + W / 2);
            p.y = a * StartPos.y;
            break;
        case ScreenPosType::ScreenPosType_Right:
            p.x = u * (a * (StartPos.x * R + 360) - W / 2);
            p.y = a * StartPos.y;
            break;
        case ScreenPosType::ScreenPosType_Mid:
            break;
    }
    transform().SetLocalPosition(p);
}

void ScreenPosSetter::SetPosTypeMid() {
    const float a = AspectFactor();
    // The position has only a lower bound, while the scale below has both. With the default rates,
    // a = 2.5 moves the object to 2.5 times its offset but scales it by 2.
    const float p = std::max(a, MinScaleRate);
    transform().SetLocalPosition({p * StartPos.x, p * StartPos.y, StartPos.z});
    const float s = Limit(a, MinScaleRate, MaxScaleRate);
    transform().SetLocalScale({s * StartScale.x, s * StartScale.y, StartScale.z});
}

}  // namespace game

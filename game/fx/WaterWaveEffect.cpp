/*
 * Runs a screen ripple from two countdowns. WaveStart records the centre and start time and
 * refills both; Update drains the hold time, then the fade time while lowering totalFactorNow;
 * OnRenderImage hands the current values to WaveParameters. LeavesImageUnchanged builds the same
 * parameter set, so the test and the drawing judge one state.
 */
#include "game/fx/WaterWaveEffect.hpp"

#include <algorithm>

#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Screen.hpp"
#include "game/fx/WaveParameters.hpp"

namespace game {

SHARDFALL_COMPONENT(WaterWaveEffect) {
    type.Field<std::string>("shader", &WaterWaveEffect::shader)
        .Field("distanceFactor", &WaterWaveEffect::distanceFactor)
        .Field("timeFactor", &WaterWaveEffect::timeFactor)
        .Field("totalFactor", &WaterWaveEffect::totalFactor)
        .Field("totalFactorNow", &WaterWaveEffect::totalFactorNow)
        .Field("waveWidth", &WaterWaveEffect::waveWidth)
        .Field("waveSpeed", &WaterWaveEffect::waveSpeed)
        .Field("waveLastTime", &WaterWaveEffect::waveLastTime)
        .Field("waveFadeoutTime", &WaterWaveEffect::waveFadeoutTime)
        .Field("waveLastTimeLeft", &WaterWaveEffect::waveLastTimeLeft)
        .Field("waveFadeoutTimeLeft", &WaterWaveEffect::waveFadeoutTimeLeft);
}

void WaterWaveEffect::WaveStart(engine::Vec2 p) {
    // Pixels become fractions of the screen: (360, 320) on a 720 by 1280 screen gives (0.5, 0.25).
    startPos = {p.x / float(engine::Screen::width()), p.y / float(engine::Screen::height()), 0, 0};
    waveLastTimeLeft = waveLastTime;
    waveFadeoutTimeLeft = waveFadeoutTime;
    totalFactorNow = totalFactor;
    waveStartTime = engine::Time::time();
}

void WaterWaveEffect::Update() {
    if (engine::Input::GetMouseButton(0)) WaveStart(engine::Input::mousePosition().xy());
    const float dt = engine::Time::deltaTime();
    // Zero still counts as holding, so the fade starts only in a frame after the time has gone
    // below zero. The overshoot is not carried into the fade.
    if (waveLastTimeLeft >= 0) {
        waveLastTimeLeft -= dt;
    } else if (waveFadeoutTimeLeft > 0) {
        // The clamp lets the strength end at exactly 0, which WaveParameters tests for. With a
        // fade time of 0.1, a totalFactor of 1 and 0.05 left, the strength is 0.5.
        waveFadeoutTimeLeft = std::max(0.0f, waveFadeoutTimeLeft - dt);
        // A zero fade time would divide by zero: the wave then ends at once.
        if (totalFactorNow > 0)
            totalFactorNow =
                waveFadeoutTime > 0 ? engine::Lerp(0, totalFactor, waveFadeoutTimeLeft / waveFadeoutTime) : 0;
    }
}

void WaterWaveEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    WaveParameters{distanceFactor, timeFactor, totalFactorNow, waveWidth, waveSpeed, waveStartTime, startPos}
        .Apply(_Material(), source, destination);
}

bool WaterWaveEffect::LeavesImageUnchanged() const {
    return WaveParameters{distanceFactor, timeFactor,    totalFactorNow, waveWidth,
                          waveSpeed,      waveStartTime, startPos}
        .LeavesImageUnchanged();
}

}  // namespace game

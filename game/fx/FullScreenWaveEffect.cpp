/*
 * Times, places and draws a screen ripple. Start draws a first random wait, Update counts it down,
 * and when it runs out RandWave records a new centre and start time before the next wait is drawn.
 * Rendering hands those recorded values to WaveParameters.
 */
#include "game/fx/FullScreenWaveEffect.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Screen.hpp"
#include "game/fx/WaveParameters.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(FullScreenWaveEffect) {
    type.Field<std::string>("shader", &FullScreenWaveEffect::shader)
        .Field("distanceFactor", &FullScreenWaveEffect::distanceFactor)
        .Field("timeFactor", &FullScreenWaveEffect::timeFactor)
        .Field("totalFactor", &FullScreenWaveEffect::totalFactor)
        .Field("waveWidth", &FullScreenWaveEffect::waveWidth)
        .Field("waveSpeed", &FullScreenWaveEffect::waveSpeed)
        .Field("wavetTimeTickMin", &FullScreenWaveEffect::wavetTimeTickMin)
        .Field("wavetTimeTickMax", &FullScreenWaveEffect::wavetTimeTickMax);
}

void FullScreenWaveEffect::WaveStart(engine::Vec2 p) {
    // Pixels become fractions of the screen: x 480 on a width of 1920 gives 0.25. The casts keep
    // the division in floating point.
    startPos = {p.x / float(engine::Screen::width()), p.y / float(engine::Screen::height()), 0, 0};
    waveStartTime = engine::Time::time();
}

void FullScreenWaveEffect::RandWave() {
    const float a = RandomHelper::Range(0.3f, 0.7f);
    const float b = RandomHelper::Range(0.3f, 0.7f);
    startPos = {a, b, 0, 0};
    // Only one centre and start time are kept, so a new wave replaces one still running.
    waveStartTime = engine::Time::time();
}

void FullScreenWaveEffect::Start() {
    TimeTick = CoolTime(RandomHelper::Range(wavetTimeTickMin, wavetTimeTickMax));
}

void FullScreenWaveEffect::Update() {
    // Empty until Start has run; until then no wave is triggered from here.
    if (!TimeTick) return;
    TimeTick->Update(engine::Time::deltaTime());
    if (!TimeTick->IsColdDown()) return;
    RandWave();
    // Drawn anew for each wave, so the gaps vary within the two limits.
    TimeTick->ResetCoolTime(RandomHelper::Range(wavetTimeTickMin, wavetTimeTickMax), 0);
}

void FullScreenWaveEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    WaveParameters{distanceFactor, timeFactor, totalFactor, waveWidth, waveSpeed, waveStartTime, startPos}
        .Apply(_Material(), source, destination);
}

// Built from the same fields as in OnRenderImage, so the answer fits what would be drawn; a
// parameter changed in one must be changed in the other.
bool FullScreenWaveEffect::LeavesImageUnchanged() const {
    return WaveParameters{distanceFactor, timeFactor,    totalFactor, waveWidth,
                          waveSpeed,      waveStartTime, startPos}
        .LeavesImageUnchanged();
}

}  // namespace game

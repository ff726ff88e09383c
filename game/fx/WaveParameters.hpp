#pragma once
// The ripple shader's parameters, shared by the random and the press ripple.
#include "engine/core/Time.hpp"
#include "engine/render/ImageEffect.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"

namespace game {

struct WaveParameters {
    float distanceFactor, timeFactor, totalFactor, waveWidth, waveSpeed, waveStartTime;
    engine::Vec4 startPos;

    // Sets them on `m` and copies the image through it; a missing material copies plainly.
    void Apply(engine::Material* m, engine::RenderTexture& source, engine::RenderTexture& destination) const {
        if (!m) {
            engine::Graphics::Blit(source, destination);
            return;
        }
        m->SetFloat("_distanceFactor", distanceFactor);
        m->SetFloat("_timeFactor", timeFactor);
        m->SetFloat("_totalFactor", totalFactor);
        m->SetFloat("_waveWidth", waveWidth);
        m->SetFloat("_curWaveDis", (engine::Time::time() - waveStartTime) * waveSpeed);
        m->SetVector("_startPos", startPos);
        engine::Graphics::Blit(source, destination, m, -1);
    }
};

}  // namespace game

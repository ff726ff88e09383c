#pragma once
// The ripple shader's parameters, shared by the random and the press ripple.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/ImageEffect.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"

namespace game {

struct WaveParameters {
    float distanceFactor, timeFactor, totalFactor, waveWidth, waveSpeed, waveStartTime;
    engine::Vec4 startPos;

    // True when no pixel moves: no strength, or the ring wholly past the screen's farthest corner
    // (or not yet begun), measured as the shader measures it.
    bool LeavesImageUnchanged() const {
        if (!(totalFactor != 0) || !(waveWidth > 0)) return true;
        const float reach = (engine::Time::time() - waveStartTime) * waveSpeed;
        const float tall = float(engine::Screen::height()) / float(std::max(engine::Screen::width(), 1));
        float farthest = 0;
        for (float cx : {0.0f, 1.0f})
            for (float cy : {0.0f, 1.0f})
                farthest = std::max(farthest, std::hypot(startPos.x - cx, (startPos.y - cy) * tall));
        constexpr float kMargin = 1e-3f;  // the shader's float sums may round the other way
        return reach - waveWidth > farthest + kMargin || reach + waveWidth < -kMargin;
    }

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

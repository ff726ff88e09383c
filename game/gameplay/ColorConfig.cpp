/*
 * Chooses a colour theme for a level from the ColorData components on its direct children. Awake
 * publishes the object through `instance` and gathers the themes; GetColorData then maps the level
 * onto those still alive.
 */
#include "game/gameplay/ColorConfig.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(ColorConfig) {
    type.Field("ColorIndex", &ColorConfig::ColorIndex);
}

namespace {
const engine::StaticReset kReset([] { ColorConfig::instance = nullptr; });
}  // namespace

void ColorConfig::Awake() {
    instance = this;
    CollectThemes();
}

void ColorConfig::OnDestroy() {
    // Another ColorConfig may have taken over `instance` by now, and its pointer must survive this
    // one's destruction.
    if (instance == this) instance = nullptr;
}

void ColorConfig::CollectThemes() {
    colorList.clear();
    for (int k = 0; k < transform().childCount(); ++k)
        if (auto* theme = transform().GetChild(k)->gameObject().GetComponent<ColorData>())
            colorList.emplace_back(theme);
}

ColorData* ColorConfig::GetColorData(int level) {
    std::vector<ColorData*> themes;
    // Dead references are dropped before counting, so the index cannot land on one; later themes
    // move up a place.
    for (auto& t : colorList)
        if (t) themes.push_back(t.get());
    if (themes.empty()) {
        engine::log::Error("ColorConfig: no colour theme to give for level {}", level);
        return nullptr;
    }
    const int n = static_cast<int>(themes.size());
    // Floor division and a non-negative remainder, so a level below 1 still names a theme.
    int block = (level - 1) / 25;
    // Division truncates toward zero, so level 0 gives block 0 with remainder -1 and is lowered to
    // -1; with 4 themes that becomes index 3. Levels 1 to 25 give block 0, and level 26 gives
    // block 1.
    if ((level - 1) % 25 < 0) --block;
    const int index = ((block % n) + n) % n;
    engine::log::Debug("configIndex={}", index);
    return themes[static_cast<std::size_t>(index)];
}

}  // namespace game

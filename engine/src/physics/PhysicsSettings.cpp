/*
 * Keeps the table of which layers collide and reads the physics settings from JSON. LoadProject
 * fetches the text and hands it to Parse, which starts from the defaults and replaces a value when
 * its key is present and valid, so a bad entry is logged and costs only itself. The table is one
 * 16-bit mask per layer, and SetCollides keeps it symmetric.
 */
#include "engine/physics/PhysicsSettings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/resources/JsonText.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {
bool ValidLayer(int l) {
    return l >= 0 && l < kPhysicsLayers;
}
}  // namespace

bool PhysicsSettings::Collides(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (masks[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Writes both directions so that Collides(a, b) equals Collides(b, a). SetCollides(2, 5, false)
// clears bit 5 of masks[2] and bit 2 of masks[5]. Out-of-range layers change nothing.
void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto set = [&](int x, int y) {
        auto& m = masks[static_cast<std::size_t>(x)];
        m = static_cast<std::uint16_t>(collide ? (m | (1u << y)) : (m & ~(1u << y)));
    };
    set(a, b);
    set(b, a);
}

PhysicsSettings PhysicsSettings::Parse(std::string_view text, std::string_view source) {
    PhysicsSettings s;
    nlohmann::json j;
    std::string why;
    if (!ParseJson(text, j, why) || !j.is_object()) {
        log::Error("physics settings \"{}\": not a JSON object; using the defaults{}", source,
                   why.empty() ? "" : " (" + why + ")");
        return s;
    }
    if (auto g = j.find("gravity"); g != j.end()) {
        float x = 0, y = 0;
        // Both numbers are read into locals first, so a bad second element cannot leave gravity
        // half replaced.
        if (g->is_array() && g->size() == 2 && JsonToFloat((*g)[0], x) && JsonToFloat((*g)[1], y))
            s.gravity = {x, y};
        else
            log::Error("physics settings \"{}\": \"gravity\" must be [x, y], got {}", source, g->dump());
    }
    auto readIterations = [&](const char* key, int& into) {
        auto it = j.find(key);
        if (it == j.end()) return;
        int v = 0;
        // The type test comes first so that a fractional or floating-point number such as 8.0 is
        // refused, not converted.
        if (it->is_number_integer() && JsonToInt(*it, v) && v >= 1 && v <= 100)
            into = v;
        else
            log::Error("physics settings \"{}\": \"{}\" must be an integer from 1 to 100, got {}", source,
                       key, it->dump());
    };
    readIterations("velocityIterations", s.velocityIterations);
    readIterations("positionIterations", s.positionIterations);
    if (auto ig = j.find("ignoreCollisions"); ig != j.end()) {
        if (!ig->is_array()) {
            log::Error("physics settings \"{}\": \"ignoreCollisions\" must be a list of [layer, layer]",
                       source);
            // Gravity and iteration counts read so far are kept.
            return s;
        }
        for (auto& pair : *ig) {
            int a = -1, b = -1;
            bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                      pair[1].is_number_integer() && JsonToInt(pair[0], a) && JsonToInt(pair[1], b) &&
                      ValidLayer(a) && ValidLayer(b);
            if (!ok) {
                log::Error("physics settings \"{}\": ignored pair {} is not two layers from 0 to 15", source,
                           pair.dump());
                continue;
            }
            s.SetCollides(a, b, false);
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::LoadProject() {
    std::string error;
    auto text = Resources::ReadFile("ProjectSettings/physics", ".json", error);
    if (!text) {
        log::Warn("physics settings: {}; every layer collides", error);
        return {};
    }
    return Parse(*text, "ProjectSettings/physics.json");
}

}  // namespace engine

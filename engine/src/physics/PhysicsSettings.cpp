#include "engine/physics/PhysicsSettings.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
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
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log::Error("physics settings \"{}\": not a JSON object; using the defaults", source);
        return s;
    }
    if (auto g = j.find("gravity"); g != j.end()) {
        if (g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number())
            s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
        else
            log::Error("physics settings \"{}\": \"gravity\" must be [x, y], got {}", source, g->dump());
    }
    auto readIterations = [&](const char* key, int& into) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_integer() && it->get<int>() >= 1 && it->get<int>() <= 100)
            into = it->get<int>();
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
            return s;
        }
        for (auto& pair : *ig) {
            bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                      pair[1].is_number_integer() && ValidLayer(pair[0].get<int>()) &&
                      ValidLayer(pair[1].get<int>());
            if (!ok) {
                log::Error("physics settings \"{}\": ignored pair {} is not two layers from 0 to 15", source,
                           pair.dump());
                continue;
            }
            s.SetCollides(pair[0].get<int>(), pair[1].get<int>(), false);
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::LoadProject() {
    auto path = Resources::Resolve("ProjectSettings/physics", ".json");
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        log::Warn("physics settings \"{}\" not found; every layer collides", path->string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path->string());
}

}  // namespace engine

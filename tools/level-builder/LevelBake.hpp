#pragma once
// Baking a level: the setters' layouts run on the made level, and what they changed (children's
// positions and turns, the movers they filled in) is written back into the level's JSON, which then
// no longer holds the setters. Used by the level builder and its test.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Templates.hpp"
#include "game/mechanics/SmartSetter.hpp"

namespace levelbake {

using nlohmann::json;

// Components the setters fill in; their values go into the baked file.
inline constexpr std::string_view kFilled[] = {"AutoMove", "AutoRotation"};

// Float noise of single precision (0.6000000238) would make every baked file unreadable.
inline void Tidy(json& j) {
    if (j.is_number_float()) {
        j = std::round(j.get<double>() * 1e5) / 1e5;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) Tidy(v);
    }
}

inline bool IsSetter(const json& component) {
    return component.value("type", std::string()).rfind("SmartSet", 0) == 0;
}

inline bool NestedRootHas(const std::string& templatePath, std::string_view type) {
    engine::GameObject* o = engine::Templates::Instantiate(templatePath);
    if (!o) return false;
    bool has = false;
    for (const auto& c : o->components()) has = has || c->TypeName() == type;
    engine::Destroy(o);
    return has;
}

inline void PutComponent(json& node, const std::string& key, json fields) {
    json& list = node[key];
    if (!list.is_array()) list = json::array();
    for (auto& c : list)
        if (c.value("type", std::string()) == fields["type"]) {
            c = std::move(fields);
            return;
        }
    list.push_back(std::move(fields));
}

// Writes what the setters changed on a laid-out child back into its entry.
inline void Bake(json& node, const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().localPosition();
    node["pos"] = {p.x, p.y, p.z};
    node["rot"] = o.transform().localRotation();
    Tidy(node["pos"]);
    Tidy(node["rot"]);
    const json dumped = engine::ComponentRegistry::Dump(o)["components"];
    for (std::string_view type : kFilled)
        for (std::size_t k = 0; k < dumped.size(); ++k)
            if (json c = dumped[k]; c.value("type", std::string()) == type) {
                c["enabled"] = o.components()[k + 1]->enabled();  // the dump skips the Transform
                Tidy(c);
                if (!node.contains("template"))
                    PutComponent(node, "components", c);
                else
                    PutComponent(node, NestedRootHas(node["template"], type) ? "components" : "addComponents",
                                 c);
            }
}

// Runs the setters of `o` (its own, then those below it) and bakes their children.
inline void Walk(json& node, engine::GameObject& o) {
    for (auto* setter : o.GetComponents<game::SmartSetter>()) {
        setter->Layout();
        if (!node.contains("children")) continue;
        auto& children = node["children"];
        for (std::size_t i = 0; i < children.size() && i < o.children().size(); ++i)
            Bake(children[i], *o.children()[i]);
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        auto& list = *it;
        list.erase(std::remove_if(list.begin(), list.end(), IsSetter), list.end());
    }
    if (!node.contains("children") || node.contains("template")) return;
    auto& children = node["children"];
    for (std::size_t i = 0; i < children.size() && i < o.children().size(); ++i)
        Walk(children[i], *o.children()[i]);
}

}  // namespace levelbake

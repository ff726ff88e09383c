// Bakes levels: loads each level template, runs the layout of every setter in it (line, grid,
// circle, fan, doors), and writes the template back laid out, with the setters taken out.
//
//   level-builder Level/Level12 [Level/Level13 ...]
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "game/mechanics/SmartSetter.hpp"

namespace {

using nlohmann::json;

// Components the setters fill in; their values go into the baked file.
constexpr std::string_view kFilled[] = {"AutoMove", "AutoRotation"};

// Float noise of single precision (0.6000000238) would make every baked file unreadable.
void Tidy(json& j) {
    if (j.is_number_float()) {
        j = std::round(j.get<double>() * 1e5) / 1e5;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) Tidy(v);
    }
}

bool IsSetter(const json& component) {
    return component.value("type", std::string()).rfind("SmartSet", 0) == 0;
}

bool NestedRootHas(const std::string& templatePath, std::string_view type) {
    engine::GameObject* o = engine::Templates::Instantiate(templatePath);
    if (!o) return false;
    bool has = false;
    for (const auto& c : o->components()) has = has || c->TypeName() == type;
    engine::Destroy(o);
    return has;
}

void PutComponent(json& node, const std::string& key, json fields) {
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
void Bake(json& node, const engine::GameObject& o) {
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
void Walk(json& node, engine::GameObject& o) {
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

int BakeLevel(const std::string& path) {
    const auto file = engine::Resources::Root() / (path + ".prefab.json");
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
        return 1;
    }
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), e.what());
        return 1;
    }
    std::string error;
    if (!engine::Templates::Load(path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::GameObject* level = engine::Templates::Instantiate(path);
    if (!level) return 1;
    Walk(doc, *level);
    std::ofstream out(file);
    out << doc.dump(1) << "\n";
    std::printf("baked %s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: level-builder Level/LevelN [...]\n");
        return 2;
    }
    engine::SetConsoleLogLevel(spdlog::level::warn);
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        engine::Engine e;  // a fresh engine per level, so no template stays cached between files
        failures += BakeLevel(argv[i]);
    }
    return failures == 0 ? 0 : 1;
}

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

#include "LevelBake.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"

namespace {

using nlohmann::json;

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
    levelbake::Walk(doc, *level);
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

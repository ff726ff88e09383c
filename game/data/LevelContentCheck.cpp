// The game's part of --check-content: the level table reads, its rows run from level 1 without
// gaps, and every level it names loads and can be played (a target inside the play field and a
// cannon to shoot at it).
#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/ContentCheck.hpp"
#include "engine/resources/TemplateDescription.hpp"
#include "engine/resources/Templates.hpp"
#include "game/data/DataGroup.hpp"

namespace game {

namespace {

// Where bullets fly (a piece below -16.8 already counts as cleared).
constexpr float kFieldX = 15, kFieldBottom = -16.8f, kFieldTop = 18;

struct Place {
    float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
    Place Then(const engine::ObjectDescription& o) const {
        const float r = rot * 3.14159265f / 180;
        const float lx = o.pos.x * sx, ly = o.pos.y * sy;
        return {x + lx * std::cos(r) - ly * std::sin(r), y + lx * std::sin(r) + ly * std::cos(r), rot + o.rot,
                sx * o.scale.x, sy * o.scale.y};
    }
};

bool Has(const engine::ObjectDescription& o, const char* type) {
    for (const auto& c : o.components)
        if (c.type && c.type->name == type) return true;
    return false;
}

// Objects below `o` carrying `type`, with where they stand.
void Find(const engine::ObjectDescription& o, const Place& at, const char* type,
          std::vector<std::pair<const engine::ObjectDescription*, Place>>& out) {
    for (const auto& ch : o.children) {
        const Place p = at.Then(ch);
        if (Has(ch, type)) out.push_back({&ch, p});
        Find(ch, p, type, out);
    }
}

const engine::ObjectDescription* Child(const engine::ObjectDescription& o, const char* name) {
    for (const auto& ch : o.children)
        if (ch.name == name) return &ch;
    return nullptr;
}

void CheckLevel(const engine::ObjectDescription& root, const std::string& where,
                std::vector<std::string>& errors) {
    if (!Has(root, "LevelConfig")) errors.push_back(where + ": its root has no LevelConfig");
    const Place origin = Place{}.Then(root);
    std::vector<std::pair<const engine::ObjectDescription*, Place>> targets, cannons;
    if (const auto* t = Child(root, "target")) Find(*t, origin.Then(*t), "PoligonObjAreaData", targets);
    if (const auto* c = Child(root, "cannon")) Find(*c, origin.Then(*c), "Cannon", cannons);
    if (targets.empty())
        errors.push_back(where + ": no target (an object with PoligonObjAreaData under \"target\")");
    if (cannons.empty()) errors.push_back(where + ": no cannon (an object with Cannon under \"cannon\")");
    for (const auto& [o, p] : targets)
        if (!(std::fabs(p.x) <= kFieldX && p.y > kFieldBottom && p.y <= kFieldTop))
            errors.push_back(where + ": target \"" + o->name + "\" at (" + std::to_string(p.x) + ", " +
                             std::to_string(p.y) + ") is outside the play field");
}

void CheckLevels(std::vector<std::string>& errors) {
    DataGroup table;
    if (!table.Load("LevelData", "")) {
        errors.push_back(table.loadError());
        return;
    }
    const int count = table.GetDataCount();
    // Built in place: GCC 12 at -O3 reports moving a temporary string here as out of bounds (a
    // false positive of its string inlining, GCC bug 105651).
    if (count == 0) errors.emplace_back("level table GameConfigData/LevelData.json.txt has no levels");
    for (int level = 1; level <= count; ++level) {
        const std::string where = "level table: level " + std::to_string(level);
        const DataOneLine* row = table.GetData(100000 + level);
        if (!row) {
            errors.push_back(where + " has no row (\"MAIN_KEY\" " + std::to_string(100000 + level) +
                             "); levels run from 100001 without gaps");
            continue;
        }
        const std::string path = row->GetString("filePath");
        std::string error;
        const engine::TemplateDescription* d = path.empty() ? nullptr : engine::Templates::Load(path, &error);
        if (!d)
            errors.push_back(where + ": " + (path.empty() ? std::string("no \"filePath\"") : error));
        else
            CheckLevel(d->root, where + " (" + path + ")", errors);
    }
}

const bool g_registered = [] {
    engine::ContentCheck::AddRule(CheckLevels);
    return true;
}();

}  // namespace

}  // namespace game

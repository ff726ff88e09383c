#pragma once
// A template (or scene) file parsed and checked once: everything needed to build its objects again
// and again without touching JSON. Nested templates are already folded in, with their overrides.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Reflection.hpp"

namespace engine {

struct FieldSetting {
    const FieldInfo* field = nullptr;
    // References hold the pre-order index of their target object in the built hierarchy ("#3").
    FieldValue value;
    bool holdsReference = false;
    bool resolved = true;  // reference paths already turned into indices
    std::string place;     // "file: /json/pointer", for errors found while building
};

struct ComponentDescription {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
};

struct ObjectDescription {
    std::string name = "GameObject";
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vec3 pos{};
    float rot = 0;
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

struct TemplateDescription {
    std::string path;  // the resource path it was loaded from
    std::string file;  // the file, relative to the resource root ("Level/Level1.prefab.json")
    // For a template, the one root object; for a scene, a holder whose children are the scene's roots.
    ObjectDescription root;
    bool isScene = false;
    std::size_t objectCount = 0;  // in the built hierarchy (a scene's holder not counted)
};

}  // namespace engine

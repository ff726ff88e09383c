/*
 * Registers the template path as a reflected field of its component.
 */
#include "game/data/TemplatePathData.hpp"

#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(TemplatePathData) {
    type.Field("templatePath", &TemplatePathData::templatePath);
}

}  // namespace game

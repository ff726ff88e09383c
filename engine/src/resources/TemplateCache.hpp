#pragma once
// Internal to engine/resources: the shared template cache and the scene builder.
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/TemplateDescription.hpp"

namespace engine::detail {

// Loads (or finds cached) a template, or a scene when `isScene`; the path has no extension.
std::shared_ptr<const TemplateDescription> LoadCached(std::string_view path, bool isScene,
                                                      std::string& error);

// Builds a scene description's roots in the active scene, then wakes them.
void BuildScene(const TemplateDescription& scene);

}  // namespace engine::detail

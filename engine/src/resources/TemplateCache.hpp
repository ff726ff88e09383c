#pragma once
// Internal to engine/resources: the shared template cache and the scene builder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/TemplateDescription.hpp"

namespace engine::detail {

// Loads (or finds cached) a template, or a scene when `isScene`; the path has no extension.
std::shared_ptr<const TemplateDescription> LoadCached(std::string_view path, bool isScene,
                                                      std::string& error);

// Puts a description (or the error it failed with) loaded elsewhere into the cache, unless the
// path is cached already or the resource root has changed since `root`.
void AdoptCached(std::string_view path, bool isScene, std::shared_ptr<const TemplateDescription> description,
                 std::string error, const std::filesystem::path& root);

// Builds a scene description's roots in the active scene, then wakes them.
void BuildScene(const TemplateDescription& scene);

}  // namespace engine::detail

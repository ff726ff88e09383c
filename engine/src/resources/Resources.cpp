#include "engine/resources/Resources.hpp"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The installed layout beside the executable first (so an installed tree may be moved), then the
// source tree of a build.
fs::path DefaultRoot() {
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        const fs::path installed = (fs::path(base) / SHARDFALL_ASSETS_FROM_BINDIR).lexically_normal();
        SDL_free(base);
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(SHARDFALL_SOURCE_ASSETS);
}

fs::path& RootStorage() {
    static fs::path root = DefaultRoot();
    return root;
}

// True when `inner` (canonical) lies inside `outer` (canonical).
bool Inside(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator on the root
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}
}  // namespace

const fs::path& Resources::Root() {
    return RootStorage();
}

void Resources::SetRoot(fs::path root) {
    RootStorage() = std::move(root);
}

std::optional<fs::path> Resources::Check(std::string_view resourcePath, std::string_view extension,
                                         std::string& error) {
    const std::string shown = std::string(resourcePath) + std::string(extension);
    if (resourcePath.empty()) {
        error = "empty resource path";
        return std::nullopt;
    }
    // A NUL would cut the name short when it reaches the OS.
    if (shown.find('\0') != std::string::npos) {
        error = "resource path \"" + shown + "\" contains a NUL character";
        return std::nullopt;
    }
    const fs::path relative(shown);
    if (relative.is_absolute() || relative.has_root_name() || resourcePath.front() == '/') {
        error = "resource path \"" + shown + "\" is absolute; paths are relative to the resource root";
        return std::nullopt;
    }
    for (const auto& part : relative)
        if (part == "..") {
            error = "resource path \"" + shown + "\" contains \"..\"; paths may not leave the resource root";
            return std::nullopt;
        }
    const fs::path file = Root() / relative;
    // Links may point anywhere; what counts is where the file really is.
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(Root(), ec);
    if (ec) {
        error = "resource root \"" + Root().string() + "\" cannot be read: " + ec.message();
        return std::nullopt;
    }
    const fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec || !Inside(realFile, realRoot)) {
        error = "resource path \"" + shown + "\" leads outside the resource root";
        return std::nullopt;
    }
    return file;
}

std::optional<fs::path> Resources::Resolve(std::string_view resourcePath, std::string_view extension) {
    std::string error;
    auto file = Check(resourcePath, extension, error);
    if (!file) log::Error("Resources: {}", error);
    return file;
}

bool Resources::Exists(std::string_view resourcePath, std::string_view extension) {
    std::string error;
    auto file = Check(resourcePath, extension, error);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> Resources::ReadFile(std::string_view resourcePath, std::string_view extension,
                                               std::string& error) {
    auto file = Check(resourcePath, extension, error);
    if (!file) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        error = "no resource \"" + std::string(resourcePath) + std::string(extension) + "\"";
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "resource \"" + std::string(resourcePath) + std::string(extension) + "\" cannot be read";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    std::string error;
    auto text = ReadFile(resourcePath, ".txt", error);
    if (!text) log::Error("Resources: {}", error);
    return text;
}

}  // namespace engine

#include "SharedModule.hpp"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine::platform {

namespace {

// With a trailing separator; empty when the system cannot say where the executable is.
std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

struct Loaded {
    std::unique_ptr<SharedModule> module;
    std::string error;
};

}  // namespace

const SharedModule* SharedModule::Load(const char* fileName, std::string& error) {
    // Modules stay loaded: their libraries keep static state (and threads) that must not go away
    // under a caller, and a failed load is not retried on every clip.
    static std::mutex mutex;
    static std::map<std::string, Loaded, std::less<>> loaded;
    const std::lock_guard lock(mutex);
    if (auto it = loaded.find(fileName); it != loaded.end()) {
        if (!it->second.module) error = it->second.error;
        return it->second.module.get();
    }
    Loaded& entry = loaded[fileName];
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
        entry.error =
            std::string("the module ") + fileName + " cannot be found: the executable's folder is unknown";
    } else {
        const std::string path = folder + fileName;
        // Local: the module's libraries do not join the symbols every later lookup searches.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            entry.module.reset(new SharedModule(handle, path));
        } else {
            // dlerror() starts with the path most of the time; it is said once.
            const char* raw = dlerror();
            std::string why = raw ? raw : "";
            if (why.starts_with(path + ": ")) why.erase(0, path.size() + 2);
            entry.error =
                "the module " + path + " cannot be loaded: " + (why.empty() ? "unknown error" : why);
        }
    }
    if (!entry.module) error = entry.error;
    return entry.module.get();
}

void* SharedModule::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace engine::platform

#pragma once
// A shared object of the game's own, loaded on first use from the executable's folder (found from
// /proc/self/exe, never from the environment or the working directory), so the libraries behind it
// cost nothing to a run that never needs them.
#include <string>

namespace engine::platform {

class SharedModule {
  public:
    // `<the executable's folder>/<fileName>`, loaded once and kept until the process ends. Null and
    // `error` (which names the path) when it is missing or cannot be loaded.
    static const SharedModule* Load(const char* fileName, std::string& error);

    // An exported symbol's address; null when the module has none.
    void* Symbol(const char* name) const;

    // The table of calls a module hands out through `symbol` for this `version`; null and `error`
    // when the module is missing or was built with another table.
    template <class Table>
    static const Table* LoadTable(const char* fileName, const char* symbol, int version, std::string& error) {
        const SharedModule* module = Load(fileName, error);
        if (!module) return nullptr;
        using TableFn = const Table* (*)(int);
        auto* fn = reinterpret_cast<TableFn>(module->Symbol(symbol));
        const Table* table = fn ? fn(version) : nullptr;
        if (!table) error = "the module " + module->path() + " is from another build";
        return table;
    }
    const std::string& path() const { return path_; }

  private:
    SharedModule(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::string path_;
};

}  // namespace engine::platform

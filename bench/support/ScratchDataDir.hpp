#pragma once
// While alive, saved progress goes to a fresh folder under the system's temporary folder instead of
// the player's; the folder goes with it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/store/KeyValueStore.hpp"

namespace bench {

struct ScratchDataDir {
    ScratchDataDir() {
        std::string d = (std::filesystem::temp_directory_path() / "shardfall-bench-XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        dir = d;
        engine::KeyValueStore::SetDataDir(dir);
    }
    ~ScratchDataDir() {
        engine::KeyValueStore::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    std::filesystem::path dir;
};

}  // namespace bench

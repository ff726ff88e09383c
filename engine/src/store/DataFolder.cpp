#include "engine/store/DataFolder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine::DataFolder {

namespace fs = std::filesystem;

namespace {
constexpr const char* kName = "shardfall";
constexpr const char* kStoreFile = "prefs.sqlite";

bool Absolute(const char* p) {
    return p && p[0] == '/';
}

// SQLite's journal files go before the database they belong to: a store that arrives without its
// journal would lose the last writes.
int MoveOrder(const fs::path& p) {
    const std::string name = p.filename().string();
    const bool journal = name.ends_with("-wal") || name.ends_with("-journal") || name.ends_with("-shm");
    return journal ? 0 : 1;
}
}  // namespace

fs::path For(const char* xdgDataHome, const char* home) {
    if (Absolute(xdgDataHome)) return fs::path(xdgDataHome) / kName;
    if (Absolute(home)) return fs::path(home) / ".local" / "share" / kName;
    return {};
}

fs::path Default() {
    fs::path dir = For(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) {
        if (const passwd* pw = getpwuid(getuid())) dir = For(nullptr, pw->pw_dir);
    }
    return dir;
}

fs::path CarryOverOld(const fs::path& folder) {
    std::error_code ec;
    const fs::path old = folder / kName;
    if (!fs::is_regular_file(old / kStoreFile, ec) || fs::exists(folder / kStoreFile, ec)) return folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(old, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    std::stable_sort(files.begin(), files.end(),
                     [](const fs::path& a, const fs::path& b) { return MoveOrder(a) < MoveOrder(b); });
    // A name taken in the new folder would part a store from its journal: then nothing moves.
    for (const auto& file : files)
        if (fs::exists(folder / file.filename(), ec)) {
            log::Error("store: {} is in the way of the saved progress in {}; using it where it is",
                       (folder / file.filename()).string(), old.string());
            return old;
        }
    std::vector<fs::path> moved;
    for (const auto& file : files) {
        fs::rename(file, folder / file.filename(), ec);
        if (ec) {
            log::Error("store: cannot move the saved progress from {} to {}: {}; using it where it is",
                       old.string(), folder.string(), ec.message());
            // Put back what went ahead, so the store and its journal stay together.
            for (const auto& m : moved) fs::rename(folder / m.filename(), m, ec);
            return old;
        }
        moved.push_back(file);
    }
    fs::remove(old, ec);  // only when empty; anything left stays where it was
    log::Info("store: moved the saved progress from {} to {}", old.string(), folder.string());
    return folder;
}

}  // namespace engine::DataFolder

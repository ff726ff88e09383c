#pragma once
// The persistent key-value store (SQLite): 32-bit ints, 32-bit floats and text under exact keys.
// Every write is committed before it returns. Reads of missing keys (or of another kind) give the
// caller's default.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
  public:
    // Opens (creating if needed) the store file; nullptr with a log line when it cannot be opened.
    // A store that can be read but not written (read-only folder, full disk) opens read-only, with
    // one log line; its writes are refused. A damaged file has what still reads carried over to a
    // fresh store; a file of another schema or a newer version is left untouched and not opened.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    ~KeyValueStore();

    // False (with a log line) when the store refused the write.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // A stored integer outside 32 bits reads as `def`, with a log line.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Runs `writes` as one transaction: all of its writes land, or (when one is refused, or a crash
    // comes first) none. Nested calls join the outer one. False when anything was refused.
    bool WriteTogether(const std::function<void()>& writes);
    bool readOnly() const;

    // The store of the running game: "<data dir>/prefs.sqlite". The data dir is --data-dir, else
    // DataFolder::Default(), with the saves of earlier versions carried over. Opened on first use;
    // reset when the Engine is torn down.
    static KeyValueStore& Default();
    // Sets the data dir (the app's --data-dir); closes an open Default() so the next use opens there.
    static void SetDataDir(std::filesystem::path dir);
    static std::filesystem::path DataDir();

  private:
    KeyValueStore() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

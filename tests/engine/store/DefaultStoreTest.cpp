/*
 * Checks the store that KeyValueStore::Default() hands out: where it lives, when its database
 * closes and how it behaves when its folder is unusable. The tests choose the folder through
 * SetDataDir, which is static state, so the fixture clears it again after each test. Tests that
 * use the store create an Engine first, because the store closes with it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "StoreTestDir.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

using engine::KeyValueStore;
using store_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the setenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DefaultStoreTest : public ::testing::Test {
  protected:
    DefaultStoreTest() { engine::SetConsoleLogLevel(spdlog::level::off); }
    // The body runs before dir_ is destroyed, so the override is cleared before its folder is
    // deleted.
    ~DefaultStoreTest() override { KeyValueStore::SetDataDir({}); }
    TempDir dir_;
};

TEST_F(DefaultStoreTest, LivesInTheDataDirAndClosesWithTheEngine) {
    const fs::path wal = dir_ / "prefs.sqlite-wal";
    {
        engine::Engine e;
        KeyValueStore::SetDataDir(dir_.path());
        EXPECT_EQ(KeyValueStore::DataDir(), dir_.path());
        KeyValueStore::Default().SetInt("level", 4);
        EXPECT_EQ(&KeyValueStore::Default(), &KeyValueStore::Default());
        EXPECT_TRUE(fs::exists(wal));  // open: its log is beside it
    }
    EXPECT_FALSE(fs::exists(wal));  // the last connection closed with the engine
    engine::Engine e;
    // The first engine has closed its store, so this 4 has to come from disk.
    EXPECT_EQ(KeyValueStore::Default().GetInt("level"), 4);
}

TEST_F(DefaultStoreTest, ChangingTheDataDirMovesTheDefaultStore) {
    engine::Engine e;
    KeyValueStore::SetDataDir(dir_ / "one");
    KeyValueStore::Default().SetInt("k", 1);
    KeyValueStore::SetDataDir(dir_ / "two");
    EXPECT_FALSE(KeyValueStore::Default().HasKey("k"));
    EXPECT_TRUE(fs::exists(dir_ / "two/prefs.sqlite"));
}

TEST_F(DefaultStoreTest, WithoutOverrideUsesTheUsersDataHomeWithoutSdlInit) {
    const ScopedEnv xdg("XDG_DATA_HOME", dir_.path().c_str());
    EXPECT_EQ(KeyValueStore::DataDir(), dir_.path() / "shardfall");
}

TEST_F(DefaultStoreTest, UnusableDataDirFallsBackToMemoryAndTheGameGoesOn) {
    engine::Engine e;
    engine::LogCapture log;
    store_test::WriteFile(dir_ / "file", "a file, not a folder");
    // No folder can be made beneath a regular file, whatever the user's permissions.
    KeyValueStore::SetDataDir(dir_ / "file/sub");
    KeyValueStore& s = KeyValueStore::Default();
    s.SetInt("level", 3);
    EXPECT_EQ(s.GetInt("level"), 3);
    EXPECT_TRUE(log.Contains("in memory"));
    EXPECT_EQ(store_test::ReadFile(dir_ / "file"), "a file, not a folder");
}

}  // namespace

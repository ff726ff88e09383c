/*
 * Checks where the game's data folder lies and how saves from an older, doubly nested folder are
 * taken over. The path rule is tested as a table of environment values. The carry-over tests build
 * a store whose last value sits only in its journal, place it in the old or new folder and read
 * the value back, so a database moved without its journal would be noticed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "StoreTestDir.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/DataFolder.hpp"
#include "engine/store/KeyValueStore.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using store_test::TempDir;

namespace {

// A relative value counts as unset for both variables; with neither usable the result is an empty
// path.
TEST(DataFolderTest, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/shardfall"},
        {nullptr, "/home/p", "/home/p/.local/share/shardfall"},
        {"", "/home/p", "/home/p/.local/share/shardfall"},  // empty: never the filesystem root
        {"relative/dir", "/home/p", "/home/p/.local/share/shardfall"},
        {"", "", ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::DataFolder::For(c.xdg, c.home), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

class DataFolderCarryTest : public ::testing::Test {
  protected:
    DataFolderCarryTest() { engine::SetConsoleLogLevel(spdlog::level::off); }
    // Puts back the process-wide state, as later tests in the same process would otherwise inherit
    // the data folder and the variable.
    ~DataFolderCarryTest() override {
        KeyValueStore::SetDataDir({});
        old_ ? setenv("XDG_DATA_HOME", old_->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    }
    // Leaves in `folder` the files of a store that was killed with "level" = `level` still in its
    // journal, the way an earlier version could leave them.
    void CrashedStoreIn(const fs::path& folder, int level) {
        // Declared before the store, so the store closes before its folder is removed.
        const TempDir live;
        auto store = KeyValueStore::Open(live / "prefs.sqlite");
        ASSERT_TRUE(store);
        store->SetInt("level", level);
        // The files must be copied while the store is open, because SQLite normally folds the
        // journal into the database and deletes it when the last connection closes.
        ASSERT_TRUE(fs::exists(live / "prefs.sqlite-wal"));
        fs::create_directories(folder);
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
            fs::copy_file(live / name, folder / name, fs::copy_options::overwrite_existing);
    }
    std::optional<std::string> old_ = std::getenv("XDG_DATA_HOME")
                                          ? std::optional<std::string>(std::getenv("XDG_DATA_HOME"))
                                          : std::nullopt;
    TempDir dir_;
};

TEST_F(DataFolderCarryTest, SavesInTheDoubledFolderAreMovedUpWithTheirJournalAndStillRead) {
    CrashedStoreIn(dir_ / "shardfall/shardfall", 3);
    // Must come before the engine is built, which picks its data folder on construction.
    setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    engine::Engine e;
    EXPECT_EQ(KeyValueStore::DataDir(), dir_ / "shardfall");
    EXPECT_EQ(KeyValueStore::Default().GetInt("level"), 3);
    EXPECT_FALSE(fs::exists(dir_ / "shardfall/shardfall"));
}

TEST_F(DataFolderCarryTest, SavesAlreadyInTheNewFolderWinAndTheOldOnesAreLeftAlone) {
    CrashedStoreIn(dir_ / "shardfall", 5);
    CrashedStoreIn(dir_ / "shardfall/shardfall", 3);
    EXPECT_EQ(engine::DataFolder::CarryOverOld(dir_ / "shardfall"), dir_ / "shardfall");
    EXPECT_TRUE(fs::exists(dir_ / "shardfall/shardfall/prefs.sqlite-wal"));
    auto store = KeyValueStore::Open(dir_ / "shardfall/prefs.sqlite");
    EXPECT_EQ(store->GetInt("level"), 5);
}

TEST_F(DataFolderCarryTest, AJournalNameTakenInTheNewFolderLeavesTheSavesWhereTheyAre) {
    CrashedStoreIn(dir_ / "shardfall/shardfall", 3);
    // A folder blocks the journal's name. Moving the database alone would lose the level, so
    // neither file may move.
    fs::create_directories(dir_ / "shardfall/prefs.sqlite-wal");
    const fs::path used = engine::DataFolder::CarryOverOld(dir_ / "shardfall");
    EXPECT_EQ(used, dir_ / "shardfall/shardfall");
    EXPECT_EQ(KeyValueStore::Open(used / "prefs.sqlite")->GetInt("level"), 3);
}

TEST_F(DataFolderCarryTest, WhenTheMoveFailsTheSavesAreUsedWhereTheyAre) {
    // Root ignores the missing write permission, so the move would not fail.
    if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    CrashedStoreIn(dir_ / "shardfall/shardfall", 3);
    fs::permissions(dir_ / "shardfall", fs::perms::owner_write, fs::perm_options::remove);
    const fs::path used = engine::DataFolder::CarryOverOld(dir_ / "shardfall");
    // Write permission returns before the checks, so that the temporary folder can be cleared even
    // if one fails.
    fs::permissions(dir_ / "shardfall", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(used, dir_ / "shardfall/shardfall");
    EXPECT_EQ(KeyValueStore::Open(used / "prefs.sqlite")->GetInt("level"), 3);
}

}  // namespace

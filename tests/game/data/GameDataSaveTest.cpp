/*
 * Checks how saved values are laid out in the key-value store and what a read gives when nothing
 * usable is there. Values go in through GameDataSave; some tests then read the SQLite file
 * directly, which pins the key names and text forms that existing saves depend on. Each test
 * starts with an empty store folder. The last test takes away write access to show that failed
 * saves are reported and do not change what is read back.
 */
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "FrameworkDataFixture.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/data/GameDataSave.hpp"

using namespace game;

namespace {

class GameDataSaveTest : public FrameworkDataTest {
  protected:
    // Reads a stored value straight from the SQLite file, as another program would.
    std::optional<std::string> Raw(const std::string& key) {
        sqlite3* db = nullptr;
        const std::string file = (dataDir() / "prefs.sqlite").string();
        // SQLite can hand back a handle even when opening fails, so it is closed on this path as
        // well.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return std::nullopt;
        }
        sqlite3_stmt* st = nullptr;
        std::optional<std::string> out;
        // The casts let the comparison and the result work as text whatever type the store used
        // for the columns.
        sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM kv WHERE CAST(key AS TEXT) = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement and is gone after finalize, so it is copied into the
        // string first. No matching row leaves `out` empty.
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

// The type name is added to the key, so "TipedBurst" is stored as "TipedBurstBool" and nothing
// appears under the bare name.
TEST_F(GameDataSaveTest, BooleanIsTheTextTrueUnderTheBoolKey) {
    EXPECT_FALSE(GameDataSave::GetBool("TipedBurst", false));
    GameDataSave::SetBool("TipedBurst", true);
    EXPECT_EQ(Raw("TipedBurstBool"), "True");
    EXPECT_EQ(Raw("TipedBurst"), std::nullopt);
    EXPECT_TRUE(GameDataSave::GetBool("TipedBurst", false));
    GameDataSave::SetBool("IsMuteSoundEffct", false);
    EXPECT_EQ(Raw("IsMuteSoundEffctBool"), "False");
    // The default is the opposite of the stored value, so a false result can only come from the
    // store.
    EXPECT_FALSE(GameDataSave::GetBool("IsMuteSoundEffct", true));
}

// Matching is exact, including case and spaces. Trying both defaults shows that the text was
// ignored and not read as one fixed value.
TEST_F(GameDataSaveTest, OtherBooleanTextGivesTheCallersDefault) {
    for (const char* text : {"true", "TRUE", " True", "1", "yes", ""}) {
        engine::KeyValueStore::Default().SetString("flagBool", text);
        EXPECT_TRUE(GameDataSave::GetBool("flag", true)) << '"' << text << '"';
        EXPECT_FALSE(GameDataSave::GetBool("flag", false)) << '"' << text << '"';
    }
}

// A missing key gives the caller's default where one is passed and zeros or an empty string
// otherwise.
TEST_F(GameDataSaveTest, FreshInstallDefaults) {
    EXPECT_EQ(GameDataSave::GetInt("level", 1), 1);
    EXPECT_EQ(GameDataSave::GetInt("levelClearTime", 0), 0);
    EXPECT_EQ(GameDataSave::GetFloat("f"), 0.0f);
    EXPECT_EQ(GameDataSave::GetString("s"), "");
    EXPECT_EQ(GameDataSave::GetVector2("v"), engine::Vec2(0, 0));
    EXPECT_EQ(GameDataSave::GetVector3("v"), engine::Vec3(0, 0, 0));
    EXPECT_EQ(GameDataSave::GetQuaternion("q"), (Quaternion{0, 0, 0, 0}));  // not the identity
    GameDataSave::SetInt("level", 4);
    EXPECT_EQ(GameDataSave::GetInt("level", 1), 4);
}

// The count sits under the name plus type, and the elements under that key plus their index: {5,
// 6} gives "scoreIntArray" = 2, "scoreIntArray0" = 5 and "scoreIntArray1" = 6.
TEST_F(GameDataSaveTest, ArraysOccupyIndexedKeysAndACountKey) {
    GameDataSave::SetIntArray("score", {5, 6});
    EXPECT_EQ(Raw("scoreIntArray0"), "5");
    EXPECT_EQ(Raw("scoreIntArray1"), "6");
    EXPECT_EQ(Raw("scoreIntArray"), "2");
    EXPECT_EQ(GameDataSave::GetIntArray("score"), (std::vector<int>{5, 6}));

    // A shorter array leaves the old tail in the store, unread.
    GameDataSave::SetIntArray("seq", {5, 6, 7});
    // Overwrites index 0 and sets the count to 1. Readers go by the count, so the old 6 and 7
    // remain stored but are not returned.
    GameDataSave::SetIntArray("seq", {9});
    EXPECT_EQ(GameDataSave::GetIntArray("seq"), (std::vector<int>{9}));
    EXPECT_EQ(Raw("seqIntArray1"), "6");
    EXPECT_EQ(Raw("seqIntArray2"), "7");

    GameDataSave::SetFloatArray("w", {0.5f, 1.5f});
    EXPECT_EQ(GameDataSave::GetFloatArray("w"), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(Raw("wFloatArray"), "2");
    GameDataSave::SetStringArray("names", {"a", "b"});
    EXPECT_EQ(Raw("namesStringArray1"), "b");
    EXPECT_EQ(GameDataSave::GetStringArray("names"), (std::vector<std::string>{"a", "b"}));
}

// A reader cannot tell an empty array from one that was not saved, or from a saved {0}: all read
// as one neutral element.
TEST_F(GameDataSaveTest, ArrayNeverSavedOrEmptyReadsAsOneNeutralElement) {
    EXPECT_EQ(GameDataSave::GetIntArray("none"), (std::vector<int>{0}));
    EXPECT_EQ(GameDataSave::GetFloatArray("none"), (std::vector<float>{0.0f}));
    EXPECT_EQ(GameDataSave::GetStringArray("none"), (std::vector<std::string>{""}));
    GameDataSave::SetIntArray("empty", {});
    EXPECT_EQ(GameDataSave::GetIntArray("empty"), (std::vector<int>{0}));
    // Writes the count key directly; a negative count is treated like zero and not used as a size.
    engine::KeyValueStore::Default().SetInt("negIntArray", -3);
    EXPECT_EQ(GameDataSave::GetIntArray("neg"), (std::vector<int>{0}));
}

TEST_F(GameDataSaveTest, VectorsSpreadOverComponentKeys) {
    GameDataSave::SetVector2("p", {1, 2});
    // Same name as the Vector2 above. The type is part of each component key, so neither
    // overwrites the other.
    GameDataSave::SetVector3("p", {3, 4, 5});
    GameDataSave::SetQuaternion("r", {0, 0, 0.5f, 1});
    // Components are stored as floating point, so a whole number reads back as "2.0".
    EXPECT_EQ(Raw("pVector2Y"), "2.0");
    EXPECT_EQ(Raw("pVector3Z"), "5.0");
    EXPECT_EQ(Raw("rQuaternionW"), "1.0");
    EXPECT_EQ(GameDataSave::GetVector2("p"), engine::Vec2(1, 2));
    EXPECT_EQ(GameDataSave::GetVector3("p"), engine::Vec3(3, 4, 5));
    EXPECT_EQ(GameDataSave::GetQuaternion("r"), (Quaternion{0, 0, 0.5f, 1}));
}

}  // namespace

namespace {
TEST_F(GameDataSaveTest, ARefusedWriteReachesTheCallerAndThePlayGoesOnFromTheSave) {
    GameDataSave::SetInt("level", 3);
    engine::KeyValueStore::SetDataDir({});  // closes the store
    // Reopening matters because a file handle already open for writing would keep working after
    // the permissions change.
    engine::KeyValueStore::SetDataDir(dataDir());
    namespace fs = std::filesystem;
    // The folder is made read-only too, since SQLite creates its journal files next to the
    // database.
    fs::permissions(dataDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    fs::permissions(dataDir() / "prefs.sqlite", fs::perms::owner_read | fs::perms::others_read);
    // File access as an unprivileged user, so the permissions count when the tests run as root.
    const int group = setfsgid(geteuid() == 0 ? 65534 : getegid());
    // Both calls return the previous id, kept for restoring. They affect file access checks alone,
    // so the process keeps its other rights.
    const int user = setfsuid(geteuid() == 0 ? 65534 : geteuid());
    EXPECT_EQ(GameDataSave::GetInt("level", 1), 3);
    EXPECT_FALSE(GameDataSave::SetInt("level", 4));
    EXPECT_FALSE(GameDataSave::SetIntArray("a", {1, 2}));
    EXPECT_FALSE(GameDataSave::SetBool("TipedBurst", true));
    // The lambda ignores the result of its own SetInt, so the failure has to come back from
    // SaveTogether itself.
    EXPECT_FALSE(GameDataSave::SaveTogether([] { GameDataSave::SetInt("levelClearTime", 1); }));
    // Still 3: the refused 4 was not kept in memory either, so play and save agree.
    EXPECT_EQ(GameDataSave::GetInt("level", 1), 3);
    // Closes the store while still unprivileged, so the handle opened under these limits does not
    // outlive them.
    engine::KeyValueStore::SetDataDir({});
    setfsuid(user);
    setfsgid(group);
    // Without write access to the folder, the fixture could not delete it afterwards.
    fs::permissions(dataDir(), fs::perms::owner_all);
    fs::permissions(dataDir() / "prefs.sqlite", fs::perms::owner_read | fs::perms::owner_write);
}
}  // namespace

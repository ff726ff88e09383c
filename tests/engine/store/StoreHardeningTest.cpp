// Stores that cannot be written, damaged or foreign files, values beyond 32 bits and writes that
// must land together.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <stdexcept>

#include "StoreTestDir.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "support/EngineTest.hpp"

using engine::KeyValueStore;
using store_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs SQL over its own connection, past KeyValueStore, to build files and rows that the store's
// own setters would not produce. ASSERT only leaves this function, so after a failed open the
// calling test carries on.
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// File access as an unprivileged user on this thread, so permissions count even when the tests
// run as root.
class AsNobody {
  public:
    // Both calls return the previous id, which is what the destructor puts back. Leaving user 0
    // also makes Linux drop root's right to bypass permission bits. Without root the current ids
    // are passed in and nothing changes.
    AsNobody()
        : oldGroup_(setfsgid(geteuid() == 0 ? 65534 : getegid())),
          old_(setfsuid(geteuid() == 0 ? 65534 : geteuid())) {}
    ~AsNobody() {
        setfsuid(old_);
        setfsgid(oldGroup_);
    }

  private:
    int oldGroup_, old_;
};

class StoreHardeningTest : public EngineTest {
  protected:
    TempDir dir_;
    fs::path file_ = dir_ / "prefs.sqlite";
};

TEST_F(StoreHardeningTest, ReadOnlyFolderKeepsTheSaveReadableAndRefusesWritesOnce) {
    {
        auto s = KeyValueStore::Open(file_);
        ASSERT_TRUE(s);
        s->SetInt("level", 3);
    }
    // The folder is locked as well as the file, because SQLite creates its log files there. The
    // bits for others matter when the tests run as root, since AsNobody then reaches the folder as
    // a stranger.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::others_read);
    const std::string before = store_test::ReadFile(file_);
    {
        // Declared before the store, so the store is also closed while access is still restricted.
        AsNobody nobody;
        auto s = KeyValueStore::Open(file_);
        ASSERT_TRUE(s) << "a readable save must open: " << ::testing::PrintToString(log_.lines());
        EXPECT_TRUE(s->readOnly());
        EXPECT_EQ(s->GetInt("level", 1), 3);
        EXPECT_EQ(log_.Count("progress cannot be saved"), 1u);
        EXPECT_FALSE(s->SetInt("level", 4));
        EXPECT_FALSE(s->SetString("x", "y"));
        // A group of writes must report the refusal too, not just single ones. The three refused
        // calls share one log line.
        EXPECT_FALSE(s->WriteTogether([&] { s->SetInt("level", 5); }));
        EXPECT_EQ(s->GetInt("level", 1), 3);
        EXPECT_EQ(log_.Count("is read-only this session"), 1u) << "refused writes are told once";
    }
    EXPECT_EQ(store_test::ReadFile(file_), before);
    // Deleting a file needs write access to its folder, so without this TempDir could not clean
    // up.
    fs::permissions(dir_.path(), fs::perms::owner_all);
}

TEST_F(StoreHardeningTest, DamagedFileGivesUpWhatStillReadsToTheFreshStore) {
    {
        auto s = KeyValueStore::Open(file_);
        ASSERT_TRUE(s);
        s->SetInt("level", 3);
        s->SetString("TipedBurstBool", "True");
        // 200 rows of 400 bytes fill about 80,000 bytes, or many pages. Keys from pad1000 to
        // pad1199 have equal length, so they sort in numeric order.
        for (int i = 0; i < 200; ++i) s->SetString("pad" + std::to_string(1000 + i), std::string(400, 'p'));
    }
    // Spoil the last page: a leaf far from "level".
    std::string bytes = store_test::ReadFile(file_);
    // More than two pages, so spoiling the last one leaves the first page intact.
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = bytes.size() - 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5);
    store_test::WriteFile(file_, bytes);

    // Unlike a file with nothing readable in it, this one yields rows: they are copied into the
    // fresh store, one log line says so, and the damaged original is still set aside.
    auto s = KeyValueStore::Open(file_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("level", 1), 3);
    EXPECT_EQ(s->GetString("TipedBurstBool"), "True");
    EXPECT_TRUE(s->HasKey("pad1000"));
    EXPECT_EQ(log_.Count("carried the"), 1u);
    bool aside = false;
    for (auto& e : fs::directory_iterator(dir_.path()))
        aside = aside || e.path().filename().string().starts_with("prefs.sqlite.corrupt-");
    EXPECT_TRUE(aside) << "the damaged file is kept";
}

TEST_F(StoreHardeningTest, ForeignOrNewerDatabaseIsLeftUntouched) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // Each case departs in its own way: a user_version of 2, a fourth column in kv, or a table
    // that is not kv at all.
    const Case cases[] = {
        {"newer version",
         "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
         "WITHOUT ROWID; PRAGMA user_version=2;"},
        {"extra column",
         "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, note);"},
        {"another table", "CREATE TABLE scores(name TEXT, points INTEGER);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        Exec(file_, c.sql);
        const std::string before = store_test::ReadFile(file_);
        log_.Clear();
        EXPECT_FALSE(KeyValueStore::Open(file_));
        EXPECT_EQ(log_.Count("is not a store of this game"), 1u);
        // Switching to WAL rewrites bytes in the SQLite header, so this comparison would catch
        // even that.
        EXPECT_EQ(store_test::ReadFile(file_), before) << "not switched to WAL, not changed";
        EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-wal"));
    }
}

TEST_F(StoreHardeningTest, IntegersBeyond32BitsReadAsTheDefaultWithALogLine) {
    { ASSERT_TRUE(KeyValueStore::Open(file_)); }
    // 8589934593 is 2^33 + 1, so cutting it to 32 bits would give 1 instead of the default 42. The
    // keys are cast because SQLite never treats text and a blob as equal. Reading -7 from the
    // second row shows that rows inserted this way are found.
    Exec(file_, "INSERT INTO kv VALUES(CAST('big' AS BLOB), 1, 8589934593), (CAST('ok' AS BLOB), 1, -7)");
    auto s = KeyValueStore::Open(file_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("big", 42), 42);
    EXPECT_EQ(log_.Count("beyond a 32-bit integer"), 1u);
    EXPECT_EQ(s->GetInt("ok", 42), -7);
}

TEST_F(StoreHardeningTest, WritesTogetherLandAllOrNone) {
    auto s = KeyValueStore::Open(file_);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->WriteTogether([&] {
        s->SetInt("a", 1);
        EXPECT_TRUE(s->WriteTogether([&] { s->SetInt("b", 2); }));  // joins the outer one
    }));
    EXPECT_EQ(s->GetInt("a"), 1);
    EXPECT_EQ(s->GetInt("b"), 2);
    // The exception must reach the caller, and the write of 10 made before it must be undone.
    EXPECT_THROW(s->WriteTogether([&] {
        s->SetInt("a", 10);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(s->GetInt("a"), 1) << "rolled back";
    // This would fail if the interrupted group had left its transaction open.
    EXPECT_TRUE(s->SetInt("a", 3)) << "usable afterwards";
}

}  // namespace

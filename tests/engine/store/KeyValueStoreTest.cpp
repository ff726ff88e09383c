/*
 * Exercises KeyValueStore on real SQLite files in a temporary folder: typed values and defaults,
 * deletes, two stores on one file, and what Open does with files that are empty, damaged or
 * impossible to open. Several tests write through one store, let the scope close it and open the
 * same path again, so that the answers come from disk. Log output is part of what is checked:
 * ordinary use must stay silent, and replacing a broken file must leave exactly one line.
 */
#include "engine/store/KeyValueStore.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "StoreTestDir.hpp"
#include "support/EngineTest.hpp"

using engine::KeyValueStore;
using store_test::TempDir;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public EngineTest {
  protected:
    std::unique_ptr<KeyValueStore> OpenStore() {
        auto s = KeyValueStore::Open(file_);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return one.
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Files in the temp dir whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
        return out;
    }

    // Must be declared before file_, whose initialiser uses it.
    TempDir dir_;
    fs::path file_ = dir_ / "prefs.sqlite";
};

using Value = std::variant<std::int32_t, float, std::string>;

// The alternative held by value decides which setter and getter the tests use for the key.
struct Entry {
    std::string key;
    Value value;
};

// Keys that differ only in case, spacing or bytes stay distinct; SQL in a key is just a key.
const std::vector<Entry> kEntries = {
    {"level", std::int32_t{7}},
    {"Level", std::int32_t{8}},
    {"level ", std::int32_t{9}},
    {"", std::string("empty key")},
    {std::string("nul\0key", 7), std::string("nul\0value", 9)},
    {std::string("nul"), std::string("prefix of the nul key")},
    {"min", std::numeric_limits<std::int32_t>::min()},
    {"max", std::numeric_limits<std::int32_t>::max()},
    {"pi", 3.14159274f},
    {"tiny", std::numeric_limits<float>::denorm_min()},
    {"inf", -std::numeric_limits<float>::infinity()},
    {"text", std::string("h\xC3\xA9llo \xE2\x9C\x93")},
    {"emptyText", std::string()},
    {"big", std::string(200000, 'x')},
    {"'); DROP TABLE kv; --", std::string("still here")},
};

// The fallback values passed here occur nowhere in kEntries, so a failed lookup cannot pass for a
// hit. For example, "emptyText" must give "" and not "default". Keys are compared by full length:
// the 7-byte key that starts with "nul" and a zero byte must not be confused with the 3-byte
// "nul".
void ExpectEntries(const KeyValueStore& s) {
    for (const auto& e : kEntries) {
        SCOPED_TRACE("key \"" + e.key + "\"");
        EXPECT_TRUE(s.HasKey(e.key));
        if (auto* i = std::get_if<std::int32_t>(&e.value)) {
            EXPECT_EQ(s.GetInt(e.key, -1), *i);
        } else if (auto* f = std::get_if<float>(&e.value)) {
            EXPECT_EQ(s.GetFloat(e.key, -1), *f);
        } else {
            EXPECT_EQ(s.GetString(e.key, "default"), std::get<std::string>(e.value));
        }
    }
}

TEST_F(KeyValueStoreTest, ValuesRoundTripAndSurviveReopen) {
    {
        auto s = OpenStore();
        for (const auto& e : kEntries) {
            if (auto* i = std::get_if<std::int32_t>(&e.value)) s->SetInt(e.key, *i);
            if (auto* f = std::get_if<float>(&e.value)) s->SetFloat(e.key, *f);
            if (auto* t = std::get_if<std::string>(&e.value)) s->SetString(e.key, *t);
        }
        ExpectEntries(*s);
        // Kept out of kEntries because NaN is unequal to itself, so EXPECT_EQ would fail even on a
        // correct round trip.
        s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    auto s = OpenStore();
    ExpectEntries(*s);
    EXPECT_TRUE(std::isnan(s->GetFloat("nan", 1)));
    EXPECT_FALSE(s->HasKey("LEVEL"));
    EXPECT_EQ(log_.lines(), std::vector<std::string>{});
}

TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    auto s = OpenStore();
    EXPECT_EQ(s->GetInt("level", 1), 1);
    EXPECT_EQ(s->GetInt("level"), 0);
    EXPECT_EQ(s->GetFloat("f"), 0.0f);
    EXPECT_EQ(s->GetString("t"), "");
    EXPECT_FALSE(s->HasKey("level"));

    // Kinds are not converted: the text "5" does not read as a number, and the integer 5 does not
    // read as the float 5.
    s->SetString("n", "5");
    s->SetInt("i", 5);
    s->SetFloat("f", 5);
    EXPECT_EQ(s->GetInt("n", -1), -1);
    EXPECT_EQ(s->GetFloat("n", -1), -1);
    EXPECT_EQ(s->GetString("i", "d"), "d");
    EXPECT_EQ(s->GetFloat("i", -1), -1);
    EXPECT_EQ(s->GetInt("f", -1), -1);

    // A write of another kind replaces the value and its kind.
    s->SetString("i", "now text");
    EXPECT_EQ(s->GetInt("i", -1), -1);
    EXPECT_EQ(s->GetString("i"), "now text");
}

TEST_F(KeyValueStoreTest, DeletesAreCommitted) {
    {
        auto s = OpenStore();
        for (const char* k : {"a", "b", "c"}) s->SetInt(k, 1);
        s->DeleteKey("b");
        // Deleting a key that does not exist must do no harm to the others.
        s->DeleteKey("never written");
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_TRUE(s->HasKey("a"));
    }
    {
        auto s = OpenStore();
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_EQ(s->GetInt("c"), 1);
        s->DeleteAll();
    }
    auto s = OpenStore();
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("c"));
    // An emptied store must still accept writes.
    s->SetInt("a", 2);
    EXPECT_EQ(s->GetInt("a"), 2);
}

// Both stores stay open throughout, so each read has to pick up what the other has just committed,
// including a change of kind from integer to text.
TEST_F(KeyValueStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    auto a = OpenStore();
    auto b = OpenStore();
    a->SetInt("k", 1);
    EXPECT_EQ(b->GetInt("k"), 1);
    b->SetString("k", "b");
    EXPECT_EQ(a->GetString("k"), "b");
}

// A database with enough rows to span several pages, written and closed.
std::string ValidDatabaseBytes(const fs::path& file) {
    {
        // The inner scope closes the store before the file is read. Closing the last connection
        // makes SQLite fold its write-ahead log into the main file, so the bytes returned are
        // complete on their own.
        auto s = KeyValueStore::Open(file);
        for (int i = 0; i < 16; ++i) s->SetString("key" + std::to_string(i), std::string(1000, 'v'));
    }
    std::string bytes = store_test::ReadFile(file);
    fs::remove(file);
    return bytes;
}

TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string valid = ValidDatabaseBytes(file_);
    // More than three pages of 4096 bytes are needed so that the truncated case cuts into the
    // second page and the scribbled case spoils several pages.
    ASSERT_GT(valid.size(), 4096u * 3);
    std::string scribbled = valid;
    // Starts after the first page, so the SQLite header survives and the damage lies further in.
    // The pattern is the same on every run; the first byte written is 4096 * 131 % 251 = 189.
    for (std::size_t i = 4096; i < scribbled.size(); ++i) scribbled[i] = static_cast<char>(i * 131 % 251);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database", "these are the player's notes, not a database\n"},
        {"header only", valid.substr(0, 100)},
        {"truncated", valid.substr(0, 4096 + 1000)},
        {"pages scribbled", scribbled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the database, its side files and the copy set aside by the previous case;
        // otherwise the count of one below would be wrong. The names are collected first, so
        // nothing is removed during the directory walk.
        for (const auto& p : FilesStartingWith("prefs.sqlite")) fs::remove(p);
        store_test::WriteFile(file_, c.bytes);
        log_.Clear();

        auto s = KeyValueStore::Open(file_);
        ASSERT_NE(s, nullptr);
        // The valid database had this key, so its absence shows that the store really started
        // afresh.
        EXPECT_FALSE(s->HasKey("key1"));
        s->SetInt("fresh", 1);
        EXPECT_EQ(s->GetInt("fresh"), 1);

        const auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The broken file is kept byte for byte under its new name.
        EXPECT_EQ(store_test::ReadFile(aside[0]), c.bytes);
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_TRUE(log_.Contains(file_.string()));
        EXPECT_TRUE(log_.Contains(aside[0].string()));
    }
}

TEST_F(KeyValueStoreTest, StaleJournalIsMovedAsideWithItsFile) {
    store_test::WriteFile(file_, "garbage");
    const std::string wal = "a write-ahead log that belonged to the broken file";
    store_test::WriteFile(fs::path(file_.string() + "-wal"), wal);

    auto s = KeyValueStore::Open(file_);
    ASSERT_NE(s, nullptr);
    const auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
    // Two files are expected, the database and its log. SQLite pairs them by name, so a log left
    // behind would end up beside the fresh database.
    ASSERT_EQ(aside.size(), 2u) << testing::PrintToString(log_.lines());
    bool walMoved = false;
    for (const auto& p : aside) walMoved |= p.string().ends_with("-wal") && store_test::ReadFile(p) == wal;
    EXPECT_TRUE(walMoved);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStoreNotCorruption) {
    // SQLite treats a zero-length file as a new, empty database.
    store_test::WriteFile(file_, "");
    auto s = OpenStore();
    s->SetInt("a", 1);
    EXPECT_EQ(s->GetInt("a"), 1);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.corrupt-").empty());
    EXPECT_EQ(log_.lines(), std::vector<std::string>{});
}

TEST_F(KeyValueStoreTest, PathThatCannotBeADatabaseIsLeftAlone) {
    // A folder stands where the file should be. Open must return null and log the path, without
    // renaming the folder as it would a broken file.
    fs::create_directories(file_ / "inside");
    EXPECT_EQ(KeyValueStore::Open(file_), nullptr);
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.corrupt-").empty());
    EXPECT_TRUE(log_.Contains(file_.string()));
}

TEST_F(KeyValueStoreTest, OpenCreatesMissingFolders) {
    auto s = KeyValueStore::Open(dir_ / "a/b/prefs.sqlite");
    ASSERT_NE(s, nullptr);
    s->SetInt("k", 1);
    EXPECT_TRUE(fs::exists(dir_ / "a/b/prefs.sqlite"));
}

// A file named like SQLite's in-memory database is still a file on disk.
TEST_F(KeyValueStoreTest, SpecialNamesAreFiles) {
    const fs::path old = fs::current_path();
    // The relative name below resolves against the working directory, so the file lands in the
    // temp folder.
    fs::current_path(dir_.path());
    {
        auto s = KeyValueStore::Open(":memory:");
        ASSERT_NE(s, nullptr);
        s->SetInt("k", 3);
    }
    // The first store is closed by now. A true in-memory database would have vanished with it and
    // given 0.
    EXPECT_EQ(KeyValueStore::Open(":memory:")->GetInt("k"), 3);
    // The working directory belongs to the whole process, so it is put back before the folder is
    // removed.
    fs::current_path(old);
}

}  // namespace

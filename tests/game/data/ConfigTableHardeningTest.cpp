// Level and config tables read rows in document order and refuse numbers their columns cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/Resources.hpp"
#include "game/data/DataGroup.hpp"
#include "support/EngineTest.hpp"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Writes each table text to a private resource root and loads it through the normal path, then
// puts the previous root back.
class ConfigTableHardening : public EngineTest {
  protected:
    ConfigTableHardening() {
        // Clears what an earlier run may have left, since the folder name is the same each time.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Tables");
        engine::Resources::SetRoot(root_);
    }
    ~ConfigTableHardening() override {
        engine::Resources::SetRoot(previous_);
        fs::remove_all(root_);
    }
    game::DataGroup Load(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(root_ / "Tables" / "T.txt") << text;
        game::DataGroup g;
        g.Load("T", "Tables/");
        return g;
    }
    // Initialized before the constructor body changes the root, which is why it holds the old one.
    fs::path previous_ = engine::Resources::Root();
    // A folder per test: the suite runs its tests side by side.
    fs::path root_ = fs::path(SHARDFALL_TEST_OUT) / "data" / "tables" /
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// "zeta" comes first on purpose: a parser that sorts keys would count "alpha" as row 1 and name
// the wrong row.
TEST_F(ConfigTableHardening, ObjectRowsAreNamedInDocumentOrder) {
    auto g = Load(R"({"zeta": {"MAIN_KEY": 1}, "alpha": {"MAIN_KEY": 1}})");
    EXPECT_THAT(g.loadError(), HasSubstr("row 2 (\"alpha\") repeats \"MAIN_KEY\" 1"));
    auto h = Load(R"({"zeta": {"MAIN_KEY": 1}, "alpha": {"MAIN_KEY": "x"}})");
    EXPECT_THAT(h.loadError(), HasSubstr("row 2 (\"alpha\") has no decimal"));
    // A plain JSON map would silently keep one of the two rows, so the repeat has to be caught
    // during parsing.
    auto twice = Load(R"({"a": {"MAIN_KEY": 1}, "a": {"MAIN_KEY": 2}})");
    EXPECT_THAT(twice.loadError(), HasSubstr("row 2 (\"a\") repeats the row name"));
}

TEST_F(ConfigTableHardening, NumbersBeyondTheirColumnAreRefused) {
    // This is 2^64 - 1, too large for a signed 64-bit integer.
    auto g = Load(R"([{"MAIN_KEY": 18446744073709551615}])");
    EXPECT_THAT(g.loadError(), HasSubstr("row 1 has no decimal"));
    // 1e400 is beyond double, so the whole text is refused and not just the column.
    EXPECT_THAT(Load(R"([{"MAIN_KEY": 1, "x": 1e400}])").loadError(), HasSubstr("not valid JSON"));
    // The table loads, and each getter refuses its own value: 1e39 exceeds float, and 4294967297
    // is 2^32 + 1, which would turn into 1 if cut to 32 bits.
    auto ok = Load(R"([{"MAIN_KEY": 1, "f": 1e39, "i": 4294967297, "s": "--5"}])");
    ASSERT_TRUE(ok.loadError().empty()) << ok.loadError();
    const game::DataOneLine* row = ok.GetData(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetFloat("f"), 0.0f);
    EXPECT_EQ(row->GetInt("i"), 0);
    EXPECT_EQ(row->GetInt("s"), 0);
}

}  // namespace

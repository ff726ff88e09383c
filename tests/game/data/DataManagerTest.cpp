/*
 * Loads config tables from the test resources and checks the lookups built on them, the column
 * getters and the JSON helpers. DataManager answers level questions, while DataGroup loads a
 * single table and hands out rows by id. A failed load leaves an empty table with an error text,
 * and a column that cannot be read gives a neutral value. Callers therefore have to look at the
 * load result or the error to notice a bad table.
 */
#include <string>
#include <vector>

#include "FrameworkDataFixture.hpp"
#include "game/data/DataGroup.hpp"
#include "game/data/DataManager.hpp"
#include "game/data/JsonHelper.hpp"

using namespace game;

namespace {

class ConfigTables : public FrameworkDataTest {};

TEST_F(ConfigTables, LevelTableAnswersCountAndTemplatePaths) {
    DataManager& dm = DataManager::instance();
    EXPECT_EQ(&dm, &DataManager::instance());
    EXPECT_EQ(dm.getStageNum(), 3);
    EXPECT_EQ(dm.getMapFilePath(1), "Level/Level1");
    EXPECT_EQ(dm.getMapFilePath(2), "Level/Level2");  // a quoted key
    // An id past the three levels gives an empty path and is not recorded as a load error.
    EXPECT_EQ(dm.getMapFilePath(4), "");
    EXPECT_TRUE(dm.LoadError().empty());
}

TEST_F(ConfigTables, ObjectRootGivesTheSameTableAsAnArrayRoot) {
    DataGroup array, object;
    ASSERT_TRUE(array.Load("LevelData", ""));
    ASSERT_TRUE(object.Load("ObjectRoot", "Tables/"));
    // Equal counts come first: the loop walks just the array table and would miss extra rows in
    // the other one.
    ASSERT_EQ(object.GetDataCount(), array.GetDataCount());
    for (auto& [id, row] : array.dataDic()) {
        // Asserted because the next line dereferences the row.
        ASSERT_NE(object.GetData(id), nullptr) << id;
        EXPECT_EQ(object.GetData(id)->GetString("filePath"), row.GetString("filePath"));
    }
}

TEST_F(ConfigTables, ByteOrderMarkIsDropped) {
    DataGroup g;
    ASSERT_TRUE(g.Load("WithMark", "Tables/"));
    EXPECT_EQ(g.GetData(100001)->GetString("filePath"), "Level/Bom");
}

TEST_F(ConfigTables, BadTablesGiveOneErrorNamingFileAndRowAndAnEmptyTable) {
    struct Case {
        const char* name;
        // Fragments that must each appear somewhere in the error; the exact wording around them is
        // left open.
        std::vector<std::string> expectedInError;
    };
    const Case cases[] = {
        {"Missing", {"Tables/Missing.txt", "could not be read"}},
        {"NotJson", {"Tables/NotJson.txt", "not valid JSON"}},
        {"Scalar", {"Tables/Scalar.txt", "no rows"}},
        {"NoKey", {"Tables/NoKey.txt", "row 2", "MAIN_KEY"}},
        {"BadKey", {"Tables/BadKey.txt", "row 2", "MAIN_KEY"}},
        {"FloatKey", {"Tables/FloatKey.txt", "row 1"}},
        {"Twice", {"Tables/Twice.txt", "row 2 (\"b\")", "repeats", "7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        DataGroup g;
        EXPECT_FALSE(g.Load(c.name, "Tables/"));
        EXPECT_EQ(g.GetDataCount(), 0);
        // isLoad means that a load was attempted, not that it worked, so it is true even for a
        // broken table.
        EXPECT_TRUE(g.isLoad());
        for (auto& part : c.expectedInError)
            EXPECT_NE(g.loadError().find(part), std::string::npos) << g.loadError();
        // Counted before the second Load, so it shows that one failed load logs its error once.
        EXPECT_EQ(log_.Count(g.loadError()), 1u);
        // The first outcome is remembered: the call returns false again without touching the file.
        EXPECT_FALSE(g.Load(c.name, "Tables/"));  // never read twice
    }
}

TEST_F(ConfigTables, MissingFileWritesTheIoTraceLine) {
    DataGroup g;
    g.Load("Missing", "Tables/");
    EXPECT_TRUE(log_.Contains("[IO]\tunsupport file type, name = Tables/Missing.txt"));
}

TEST_F(ConfigTables, ColumnGetters) {
    DataGroup g;
    ASSERT_TRUE(g.Load("LevelData", ""));
    // The row lives inside `g`, so this reference is good just as long as the group is.
    const DataOneLine& row = *g.GetData(100001);
    EXPECT_EQ(row.GetString("missing"), "");
    // The same column reads as text here but gives no value through GetIntArray below, because it
    // is not an array.
    EXPECT_EQ(row.GetString("scalar"), "4");
    EXPECT_EQ(row.GetInt("missing"), 0);
    EXPECT_EQ(row.GetFloat("missing"), 0.0f);
    EXPECT_EQ(row.GetInt("count"), 12);
    EXPECT_FLOAT_EQ(row.GetFloat("rate"), 0.75f);

    EXPECT_EQ(row.GetIntArray("bullets"), (std::vector<int>{1, 2}));
    EXPECT_EQ(row.GetFloatArray("speeds"), (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(row.GetStringArray("tags"), (std::vector<std::string>{"a", "3"}));
    // A missing, empty or non-array column gives nullopt, so callers must check before using the
    // result and will not get an empty vector from these.
    for (const char* none : {"missing", "empty", "scalar"})
        EXPECT_EQ(row.GetIntArray(none), std::nullopt) << none;
}

TEST_F(ConfigTables, UnparsableNumberIsALoggedErrorAndZero) {
    DataGroup g;
    ASSERT_TRUE(g.Load("LevelData", ""));
    const DataOneLine& row = *g.GetData(100001);
    EXPECT_EQ(row.GetInt("bad"), 0);
    EXPECT_EQ(row.GetFloat("bad"), 0.0f);
    EXPECT_EQ(row.GetInt("rate"), 0);  // "0.75" is not an integer
    // One line from GetInt and one from GetFloat: each failed read logs again.
    EXPECT_EQ(log_.Count("column \"bad\""), 2u);
    EXPECT_TRUE(log_.Contains("row 100001"));
}

// Sample type for the round trip; the macro below generates its JSON conversions, so a new member
// must be listed there too.
struct Settings {
    int volume = 0;
    std::string name;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Settings, volume, name)

TEST_F(ConfigTables, JsonHelperIsForgiving) {
    // Numbers may come as text or as real JSON numbers, and text that does not parse gives 0.
    EXPECT_EQ(JsonHelper::IntParse(nlohmann::json("12")), 12);
    EXPECT_EQ(JsonHelper::IntParse(nlohmann::json("x")), 0);
    EXPECT_EQ(JsonHelper::IntParse(nlohmann::json(7)), 7);
    EXPECT_FLOAT_EQ(JsonHelper::FloatParse(nlohmann::json("2.5")), 2.5f);
    // Nine billion does not fit in 32 bits, so this fails if the value passes through an int.
    EXPECT_EQ(JsonHelper::LongParse(nlohmann::json("9000000000")), 9000000000LL);
    EXPECT_TRUE(JsonHelper::IsJson("{\"a\": [1]}"));
    EXPECT_FALSE(JsonHelper::IsJson("{\"a\": "));

    const std::string text = JsonHelper::ClassToJson(Settings{3, "x"});
    auto back = JsonHelper::JsonToClass<Settings>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->volume, 3);
    // A value of the wrong type gives an empty optional, where the JSON library itself would
    // throw.
    EXPECT_EQ(JsonHelper::JsonToClass<Settings>("{\"volume\": \"loud\"}"), std::nullopt);
}

}  // namespace

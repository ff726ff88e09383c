// --check-content reads the level table and the levels it names, and every picture, clip and font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/ContentCheck.hpp"
#include "support/EngineTest.hpp"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Builds the text of one level prefab. Switching off target or cannon empties that group's list
// but leaves the group itself in place, so a case lacks exactly one thing. targetPos is pasted in
// as raw JSON, so it must be a complete list such as "[0, 2]".
std::string Level(const std::string& targetPos, bool target = true, bool cannon = true) {
    std::string s = R"({"components": [{"type": "LevelConfig"}], "children": [)";
    s += R"({"name": "target", "children": [)";
    if (target)
        s += R"({"name": "t", "pos": )" + targetPos + R"(, "components": [{"type": "PoligonObjAreaData"}]})";
    s += R"(]}, {"name": "cannon", "children": [)";
    if (cannon) s += R"({"name": "c", "components": [{"type": "Cannon"}]})";
    return s + "]}]}";
}

class LevelContentCheck : public EngineTest {
  protected:
    LevelContentCheck() {
        // Files left by a run that was cut short would add lines of their own to the result.
        fs::remove_all(root_);
        // An empty scene list and one good level give no complaint, but the level table is still
        // absent: a test calls Table before it runs the check on root_.
        Write("scenes/Main.scene.json", "[]");
        Write("Level/Good.prefab.json", Level("[0, 2]"));
    }
    ~LevelContentCheck() override { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) {
        // An ofstream does not create folders. The temporary stream closes at the end of its
        // statement, so the file is complete before the check reads it.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    void Table(const std::string& text) { Write("GameConfigData/LevelData.json.txt", text); }
    // A folder per test: the suite runs its tests side by side.
    fs::path root_ = fs::path(SHARDFALL_TEST_OUT) / "data" / "content-check" /
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(LevelContentCheck, APlayableTableAndItsLevelsPass) {
    Table(
        R"([{"MAIN_KEY": 100001, "filePath": "Level/Good"}, {"MAIN_KEY": 100002, "filePath": "Level/Good"}])");
    EXPECT_THAT(engine::ContentCheck::Run(root_), IsEmpty());
}

TEST_F(LevelContentCheck, EachBrokenTableOrLevelIsOneLine) {
    // These three stay on disk through all the cases, also those whose table does not name them.
    // Each case still expects a single line, so a broken level counts only when a row points to
    // it.
    Write("Level/NoTarget.prefab.json", Level("[0, 2]", false, true));
    Write("Level/NoCannon.prefab.json", Level("[0, 2]", true, false));
    Write("Level/Far.prefab.json", Level("[0, -40]"));
    struct Case {
        const char* what;
        // A std::string with an explicit length, because the "binary" case starts with a zero byte
        // and a plain C string would end there.
        std::string table;
        const char* line;
    };
    // In the "a gap" case the keys go from 100001 to 100003, so the second level, 100002, is the
    // one reported.
    const Case cases[] = {
        {"truncated", R"([{"MAIN_KEY": 100001, "filePa)", "is not valid JSON"},
        {"binary", std::string("\x00\xff\x13\x37", 4), "is not valid JSON"},
        {"empty", "[]", "has no levels"},
        {"a gap",
         R"([{"MAIN_KEY": 100001, "filePath": "Level/Good"}, {"MAIN_KEY": 100003, "filePath": "Level/Good"}])",
         "level 2 has no row"},
        {"a missing level", R"([{"MAIN_KEY": 100001, "filePath": "Level/Nope"}])",
         "no resource \"Level/Nope.prefab.json\""},
        {"no target", R"([{"MAIN_KEY": 100001, "filePath": "Level/NoTarget"}])",
         "(Level/NoTarget): no target"},
        {"no cannon", R"([{"MAIN_KEY": 100001, "filePath": "Level/NoCannon"}])",
         "(Level/NoCannon): no cannon"},
        {"far-off target", R"([{"MAIN_KEY": 100001, "filePath": "Level/Far"}])", "outside the play field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the file truncates it, so each case replaces the table of the one before.
        Table(c.table);
        EXPECT_THAT(engine::ContentCheck::Run(root_), ElementsAre(HasSubstr(c.line)));
    }
}

TEST_F(LevelContentCheck, PicturesClipsAndFontsAreReadAndAFolderWithoutContentFails) {
    Table(R"([{"MAIN_KEY": 100001, "filePath": "Level/Good"}])");
    // The eight signature bytes are right and only what follows is junk, so looking at the
    // signature alone would not catch it.
    Write("Image/bad.png", "\x89PNG\r\n\x1a\n broken");
    Write("Anim/bad.anim.json", R"({"tracks": 5})");
    Write("fonts/bad.ttf", std::string(100, 'x'));
    // ElementsAre fixes the order as well as the number of lines: Anim, Image, then fonts, with
    // capitals sorting before small letters.
    EXPECT_THAT(
        engine::ContentCheck::Run(root_),
        ElementsAre(HasSubstr("Anim/bad.anim.json: \"tracks\" is a list"),
                    HasSubstr("Image/bad.png: not a picture"), HasSubstr("fonts/bad.ttf: malformed font")));
    fs::create_directories(root_ / "empty");
    EXPECT_THAT(engine::ContentCheck::Run(root_ / "empty"),
                ElementsAre(HasSubstr("holds no templates or scenes")));
}

}  // namespace

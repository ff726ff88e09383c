// Baking a level with setters: the layouts land in the file, nested templates get their movers as
// overrides or added components (switched off where they were), the setters go, and the result
// loads again as a template with the same layout.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "game/mechanics/AutoMove.hpp"
#include "support/EngineTest.hpp"
#include "tools/level-builder/LevelBake.hpp"

namespace {

using nlohmann::json;

// Gives each test its own empty resource root on disk, so templates can be written and loaded by
// path without touching the real assets.
class LevelBakeTest : public EngineTest {
  protected:
    LevelBakeTest() {
        // mkdtemp replaces the XXXXXX in place, so the string must be writable. The directory name
        // is unique, which keeps test processes running side by side apart.
        std::string pattern = (std::filesystem::temp_directory_path() / "shardfall-bake-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        // Saved before the switch, since the root is global and the destructor has to put it back
        // for later tests.
        oldRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_);
        Write("Parts/Door.prefab.json",
              R"({"layer": 12, "components": [{"type": "BoxCollider2D", "size": [2, 0.3]}]})");
    }
    ~LevelBakeTest() override {
        engine::Resources::SetRoot(oldRoot_);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // template is loaded from it.
        std::ofstream(root_ / path) << text;
    }

    std::filesystem::path root_, oldRoot_;
};

TEST_F(LevelBakeTest, SettersAreBakedIntoTheFileAndLeave) {
    // Door "a" already carries a switched-off AutoMove and door "b" has none, which covers both
    // merging into an existing entry and adding a new one.
    const json source = json::parse(R"({"children": [
      {"name": "doors", "components": [{"type": "SmartSetDoorOpen", "Offset": 1, "OffsetDoors": 0.2}],
       "children": [{"template": "Parts/Door", "name": "a", "pos": [-1, 0],
                     "addComponents": [{"type": "AutoMove", "enabled": false}]},
                    {"template": "Parts/Door", "name": "b", "pos": [1, 0]}]},
      {"name": "grid", "components": [{"type": "SmartSetGridPos", "GridX": 2, "XposOffset": 1, "YposOffset": 1}],
       "children": [{"name": "c0"}, {"name": "c1"}, {"name": "c2"}]}]})");
    Write("Level/Bake.prefab.json", source.dump());
    engine::GameObject* level = engine::Templates::Instantiate("Level/Bake");
    ASSERT_NE(level, nullptr);
    // Walk edits the document, so it works on a copy while the live level supplies the laid-out
    // values.
    json doc = source;
    levelbake::Walk(doc, *level);

    const json& doors = doc["children"][0];
    EXPECT_TRUE(doors["components"].empty()) << "the setter is taken out";
    const json& a = doors["children"][0]["addComponents"][0];
    EXPECT_EQ(a["type"], "AutoMove");
    EXPECT_EQ(a["enabled"], false) << "still waits for its switch";
    // The first door of a pair opens towards negative x: from -1 by Offset 1 to -2, then back to
    // -1. Its partner goes from 1 to 2 and back.
    EXPECT_EQ(a["posList"], json::parse("[[-2, 0], [-1, 0]]"));
    const json& b = doors["children"][1]["addComponents"][0];
    EXPECT_EQ(b["enabled"], true);
    EXPECT_EQ(b["posList"], json::parse("[[2, 0], [1, 0]]"));
    EXPECT_EQ(a["delayTime"], 0.0) << "one pair: both start at once";
    EXPECT_EQ(b["delayTime"], 0.0);
    // Child 2 in a grid of two columns is in column 2 % 2 = 0 and row 2 / 2 = 1, and rows go
    // downwards.
    EXPECT_EQ(doc["children"][1]["children"][2]["pos"], json::parse("[0, -1, 0]"));

    // The baked file is a template again, laid out, without setters.
    Write("Level/Baked.prefab.json", doc.dump());
    engine::GameObject* baked = engine::Templates::Instantiate("Level/Baked");
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->transform().Find("grid/c2")->localPosition(), (engine::Vec3{0, -1, 0}));
    auto* move = baked->transform().Find("doors/a")->gameObject().GetComponent<game::AutoMove>();
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->enabled());
    // Asking for the base class finds a setter of whatever kind.
    EXPECT_EQ(baked->transform().Find("doors")->gameObject().GetComponent<game::SmartSetter>(), nullptr);
}

}  // namespace

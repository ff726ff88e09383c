/*
 * Checks how Resources turns a resource name plus an extension into a file under the current root,
 * and which names it refuses. The root is static state shared by the whole process, so the fixture
 * swaps it in for each test and puts the old one back afterwards. A log capture lets the tests
 * count the lines a call writes as well as look at its result. The link tests first build real
 * folders and symlinks on disk, then point the root at them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/resources/Resources.hpp"

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

const fs::path kGood = fs::path(SHARDFALL_TEST_DATA) / "resources" / "good";

class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() {
        SetConsoleLogLevel(spdlog::level::off);
        Resources::SetRoot(kGood);
    }
    ~ResourcesTest() override { Resources::SetRoot(previous_); }

    LogCapture log_;
    // Member initialisers run before the constructor body, so this holds the root as it was before
    // SetRoot(kGood). The destructor and the default root test both depend on that order.
    fs::path previous_ = Resources::Root();
};

}  // namespace

TEST_F(ResourcesTest, DefaultRootIsTheRepoAssetsInABuildTree) {
    EXPECT_EQ(previous_, fs::path(SHARDFALL_SOURCE_ASSETS));
}

TEST_F(ResourcesTest, SafePathsResolveUnderTheRoot) {
    auto p = Resources::Resolve("Level/Machine", ".prefab.json");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, kGood / "Level/Machine.prefab.json");
    EXPECT_TRUE(Resources::Exists("Level/Machine", ".prefab.json"));
    EXPECT_TRUE(Resources::Exists("./Parts/Gear", ".prefab.json"));
    EXPECT_FALSE(Resources::Exists("Level/Nothing", ".prefab.json"));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefusedWithOneLine) {
    struct Case {
        std::string path;
        std::string error;
    };
    // The length 18 keeps the NUL inside the last path: 13 characters, the NUL, then ".txt".
    // Without it the string would stop at "Level/Machine".
    const std::vector<Case> cases = {
        {"../secret", "contains \"..\""},
        {"Level/../../secret", "contains \"..\""},
        {"Level/..", "contains \"..\""},
        {"/etc/passwd", "is absolute"},
        {"", "empty resource path"},
        {std::string("Level/Machine\0.txt", 18), "contains a NUL character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log_.Clear();
        EXPECT_FALSE(Resources::Resolve(c.path));
        EXPECT_FALSE(Resources::Exists(c.path));
        EXPECT_FALSE(Resources::LoadText(c.path));
        ASSERT_EQ(log_.lines().size(), 2u);  // Resolve and LoadText log; Exists is quiet
        EXPECT_THAT(log_.lines()[0], HasSubstr(c.error));
    }
}

TEST_F(ResourcesTest, LinksMayNotLeadOutOfTheRoot) {
    const fs::path dir = fs::path(SHARDFALL_TEST_OUT) / "resources" / "links";
    // A rerun finds the links of the last run, and creating a symlink over an existing one throws,
    // so the folder goes first.
    fs::remove_all(dir);
    fs::create_directories(dir / "root" / "inside");
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "secret.txt") << "no";
    std::ofstream(dir / "root" / "inside" / "ok.txt") << "yes";
    fs::create_directory_symlink(dir / "outside", dir / "root" / "out");
    fs::create_directory_symlink(dir / "root" / "inside", dir / "root" / "alias");
    Resources::SetRoot(dir / "root");

    EXPECT_FALSE(Resources::LoadText("out/secret"));
    EXPECT_THAT(log_.lines().at(0),
                HasSubstr("resource path \"out/secret.txt\" leads outside the resource root"));
    EXPECT_EQ(Resources::LoadText("alias/ok"), "yes");  // a link that stays inside is fine
}

// The root's real path is worked out once per root: a new root is checked against its own.
TEST_F(ResourcesTest, EachNewRootIsCheckedAgainstItsOwnRealPath) {
    const fs::path dir = fs::path(SHARDFALL_TEST_OUT) / "resources" / "roots";
    fs::remove_all(dir);
    fs::create_directories(dir / "root");
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "secret.txt") << "no";
    fs::create_directory_symlink(dir / "outside", dir / "root" / "out");

    // The order matters: if the real path of this first root were kept, the link below would land
    // inside it and be accepted.
    Resources::SetRoot(dir / "outside");
    EXPECT_TRUE(Resources::Resolve("secret.txt"));
    Resources::SetRoot(dir / "root");
    EXPECT_FALSE(Resources::Resolve("out/secret.txt"));
    EXPECT_THAT(log_.lines().at(0), HasSubstr("leads outside the resource root"));
}

TEST_F(ResourcesTest, TextResourcesReadTheTxtFile) {
    EXPECT_EQ(Resources::LoadText("Config/Table.json"),
              "[{\"MAIN_KEY\": 100001, \"filePath\": \"Level/Machine\"}]\n");
    EXPECT_EQ(Resources::LoadText("Config/Notes"), "plain text\n");
    EXPECT_TRUE(log_.lines().empty());
    // The name already has a dot, yet ".txt" is still appended, as the logged name shows.
    EXPECT_FALSE(Resources::LoadText("Config/Missing.json"));
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_THAT(log_.lines()[0], HasSubstr("no resource \"Config/Missing.json.txt\""));
}

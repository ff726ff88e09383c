// Every level of the table has a stored winning schedule, made for the level as it is now, and
// replaying it headless clears the level. One test per level, so they run side by side.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/data/DataManager.hpp"
#include "tools/level-solver/LevelPlay.hpp"

namespace {

const std::string kSolutions = std::string(SHARDFALL_TEST_DATA) + "/../../tools/level-solver/solutions.json";

nlohmann::json Solutions() {
    std::ifstream in(kSolutions);
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in, nullptr, false);
}

// The level numbers of the table, read straight from its file when the tests are listed (no
// engine exists yet then). A table that cannot be read gives level 1, whose test then says why.
std::vector<int> TableLevels() {
    std::ifstream in(std::string(SHARDFALL_TEST_DATA) + "/../../assets/GameConfigData/LevelData.json.txt");
    const auto table = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> out;
    const int rows = table.is_array() || table.is_object() ? static_cast<int>(table.size()) : 0;
    for (int n = 1; n <= std::max(rows, 1); ++n) out.push_back(n);
    return out;
}

class LevelSolutionsTest : public ::testing::TestWithParam<int> {
  protected:
    LevelSolutionsTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "shardfall-solutions-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dataDir_ = pattern;
        engine::KeyValueStore::SetDataDir(dataDir_);
    }
    ~LevelSolutionsTest() override {
        engine::KeyValueStore::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

  private:
    std::filesystem::path dataDir_;
};

TEST_P(LevelSolutionsTest, StoredScheduleClearsTheLevel) {
    const int level = GetParam();
    const nlohmann::json doc = Solutions();
    ASSERT_TRUE(doc.is_object() && doc.contains("levels")) << kSolutions << " is missing or not JSON";
    const nlohmann::json* row = nullptr;
    for (const auto& r : doc["levels"])
        if (r.value("level", 0) == level) row = &r;
    ASSERT_NE(row, nullptr) << "no stored solution for level " << level << "; run scripts/solve-levels.sh";

    std::string templatePath;
    {
        engine::Engine e;
        templatePath = game::DataManager::instance().getMapFilePath(level);
    }
    EXPECT_EQ(row->value("template", std::string()), templatePath);
    EXPECT_EQ(row->value("hash", std::string()), levelplay::FileHash(levelplay::TemplateFile(templatePath)))
        << templatePath << " changed since its solution was found; solve it again";

    const auto taps = row->value("taps", std::vector<float>{});
    ASSERT_FALSE(taps.empty()) << "level " << level << " has no winning schedule";
    const auto r = levelplay::Play(level, taps);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.cleared) << "level " << level << " ends at " << r.percent << "%";
    EXPECT_EQ(r.bulletsUsed, row->value("bullets", -1));
    if (level > 3) {
        EXPECT_GT(taps.size(), 1u) << "only the first three levels fall to a single tap";
    }
    EXPECT_FALSE(level > 3 && row->value("singleTapClears", false)) << "a single tap clears level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolutionsTest, ::testing::ValuesIn(TableLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace

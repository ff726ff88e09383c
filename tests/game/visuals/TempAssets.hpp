/*
 * Gives each test a directory named after its suite and test, so that different tests do not share
 * files. The root is process-wide state, so construction and destruction both switch it and then
 * clear the texture and template caches; otherwise an entry loaded under one root could be served
 * under the other.
 */
#pragma once
// A throw-away resource root for one test: pictures and templates written on demand, the previous
// root put back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"

class TempAssets {
  public:
    TempAssets() : previous_(engine::Resources::Root()) {
        // GoogleTest has a current test only while one is running, so create this inside a fixture
        // or test body; elsewhere info is null.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("shardfall-visuals-" + std::string(info->test_suite_name()) + "-" + info->name());
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::Resources::SetRoot(root_);
        engine::Texture2D::ClearCache();
        engine::Templates::ClearCache();
    }
    ~TempAssets() {
        engine::Resources::SetRoot(previous_);
        engine::Texture2D::ClearCache();
        engine::Templates::ClearCache();
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the process.
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // A plain picture at a resource path ("Image/BG/bg_1" -> Image/BG/bg_1.png).
    void Picture(const std::string& path, int w = 4, int h = 2) {
        const auto file = root_ / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::WritePng(file.string(), w, h,
                                     std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200)));
    }
    void File(const std::string& relative, const std::string& text) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path previous_, root_;
};

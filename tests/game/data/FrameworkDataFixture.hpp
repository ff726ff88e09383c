/*
 * Points the engine's global resource root and store at test locations while one test runs. The
 * constructor and destructor mirror each other, because state left behind would leak into the next
 * test.
 */
#pragma once
// Resources from tests/data/framework and a fresh store folder per test; both put back afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "support/EngineTest.hpp"

class FrameworkDataTest : public EngineTest {
  protected:
    // The old root is saved in the initializer list, before the body replaces it.
    FrameworkDataTest() : previousRoot_(engine::Resources::Root()) {
        engine::Resources::SetRoot(Data());
        // Templates cached under the previous root would otherwise be served in this test.
        engine::Templates::ClearCache();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "shardfall-framework-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so `pattern` holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        dataDir_ = pattern;
        engine::KeyValueStore::SetDataDir(dataDir_);
    }
    ~FrameworkDataTest() override {
        // Closes the store before its folder is deleted.
        engine::KeyValueStore::SetDataDir({});
        engine::Resources::SetRoot(previousRoot_);
        engine::Templates::ClearCache();
        // The error code overload keeps a failed cleanup from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    static std::filesystem::path Data() { return std::filesystem::path(SHARDFALL_TEST_DATA) / "framework"; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    std::filesystem::path previousRoot_;
    std::filesystem::path dataDir_;
};

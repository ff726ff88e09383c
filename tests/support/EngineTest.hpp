#pragma once
// A fresh headless Engine per test, with a log capture and a quiet console.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

class EngineTest : public ::testing::Test {
  protected:
    // A fixture that needs another engine set-up passes its config up.
    explicit EngineTest(engine::EngineConfig config = {}) {
        engine::SetConsoleLogLevel(spdlog::level::off);
        engine_ = std::make_unique<engine::Engine>(config);
    }
    ~EngineTest() override { engine_.reset(); }

    engine::Engine& engine() { return *engine_; }
    void Frames(int n) { engine_->Run(n); }

    engine::LogCapture log_;

  private:
    std::unique_ptr<engine::Engine> engine_;
};

#pragma once
// Scene-switch fixtures: a loader whose background preparation takes a set number of frames,
// so the splash and scene-change timings can be played against fast and slow loads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneManager.hpp"

struct EmptyPrepared : engine::PreparedScene {};

class FramesJob final : public engine::SceneLoadJob {
  public:
    explicit FramesJob(int frames, bool fails = false) : frames_(frames), fails_(fails) {}
    float Step(double) override {
        ++stepped_;
        return stepped_ >= frames_ ? 1.0f : float(stepped_) / float(frames_);
    }
    std::unique_ptr<engine::PreparedScene> Finish(std::string& error) override {
        if (fails_) {
            error = "no such scene";
            return nullptr;
        }
        return std::make_unique<EmptyPrepared>();
    }

  private:
    int frames_, stepped_ = 0;
    bool fails_;
};

// Every scene takes `frames` steps to prepare and is empty when built (or fails to load).
class FramesLoader final : public engine::SceneLoader {
  public:
    explicit FramesLoader(int frames, bool fails = false) : frames_(frames), fails_(fails) {}
    std::unique_ptr<engine::PreparedScene> Prepare(std::string_view, std::string&) override {
        return std::make_unique<EmptyPrepared>();
    }
    void Build(const engine::PreparedScene&, engine::Scene&) override {}
    std::unique_ptr<engine::SceneLoadJob> StartPrepare(std::string_view) override {
        return std::make_unique<FramesJob>(frames_, fails_);
    }

  private:
    int frames_;
    bool fails_;
};

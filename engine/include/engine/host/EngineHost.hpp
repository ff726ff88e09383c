#pragma once
// The one set-up of every run of the engine (headless, window, offscreen screenshot, browser): the
// window when there is one, then the engine with every system added in one fixed order (see
// AddEngineSystems). The host owns both, the window first, so the engine and its render device are
// gone before the window and its GL context close.
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Window.hpp"

namespace engine {

class RenderDevice;
class RenderSystem;

struct HostOptions {
    EngineConfig config;
    // With a window the GLES back end draws into it; without, nothing is drawn.
    bool window = false;
    WindowOptions windowOptions;
    AudioOptions audio;
};

// Adds every engine system to `e`, in the order they run within each phase of the frame:
//   BeginFrame: AudioSystem, InputSystem, EventSystem, ColliderPointerEvents, HttpSystem
//   FixedStep:  PhysicsWorld
//   LateFrame:  TweenSystem, AnalyticsUploader, CallbackSystem
//   Render:     RenderSystem, drawing with `device`
// With no device there is no render step: a run without a window draws nothing, so it collects
// nothing either (a bare RenderSystem::Get() would still add one with the null back end).
// Call once, on a fresh engine, after the resource root is set (physics reads its settings).
void AddEngineSystems(Engine& e, std::unique_ptr<RenderDevice> device, const AudioOptions& audio);

class EngineHost {
  public:
    // nullptr with `error` when the window cannot be opened.
    static std::unique_ptr<EngineHost> Open(const HostOptions& options, std::string& error);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    Engine& engine() { return *engine_; }
    Window* window() { return window_.get(); }  // null without one
    RenderSystem* render() { return render_; }  // null without a window
    AudioSystem& audio() { return *audio_; }

  private:
    EngineHost() = default;
    // Declared first, so it is destroyed last.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    AudioSystem* audio_ = nullptr;
};

}  // namespace engine

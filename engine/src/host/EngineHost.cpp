/*
 * Builds a ready engine host: an optional window first, then an engine, then the full set of
 * systems added in one fixed order. The window supplies the render device, so whether rendering is
 * set up follows from whether a window was asked for. The host keeps the window and the engine,
 * and looks up the render and audio systems once they have been added.
 */
#include "engine/host/EngineHost.hpp"

#include "engine/input/Input.hpp"
#include "engine/net/HttpSystem.hpp"
#include "engine/physics/ColliderPointerEvents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/sdk/Analytics.hpp"
#include "engine/sdk/SdkCallbacks.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {

void AddEngineSystems(Engine& e, std::unique_ptr<RenderDevice> device, const AudioOptions& audio) {
    // Music end callbacks of the last frame, then pointer state, which the UI and the colliders
    // read in the same phase.
    e.AddSystem<AudioSystem>(audio);
    e.AddSystem<InputSystem>();
    e.AddSystem<EventSystem>();
    e.AddSystem<ColliderPointerEvents>();
    e.AddSystem<net::HttpSystem>();
    e.AddSystem<PhysicsWorld>();
    e.AddSystem<slicing::SlicingSystem>();  // no frame hooks: the hooks and the cuttable list
    e.AddSystem<TweenSystem>();
    e.AddSystem<sdk::AnalyticsUploader>();
    e.AddSystem<sdk::CallbackSystem>();
    // Takes ownership of the device. A host opened without a window passes null here, and then no
    // RenderSystem is added.
    if (device) e.AddSystem<RenderSystem>(std::move(device));
}

std::unique_ptr<EngineHost> EngineHost::Open(const HostOptions& options, std::string& error) {
    std::unique_ptr<EngineHost> host(new EngineHost());
    if (options.window) {
        host->window_ = Window::Open(options.windowOptions, error);
        // Leaves before any engine or system exists, with `error` having been handed to the
        // window's own Open.
        if (!host->window_) return nullptr;
    }
    host->engine_ = std::make_unique<Engine>(options.config);
    AddEngineSystems(*host->engine_, host->window_ ? host->window_->CreateDevice() : nullptr, options.audio);
    host->render_ = host->engine_->GetSystem<RenderSystem>();
    host->audio_ = host->engine_->GetSystem<AudioSystem>();
    return host;
}

EngineHost::~EngineHost() = default;

}  // namespace engine

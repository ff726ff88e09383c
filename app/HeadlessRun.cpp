#include <cstdio>

#include "AppOptions.hpp"
#include "engine/core/Engine.hpp"

int RunHeadless(const AppOptions& options) {
    engine::EngineConfig config;
    config.seed = options.seed;
    engine::Engine e(config);
    e.Run(options.frames);
    std::printf("{\"frames\": %d}\n", options.frames);
    return 0;
}

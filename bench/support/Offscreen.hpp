#pragma once
// An offscreen GLES window for the benchmarks that draw, or the benchmark skipped with the reason.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/render/Window.hpp"

inline std::unique_ptr<engine::Window> OpenOffscreenOrSkip(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    std::string error;
    engine::WindowOptions options;
    options.offscreen = true;
    auto window = engine::Window::Open(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

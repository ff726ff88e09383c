#pragma once
// The game window: an SDL2 window with a GLES 3 context. Offscreen windows use SDL's "offscreen"
// video driver, which needs no display. Events feed engine::Input: the mouse, and on a touch screen
// the first finger down, which drives the pointer until it lifts (other fingers meanwhile are
// not presses).
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Viewport.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class RenderDevice;

struct WindowOptions {
    std::string title = "Shardfall";
    int width = 450, height = 800;
    bool offscreen = false;  // no display: SDL's offscreen driver, hidden window
};

class Window {
  public:
    // nullptr (with `error` set) when SDL or the GLES 3 context cannot be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; false once the window was asked to close.
    bool PollEvents();
    // Blocks until an event arrives (used while the window is unfocused).
    void WaitEvent();
    bool focused() const { return focused_; }
    Viewport gameArea() const;  // in drawable pixels
    void GetDrawableSize(int& width, int& height) const;

    // A GLES back end drawing into this window.
    std::unique_ptr<RenderDevice> CreateDevice();

  private:
    Window() = default;
    void Handle(const SDL_Event& e);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool focused_ = true;
    bool quit_ = false;
    std::optional<long long> primaryFinger_;  // the finger that drives the pointer
};

}  // namespace engine

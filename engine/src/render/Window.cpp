#include "engine/render/Window.hpp"

#include <SDL2/SDL.h>

#include "GlesDevice.hpp"
#include "engine/input/Input.hpp"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    if (std::string why; !render::LoadGl(why)) {
        error = "no GL: " + why;
        return nullptr;
    }
#endif
    // Hold the GL driver for the whole process: SDL would unload it with the last window, and a
    // later window would load it all again (its own allocations would then read as leaks).
    static const bool kDriverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kDriverHeld;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no GLES 3 context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (!options.offscreen) SDL_GL_SetSwapInterval(1);
    // Fingers are handled as fingers (the first one drives the pointer); SDL's mouse made from
    // touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // Video stays up for the process, like the GL driver above.
}

void Window::GetDrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

Viewport Window::gameArea() const {
    int w = 0, h = 0;
    GetDrawableSize(w, h);
    return FitGameArea(w, h);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    return !quit_;
}

void Window::WaitEvent() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) Handle(e);
}

void Window::Handle(const SDL_Event& e) {
    // Mouse coordinates are window points; the game area is in drawable pixels (they differ on
    // high-density screens).
    auto toGame = [this](int x, int y) -> std::optional<Vec2> {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        GetDrawableSize(dw, dh);
        Vec2 p{float(x) * float(dw) / float(std::max(ww, 1)), float(y) * float(dh) / float(std::max(wh, 1))};
        return WindowToGame(gameArea(), p);
    };
    auto button = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = button(e.button.button);
            if (b < 0) break;
            auto p = toGame(e.button.x, e.button.y);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A press on the bars is not a press in the game; a release anywhere ends a held press.
            if (p)
                Input::InjectPointer(down, *p, b);
            else if (!down)
                Input::InjectPointer(false, Input::mousePosition().xy(), b);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (auto p = toGame(e.motion.x, e.motion.y)) Input::InjectPointerMove(*p);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are 0..1 over the window.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const int x = static_cast<int>(e.tfinger.x * float(ww)),
                      y = static_cast<int>(e.tfinger.y * float(wh));
            const auto p = toGame(x, y);
            const long long finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (primaryFinger_ || !p) break;  // a second finger, or one on the bars
                primaryFinger_ = finger;
                Input::InjectTouch(finger, true, *p);
            } else if (primaryFinger_ && *primaryFinger_ == finger) {
                if (e.type == SDL_FINGERMOTION) {
                    if (p) Input::InjectPointerMove(*p);
                    break;
                }
                primaryFinger_.reset();
                Input::InjectTouch(finger, false, p ? *p : Input::mousePosition().xy());
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.scancode == SDL_SCANCODE_A) Input::InjectKey(Key::A, down);
            // The Android back key means what Escape means on a desktop.
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                Input::InjectKey(Key::Escape, down);
            if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) Input::InjectKey(Key::Space, down);
            break;
        }
        default:
            break;
    }
}

std::unique_ptr<RenderDevice> Window::CreateDevice() {
    SDL_Window* sdl = window_;
    // Nothing is shown offscreen; finishing the frame keeps the queue short and timings honest.
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN)
        return std::make_unique<GlesDevice>([](GlesDevice&) { glFinish(); });
    return std::make_unique<GlesDevice>([sdl](GlesDevice& device) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(sdl, &dw, &dh);
        device.PresentFrame(FitGameArea(dw, dh), dw, dh);
        SDL_GL_SwapWindow(sdl);
    });
}

}  // namespace engine

/*
 * Turns a key press into a picture file. Update starts a routine that waits one frame, then
 * Capture reads RGBA pixels, drops the alpha, encodes a PNG in memory and writes it out. A failed
 * stage logs an error and ends the capture, so the file is opened only once the encoded picture is
 * complete.
 */
#include "game/debug/ScreenShot.hpp"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/store/KeyValueStore.hpp"

// A private copy of the PNG writer for 24-bit pictures (the engine's writes RGBA).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace game {

namespace {
// Output callback for the PNG encoder; context is the vector given to stbi_write_png_to_func.
// Appending keeps the bytes in order however many pieces arrive.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

SHARDFALL_COMPONENT(ScreenShot) {
    type.Field("capx", &ScreenShot::capx)
        .Field("capy", &ScreenShot::capy)
        .Field("capwidth", &ScreenShot::capwidth)
        .Field("capheight", &ScreenShot::capheight);
}

void ScreenShot::Update() {
    if (engine::Input::GetKeyDown(engine::Key::A)) StartCoroutine(CaptureAfterDrawing());
}

engine::Routine ScreenShot::CaptureAfterDrawing() {
    // Routines run before this frame is drawn; the next frame's step reads it complete.
    co_await engine::NextFrame{};
    Capture();
}

std::optional<std::filesystem::path> ScreenShot::Capture() {
    auto* renderer = engine::Engine::Get().GetSystem<engine::RenderSystem>();
    std::vector<std::uint8_t> rgba;
    if (!renderer || !renderer->ReadFrame(capx, capy, capwidth, capheight, rgba)) {
        engine::log::Error("ScreenShot: the screen could not be read");
        return std::nullopt;
    }
    // Both factors are widened first, so the product is not computed in int.
    const std::size_t pixels = static_cast<std::size_t>(capwidth) * static_cast<std::size_t>(capheight);
    // The loop below reads four bytes for each pixel, so the size must match: 700 by 500 needs
    // 1,400,000 bytes.
    if (rgba.size() != pixels * 4) {
        engine::log::Error("ScreenShot: the renderer gave {} bytes for {}x{}", rgba.size(), capwidth,
                           capheight);
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgb(pixels * 3);
    // Pixel 2, for example, copies source bytes 8 to 10 to positions 6 to 8 and skips its alpha at
    // 11.
    for (std::size_t i = 0; i < pixels; ++i)
        for (std::size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    std::vector<std::uint8_t> png;
    // The last argument is the length of a row in bytes: 700 pixels of 3 bytes make 2100, without
    // padding.
    if (!stbi_write_png_to_func(&AppendBytes, &png, capwidth, capheight, 3, rgb.data(), capwidth * 3)) {
        engine::log::Error("ScreenShot: PNG encoding failed");
        return std::nullopt;
    }
    // Inside the data folder; the time text holds only digits, a point and maybe an exponent.
    auto path = engine::KeyValueStore::DataDir() / (fmt::format("{}", engine::Time::time()) + ".png");
    // A second capture with the same time text replaces the earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open also shows up here, because writing to an unopened stream leaves it failed.
    if (!out) {
        engine::log::Error("ScreenShot: cannot write \"{}\"", path.string());
        return std::nullopt;
    }
    return path;
}

}  // namespace game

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
#include "engine/store/KeyValueStore.hpp"
#include "game/debug/ScreenShotPlatform.hpp"

// Private copy of the PNG writer, so it never clashes with another user of the same header.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace game {

namespace {
ScreenShotPlatform* g_platform = nullptr;
const engine::StaticReset g_reset([] { g_platform = nullptr; });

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

void ScreenShot::SetPlatform(ScreenShotPlatform* platform) { g_platform = platform; }

void ScreenShot::Update() {
    if (g_platform && g_platform->GetKeyDown('A')) StartCoroutine(CaptureAtEndOfFrame());
}

engine::Routine ScreenShot::CaptureAtEndOfFrame() {
    // The frame is drawn after the routines of this frame; read it once it is complete.
    co_await engine::NextFrame{};
    Capture();
}

std::optional<std::filesystem::path> ScreenShot::Capture() {
    if (!g_platform || capwidth <= 0 || capheight <= 0) {
        engine::log::Error("ScreenShot: nothing to capture ({}x{})", capwidth, capheight);
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(capwidth) * static_cast<std::size_t>(capheight) * 3);
    if (!g_platform->ReadPixels(capx, capy, capwidth, capheight, rgb)) {
        engine::log::Error("ScreenShot: the screen could not be read");
        return std::nullopt;
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(&AppendBytes, &png, capwidth, capheight, 3, rgb.data(), capwidth * 3)) {
        engine::log::Error("ScreenShot: PNG encoding failed");
        return std::nullopt;
    }
    // Inside the data folder: the time text holds only digits, a point and maybe an exponent.
    auto path = engine::KeyValueStore::DataDir() / (fmt::format("{}", engine::Time::time()) + ".png");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        engine::log::Error("ScreenShot: cannot write \"{}\"", path.string());
        return std::nullopt;
    }
    return path;
}

}  // namespace game

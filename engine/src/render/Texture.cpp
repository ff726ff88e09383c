#include "engine/render/Texture.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextureAtlas.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    return cache;
}
std::shared_ptr<Texture2D>& WhiteSlot() {
    static std::shared_ptr<Texture2D> white;
    return white;
}
const StaticReset kReset([] { Texture2D::ClearCache(); });
}  // namespace

Texture::~Texture() {
    TextureAtlas::Forget(*this);
    // The handle means something only to the device that made it. After a device change the
    // generation no longer matches, Live gives null, and the handle is not mistaken for one of the
    // new device's.
    if (deviceHandle)
        if (auto* d = RenderDevice::Live(deviceGeneration)) d->Forget(*this);
}

Texture2D::Texture2D(int w, int h, std::vector<std::uint8_t> rgba, std::string name)
    : Texture(w, h, std::move(name)), pixels_(std::move(rgba)) {}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                                 std::string name) {
    // Four bytes per pixel, so 2 x 2 needs exactly 16.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log::Error("texture {}: {}x{} does not match {} bytes of pixels", name, width, height, rgba.size());
        return std::make_shared<Texture2D>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255},
                                           std::move(name));
    }
    return std::make_shared<Texture2D>(width, height, std::move(rgba), std::move(name));
}

namespace {
// Walks the chunks before stb does. stb sizes its buffer from a chunk's length before reading it
// (a 1 KB file claiming 2 GB allocates 2 GB), so a chunk must lie inside the file; and it copies an
// empty first data chunk to a buffer it has not made yet, so empty data chunks (which hold nothing)
// are left out. False with `error` for a damaged file; `cleaned` is empty when nothing was left out.
bool CheckChunks(std::string_view png, std::string& cleaned, std::string& error) {
    // PNG numbers are stored high byte first: 00 00 01 00 is 256. Each char goes through uint8_t,
    // since a negative one would spread its sign over the upper bits.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(png[at])) << 24 | std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    bool dropped = false;
    std::string out(png.substr(0, 8));
    for (std::size_t at = 8;;) {
        // A chunk has 12 bytes besides its data: length, type and checksum. The first test also
        // keeps the subtraction in the second from wrapping. In a file of 100 bytes, a chunk at 33
        // may hold up to 100 - 33 - 12 = 55.
        if (at + 12 > png.size() || u32(at) > png.size() - at - 12) {
            error = "damaged picture (a chunk runs past the end of the file)";
            return false;
        }
        const std::size_t length = u32(at);
        const std::string_view type = png.substr(at + 4, 4);
        if (length == 0 && type == "IDAT")
            dropped = true;
        else
            out.append(png.substr(at, 12 + length));
        at += 12 + length;
        // The only good way out: a file without IEND runs into the error above. Bytes after IEND
        // are not copied.
        if (type == "IEND") break;
    }
    if (dropped) cleaned = std::move(out);
    return true;
}
}  // namespace

Texture2D::Decode Texture2D::DecodeForCurrentDevice() {
    // Without a running engine or a render system the pixels wait as well.
    if (auto* e = Engine::Current())
        if (auto* rs = e->GetSystem<RenderSystem>(); rs && rs->device().drawsPixels()) return Decode::Now;
    return Decode::WhenRead;
}

namespace {
// stb leaves its reason unset for some damaged data.
std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unreadable data";
}

// Pixels of a checked picture file, or nothing when its data is damaged (`error` says why).
std::vector<std::uint8_t> DecodePixels(std::string_view png, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file stores, so the buffer holds w * h * 4 bytes.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()), &w, &h, &n, 4);
    if (!pixels) {
        error = "damaged picture (" + FailureReason() + ")";
        return {};
    }
    std::vector<std::uint8_t> px(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return px;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromPngBytes(std::string_view bytes, std::string& error,
                                                   Decode decode) {
    // stb takes the length as an int, so this has to come before the casts below.
    if (bytes.size() > std::size_t(INT_MAX)) return error = "file too large", nullptr;
    // PNG only: the other formats stb reads are not pictures of ours.
    if (bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
        return error = "not a PNG picture", nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int size = int(bytes.size());
    int w = 0, h = 0, n = 0;
    // Check the size from the header first: a small file may claim a huge picture.
    if (!stbi_info_from_memory(data, size, &w, &h, &n)) {
        error = "not a picture (" + FailureReason() + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        (long long)w * h > kMaxPicturePixels) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                std::to_string(kMaxPictureSide) + " on a side or " + std::to_string(kMaxPicturePixels) +
                " pixels";
        return nullptr;
    }
    std::string cleaned;
    if (!CheckChunks(bytes, cleaned, error)) return nullptr;
    // May point into cleaned, which ends with this function; the delayed branch therefore stores
    // its own copy.
    const std::string_view png = cleaned.empty() ? bytes : std::string_view(cleaned);
    // Size and chunks are checked by now, but damage inside the compressed data shows only at the
    // first pixels() call.
    if (decode == Decode::WhenRead) {
        auto texture = std::make_shared<Texture2D>(w, h, std::vector<std::uint8_t>{}, "");
        texture->encoded_ = std::string(png);
        return texture;
    }
    std::vector<std::uint8_t> px = DecodePixels(png, error);
    if (px.empty()) return nullptr;
    return std::make_shared<Texture2D>(w, h, std::move(px), "");
}

std::shared_ptr<Texture2D> Texture2D::FromPng(const std::string& file, Decode decode) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return FromPngBytes(bytes, error, decode);
}

// The first call may decode and so change the object although it is const; two threads must not
// make it at the same time.
const std::vector<std::uint8_t>& Texture2D::pixels() const {
    if (!encoded_.empty()) DecodeNow();
    return pixels_;
}

void Texture2D::DecodeNow() const {
    std::string error;
    pixels_ = DecodePixels(encoded_, error);
    // Dropped even after a failure, so a damaged picture is logged once and not decoded again.
    // clear() alone would keep the memory reserved.
    encoded_.clear();
    encoded_.shrink_to_fit();
    if (pixels_.size() != std::size_t(width_) * std::size_t(height_) * 4) {
        log::Error("texture {}: {}", name_.empty() ? std::string("(from memory)") : name_ + ".png", error);
        // White at the size already announced, so code that relies on width and height finds as
        // many bytes as it expects.
        pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 255);
    }
}

std::shared_ptr<Texture2D> Texture2D::White() {
    auto& w = WhiteSlot();
    if (!w) w = std::make_shared<Texture2D>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "");
    return w;
}

bool Texture2D::IsStandIn(const Texture2D& t) {
    // Compares identity, not content: another 1 x 1 white texture does not count.
    return &t == WhiteSlot().get();
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<Texture2D> tex;
    std::string error;
    if (auto bytes = Resources::ReadFile(resourcePath, ".png", error)) {
        tex = FromPngBytes(*bytes, error, DecodeForCurrentDevice());
        if (tex)
            tex->name_ = std::string(resourcePath);
        else
            log::Error("texture {}.png: {}", resourcePath, error);
    } else {
        log::Error("texture not found: {}", error);
    }
    // The stand-in is remembered too, so the line is written once.
    if (!tex) tex = White();
    cache.emplace(std::string(resourcePath), tex);
    return tex;
}

// An entry already cached wins, and the caller gets that one instead of its own texture. A null
// texture is not remembered, so a later Load can still try the file.
std::shared_ptr<Texture2D> Texture2D::Adopt(std::string_view resourcePath,
                                            std::shared_ptr<Texture2D> texture) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    if (!texture) return nullptr;
    texture->name_ = std::string(resourcePath);
    cache.emplace(std::string(resourcePath), texture);
    return texture;
}

bool Texture2D::IsCached(std::string_view resourcePath) {
    return Cache().contains(resourcePath);
}

void Texture2D::ClearCache() {
    // Textures held elsewhere live on, but the next Load of the same path makes a new object.
    Cache().clear();
    WhiteSlot().reset();
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != std::size_t(width_) * std::size_t(height_) * 4) {
        log::Error("texture {}: {} bytes of pixels for a {}x{} picture", name_, rgba.size(), width_, height_);
        return;
    }
    // Bytes still waiting to be decoded must go, or the next pixels() call would put the old
    // picture over the new one.
    encoded_.clear();
    pixels_ = std::move(rgba);
    // Moves on only when pixels were replaced; a refused buffer leaves both picture and number as
    // they were.
    ++revision_;
}

RenderTexture::~RenderTexture() = default;

// The image stays the property of the render system's pool: return it with ReleaseTemporary and do
// not delete it.
RenderTexture* RenderTexture::GetTemporary(int width, int height) {
    return RenderSystem::Get().GetTemporary(width, height);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    RenderSystem::Get().ReleaseTemporary(texture);
}

}  // namespace engine

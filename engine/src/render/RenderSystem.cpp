/*
 * Runs a frame: collects draws from the enabled renderers, sorts them, splits them into a world
 * and a screen list, lets each camera draw the world list and then draws the screen list once on
 * top. A camera with image effects draws into a pooled work image, which passes from effect to
 * effect until the result reaches the frame. The finished frame can be read back or saved as PNG.
 * The pool is emptied before its device is replaced or destroyed.
 */
#include "engine/render/RenderSystem.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffect.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

RenderSystem::RenderSystem() : device_(std::make_unique<NullDevice>()) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<NullDevice>();
}

RenderSystem::~RenderSystem() {
    // Work images go while their device is still alive.
    pool_.clear();
}

RenderSystem& RenderSystem::Get() {
    return Engine::Get().GetOrAddSystem<RenderSystem>();
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    pool_.clear();
    // Null selects the device that draws nothing, so device_ can be used without a check.
    device_ = device ? std::move(device) : std::make_unique<NullDevice>();
}

void RenderSystem::Render() {
    const int w = Screen::width(), h = Screen::height();
    RenderView view{w, h, nullptr};
    list_.Clear();
    // By index: a Collect that makes a renderer must not invalidate the walk.
    const auto& all = Renderer::All();
    // The size is read again on each turn, so a renderer added during the walk is collected in
    // this frame too.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->isActiveAndEnabled() && !all[i]->IsDestroyPending()) all[i]->Collect(list_, view);
    list_.Sort();
    world_.clear();
    screen_.clear();
    const auto& items = list_.items();
    // Both lists hold indices into the sorted items, so each keeps the sorted order.
    for (std::uint32_t i = 0; i < items.size(); ++i)
        (items[i].key.screenSpace ? screen_ : world_).push_back(i);

    device_->BeginFrame(w, h);
    device_->SetTarget(nullptr);
    // By depth, equal depths in list order; inserted in place, as a stable sort would need a buffer.
    cameras_.clear();
    // Depths 1, 0, 1 end up as 0, 1, 1: upper_bound puts the second 1 behind the first.
    for (const Camera* c : Camera::All())
        if (c->isActiveAndEnabled())
            cameras_.insert(
                std::upper_bound(cameras_.begin(), cameras_.end(), c,
                                 [](const Camera* a, const Camera* b) { return a->depth < b->depth; }),
                c);
    // Without a camera nothing else clears the frame before the screen list is drawn.
    if (cameras_.empty()) device_->Clear(Color::Black());
    for (const Camera* c : cameras_) DrawCamera(*c, w, h);

    // A camera with effects may leave a work image as the target, so the frame is selected again.
    device_->SetTarget(nullptr);
    // Screen items are placed in pixels from the lower left corner, whatever the cameras show.
    if (!screen_.empty()) device_->Draw(list_, screen_, ViewRect{0, float(w), 0, float(h)});
    device_->EndFrame();
    for (auto& p : pool_)
        if (p.inUse) {
            log::Warn("a temporary render image of {}x{} was not released", p.texture->width(),
                      p.texture->height());
            // Taken back here, so a forgotten release does not add another image to the pool every
            // frame.
            p.inUse = false;
        }
}

void RenderSystem::DrawCamera(const Camera& camera, int w, int h) {
    Vec3 c = camera.transform().position();
    Vec2 half = camera.halfExtents();
    // Left, right, bottom, top: a camera at x 10 with a half width of 8 sees 2 to 18.
    ViewRect view{c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y};

    // A back end that draws no pixels has no image to rework: post-processing is skipped, so
    // headless runs pay nothing for it.
    std::vector<ImageEffect*> effects;
    if (device_->drawsPixels())
        for (ImageEffect* e : camera.gameObject().GetComponents<ImageEffect>())
            if (e->isActiveAndEnabled() && !e->LeavesImageUnchanged()) effects.push_back(e);

    // Without effects source stays null and the camera draws straight into the frame.
    RenderTexture* source = effects.empty() ? nullptr : GetTemporary(w, h);
    device_->SetTarget(source);
    if (camera.clearBackground) device_->Clear(camera.backgroundColor);
    if (!world_.empty()) device_->Draw(list_, world_, view);
    if (!source) return;
    // The last effect writes straight into the frame image when the device lets it: one full-image
    // copy fewer.
    RenderTexture* frame = device_->frameImage();
    // A frame image of another size cannot stand in for a work image; the result is then copied by
    // the Blit at the end.
    if (frame && (frame->width() != w || frame->height() != h)) frame = nullptr;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // With two effects, A is reworked into B, A is released, and B goes into the frame. If the
        // frame cannot be used, the second effect gets A again, so the chain itself needs just two
        // work images.
        RenderTexture* dest = i + 1 == effects.size() && frame ? frame : GetTemporary(w, h);
        effects[i]->OnRenderImage(*source, *dest);
        ReleaseTemporary(source);
        source = dest;
    }
    // The last effect has already written the frame, and the frame image does not belong to the
    // pool.
    if (source == frame) return;
    device_->Blit(*source, nullptr, nullptr, -1);
    ReleaseTemporary(source);
}

// A reused image still holds its old contents, so the borrower has to clear it or cover it
// completely.
RenderTexture* RenderSystem::GetTemporary(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    for (auto& p : pool_)
        if (!p.inUse && p.texture->width() == width && p.texture->height() == height) {
            p.inUse = true;
            return p.texture.get();
        }
    // The pool owns the image through a unique_ptr, so pointers handed out earlier stay valid when
    // the vector grows.
    pool_.push_back({std::make_unique<RenderTexture>(width, height), true});
    return pool_.back().texture.get();
}

void RenderSystem::ReleaseTemporary(RenderTexture* texture) {
    // A pointer that is not from the pool, null included, matches nothing and is ignored.
    for (auto& p : pool_)
        if (p.texture.get() == texture) p.inUse = false;
}

bool RenderSystem::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = Screen::width();
    height = Screen::height();
    return ReadFrame(0, 0, width, height, rgba);
}

bool RenderSystem::ReadFrame(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    const int w = Screen::width(), h = Screen::height();
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > w || y + height > h) {
        log::Error("screenshot rectangle {},{} {}x{} is outside the {}x{} frame", x, y, width, height, w, h);
        return false;
    }
    // The device reads from the upper left corner; callers give the lower left like the pointer.
    if (!device_->ReadPixels(x, h - (y + height), width, height, rgba)) {
        log::Error("the {} renderer has no frame image to read", device_->name());
        return false;
    }
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& pngFile) {
    return SaveScreenshot(pngFile, 0, 0, Screen::width(), Screen::height());
}

bool RenderSystem::SaveScreenshot(const std::string& pngFile, int x, int y, int width, int height) {
    std::vector<std::uint8_t> rgba;
    if (!ReadFrame(x, y, width, height, rgba)) return false;
    return WritePng(pngFile, width, height, rgba);
}

bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The writer takes the buffer's length from width and height alone, so a shorter buffer would
    // be read past its end. The product is taken in size_t to keep it out of int overflow.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log::Error("cannot write {}: {} bytes for {}x{}", file, rgba.size(), width, height);
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::Error("cannot write {}", file);
        return false;
    }
    return true;
}

}  // namespace engine

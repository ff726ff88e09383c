#pragma once
// A rendering back end. The render system drives it each frame: targets, clears, sorted draw
// items, post-processing copies, and reading back the frame image. The frame image is the game
// area (the window shows it, with bars only beyond the portrait shapes); screenshots read from it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class DrawCounter;
class DrawList;
class Material;
class RenderTexture;
class Texture;

// What one frame asked of the back end. Every back end counts through the same batching, the null
// one what it would issue, so the figures depend on the scene and not on the hardware.
struct RenderStats {
    std::uint32_t items = 0;            // draw items submitted
    std::uint32_t drawCalls = 0;        // batches drawn: runs of items that share material and texture
    std::uint32_t textureBinds = 0;     // textures bound to a unit for drawing
    std::uint32_t programSwitches = 0;  // shader programs made current
    std::uint32_t blitPasses = 0;       // full-image passes of post-processing (skipped by the null one)
};

// An orthographic view: the world (or pixel) rectangle that fills the target.
struct ViewRect {
    float left = 0, right = 1, bottom = 0, top = 1;
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual const char* name() const = 0;
    virtual bool drawsPixels() const = 0;

    virtual void BeginFrame(int width, int height) = 0;
    virtual void SetTarget(RenderTexture* target) = 0;  // nullptr: the frame image
    virtual void Clear(Color color) = 0;
    // Draws the items at `order` (indices into list.items()) in that order.
    virtual void Draw(const DrawList& list, std::span<const std::uint32_t> order, const ViewRect& view) = 0;
    virtual void Blit(const Texture& source, RenderTexture* destination, const Material* material,
                      int pass) = 0;
    virtual void EndFrame() = 0;
    // RGBA rows from the top of the frame image's rectangle (x, y from its upper left corner).
    virtual bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) = 0;
    // Frees what the device holds for a texture (called as textures go).
    virtual void Forget(const Texture& texture) = 0;
    // Uploads a texture now rather than at its first draw (background scene loads spread their
    // uploads over frames this way). Devices without GPU memory do nothing.
    virtual void Upload(const Texture& /*texture*/) {}
    // The frame image as a target post-processing may write its last result straight into (a
    // full-image copy saved); nullptr when the device has none.
    virtual RenderTexture* frameImage() { return nullptr; }

    // The live device of this generation, to know whether a texture's handle still means anything.
    static RenderDevice* Live(std::uint64_t generation);
    std::uint64_t generation() const { return generation_; }

    // The figures of the frame so far (reset by BeginFrame).
    const RenderStats& stats() const { return stats_; }

  protected:
    RenderDevice();
    void Retire();  // call first in a subclass destructor
    RenderStats stats_;

  private:
    std::uint64_t generation_;
};

// Draws nothing; counts what it was asked, and what it would issue (stats()), so headless tests can
// check the frame.
class NullDevice final : public RenderDevice {
  public:
    struct BlitCall {
        int sourceWidth, sourceHeight, destWidth, destHeight;
        const Material* material;
        int pass;
    };
    NullDevice();
    ~NullDevice() override;
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void BeginFrame(int, int) override;
    void SetTarget(RenderTexture*) override {}
    void Clear(Color) override {}
    void Draw(const DrawList& list, std::span<const std::uint32_t> order, const ViewRect&) override;
    void Blit(const Texture& source, RenderTexture* destination, const Material* material, int pass) override;
    void EndFrame() override {}
    bool ReadPixels(int, int, int, int, std::vector<std::uint8_t>&) override { return false; }
    void Forget(const Texture&) override {}

    std::size_t drawn = 0;        // items drawn this frame
    std::vector<BlitCall> blits;  // this frame's copies

  private:
    std::unique_ptr<DrawCounter> counter_;
};

}  // namespace engine

#pragma once
// The render step of the frame: collects the renderers, sorts them, draws each camera's world
// (through its image effects), then the screen-space items (UI) over it. Added by the app with
// its back end; a RenderSystem made on demand uses the null back end.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class Camera;
class RenderTexture;

class RenderSystem final : public EngineSystem {
  public:
    RenderSystem();
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;

    static RenderSystem& Get();  // of the current engine, added when missing

    void Render() override;
    RenderDevice& device() { return *device_; }
    void SetDevice(std::unique_ptr<RenderDevice> device);

    // The last frame's collected items, sorted.
    const DrawList& frame() const { return list_; }

    // The frame image as RGBA rows from the top, or a rectangle of it given from its lower left
    // corner in game-area pixels; false when the back end draws nothing or the rectangle is outside.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    bool ReadFrame(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);
    bool SaveScreenshot(const std::string& pngFile);
    bool SaveScreenshot(const std::string& pngFile, int x, int y, int width, int height);

    RenderTexture* GetTemporary(int width, int height);
    void ReleaseTemporary(RenderTexture* texture);

  private:
    void DrawCamera(const Camera& camera, int width, int height);
    std::unique_ptr<RenderDevice> device_;
    DrawList list_;
    std::vector<std::uint32_t> world_, screen_;
    std::vector<const Camera*> cameras_;  // this frame's, by depth; kept for its storage
    struct Pooled {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Pooled> pool_;
};

// Writes RGBA rows (from the top) as a PNG; false (and a log line) when it cannot.
bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine

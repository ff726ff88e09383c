#pragma once
// The GLES 3.0 back end over a context the Window made current. Draws into a frame image the size
// of the game area; the window shows it (see FitGameArea).
#include "GlApi.hpp"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawBatches.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureAtlas.hpp"
#include "engine/render/Viewport.hpp"

namespace engine {

class GlesDevice final : public RenderDevice {
  public:
    // `present` shows the frame image (window) or does nothing (offscreen); it gets the device.
    using Present = std::function<void(GlesDevice&)>;
    explicit GlesDevice(Present present);
    ~GlesDevice() override;

    const char* name() const override { return "gles"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void SetTarget(RenderTexture* target) override;
    void Clear(Color color) override;
    void Draw(const DrawList& list, std::span<const std::uint32_t> order, const ViewRect& view) override;
    void Blit(const Texture& source, RenderTexture* destination, const Material* material, int pass) override;
    void EndFrame() override;
    bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void Forget(const Texture& texture) override;
    void Upload(const Texture& texture) override;

    // Copies the frame image into the bound default framebuffer at `area` (window present).
    void PresentFrame(const Viewport& area, int drawableWidth, int drawableHeight);

    RenderTexture* frameImage() override { return frame_.get(); }

  private:
    // A linked program and what was last set on it: GL keeps uniforms per program, so a value
    // that has not changed is not sent again.
    struct Program {
        GLuint id = 0;
        bool failed = false;
        std::map<std::string, GLint, std::less<>> uniforms;
        std::map<std::string, GLint, std::less<>> texelSizes;  // by texture uniform name
        std::map<GLint, std::array<float, 4>> values;
        std::array<float, 16> view{};
        bool viewSet = false;
        GLint Uniform(std::string_view name);
        GLint TexelSize(std::string_view texture);
        void Set(GLint location, std::array<float, 4> v, int components);
        void SetView(GLint location, const float* m);
    };
    Program* ProgramFor(const Shader& shader, int pass);
    GLuint TextureName(const Texture& t);
    void BindTarget(RenderTexture* target);
    void ApplyMaterial(Program& p, const Material& m, const Texture* mainTexture, const float* view);
    void SetBlend(BlendMode mode, bool enabled);
    bool Opaque(const DrawBatch& b, const Material& m, const Texture* main) const;

    Present present_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    // The full-image quad of every post-processing pass, uploaded once.
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    GLuint nearest_ = 0;  // sampler for copies at their source's size
    std::unique_ptr<RenderTexture> frame_;
    int targetW_ = 0, targetH_ = 0;
    int activeUnit_ = 0;
    int blend_ = -1;  // -1 unknown, 0 off, 1 alpha, 2 additive
    std::map<std::string, Program, std::less<>> programs_;
    std::string programKey_;
    DrawBatches batches_;
    DrawState state_{stats_};
    TextureAtlas::Upload pageUpload_;
    std::shared_ptr<Material> spriteMaterial_, uiMaterial_, blitMaterial_;
};

}  // namespace engine

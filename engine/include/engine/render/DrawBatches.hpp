#pragma once
// The batching every back end shares. The sorted items of one draw become batches: runs of
// consecutive items with the same material and texture, their vertices copied into one stream in
// drawing order. Items are never reordered, so the picture is the one the sort gave. DrawState
// tracks what the device has current, so a back end issues only changes and every back end counts
// them the same way (RenderStats).
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

struct DrawBatch {
    const Material* material = nullptr;  // as submitted: null is the back end's standard one
    const Texture* texture = nullptr;    // as submitted: null is the material's main texture
    bool screenSpace = false;
    bool opaqueVertices = true;  // every vertex colour has alpha 1 (known only with vertices)
    std::uint32_t firstIndex = 0, indexCount = 0;
};

class DrawBatches {
  public:
    // `withVertices` false only splits into batches (a device that draws nothing copies nothing).
    void Build(const DrawList& list, std::span<const std::uint32_t> order, bool withVertices = true);

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }  // into vertices()

  private:
    std::vector<DrawBatch> batches_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// What is current on a device. Keys are whatever names the device gives its programs and textures
// (its own handles, or pointers); 0 is none.
class DrawState {
  public:
    static constexpr int kUnits = 8;
    explicit DrawState(RenderStats& stats) : stats_(stats) {}

    void Reset();  // a new frame: nothing is known to be current
    // True when `program` was not current (the switch is counted).
    bool UseProgram(std::uintptr_t program);
    // True when `unit` held another texture (the bind is counted).
    bool BindTexture(int unit, std::uintptr_t texture);
    // A texture that is going: no unit holds it any more.
    void Forget(std::uintptr_t texture);

  private:
    RenderStats& stats_;
    std::uintptr_t program_ = 0;
    std::uintptr_t units_[kUnits] = {};
};

// The textures a material's pass binds, by unit: `main` (else the material's "_MainTex", else
// white) on 0, then the material's other textures from 1.
template <class F>
void ForEachTexture(const Material* m, const Texture* main, F&& bind) {
    if (!main && m) main = m->mainTexture();
    if (!main) main = Texture2D::White().get();
    bind(0, "_MainTex", *main);
    if (!m) return;
    int unit = 1;
    for (auto& [name, slot] : m->textures())
        if (name != "_MainTex" && slot.raw && unit < DrawState::kUnits) bind(unit++, name, *slot.raw);
}

// What a device that draws nothing would issue, counted as the GLES one counts its calls.
class DrawCounter {
  public:
    explicit DrawCounter(RenderStats& stats) : stats_(stats), state_(stats) {}
    void Reset() { state_.Reset(); }
    void Draw(const DrawList& list, std::span<const std::uint32_t> order);
    void Blit(const Texture& source, const Material* material, int pass);

  private:
    void Pass(std::string_view shader, int pass, const Material* m, const Texture* main);
    RenderStats& stats_;
    DrawState state_;
    DrawBatches batches_;
    std::map<std::string, std::uintptr_t, std::less<>> programIds_;
    std::string key_;
};

}  // namespace engine

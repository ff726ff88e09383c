/*
 * Groups a list's items into batches meant for one draw call each, and tracks bound programs and
 * textures so that repeated binds can be skipped. DrawBatches::Build starts a new batch where
 * material or texture changes in the given order, so that order decides how well items merge.
 * DrawCounter feeds the same batches through DrawState without a graphics device: Draw and Blit
 * choose a shader, and Pass records its program and textures while the statistics add up.
 */
#include "engine/render/DrawBatches.hpp"

#include <algorithm>

#include "engine/render/TextureAtlas.hpp"

namespace engine {

void DrawBatches::Build(const DrawList& list, std::span<const std::uint32_t> order, bool withVertices) {
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    TextureAtlas& atlas = TextureAtlas::Get();
    const auto& items = list.items();
    std::uint32_t indexCount = 0;
    // Runs of items share a material and texture (thousands of pieces, one look): the picture
    // they show is found once a run. Nothing edits a material while a list is drawn.
    const Material* lastMaterial = nullptr;
    const Texture* lastTexture = nullptr;
    const Texture2D* picture = nullptr;
    // Null is a possible material and texture, so the first item needs this flag to get its
    // picture looked up.
    bool known = false;
    for (std::uint32_t i : order) {
        const DrawItem& it = items[i];
        if (!known || it.material != lastMaterial || it.texture != lastTexture) {
            picture = TextureAtlas::PictureOf(it.material, it.texture);
            lastMaterial = it.material;
            lastTexture = it.texture;
            known = true;
        }
        TextureAtlas::Mapping place;
        const bool paged = picture && atlas.MapOn(*picture, list, it, place);
        // Pictures on the same page share its texture, so items with different textures can fall
        // into one batch.
        const Texture* texture = paged ? place.page : it.texture;
        if (batches_.empty() || batches_.back().material != it.material || batches_.back().texture != texture)
            batches_.push_back({it.material, texture, it.key.screenSpace, true, indexCount, 0});
        DrawBatch& b = batches_.back();
        b.indexCount += it.indexCount;
        // Counted by hand because indices_ stays empty without vertices; two quads of 6 indices
        // give the batch 12, and the next batch starts at 12.
        indexCount += it.indexCount;
        if (!withVertices) continue;
        const auto base = std::uint32_t(vertices_.size());
        const Vertex* v = list.vertices().data() + it.firstVertex;
        vertices_.insert(vertices_.end(), v, v + it.vertexCount);
        if (paged)
            for (auto k = base; k < vertices_.size(); ++k) vertices_[k].uv = place.Apply(vertices_[k].uv);
        // One translucent vertex clears the flag for the whole batch, and later items skip the
        // scan.
        if (b.opaqueVertices)
            b.opaqueVertices =
                std::all_of(v, v + it.vertexCount, [](const Vertex& x) { return x.color.a >= 1.0f; });
        const std::uint32_t* idx = list.indices().data() + it.firstIndex;
        // Item indices count from the item's own first vertex; with 4 vertices already copied,
        // index 2 becomes 6.
        for (std::uint32_t k = 0; k < it.indexCount; ++k) indices_.push_back(base + idx[k]);
    }
}

void DrawState::Reset() {
    program_ = 0;
    std::fill(std::begin(units_), std::end(units_), std::uintptr_t{0});
}

bool DrawState::UseProgram(std::uintptr_t program) {
    if (program == program_) return false;
    program_ = program;
    ++stats_.programSwitches;
    return true;
}

bool DrawState::BindTexture(int unit, std::uintptr_t texture) {
    if (unit < 0 || unit >= kUnits || units_[unit] == texture) return false;
    units_[unit] = texture;
    ++stats_.textureBinds;
    return true;
}

void DrawState::Forget(std::uintptr_t texture) {
    for (auto& u : units_)
        if (u == texture) u = 0;
}

void DrawCounter::Pass(std::string_view shader, int pass, const Material* m, const Texture* main) {
    // Programs are told apart by shader name and pass, as the GLES device compiles them.
    key_.assign(shader);
    key_ += '#';
    key_ += std::to_string(pass);
    auto it = programIds_.find(key_);
    // Ids start at 1 because 0 is what DrawState holds after Reset; a first program numbered 0
    // would not count as a switch.
    if (it == programIds_.end()) it = programIds_.emplace(key_, programIds_.size() + 1).first;
    state_.UseProgram(it->second);
    ForEachTexture(m, main, [&](int unit, std::string_view, const Texture& t) {
        state_.BindTexture(unit, reinterpret_cast<std::uintptr_t>(&t));
    });
}

void DrawCounter::Draw(const DrawList& list, std::span<const std::uint32_t> order) {
    batches_.Build(list, order, false);
    stats_.items += std::uint32_t(order.size());
    for (const DrawBatch& b : batches_.batches()) {
        std::string_view shader = b.material ? std::string_view(b.material->shaderName())
                                             : (b.screenSpace ? shaders::kUi : shaders::kSprite);
        Pass(shader, 0, b.material, b.texture);
        ++stats_.drawCalls;
    }
}

void DrawCounter::Blit(const Texture& source, const Material* material, int pass) {
    std::string_view shader = material ? std::string_view(material->shaderName()) : shaders::kBlit;
    const int passes = material && material->shader() ? material->shader()->passCount() : 1;
    // A negative pass runs them all: with 3 passes, -1 gives 0 to 2, while 1 gives just pass 1.
    const int first = pass < 0 ? 0 : pass, last = pass < 0 ? passes - 1 : pass;
    if (pass >= passes) return;
    for (int p = first; p <= last; ++p) {
        Pass(shader, p, material, &source);
        ++stats_.blitPasses;
    }
}

}  // namespace engine

/*
 * Draws lists and full-target blits with OpenGL ES 3 calls into textures, then copies the finished
 * frame to the window. BeginFrame prepares the off-screen frame_ and binds it, SetTarget redirects
 * later work, and PresentFrame scales frame_ onto the default framebuffer. Programs are compiled
 * on first use, and texture names are stored on the textures themselves, tagged with the device
 * generation. state_, activeUnit_, blend_ and the values kept per program mirror GL's state, so a
 * GL call that bypasses them can make a later, needed call be skipped. The GL context must be
 * current throughout, destruction included.
 */
#include "GlesDevice.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureAtlas.hpp"

namespace engine {

namespace {
// Column-major orthographic map of a view rectangle; z is flattened so drawing order alone decides.
void Ortho(const ViewRect& v, float out[16]) {
    // Maps left to -1 and right to 1: for left 0 and right 10, out[0] is 0.2 and out[12] is -1, so
    // x = 5 gives 0. out[10] stays 0, which drops z.
    std::memset(out, 0, sizeof(float) * 16);
    out[0] = 2.0f / (v.right - v.left);
    out[5] = 2.0f / (v.top - v.bottom);
    out[12] = -(v.right + v.left) / (v.right - v.left);
    out[13] = -(v.top + v.bottom) / (v.top - v.bottom);
    out[15] = 1.0f;
}

GLuint Compile(GLenum kind, const std::string& source, const std::string& label) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::Error("shader {} does not compile: {}", label, info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Uploads happen on a unit of their own, so they never disturb what the draw units hold.
constexpr int kUploadUnit = DrawState::kUnits;

// Records the Vertex layout into the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound first.
void SetUpAttributes() {
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// The standard shaders give out texture alpha times vertex alpha times _Color's alpha, so a batch
// where all three are 1 covers what is behind it and blending it would change nothing.
bool OpaqueShader(std::string_view name) {
    return name == shaders::kSprite || name == shaders::kMesh || name == shaders::kUi;
}
}  // namespace

// Asks GL once per name and keeps the answer, -1 included, so a uniform the shader lacks costs one
// query; Set and SetView ignore -1.
GLint GlesDevice::Program::Uniform(std::string_view name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end())
        it = uniforms.emplace(std::string(name), glGetUniformLocation(id, std::string(name).c_str())).first;
    return it->second;
}

GLint GlesDevice::Program::TexelSize(std::string_view texture) {
    // Kept by the texture's name, so the "_TexelSize" name is made once, not at every draw.
    auto it = texelSizes.find(texture);
    if (it == texelSizes.end())
        it = texelSizes.emplace(std::string(texture), Uniform(std::string(texture) + "_TexelSize")).first;
    return it->second;
}

// Uniform values belong to the program object, so the cache stays true while other programs are in
// use. components selects the call: 0 sends an integer, as samplers need, 1 a float, anything else
// four floats.
void GlesDevice::Program::Set(GLint location, std::array<float, 4> v, int components) {
    if (location < 0) return;
    auto [it, added] = values.try_emplace(location, v);
    if (!added && it->second == v) return;
    it->second = v;
    if (components == 0)
        glUniform1i(location, int(v[0]));
    else if (components == 1)
        glUniform1f(location, v[0]);
    else
        glUniform4f(location, v[0], v[1], v[2], v[3]);
}

void GlesDevice::Program::SetView(GLint location, const float* m) {
    // Without viewSet, the first matrix could match whatever view starts with and never reach GL.
    if (location < 0 || (viewSet && std::equal(m, m + 16, view.begin()))) return;
    std::copy(m, m + 16, view.begin());
    viewSet = true;
    glUniformMatrix4fv(location, 1, GL_FALSE, m);
}

GlesDevice::GlesDevice(Present present) : present_(std::move(present)) {
    // Handed to the atlas to write one rectangle of pixels into a page. It puts the active unit
    // back afterwards, because ApplyMaterial skips glActiveTexture when activeUnit_ already
    // matches.
    pageUpload_ = [this](const RenderTexture& page, int x, int y, int w, int h, const std::uint8_t* rgba) {
        const GLuint name = TextureName(page);
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glActiveTexture(GL_TEXTURE0 + activeUnit_);
    };
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is part of the vertex array, so binding vao_ again brings ibo_
    // back; the GL_ARRAY_BUFFER binding is not, so Draw binds vbo_ itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    SetUpAttributes();

    // Two quads over the whole target: for render images (rows from the bottom), then for
    // pictures (rows from the top).
    const Vertex quads[8] = {{{-1, -1, 0}, {0, 0}, Color::White()}, {{1, -1, 0}, {1, 0}, Color::White()},
                             {{1, 1, 0}, {1, 1}, Color::White()},   {{-1, 1, 0}, {0, 1}, Color::White()},
                             {{-1, -1, 0}, {0, 1}, Color::White()}, {{1, -1, 0}, {1, 1}, Color::White()},
                             {{1, 1, 0}, {1, 0}, Color::White()},   {{-1, 1, 0}, {0, 0}, Color::White()}};
    // Indices 0 to 5 draw the first quad, 6 to 11 the vertically flipped one; Blit picks by
    // offset.
    static constexpr std::uint32_t kQuads[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quads, quads, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kQuads, kQuads, GL_STATIC_DRAW);
    SetUpAttributes();
    glBindVertexArray(vao_);

    // A copy onto a target of its source's size reads texel centres, where filtering changes
    // nothing but costs a software rasteriser four reads instead of one.
    glGenSamplers(1, &nearest_);
    glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    spriteMaterial_ = std::make_shared<Material>(shaders::kSprite);
    uiMaterial_ = std::make_shared<Material>(shaders::kUi);
    blitMaterial_ = std::make_shared<Material>(shaders::kBlit);
}

GlesDevice::~GlesDevice() {
    Retire();
    for (auto& [name, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (frame_) Forget(*frame_);
    // The pages outlive the device; what it made for them goes with it, while its context is current.
    TextureAtlas::Get().ForEachPage([this](const RenderTexture& page) {
        if (page.deviceHandle && page.deviceGeneration == generation()) Forget(page);
    });
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteSamplers(1, &nearest_);
}

// Builds the program for one pass on first request and keeps it by shader name and pass. A failed
// build is kept too, so a broken shader is logged once and not rebuilt at every draw.
GlesDevice::Program* GlesDevice::ProgramFor(const Shader& shader, int pass) {
    programKey_.assign(shader.name());
    programKey_ += '#';
    programKey_ += std::to_string(pass);
    auto it = programs_.find(programKey_);
    if (it != programs_.end()) return it->second.failed ? nullptr : &it->second;
    const std::string key = programKey_;
    Program& p = programs_[key];
    std::string defs = "#version 300 es\nprecision highp float;\n#define PASS " + std::to_string(pass) + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, defs + "#define VERTEX 1\n#line 1\n" + shader.source(), key);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defs + "#define FRAGMENT 1\n#line 1\n" + shader.source(), key);
    if (vs && fs) {
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[1024] = {};
            glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
            log::Error("shader {} does not link: {}", key, info);
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    p.failed = p.id == 0;
    return p.failed ? nullptr : &p;
}

// Returns the GL name for a texture, creating it when this device has none and uploading a
// Texture2D whose revision has changed. Binding happens on kUploadUnit, so the slots recorded in
// state_ keep their textures.
GLuint GlesDevice::TextureName(const Texture& t) {
    auto* t2 = dynamic_cast<const Texture2D*>(&t);
    if (t.deviceHandle && t.deviceGeneration == generation() && (!t2 || t.uploadedRevision == t2->revision()))
        return t.deviceHandle;
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    if (!t.deviceHandle || t.deviceGeneration != generation()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        t.deviceHandle = name;
        t.deviceGeneration = generation();
        t.uploadedRevision = 0;
        t.deviceOpaque = false;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!t2)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
    }
    if (t2) {
        glBindTexture(GL_TEXTURE_2D, t.deviceHandle);
        const auto& px = t2->pixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.data());
        t.uploadedRevision = t2->revision();
        bool opaque = true;
        // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; the scan stops after the
        // first one that is not 255, and Opaque relies on the result.
        for (std::size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
        t.deviceOpaque = opaque;
    }
    glActiveTexture(GL_TEXTURE0 + activeUnit_);
    return t.deviceHandle;
}

void GlesDevice::Upload(const Texture& texture) {
    // A picture that will be drawn from a page goes there, not into a texture of its own.
    auto* picture = dynamic_cast<const Texture2D*>(&texture);
    if (picture && TextureAtlas::Get().Preload(*picture, generation(), pageUpload_)) return;
    TextureName(texture);
}

void GlesDevice::Forget(const Texture& t) {
    GLuint name = t.deviceHandle;
    if (name) {
        glDeleteTextures(1, &name);
        // GL may hand the same number to a new texture, and a stale record would then make
        // BindTexture skip a bind that is needed.
        state_.Forget(name);
    }
    // The framebuffer has this texture attached, so it goes as well; BindTarget makes another when
    // it sees 0.
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t); rt && rt->framebuffer) {
        GLuint fb = rt->framebuffer;
        glDeleteFramebuffers(1, &fb);
        rt->framebuffer = 0;
    }
    t.deviceHandle = 0;
}

void GlesDevice::BeginFrame(int width, int height) {
    if (!frame_ || frame_->width() != width || frame_->height() != height) {
        if (frame_) Forget(*frame_);
        frame_ = std::make_unique<RenderTexture>(width, height);
    }
    stats_ = {};
    state_.Reset();
    SetTarget(nullptr);
}

void GlesDevice::BindTarget(RenderTexture* target) {
    // Null means the frame's own off-screen target, not the window.
    if (!target) target = frame_.get();
    GLuint tex = TextureName(*target);
    if (!target->framebuffer) {
        GLuint fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        target->framebuffer = fb;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    targetW_ = target->width();
    targetH_ = target->height();
    glViewport(0, 0, targetW_, targetH_);
}

void GlesDevice::SetTarget(RenderTexture* target) {
    BindTarget(target);
}

void GlesDevice::Clear(Color c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesDevice::SetBlend(BlendMode mode, bool enabled) {
    // 0 is no blending, 1 alpha, 2 additive. A blend_ of 0 or below leads to glEnable, while going
    // from 1 to 2 changes the blend function alone.
    const int want = !enabled ? 0 : mode == BlendMode::Additive ? 2 : 1;
    if (want == blend_) return;
    if (want == 0)
        glDisable(GL_BLEND);
    else if (blend_ <= 0)
        glEnable(GL_BLEND);
    // Alpha stays opaque over an opaque background so screenshots read as the player sees them.
    if (want == 2)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else if (want == 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blend_ = want;
}

// Brings program, uniforms and textures in line with the material, sending what differs from the
// last use. Uniform calls act on the program in use, so UseProgram has to come first.
void GlesDevice::ApplyMaterial(Program& p, const Material& m, const Texture* mainTexture, const float* view) {
    if (state_.UseProgram(p.id)) glUseProgram(p.id);
    p.SetView(p.Uniform("u_view"), view);
    Color c = m.color();
    p.Set(p.Uniform("_Color"), {c.r, c.g, c.b, c.a}, 4);
    for (auto& [name, v] : m.floats()) p.Set(p.Uniform(name), {v, 0, 0, 0}, 1);
    for (auto& [name, v] : m.vectors()) p.Set(p.Uniform(name), {v.x, v.y, v.z, v.w}, 4);
    ForEachTexture(&m, mainTexture, [&](int unit, std::string_view name, const Texture& t) {
        const GLuint handle = TextureName(t);
        if (state_.BindTexture(unit, handle)) {
            if (activeUnit_ != unit) glActiveTexture(GL_TEXTURE0 + unit);
            activeUnit_ = unit;
            glBindTexture(GL_TEXTURE_2D, handle);
        }
        p.Set(p.Uniform(name), {float(unit), 0, 0, 0}, 0);
        // The first two values are the size of one texel, the last two the size in pixels: 256 by
        // 128 gives 1/256, 1/128, 256, 128.
        p.Set(p.TexelSize(name),
              {1.0f / float(t.width()), 1.0f / float(t.height()), float(t.width()), float(t.height())}, 4);
    });
}

// Says whether blending can be switched off for the batch. False is the cautious answer: it costs
// speed but not correctness. deviceOpaque comes from TextureName, so Draw applies the material
// before asking.
bool GlesDevice::Opaque(const DrawBatch& b, const Material& m, const Texture* main) const {
    if (!b.opaqueVertices || !m.shader() || m.shader()->blend() != BlendMode::Alpha ||
        !OpaqueShader(m.shaderName()))
        return false;
    if (!main) main = m.mainTexture();
    if (!main) main = Texture2D::White().get();
    return main->deviceOpaque && m.color().a >= 1.0f && m.textures().size() <= 1;
}

void GlesDevice::Draw(const DrawList& list, std::span<const std::uint32_t> order, const ViewRect& view) {
    if (order.empty()) return;
    float mvp[16];
    Ortho(view, mvp);
    stats_.items += std::uint32_t(order.size());
    // Only this draw's vertices, in drawing order, so each batch is one range of one buffer.
    batches_.Build(list, order);
    // Build may have mapped items to pages, so page uploads come after it and ahead of the draws
    // that sample them.
    TextureAtlas::Get().Sync(generation(), pageUpload_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replacing the whole store at each draw lets the driver hand out fresh memory instead of
    // waiting for earlier draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batches_.vertices().size() * sizeof(Vertex)),
                 batches_.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batches_.indices().size() * sizeof(std::uint32_t)),
                 batches_.indices().data(), GL_STREAM_DRAW);
    for (const DrawBatch& b : batches_.batches()) {
        const Material& m = b.material ? *b.material : b.screenSpace ? *uiMaterial_ : *spriteMaterial_;
        if (!m.shader()) continue;
        Program* p = ProgramFor(*m.shader(), 0);
        if (!p) continue;
        ApplyMaterial(*p, m, b.texture, mvp);
        SetBlend(m.shader()->blend(), !Opaque(b, m, b.texture));
        // The offset is in bytes: a batch starting at index 6 passes 24.
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(b.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
}

// Runs one pass over the whole destination, or each pass in turn when pass is negative, with the
// same source every time. The destination stays bound afterwards, so a later Draw lands there
// until another target is bound.
void GlesDevice::Blit(const Texture& source, RenderTexture* destination, const Material* material, int pass) {
    const Material& m = material ? *material : *blitMaterial_;
    if (!m.shader()) return;
    if (pass >= m.shader()->passCount()) {
        log::Error("shader {} has no pass {}", m.shaderName(), pass);
        return;
    }
    BindTarget(destination);
    // Render images hold rows from the bottom, pictures from the top.
    const bool picture = dynamic_cast<const Texture2D*>(&source) != nullptr;
    // BindTarget has just set targetW_ and targetH_, so this comparison has to follow it.
    const bool sameSize = source.width() == targetW_ && source.height() == targetH_;
    glBindVertexArray(quadVao_);
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int first = pass < 0 ? 0 : pass;
    const int last = pass < 0 ? m.shader()->passCount() - 1 : pass;
    for (int p = first; p <= last; ++p) {
        Program* prog = ProgramFor(*m.shader(), p);
        if (!prog) continue;
        // A shader with alpha blending overwrites the target here, as a blit replaces what was
        // there; an additive one adds to it.
        SetBlend(m.shader()->blend(), m.shader()->blend() == BlendMode::Additive);
        ApplyMaterial(*prog, m, &source, kIdentity);
        if (sameSize) glBindSampler(0, nearest_);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(picture ? 6 : 0) * sizeof(std::uint32_t)));
        // A bound sampler overrides the texture's own filtering, so it is removed before ordinary
        // draws use unit 0.
        if (sameSize) glBindSampler(0, 0);
        ++stats_.blitPasses;
    }
    glBindVertexArray(vao_);
}

void GlesDevice::EndFrame() {
    if (present_) present_(*this);
}

void GlesDevice::PresentFrame(const Viewport& area, int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // The black shows around an area smaller than the window, and alone when there is no frame to
    // copy yet.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!frame_ || !frame_->framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer);
    // GL counts rows from the bottom; the area is given from the top.
    const int y0 = drawableHeight - (area.y + area.height);
    glBlitFramebuffer(0, 0, frame_->width(), frame_->height(), area.x, y0, area.x + area.width,
                      y0 + area.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads from frame_, not from the target now bound, with x and y counted from the top left. A
// rectangle reaching outside frame_ gives false and leaves rgba untouched. On success frame_ stays
// bound.
bool GlesDevice::ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!frame_ || !frame_->framebuffer || x < 0 || y < 0 || x + width > frame_->width() ||
        y + height > frame_->height())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->framebuffer);
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    glReadPixels(x, frame_->height() - (y + height), width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    rgba.resize(rows.size());
    const std::size_t stride = std::size_t(width) * 4;
    // GL returns the bottom row first, so row 0 of the result is taken from row height - 1.
    for (int r = 0; r < height; ++r)
        std::memcpy(&rgba[std::size_t(r) * stride], &rows[std::size_t(height - 1 - r) * stride], stride);
    return true;
}

}  // namespace engine

#include "GlesDevice.hpp"

#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

namespace {
// Column-major orthographic map of a view rectangle; z is flattened so drawing order alone decides.
void Ortho(const ViewRect& v, float out[16]) {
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
}  // namespace

GLint GlesDevice::Program::Uniform(std::string_view name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end())
        it = uniforms.emplace(std::string(name), glGetUniformLocation(id, std::string(name).c_str())).first;
    return it->second;
}

GlesDevice::GlesDevice(Present present) : present_(std::move(present)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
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
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameTex_) glDeleteTextures(1, &frameTex_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

GlesDevice::Program* GlesDevice::ProgramFor(const Shader& shader, int pass) {
    std::string key = shader.name() + '#' + std::to_string(pass);
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.failed ? nullptr : &it->second;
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

GLuint GlesDevice::TextureName(const Texture& t) {
    auto* t2 = dynamic_cast<const Texture2D*>(&t);
    if (t.deviceHandle && t.deviceGeneration == generation() && (!t2 || t.uploadedRevision == t2->revision()))
        return t.deviceHandle;
    if (!t.deviceHandle || t.deviceGeneration != generation()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        t.deviceHandle = name;
        t.deviceGeneration = generation();
        t.uploadedRevision = 0;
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2->pixels().data());
        t.uploadedRevision = t2->revision();
    }
    return t.deviceHandle;
}

void GlesDevice::Forget(const Texture& t) {
    GLuint name = t.deviceHandle;
    if (name) glDeleteTextures(1, &name);
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t); rt && rt->framebuffer) {
        GLuint fb = rt->framebuffer;
        glDeleteFramebuffers(1, &fb);
    }
    t.deviceHandle = 0;
}

void GlesDevice::BeginFrame(int width, int height) {
    if (width != frameW_ || height != frameH_ || !frameFbo_) {
        if (!frameTex_) glGenTextures(1, &frameTex_);
        glBindTexture(GL_TEXTURE_2D, frameTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (!frameFbo_) glGenFramebuffers(1, &frameFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTex_, 0);
        frameW_ = width;
        frameH_ = height;
    }
    SetTarget(nullptr);
}

void GlesDevice::BindTarget(RenderTexture* target) {
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        targetW_ = frameW_;
        targetH_ = frameH_;
    } else {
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
    }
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
    if (!enabled) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha stays opaque over an opaque background so screenshots read as the player sees them.
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlesDevice::ApplyMaterial(Program& p, const Material& m, const Texture* mainTexture, const float* view) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Uniform("u_view"), 1, GL_FALSE, view);
    Color c = m.color();
    glUniform4f(p.Uniform("_Color"), c.r, c.g, c.b, c.a);
    for (auto& [name, v] : m.floats())
        if (GLint loc = p.Uniform(name); loc >= 0) glUniform1f(loc, v);
    for (auto& [name, v] : m.vectors())
        if (GLint loc = p.Uniform(name); loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
    auto bind = [&](int unit, const std::string& name, const Texture* t) {
        GLint loc = p.Uniform(name);
        if (loc < 0) return;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, TextureName(*t));
        glUniform1i(loc, unit);
        if (GLint size = p.Uniform(name + "_TexelSize"); size >= 0)
            glUniform4f(size, 1.0f / float(t->width()), 1.0f / float(t->height()), float(t->width()),
                        float(t->height()));
    };
    const Texture* main = mainTexture ? mainTexture : m.mainTexture();
    if (!main) main = Texture2D::White().get();
    bind(0, "_MainTex", main);
    int unit = 1;
    for (auto& [name, slot] : m.textures())
        if (name != "_MainTex" && slot.raw && unit < 8) bind(unit++, name, slot.raw);
    glActiveTexture(GL_TEXTURE0);
}

void GlesDevice::Draw(const DrawList& list, std::span<const std::uint32_t> order, const ViewRect& view) {
    if (order.empty()) return;
    float mvp[16];
    Ortho(view, mvp);
    const auto& items = list.items();
    // One index buffer in drawing order, so runs of items with the same state draw at once.
    sortedIndices_.clear();
    for (auto i : order) {
        const DrawItem& it = items[i];
        for (std::uint32_t k = 0; k < it.indexCount; ++k)
            sortedIndices_.push_back(it.firstVertex + list.indices()[it.firstIndex + k]);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(Vertex)), list.vertices().data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sortedIndices_.size() * sizeof(std::uint32_t)),
                 sortedIndices_.data(), GL_STREAM_DRAW);

    std::size_t runStart = 0, offset = 0;
    auto materialOf = [&](const DrawItem& it) -> const Material& {
        if (it.material) return *it.material;
        return it.key.screenSpace ? *uiMaterial_ : *spriteMaterial_;
    };
    for (std::size_t n = 0; n < order.size(); ++n) {
        const DrawItem& it = items[order[n]];
        bool last = n + 1 == order.size();
        if (!last) {
            const DrawItem& next = items[order[n + 1]];
            if (&materialOf(next) == &materialOf(it) && next.texture == it.texture) {
                offset += it.indexCount;
                continue;
            }
        }
        offset += it.indexCount;
        const Material& m = materialOf(it);
        if (m.shader()) {
            if (Program* p = ProgramFor(*m.shader(), 0)) {
                SetBlend(m.shader()->blend(), true);
                ApplyMaterial(*p, m, it.texture, mvp);
                glDrawElements(GL_TRIANGLES, GLsizei(offset - runStart), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(runStart * sizeof(std::uint32_t)));
            }
        }
        runStart = offset;
    }
}

void GlesDevice::Blit(const Texture& source, RenderTexture* destination, const Material* material, int pass) {
    const Material& m = material ? *material : *blitMaterial_;
    if (!m.shader()) return;
    BindTarget(destination);
    // Render images hold rows from the bottom, pictures from the top.
    const bool picture = dynamic_cast<const Texture2D*>(&source) != nullptr;
    const float v0 = picture ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vertex quad[4] = {{{-1, -1, 0}, {0, v0}, Color::White()},
                            {{1, -1, 0}, {1, v0}, Color::White()},
                            {{1, 1, 0}, {1, v1}, Color::White()},
                            {{-1, 1, 0}, {0, v1}, Color::White()}};
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STREAM_DRAW);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int first = pass < 0 ? 0 : pass;
    const int last = pass < 0 ? m.shader()->passCount() - 1 : pass;
    if (pass >= m.shader()->passCount()) {
        log::Error("shader {} has no pass {}", m.shaderName(), pass);
        return;
    }
    for (int p = first; p <= last; ++p) {
        Program* prog = ProgramFor(*m.shader(), p);
        if (!prog) continue;
        SetBlend(m.shader()->blend(), m.shader()->blend() == BlendMode::Additive);
        ApplyMaterial(*prog, m, &source, identity);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
}

void GlesDevice::EndFrame() {
    if (present_) present_(*this);
}

void GlesDevice::PresentFrame(const Viewport& area, int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    // GL counts rows from the bottom; the area is given from the top.
    const int y0 = drawableHeight - (area.y + area.height);
    glBlitFramebuffer(0, 0, frameW_, frameH_, area.x, y0, area.x + area.width, y0 + area.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlesDevice::ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!frameFbo_ || x < 0 || y < 0 || x + width > frameW_ || y + height > frameH_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    glReadPixels(x, frameH_ - (y + height), width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    rgba.resize(rows.size());
    const std::size_t stride = std::size_t(width) * 4;
    for (int r = 0; r < height; ++r)
        std::memcpy(&rgba[std::size_t(r) * stride], &rows[std::size_t(height - 1 - r) * stride], stride);
    return true;
}

}  // namespace engine

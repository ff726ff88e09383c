// The GL module: epoxy's entry points, handed to the renderer as one table.
#include "../GlTable.hpp"

extern "C" __attribute__((visibility("default"))) const engine::render::GlTable* shardfall_gl_table(
    int version) {
#define SHARDFALL_GL_ADDRESS(name) &epoxy_gl##name,
    static const engine::render::GlTable table{SHARDFALL_GL_CALLS(SHARDFALL_GL_ADDRESS)};
#undef SHARDFALL_GL_ADDRESS
    return version == engine::render::kGlTableVersion ? &table : nullptr;
}

#include "GlTable.hpp"

#include "platform/SharedModule.hpp"

namespace engine::render {

const GlTable* g_gl = nullptr;

bool LoadGl(std::string& error) {
    // Main thread only, like every window; the module keeps a failure to load and answers it again.
    if (!g_gl)
        g_gl = platform::SharedModule::LoadTable<GlTable>("libshardfall_gl.so", kGlTableSymbol,
                                                          kGlTableVersion, error);
    return g_gl != nullptr;
}

}  // namespace engine::render

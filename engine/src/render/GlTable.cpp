#include "GlTable.hpp"

#include "platform/SharedModule.hpp"

namespace engine::render {

const GlTable* g_gl = nullptr;

bool LoadGl(std::string& error) {
    // Main thread only, like every window; a failure is kept and answered again.
    static std::string why;
    if (!g_gl && why.empty()) {
        if (const platform::SharedModule* module = platform::SharedModule::Load("libshardfall_gl.so", why)) {
            auto* table = reinterpret_cast<GlTableFn>(module->Symbol(kGlTableSymbol));
            g_gl = table ? table(kGlTableVersion) : nullptr;
            if (!g_gl) why = "the module " + module->path() + " is from another build";
        }
    }
    if (!g_gl) error = why;
    return g_gl != nullptr;
}

}  // namespace engine::render

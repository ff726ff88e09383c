#include "engine/crypto/OpenSsl.hpp"

#include <mutex>

#ifdef __EMSCRIPTEN__
extern "C" const engine::crypto::OpenSslApi* shardfall_openssl_api(int version);
#else
#include "platform/SharedModule.hpp"
#endif

namespace engine::crypto {

const OpenSslApi* OpenSsl(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    return shardfall_openssl_api(kOpenSslApiVersion);
#else
    static std::once_flag once;
    static const OpenSslApi* api = nullptr;
    static std::string why;
    std::call_once(once, [] {
        const platform::SharedModule* module = platform::SharedModule::Load("libshardfall_crypto.so", why);
        if (!module) return;
        auto* table = reinterpret_cast<OpenSslApiFn>(module->Symbol(kOpenSslApiSymbol));
        api = table ? table(kOpenSslApiVersion) : nullptr;
        if (!api) why = "the module " + module->path() + " is from another build";
    });
    if (!api) error = why;
    return api;
#endif
}

}  // namespace engine::crypto

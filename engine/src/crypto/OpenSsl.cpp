/*
 * Fetches the OpenSSL function table, linked in under Emscripten and loaded from a shared module
 * elsewhere.
 */
#include "engine/crypto/OpenSsl.hpp"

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
    static std::string why;
    // Loaded once, on the first call; a failure is not retried, and why keeps its reason for later
    // callers.
    static const OpenSslApi* const api = platform::SharedModule::LoadTable<OpenSslApi>(
        "libshardfall_crypto.so", kOpenSslApiSymbol, kOpenSslApiVersion, why);
    if (!api) error = why;
    return api;
#endif
}

}  // namespace engine::crypto

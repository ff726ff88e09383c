// The crypto module: OpenSSL's calls, handed to the engine as one table.
#include "engine/crypto/OpenSsl.hpp"

// C linkage and default visibility let the loader find this by its plain name. Entries are
// positional, so their order must match OpenSslApi's fields; a caller with another version gets
// null instead of a mismatched table.
extern "C" __attribute__((visibility("default"))) const engine::crypto::OpenSslApi* shardfall_openssl_api(
    int version) {
    static const engine::crypto::OpenSslApi api{
        &EVP_aes_128_cbc,   &EVP_aes_192_cbc,  &EVP_aes_256_cbc,    &EVP_CIPHER_CTX_new, &EVP_CIPHER_CTX_free,
        &EVP_CipherInit_ex, &EVP_CipherUpdate, &EVP_CipherFinal_ex, &EVP_EncodeBlock,    &EVP_md5,
        &EVP_MD_CTX_new,    &EVP_MD_CTX_free,  &EVP_DigestInit_ex,  &EVP_DigestUpdate,   &EVP_DigestFinal_ex,
    };
    return version == engine::crypto::kOpenSslApiVersion ? &api : nullptr;
}

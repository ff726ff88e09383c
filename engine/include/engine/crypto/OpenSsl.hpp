#pragma once
// The OpenSSL calls the game makes (AES-CBC, MD5, Base64), as one table. On desktops it comes from
// the crypto module (libshardfall_crypto.so beside the executable, loaded on the first call), so
// libcrypto stays out of the start-up of a run that never encrypts; the web build links it in.
#include <openssl/evp.h>

#include <string>

namespace engine::crypto {

struct OpenSslApi {
    decltype(&EVP_aes_128_cbc) aes_128_cbc;
    decltype(&EVP_aes_192_cbc) aes_192_cbc;
    decltype(&EVP_aes_256_cbc) aes_256_cbc;
    decltype(&EVP_CIPHER_CTX_new) cipher_ctx_new;
    decltype(&EVP_CIPHER_CTX_free) cipher_ctx_free;
    decltype(&EVP_CipherInit_ex) cipher_init;
    decltype(&EVP_CipherUpdate) cipher_update;
    decltype(&EVP_CipherFinal_ex) cipher_final;
    decltype(&EVP_EncodeBlock) encode_block;
    decltype(&EVP_md5) md5;
    decltype(&EVP_MD_CTX_new) md_ctx_new;
    decltype(&EVP_MD_CTX_free) md_ctx_free;
    decltype(&EVP_DigestInit_ex) digest_init;
    decltype(&EVP_DigestUpdate) digest_update;
    decltype(&EVP_DigestFinal_ex) digest_final;
};

// Raised whenever the table changes, so a module left over from another build is refused.
inline constexpr int kOpenSslApiVersion = 1;
inline constexpr char kOpenSslApiSymbol[] = "shardfall_openssl_api";

// The table, loaded once per process; null and `error` (naming the module) without it.
const OpenSslApi* OpenSsl(std::string& error);

}  // namespace engine::crypto

/*
 * Hashes a file piece by piece, so its size does not decide how much memory is needed. The digest
 * functions come from a table of OpenSSL calls obtained at run time, and failures after the
 * existence test are logged through Fail.
 */
#include "game/data/MD5.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/crypto/OpenSsl.hpp"

namespace game {

namespace {
std::string Fail(const std::string& reason) {
    engine::log::Error("GetMD5HashFromFile() fail,error:{}", reason);
    return {};
}
}  // namespace

std::string MD5::GetMD5HashFromFile(const std::filesystem::path& fileName) {
    std::error_code ec;
    // A path that cannot be queried also ends here, without a log line.
    if (!std::filesystem::exists(fileName, ec)) return {};
    if (!std::filesystem::is_regular_file(fileName, ec)) return Fail(fileName.string() + " is not a file");
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return Fail("cannot open " + fileName.string());
    std::string missing;
    const engine::crypto::OpenSslApi* ssl = engine::crypto::OpenSsl(missing);
    if (!ssl) return Fail(missing);
    // Frees the context on every return below.
    std::unique_ptr<EVP_MD_CTX, decltype(ssl->md_ctx_free)> ctx(ssl->md_ctx_new(), ssl->md_ctx_free);
    if (!ctx || ssl->digest_init(ctx.get(), ssl->md5(), nullptr) != 1) return Fail("MD5 is not available");
    std::array<char, 64 * 1024> buf{};
    while (in) {
        in.read(buf.data(), buf.size());
        // The last read usually comes up short and sets the fail state, yet its bytes count: 70000
        // bytes arrive as 65536 and 4464.
        const std::streamsize n = in.gcount();
        if (n > 0 && ssl->digest_update(ctx.get(), buf.data(), static_cast<std::size_t>(n)) != 1)
            return Fail("hashing failed");
    }
    if (in.bad()) return Fail("cannot read " + fileName.string());
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (ssl->digest_final(ctx.get(), digest.data(), &length) != 1) return Fail("hashing failed");
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char two[3];
        // The padding keeps leading zeros: 10 becomes "0a".
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

}  // namespace game

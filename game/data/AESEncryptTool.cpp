/*
 * Encrypts and decrypts byte buffers through OpenSSL, with the cipher chosen by key length.
 * instance() finds the scene component and has Init() copy the key and IV from its sibling. The
 * four encrypt and decrypt calls go through Run(), which checks those lengths and handles the
 * whole buffer in one pass. Failures are logged and come back as false or an empty optional, with
 * no partial output.
 */
#include "game/data/AESEncryptTool.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/crypto/OpenSsl.hpp"
#include "game/data/AESEncryptCode.hpp"

namespace game {

namespace {
engine::Ref<AESEncryptTool> g_instance;
const engine::StaticReset g_reset([] { g_instance.reset(); });

// Takes the length in bytes, not bits; nullptr marks an unsupported length, including the 0 of an
// empty key.
const EVP_CIPHER* CipherFor(const engine::crypto::OpenSslApi& ssl, std::size_t keyLength) {
    switch (keyLength) {
        case 16:
            return ssl.aes_128_cbc();
        case 24:
            return ssl.aes_192_cbc();
        case 32:
            return ssl.aes_256_cbc();
        default:
            return nullptr;
    }
}

AESEncryptTool::Bytes Utf8Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string ToLower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

SHARDFALL_COMPONENT(AESEncryptTool) {
    type.Field("AES_FileList", &AESEncryptTool::AES_FileList);
}

AESEncryptTool* AESEncryptTool::instance() {
    // The Ref reads as null once its component is destroyed, so the next call searches again and
    // reruns Init().
    if (auto* t = g_instance.get()) return t;
    engine::GameObject* keyCode = engine::GameObject::Find("KeyCode");
    AESEncryptTool* tool = keyCode ? keyCode->GetComponent<AESEncryptTool>() : nullptr;
    if (!tool) {
        engine::log::Error("AESEncryptTool: no scene object \"KeyCode\" with an AESEncryptTool");
        return nullptr;
    }
    g_instance = tool;
    tool->Init();
    return tool;
}

void AESEncryptTool::Init() {
    const auto* code = GetComponent<AESEncryptCode>();
    if (!code) {
        engine::log::Error("AESEncryptTool: \"{}\" has no AESEncryptCode", gameObject().name());
        // Emptied so that a rerun cannot keep an earlier key; Run() then rejects the length 0.
        _keyBytes.clear();
        _ivBytes.clear();
        return;
    }
    // These are copies, so a later change to CryptKey or CryptIV takes effect only after another
    // Init().
    _keyBytes = Utf8Bytes(code->CryptKey);
    _ivBytes = Utf8Bytes(code->CryptIV);
}

bool AESEncryptTool::IsNeedAES(std::string_view fileName) const {
    // Only the entries are lowered, so callers pass a lower-case name: the entry "Data.TXT"
    // matches "data.txt" but not "Data.TXT".
    return std::any_of(AES_FileList.begin(), AES_FileList.end(),
                       [&](const std::string& entry) { return ToLower(entry) == fileName; });
}

std::optional<AESEncryptTool::Bytes> AESEncryptTool::Run(std::span<const std::uint8_t> input,
                                                         bool encrypt) const {
    // Only lengths are reported: the key and IV themselves never reach the log.
    std::string missing;
    const engine::crypto::OpenSslApi* ssl = engine::crypto::OpenSsl(missing);
    if (!ssl) {
        engine::log::Error("AES: no cipher ({})", missing);
        return std::nullopt;
    }
    const EVP_CIPHER* cipher = CipherFor(*ssl, _keyBytes.size());
    if (!cipher) {
        engine::log::Error("AES: the key must be 16, 24 or 32 bytes, not {}", _keyBytes.size());
        return std::nullopt;
    }
    if (_ivBytes.size() != 16) {
        engine::log::Error("AES: the IV must be 16 bytes, not {}", _ivBytes.size());
        return std::nullopt;
    }
    // The library's own free function runs on every return path below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(ssl->cipher_ctx_free)> ctx(ssl->cipher_ctx_new(),
                                                                        ssl->cipher_ctx_free);
    if (!ctx || ssl->cipher_init(ctx.get(), cipher, nullptr, _keyBytes.data(), _ivBytes.data(),
                                 encrypt ? 1 : 0) != 1) {
        engine::log::Error("AES: the cipher could not be set up");
        return std::nullopt;
    }
    // PKCS#7 padding adds 1 to 16 bytes, so 20 input bytes encrypt to 32 and 32 encrypt to 48; 16
    // spare bytes cover the worst case.
    Bytes out(input.size() + 16);
    int written = 0, tail = 0;
    // The final step handles the last block and its padding, so it writes right behind what the
    // update produced and runs only if the update succeeded.
    if (ssl->cipher_update(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) !=
            1 ||
        ssl->cipher_final(ctx.get(), out.data() + written, &tail) != 1) {
        engine::log::Error(
            "{}", encrypt ? "AES: encryption failed" : "AES: decryption failed (wrong key or damaged data)");
        return std::nullopt;
    }
    // Cuts off the unused spare room: 20 bytes encrypted give 16 + 16 = 32 of the 36 reserved.
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

bool AESEncryptTool::RunInPlace(Bytes& bytes, bool encrypt) const {
    // Run() writes to a buffer of its own, which is why the input is still whole if it fails.
    auto out = Run(bytes, encrypt);
    if (!out) return false;
    bytes = std::move(*out);
    return true;
}

bool AESEncryptTool::EncryptByte(Bytes& bytes) const {
    return RunInPlace(bytes, true);
}

bool AESEncryptTool::DecipherByte(Bytes& bytes) const {
    return RunInPlace(bytes, false);
}

std::optional<std::string> AESEncryptTool::Encrypt(std::span<const std::uint8_t> bytes) const {
    auto out = Run(bytes, true);
    if (!out) return std::nullopt;
    std::string unused;
    const engine::crypto::OpenSslApi* ssl = engine::crypto::OpenSsl(unused);  // Run has loaded it
    // Base64 turns each started group of 3 bytes into 4 characters, so 16 bytes need 4 * 6 = 24.
    // The extra character is room for the terminating NUL that the encoder writes but leaves out
    // of its returned count.
    std::string base64(4 * ((out->size() + 2) / 3) + 1, '\0');
    const int n = ssl->encode_block(reinterpret_cast<unsigned char*>(base64.data()), out->data(),
                                    static_cast<int>(out->size()));
    base64.resize(static_cast<std::size_t>(n));
    return base64;
}

std::optional<std::string> AESEncryptTool::Decipher(std::span<const std::uint8_t> bytes) const {
    auto out = Run(bytes, false);
    if (!out) return std::nullopt;
    // The bytes are taken as they are, without checking that they form valid UTF-8.
    return std::string(out->begin(), out->end());
}

}  // namespace game

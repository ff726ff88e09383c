#pragma once
// AES-CBC with PKCS#7 padding, keyed from the sibling AESEncryptCode of the scene object "KeyCode".
// The key must be 16, 24 or 32 bytes and the IV 16; anything else is a clear error, never a crash.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class AESEncryptTool : public engine::Component {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // The tool on "KeyCode", initialised on first use; nullptr (with a log line) when there is none.
    static AESEncryptTool* instance();

    void Init();
    // Whether some entry of AES_FileList, lowered, equals `fileName` exactly.
    bool IsNeedAES(std::string_view fileName) const;

    // Replace the bytes by their encryption / decryption; false (bytes unchanged) on failure.
    bool EncryptByte(Bytes& bytes) const;
    bool DecipherByte(Bytes& bytes) const;
    // The encrypted bytes as Base64.
    std::optional<std::string> Encrypt(std::span<const std::uint8_t> bytes) const;
    // The decrypted bytes read as UTF-8 text.
    std::optional<std::string> Decipher(std::span<const std::uint8_t> bytes) const;

    std::vector<std::string> AES_FileList;

  private:
    std::optional<Bytes> Run(std::span<const std::uint8_t> input, bool encrypt) const;
    // Replaces the bytes on success; leaves them as they were on failure.
    bool RunInPlace(Bytes& bytes, bool encrypt) const;

    Bytes _keyBytes;
    Bytes _ivBytes;
};

}  // namespace game

/*
 * Checks the AES tool against known cipher text, its handling of bad keys and damaged data, and
 * the MD5 and file helpers. The tool takes its key and IV from a component on the same "KeyCode"
 * object, so each AES test builds that object first. Encryption either changes a byte buffer in
 * place or returns Base64 text; deciphering returns an optional that is empty on failure.
 */
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FrameworkDataFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "game/data/AESEncryptCode.hpp"
#include "game/data/AESEncryptTool.hpp"
#include "game/data/FileReadAndWrightHelper.hpp"
#include "game/data/MD5.hpp"

using namespace game;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Test-only key and IV; the game's own live in the scene.
constexpr const char* kKey = "0123456789abcdef";
// Sixteen characters, because the CBC IV must be exactly one AES block.
constexpr const char* kIv = "fedcba9876543210";
// Twenty bytes, so padding fills it up to two blocks, the 32 bytes of kCipher.
const std::string kPlain = "Shardfall level data";

// What `openssl enc -aes-128-cbc -K 30313233343536373839616263646566 -iv 66656463626139383736353433323130`
// gives for kPlain.
const Bytes kCipher = {0x53, 0xac, 0xaf, 0xdd, 0x9c, 0x11, 0x0b, 0xe5, 0xda, 0x45, 0x20,
                       0xdd, 0xc2, 0xf5, 0xe6, 0x3a, 0x83, 0x9d, 0xad, 0xed, 0xb7, 0x08,
                       0x68, 0x97, 0xd7, 0xd3, 0x1b, 0x01, 0xdb, 0xee, 0x9c, 0xeb};

class AesTest : public FrameworkDataTest {
  protected:
    // Builds the object that the tool depends on. The key and IV are set before the tool is added,
    // so they are in place whenever the tool reads them.
    AESEncryptTool& MakeKeyCode(std::string key, std::string iv) {
        auto& o = engine::GameObject::Create("KeyCode");
        auto& code = o.AddComponent<AESEncryptCode>();
        code.CryptKey = std::move(key);
        code.CryptIV = std::move(iv);
        return o.AddComponent<AESEncryptTool>();
    }
    static Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }
};

// Compatibility is the point here: a round trip alone would also pass with a wrong mode or
// padding, while the fixed bytes would not.
TEST_F(AesTest, MatchesTheOpensslCommandByteForByteAndInverts) {
    MakeKeyCode(kKey, kIv);
    AESEncryptTool* tool = AESEncryptTool::instance();
    ASSERT_NE(tool, nullptr);
    Bytes bytes = Of(kPlain);
    ASSERT_TRUE(tool->EncryptByte(bytes));
    EXPECT_EQ(bytes, kCipher);
    // Base64 of the same 32 bytes as kCipher, which makes 44 characters.
    EXPECT_EQ(tool->Encrypt(Of(kPlain)), "U6yv3ZwRC+XaRSDdwvXmOoOdre23CGiX19MbAdvunOs=");
    EXPECT_EQ(tool->Encrypt(Bytes{}), "PEks7dlUzDg/PT7pPnKEhA==");  // a full block of padding
    EXPECT_EQ(tool->Decipher(kCipher), kPlain);
    // `bytes` still holds the cipher text from EncryptByte, so this undoes it in the same buffer.
    ASSERT_TRUE(tool->DecipherByte(bytes));
    EXPECT_EQ(bytes, Of(kPlain));
}

TEST_F(AesTest, LongerKeysSelectTheirAesVariant) {
    // The key length picks the variant: these 32 bytes select AES-256, where the 16 bytes of kKey
    // select AES-128.
    MakeKeyCode("0123456789abcdef0123456789abcdef", kIv);
    EXPECT_EQ(AESEncryptTool::instance()->Encrypt(Of(kPlain)),
              "YK3koISYcdg5gwNVsYvvlfod+CYnOHWeiVUtlF2zhjs=");
}

TEST_F(AesTest, WrongKeyOrIvLengthIsAClearErrorThatNeverShowsTheKey) {
    struct Case {
        const char* key;
        const char* iv;
        const char* message;
    };
    const Case cases[] = {{"short-secret", kIv, "key must be 16, 24 or 32 bytes"},
                          {kKey, "tiny-iv", "IV must be 16 bytes"}};
    for (const auto& c : cases) {
        AESEncryptTool& tool = MakeKeyCode(c.key, c.iv);
        tool.Init();
        // Cleared after Init, so the expected message has to come from the calls below.
        log_.Clear();
        Bytes bytes = Of(kPlain);
        EXPECT_FALSE(tool.EncryptByte(bytes));
        // A refused encryption leaves the buffer as it was, so the caller still has its plain
        // text.
        EXPECT_EQ(bytes, Of(kPlain));
        EXPECT_EQ(tool.Decipher(kCipher), std::nullopt);
        EXPECT_TRUE(log_.Contains(c.message));
        // The message may name the required length, but neither the key nor the IV may appear in
        // any logged line.
        for (auto& line : log_.lines()) {
            EXPECT_EQ(line.find(c.key), std::string::npos);
            EXPECT_EQ(line.find(c.iv), std::string::npos);
        }
        // The old object must be gone before the next case creates another one named "KeyCode".
        engine::Destroy(&tool.gameObject());
        Frames(1);
    }
}

TEST_F(AesTest, DamagedCipherTextIsAnErrorNotText) {
    AESEncryptTool& tool = MakeKeyCode(kKey, kIv);
    tool.Init();
    Bytes damaged = kCipher;
    // Changing one cipher byte scrambles the whole last block when it is deciphered, which spoils
    // the padding that the tool checks. The inputs are fixed, so the result is the same on each
    // run.
    damaged.back() ^= 0x5a;
    EXPECT_EQ(tool.Decipher(damaged), std::nullopt);
    EXPECT_EQ(tool.Decipher(Bytes{1, 2, 3}), std::nullopt);  // not a whole block
}

TEST_F(AesTest, NoKeyCodeObjectGivesNoTool) {
    EXPECT_EQ(AESEncryptTool::instance(), nullptr);
    EXPECT_TRUE(log_.Contains("KeyCode"));
}

// The list entry is lowered to "leveldata.json" but the argument is compared as given. Callers
// therefore have to pass a lower-case name, and "LevelData.json" does not match.
TEST_F(AesTest, IsNeedAesLowersTheListEntriesOnly) {
    AESEncryptTool& tool = MakeKeyCode(kKey, kIv);
    tool.AES_FileList = {"LevelData.json"};
    EXPECT_TRUE(tool.IsNeedAES("leveldata.json"));
    EXPECT_FALSE(tool.IsNeedAES("LevelData.json"));
    EXPECT_FALSE(tool.IsNeedAES("other"));
}

TEST_F(AesTest, Md5OfAFileEqualsMd5sum) {
    // `md5sum tests/data/framework/md5-sample.bin`
    EXPECT_EQ(MD5::GetMD5HashFromFile(Data() / "md5-sample.bin"), "c53cfd735627cdf3cf341a27673d649e");
    // Failure is reported as an empty string plus a log line, so callers must not take "" for a
    // hash.
    EXPECT_EQ(MD5::GetMD5HashFromFile(Data() / "no-such-file"), "");
    EXPECT_EQ(MD5::GetMD5HashFromFile(Data()), "");  // a folder cannot be read as a file
    EXPECT_TRUE(log_.Contains("GetMD5HashFromFile() fail,error:"));
}

// WriteFileByLine appends its text and a newline, while fsWriteFileByLine replaces the whole
// content and adds no newline. Reading a file that does not exist gives an empty string.
TEST_F(AesTest, FileHelpers) {
    const auto file = dataDir() / "notes.txt";
    EXPECT_FALSE(FileReadAndWrightHelper::IsHaveFile(file));
    EXPECT_EQ(FileReadAndWrightHelper::fsReadFileByLine(file), "");
    FileReadAndWrightHelper::WriteFileByLine(file, "one");
    FileReadAndWrightHelper::WriteFileByLine(file, "two");
    EXPECT_EQ(FileReadAndWrightHelper::fsReadFileByLine(file), "one\ntwo\n");
    FileReadAndWrightHelper::fsWriteFileByLine(file, "fresh");
    EXPECT_EQ(FileReadAndWrightHelper::fsReadFileByLine(file), "fresh");
    EXPECT_TRUE(FileReadAndWrightHelper::IsHaveFile(file));
    EXPECT_EQ(FileReadAndWrightHelper::GetDataPath(), dataDir().string());

    // The name runs from the last slash to the last dot, so just ".json" is cut off and ".prefab"
    // stays.
    EXPECT_EQ(FileReadAndWrightHelper::GetFileNameInPath("assets/Level/Level1.prefab.json"), "Level1.prefab");
    EXPECT_EQ(FileReadAndWrightHelper::GetFileNameInPath("Level1"), "Level1");
    // The dot belongs to the folder, before the slash, so it does not end the name.
    EXPECT_EQ(FileReadAndWrightHelper::GetFileNameInPath("a.b/c"), "c");
    // The start and end marks can be replaced and may be longer than one character.
    EXPECT_EQ(FileReadAndWrightHelper::GetFileNameInPath("x::name--tail", "::", "--"), "name");
}

}  // namespace

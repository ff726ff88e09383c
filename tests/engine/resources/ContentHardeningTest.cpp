// Content that must not crash or escape: a link swapped in while files are read, pictures and
// physics settings beyond what their types hold, and error lines that say what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/physics/PhysicsSettings.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/ui/AnimationClip.hpp"
#include "engine/ui/Font.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Points Resources at an empty root of the test's own. The folder around it, dir_, leaves room for
// files that lie outside the root.
class ContentHardeningTest : public EngineTest {
  protected:
    // Clears what an interrupted run may have left before making the root.
    ContentHardeningTest() {
        fs::remove_all(dir_);
        fs::create_directories(root_);
        Resources::SetRoot(root_);
    }
    // The root is shared by the whole process, so the old one is put back before the folder goes.
    ~ContentHardeningTest() override {
        Resources::SetRoot(previous_);
        fs::remove_all(dir_);
    }
    // Binary mode, so that line ends inside the PNG signatures are written as they are.
    void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Initialised before the constructor's body runs, hence still the root from before SetRoot.
    fs::path previous_ = Resources::Root();
    // A folder per test: the suite runs its tests side by side.
    fs::path dir_ = fs::path(SHARDFALL_TEST_OUT) / "resources" / "hardening" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Built from dir_, so it must be declared after it.
    fs::path root_ = dir_ / "root";
};

// A PNG header that claims a picture of w x h; stb reads only the header to learn the size.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // Appends a number with the highest byte first, as PNG stores them: 16000 is 0x3e80 and
    // becomes 00 00 3e 80.
    auto be = [&](std::uint32_t v) {
        for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
    };
    // The length of the header's data: two sizes of four bytes and the five bytes after them.
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);  // checksum, not checked
    return s;
}

// One thread keeps turning a link between a folder inside the root and one outside while this one
// reads through it. A read may fail at a bad moment, but it must never return the outside text.
TEST_F(ContentHardeningTest, ALinkSwappedInWhileReadingNeverLeadsOutOfTheRoot) {
    Write(root_ / "inside" / "file.txt", "inside");
    Write(dir_ / "outside" / "file.txt", "secret");
    fs::create_directory_symlink(root_ / "inside", root_ / "swap");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const fs::path tmp = root_ / "swap.tmp";
        bool out = false;
        while (!stop) {
            // Errors are collected and ignored: an exception leaving the thread would end the
            // whole program.
            std::error_code ec;
            // A link can't be created over an existing one, so a leftover from a failed rename has
            // to go first.
            fs::remove(tmp, ec);
            fs::create_directory_symlink(out ? dir_ / "outside" : root_ / "inside", tmp, ec);
            fs::rename(tmp, root_ / "swap", ec);  // atomic: the link always exists
            out = !out;
        }
    });
    int inside = 0, leaked = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string error;
        auto text = Resources::ReadFile("swap/file", ".txt", error);
        if (text && *text == "secret") ++leaked;
        if (text && *text == "inside") ++inside;
    }
    stop = true;
    // Joined before the checks, as destroying a running thread object would end the program.
    swapper.join();
    EXPECT_EQ(leaked, 0);
    EXPECT_GT(inside, 0) << "the link inside still reads";
}

TEST_F(ContentHardeningTest, ErrorLinesSayWhatIsWrong) {
    Write(root_ / "Image" / "broken.png", "\x89PNG\r\n\x1a\n not really");
    // The file is 33 bytes long but claims 16000 x 16000, about a gigabyte of pixels, so the size
    // has to be refused from the header.
    Write(root_ / "Image" / "huge.png", PngHeader(16000, 16000));
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {"Image/broken", "texture Image/broken.png: not a picture"},
        {"Image/huge", "texture Image/huge.png: picture of 16000 x 16000 is larger than 8192 on a side"},
        {"Image/none", "texture not found: no resource \"Image/none.png\""},
        {std::string(5000, 'n'), "is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        // Cleared for each case, so that exactly one line per failed load can be demanded.
        log_.Clear();
        auto tex = Texture2D::Load(c.path);
        ASSERT_TRUE(tex);
        EXPECT_TRUE(Texture2D::IsStandIn(*tex));
        ASSERT_EQ(log_.lines().size(), 1u) << ::testing::PrintToString(log_.lines());
        EXPECT_THAT(log_.lines()[0], HasSubstr(c.line));
        EXPECT_THAT(log_.lines()[0], ::testing::Not(HasSubstr("leads outside")));
    }
}

// 1e39 is beyond a float's largest value, about 3.4e38, and 4294967297 is 2^32 + 1, which would
// turn into 1 if cut to 32 bits. Each bad setting keeps its default and logs a line of its own,
// three in all.
TEST_F(ContentHardeningTest, NumbersBeyondTheirTypeAreRefusedInSettingsAndClips) {
    PhysicsSettings s = PhysicsSettings::Parse(
        R"({"gravity": [0, 1e39], "velocityIterations": 4294967297, "ignoreCollisions": [[4294967297, 2]]})",
        "physics.json");
    EXPECT_EQ(s.gravity.y, PhysicsSettings{}.gravity.y);
    EXPECT_EQ(s.velocityIterations, PhysicsSettings{}.velocityIterations);
    EXPECT_TRUE(s.Collides(1, 2)) << "4294967297 is not layer 1";
    EXPECT_EQ(log_.Count("physics settings"), 3u);

    // Five thousand nested arrays must also end in the defaults, without using up the stack.
    const PhysicsSettings deep = PhysicsSettings::Parse(std::string(5000, '[') + std::string(5000, ']'), "x");
    EXPECT_EQ(deep.gravity.y, PhysicsSettings{}.gravity.y);

    std::string error;
    EXPECT_FALSE(AnimationClip::Parse(
        R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1e39}]}]})", error));
    // 1e400 doesn't even fit a double, so it is reported as malformed JSON, whereas 1e39 above
    // does fit one and is only too large for a float.
    EXPECT_FALSE(AnimationClip::Parse(R"({"tracks": [], "length": 1e400})", error));
    EXPECT_THAT(error, HasSubstr("malformed JSON"));
}

TEST_F(ContentHardeningTest, AChainOfNestedTemplatesStopsBeforeTheStackDoes) {
    // Each file names the next as its child, N0 to N1 and so on up to N40, which has no children
    // and ends the chain.
    for (int i = 0; i < 40; ++i)
        Write(
            root_ / std::string("N").append(std::to_string(i)).append(".prefab.json"),
            std::string(R"({"children": [{"template": "N)").append(std::to_string(i + 1)).append(R"("}]})"));
    Write(root_ / "N40.prefab.json", "{}");
    std::string error;
    EXPECT_FALSE(Templates::Load("N0", &error));
    // N0 to N15 are the sixteen files allowed; N16 is the first one too many and is named in the
    // error.
    EXPECT_THAT(error, HasSubstr("N16.prefab.json: templates nest more than 16 files deep"));
    EXPECT_TRUE(Templates::Load("N30", &error)) << "ten files deep is fine: " << error;
}

}  // namespace

namespace {
// Reads a whole file as raw bytes, zeros included; the default iterator marks the end of the
// stream.
std::string Bytes(const std::string& name) {
    std::ifstream in(std::string(SHARDFALL_TEST_DATA) + "/fuzz/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Inputs the content fuzzer found, minimised.
TEST(FuzzFindings, PicturesWithEmptyOrOverlongChunksAreHandled) {
    std::string error;
    EXPECT_FALSE(Texture2D::FromPngBytes(Bytes("picture-empty-data-chunk.png"), error));
    EXPECT_FALSE(Texture2D::FromPngBytes(Bytes("picture-huge-chunk.png"), error));
    EXPECT_EQ(error, "damaged picture (a chunk runs past the end of the file)");

    // An empty data chunk ahead of the real one holds nothing: the picture still reads.
    std::ifstream in(std::string(SHARDFALL_SOURCE_ASSETS) + "/Image/T/T_1.png", std::ios::binary);
    std::string png{std::istreambuf_iterator<char>(in), {}};
    // A chunk is a four-byte length, the name, the data and a four-byte checksum. Going back four
    // bytes from the name puts the new chunk in front of the whole old one.
    const std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Length zero, name and checksum make 12 bytes; the count is given because the text starts
    // with zeros.
    png.insert(idat - 4, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
    auto tex = Texture2D::FromPngBytes(png, error);
    ASSERT_TRUE(tex) << error;
    EXPECT_GT(tex->width(), 0);
    EXPECT_FALSE(Texture2D::FromPngBytes(std::string_view("GIF89a\\x01\\x00\\x01\\x00", 10), error));
    EXPECT_EQ(error, "not a PNG picture");
}

// Each font is expected to fail with its own text, so that one check can't stand in for another.
TEST(FuzzFindings, FontsStbWouldReadPastAreRefused) {
    std::string error;
    EXPECT_FALSE(engine::Font::FromBytes(Bytes("font-off-curve-last-point.ttf"), error));
    EXPECT_THAT(error, HasSubstr("contour of one off-curve point"));
    // stb read the kern table's count past the end of the file.
    EXPECT_FALSE(engine::Font::FromBytes(Bytes("font-short-kern-table.ttf"), error));
    EXPECT_THAT(error, HasSubstr("kern table too short"));
    // Of two Unicode maps stb uses the last; a bad one there was read past the end.
    EXPECT_FALSE(engine::Font::FromBytes(Bytes("font-last-of-two-maps.ttf"), error));
    EXPECT_THAT(error, HasSubstr("malformed font"));
}
}  // namespace

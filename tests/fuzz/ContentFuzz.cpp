// Fuzz target for every content loader: templates, scenes, the level table and other config
// tables, physics settings, animation clips, pictures and fonts. SHARDFALL_FUZZ_LOADER names the
// loader; the input is the file's content. A loader may refuse the input (one log line), never
// crash, hang or read out of bounds. Built and run by scripts/fuzz-content.sh.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsSettings.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/ui/AnimationClip.hpp"
#include "engine/ui/Font.hpp"
#include "game/data/DataGroup.hpp"

namespace fs = std::filesystem;

namespace {
// Each value selects one branch of LLVMFuzzerTestOneInput and has its name in the table of
// LLVMFuzzerInitialize.
enum class Loader { Template, Scene, LevelTable, ConfigTable, Physics, Clip, Picture, Font };
Loader g_loader = Loader::Template;
// Folder that holds the input files. The process id in its name keeps parallel runs from
// overwriting each other.
fs::path g_root;

// Replaces the file's content with the bytes. The temporary stream closes at the end of the
// statement, so the file is complete before a loader opens it. The folder must exist already,
// because ofstream creates none.
void Put(const fs::path& rel, std::string_view bytes) {
    std::ofstream(g_root / rel, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}
}  // namespace

// libFuzzer calls this once before the first input, so the loader choice and the resource root
// hold for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refused inputs are common, and a log line for each would slow the run and flood the output.
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::Logger().set_level(spdlog::level::off);
    const char* name = std::getenv("SHARDFALL_FUZZ_LOADER");
    const std::string n = name ? name : "template";
    const std::pair<const char*, Loader> names[] = {
        {"template", Loader::Template}, {"scene", Loader::Scene},     {"leveltable", Loader::LevelTable},
        {"table", Loader::ConfigTable}, {"physics", Loader::Physics}, {"clip", Loader::Clip},
        {"picture", Loader::Picture},   {"font", Loader::Font}};
    bool known = false;
    for (auto& [k, v] : names)
        if (n == k) g_loader = v, known = true;
    // A misspelt name ends the run with status 2 instead of silently fuzzing the default loader.
    if (!known) {
        std::fprintf(stderr, "SHARDFALL_FUZZ_LOADER: unknown loader \"%s\"\n", n.c_str());
        std::exit(2);
    }
    // A resource root of its own: nested templates in the input may name these.
    g_root = fs::temp_directory_path() / ("shardfall-fuzz-" + n + "-" + std::to_string(getpid()));
    fs::create_directories(g_root / "scenes");
    fs::create_directories(g_root / "GameConfigData");
    fs::create_directories(g_root / "Tables");
    Put("Part.prefab.json", R"({"name": "part", "pos": [1, 2], "children": [{"name": "kid"}]})");
    engine::Resources::SetRoot(g_root);
    return 0;
}

// Loaders that find content by name get the input through a file under g_root; the others get the
// bytes from memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view without a copy: it is valid only during this call, and the bytes have no terminating
    // zero.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    switch (g_loader) {
        case Loader::Template:
            Put("Fuzz.prefab.json", bytes);
            // Each input reuses the name "Fuzz", so a cached template would hide the new file's
            // content.
            engine::Templates::ClearCache();
            engine::Templates::Load("Fuzz", &error);
            break;
        case Loader::Scene:
            Put("scenes/Fuzz.scene.json", bytes);
            engine::Templates::ClearCache();
            engine::Templates::LoadScene("Fuzz", &error);
            break;
        case Loader::LevelTable: {
            Put("GameConfigData/LevelData.json.txt", bytes);
            // A new group for each input, so no rows carry over from an earlier one.
            game::DataGroup g;
            // Reads a row only if the table loaded and has this id. The getters below then ask for
            // one column as three types, so the conversions also meet text that doesn't suit them.
            if (g.Load("LevelData", "") && g.GetData(100001)) {
                const game::DataOneLine& row = *g.GetData(100001);
                (void)row.GetString("filePath");
                (void)row.GetInt("filePath");
                (void)row.GetFloatArray("filePath");
            }
            break;
        }
        case Loader::ConfigTable: {
            Put("Tables/T.txt", bytes);
            game::DataGroup g;
            if (g.Load("T", "Tables/"))
                for (const auto& [id, row] : g.dataDic()) {
                    (void)row.GetInt("a");
                    (void)row.GetFloat("b");
                    (void)row.GetIntArray("c");
                    (void)row.GetStringArray("d");
                }
            break;
        }
        case Loader::Physics:
            (void)engine::PhysicsSettings::Parse(bytes, "fuzz");
            break;
        case Loader::Clip:
            // Sampling at half the clip's length runs the track evaluation as well as the parser.
            if (auto clip = engine::AnimationClip::Parse(bytes, error))
                for (const auto& t : clip->tracks) (void)t.Sample(clip->length * 0.5f);
            break;
        case Loader::Picture:
            (void)engine::Texture2D::FromPngBytes(bytes, error);
            break;
        case Loader::Font:
            // The glyph requests mix ASCII, accented, Chinese and emoji code points at a small and
            // a large size, so both present and absent glyphs can come up.
            if (auto font = engine::Font::FromBytes(std::string(bytes), error)) {
                // What text drawing asks of a font.
                for (char32_t cp : {U'A', U'B', U'g', U'?', U'\u00e9', U'\u4e2d', U'\U0001F600'})
                    for (int px : {12, 48}) (void)font->GetGlyph(cp, px);
                (void)font->Kerning(U'A', U'B', 32);
                (void)font->LineHeight(32);
            }
            break;
    }
    return 0;
}

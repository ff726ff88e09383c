/*
 * Loads one set of sounds under a driver whose output is kept and under one that discards it, and
 * requires the same chunk length in bytes for each clip. ChunkBytes fills a scratch asset folder,
 * starts an engine on it and returns the lengths by clip name. A clip that fails to load gets no
 * entry, so one that loads under a single driver also breaks the equality.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "support/DiskAudio.hpp"

namespace {

namespace fs = std::filesystem;

// The game's own clips, WAVs at the mixer's rate and at half of it, and a broken one that neither loads.
const fs::path kGameSounds = engine::Resources::Root() / "sound";

// Each clip's chunk length in bytes as the given driver's mixer loads it.
std::map<std::string, Uint32> ChunkBytes(const char* driver, bool& discards) {
    // Declared before the engine, so it is destroyed after it.
    DiskAudio audio(driver);
    for (const auto& entry : fs::directory_iterator(kGameSounds))
        if (entry.path().extension() == ".ogg")
            fs::copy_file(entry.path(), audio.assets() / "sound" / entry.path().filename());
    audio.WriteTone("sound/tone44k", 1000, 0.25);
    audio.WriteTone("sound/tone22k", 1000, 0.3, 22050);
    std::ofstream(audio.assets() / "sound" / "junk.wav") << "RIFF....WAVE but no sound follows";
    engine::SetConsoleLogLevel(spdlog::level::off);
    auto e = std::make_unique<engine::Engine>();
    discards = engine::AudioSystem::Get().discardsOutput();
    std::map<std::string, Uint32> bytes;
    for (const auto& entry : fs::directory_iterator(audio.assets() / "sound")) {
        auto clip = engine::AudioClip::Load("sound/" + entry.path().stem().string());
        if (clip && clip->LoadAudioData()) bytes[clip->name()] = clip->chunk()->alen;
    }
    return bytes;
}

TEST(AudioClipLengthTest, ASilentRunPlaysEachClipForItsDecodedLength) {
    bool decodedDiscards = true, silentDiscards = false;
    const auto decoded = ChunkBytes("disk", decodedDiscards);
    const auto silent = ChunkBytes("dummy", silentDiscards);
    EXPECT_FALSE(decodedDiscards);
    EXPECT_TRUE(silentDiscards);
    // Two entries are the tones, so at least eleven game clips must decode; two empty maps would
    // otherwise compare equal.
    ASSERT_GE(decoded.size(), 13u);
    EXPECT_EQ(silent, decoded);
}

}  // namespace

/*
 * Plays generated tones through the open mixer and checks what was heard by reading the mixed
 * output back as one level per frame. A test writes a tone into the asset folder, loads it by
 * resource path, plays it and lets WaitMixed pass while the mixer runs on its own thread.
 * CloseAndRead then ends the output and gives the levels, whose indices are compared with
 * mixedFrames() values taken during play. The other tests look at channels, log lines and the
 * main-thread callback instead, and a second fixture repeats the calls without a device.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include "engine/audio/AudioChannels.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SoundPool.hpp"
#include "engine/core/GameObject.hpp"
#include "support/DiskAudio.hpp"
#include "support/EngineTest.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
namespace ch = engine::AudioChannels;

class AudioSystemTest : public EngineTest {
  protected:
    // Makes a new object on each call, so two calls with one path give two players sharing a clip.
    // The tone must be written before this, since the clip is looked up here.
    AudioSource& Player(const std::string& clip) {
        auto& s = engine::GameObject::Create("player").AddComponent<AudioSource>();
        s.clip = AudioClip::Load(clip);
        return s;
    }
    DiskAudio disk_;
};

TEST_F(AudioSystemTest, AnEffectIsHeardFromTheNextMixerBufferAtItsOwnLevel) {
    disk_.WriteTone("sound/tone", 6000, 0.1);
    AudioSource& s = Player("sound/tone");
    AudioSystem& a = AudioSystem::Get();
    ASSERT_TRUE(a.isOpen());
    EXPECT_EQ(a.driver(), "disk");
    EXPECT_EQ(a.frequency(), DiskAudio::kRate);
    // Some silence is mixed first, so a sound wrongly placed at the start of the output would fall
    // before the lower bound.
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.05));
    // The mixer may finish a buffer while Play runs, so the exact start is unknown; the two
    // readings around the call bound it from both sides.
    const std::uint64_t before = a.mixedFrames();
    s.Play();
    const std::uint64_t after = a.mixedFrames();  // the next buffer mixed starts here or later
    EXPECT_TRUE(s.isPlaying());
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.2));
    const auto level = disk_.CloseAndRead();

    const long start = DiskAudio::FirstSound(level, 0);
    ASSERT_GE(start, 0);
    EXPECT_GE(start, static_cast<long>(before));
    EXPECT_LE(start, static_cast<long>(after));
    // The window ends at 0.09 s, inside the 0.1 s tone, and the peak must be exactly the written
    // 6000, so no volume scaling is allowed.
    EXPECT_EQ(DiskAudio::Peak(level, start, start + DiskAudio::Seconds(0.09)), 6000);
    // Once, not looped: silence after its 0.1 s.
    EXPECT_EQ(DiskAudio::Peak(level, start + DiskAudio::Seconds(0.101), level.size()), 0);
}

TEST_F(AudioSystemTest, PausedOutputIsSilentAndGoesOnWhereItStopped) {
    disk_.WriteTone("sound/long", 3000, 0.3);
    AudioSource& s = Player("sound/long");
    AudioSystem& a = AudioSystem::Get();
    s.Play();
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.1));
    a.SetPaused(true);
    EXPECT_TRUE(s.isPlaying());  // paused, not stopped
    const std::uint64_t pausedAt = a.mixedFrames();
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.2));
    const std::uint64_t resumedAt = a.mixedFrames();
    a.SetPaused(false);
    // About 0.2 s of the tone is left at the pause, so 0.4 s is enough to hear the rest.
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.4));
    const auto level = disk_.CloseAndRead();

    const long start = DiskAudio::FirstSound(level, 0);
    ASSERT_GE(start, 0);
    // A buffer already under way when the pause came may still carry sound, so the silent stretch
    // is checked from one buffer later.
    EXPECT_EQ(DiskAudio::Peak(level, pausedAt + a.bufferFrames(), resumedAt), 0);
    const long again = DiskAudio::FirstSound(level, resumedAt);
    ASSERT_GT(again, 0);
    // Heard for 0.3 s in all, before and after the pause.
    long heard = 0;
    // Counting sounding frames tells going on from starting over: a restart would give about 0.1 +
    // 0.3 = 0.4 s, and a tone that ran on unheard during the pause about 0.1 s. Two buffers of
    // slack cover the edges of the pause.
    for (int v : level) heard += v > 0;
    EXPECT_NEAR(static_cast<double>(heard), DiskAudio::Seconds(0.3), 2.0 * a.bufferFrames());
}

TEST_F(AudioSystemTest, PlayersHoldTheirOwnChannelsAndSpareChannelsStayFree) {
    disk_.WriteTone("sound/a", 1000, 0.5);
    AudioSource& first = Player("sound/a");
    AudioSource& second = Player("sound/a");
    first.Play();
    second.Play();
    EXPECT_NE(first.channel(), second.channel());
    for (int c : {first.channel(), second.channel()}) {
        EXPECT_GE(c, ch::kPlayerFirst);
        EXPECT_LT(c, ch::kPlayerFirst + ch::kPlayerCount);
    }
    const int held = first.channel();
    first.Play();  // again: same channel, cut off and restarted
    EXPECT_EQ(first.channel(), held);
    // Raw PCM played by anyone else on the open mixer lands on a spare channel.
    static std::uint8_t pcm[4096] = {};
    // SDL_mixer keeps a pointer to this buffer instead of copying it, so the samples must outlive
    // the chunk; Mix_FreeChunk leaves them alone.
    Mix_Chunk* raw = Mix_QuickLoad_RAW(pcm, sizeof pcm);
    // With -1 the mixer picks a free channel that is not reserved, so the result shows that the
    // players' and the pool's channels are kept out of its choice.
    const int spare = Mix_PlayChannel(-1, raw, 0);
    EXPECT_GE(spare, ch::kSpareFirst);
    EXPECT_LT(spare, ch::kTotal);
    Mix_HaltChannel(spare);
    Mix_FreeChunk(raw);
    first.Stop();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
}

TEST_F(AudioSystemTest, MusicEndsOnTheMainThreadOnlyWhenItPlayedToItsEnd) {
    disk_.WriteTone("sound/song", 2000, 0.05);
    AudioSource& m = Player("sound/song");
    m.music = true;
    int ended = 0;
    AudioSystem::Get().SetMusicEnded([&] { ++ended; });
    m.Play();
    EXPECT_TRUE(m.isPlaying());
    m.Stop();  // stopped, not ended
    // Twice the song's 0.05 s, so a stop mistaken for an end would have had time to show up in the
    // next frame.
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.1));
    Frames(1);
    EXPECT_EQ(ended, 0);
    m.Play();
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.2));
    EXPECT_EQ(ended, 0);  // delivered in the frame, not on the mixer's thread
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(m.isPlaying());
}

TEST_F(AudioSystemTest, ClipsAreFoundOnceByResourcePath) {
    disk_.WriteTone("sound/hit", 500, 0.01);
    auto clip = AudioClip::Load("sound/hit");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "hit");
    EXPECT_EQ(AudioClip::Load("sound/hit"), clip);
    EXPECT_EQ(AudioClip::Load("sound/hit.wav")->name(), "hit");
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_NEAR(clip->lengthSeconds(), 0.01, 0.001);

    // A missing or unsafe path is null, reported once however often it is asked for.
    struct Case {
        const char* path;
        const char* logged;
    };
    for (const Case& c :
         {Case{"sound/nothing", "sound/nothing: no such sound"}, Case{"../outside", "../outside"}}) {
        EXPECT_FALSE(AudioClip::Load(c.path));
        EXPECT_FALSE(AudioClip::Load(c.path));
        EXPECT_EQ(log_.Count(c.logged), 1u) << c.path;
    }
    // A file that is no sound (or too short to be one) decodes to nothing, with one line, and plays nothing.
    for (const char* junk : {"junk", "tiny"}) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Load looks for it.
        std::ofstream(disk_.assets() / "sound" / (std::string(junk) + ".wav"))
            << (junk == std::string("tiny") ? "RIFF" : "this is plain text, not a sound file");
        const std::string path = std::string("sound/") + junk;
        auto clip = AudioClip::Load(path);
        // Load succeeds because the file exists; its contents are judged later, by LoadAudioData.
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->LoadAudioData());
        AudioSource& s = Player(path);
        s.Play();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(log_.Count(path + ": cannot decode"), 1u);
    }
}

TEST_F(AudioSystemTest, ThePoolPlaysOnItsReservedChannelsAndCutsOffItsOldestSound) {
    disk_.WriteTone("sound/click", 4000, 0.5);
    engine::MixerSoundPool pool(3);
    EXPECT_EQ(pool.loadSound("nothing.ogg"), -1);
    const int id = pool.loadSound("click.wav");
    ASSERT_GE(id, 0);
    EXPECT_NE(pool.loadSound("click.wav"), id);  // a new id each time, like the platform's pool
    auto playing = [] {
        int n = 0;
        // For a single channel Mix_Playing gives 1 or 0, so the sum is the number of pool channels
        // in use.
        for (int c = ch::kPoolFirst; c < ch::kPoolFirst + ch::kPoolCount; ++c) n += Mix_Playing(c);
        return n;
    };
    // Five plays with room for three: the 0.5 s clicks all overlap, so the fourth and fifth can be
    // heard only by replacing earlier ones.
    for (int i = 0; i < 5; ++i) pool.playSound(id, 1.0f);
    EXPECT_EQ(playing(), 3);
    pool.playSound(id + 100, 1.0f);  // unknown: nothing
    EXPECT_EQ(playing(), 3);
    // Unloading also silences the channels still playing the sound, and the id stays dead
    // afterwards.
    pool.unloadSound(id);
    EXPECT_EQ(playing(), 0);
    pool.playSound(id, 1.0f);
    EXPECT_EQ(playing(), 0);
}

TEST_F(AudioSystemTest, ThePoolIsHeardAtItsVolume) {
    disk_.WriteTone("sound/click", 8000, 0.05);
    engine::MixerSoundPool pool(5);
    const int id = pool.loadSound("click.wav");
    pool.playSound(id, 0.5f);
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.1));
    const auto level = disk_.CloseAndRead();
    const long start = DiskAudio::FirstSound(level, 0);
    ASSERT_GE(start, 0);
    // Half of 8000 is 4000; the slack of 80 is 2 percent, for rounding in the volume steps.
    EXPECT_NEAR(DiskAudio::Peak(level, start, level.size()), 4000, 80);
}

// Asks for a driver that does not exist, so the audio system stays closed while the rest of the
// engine runs.
class SilentAudioTest : public EngineTest {
  protected:
    DiskAudio disk_{"no-such-driver"};
};

TEST_F(SilentAudioTest, WithNoDeviceTheGameRunsSilentWithOneLogLine) {
    disk_.WriteTone("sound/tone", 1000, 0.1);
    AudioSystem& a = AudioSystem::Get();
    EXPECT_FALSE(a.isOpen());
    EXPECT_EQ(log_.Count("no sound device"), 1u);
    auto& s = engine::GameObject::Create("p").AddComponent<AudioSource>();
    s.clip = AudioClip::Load("sound/tone");
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.music = true;
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    engine::MixerSoundPool pool(5);
    // The file is there, yet loading fails with a negative id because there is no mixer to load it
    // for.
    EXPECT_LT(pool.loadSound("tone.wav"), 0);
    pool.playSound(0, 1);
    a.SetPaused(true);
    a.SetEffectsVolume(0.5f);
    Frames(2);
    EXPECT_EQ(log_.Count("no sound device"), 1u);
}

}  // namespace

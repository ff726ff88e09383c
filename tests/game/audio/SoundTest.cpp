/*
 * Drives the sound code at two depths. With the dummy driver the tests look at state: which
 * players are busy, which clip each holds, which music plays, what a recording pool was asked to
 * do. With the disk driver they read the mixed output back and find each effect by its level.
 * Effects go from SoundConfig to the one SoundClipManager, music goes through the static
 * BGMPlayer::playingAudio, and both are shared by all objects, so tests that build several
 * managers or music objects destroy the old ones and run a frame before going on.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <map>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SoundPool.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/AndroidSoundCenter.hpp"
#include "game/audio/BGMPlayer.hpp"
#include "game/audio/SoundClipManager.hpp"
#include "game/audio/SoundConfig.hpp"
#include "game/audio/SoundPlayer.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/util/RandomHelper.hpp"
#include "support/DiskAudio.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {

// Every effect is a tone of its own level, so the mixed output tells them apart.
const std::map<std::string, int> kLevels = {
    {"win", 7000}, {"Click1", 2000}, {"water1", 3000}, {"splite1", 4000}};

class SoundTest : public EngineTest {
  protected:
    // The disk_ member is built before this body runs, so the tones have a place to go. There are
    // eleven fx tones, one more than a manager has players, and at 0.5 s each they are long enough
    // to sound together when started in one go.
    explicit SoundTest(const char* driver = "dummy") : disk_(driver) {
        for (const auto& [name, level] : kLevels) disk_.WriteTone("sound/" + name, level, 0.08);
        for (int i = 0; i < 11; ++i) disk_.WriteTone("sound/fx" + std::to_string(i), 100 + i, 0.5);
    }
    DiskAudio disk_;
};

// A manager made from fields, as a template would set them before its Awake.
SoundClipManager& ManagerWith(std::vector<std::string> preload, std::vector<std::string> pool) {
    // While this object holds Awake back, the lists and the link to the bridge can be filled in;
    // Wake(o) then runs Awake with all of them in place. Preload entries are resource paths such
    // as "sound/fx0", while pool entries are file names such as "click.mp3".
    engine::AwakeSuspension building;
    auto& o = engine::GameObject::Create("SoundManager");
    auto& m = o.AddComponent<SoundClipManager>();
    m.audioArray = std::move(preload);
    m.andriodAudioArray = std::move(pool);
    o.AddComponent<AndroidSoundCenter>();
    m.androidSound = engine::Ref<AndroidSoundCenter>(o.GetComponent<AndroidSoundCenter>());
    building.Wake(o);
    return m;
}

int PlayingPlayers(const SoundClipManager& m) {
    int n = 0;
    // A null entry adds 0, and so does a player that has stopped or finished.
    for (const auto& p : m.playerList) n += p && p->isPlaying();
    return n;
}

TEST_F(SoundTest, TheSavedMuteFlagSilencesEffectsAndIsSavedAsText) {
    struct Case {
        const char* stored;  // text under "IsMuteSoundEffctBool", null for a fresh install
        bool muted;
    };
    // The fresh case has to stay first: each round ends by saving "True" and nothing removes the
    // key, so only the first round finds it absent. Of the stored texts only "True" mutes; "yes"
    // counts as not muted.
    for (const Case& c :
         {Case{nullptr, false}, Case{"True", true}, Case{"False", false}, Case{"yes", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "fresh");
        // A new manager destroys itself while another is in place, so the one from the last round
        // must be gone first, and the frame lets that destruction happen.
        if (SoundClipManager::instance) {
            engine::Destroy(&SoundClipManager::instance->gameObject());
            Frames(1);
        }
        if (c.stored) engine::KeyValueStore::Default().SetString("IsMuteSoundEffctBool", c.stored);
        SoundClipManager& m = ManagerWith({}, {});
        EXPECT_EQ(m.IsMuteSoundEffct(), c.muted);
        SoundConfig::Play(SoundConfig::win);
        EXPECT_EQ(PlayingPlayers(m), c.muted ? 0 : 1);
        m.SetIsMuteSoundEffct(false);
        EXPECT_EQ(engine::KeyValueStore::Default().GetString("IsMuteSoundEffctBool"), "False");
        SoundConfig::Play(SoundConfig::win);
        // The count is 2 where the first play was let through and 1 in the "True" round, where it
        // was muted.
        EXPECT_GE(PlayingPlayers(m), 1);
        m.SetIsMuteSoundEffct(true);
        EXPECT_EQ(engine::KeyValueStore::Default().GetString("IsMuteSoundEffctBool"), "True");
        // The effects started above may still sound; stopping them makes the zero below speak for
        // the mute alone.
        for (auto& p : m.playerList) p->Stop();
        SoundConfig::Play(SoundConfig::win);
        EXPECT_EQ(PlayingPlayers(m), 0);
    }
}

TEST_F(SoundTest, TheEleventhEffectReusesTheFirstPlayerAndCutsItOff) {
    SoundClipManager& m = ManagerWith({"sound/fx0"}, {});
    ASSERT_EQ(m.playerList.size(), 10u);
    EXPECT_TRUE(m.GetClip("fx0"));
    // fx0 to fx9 take players 0 to 9 in order, which brings the index back to 0, so the next
    // effect lands on the player that still sounds fx0.
    for (int i = 0; i < 10; ++i) SoundConfig::Play("fx" + std::to_string(i));
    EXPECT_EQ(PlayingPlayers(m), 10);
    engine::AudioSource* first = m.playerList[0].get();
    EXPECT_EQ(first->clip->name(), "fx0");
    // The channel is noted to ask the mixer itself, further down, which chunk it was last given
    // there; a new clip on the player alone would not prove that fx0 was replaced in the output.
    const int channel = first->channel();
    SoundConfig::Play("fx10");
    // Eleven plays over ten players leave the index at 11 % 10 = 1.
    EXPECT_EQ(m.FreePlayerIndex, 1);
    EXPECT_EQ(first->clip->name(), "fx10");
    EXPECT_EQ(Mix_GetChunk(channel), m.GetClip("fx10")->chunk());
    EXPECT_EQ(PlayingPlayers(m), 10);  // still ten at once, no more
    // A name with no clip plays nothing on the next player and raises nothing.
    SoundConfig::Play("nothing");
    // This player was sounding fx1 until the call, so an unknown name still takes its turn and
    // cuts off what was there.
    EXPECT_FALSE(m.playerList[1]->isPlaying());
}

TEST_F(SoundTest, ASecondManagerDestroysItselfAndLeavesTheFirstIntact) {
    SoundClipManager& first = ManagerWith({"sound/win"}, {});
    engine::GameObject* firstObject = &first.gameObject();
    SoundClipManager& second = ManagerWith({"sound/Click1"}, {});
    // The Ref turns false once its object is destroyed, so the test can ask about the object
    // without touching it; the plain reference "second" must not be used after the next frame.
    engine::Ref<engine::GameObject> secondObject(&second.gameObject());
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SoundClipManager::instance, &first);
    // Ten children for ten players: a second set built under the first manager would raise this
    // number.
    EXPECT_EQ(firstObject->transform().childCount(), 10);
    EXPECT_EQ(first.playerList.size(), 10u);
    EXPECT_TRUE(first.GetClip("win"));
    EXPECT_FALSE(first.GetClip("Click1"));
    SoundConfig::Play(SoundConfig::win);
    EXPECT_EQ(PlayingPlayers(first), 1);
}

// Music tests switch clips by stopping the shared player, which is what its end looks like.
std::vector<std::string> PlayedOver(int clips, engine::Engine& e) {
    std::vector<std::string> played;
    e.Frame();  // first play
    // Each round notes the clip, stops it and runs one frame, in which the music object finds the
    // player silent and moves on. Stopping saves waiting for the clip's real end.
    for (int i = 0; i < clips; ++i) {
        played.push_back(BGMPlayer::playingAudio->clip->name());
        BGMPlayer::playingAudio->Stop();
        e.Frame();
    }
    return played;
}

// Awake is not held back here, so the fields are set after the component was added. That is early
// enough because the first play comes with a frame, and callers run none before this returns.
BGMPlayer& Music(AudioPlayType type, std::vector<std::string> clips) {
    auto& o = engine::GameObject::Create("BGM");
    auto& b = o.AddComponent<BGMPlayer>();
    b.PlayType = type;
    b.MultyClips = std::move(clips);
    return b;
}

TEST_F(SoundTest, APlaylistInOrderGoesRoundWhenEachClipEnds) {
    Music(AudioPlayType::MultyPlay_Loop, {"sound/fx0", "sound/fx1", "sound/fx2"});
    // Seven clips from a list of three cover two full rounds and the start of a third, so the step
    // from the last clip back to the first is seen twice.
    EXPECT_EQ(PlayedOver(7, engine()),
              (std::vector<std::string>{"fx0", "fx1", "fx2", "fx0", "fx1", "fx2", "fx0"}));
    // The player itself must not loop with several clips, as a looping clip would never end and
    // the list would never move on.
    EXPECT_FALSE(BGMPlayer::playingAudio->loop);
}

TEST_F(SoundTest, ARandomPlaylistNeverRepeatsAndFavoursTheNextClip) {
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        // The same seed before each list size makes the draws, and so the measured shares, the
        // same on every run.
        RandomHelper::SetSeed(20261223);
        std::vector<std::string> clips;
        for (int i = 0; i < n; ++i) clips.push_back("sound/fx" + std::to_string(i));
        BGMPlayer& b = Music(AudioPlayType::MultyPlay_Random, clips);
        const auto played = PlayedOver(3000, engine());
        std::vector<int> steps(static_cast<std::size_t>(n), 0);  // how far along the list each move went
        for (std::size_t i = 1; i < played.size(); ++i) {
            // The last character of a name is its index in the list, which holds as long as the
            // list has at most ten clips.
            const int from = played[i - 1].back() - '0', to = played[i].back() - '0';
            ASSERT_NE(from, to);
            // Adding n keeps the distance positive when the list wraps: with three clips, going
            // from fx2 to fx0 is (0 - 2 + 3) % 3 = 1, a step to the next clip.
            ++steps[static_cast<std::size_t>((to - from + n) % n)];
        }
        // The clip after the current one is twice as likely as each other one.
        const double moves = static_cast<double>(played.size() - 1);
        // With four clips the next one should get 2/4 of the moves and the other two 1/4 each,
        // which adds up to 1. With two clips the share is 2/2, as there is only one other clip to
        // go to.
        EXPECT_NEAR(steps[1] / moves, 2.0 / n, 0.03);
        for (int k = 2; k < n; ++k) EXPECT_NEAR(steps[static_cast<std::size_t>(k)] / moves, 1.0 / n, 0.03);
        // The old music object has to go before the next round, since both would act on the one
        // shared player.
        engine::Destroy(&b.gameObject());
        Frames(1);
    }
}

TEST_F(SoundTest, MusicWaitsForItsDelayAndStartsTheFrameAfterItRunsOut) {
    auto& o = engine::GameObject::Create("BGM");
    auto& b = o.AddComponent<BGMPlayer>();
    b.PlayType = AudioPlayType::SinglePlay_Loop;
    b.SingleClip = "sound/fx0";
    b.DelayTime = 2;
    int ranOut = -1, started = -1;
    for (int f = 1; f <= 200 && started < 0; ++f) {
        Frames(1);
        // Both checks look at the state after the same frame, so the two numbers can be compared:
        // the shared player stays null until the first play.
        if (ranOut < 0 && b.DelayTime <= 0) ranOut = f;
        if (BGMPlayer::playingAudio) started = f;
    }
    // Guards against a delay that is not counted in seconds; at 60 frames a second, 2 s would take
    // about 120 frames.
    ASSERT_GT(ranOut, 100);
    // The frame that brings the delay down to zero does not play yet; the music starts in the one
    // after it.
    EXPECT_EQ(started, ranOut + 1);
    EXPECT_EQ(b.state, PlayingState::Playing);
    EXPECT_TRUE(BGMPlayer::playingAudio->loop);
    EXPECT_TRUE(BGMPlayer::playingAudio->isPlaying());
}

TEST_F(SoundTest, TheMusicSwitchStopsAndRestartsTheSharedPlayer) {
    BGMPlayer& b = Music(AudioPlayType::MultyPlay_Loop, {"sound/fx0"});
    Frames(1);
    ASSERT_TRUE(BGMPlayer::playingAudio);
    EXPECT_TRUE(BGMPlayer::playingAudio->loop);  // a list of one loops
    BGMPlayer::IsMusicOn = false;
    // Setting the flag is only half of the switch: the flush applies it to the player. The two
    // frames that follow show that the update does not take the silence for the end of a clip and
    // start the music again.
    BGMPlayer::FlushBGMPlaying();
    Frames(2);
    EXPECT_FALSE(BGMPlayer::playingAudio->isPlaying());
    BGMPlayer::IsMusicOn = true;
    BGMPlayer::FlushBGMPlaying();
    // No frame runs between the flush and this check, so the flush itself has to restart the
    // music.
    EXPECT_TRUE(BGMPlayer::playingAudio->isPlaying());
    // A new music object takes the music over on its first play.
    BGMPlayer& next = Music(AudioPlayType::SinglePlay_Once, {});
    next.SingleClip = "sound/fx1";
    Frames(2);
    EXPECT_EQ(&BGMPlayer::playingAudio->gameObject(), &next.gameObject());
    // The older object loses its own source in the takeover, so two pieces of music cannot sound
    // together.
    EXPECT_FALSE(b.GetComponent<engine::AudioSource>());
    // An empty list plays nothing and keeps its index (the older music objects gone, as with their scene).
    engine::Destroy(&b.gameObject());
    engine::Destroy(&next.gameObject());
    Frames(1);
    BGMPlayer& empty = Music(AudioPlayType::MultyPlay_Loop, {});
    Frames(3);
    EXPECT_EQ(empty.multPlayingindex, 0);
    // The player exists even for an empty list, and merely stays silent.
    EXPECT_FALSE(BGMPlayer::playingAudio->isPlaying());
}

// A pool that records what the bridge asks of it.
struct RecordingPool : engine::SoundPool {
    std::vector<std::string> loads;
    std::vector<std::pair<int, float>> plays;
    int loadSound(std::string_view fileName) override {
        // A load is noted before its outcome is known, so failed ones appear in the list as well.
        // The size already counts the new entry, which makes the first id 1 + 40 = 41, and -1
        // stands for a failure.
        loads.emplace_back(fileName);
        return fileName.starts_with("missing") ? -1 : static_cast<int>(loads.size()) + 40;
    }
    void playSound(int id, float volume) override { plays.emplace_back(id, volume); }
    void unloadSound(int) override {}
};

TEST_F(SoundTest, TheBridgeLoadsTheFirstFileOfEachNameAndPlaysOnlyWhatItLoaded) {
    RecordingPool* pool = nullptr;
    // The factory has to be in place before the bridge starts and asks for its pool. Ownership
    // passes on with the unique_ptr; the raw pointer kept here only watches the pool.
    engine::SoundPool::SetFactory([&](int streams) {
        EXPECT_EQ(streams, 5);
        auto p = std::make_unique<RecordingPool>();
        pool = p.get();
        return p;
    });
    SoundClipManager& m = ManagerWith({}, {"click.mp3", "click.ogg", "", "missing.ogg"});
    AndroidSoundCenter& bridge = *m.androidSound;
    EXPECT_FALSE(bridge.play("click"));  // before its first frame
    EXPECT_FALSE(bridge.IsCanPlay("click"));
    Frames(1);
    ASSERT_TRUE(pool);
    EXPECT_TRUE(bridge.isAndroid);
    // Four entries lead to two loads: "click.ogg" is dropped because the name click is already
    // taken, and the empty entry is skipped. "missing.ogg" is tried, but its -1 keeps it out of
    // the dictionary below.
    EXPECT_EQ(pool->loads, (std::vector<std::string>{"click.mp3", "missing.ogg"}));
    EXPECT_EQ(AndroidSoundCenter::_SoundIDDic, (std::map<std::string, int, std::less<>>{{"click", 41}}));

    struct Case {
        const char* name;
        bool plays;
    };
    // Sounds are looked up without their extension, which is why "click" plays and "click.mp3"
    // does not.
    for (const Case& c :
         {Case{"click", true}, Case{"missing", false}, Case{"click.mp3", false}, Case{"nothing", false}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = pool->plays.size();
        EXPECT_EQ(AndroidSoundCenter::playSound(c.name, 1.0f), c.plays);
        EXPECT_EQ(bridge.IsCanPlay(c.name), c.plays);
        EXPECT_EQ(bridge.play(c.name), c.plays);
        // playSound and play each reach the pool once, while IsCanPlay only answers, so a known
        // name adds two plays and an unknown one none.
        EXPECT_EQ(pool->plays.size(), before + (c.plays ? 2 : 0));
    }
    EXPECT_EQ(pool->plays.back(), (std::pair<int, float>{41, 1.0f}));
    // The manager tries the bridge first only when asked to.
    m.playGameSoundEffect("click", true);
    // Two plays came from the loop above and one from the manager, whose own players stay idle
    // because the bridge took the sound.
    EXPECT_EQ(pool->plays.size(), 3u);
    EXPECT_EQ(PlayingPlayers(m), 0);
    EXPECT_EQ(AndroidSoundCenter::GetName("click.mp3"), "click");
    EXPECT_EQ(AndroidSoundCenter::GetFileTypeName("click.mp3"), "mp3");
    // The type is everything after the first dot, not after the last one.
    EXPECT_EQ(AndroidSoundCenter::GetFileTypeName("a.b.ogg"), "b.ogg");
}

TEST_F(SoundTest, SoundPlayersPlayOnClickOrAtStartThroughThePoolFirst) {
    SoundClipManager& m = ManagerWith({}, {"Click1.wav"});
    Frames(1);  // the bridge starts
    struct Case {
        bool effectsOn, muted, skipPool;
        int poolPlays, ownPlays;
    };
    // The rows are: through the pool, past the pool on the component's own player, effects
    // switched off, and manager muted. Either of the last two alone is enough for silence.
    const Case cases[] = {{true, false, false, 1, 0},
                          {true, false, true, 0, 1},
                          {false, false, false, 0, 0},
                          {true, true, false, 0, 0}};
    auto poolPlaying = [] {
        int n = 0;
        // Only channels 0 to 7 are counted. A sound on the component's own player must not show up
        // here, as the second row expects 0 pool plays next to 1 of its own.
        for (int c = 0; c < 8; ++c) n += Mix_Playing(c);
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effectsOn << c.muted << c.skipPool);
        // -1 halts all channels, so a click left over from the row before cannot be counted in
        // this one.
        Mix_HaltChannel(-1);
        SoundPlayer::IsSoundEffectOn = c.effectsOn;
        m.SetIsMuteSoundEffct(c.muted);
        engine::AwakeSuspension building;
        auto& o = engine::GameObject::Create("button");
        o.AddComponent<engine::Button>();
        auto& p = o.AddComponent<SoundPlayer>();
        p.playtype = SoundEffectPlayType::PlayOnClick;
        p.audioClip = "sound/Click1";
        p.DontUseAndroidSoundPool = c.skipPool;
        building.Wake(o);
        EXPECT_EQ(poolPlaying(), 0);  // waits for the click
        o.GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(poolPlaying(), c.poolPlays);
        // The component has no player of its own until it needs one, so the null check comes
        // first.
        EXPECT_EQ(p.playingAudio && p.playingAudio->isPlaying() ? 1 : 0, c.ownPlays);
    }
    // At start, on a temporary object that goes after its lifetime.
    SoundPlayer::IsSoundEffectOn = true;
    // The last row left the manager muted, which would silence the sound at start.
    m.SetIsMuteSoundEffct(false);
    engine::AwakeSuspension building;
    auto& o = engine::GameObject::Create("at start");
    auto& p = o.AddComponent<SoundPlayer>();
    // The pool's list holds only Click1, so win cannot be taken by the bridge and needs a player
    // of its own.
    p.audioClip = "sound/win";
    p.IsNeedCreateNewObject = true;
    p.newObjectdeadTime = 0.1f;
    building.Wake(o);
    ASSERT_TRUE(p.playingAudio);
    EXPECT_EQ(p.playingAudio->gameObject().name(), "TempSoundPlayer");
    EXPECT_TRUE(p.playingAudio->isPlaying());
    Frames(10);
    // The Ref has gone null, which shows that the temporary object itself was destroyed and not
    // just its sound stopped.
    EXPECT_FALSE(p.playingAudio);
}

TEST_F(SoundTest, TheGamesOwnClipsAllDecode) {
    // Resources now come from the game's own assets instead of the tones made by the fixture.
    engine::Resources::SetRoot(SHARDFALL_SOURCE_ASSETS);
    for (std::string_view name :
         {SoundConfig::Click, SoundConfig::water1, SoundConfig::water2, SoundConfig::water3,
          SoundConfig::water4, SoundConfig::water5, SoundConfig::splite1, SoundConfig::splite2,
          SoundConfig::splite3, SoundConfig::splite4, SoundConfig::win}) {
        SCOPED_TRACE(name);
        auto clip = engine::AudioClip::Load("sound/" + std::string(name));
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->LoadAudioData());
        // The bounds catch a clip that decodes to next to nothing, or one too long for an effect.
        EXPECT_GT(clip->lengthSeconds(), 0.03);
        EXPECT_LT(clip->lengthSeconds(), 2.0);
    }
    for (const char* music : {"sound/bgm_shards", "sound/bgm_drift"}) {
        auto clip = engine::AudioClip::Load(music);
        ASSERT_TRUE(clip && clip->music()) << music;
    }
}

// Sound that really plays: the disk driver's output, read back.
class HeardSoundTest : public SoundTest {
  protected:
    HeardSoundTest() : SoundTest("disk") {}
};

TEST_F(HeardSoundTest, EachEffectIsHeardWhereItWasPlayedAndNothingWhileMuted) {
    SoundClipManager& m = ManagerWith({"sound/win", "sound/Click1"}, {});
    auto& a = engine::AudioSystem::Get();
    struct Played {
        // Mixing goes on by itself while the call is made, so the exact moment of a play is
        // unknown; the two counts enclose it.
        std::uint64_t before, after;  // output frames mixed just before and after the call
        int level;
    };
    std::vector<Played> expected;
    for (const char* name : {"win", "Click1", "water1"}) {
        // The wait outlasts the 0.08 s of a tone, so effects never overlap and each level stands
        // alone in the output.
        DiskAudio::WaitMixed(DiskAudio::Seconds(0.1));
        const std::uint64_t before = a.mixedFrames();
        SoundConfig::Play(name);
        expected.push_back({before, a.mixedFrames(), kLevels.at(name)});
    }
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.1));
    m.SetIsMuteSoundEffct(true);
    // Taken after the last tone has ended and the mute is set, so whatever sounds from here on
    // would come from the two muted calls.
    const std::uint64_t mutedAt = a.mixedFrames();
    SoundConfig::Play(SoundConfig::win);
    SoundConfig::Play(SoundConfig::splite1);
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.2));
    const auto level = disk_.CloseAndRead();

    // Each starts with the first buffer mixed after its call, at its own level.
    for (const Played& p : expected) {
        const long start = DiskAudio::FirstSound(level, p.before);
        ASSERT_GE(start, 0);
        EXPECT_LE(start, static_cast<long>(p.after)) << p.level;
        // The window of 0.07 s stays inside the 0.08 s tone. The peak must equal the level
        // exactly, for example 7000 for win, so a second sound mixed in would show.
        EXPECT_EQ(DiskAudio::Peak(level, start, start + DiskAudio::Seconds(0.07)), p.level);
    }
    // Searching from the very beginning finds the same first sound, so nothing was heard before
    // the first call.
    EXPECT_EQ(DiskAudio::FirstSound(level, 0), DiskAudio::FirstSound(level, expected[0].before));
    EXPECT_EQ(DiskAudio::Peak(level, mutedAt, level.size()), 0);
}

TEST_F(HeardSoundTest, MusicGoesOnAcrossASceneChange) {
    disk_.WriteTone("sound/song", 1500, 0.4);
    // Both scenes hold this same manager and music object, so loading the second brings in a rival
    // pair that has to give way to the one already playing.
    const std::string manager =
        R"({"name": "SoundManager", "components": [{"type": "SoundClipManager"}], "children": [)"
        R"({"name": "BGM", "components": [{"type": "BGMPlayer", "PlayType": "SinglePlay_Loop", "SingleClip": "sound/song"}]}]})";
    std::filesystem::create_directories(disk_.assets() / "scenes");
    for (const char* scene : {"First", "Second"})
        std::ofstream(disk_.assets() / "scenes" / (std::string(scene) + ".scene.json"))
            << "[" << manager << "]";
    engine::InstallSceneLoader();
    ASSERT_TRUE(engine::SceneManager::LoadScene("First"));
    Frames(2);
    ASSERT_TRUE(BGMPlayer::playingAudio && BGMPlayer::playingAudio->isPlaying());
    auto& a = engine::AudioSystem::Get();
    const std::uint64_t started = a.mixedFrames();
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.1));
    ASSERT_TRUE(engine::SceneManager::LoadScene("Second"));
    Frames(3);
    // The object found by name is the manager in charge, so the rival from the second scene is no
    // longer the one that answers.
    EXPECT_EQ(engine::GameObject::Find("SoundManager"), &SoundClipManager::instance->gameObject());
    const std::uint64_t changed = a.mixedFrames();
    DiskAudio::WaitMixed(DiskAudio::Seconds(0.6));  // past the clip's end: it loops
    const std::uint64_t end = a.mixedFrames();
    const auto level = disk_.CloseAndRead();
    // The music began during the frames before "started" was read, so the search goes back a
    // little. The condition keeps the unsigned subtraction from wrapping round when fewer than
    // 2048 frames were mixed.
    const long start = DiskAudio::FirstSound(level, started > 2048 ? started - 2048 : 0);
    ASSERT_GE(start, 0);
    // Heard without a break from its start, through the change, to the end.
    EXPECT_LT(static_cast<std::uint64_t>(start), changed);
    long silentRun = 0, longest = 0;
    for (std::size_t f = static_cast<std::size_t>(start); f < end; ++f) {
        // Counts zero frames in a row and starts over at any sound: levels 9, 0, 0, 9 give a
        // longest run of 2. Runs of up to four pass the check below, so a tiny seam where the clip
        // loops is allowed.
        silentRun = level[f] == 0 ? silentRun + 1 : 0;
        longest = std::max(longest, silentRun);
    }
    EXPECT_LT(longest, 5);
}

}  // namespace

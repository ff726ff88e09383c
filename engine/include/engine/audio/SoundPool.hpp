#pragma once
// A sound pool: short effects preloaded once and started on channels of their own, the fastest way
// from a call to the speaker. The three calls are the ones a platform's native pool offers, so an
// Android build can put its own pool behind SetFactory; the desktop pool plays the files under
// "sound/" through the mixer's reserved pool channels.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class SoundPool {
  public:
    virtual ~SoundPool() = default;
    // The id of the loaded file (>= 0); negative when it cannot be loaded.
    virtual int loadSound(std::string_view fileName) = 0;
    // Starts the sound at `volume` (0 ... 1); an unknown id plays nothing.
    virtual void playSound(int soundId, float volume) = 0;
    virtual void unloadSound(int soundId) = 0;

    // The platform's pool playing at most `maxStreams` sounds at once (the oldest is cut off).
    static std::unique_ptr<SoundPool> Create(int maxStreams);
    using Factory = std::function<std::unique_ptr<SoundPool>(int maxStreams)>;
    static void SetFactory(Factory factory);  // reset when the engine ends
};

class MixerSoundPool final : public SoundPool {
  public:
    explicit MixerSoundPool(int maxStreams, std::string folder = "sound/");
    ~MixerSoundPool() override;
    int loadSound(std::string_view fileName) override;
    void playSound(int soundId, float volume) override;
    void unloadSound(int soundId) override;
    int streams() const { return streams_; }

  private:
    struct Sound;
    int streams_;
    std::string folder_;
    int nextId_ = 0;
    std::unordered_map<int, std::shared_ptr<Sound>> sounds_;
};

}  // namespace engine

#pragma once
// A sound by resource path: "sound/win" is <root>/sound/win.ogg (or .wav; a path with its own
// extension is taken as it is). Clips are cached by file, so each is found and decoded once. The
// audio data is decoded on demand (LoadAudioData) into the open mixer's format; music streams from
// the file instead (music()). On a mixer nobody hears (AudioSystem::discardsOutput) a clip is
// silence of its own length, read from the file's header, so headless runs decode no sound.
#include <memory>
#include <string>
#include <string_view>

// SDL2_mixer's handles: declared, so that users of the engine need none of its headers.
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
  public:
    // Null (and one log line naming the path) when no such file exists or the path is unsafe.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    static void ClearCache();

    AudioClip(std::string name, std::string resourcePath, std::string file);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The last path segment without its extension ("sound/win.ogg" -> "win").
    const std::string& name() const { return name_; }
    const std::string& resourcePath() const { return resourcePath_; }
    const std::string& file() const { return file_; }

    // Decodes the whole clip once; false (one log line) when it cannot, e.g. with no mixer open.
    bool LoadAudioData();
    bool audioDataLoaded() const { return chunk_ != nullptr; }
    Mix_Chunk* chunk() const { return chunk_; }
    // The clip opened as a music stream (once); null when it cannot be.
    Mix_Music* music();
    // Length of the decoded data in seconds at the mixer's rate (0 before LoadAudioData).
    double lengthSeconds() const;

    // Internal: the mixer is closing, so decoded data made for it goes.
    void ReleaseAudioData();

  private:
    std::string name_, resourcePath_, file_;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    bool chunkFailed_ = false, musicFailed_ = false;
};

}  // namespace engine

#include "engine/audio/AudioClip.hpp"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {
// By resource path as asked; a path that found nothing is kept too, so it is reported once.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}
const StaticReset kReset([] { AudioClip::ClearCache(); });

bool HasExtension(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
}

std::string NameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = last.find('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? last : last.substr(0, dot));
}

// A driver that discards its output still plays each clip for its real time, so a chunk of
// silence as long as the sound stands in for its samples. The length comes from the file's header
// (the music reader opens a stream without decoding it), which is what spares the decode. Null
// when the header does not say; the caller then decodes, so such a clip keeps its length and errors.
Mix_Chunk* SilenceAsLong(const std::string& file, int frequency) {
    Mix_Music* stream = Mix_LoadMUS(file.c_str());
    if (!stream) return nullptr;
    const double seconds = Mix_MusicDuration(stream);
    Mix_FreeMusic(stream);
    if (!(seconds >= 0)) return nullptr;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(nullptr, &format, &channels);
    const auto frames = static_cast<Uint32>(std::max(0L, std::lround(seconds * frequency)));
    const Uint32 bytes = frames * static_cast<Uint32>((SDL_AUDIO_BITSIZE(format) / 8) * channels);
    auto* silence = static_cast<Uint8*>(SDL_calloc(std::max<Uint32>(bytes, 1), 1));
    if (!silence) return nullptr;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(silence, bytes);
    if (!chunk) {
        SDL_free(silence);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the silence with it
    return chunk;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    std::string error;
    const bool explicitType = HasExtension(resourcePath);
    for (const char* ext : {"", ".ogg", ".wav"}) {
        if (explicitType != (*ext == '\0')) continue;
        auto file = Resources::Check(resourcePath, ext, error);
        if (!file) break;
        std::error_code ec;
        if (std::filesystem::is_regular_file(*file, ec)) {
            clip =
                std::make_shared<AudioClip>(NameOf(resourcePath), std::string(resourcePath), file->string());
            break;
        }
    }
    if (!clip) {
        if (error.empty()) error = "no such sound (.ogg or .wav)";
        log::Warn("audio: {}: {}", resourcePath, error);
    }
    cache.emplace(std::string(resourcePath), clip);
    return clip;
}

void AudioClip::ClearCache() {
    for (auto& [path, clip] : Cache())
        if (clip) clip->ReleaseAudioData();
    Cache().clear();
}

AudioClip::AudioClip(std::string name, std::string resourcePath, std::string file)
    : name_(std::move(name)), resourcePath_(std::move(resourcePath)), file_(std::move(file)) {}

AudioClip::~AudioClip() {
    ReleaseAudioData();
}

bool AudioClip::LoadAudioData() {
    if (chunk_) return true;
    if (chunkFailed_) return false;
    if (Engine::Current()) AudioSystem::Get();  // decoding needs the mixer's format
    int frequency = 0;
    if (!Mix_QuerySpec(&frequency, nullptr, nullptr)) return false;  // silent run: nothing to decode for
    // SDL_mixer leaks its reader on a file shorter than any sound's header, so those stop here.
    std::error_code ec;
    const bool tooShort = std::filesystem::file_size(file_, ec) < 12 || ec;
    if (!tooShort && Engine::Current() && AudioSystem::Get().discardsOutput())
        chunk_ = SilenceAsLong(file_, frequency);
    if (!tooShort && !chunk_) chunk_ = Mix_LoadWAV(file_.c_str());
    if (!chunk_) {
        chunkFailed_ = true;
        log::Warn("audio: {}: cannot decode ({})", resourcePath_, tooShort ? "too short" : Mix_GetError());
    }
    return chunk_ != nullptr;
}

Mix_Music* AudioClip::music() {
    if (music_ || musicFailed_) return music_;
    if (Engine::Current()) AudioSystem::Get();
    int frequency = 0;
    if (!Mix_QuerySpec(&frequency, nullptr, nullptr)) return nullptr;
    music_ = Mix_LoadMUS(file_.c_str());
    if (!music_) {
        musicFailed_ = true;
        log::Warn("audio: {}: cannot open as music ({})", resourcePath_, Mix_GetError());
    }
    return music_;
}

double AudioClip::lengthSeconds() const {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk_ || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0) return 0;
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytesPerFrame > 0 ? double(chunk_->alen) / bytesPerFrame / frequency : 0;
}

void AudioClip::ReleaseAudioData() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
    chunk_ = nullptr;
    music_ = nullptr;
    chunkFailed_ = musicFailed_ = false;
}

}  // namespace engine

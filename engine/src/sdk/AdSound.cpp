/*
 * Plays one block of PCM at a time through an already open SDL_mixer, with Play ending the
 * previous sound before it takes over the new samples.
 */
#include "AdSound.hpp"

#include <SDL2/SDL_mixer.h>

namespace engine::sdk {

std::optional<PcmFormat> OpenMixerFormat() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return std::nullopt;
    // The decoder writes signed 16-bit samples in the machine's order.
    if (format != AUDIO_S16SYS || channels < 1 || channels > 2) return std::nullopt;
    return PcmFormat{rate, channels};
}

bool AdSound::Play(std::vector<std::int16_t> pcm) {
    Stop();
    if (pcm.empty() || !OpenMixerFormat()) return false;
    pcm_ = std::move(pcm);
    // The chunk borrows the buffer without copying, so pcm_ must own the samples before this call.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_.data()),
                                         static_cast<Uint32>(pcm_.size() * sizeof(std::int16_t)));
    if (!chunk) return false;
    chunk_ = chunk;
    channel_ = Mix_PlayChannel(-1, chunk, 0);
    if (channel_ < 0) {
        Stop();
        return false;
    }
    return true;
}

void AdSound::Stop() {
    // Halt, free, clear: the mixer must let go of the samples before they are released.
    if (channel_ >= 0) Mix_HaltChannel(channel_);
    channel_ = -1;
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    chunk_ = nullptr;
    pcm_.clear();
}

}  // namespace engine::sdk

#pragma once
// How the mixer's channels are shared out. The sound pool and the audio players own their ranges
// (both reserved, so Mix_PlayChannel(-1, ...) never lands on them); the spare channels at the top are
// free for anyone who plays raw PCM on the open mixer, such as a video ad's sound track:
//   Mix_PlayChannel(-1, Mix_QuickLoad_RAW(...), 0)   // picks a free spare channel
namespace engine::AudioChannels {

constexpr int kPoolFirst = 0;  // the sound pool: preloaded short effects
constexpr int kPoolCount = 8;
constexpr int kPlayerFirst = 8;  // one per AudioSource while it holds one
constexpr int kPlayerCount = 32;
constexpr int kSpareFirst = 40;  // unreserved: Mix_PlayChannel(-1, ...) uses only these
constexpr int kSpareCount = 8;
constexpr int kTotal = kSpareFirst + kSpareCount;
constexpr int kReserved = kSpareFirst;

// The ranges follow one another without gaps or overlaps.
static_assert(kPoolFirst == 0 && kPlayerFirst == kPoolFirst + kPoolCount &&
              kSpareFirst == kPlayerFirst + kPlayerCount);

constexpr int kPoolGroup = 1;
constexpr int kPlayerGroup = 2;

}  // namespace engine::AudioChannels

#pragma once
// The clip decoder proper, behind a small interface. On desktops it lives in the video module
// (libshardfall_video.so beside the executable, loaded on the first clip), so FFmpeg and the
// hundred-odd libraries it pulls in stay out of every start-up; the web build links it in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/VideoDecoder.hpp"

namespace engine::sdk {

struct VideoClipInfo {
    int width = 0, height = 0;
    double duration = 0;            // seconds; 0 when the clip does not say
    std::vector<std::int16_t> pcm;  // the whole soundtrack, when one was asked for
};

class VideoCodec {
  public:
    virtual ~VideoCodec() = default;
    // Decodes the next picture into `rgba` (width * height * 4 bytes, then VideoDecoder's padding);
    // false at the end of the clip, or on a broken picture with `error` set.
    virtual bool DecodeNext(std::uint8_t* rgba, double& pictureTime, std::string& error) = 0;
};

// Raised whenever the interface above changes, so a module left over from another build is refused
// instead of being called with the wrong layout.
inline constexpr int kVideoCodecVersion = 1;

// The module's one export (the web build calls it directly). Null and `error` when the bytes are no
// clip with a picture stream; `audio` null: no sound.
using OpenVideoCodecFn = VideoCodec* (*)(int version, const std::shared_ptr<const std::string>& bytes,
                                         const PcmFormat* audio, VideoClipInfo& info, std::string& error);
inline constexpr char kOpenVideoCodecSymbol[] = "shardfall_open_video_codec";

}  // namespace engine::sdk

extern "C" engine::sdk::VideoCodec* shardfall_open_video_codec(
    int version, const std::shared_ptr<const std::string>& bytes, const engine::sdk::PcmFormat* audio,
    engine::sdk::VideoClipInfo& info, std::string& error);

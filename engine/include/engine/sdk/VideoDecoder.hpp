#pragma once
// Decodes a short clip held in memory with FFmpeg: pictures one at a time as RGBA (rows from the
// top), and the whole soundtrack at once as interleaved signed 16-bit PCM in the format asked for.
// On desktops FFmpeg sits in the video module beside the executable, loaded by the first Open; when
// it is missing, Open fails like it does for a clip that cannot be decoded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::sdk {

struct PcmFormat {
    int rate = 44100;
    int channels = 2;
};

class VideoCodec;

class VideoDecoder {
  public:
    // nullptr and `error` when the bytes are no clip with a picture stream. `audio` null: no sound.
    static std::unique_ptr<VideoDecoder> Open(std::shared_ptr<const std::string> bytes,
                                              const PcmFormat* audio, std::string& error);
    ~VideoDecoder();

    int width() const { return width_; }
    int height() const { return height_; }
    double duration() const { return duration_; }  // seconds; 0 when the clip does not say

    // Decodes the next picture into rgba(); false at the end of the clip or on a broken picture.
    bool DecodeNext();
    double pictureTime() const { return pictureTime_; }  // seconds from the start
    // width * height * 4 bytes.
    std::span<const std::uint8_t> rgba() const { return {rgba_.data(), rgba_.size() - kPadding}; }
    bool ended() const { return ended_; }
    const std::string& error() const { return error_; }

    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    PcmFormat pcmFormat() const { return pcmFormat_; }

  private:
    VideoDecoder() = default;
    // swscale's vector code may write a little past the last row.
    static constexpr std::size_t kPadding = 256;
    std::unique_ptr<VideoCodec> codec_;
    int width_ = 0, height_ = 0;
    double duration_ = 0, pictureTime_ = 0;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::int16_t> pcm_;
    PcmFormat pcmFormat_;
    bool ended_ = false;
    std::string error_;
};

}  // namespace engine::sdk

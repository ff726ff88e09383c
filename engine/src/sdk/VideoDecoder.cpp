/*
 * Opens a clip through the codec and keeps what a player needs: size, duration, soundtrack and one
 * picture buffer that DecodeNext refills. Open must succeed first, and it returns null on failure.
 */
#include "engine/sdk/VideoDecoder.hpp"

#include "VideoCodec.hpp"

#ifndef __EMSCRIPTEN__
#include "platform/SharedModule.hpp"
#endif

namespace engine::sdk {

namespace {

// The web build has the codec linked in; desktops find it in the module on the first clip.
OpenVideoCodecFn FindCodec(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    return &shardfall_open_video_codec;
#else
    const platform::SharedModule* module = platform::SharedModule::Load("libshardfall_video.so", error);
    if (!module) return nullptr;
    auto* open = reinterpret_cast<OpenVideoCodecFn>(module->Symbol(kOpenVideoCodecSymbol));
    // The module loaded but lacks the expected export.
    if (!open) error = "the module " + module->path() + " has no video decoder in it";
    return open;
#endif
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::shared_ptr<const std::string> bytes,
                                                 const PcmFormat* audio, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "the clip is empty";
        return nullptr;
    }
    const OpenVideoCodecFn open = FindCodec(error);
    if (!open) return nullptr;
    VideoClipInfo info;
    // The unique_ptr takes over the raw pointer at once, so the codec is freed on every later
    // path.
    std::unique_ptr<VideoCodec> codec(open(kVideoCodecVersion, bytes, audio, info, error));
    if (!codec) return nullptr;
    std::unique_ptr<VideoDecoder> d(new VideoDecoder());
    d->codec_ = std::move(codec);
    d->width_ = info.width;
    d->height_ = info.height;
    d->duration_ = info.duration;
    d->pcm_ = std::move(info.pcm);
    if (audio) d->pcmFormat_ = *audio;
    // Widened before multiplying so that large sizes do not overflow int: 1920 x 1080 needs
    // 8,294,400 bytes plus the padding.
    d->rgba_.assign(static_cast<std::size_t>(d->width_) * static_cast<std::size_t>(d->height_) * 4 + kPadding,
                    0);
    return d;
}

VideoDecoder::~VideoDecoder() = default;

// Overwrites the previous picture, so copy it first if it is still needed. After the end or an
// error it keeps returning false without calling the codec again; error_ tells the two apart.
bool VideoDecoder::DecodeNext() {
    if (ended_) return false;
    if (!codec_->DecodeNext(rgba_.data(), pictureTime_, error_)) {
        ended_ = true;
        return false;
    }
    return true;
}

}  // namespace engine::sdk

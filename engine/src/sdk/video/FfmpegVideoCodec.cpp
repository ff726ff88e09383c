// The video module: FFmpeg demuxes a clip held in memory once; pictures are decoded one at a time
// into RGBA, the soundtrack whole into 16-bit PCM.
#include "../VideoCodec.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>

namespace engine::sdk {

namespace {

// The cursor that ReadPacket and Seek share. FFmpeg keeps its address as the opaque pointer, so it
// must stay where it is while the AVIOContext lives; the shared pointer keeps the clip's bytes
// alive for as long.
struct MemoryReader {
    std::shared_ptr<const std::string> bytes;
    // Offset of the next byte to read. Both callbacks keep it between 0 and the clip's size.
    std::int64_t at = 0;
};

// FFmpeg's read callback: it copies what is left, up to `size`. With 100 bytes and `at` at 90, a
// request for 64 returns 10 and the next one returns AVERROR_EOF.
int ReadPacket(void* opaque, std::uint8_t* buf, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(r->bytes->size()) - r->at;
    // The end must be reported as AVERROR_EOF; a read callback may not signal it with 0.
    if (left <= 0) return AVERROR_EOF;
    // The smaller value is picked in 64 bits before narrowing, so a remainder above the int range
    // cannot wrap.
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buf, r->bytes->data() + r->at, static_cast<std::size_t>(n));
    r->at += n;
    return n;
}

// FFmpeg's seek callback. It returns the new offset, or -1 with the cursor left where it was.
std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<std::int64_t>(r->bytes->size());
    // AVSEEK_SIZE asks for the length and moves nothing, so it is answered before the offset is
    // looked at.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t to = 0;
    // AVSEEK_FORCE is a flag that may be added to the origin; it has to be masked off or the cases
    // below would not match.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = r->at + offset;
            break;
        case SEEK_END:
            to = size + offset;
            break;
        default:
            return -1;
    }
    // Landing exactly on the end is allowed: the next read then reports the end of the clip.
    if (to < 0 || to > size) return -1;
    r->at = to;
    return to;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Returns an opened decoder that the caller owns, or null on failure. Open treats null as fatal
// for the picture stream, but goes on without sound when it is the audio stream.
AVCodecContext* OpenCodec(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    // Ad clips are small: one thread decodes them in time, and no pool lingers per clip.
    ctx->thread_count = 1;
    // The stream's parameters have to be in the context before it is opened, since many decoders
    // read their setup data from there.
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// Open is called once, then DecodeNext until it returns false. The object owns the raw FFmpeg
// pointers below, and must not move after Open because `io` holds the address of `reader`.
class FfmpegVideoCodec final : public VideoCodec {
  public:
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    // Scratch frame: Open uses it for sound, DecodeNext for pictures, and neither leaves data in
    // it for the other.
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int videoStream = -1, audioStream = -1;
    // The picture size fixed at Open. DecodeNext writes width * height * 4 bytes and refuses
    // frames of another size.
    int width = 0, height = 0;
    // Seconds per timestamp tick of the picture stream.
    double timeBase = 0;
    std::deque<AVPacket*> videoPackets;  // demuxed at open, decoded one picture at a time
    // Set once the video decoder has been told that no more packets follow, so that it is told
    // once.
    bool flushed = false;
    PcmFormat pcmFormat;

    // Also cleans up after an Open that failed halfway: what was not created is still null, which
    // these FFmpeg calls accept. The format goes before `io`, because the demuxer reads through
    // it.
    ~FfmpegVideoCodec() override {
        for (AVPacket* p : videoPackets) av_packet_free(&p);
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&swr);
        sws_freeContext(sws);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        // With custom I/O neither closing the format nor freeing the context releases the buffer.
        // It is taken from `io` because FFmpeg may have replaced the one allocated in Open.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Converts one decoded frame and appends it to `pcm`: grow to an upper bound, convert in
    // place, then trim to what was really written.
    void AppendAudio(const AVFrame& f, std::vector<std::int16_t>& pcm) {
        // The bound counts samples the resampler still holds and rounds up. With none held, 1024
        // samples from 48000 Hz to 44100 Hz are 940.8, so room is made for 941.
        const int maxOut =
            static_cast<int>(av_rescale_rnd(swr_get_delay(swr, audio->sample_rate) + f.nb_samples,
                                            pcmFormat.rate, audio->sample_rate, AV_ROUND_UP));
        const std::size_t at = pcm.size();
        pcm.resize(at + static_cast<std::size_t>(maxOut * pcmFormat.channels));
        // Taken after the resize, which may move the storage. One pointer is enough because the
        // 16-bit output is interleaved.
        auto* dst = reinterpret_cast<std::uint8_t*>(pcm.data() + at);
        const int got =
            swr_convert(swr, &dst, maxOut, const_cast<const std::uint8_t**>(f.extended_data), f.nb_samples);
        // A failed conversion returns a negative count, which is treated as zero, so the vector
        // falls back to its old length.
        pcm.resize(at + static_cast<std::size_t>(std::max(got, 0) * pcmFormat.channels));
    }

    bool Open(std::shared_ptr<const std::string> bytes, const PcmFormat* wantAudio, VideoClipInfo& info,
              std::string& error);
    bool DecodeNext(std::uint8_t* rgba, double& pictureTime, std::string& error) override;
};

// Sets up the input, the decoders and the resampler, then reads the clip through. On false `error`
// says why, and what was already created is left for the destructor.
bool FfmpegVideoCodec::Open(std::shared_ptr<const std::string> bytes, const PcmFormat* wantAudio,
                            VideoClipInfo& info, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "the clip is empty";
        return false;
    }
    reader.bytes = std::move(bytes);
    constexpr int kBuffer = 1 << 16;
    // FFmpeg may free or reallocate this buffer itself, so it must come from av_malloc.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    io = avio_alloc_context(buffer, kBuffer, 0, &reader, &ReadPacket, nullptr, &Seek);
    format = avformat_alloc_context();
    if (!io || !format) {
        error = "out of memory";
        return false;
    }
    // The reader is attached before opening, which is why no file name is passed below.
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure this frees `format` and sets it to null, so the destructor does not close it
    // twice.
    if (int rc = avformat_open_input(&format, nullptr, nullptr, nullptr); rc < 0) {
        error = "the clip cannot be read: " + AvError(rc);
        return false;
    }
    // Some containers give the codec details only in their packets. Those read ahead here are kept
    // by FFmpeg and come again from av_read_frame.
    if (int rc = avformat_find_stream_info(format, nullptr); rc < 0) {
        error = "the clip's streams cannot be read: " + AvError(rc);
        return false;
    }
    videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream < 0 || !(video = OpenCodec(format->streams[videoStream]))) {
        error = "the clip has no picture stream that can be decoded";
        return false;
    }
    width = info.width = video->width;
    height = info.height = video->height;
    // The cap bounds one RGBA picture to 4096 * 4096 * 4 bytes, which is 64 MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        error = "the clip's picture size is not usable";
        return false;
    }
    timeBase = av_q2d(format->streams[videoStream]->time_base);
    // FFmpeg counts duration in microseconds, so 2500000 becomes 2.5. An unknown duration is
    // negative and leaves the field alone.
    if (format->duration > 0) info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    frame = av_frame_alloc();
    packet = av_packet_alloc();

    if (wantAudio) {
        pcmFormat = *wantAudio;
        audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // Missing or undecodable sound is no error: `audio` stays null and the clip opens with no
        // PCM.
        if (audioStream >= 0) audio = OpenCodec(format->streams[audioStream]);
        if (audio) {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, pcmFormat.channels);
            // When the resampler cannot be set up `swr` ends up null, and the audio branches below
            // test just that.
            if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, pcmFormat.rate, &audio->ch_layout,
                                    audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr) < 0)
                swr_free(&swr);
            av_channel_layout_uninit(&outLayout);
        }
    }

    // One pass over the clip: pictures wait as packets, the sound is decoded whole.
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoStream) {
            // The clone holds its own reference to the data, which therefore survives the unref at
            // the end of this round.
            videoPackets.push_back(av_packet_clone(packet));
        } else if (packet->stream_index == audioStream && swr) {
            // One packet may yield no frame or several, so frames are taken until the decoder has
            // none. A refused packet is skipped.
            if (avcodec_send_packet(audio, packet) >= 0)
                while (avcodec_receive_frame(audio, frame) >= 0) AppendAudio(*frame, info.pcm);
        }
        av_packet_unref(packet);
    }
    // A null packet makes the decoder hand out the frames it was still holding back.
    if (swr) {
        avcodec_send_packet(audio, nullptr);
        while (avcodec_receive_frame(audio, frame) >= 0) AppendAudio(*frame, info.pcm);
    }
    if (videoPackets.empty()) {
        error = "the clip has no pictures";
        return false;
    }
    return true;
}

// Writes the next picture to `rgba`, tightly packed. False with `error` untouched means the clip
// has ended; false with a text means a failure.
bool FfmpegVideoCodec::DecodeNext(std::uint8_t* rgba, double& pictureTime, std::string& error) {
    for (;;) {
        // The decoder is asked for a picture before it is fed, so a packet goes in just when it
        // has reported that it needs one.
        const int rc = avcodec_receive_frame(video, frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            error = "a picture cannot be decoded: " + AvError(rc);
            return false;
        }
        // Decoders hold pictures back to reorder them. When the packets run out, one null packet
        // releases these, and later rounds collect them until AVERROR_EOF.
        if (videoPackets.empty()) {
            if (flushed) return false;
            avcodec_send_packet(video, nullptr);
            flushed = true;
            continue;
        }
        AVPacket* p = videoPackets.front();
        videoPackets.pop_front();
        const int sent = avcodec_send_packet(video, p);
        // The decoder took its own reference, so the queued packet can go whatever the result was.
        av_packet_free(&p);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            error = "a picture cannot be decoded: " + AvError(sent);
            return false;
        }
    }
    const AVFrame& f = *frame;
    // The caller's buffer was sized from Open, so a larger frame must not reach it.
    if (f.width != width || f.height != height) {
        error = "the clip changes its picture size";
        av_frame_unref(frame);
        return false;
    }
    // The converter is reused while its parameters match and rebuilt when, say, the pixel format
    // changes.
    sws = sws_getCachedContext(sws, f.width, f.height, static_cast<AVPixelFormat>(f.format), width, height,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) {
        error = "the clip's pixel format cannot be converted";
        av_frame_unref(frame);
        return false;
    }
    std::uint8_t* dst[4] = {rgba, nullptr, nullptr, nullptr};
    int dstStride[4] = {width * 4, 0, 0, 0};
    sws_scale(sws, f.data, f.linesize, 0, f.height, dst, dstStride);
    // Without any timestamp `pictureTime` keeps the caller's value. With a time base of 1/90000, a
    // timestamp of 3003 gives about 0.0334 seconds.
    const std::int64_t pts = f.best_effort_timestamp != AV_NOPTS_VALUE ? f.best_effort_timestamp : f.pts;
    if (pts != AV_NOPTS_VALUE) pictureTime = static_cast<double>(pts) * timeBase;
    av_frame_unref(frame);
    return true;
}

}  // namespace

}  // namespace engine::sdk

// The module's entry point, exported under a plain C name. It returns a codec that the caller
// owns, or null with `error` set.
extern "C" __attribute__((visibility("default"))) engine::sdk::VideoCodec* shardfall_open_video_codec(
    int version, const std::shared_ptr<const std::string>& bytes, const engine::sdk::PcmFormat* audio,
    engine::sdk::VideoClipInfo& info, std::string& error) {
    // Checked before the clip, `audio` or `info` is touched, because another build may lay these
    // types out differently.
    if (version != engine::sdk::kVideoCodecVersion) {
        error = "the video module is from another build (it speaks version " +
                std::to_string(engine::sdk::kVideoCodecVersion) + ", the game version " +
                std::to_string(version) + ")";
        return nullptr;
    }
    auto codec = std::make_unique<engine::sdk::FfmpegVideoCodec>();
    if (!codec->Open(bytes, audio, info, error)) return nullptr;
    return codec.release();
}

#include "engine/sdk/VideoDecoder.hpp"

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

struct MemoryReader {
    std::shared_ptr<const std::string> bytes;
    std::int64_t at = 0;
};

int ReadPacket(void* opaque, std::uint8_t* buf, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(r->bytes->size()) - r->at;
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buf, r->bytes->data() + r->at, static_cast<std::size_t>(n));
    r->at += n;
    return n;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<std::int64_t>(r->bytes->size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t to = 0;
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
    if (to < 0 || to > size) return -1;
    r->at = to;
    return to;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVCodecContext* OpenCodec(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    // Ad clips are small: one thread decodes them in time, and no pool lingers per clip.
    ctx->thread_count = 1;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

}  // namespace

struct VideoDecoder::Impl {
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int videoStream = -1, audioStream = -1;
    double timeBase = 0;
    std::deque<AVPacket*> videoPackets;  // demuxed at open, decoded one picture at a time
    bool flushed = false;

    ~Impl() {
        for (AVPacket* p : videoPackets) av_packet_free(&p);
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&swr);
        sws_freeContext(sws);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    void AppendAudio(const AVFrame& f, std::vector<std::int16_t>& pcm, const PcmFormat& out) {
        const int maxOut =
            static_cast<int>(av_rescale_rnd(swr_get_delay(swr, audio->sample_rate) + f.nb_samples, out.rate,
                                            audio->sample_rate, AV_ROUND_UP));
        const std::size_t at = pcm.size();
        pcm.resize(at + static_cast<std::size_t>(maxOut * out.channels));
        auto* dst = reinterpret_cast<std::uint8_t*>(pcm.data() + at);
        const int got =
            swr_convert(swr, &dst, maxOut, const_cast<const std::uint8_t**>(f.extended_data), f.nb_samples);
        pcm.resize(at + static_cast<std::size_t>(std::max(got, 0) * out.channels));
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::shared_ptr<const std::string> bytes,
                                                 const PcmFormat* audio, std::string& error) {
    std::unique_ptr<VideoDecoder> d(new VideoDecoder());
    d->impl_ = std::make_unique<Impl>();
    Impl& m = *d->impl_;
    if (!bytes || bytes->empty()) {
        error = "the clip is empty";
        return nullptr;
    }
    m.reader.bytes = std::move(bytes);
    constexpr int kBuffer = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    m.io = avio_alloc_context(buffer, kBuffer, 0, &m.reader, &ReadPacket, nullptr, &Seek);
    m.format = avformat_alloc_context();
    if (!m.io || !m.format) {
        error = "out of memory";
        return nullptr;
    }
    m.format->pb = m.io;
    m.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int rc = avformat_open_input(&m.format, nullptr, nullptr, nullptr); rc < 0) {
        error = "the clip cannot be read: " + AvError(rc);
        return nullptr;
    }
    if (int rc = avformat_find_stream_info(m.format, nullptr); rc < 0) {
        error = "the clip's streams cannot be read: " + AvError(rc);
        return nullptr;
    }
    m.videoStream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m.videoStream < 0 || !(m.video = OpenCodec(m.format->streams[m.videoStream]))) {
        error = "the clip has no picture stream that can be decoded";
        return nullptr;
    }
    d->width_ = m.video->width;
    d->height_ = m.video->height;
    if (d->width_ <= 0 || d->height_ <= 0 || d->width_ > 4096 || d->height_ > 4096) {
        error = "the clip's picture size is not usable";
        return nullptr;
    }
    m.timeBase = av_q2d(m.format->streams[m.videoStream]->time_base);
    if (m.format->duration > 0) d->duration_ = static_cast<double>(m.format->duration) / AV_TIME_BASE;
    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    d->rgba_.assign(static_cast<std::size_t>(d->width_) * static_cast<std::size_t>(d->height_) * 4 + kPadding,
                    0);

    if (audio) {
        d->pcmFormat_ = *audio;
        m.audioStream = av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m.audioStream >= 0) m.audio = OpenCodec(m.format->streams[m.audioStream]);
        if (m.audio) {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, audio->channels);
            if (swr_alloc_set_opts2(&m.swr, &outLayout, AV_SAMPLE_FMT_S16, audio->rate, &m.audio->ch_layout,
                                    m.audio->sample_fmt, m.audio->sample_rate, 0, nullptr) < 0 ||
                swr_init(m.swr) < 0)
                swr_free(&m.swr);
            av_channel_layout_uninit(&outLayout);
        }
    }

    // One pass over the clip: pictures wait as packets, the sound is decoded whole.
    while (av_read_frame(m.format, m.packet) >= 0) {
        if (m.packet->stream_index == m.videoStream) {
            m.videoPackets.push_back(av_packet_clone(m.packet));
        } else if (m.packet->stream_index == m.audioStream && m.swr) {
            if (avcodec_send_packet(m.audio, m.packet) >= 0)
                while (avcodec_receive_frame(m.audio, m.frame) >= 0)
                    m.AppendAudio(*m.frame, d->pcm_, d->pcmFormat_);
        }
        av_packet_unref(m.packet);
    }
    if (m.swr) {
        avcodec_send_packet(m.audio, nullptr);
        while (avcodec_receive_frame(m.audio, m.frame) >= 0) m.AppendAudio(*m.frame, d->pcm_, d->pcmFormat_);
    }
    if (m.videoPackets.empty()) {
        error = "the clip has no pictures";
        return nullptr;
    }
    return d;
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::DecodeNext() {
    if (ended_) return false;
    Impl& m = *impl_;
    for (;;) {
        const int rc = avcodec_receive_frame(m.video, m.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            error_ = "a picture cannot be decoded: " + AvError(rc);
            ended_ = true;
            return false;
        }
        if (m.videoPackets.empty()) {
            if (m.flushed) {
                ended_ = true;
                return false;
            }
            avcodec_send_packet(m.video, nullptr);
            m.flushed = true;
            continue;
        }
        AVPacket* p = m.videoPackets.front();
        m.videoPackets.pop_front();
        const int sent = avcodec_send_packet(m.video, p);
        av_packet_free(&p);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            error_ = "a picture cannot be decoded: " + AvError(sent);
            ended_ = true;
            return false;
        }
    }
    const AVFrame& f = *m.frame;
    if (f.width != width_ || f.height != height_) {
        error_ = "the clip changes its picture size";
        ended_ = true;
        av_frame_unref(m.frame);
        return false;
    }
    m.sws = sws_getCachedContext(m.sws, f.width, f.height, static_cast<AVPixelFormat>(f.format), width_,
                                 height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.sws) {
        error_ = "the clip's pixel format cannot be converted";
        ended_ = true;
        av_frame_unref(m.frame);
        return false;
    }
    std::uint8_t* dst[4] = {rgba_.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {width_ * 4, 0, 0, 0};
    sws_scale(m.sws, f.data, f.linesize, 0, f.height, dst, dstStride);
    const std::int64_t pts = f.best_effort_timestamp != AV_NOPTS_VALUE ? f.best_effort_timestamp : f.pts;
    if (pts != AV_NOPTS_VALUE) pictureTime_ = static_cast<double>(pts) * m.timeBase;
    av_frame_unref(m.frame);
    return true;
}

}  // namespace engine::sdk

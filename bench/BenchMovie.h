// Movies the benchmarks write with FFmpeg's encoders: an AVI of the codec's
// frames, each painted by the benchmark. Aborts when FFmpeg refuses.
#pragma once

// Encodes painted frames and muxes them into an AVI in one call. The caller fills a Spec, and
// Write paints each frame, sends it to the encoder and drains the finished packets into the
// container. Both ends use FFmpeg's C API, so the headers need C linkage.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace BenchMovie
{
struct Spec
{
    AVCodecID codec = AV_CODEC_ID_MPEG4;
    AVPixelFormat format = AV_PIX_FMT_YUV420P;
    // Width, height and paint have no usable default: the caller must set them.
    int width = 0;
    int height = 0;
    int rate = 25;
    int frames = 1;
    int gop = 12;
    // Zero keeps the encoder's own default rate.
    std::int64_t bitRate = 0;
    // Paints frame n into the encoder's frame (its planes and line sizes).
    std::function<void(int n, AVFrame& frame)> paint;
};

inline void Write(const std::filesystem::path& path, const Spec& spec)
{
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "avi", path.c_str());
    const AVCodec* codec = avcodec_find_encoder(spec.codec);
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = spec.width;
    encoder->height = spec.height;
    // One tick is one frame, so pts is the frame number: at rate 25, frame 50 shows at 2 s.
    encoder->time_base = AVRational{1, spec.rate};
    encoder->framerate = AVRational{spec.rate, 1};
    encoder->pix_fmt = spec.format;
    encoder->gop_size = spec.gop;
    encoder->max_b_frames = 0;
    if (spec.bitRate > 0)
        encoder->bit_rate = spec.bitRate;
    if (avcodec_open2(encoder, codec, nullptr) < 0)
        std::abort();
    avcodec_parameters_from_context(stream->codecpar, encoder);
    // Only a request: writing the header may change it, hence the rescaling of each packet.
    stream->time_base = encoder->time_base;
    avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (avformat_write_header(output, nullptr) < 0)
        std::abort();
    AVFrame* frame = av_frame_alloc();
    frame->format = encoder->pix_fmt;
    frame->width = spec.width;
    frame->height = spec.height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    auto drain = [&]
    {
        while (avcodec_receive_packet(encoder, packet) == 0)
        {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(output, packet);
        }
    };
    for (int n = 0; n < spec.frames; ++n)
    {
        // The encoder may still hold the last buffer; this gives paint one it can overwrite.
        av_frame_make_writable(frame);
        spec.paint(n, *frame);
        frame->pts = n;
        avcodec_send_frame(encoder, frame);
        drain();
    }
    // A null frame ends the input, so the last drain gets the packets still held back.
    avcodec_send_frame(encoder, nullptr);
    drain();
    av_write_trailer(output);
    avio_closep(&output->pb);
    avformat_free_context(output);
    avcodec_free_context(&encoder);
    av_frame_free(&frame);
    av_packet_free(&packet);
}
} // namespace BenchMovie

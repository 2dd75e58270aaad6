// Drawing movie frames: stepping frame by frame and seeking at random in a
// 10 s, 1920 x 1080, 30 frames-per-second movie (MPEG-4 Part 2, a key frame
// every 12 frames) written at start, beside FFmpeg's own decode of every
// frame of the same file with the same conversion to RGB. Stepping is the
// media layer's next frame start then its drawing; a seek sets a random time
// then draws.
#include "BenchMovie.h"
#include "PlatformMovie.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRate = 30;
constexpr int kFrames = 10 * kRate;

std::filesystem::path MovieFile()
{
    return std::filesystem::temp_directory_path() / ("bench_movie_frames_" + std::to_string(::getpid()) + ".avi");
}

// Writes the movie once per run; its path.
const std::string& MoviePath()
{
    static const std::string path = []
    {
        const std::filesystem::path file = MovieFile();
        BenchMovie::Spec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.rate = kRate;
        spec.frames = kFrames;
        spec.bitRate = 8000000;
        spec.paint = [](int n, AVFrame& frame)
        {
            // A moving diagonal ramp with a little texture.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    frame.data[0][y * frame.linesize[0] + x] = static_cast<std::uint8_t>(x + y + 4 * n + ((x * y) >> 9));
            for (int plane = 1; plane < 3; ++plane)
                for (int y = 0; y < kHeight / 2; ++y)
                    for (int x = 0; x < kWidth / 2; ++x)
                        frame.data[plane][y * frame.linesize[plane] + x] =
                            static_cast<std::uint8_t>(128 + ((x - y + n * plane) & 31));
        };
        BenchMovie::Write(file, spec);
        std::atexit([] { std::filesystem::remove(MovieFile()); });
        return file.string();
    }();
    return path;
}

std::unique_ptr<PlatformMovie> OpenMovie()
{
    std::unique_ptr<PlatformMovie> movie;
    if (PlatformMovie::Open(std::filesystem::path(MoviePath()).wstring(), &movie) != 0)
        std::abort();
    return movie;
}

// Ours: from the first frame to the last, one frame step and one drawing each.
void BM_StepThroughFrames(benchmark::State& state)
{
    auto movie = OpenMovie();
    QImage surface(kWidth, kHeight, QImage::Format_RGB888);
    movie->SetDrawingTarget(&surface);
    for (auto _ : state)
    {
        movie->SetTimeValue(0);
        movie->DrawPendingFrame();
        for (std::int64_t t = movie->GetNextInterestingTime(PlatformMovie::kNextFrameStep, 0, 1); t >= 0;
             t = movie->GetNextInterestingTime(PlatformMovie::kNextFrameStep, t, 1))
        {
            movie->SetTimeValue(t);
            movie->DrawPendingFrame();
        }
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_StepThroughFrames)->Unit(benchmark::kMillisecond);

// Ours: a random time, then its frame drawn.
void BM_RandomSeek(benchmark::State& state)
{
    auto movie = OpenMovie();
    QImage surface(kWidth, kHeight, QImage::Format_RGB888);
    movie->SetDrawingTarget(&surface);
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int64_t> when(0, movie->GetDuration() - 1);
    for (auto _ : state)
    {
        movie->SetTimeValue(when(random));
        movie->DrawPendingFrame();
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_RandomSeek)->Unit(benchmark::kMillisecond);

// FFmpeg alone: every frame of the file decoded and converted, no layer of
// ours. Items are frames: the time of one run of 12 frames is 12 items.
void BM_FFmpegDecodeAll(benchmark::State& state)
{
    for (auto _ : state)
    {
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, MoviePath().c_str(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(format->streams[video]->codecpar->codec_id);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[video]->codecpar);
        avcodec_open2(decoder, codec, nullptr);
        SwsContext* scaler = nullptr;
        QImage surface(kWidth, kHeight, QImage::Format_RGB888);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto receive = [&]
        {
            while (avcodec_receive_frame(decoder, frame) == 0)
            {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                              static_cast<AVPixelFormat>(frame->format), kWidth, kHeight,
                                              AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
                std::uint8_t* planes[4] = {surface.bits(), nullptr, nullptr, nullptr};
                const int strides[4] = {static_cast<int>(surface.bytesPerLine()), 0, 0, 0};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                benchmark::DoNotOptimize(surface.constBits());
            }
        };
        while (av_read_frame(format, packet) >= 0)
        {
            if (packet->stream_index == video)
            {
                avcodec_send_packet(decoder, packet);
                receive();
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FFmpegDecodeAll)->Unit(benchmark::kMillisecond);
} // namespace

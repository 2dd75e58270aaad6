// Recording from a camera: 640 x 480 YUY2 frames of a fake camera pushed
// through the capture graph's tee, pixel-format converter, MJPEG compressor,
// AVI multiplexer and file writer, beside FFmpeg's own conversion and
// mjpeg encoding of the same frames into the same muxer without our graph.
// A camera's frames must never queue up behind the recording: both should
// stay well above 30 frames per second, and the graph at 0.85 x FFmpeg's rate
// or better. A third run is the whole capture graph, preview included.
#include "BaseFilterGraph.h"
#include "CaptureFilterGraph.h"
#include "FakeCaptureDevices.h"
#include "PlatformCaptureFilters.h"
#include "VideoCaptureSettings.h"

#include <benchmark/benchmark.h>

// Measures the same recording from three sides: a hand-wired branch, the full capture graph and
// plain FFmpeg calls. The two graph runs share one routine that builds a graph around a fake
// camera, then repeatedly starts it, lets a batch of frames through, waits for their delivery and
// stops it. The FFmpeg run makes the same pictures beforehand and does conversion, encoding and
// muxing in one loop. Each run reports frames per second and deletes its file at the end.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <filesystem>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 60;
// In units of 100 ns, as REFERENCE_TIME counts: 333333 is about 33.3 ms, or 30 frames per second,
// so the 60 frames of a pass stand for two seconds of video.
constexpr REFERENCE_TIME kPeriod = 333333;

std::string OutputPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

std::shared_ptr<FakeCamera> Camera()
{
    auto camera = std::make_shared<FakeCamera>(
        L"Bench Camera", std::vector<CameraFormat>{{MEDIASUBTYPE_YUY2, kWidth, kHeight, kPeriod}});
    // The textured pictures are what the FFmpeg run encodes too; with other content the two rates
    // could not be compared.
    camera->textured = true;
    return camera;
}

void Silence()
{
    // Console output during the timed loops would count as recording time, so the graph's debug
    // text is dropped and FFmpeg reports errors only.
    PlatformFilterGraph::InstallDebugOutput([](const char*) {});
    av_log_set_level(AV_LOG_ERROR);
}

std::shared_ptr<IPin> Pin(BaseFilterGraph& graph, const std::shared_ptr<IBaseFilter>& filter,
                          PIN_DIRECTION direction, int n)
{
    std::shared_ptr<IPin> pin;
    graph.FindPin(filter, direction, n, &pin);
    return pin;
}

// Our graph's capture branch alone: camera, tee output 2, converter,
// compressor, multiplexer, writer.
class CaptureBranch : public BaseFilterGraph
{
public:
    // Filters must be in the graph before their pins can be connected, and the connections run
    // downstream from the camera, so that each filter knows its input type before its output is
    // joined. Any failed step ends the build with false.
    bool Build(const std::shared_ptr<IBaseFilter>& camera, const std::wstring& path)
    {
        if (FAILED(Initialize()))
            return false;
        std::shared_ptr<IBaseFilter> tee, mux, writer;
        auto compressor = PlatformCaptureFilters::MakeCompressor(L"MJPEG Compressor");
        if (FAILED(AddFilter(camera, L"Camera")) || FAILED(LoadFilter(CLSID_ZUDSmartTee, L"Tee", &tee)) ||
            FAILED(AddFilter(compressor, L"Compressor")) || FAILED(LoadFilter(CLSID_AviDest, L"Mux", &mux)) ||
            FAILED(LoadFilter(CLSID_FileWriter, L"Writer", &writer)))
            return false;
        QueryInterface<IFileSinkFilter2>(writer)->SetFileName(path, nullptr);
        std::unique_ptr<AM_MEDIA_TYPE> type;
        // The camera offers a single format, so capability 0 is the 640 x 480 YUY2 one. It is set
        // before the pin is connected, because the connection settles the media type.
        std::shared_ptr<IPin> cameraPin = Pin(*this, camera, PINDIR_OUTPUT, 1);
        QueryInterface<IAMStreamConfig>(cameraPin)->GetStreamCaps(0, &type);
        QueryInterface<IAMStreamConfig>(cameraPin)->SetFormat(*type);
        // No converter is added by name: the graph builder's Connect may place intermediate
        // filters between two pins whose types differ, here between the tee's YUY2 and the
        // compressor's input.
        return SUCCEEDED(m_graphBuilder->Connect(cameraPin, Pin(*this, tee, PINDIR_INPUT, 1))) &&
               SUCCEEDED(m_graphBuilder->Connect(Pin(*this, tee, PINDIR_OUTPUT, 2),
                                                 Pin(*this, compressor, PINDIR_INPUT, 1))) &&
               SUCCEEDED(m_graphBuilder->Connect(Pin(*this, compressor, PINDIR_OUTPUT, 1),
                                                 Pin(*this, mux, PINDIR_INPUT, 1))) &&
               SUCCEEDED(m_graphBuilder->Connect(Pin(*this, mux, PINDIR_OUTPUT, 1),
                                                 Pin(*this, writer, PINDIR_INPUT, 1)));
    }
};

void RecordThroughGraph(benchmark::State& state, bool wholeGraph)
{
    Silence();
    auto camera = Camera();
    // Must outlive the lookup below, which finds the camera by its name among the listed devices.
    ScopedCaptureDevices devices({camera});
    std::shared_ptr<IEnumMoniker> list;
    std::shared_ptr<IBaseFilter> cameraFilter;
    VideoCaptureSettings::CreateCategoryEnumerator(CLSID_VideoInputDeviceCategory, &list);
    VideoCaptureSettings::FindDeviceByName(list, L"Bench Camera", &cameraFilter);
    const std::string path = OutputPath(wholeGraph ? "bench_capture_whole.avi" : "bench_capture_graph.avi");
    const std::wstring widePath(path.begin(), path.end());

    CaptureBranch branch;
    CaptureFilterGraph whole;
    // The timed loop uses only the base class, so both graphs run through identical code.
    BaseFilterGraph* graph = &branch;
    bool built;
    if (wholeGraph)
    {
        whole.SetFrameRate(kPeriod);
        built = SUCCEEDED(whole.Initialize(cameraFilter, kWidth, kHeight)) &&
                SUCCEEDED(
                    whole.SetVideoCompressor(PlatformCaptureFilters::MakeCompressor(L"MJPEG Compressor"))) &&
                SUCCEEDED(whole.SetOutputFile(widePath));
        graph = &whole;
    }
    else
        built = branch.Build(cameraFilter, widePath);
    if (!built)
    {
        state.SkipWithError("the graph could not be built");
        return;
    }
    // A running total over all passes, not a count per pass: the first waits for 60 frames, the
    // second for 120.
    std::int64_t delivered = 0;
    for (auto _ : state)
    {
        // From opening the file to the last frame written; stopping is left
        // out, since it waits for the camera thread's poll to time out.
        const auto start = std::chrono::steady_clock::now();
        // The graph runs before the camera is allowed any frames, so the whole batch falls inside
        // the timed span.
        graph->Start();
        camera->Allow(kFrames);
        delivered += kFrames;
        camera->WaitDelivered(delivered);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        graph->Stop();
    }
    // A rate counter is divided by the measured time, here the manual one: 10 passes of 60 frames
    // in 0.5 s give 1200.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}

void BM_CaptureGraph_MJPEG(benchmark::State& state)
{
    RecordThroughGraph(state, false);
}

void BM_CaptureGraph_WholeGraphWithPreview(benchmark::State& state)
{
    RecordThroughGraph(state, true);
}

// FFmpeg alone: the same frames converted, encoded with the same settings
// and muxed into an AVI file.
void BM_FFmpeg_MJPEG(benchmark::State& state)
{
    Silence();
    // The fake camera's eight pictures.
    std::vector<std::vector<std::uint8_t>> frames(8);
    // Drawn before the loop, so that making the pictures costs no measured time.
    for (int n = 0; n < 8; ++n)
        FakeCamera::TexturedYUY2(kWidth, kHeight, n, &frames[std::size_t(n)]);
    const std::string path = OutputPath("bench_capture_ffmpeg.avi");
    // Source and target sizes are equal, so this only converts the pixel format.
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUYV422, kWidth, kHeight,
                                        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> i420(
        std::size_t(av_image_get_buffer_size(AV_PIX_FMT_YUV420P, kWidth, kHeight, 1)));
    for (auto _ : state)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        AVCodecContext* encoder = avcodec_alloc_context3(codec);
        encoder->width = kWidth;
        encoder->height = kHeight;
        encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
        // One tick is one frame period, 333333 / 10000000 s, which lets the frame number serve as
        // the timestamp.
        encoder->time_base = AVRational{int(kPeriod), 10000000};
        // Constant quality instead of a bit rate: the flag makes the encoder use global_quality, a
        // quantiser of 3 expressed in lambda units.
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * 3;
        encoder->thread_count = 1;
        avcodec_open2(encoder, codec, nullptr);
        AVFormatContext* muxer = nullptr;
        avformat_alloc_output_context2(&muxer, nullptr, "avi", nullptr);
        AVStream* stream = avformat_new_stream(muxer, nullptr);
        // Copied only after the encoder is opened, when its parameters are final.
        avcodec_parameters_from_context(stream->codecpar, encoder);
        stream->time_base = encoder->time_base;
        // The "file:" prefix keeps FFmpeg from reading a colon in the path as the end of a
        // protocol name.
        avio_open(&muxer->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE);
        if (avformat_write_header(muxer, nullptr) < 0)
        {
            state.SkipWithError("FFmpeg refused the file");
            break;
        }
        AVFrame* frame = av_frame_alloc();
        AVPacket* packet = av_packet_alloc();
        for (int n = 0; n < kFrames; ++n)
        {
            const std::uint8_t* source[4] = {frames[std::size_t(n % 8)].data()};
            // YUY2 is one packed plane of two bytes per pixel, so a line takes 1280 bytes.
            const int sourceLines[4] = {kWidth * 2};
            frame->format = encoder->pix_fmt;
            frame->width = kWidth;
            frame->height = kHeight;
            // Only points the planes into i420, without copying. Every frame reuses that buffer,
            // which works because the encoder copies a frame that is not reference-counted.
            av_image_fill_arrays(frame->data, frame->linesize, i420.data(), AV_PIX_FMT_YUV420P, kWidth,
                                 kHeight, 1);
            sws_scale(scaler, source, sourceLines, 0, kHeight, frame->data, frame->linesize);
            frame->pts = n;
            avcodec_send_frame(encoder, frame);
            while (avcodec_receive_packet(encoder, packet) >= 0)
            {
                // Writing the header may change the stream's time base, so timestamps are
                // converted from the encoder's.
                av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
                packet->stream_index = 0;
                // Takes over the packet's data and leaves it blank, ready for the next receive
                // without an unref.
                av_interleaved_write_frame(muxer, packet);
            }
        }
        // The trailer completes the AVI's index and sizes, so it has to be written while the file
        // is still open.
        av_write_trailer(muxer);
        avio_closep(&muxer->pb);
        avformat_free_context(muxer);
        // The pixels belong to the i420 vector, so the frame lets go of them before it is freed.
        for (auto& plane : frame->data)
            plane = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
    }
    sws_freeContext(scaler);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
} // namespace

BENCHMARK(BM_CaptureGraph_MJPEG)->Unit(benchmark::kMillisecond)->UseManualTime();
// Wall-clock time, to match the graph runs, which time themselves with a steady clock.
BENCHMARK(BM_FFmpeg_MJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureGraph_WholeGraphWithPreview)->Unit(benchmark::kMillisecond)->UseManualTime();

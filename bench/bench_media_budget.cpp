// The memory ten page objects showing one large file take: ten pictures of
// one 8192 x 4096 PNG (about 100 KB, 128 MiB decoded whole), and ten movies
// of one 8192 x 4096 MJPEG movie of three frames, inserted on a page of the
// program and drawn once at their size. The resident memory they add (VmRSS
// from /proc/self/status after, less before) and the process's peak (VmHWM,
// less the memory before) are reported beside `added_MB_allowed`: one
// decode of the file, shared, at the size the objects show.
//
// Each measurement runs in a fresh process (this program run again with
// --media-resident), so that nothing else the benchmark did counts.
#include "BenchFixture.h"
#include "CPainterDC.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIQuickTime.h"
#include "SNewPictureInfo.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
constexpr std::uint32_t kWidth = 8192;
constexpr std::uint32_t kHeight = 4096;
constexpr int kObjects = 10;
constexpr double kAddedAllowedMB = 150;

std::filesystem::path Folder()
{
    return std::filesystem::temp_directory_path() / "bench_media_budget";
}

double StatusMB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, field) == 0)
            return std::strtod(line.c_str() + length, nullptr) / 1024;
    return 0;
}

// A black 8-bit RGB PNG, written row by row through zlib.
void WritePng(const std::filesystem::path& path)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [](std::uint32_t v)
    { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    auto chunk = [&](const char* type, const std::string& data)
    {
        const std::string body = std::string(type, 4) + data;
        png += be32(static_cast<std::uint32_t>(data.size())) + body +
               be32(static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    chunk("IHDR", be32(kWidth) + be32(kHeight) + std::string("\x08\x02\x00\x00\x00", 5));
    z_stream z{};
    deflateInit(&z, 9);
    const std::string row(1 + std::size_t{kWidth} * 3, '\0');
    std::string packed;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint32_t y = 0; y <= kHeight; ++y)
    {
        const bool last = y == kHeight;
        z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do
        {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", packed);
    chunk("IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

// Three black MJPEG frames in an AVI.
void WriteMovie(const std::filesystem::path& path)
{
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "avi", path.c_str());
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = kWidth;
    encoder->height = kHeight;
    encoder->time_base = AVRational{1, 25};
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    if (avcodec_open2(encoder, codec, nullptr) < 0)
        std::abort();
    avcodec_parameters_from_context(stream->codecpar, encoder);
    stream->time_base = encoder->time_base;
    avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (avformat_write_header(output, nullptr) < 0)
        std::abort();
    AVFrame* frame = av_frame_alloc();
    frame->format = encoder->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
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
    for (int n = 0; n < 3; ++n)
    {
        av_frame_make_writable(frame);
        for (int plane = 0; plane < 3; ++plane)
            std::memset(frame->data[plane], plane == 0 ? 0 : 128,
                        static_cast<std::size_t>(frame->linesize[plane]) * (plane == 0 ? kHeight : kHeight / 2));
        frame->pts = n;
        avcodec_send_frame(encoder, frame);
        drain();
    }
    avcodec_send_frame(encoder, nullptr);
    drain();
    av_write_trailer(output);
    avio_closep(&output->pb);
    avformat_free_context(output);
    avcodec_free_context(&encoder);
    av_frame_free(&frame);
    av_packet_free(&packet);
}

// The child: the memory before, after and at the peak on one line.
int MediaResident(const char* kind, const char* path)
{
    CWinTarn* app = BenchFixture::StartApplication("bench_media_budget", Folder() / "hives");
    BenchFixture::StartMainFrame(app);
    auto* brain = new GApplicationBrain(GTopLevelObjectFactory());
    brain->GetDocument()->SetModified(false);
    brain->OnFileNew();
    BenchFixture::Settle();
    GPage* page = brain->GetCurrentPage();
    // The peak is counted from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusMB("VmRSS:");
    const bool pictures = std::strcmp(kind, "pictures") == 0;
    std::wstring file = std::filesystem::path(path).wstring();
    int made = 0;
    for (int i = 0; i < kObjects; ++i)
    {
        // As Insert > Picture and the movie of a video capture put them on
        // the page: placed inside it.
        GFileRef ref(file, 0);
        SNewPictureInfo info;
        info.m_file = &ref;
        if (page->InsertNewObject(pictures ? 401 : 403, pictures ? static_cast<void*>(&info) : &file) != 0)
            ++made;
    }
    // Drawn once, each at its size on a window of 1600 x 1000 showing the
    // page at its own size (96 pixels an inch).
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext& context = page->GetDrawingContext();
    context.SetTransformation(GRealRect(0, 0, 1600 / 96.0, 1000 / 96.0), GRealRect(0, 0, 1600, 1000));
    context.mDeviceContext = &device;
    for (GUIObject* object : page->GetGUIObjectPtrVector())
        if (auto* media = dynamic_cast<GUIQuickTime*>(object))
            media->XDrawSelf(&context);
    context.mDeviceContext = nullptr;
    painter.end();
    BenchFixture::Settle();
    const double after = StatusMB("VmRSS:");
    const double peak = StatusMB("VmHWM:");
    std::printf("%d %f %f %f\n", made, before, after, peak);
    std::fflush(stdout);
    std::_Exit(0);
}

struct SResident
{
    int made = 0;
    double before = 0;
    double after = 0;
    double peak = 0;
};

SResident MeasureInChild(const char* kind, const std::filesystem::path& file)
{
    SResident resident;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return resident;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = "--media-resident";
    std::string what = kind;
    std::string target = file.string();
    char* argv[] = {self.data(), flag.data(), what.data(), target.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char chunk[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    if (spawned == 0)
        ::waitpid(child, nullptr, 0);
    std::sscanf(output.c_str(), "%d %lf %lf %lf", &resident.made, &resident.before, &resident.after, &resident.peak);
    return resident;
}

void Report(benchmark::State& state, const char* kind, void (*write)(const std::filesystem::path&), const char* name)
{
    std::filesystem::create_directories(Folder());
    const std::filesystem::path file = Folder() / name;
    write(file);
    SResident resident;
    for (auto _ : state)
        resident = MeasureInChild(kind, file);
    if (resident.made != kObjects)
        state.SkipWithError("the child did not show every object");
    state.counters["added_MB"] = resident.after - resident.before;
    state.counters["peak_added_MB"] = resident.peak - resident.before;
    state.counters["added_MB_allowed"] = kAddedAllowedMB;
}

void BM_TenPicturesOfOneFile(benchmark::State& state)
{
    Report(state, "pictures", &WritePng, "wide.png");
}
BENCHMARK(BM_TenPicturesOfOneFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TenMoviesOfOneFile(benchmark::State& state)
{
    Report(state, "movies", &WriteMovie, "wide.avi");
}
BENCHMARK(BM_TenMoviesOfOneFile)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 4 && std::strcmp(argv[1], "--media-resident") == 0)
        return MediaResident(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}

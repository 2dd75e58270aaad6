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
#include "BenchMovie.h"
#include "CPainterDC.h"
#include "CraftedPng.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIQuickTime.h"
#include "SNewPictureInfo.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

void WritePng(const std::filesystem::path& path)
{
    std::ofstream(path, std::ios::binary) << BlackRgbPng(kWidth, kHeight);
}

// Three black MJPEG frames in an AVI.
void WriteMovie(const std::filesystem::path& path)
{
    BenchMovie::Spec spec;
    spec.codec = AV_CODEC_ID_MJPEG;
    spec.format = AV_PIX_FMT_YUVJ420P;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.frames = 3;
    spec.paint = [](int, AVFrame& frame)
    {
        for (int plane = 0; plane < 3; ++plane)
            std::memset(frame.data[plane], plane == 0 ? 0 : 128,
                        static_cast<std::size_t>(frame.linesize[plane]) * (plane == 0 ? kHeight : kHeight / 2));
    };
    BenchMovie::Write(path, spec);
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
    const double before = BenchFixture::StatusMegabytes("VmRSS");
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
    const double after = BenchFixture::StatusMegabytes("VmRSS");
    const double peak = BenchFixture::StatusMegabytes("VmHWM");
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
    const std::string output = BenchFixture::OutputOfFreshRun({"--media-resident", kind, file.string()});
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

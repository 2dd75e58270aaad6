// The capture engine over the real capture graph with a fake camera and
// sound input: opening and closing, the states a recording needs, the four
// ways a recording ends (on request, its length, a low disk, an unplugged
// camera), the movies it writes, time-lapse frames, device changes while
// previewing, the camera's image controls and settings page, and the texts
// of result codes. Timers are driven through OnTimer with a fake clock.
#include "VideoCapture.h"
#include "CaptureFilterGraph.h"
#include "FakeCaptureDevices.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "PlatformCaptureFilters.h"
#include "PlatformMovie.h"
#include "ScopedFakeClock.h"
#include "TestFolder.h"
#include "VideoCaptureSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QSlider>

#include <chrono>
#include <thread>

namespace
{
// One frame at 30 per second in units of 100 ns. The tests compare the camera's started period and
// the graph's rate with it.
constexpr REFERENCE_TIME kPeriod30 = 333333;

// Reads four bytes as a little-endian number, starting from the highest: 15 16 05 00 in
// hexadecimal give 0x00051615 = 333333. Since at() checks the range, a file that is too short
// throws instead of giving a wrong value.
std::uint32_t Word(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes.at(at + std::size_t(i)));
    return value;
}

// Runs the main thread's events until the condition holds; false after 10 s.
template <class Condition> bool PumpUntil(Condition condition)
{
    // Measured on the real steady clock, so moving the fake clock neither shortens nor lengthens
    // the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Timers and graph events reach the engine through this loop, so a test that only slept
        // would never see them take effect.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A camera with image controls of every kind the engine meets, and
// settings for its page.
class ControlCamera : public FakeCamera
{
public:
    ControlCamera() : FakeCamera(L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}})
    {
    }
    std::vector<CameraControl> Controls() override
    {
        // The braces give the property, minimum, maximum, step, default and whether an automatic
        // mode exists. Clearing the manual flag then makes the control read-only.
        CameraControl readOnly{VideoProcAmp_Contrast, 0, 100, 1, 50, false};
        readOnly.manual = false;
        // Brightness starts below zero, gamma has a range of no width, and white balance can be
        // automatic. Hue and saturation are left out, so asking for them has to fail.
        return {{VideoProcAmp_Brightness, -64, 64, 1, 0, false},
                readOnly,
                {VideoProcAmp_Gamma, 100, 100, 1, 100, false},
                {VideoProcAmp_WhiteBalance, 2800, 6500, 10, 4600, true}};
    }
    // A property that was never set reads as 100 and not automatic. For gamma 100 is the one value
    // its range allows. Testing with count() first keeps a mere read from adding entries to the
    // maps.
    bool GetControl(long property, long* value, bool* automatic) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        *value = values.count(property) ? values[property] : 100;
        *automatic = autoOn.count(property) && autoOn[property];
        return true;
    }
    bool SetControl(long property, long value, bool automatic) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        values[property] = value;
        autoOn[property] = automatic;
        // Counts writes, so a test can prove that a refused change never reached the camera, which
        // the stored values alone might not show.
        ++sets;
        return true;
    }
    // Builds the list from pageValues on every call, so a page that asks again after a change sees
    // the new values and the new enabled state.
    std::vector<PropertyPageControl> Settings() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The first setting keeps the default kind and appears on the page as a slider; the other
        // two name their kind.
        std::vector<PropertyPageControl> settings(3);
        settings[0].id = 1;
        settings[0].name = L"Brightness";
        settings[0].min = 0;
        settings[0].max = 255;
        settings[0].value = pageValues[1];
        settings[1].id = 2;
        settings[1].name = L"White Balance, Automatic";
        settings[1].kind = PropertyPageControl::Kind::Boolean;
        settings[1].max = 1;
        settings[1].value = pageValues[2];
        settings[2].id = 3;
        settings[2].name = L"Power Line Frequency";
        settings[2].kind = PropertyPageControl::Kind::Menu;
        settings[2].max = 2;
        settings[2].items = {{0, L"Disabled"}, {1, L"50 Hz"}, {2, L"60 Hz"}};
        settings[2].value = pageValues[3];
        // The frequency menu can be used only while the automatic white balance is 0. This gives
        // the page a setting that depends on another one.
        settings[2].enabled = pageValues[2] == 0;
        return settings;
    }
    // Stores the value under any id and without checking it against the range, so the tests see
    // exactly what the page sent.
    bool ApplySetting(std::uint32_t id, long value) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        pageValues[id] = value;
        return true;
    }

    std::mutex mutex;
    std::map<long, long> values;
    std::map<long, bool> autoOn;
    // Keyed by the ids that Settings() hands out: brightness 128, automatic white balance off, and
    // menu entry 1, "50 Hz".
    std::map<std::uint32_t, long> pageValues{{1, 128}, {2, 0}, {3, 1}};
    int sets = 0;
};

// The viewer's side of the graph: its frame image, lock and event.
struct ViewerImage
{
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes. A width of 320 needs 960 bytes
    // and no padding; 321 would need 963 and get 964.
    ViewerImage(int width, int height) : bytes(std::size_t((width * 3 + 3) & ~3) * height)
    {
        // The bitmap points into the vector, so the vector must keep its size from here on. The
        // mutex member makes the struct non-copyable, so no copy can point into another object's
        // bytes.
        bitmap.bits = bytes.data();
        bitmap.width = width;
        bitmap.height = height;
        bitmap.stride = (width * 3 + 3) & ~3;
    }
    std::vector<std::uint8_t> bytes;
    FrameBitmap bitmap;
    std::mutex lock;
    FrameEvent newFrame;
};

// Receives the callback of a finished recording and keeps a copy of each result, so the number of
// entries tells how often the callback ran.
struct DoneLog
{
    void CaptureDone(VideoCaptureResult& result) { results.push_back(result); }
    std::vector<VideoCaptureResult> results;
};

class VideoCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both functions installed here are static settings of their classes and capture this
        // fixture, so they outlive it unless TearDown removes them.
        PlatformFilterGraph::InstallDebugOutput(
            [this](const char* text)
            {
                std::lock_guard<std::mutex> lock(traceMutex);
                trace += text;
            });
        // Stands in for the disk: it answers with freeBytes, which a test may change at any time,
        // and notes which folder was asked about.
        VideoCapture::SetFreeSpaceFunction(
            [this](const std::wstring& folder, std::uint64_t* bytes)
            {
                askedFolders.push_back(folder);
                *bytes = freeBytes;
                return true;
            });
    }
    // Runs before the fixture is destroyed. Without it the next trace line or disk check would
    // call a function that points at a dead object.
    void TearDown() override
    {
        VideoCapture::SetFreeSpaceFunction(nullptr);
        PlatformFilterGraph::InstallDebugOutput(nullptr);
    }

    // Returns a copy made under the lock, so the caller searches a text that cannot grow
    // meanwhile.
    std::string Trace()
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        return trace;
    }

    // Settings on the first camera at 320 x 240 without a compressor, with
    // or without sound.
    std::unique_ptr<VideoCaptureSettings> Settings(bool sound)
    {
        // The fake devices must already be installed, since the constructor looks for them. Both
        // setters work here because no engine is bound yet.
        auto settings = std::make_unique<VideoCaptureSettings>(sound);
        // An empty name replaces the default MJPEG compressor, so these graphs start without a
        // compressor filter.
        settings->SetVideoCompressor(L"");
        settings->SetVideoDevice(L"Cam", 320 | 240 << 16);
        return settings;
    }

    // Hands the engine the fixture's image, lock and event. They outlive an engine declared in a
    // test body, because the fixture is destroyed after the test returns. A failed open is
    // returned as it is and no preview is tried.
    HRESULT OpenAndPreview(VideoCapture& engine, VideoCaptureSettings* settings)
    {
        HRESULT hr = engine.Open(nullptr, settings, &image.bitmap, &image.lock, &image.newFrame);
        if (SUCCEEDED(hr))
            hr = engine.StartPreview();
        return hr;
    }

    // Needs an open engine, because it goes through the engine's graph without testing the
    // pointer.
    static bool HasFilter(VideoCapture& engine, const wchar_t* name)
    {
        std::shared_ptr<IBaseFilter> filter;
        return SUCCEEDED(engine.GetGraph()->FindFilter(name, &filter));
    }

    // Starts from -1, which is no filter state, so a call that writes nothing cannot look like a
    // running graph. DirectShow numbers the states 0 stopped, 1 paused and 2 running.
    static long GraphState(VideoCapture& engine)
    {
        long state = -1;
        engine.GetGraph()->GetState(&state);
        return state;
    }

    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    // Holds a quarter of a second of sound, an amount a test can wait for until it has been read
    // completely.
    std::shared_ptr<FakeSoundInput> microphone =
        std::make_shared<FakeSoundInput>(L"Microphone", PlatformCaptureFilters::kSoundRate / 4);
    ScopedFakeClock clock{50000};
    TestFolder folder;
    ViewerImage image{320, 240};
    DoneLog done;
    // Declared after the log it points to, so it is destroyed first.
    CaptureDoneClassCallback<DoneLog> callback{&done, &DoneLog::CaptureDone};
    // 1 TiB, far more than the disk check asks for; a test that wants a low disk lowers it.
    std::uint64_t freeBytes = 1ull << 40;
    std::vector<std::wstring> askedFolders;
    std::mutex traceMutex;
    std::string trace;
};
} // namespace

TEST_F(VideoCaptureTest, StatesAllowOnlyWhatTheyShould)
{
    ScopedCaptureDevices devices({camera});
    auto settings = Settings(false);
    VideoCapture engine;
    // 1001 ms is the shortest length accepted, as the refusal of 1000 further down shows.
    const VideoCaptureParams params{folder.Wide("movie.avi"), 1001};

    EXPECT_EQ(E_FAIL, engine.StartPreview());
    // A frame rate of 0 is refused rather than divided by.
    settings->SetFrameRate(0);
    EXPECT_EQ(E_INVALIDARG,
              engine.Open(nullptr, settings.get(), &image.bitmap, &image.lock, &image.newFrame));
    EXPECT_FALSE(engine.IsOpen());
    // The failed open must not leave the settings bound, otherwise the frame rate and the next
    // open would meet a half-open engine.
    EXPECT_EQ(nullptr, settings->GetEngine());
    settings->SetFrameRate(30);
    ASSERT_EQ(S_OK, engine.Open(nullptr, settings.get(), &image.bitmap, &image.lock, &image.newFrame));
    EXPECT_TRUE(engine.IsOpen());
    EXPECT_EQ(&engine, settings->GetEngine());
    EXPECT_EQ(E_FAIL, engine.Open(nullptr, settings.get(), &image.bitmap, &image.lock, &image.newFrame));
    // Not previewing yet.
    EXPECT_EQ(E_FAIL, engine.StartCapture(params, false, &callback));
    EXPECT_EQ(E_FAIL, engine.StartTimeLapseCapture(params, 5000, 33, &callback));
    ASSERT_EQ(S_OK, engine.StartPreview());
    EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
    EXPECT_EQ(E_FAIL, engine.StartPreview());

    // A recording must last more than a second.
    EXPECT_EQ(E_FAIL, engine.StartCapture({params.m_path, 1000}, false, &callback));
    EXPECT_EQ(E_FAIL, engine.StartTimeLapseCapture({params.m_path, 1000}, 5000, 33, &callback));
    EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
    ASSERT_EQ(S_OK, engine.StartCapture(params, false, &callback));
    EXPECT_EQ(VideoCapture::kCapturing, engine.GetState());
    EXPECT_TRUE(engine.IsTimerSet(VideoCapture::kDiskSpaceTimer));
    EXPECT_TRUE(engine.IsTimerSet(VideoCapture::kDurationTimer));
    EXPECT_FALSE(engine.IsTimerSet(VideoCapture::kTimeLapseTimer));
    const std::uint32_t start = clock.Now();

    // While recording: no second recording, no close, no preview changes.
    EXPECT_EQ(E_FAIL, engine.StartCapture(params, false, nullptr));
    EXPECT_EQ(E_FAIL, engine.StartTimeLapseCapture(params, 5000, 33, nullptr));
    EXPECT_EQ(E_FAIL, engine.Close());
    EXPECT_EQ(E_FAIL, engine.StopPreview());
    // Each way of recording has its own stop call; the one for time-lapse does not end an ordinary
    // recording.
    EXPECT_EQ(E_FAIL, engine.StopTimeLapseCapture());
    EXPECT_TRUE(engine.IsOpen());

    // The fake camera delivers only as many frames as it is allowed. Allow adds to that number,
    // while WaitDelivered takes the total since the camera was made.
    camera->Allow(3);
    ASSERT_TRUE(camera->WaitDelivered(3));
    clock.Advance(250);
    // Set to a value that is never expected, so the checks also prove that a query which does not
    // apply returns false and writes 0.
    std::uint32_t value = 7;
    EXPECT_TRUE(engine.GetCaptureElapsedTime(&value));
    EXPECT_EQ(250u, value);
    EXPECT_FALSE(engine.GetTimeLapseFrameCount(&value));
    EXPECT_EQ(0u, value);
    value = 7;
    EXPECT_FALSE(engine.GetTimeToNextFrame(&value));
    EXPECT_EQ(0u, value);

    // A stop on request: reason 0, the path and both times, once.
    ASSERT_EQ(S_OK, engine.StopCapture());
    ASSERT_EQ(1u, done.results.size());
    EXPECT_EQ(VideoCaptureResult::kStopRequested, done.results[0].m_stopReason);
    EXPECT_EQ(params.m_path, done.results[0].m_path);
    EXPECT_EQ(start, done.results[0].m_startTime);
    EXPECT_EQ(start + 250, done.results[0].m_stopTime);
    EXPECT_FALSE(callback.IsBusy());
    EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
    EXPECT_FALSE(engine.IsTimerSet(VideoCapture::kDiskSpaceTimer));
    EXPECT_FALSE(engine.IsTimerSet(VideoCapture::kDurationTimer));
    EXPECT_EQ(E_FAIL, engine.StopCapture());
    // Far beyond the length of the finished recording. A late timer call still answers 1 as
    // handled, but must not report the recording a second time.
    clock.Advance(5000);
    EXPECT_EQ(1, engine.OnTimer(VideoCapture::kDurationTimer));
    EXPECT_EQ(1u, done.results.size());
    EXPECT_FALSE(engine.GetCaptureElapsedTime(&value));
    EXPECT_EQ(0u, value);
    // The writer is taken out of the graph after the recording, and the graph runs on for the
    // preview.
    EXPECT_FALSE(HasFilter(engine, L"File Writer Filter"));
    EXPECT_EQ(2, GraphState(engine));

    // Closing from previewing; once closed, closing again is refused.
    ASSERT_EQ(S_OK, engine.Close());
    EXPECT_FALSE(engine.IsOpen());
    EXPECT_EQ(nullptr, settings->GetEngine());
    EXPECT_EQ(E_FAIL, engine.Close());
    EXPECT_EQ(E_FAIL, engine.StartCapture(params, false, &callback));
    // And it opens again.
    EXPECT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
}

TEST_F(VideoCaptureTest, AFileThatCannotBeWrittenLeavesThePreviewRunning)
{
    ScopedCaptureDevices devices({camera});
    auto settings = Settings(false);
    VideoCapture engine;
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));

    // The folder "missing" does not exist, so the failure comes when the file is to be created and
    // the engine has to return to the preview by itself.
    const HRESULT hr = engine.StartCapture({folder.Wide("missing/movie.avi"), 5000}, false, &callback);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
    EXPECT_FALSE(engine.IsTimerSet(VideoCapture::kDurationTimer));
    EXPECT_FALSE(HasFilter(engine, L"File Writer Filter"));
    EXPECT_EQ(2, GraphState(engine));
    // A frame that reaches the viewer's event proves that pictures flow again, which the graph
    // state alone would not.
    camera->Allow(1);
    EXPECT_TRUE(image.newFrame.Wait(10000));
    EXPECT_TRUE(done.results.empty());

    // The same holds for a time-lapse recording, and a good file works
    // afterwards.
    EXPECT_TRUE(
        FAILED(engine.StartTimeLapseCapture({folder.Wide("missing/lapse.avi"), 5000}, 60000, 33, nullptr)));
    EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
    EXPECT_EQ(2, GraphState(engine));
    // Uses the same callback as the failed start, so that start must have released it.
    ASSERT_EQ(S_OK, engine.StartCapture({folder.Wide("movie.avi"), 5000}, false, &callback));
    ASSERT_EQ(S_OK, engine.StopCapture());
    EXPECT_EQ(1u, done.results.size());
}

TEST_F(VideoCaptureTest, RecordingsEndAtTheirLengthOrOnALowDisk)
{
    ScopedCaptureDevices devices({camera});
    struct Case
    {
        bool timeLapse;
        bool lowDisk;
    };
    // Both kinds of recording meet both endings, each with new settings and a new engine, so
    // nothing carries over from one case to the next but the fixture.
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "time-lapse " << c.timeLapse << ", low disk " << c.lowDisk);
        auto settings = Settings(false);
        VideoCapture engine;
        ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
        done.results.clear();
        // Cleared before the start, so the single folder found later also shows that starting a
        // recording does not ask for the free space; the timer does.
        askedFolders.clear();
        // The least that still counts as enough: recording goes on with 20,000,000 bytes free and
        // stops with 19,999,999.
        freeBytes = 20000000;
        // The time-lapse interval of 60000 ms is longer than the recording's 3000 ms, so no second
        // frame becomes due before the end.
        const VideoCaptureParams params{folder.Wide(c.timeLapse ? "lapse.avi" : "movie.avi"), 3000};
        ASSERT_EQ(S_OK, c.timeLapse ? engine.StartTimeLapseCapture(params, 60000, 33, &callback)
                                    : engine.StartCapture(params, false, &callback));
        const std::uint32_t start = clock.Now();

        // Just enough room, and a moment short of the length: it goes on.
        clock.Advance(2999);
        EXPECT_EQ(1, engine.OnTimer(VideoCapture::kDiskSpaceTimer));
        EXPECT_EQ(1, engine.OnTimer(VideoCapture::kDurationTimer));
        EXPECT_TRUE(done.results.empty());
        // The free space asked for is that of the movie's folder.
        ASSERT_EQ(1u, askedFolders.size());
        EXPECT_EQ(folder.Path().wstring(), askedFolders[0]);

        if (c.lowDisk)
        {
            // One byte less than enough. The clock stays at 2999 ms, so the length cannot be what
            // ends the recording.
            freeBytes = 19999999;
            engine.OnTimer(VideoCapture::kDiskSpaceTimer);
        }
        else
        {
            // Reaches exactly 3000 ms, which already counts as the full length.
            clock.Advance(1);
            engine.OnTimer(VideoCapture::kDurationTimer);
        }
        ASSERT_EQ(1u, done.results.size());
        EXPECT_EQ(c.lowDisk ? VideoCaptureResult::kLowDiskSpace : VideoCaptureResult::kDurationReached,
                  done.results[0].m_stopReason);
        EXPECT_EQ(params.m_path, done.results[0].m_path);
        EXPECT_EQ(start, done.results[0].m_startTime);
        EXPECT_EQ(clock.Now(), done.results[0].m_stopTime);
        EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
        for (int timer : {1, 2, 3})
            EXPECT_FALSE(engine.IsTimerSet(timer)) << timer;
        // Compared in both directions: the message must be there after a low disk and must be
        // missing when the length ended the recording.
        EXPECT_EQ(c.lowDisk,
                  Trace().find("Low disk space, stopping capture, freeAvailable.QuadPart=19999999\n") !=
                      std::string::npos);
        // Without this the message of a low-disk case would still be found in the next case, which
        // expects none.
        trace.clear();
    }
}

TEST_F(VideoCaptureTest, ATickThatWrapsDoesNotEndARecordingEarly)
{
    ScopedCaptureDevices devices({camera});
    auto settings = Settings(false);
    VideoCapture engine;
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
    // 256 ms before the 32-bit tick wraps. The end computed as start + 2000 would be tick 1744, so
    // comparing the current tick with it would stop the recording at the first check. Subtracting
    // the start from the current tick stays right across the wrap.
    clock.Set(0xFFFFFF00u);
    ASSERT_EQ(S_OK, engine.StartCapture({folder.Wide("movie.avi"), 2000}, false, &callback));
    // Before the tick wraps, and after it.
    for (std::uint32_t step : {100u, 900u, 999u})
    {
        clock.Advance(step);
        engine.OnTimer(VideoCapture::kDurationTimer);
        EXPECT_EQ(VideoCapture::kCapturing, engine.GetState()) << clock.Now();
    }
    clock.Advance(1);
    engine.OnTimer(VideoCapture::kDurationTimer);
    EXPECT_EQ(VideoCapture::kPreviewing, engine.GetState());
}

TEST_F(VideoCaptureTest, ARecordingWithSoundEndsByItsTimerAndHasBothStreams)
{
    ScopedCaptureDevices devices({camera}, {microphone});
    auto settings = Settings(true);
    VideoCapture engine;
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
    const std::wstring path = folder.Wide("sound.avi");
    ASSERT_EQ(S_OK, engine.StartCapture({path, 1500}, true, &callback));
    camera->Allow(6);
    ASSERT_TRUE(camera->WaitDelivered(6));
    // Waits up to about 10 s of real time until all the prepared sound has been read. The loop
    // itself reports no failure; missing sound shows in the checks of the file.
    for (int i = 0; i < 2000 && microphone->FramesRead() < PlatformCaptureFilters::kSoundRate / 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // The real duration timer notices the moved clock.
    clock.Advance(1500);
    // Nothing calls OnTimer here: the pumped events fire the real timer, which then reads the fake
    // clock. Reading the file afterwards works because the result arrives when the recording has
    // ended.
    ASSERT_TRUE(PumpUntil([&] { return !done.results.empty(); }));
    EXPECT_EQ(VideoCaptureResult::kDurationReached, done.results[0].m_stopReason);
    const std::string bytes = TestFolder::ReadBytes(folder.Path() / "sound.avi");
    EXPECT_NE(std::string::npos, bytes.find("vids"));
    EXPECT_NE(std::string::npos, bytes.find("auds"));
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    // An ordinary recording keeps all six delivered frames, unlike a time-lapse.
    EXPECT_EQ(6u, movie->GetFrameStarts().size());

    // Without sound asked for, the next movie has none.
    ASSERT_EQ(S_OK, engine.StartCapture({folder.Wide("silent.avi"), 1500}, false, &callback));
    camera->Allow(2);
    // Eight in total: six from the first recording and two from this one.
    ASSERT_TRUE(camera->WaitDelivered(8));
    ASSERT_EQ(S_OK, engine.StopCapture());
    EXPECT_EQ(std::string::npos, TestFolder::ReadBytes(folder.Path() / "silent.avi").find("auds"));
}

TEST_F(VideoCaptureTest, ATimeLapseStoresOneFrameAtTheStartAndOnePerInterval)
{
    // A microphone is present and sound is allowed, so a time-lapse without a sound stream is the
    // engine's own choice.
    ScopedCaptureDevices devices({camera}, {microphone});
    auto settings = Settings(true);
    VideoCapture engine;
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
    const std::wstring path = folder.Wide("lapse.avi");
    ASSERT_EQ(S_OK, engine.StartTimeLapseCapture({path, 600000}, 60000, 33, &callback));
    EXPECT_EQ(VideoCapture::kTimeLapseCapturing, engine.GetState());
    EXPECT_TRUE(engine.IsTimerSet(VideoCapture::kTimeLapseTimer));
    // The last number of the start call is a frame period in milliseconds: 33 ms * 10,000 = 330000
    // units of 100 ns. The camera is restarted with it for the time-lapse.
    EXPECT_EQ(330000, camera->Started().period);
    std::uint32_t value = 0;
    // The frame at the start is counted at once, before the camera has delivered anything.
    EXPECT_TRUE(engine.GetTimeLapseFrameCount(&value));
    EXPECT_EQ(1u, value);
    EXPECT_TRUE(engine.GetTimeToNextFrame(&value));
    EXPECT_EQ(60000u, value);
    EXPECT_FALSE(engine.GetCaptureElapsedTime(&value));
    // Three frames are delivered for each one that should be stored, so an engine that kept them
    // all would write 12 instead of 4.
    camera->Allow(3);
    ASSERT_TRUE(camera->WaitDelivered(3));

    // Each turn moves the clock by one whole interval in two steps: after 20000 ms 40000 remain,
    // after 40000 more the frame is due and the count down starts again at 60000.
    for (std::uint32_t frame = 2; frame <= 4; ++frame)
    {
        clock.Advance(20000);
        EXPECT_TRUE(engine.GetTimeToNextFrame(&value));
        EXPECT_EQ(40000u, value);
        clock.Advance(40000);
        engine.OnTimer(VideoCapture::kTimeLapseTimer);
        EXPECT_TRUE(engine.GetTimeLapseFrameCount(&value));
        EXPECT_EQ(frame, value);
        EXPECT_TRUE(engine.GetTimeToNextFrame(&value));
        EXPECT_EQ(60000u, value);
        camera->Allow(3);
        // Waiting for the total, 6 frames on the first turn, lets the requested frame arrive
        // before the next turn asks for another.
        ASSERT_TRUE(camera->WaitDelivered(3 * frame));
    }
    ASSERT_EQ(S_OK, engine.StopTimeLapseCapture());
    ASSERT_EQ(1u, done.results.size());
    EXPECT_EQ(VideoCaptureResult::kStopRequested, done.results[0].m_stopReason);
    EXPECT_EQ(path, done.results[0].m_path);
    EXPECT_FALSE(engine.GetTimeLapseFrameCount(&value));
    EXPECT_EQ(0u, value);
    EXPECT_FALSE(engine.GetTimeToNextFrame(&value));
    EXPECT_EQ(0u, value);

    // Four frames, a thirtieth of a second apart, and no sound.
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    const auto starts = movie->GetFrameStarts();
    ASSERT_EQ(4u, starts.size());
    // Also checks that the first frame starts at 0, since its index makes the product 0. The
    // minutes between the pictures must not show in the movie's times.
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(double(i) * starts[1], starts[i]) << i;
    const std::string bytes = TestFolder::ReadBytes(folder.Path() / "lapse.avi");
    // In an AVI file with one list per stream and the usual headers, the first stream's header
    // data begins at byte 108. Its type comes first, the scale 20 bytes later and the rate 24
    // bytes later.
    ASSERT_EQ("vids", bytes.substr(108, 4));
    // Rate divided by scale is 10,000,000 / 333333, about 30 frames per second. The movie
    // therefore plays at 30 whatever the camera's period of 330000 was during the recording.
    EXPECT_EQ(333333u, Word(bytes, 128));
    EXPECT_EQ(10000000u, Word(bytes, 132));
    EXPECT_EQ(std::string::npos, bytes.find("auds"));

    // The preview runs at the settings' rate again.
    EXPECT_EQ(2, GraphState(engine));
    // The preview must not keep the time-lapse period: the camera goes from 330000 back to 333333.
    EXPECT_EQ(kPeriod30, camera->Started().period);
    EXPECT_EQ(kPeriod30, engine.GetGraph()->GetFrameRate());
}

TEST_F(VideoCaptureTest, AnUnpluggedCameraEndsTheRecordingAndClosesTheEngine)
{
    // The same loss is tried with and without a recording. Each turn makes new devices, since an
    // unplugged camera cannot be used for the next one.
    for (bool recording : {true, false})
    {
        SCOPED_TRACE(recording ? "recording" : "previewing");
        auto cam = std::make_shared<FakeCamera>(
            L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
        auto other = std::make_shared<FakeCamera>(
            L"Other", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
        auto mic = std::make_shared<FakeSoundInput>(L"Microphone", 0);
        ScopedCaptureDevices devices({cam, other}, {mic});
        auto settings = Settings(true);
        VideoCapture engine;
        done.results.clear();
        ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
        const std::wstring path = folder.Wide("unplugged.avi");
        if (recording)
        {
            ASSERT_EQ(S_OK, engine.StartCapture({path, 60000}, true, &callback));
        }
        cam->Allow(2);
        ASSERT_TRUE(cam->WaitDelivered(2));

        // Another device going away changes nothing: a camera outside the
        // graph, or the sound input.
        other->Unplug();
        // The sink lets the test post events into the graph's queue as a filter would.
        auto sink = QueryInterface<IMediaEventSink>(engine.GetGraph()->GetMediaEvent());
        ASSERT_TRUE(sink);
        sink->Notify(EC_DEVICE_LOST, engine.GetGraph()->GetAudioCaptureFilter(), 0);
        // Posted last as a marker: events are read in order, so once its trace appears the loss of
        // the sound input has been read too.
        sink->Notify(EC_COMPLETE, nullptr, 0);
        ASSERT_TRUE(PumpUntil([&] { return Trace().find("EC_COMPLETE") != std::string::npos; }));
        // One more round, so that a message posted while the events were read would also be
        // handled before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(std::string::npos, Trace().find("EC_DEVICE_LOST"));
        EXPECT_TRUE(done.results.empty());
        EXPECT_TRUE(engine.IsOpen());
        EXPECT_EQ(recording ? VideoCapture::kCapturing : VideoCapture::kPreviewing, engine.GetState());

        // The clock has not moved since the recording began, so the result must show a start 700
        // ms before its stop.
        clock.Advance(700);
        cam->Unplug();
        // Losing the camera ends more than the recording: the engine closes and lets go of the
        // settings, in either state.
        ASSERT_TRUE(PumpUntil([&] { return !engine.IsOpen(); }));
        EXPECT_EQ(VideoCapture::kStopped, engine.GetState());
        EXPECT_EQ(nullptr, settings->GetEngine());
        EXPECT_NE(std::string::npos, Trace().find("*********EvCode = EC_DEVICE_LOST received in "
                                                  "OnFiltergraphMessage, source filter is unplugged\n"));
        if (recording)
        {
            ASSERT_EQ(1u, done.results.size());
            EXPECT_EQ(VideoCaptureResult::kDeviceLost, done.results[0].m_stopReason);
            EXPECT_EQ(path, done.results[0].m_path);
            EXPECT_EQ(clock.Now(), done.results[0].m_stopTime);
            EXPECT_EQ(clock.Now() - 700, done.results[0].m_startTime);
            for (int timer : {1, 2, 3})
                EXPECT_FALSE(engine.IsTimerSet(timer)) << timer;
            // What was recorded is kept.
            std::unique_ptr<PlatformMovie> movie;
            // Opening the file and finding both frames shows that the movie was finished properly,
            // although its camera was gone.
            ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
            EXPECT_EQ(2u, movie->GetFrameStarts().size());
        }
        else
            EXPECT_TRUE(done.results.empty());
        // The turn that follows requires a trace without EC_DEVICE_LOST, and this turn has just
        // written one.
        trace.clear();
    }
}

TEST_F(VideoCaptureTest, GraphEventsAreReadOnTheMainThreadAndTraced)
{
    ScopedCaptureDevices devices({camera});
    auto settings = Settings(false);
    VideoCapture engine;
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
    auto sink = QueryInterface<IMediaEventSink>(engine.GetGraph()->GetMediaEvent());
    ASSERT_TRUE(sink);
    // Drops what opening and previewing may have written, because the whole text is compared
    // below.
    trace.clear();
    // The last code has no name in the engine's trace and is written as a hexadecimal number
    // instead.
    for (long code : {EC_COMPLETE, EC_USERABORT, EC_ERRORABORT, EC_STREAM_ERROR_STOPPED, EC_CLOCK_CHANGED,
                      EC_STREAM_CONTROL_STOPPED, EC_STREAM_CONTROL_STARTED, 0x55L})
        sink->Notify(code, nullptr, 0);
    // A lost device that is not named is not the camera.
    sink->Notify(EC_DEVICE_LOST, nullptr, 0);
    // Names the camera, but with 1 as the second parameter, which in DirectShow means that the
    // device is back and not that it was removed.
    sink->Notify(EC_DEVICE_LOST, engine.GetGraph()->GetSourceFilter(), 1);
    // The two device events are queued after this code, so the extra round of events below gives
    // them their turn before the trace is compared.
    ASSERT_TRUE(PumpUntil([&] { return Trace().find("HEX 55") != std::string::npos; }));
    QCoreApplication::processEvents();
    // Comparing the whole text checks the order of the events and also that neither device event
    // wrote a line.
    EXPECT_EQ("*********EvCode = EC_COMPLETE received in OnFiltergraphMessage\n"
              "*********EvCode = EC_USERABORT received in OnFiltergraphMessage\n"
              "*********EvCode = EC_ERRORABORT received in OnFiltergraphMessage\n"
              "*********EvCode = EC_STREAM_ERROR_STOPPED received in OnFiltergraphMessage\n"
              "*********EvCode = EC_CLOCK_CHANGED received in OnFiltergraphMessage\n"
              "*********EvCode = EC_STREAM_CONTROL_STOPPED received in OnFiltergraphMessage\n"
              "*********EvCode = EC_STREAM_CONTROL_STARTED received in OnFiltergraphMessage\n"
              "*********EvCode = (HEX 55) received in OnFiltergraphMessage\n",
              Trace());
    EXPECT_TRUE(engine.IsOpen());
    // The dispatch of the notification window.
    EXPECT_EQ(0, engine.WindowProc(0x0200, 0));
    EXPECT_EQ(1, engine.WindowProc(VideoCapture::kTimerMessage, VideoCapture::kDurationTimer));
    EXPECT_EQ(1, engine.WindowProc(VideoCapture::kDeviceLostMessage, 0));
    EXPECT_FALSE(engine.IsOpen());
}

TEST_F(VideoCaptureTest, DeviceChangesWhilePreviewingRestartTheGraph)
{
    auto second = std::make_shared<FakeSoundInput>(L"Line In", 100);
    ScopedCaptureDevices devices({camera}, {microphone, second});
    auto settings = Settings(true);
    VideoCapture engine;
    // Not open, or not previewing: refused.
    EXPECT_EQ(E_FAIL, engine.ChangeVideoCompressor());
    ASSERT_EQ(S_OK, engine.Open(nullptr, settings.get(), &image.bitmap, &image.lock, &image.newFrame));
    EXPECT_EQ(E_FAIL, engine.ChangeAudioDevice());
    ASSERT_EQ(S_OK, engine.StartPreview());
    // Taken as the base for counting restarts: each accepted change has to start the camera
    // exactly once more.
    const int starts = camera->Starts();

    // Goes through the settings, which call the engine they are bound to, so the whole path from
    // setting to graph is covered.
    EXPECT_TRUE(settings->SetVideoCompressor(L"MJPEG Compressor"));
    EXPECT_TRUE(HasFilter(engine, L"Video Compressor Filter"));
    EXPECT_EQ(starts + 1, camera->Starts());
    EXPECT_EQ(2, GraphState(engine));

    EXPECT_TRUE(settings->SetAudioDevice(L"Line In"));
    std::shared_ptr<IBaseFilter> audio;
    ASSERT_TRUE(SUCCEEDED(engine.GetGraph()->FindFilter(L"Audio Capture Filter", &audio)));
    // The filter found by name must be the one the graph hands out, since a lost sound input is
    // recognised by comparing filters.
    EXPECT_EQ(engine.GetGraph()->GetAudioCaptureFilter(), audio);
    EXPECT_EQ(starts + 2, camera->Starts());

    // Refused changes answer their failure with the preview running.
    EXPECT_FALSE(settings->SetVideoCompressor(L"No Such Compressor"));
    EXPECT_FALSE(settings->SetAudioDevice(L"No Such Input"));
    EXPECT_EQ(2, GraphState(engine));
    // The graph keeps the last compressor that worked, so a refused change does not cost the
    // preview its filter.
    EXPECT_TRUE(HasFilter(engine, L"Video Compressor Filter"));
    settings->m_soundAllowed = false;
    EXPECT_EQ(E_FAIL, engine.ChangeAudioDevice());
}

TEST_F(VideoCaptureTest, ImageControlsAreSetAsFractionsOfTheirRange)
{
    auto controlCamera = std::make_shared<ControlCamera>();
    ScopedCaptureDevices devices({controlCamera});
    auto settings = Settings(false);
    VideoCapture engine;
    double fraction = -1;
    EXPECT_EQ(E_FAIL, engine.SetBrightness(0.5));
    EXPECT_EQ(E_FAIL, engine.GetBrightness(&fraction));
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));

    // Minimum plus half the range, truncated, in manual mode.
    ASSERT_EQ(S_OK, engine.SetBrightness(0.5));
    EXPECT_EQ(0, controlCamera->values[VideoProcAmp_Brightness]);
    // 0.3 * 128 = 38.4 is cut to 38, which gives -26.
    ASSERT_EQ(S_OK, engine.SetBrightness(0.3));
    EXPECT_EQ(-64 + 38, controlCamera->values[VideoProcAmp_Brightness]);
    controlCamera->autoOn[VideoProcAmp_WhiteBalance] = true;
    // 0.25 * 3700 = 925, so 3725 is set. It is not rounded to the control's step of 10. Setting a
    // value by hand also switches the automatic mode off.
    ASSERT_EQ(S_OK, engine.SetWhiteBalance(0.25));
    EXPECT_EQ(2800 + 925, controlCamera->values[VideoProcAmp_WhiteBalance]);
    EXPECT_FALSE(controlCamera->autoOn[VideoProcAmp_WhiteBalance]);
    ASSERT_EQ(S_OK, engine.GetWhiteBalance(&fraction));
    EXPECT_DOUBLE_EQ(0.25, fraction);

    // A read-only control changes nothing; a missing one answers the
    // camera's failure; a range of no width has fraction 0.
    const int sets = controlCamera->sets;
    // The read-only contrast answers S_OK, so a caller cannot tell from the result that nothing
    // was written; the count of writes below shows it.
    EXPECT_EQ(S_OK, engine.SetContrast(0.5));
    EXPECT_EQ(E_INVALIDARG, engine.SetHue(0.5));
    EXPECT_EQ(E_INVALIDARG, engine.GetSaturation(&fraction));
    EXPECT_EQ(sets, controlCamera->sets);
    fraction = -1;
    // Minimum and maximum are both 100, so dividing by the width would be 0 / 0. The answer is 0
    // instead.
    ASSERT_EQ(S_OK, engine.GetGamma(&fraction));
    EXPECT_EQ(0.0, fraction);
}

TEST_F(VideoCaptureTest, TheCameraSettingsPageChangesTheCamera)
{
    ScopedCaptureDevices devices({camera}, {microphone});
    auto settings = Settings(true);
    {
        // A camera without settings, and a sound input, have no page.
        VideoCapture engine;
        EXPECT_EQ(E_FAIL, engine.ShowVideoSourceProperties());
        ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
        EXPECT_EQ(E_NOINTERFACE, engine.ShowVideoSourceProperties());
        EXPECT_NE(std::string::npos, Trace().find("Filter doesn't have any property pages\n"));
        EXPECT_EQ(E_NOINTERFACE, engine.ShowAudioSourceProperties());
        // The answer changes from E_NOINTERFACE to E_FAIL: without sound allowed the engine
        // refuses before it looks for a page.
        settings->m_soundAllowed = false;
        EXPECT_EQ(E_FAIL, engine.ShowAudioSourceProperties());
    }
    auto controlCamera = std::make_shared<ControlCamera>();
    // Takes the place of the first devices while they still exist. The new camera is also called
    // "Cam", so the same settings find it. Sound is still off from the block above, which suits a
    // list without sound inputs.
    ScopedCaptureDevices others({controlCamera});
    VideoCapture engine;
    ASSERT_EQ(S_OK, OpenAndPreview(engine, settings.get()));
    // Without a user interface nothing shows.
    EXPECT_EQ(S_OK, engine.ShowVideoSourceProperties());

    ScopedUserInterface userInterface(true);
    bool shown = false;
    // Has to be set up before the page is opened, because the call that shows a modal dialog
    // returns only after the dialog is closed.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            shown = true;
            dialog->grab().save(QString::fromStdString(folder.Narrow("settings.png")));
            // If this environment variable is set, a second picture of the page is saved under the
            // path it holds, for looking at after the test folder is gone.
            const char* png = std::getenv("DUNMAR_KEEP_PNG");
            if (png)
                dialog->grab().save(QString::fromUtf8(png));
            auto* slider = dialog->findChild<QSlider*>();
            auto* box = dialog->findChild<QCheckBox*>();
            auto* menu = dialog->findChild<QComboBox*>();
            // Reports the failure and still closes the dialog. Returning without the reject would
            // leave the modal dialog open and the test waiting.
            if (!slider || !box || !menu)
            {
                ADD_FAILURE() << "a control is missing";
                static_cast<QDialog*>(dialog)->reject();
                return;
            }
            EXPECT_EQ(128, slider->value());
            EXPECT_EQ(1, menu->currentIndex());
            EXPECT_TRUE(menu->isEnabled());
            // Takes effect at once: the dialog is later closed by reject, and the camera still has
            // 200 afterwards. Rejecting does not undo changes.
            slider->setValue(200);
            // Turning the switch on greys out the setting it governs.
            box->click();
            EXPECT_FALSE(menu->isEnabled());
            static_cast<QDialog*>(dialog)->reject();
        });
    EXPECT_EQ(S_OK, engine.ShowVideoSourceProperties());
    // Without this a page that never opened would skip the checks inside the function unnoticed.
    EXPECT_TRUE(shown);
    EXPECT_EQ(200, controlCamera->pageValues[1]);
    EXPECT_EQ(1, controlCamera->pageValues[2]);
}

TEST_F(VideoCaptureTest, ErrorTextsNameTheFailure)
{
    struct Case
    {
        HRESULT code;
        const wchar_t* text;
    };
    // The first two are HRESULT failures with texts of their own. The last two are system error
    // numbers, and they are understood with either sign: -12 is ENOMEM and 2 is ENOENT.
    for (const Case& c : {
             Case{E_FAIL, L"The camera could not do that now."},
             Case{VFW_E_NO_CAPTURE_HARDWARE,
                  L"The camera or microphone is not available. It may be unplugged or "
                  L"in use by another program."},
             Case{-12, L"Cannot allocate memory"},
             Case{2, L"No such file or directory"},
         })
    {
        std::wstring text;
        VideoCapture::GetErrorText(c.code, &text);
        EXPECT_EQ(c.text, text) << c.code;
    }
    // Replaces the text for E_FAIL with one of 400 characters to reach the limit: what comes back
    // is cut to 319 characters.
    OverriddenStringTables tables("ZUZI_VIDEOCAPTURE_ERROR_E_FAIL \"" + std::string(400, 'x') + "\"\n");
    std::wstring text;
    VideoCapture::GetErrorText(E_FAIL, &text);
    EXPECT_EQ(std::wstring(319, L'x'), text);
}

// The capture graph over a fake camera and sound input: the choice of the
// camera's type, the frame period, frames into the viewer's image, the AVI
// the capture branch writes (read again by the movie layer), the compressor
// fallback, the sound branch and an unplugged camera.
#include "CaptureFilterGraph.h"
#include "FakeCaptureDevices.h"
#include "MovieFixtures.h"
#include "PlatformCaptureFilters.h"
#include "PlatformFilterBase.h"
#include "PlatformMovie.h"
#include "TestFolder.h"
#include "VideoCaptureSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <tuple>

namespace
{
// REFERENCE_TIME counts units of 100 ns, so thirty frames a second is 10,000,000 / 30 = 333,333,
// with the fraction cut off.
constexpr REFERENCE_TIME kPeriod30 = 333333;

// The viewer's image: 24-bit bottom-up rows padded to 4 bytes.
struct ViewerImage
{
    // The stride rounds three bytes per pixel up to the next multiple of 4: a width of 5 needs 15
    // bytes and gets 16, while a width of 320 needs 960 and gets exactly that. The bitmap points
    // into the vector's memory, so the vector must keep its size for as long as a renderer may
    // draw into it.
    ViewerImage(int width, int height) : bytes(std::size_t((width * 3 + 3) & ~3) * height)
    {
        bitmap.bits = bytes.data();
        bitmap.width = width;
        bitmap.height = height;
        bitmap.stride = (width * 3 + 3) & ~3;
    }
    // Rows are stored from the bottom up, so row y counts back from the last one. In a 320 x 240
    // image, pixel (5, 7) is in stored row 232, at byte 232 * 960 + 15 = 222735. One colour byte
    // is enough because the tests send grey frames. The lock is the one handed to the renderer
    // with the bitmap, so a frame is not read while it is half drawn.
    std::uint8_t Pixel(int x, int y)
    {
        std::lock_guard<std::mutex> guard(lock);
        return bytes[std::size_t(bitmap.height - 1 - y) * bitmap.stride + std::size_t(x) * 3];
    }
    std::vector<std::uint8_t> bytes;
    FrameBitmap bitmap;
    std::mutex lock;
    FrameEvent newFrame;
};

// Reads a little-endian 32-bit number, starting from its highest byte: 38 00 00 00 gives 0x38, or
// 56. The cast to an unsigned byte stops values from 0x80 up from spreading their sign bit over
// the result, and at() throws if the file is too short.
std::uint32_t Word(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes.at(at + std::size_t(i)));
    return value;
}

// A compressor whose output only offers sound: the multiplexer's video input
// refuses it.
class MismatchedCompressor : public FilterBase
{
public:
    MismatchedCompressor() : FilterBase(GUID_NULL)
    {
        AddPin(PINDIR_INPUT, L"Input");
        AddPin(PINDIR_OUTPUT, L"Output");
    }
    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase* pin) override
    {
        if (pin->Direction() == PINDIR_INPUT)
            return {AM_MEDIA_TYPE::Video(MEDIASUBTYPE_RGB24, 0, 0, 0)};
        return {AM_MEDIA_TYPE::Audio(8000, 1)};
    }
    // The pin is ignored: video is accepted and sound refused, whichever pin is asked.
    bool PinAccepts(PinBase*, const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Video;
    }
};

// Collects the graph's debug text while a test runs and offers helpers that look up devices by
// name and follow connections between filters. The text may arrive from another thread, so both
// the callback and Trace take traceMutex.
class CaptureFilterGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformFilterGraph::InstallDebugOutput(
            [this](const char* text)
            {
                std::lock_guard<std::mutex> lock(traceMutex);
                trace += text;
            });
    }
    // The installed callback captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { PlatformFilterGraph::InstallDebugOutput(nullptr); }

    std::string Trace()
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        return trace;
    }

    // The returned pointer alone carries the outcome, as the result of the search by name is not
    // passed on. The device must be registered through ScopedCaptureDevices first, and that object
    // must still be in scope.
    static std::shared_ptr<IBaseFilter> Bind(const CLSID& category, const std::wstring& name)
    {
        std::shared_ptr<IEnumMoniker> list;
        std::shared_ptr<IBaseFilter> filter;
        if (SUCCEEDED(VideoCaptureSettings::CreateCategoryEnumerator(category, &list)))
            VideoCaptureSettings::FindDeviceByName(list, name, &filter);
        return filter;
    }

    // Follows a connection from a named filter to the pin at its far end. The result is null if
    // the filter or pin is not found or the pin is unconnected, so a test can also use it to show
    // that a branch is absent. The tests use input 1 of the AVI Mux for video, input 2 for sound,
    // and output 2 of the tee for the capture branch.
    static std::shared_ptr<IPin> Peer(CaptureFilterGraph& graph, const std::wstring& filterName,
                                      PIN_DIRECTION direction, int n)
    {
        std::shared_ptr<IBaseFilter> filter;
        std::shared_ptr<IPin> pin, peer;
        if (SUCCEEDED(graph.FindFilter(filterName, &filter)) &&
            SUCCEEDED(graph.FindPin(filter, direction, n, &pin)))
            pin->ConnectedTo(&peer);
        return peer;
    }

    // Gives an empty name for a null pin or a failed query, so the result of Peer can be passed
    // straight in and a missing connection shows up as a failed comparison, not a crash. The order
    // of the conditions matters: info is filled by the second one before the later ones read it.
    static std::wstring FilterOf(const std::shared_ptr<IPin>& pin)
    {
        PIN_INFO info;
        FILTER_INFO filterInfo;
        if (!pin || FAILED(pin->QueryPinInfo(&info)) || !info.pFilter ||
            FAILED(info.pFilter->QueryFilterInfo(&filterInfo)))
            return std::wstring();
        return filterInfo.achName;
    }

    std::mutex traceMutex;
    std::string trace;
    TestFolder folder;
};
} // namespace

TEST_F(CaptureFilterGraphTest, RGB24IsChosenEvenWhenAnotherSubtypeComesFirst)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_YUY2, 640, 480, kPeriod30},
                                          {MEDIASUBTYPE_RGB24, 640, 480, kPeriod30},
                                          {MEDIASUBTYPE_YUY2, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({camera});
    // At 640 x 480 the camera lists YUY2 first and RGB24 second, and RGB24 must win. At 320 x 240
    // there is just YUY2, which must then be accepted.
    for (const auto& [width, height, subtype] :
         {std::make_tuple(640, 480, MEDIASUBTYPE_RGB24), std::make_tuple(320, 240, MEDIASUBTYPE_YUY2)})
    {
        CaptureFilterGraph graph;
        ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), std::int16_t(width),
                                         std::int16_t(height)));
        std::unique_ptr<AM_MEDIA_TYPE> type;
        ASSERT_EQ(S_OK, graph.GetStreamConfig()->GetFormat(&type));
        ASSERT_TRUE(type);
        EXPECT_TRUE(type->subtype == subtype) << width;
        EXPECT_EQ(width, type->video.bmiHeader.biWidth);
        // No rate was set, so the graph asks for 10,000,000 / 15 = 666,666, fifteen frames a
        // second, although the camera lists its formats at thirty.
        EXPECT_EQ(666666, type->video.AvgTimePerFrame);
        EXPECT_TRUE(graph.GetVideoProcAmp());
        EXPECT_TRUE(graph.GetBufferRendererControl());
        EXPECT_TRUE(graph.GetCapturePinControl());
        EXPECT_TRUE(graph.GetPreviewPinControl());
        // Initialize already joins the capture branch to the multiplexer, before a compressor or
        // an output file has been chosen.
        EXPECT_EQ(L"AVI Mux Filter", FilterOf(Peer(graph, L"ZUD Smart Tee Filter", PINDIR_OUTPUT, 2)));
        EXPECT_EQ(S_OK, graph.DeInitialize());
        EXPECT_FALSE(graph.GetSourceFilter());
    }
    // The text covers both passes of the loop, and each line has to occur at least once in it. The
    // match is exact, including the two spaces before "input pin".
    const std::string text = Trace();
    for (const char* line :
         {"*****CaptureFilterGraph::Initialize()\n", "*****CaptureFilterGraph::CreateCustomGraph()\n",
          "*****Successful call to connect Video Source filter to ZUD Smart Tee filter\n",
          "*****Successful call to connect Smart Tee filter to Buffer Renderer filter\n",
          "*****Successfully got the  input pin off AVI Mux filter\n",
          "*****CaptureFilterGraph::DeInitialize()\n"})
        EXPECT_NE(std::string::npos, text.find(line)) << line;
}

TEST_F(CaptureFilterGraphTest, ACameraWithoutTheSizeFailsBeforeAnythingElseIsAdded)
{
    // A negative height marks a top-down image in a bitmap header, so this format must not count
    // as a match for 640 x 480.
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 640, -480, kPeriod30},
                                          {MEDIASUBTYPE_YUY2, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({camera});
    // 640 x 480 exists only top-down; 800 x 600 not at all.
    for (const auto& [width, height] : {std::make_pair(640, 480), std::make_pair(800, 600)})
    {
        CaptureFilterGraph graph;
        trace.clear();
        EXPECT_EQ(E_FAIL, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), std::int16_t(width),
                                           std::int16_t(height)));
        EXPECT_NE(
            std::string::npos,
            Trace().find("Error setting media type from IAMStreamConfig on source filter's output pin\n"));
        // Cleared again so that the next comparison can be made against the whole text. One filter
        // with one pin shows that the build stopped with just the camera in the graph.
        trace.clear();
        ASSERT_EQ(S_OK, graph.PrintFiltersAndPins());
        EXPECT_EQ("BaseFilterGraph::PrintFiltersAndPins() called\n"
                  "Enumerating filter [Video Capture Filter] \n"
                  "***** Enumerating pin[Capture]\n",
                  Trace());
    }
}

TEST_F(CaptureFilterGraphTest, AFrameRateSetBeforeTheBuildReachesTheCamera)
{
    // The camera lists 666,666, so a start at 333,333 can only come from the rate set on the
    // graph.
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, 666666}});
    ScopedCaptureDevices devices({camera});
    CaptureFilterGraph graph;
    EXPECT_EQ(S_OK, graph.SetFrameRate(kPeriod30));
    EXPECT_EQ(kPeriod30, graph.GetFrameRate());
    // Setting the rate on a graph that is not built yet is remembered and does not touch the
    // device.
    EXPECT_EQ(0, camera->Starts());
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
    ASSERT_EQ(S_OK, graph.Start());
    EXPECT_EQ(kPeriod30, camera->Started().period);
    ASSERT_EQ(S_OK, graph.Stop());

    // Once built, a new rate goes to the camera's format at once.
    ASSERT_EQ(S_OK, graph.SetFrameRate(1000000));
    std::unique_ptr<AM_MEDIA_TYPE> type;
    graph.GetStreamConfig()->GetFormat(&type);
    EXPECT_EQ(1000000, type->video.AvgTimePerFrame);
    ASSERT_EQ(S_OK, graph.Start());
    EXPECT_EQ(1000000, camera->Started().period);
}

TEST_F(CaptureFilterGraphTest, EveryFrameReachesTheViewerAsRGB)
{
    for (const GUID& subtype : {MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB24, MEDIASUBTYPE_MJPG})
    {
        auto camera =
            std::make_shared<FakeCamera>(L"Cam", std::vector<CameraFormat>{{subtype, 320, 240, kPeriod30}});
        camera->jpegMaker = MovieFixtures::GreyJPEG;
        ScopedCaptureDevices devices({camera});
        CaptureFilterGraph graph;
        ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
        // Declared after the graph, so it is destroyed first. The graph has been given pointers to
        // its bitmap, lock and event and must be stopped by then.
        ViewerImage image(320, 240);
        ASSERT_EQ(S_OK, graph.GetBufferRendererControl()->SetFrameBuffer(&image.bitmap, &image.lock,
                                                                         &image.newFrame));
        ASSERT_EQ(S_OK, graph.Start());
        for (int n = 0; n < 4; ++n)
        {
            // Frames go through one at a time: the next is not allowed until the viewer has been
            // told of this one. That way the image holds frame n when its pixels are compared with
            // Level(n).
            camera->Allow(1);
            ASSERT_TRUE(image.newFrame.Wait(10000)) << n;
            // Grey stays grey; studio-range luma widens to full range.
            const int level = FakeCamera::Level(n);
            // YUY2 luma runs from 16 to 235, and the converter stretches it to 0 to 255: a level
            // of 126 becomes 110 * 255 / 219 = 128. RGB24 and JPEG levels pass unchanged. The
            // tolerance of 2 in the checks leaves room for rounding and JPEG loss.
            const int expected = subtype == MEDIASUBTYPE_YUY2 ? (level - 16) * 255 / 219 : level;
            EXPECT_NEAR(expected, image.Pixel(5, 7), 2) << n;
            // The last column of the bottom row, which is the first row in memory, so a wrong
            // stride or row order has a chance to show.
            EXPECT_NEAR(expected, image.Pixel(319, 239), 2) << n;
        }
        EXPECT_EQ(S_OK, graph.Stop());
        // Intelligent connect placed the decoder or converter it needed.
        std::shared_ptr<IBaseFilter> decoder, converter;
        // Each helper filter must be present for its own subtype and absent for the other two.
        // With RGB24 neither is found.
        EXPECT_EQ(subtype == MEDIASUBTYPE_MJPG, SUCCEEDED(graph.FindFilter(L"MJPEG Decompressor", &decoder)));
        EXPECT_EQ(subtype == MEDIASUBTYPE_YUY2,
                  SUCCEEDED(graph.FindFilter(L"Color Space Converter", &converter)));
    }
}

TEST_F(CaptureFilterGraphTest, ARecordingIsAnAVIThatTheMovieLayerOpens)
{
    struct Case
    {
        const wchar_t* compressor;
        GUID subtype;
    };
    // One pass compresses YUY2 frames to MJPEG. The other has a null compressor and writes the
    // camera's RGB24 frames as they are.
    for (const Case& c : {Case{L"MJPEG Compressor", MEDIASUBTYPE_YUY2}, Case{nullptr, MEDIASUBTYPE_RGB24}})
    {
        auto camera =
            std::make_shared<FakeCamera>(L"Cam", std::vector<CameraFormat>{{c.subtype, 320, 240, kPeriod30}});
        ScopedCaptureDevices devices({camera});
        CaptureFilterGraph graph;
        ASSERT_EQ(S_OK, graph.SetFrameRate(kPeriod30));
        ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
        if (c.compressor)
        {
            ASSERT_EQ(S_OK, graph.SetVideoCompressor(Bind(CLSID_VideoCompressorCategory, c.compressor)));
        }
        const std::wstring path = folder.Wide(c.compressor ? "mjpeg.avi" : "raw.avi");
        ASSERT_EQ(S_OK, graph.SetOutputFile(path));
        ASSERT_EQ(S_OK, graph.Start());
        camera->Allow(12);
        // Stop comes only after all twelve frames have been delivered, otherwise the count in the
        // file would depend on timing.
        ASSERT_TRUE(camera->WaitDelivered(12));
        ASSERT_EQ(S_OK, graph.Stop());
        ASSERT_EQ(S_OK, graph.RemoveFileWriter());

        std::unique_ptr<PlatformMovie> movie;
        ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
        int width = 0, height = 0;
        movie->GetBox(&width, &height);
        EXPECT_EQ(320, width);
        EXPECT_EQ(240, height);
        EXPECT_EQ(12u, movie->GetFrameStarts().size());
        const std::string bytes =
            TestFolder::ReadBytes(folder.Path() / (c.compressor ? "mjpeg.avi" : "raw.avi"));
        // The offsets follow from the AVI layout: 12 bytes of RIFF header, 12 of the header list,
        // 8 + 56 of the main header and 12 of the stream list put the first stream header at 100.
        // Its type is at 108, its scale at 128 and its rate at 132.
        ASSERT_EQ("strh", bytes.substr(100, 4));
        ASSERT_EQ("vids", bytes.substr(108, 4));
        // Rate divided by scale is the frame rate: 10,000,000 / 333,333 is about 30 a second, so
        // the file states the period that was set on the graph.
        EXPECT_EQ(333333u, Word(bytes, 128));
        EXPECT_EQ(10000000u, Word(bytes, 132));

        // Without a writer the graph previews only and writes nothing more.
        std::shared_ptr<IBaseFilter> writer;
        EXPECT_TRUE(FAILED(graph.FindFilter(L"File Writer Filter", &writer)));
        ASSERT_EQ(S_OK, graph.Start());
        camera->Allow(3);
        // The camera's count runs on across starts: 12 frames from the recording and 3 from the
        // preview make 15.
        ASSERT_TRUE(camera->WaitDelivered(15));
        ASSERT_EQ(S_OK, graph.Stop());
        EXPECT_EQ(bytes, TestFolder::ReadBytes(folder.Path() / (c.compressor ? "mjpeg.avi" : "raw.avi")));
    }
}

TEST_F(CaptureFilterGraphTest, CaptureModesDecideWhatIsRecorded)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_YUY2, 320, 240, 666666}});
    ScopedCaptureDevices devices({camera});
    CaptureFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
    ASSERT_EQ(S_OK, graph.SetVideoCompressor(Bind(CLSID_VideoCompressorCategory, L"MJPEG Compressor")));
    const std::wstring path = folder.Wide("lapse.avi");
    ASSERT_EQ(S_OK, graph.SetOutputFile(path));
    auto control = graph.GetCapturePinControl();
    // In mode 1 the five frames sent after the start must not be stored, although a file is set
    // and the graph is running.
    ASSERT_EQ(S_OK, control->SetCaptureMode(1));
    ASSERT_EQ(S_OK, control->SetFrameDuration(kPeriod30));
    ASSERT_EQ(S_OK, graph.Start());
    camera->Allow(5);
    ASSERT_TRUE(camera->WaitDelivered(5));
    // Three stored frames, with frames between them that are not stored.
    for (int i = 0; i < 3; ++i)
    {
        // Each switch to mode 2 stores one of the three frames that follow. The wait for 8, 11 and
        // then 14 delivered frames keeps one request from running into the next. Of 14 frames in
        // all, 3 end up in the file.
        ASSERT_EQ(S_OK, control->SetCaptureMode(2));
        camera->Allow(3);
        ASSERT_TRUE(camera->WaitDelivered(8 + 3 * i));
    }
    ASSERT_EQ(S_OK, graph.Stop());
    ASSERT_EQ(S_OK, graph.RemoveFileWriter());
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    // One thirtieth of a second apart, at the camera's 15 frames a second:
    // three frames back to back.
    EXPECT_EQ(3u, movie->GetFrameStarts().size());
    // With equal lengths and no gaps, the second frame starts after one length and the movie ends
    // after three.
    EXPECT_EQ(3 * movie->GetFrameStarts()[1], movie->GetDuration());
}

TEST_F(CaptureFilterGraphTest, AnUnconnectableCompressorLeavesTheTeeOnTheMux)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 720, 480, kPeriod30}});
    ScopedCaptureDevices devices({camera});
    CaptureFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 720, 480));
    // First a working compressor, then one whose output the mux refuses.
    ASSERT_EQ(S_OK, graph.SetVideoCompressor(Bind(CLSID_VideoCompressorCategory, L"DV Video Encoder")));
    // The compressor sits in the graph under a fixed name, not the name of its device, and feeds
    // the multiplexer's first input.
    EXPECT_EQ(L"Video Compressor Filter", FilterOf(Peer(graph, L"AVI Mux Filter", PINDIR_INPUT, 1)));
    // The call reports the failure, yet it must leave a usable graph: both the earlier encoder and
    // the refused one are gone, and the tee feeds the multiplexer directly.
    EXPECT_TRUE(FAILED(graph.SetVideoCompressor(std::make_shared<MismatchedCompressor>())));
    EXPECT_EQ(L"AVI Mux Filter", FilterOf(Peer(graph, L"ZUD Smart Tee Filter", PINDIR_OUTPUT, 2)));
    std::shared_ptr<IBaseFilter> compressor;
    EXPECT_TRUE(FAILED(graph.FindFilter(L"Video Compressor Filter", &compressor)));

    // The graph still records, uncompressed.
    const std::wstring path = folder.Wide("fallback.avi");
    ASSERT_EQ(S_OK, graph.SetOutputFile(path));
    ASSERT_EQ(S_OK, graph.Start());
    camera->Allow(2);
    ASSERT_TRUE(camera->WaitDelivered(2));
    ASSERT_EQ(S_OK, graph.Stop());
    ASSERT_EQ(S_OK, graph.RemoveFileWriter());
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    EXPECT_EQ(2u, movie->GetFrameStarts().size());
}

TEST_F(CaptureFilterGraphTest, SoundIsAddedOnceAndRecorded)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    // Half a second of sound, counted in sample frames.
    auto microphone = std::make_shared<FakeSoundInput>(L"Microphone", PlatformCaptureFilters::kSoundRate / 2);
    ScopedCaptureDevices devices({camera}, {microphone});
    CaptureFilterGraph graph;
    // Sound needs both a built graph and a sound filter. The calls fail here for want of the
    // first, and again after Initialize for want of the second.
    EXPECT_EQ(E_FAIL, graph.EnableAudio());
    EXPECT_EQ(E_FAIL, graph.ConnectAudio());
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
    EXPECT_EQ(E_FAIL, graph.EnableAudio());
    auto sound = Bind(CLSID_AudioInputDeviceCategory, L"Microphone");
    ASSERT_TRUE(sound);
    ASSERT_EQ(S_OK, graph.SetAudioCaptureFilter(sound));
    EXPECT_EQ(sound, graph.GetAudioCaptureFilter());
    // Setting the filter is separate from enabling it: after DisableAudio the multiplexer's second
    // input is unconnected, and EnableAudio connects it again.
    ASSERT_EQ(S_OK, graph.DisableAudio());
    EXPECT_FALSE(Peer(graph, L"AVI Mux Filter", PINDIR_INPUT, 2));
    ASSERT_EQ(S_OK, graph.EnableAudio());
    // A repeated call succeeds without adding another filter. A second copy would show up under
    // the numbered name looked for below.
    ASSERT_EQ(S_OK, graph.EnableAudio());
    std::shared_ptr<IBaseFilter> second;
    EXPECT_TRUE(FAILED(graph.FindFilter(L"Audio Capture Filter 0001", &second)));
    EXPECT_EQ(L"Audio Capture Filter", FilterOf(Peer(graph, L"AVI Mux Filter", PINDIR_INPUT, 2)));

    const std::wstring path = folder.Wide("sound.avi");
    ASSERT_EQ(S_OK, graph.SetOutputFile(path));
    ASSERT_EQ(S_OK, graph.Start());
    camera->Allow(6);
    ASSERT_TRUE(camera->WaitDelivered(6));
    // Sound arrives at its own pace, so the test polls until the whole half second has been read,
    // giving up after 1000 waits of 5 ms, about five seconds.
    for (int i = 0; i < 1000 && microphone->FramesRead() < PlatformCaptureFilters::kSoundRate / 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(S_OK, graph.Stop());
    ASSERT_EQ(S_OK, graph.RemoveFileWriter());
    const std::string bytes = TestFolder::ReadBytes(folder.Path() / "sound.avi");
    // A stream header chunk is its tag, its size of 0x38 = 56 bytes, then the stream type, here
    // sound. The explicit length of 4 keeps the zero bytes, at which a plain literal would end.
    EXPECT_NE(std::string::npos, bytes.find("strh" + std::string("\x38\x00\x00\x00", 4) + "auds"));
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    // Six is the number of camera frames: the sound stream adds nothing to the frame starts.
    EXPECT_EQ(6u, movie->GetFrameStarts().size());
}

TEST_F(CaptureFilterGraphTest, AnUnpluggedCameraQueuesDeviceLost)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    auto other = std::make_shared<FakeCamera>(
        L"Other", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({camera, other});
    CaptureFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
    // Atomic because the notification runs on the camera's thread while the test reads the count.
    std::atomic<int> announced{0};
    graph.GetMediaEvent()->SetNotify([&] { ++announced; });
    ASSERT_EQ(S_OK, graph.Start());
    camera->Allow(1);
    ASSERT_TRUE(camera->WaitDelivered(1));

    other->Unplug();
    GraphEvent event;
    // Losing a camera that this graph does not use must raise nothing. The call waits up to 100 ms
    // for an event before it reports that there is none.
    EXPECT_EQ(VFW_E_NOT_FOUND, graph.GetMediaEvent()->GetEvent(&event, 100));
    EXPECT_EQ(0, announced);

    camera->Unplug();
    ASSERT_EQ(S_OK, graph.GetMediaEvent()->GetEvent(&event, 10000));
    EXPECT_EQ(EC_DEVICE_LOST, event.code);
    EXPECT_EQ(graph.GetSourceFilter(), event.filter);
    // For EC_DEVICE_LOST, a second parameter of 0 means that the device was removed, and 1 that it
    // is back.
    EXPECT_EQ(0, event.param2);
    // Announced once, on the camera's thread, which Stop waits for.
    ASSERT_EQ(S_OK, graph.Stop());
    EXPECT_EQ(1, announced);

    // Starting again on the missing camera fails plainly.
    EXPECT_TRUE(FAILED(graph.Start()));
    // Starts at a value that is no filter state, so the check passes only if GetState writes 0,
    // the stopped state.
    long state = -1;
    ASSERT_EQ(S_OK, graph.GetState(&state));
    EXPECT_EQ(0, state);
}

TEST_F(CaptureFilterGraphTest, AFailedFileIsReportedNotHidden)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({camera});
    CaptureFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));

    // A folder that does not exist: running fails at once.
    ASSERT_EQ(S_OK, graph.SetOutputFile(folder.Wide("missing/movie.avi")));
    EXPECT_TRUE(FAILED(graph.Start()));
    ASSERT_EQ(S_OK, graph.RemoveFileWriter());

    // A full disk: the first frames that reach it raise one error event.
    ASSERT_EQ(S_OK, graph.SetOutputFile(L"/dev/full"));
    // Start may itself fail on this file, which is also a report of the error. The event is
    // checked only if the graph got as far as running.
    if (SUCCEEDED(graph.Start()))
    {
        camera->Allow(4);
        ASSERT_TRUE(camera->WaitDelivered(4));
        GraphEvent event;
        ASSERT_EQ(S_OK, graph.GetMediaEvent()->GetEvent(&event, 10000));
        EXPECT_EQ(EC_ERRORABORT, event.code);
        // Four frames were sent, but after the first event the queue must be empty. A timeout of 0
        // looks without waiting.
        EXPECT_EQ(VFW_E_NOT_FOUND, graph.GetMediaEvent()->GetEvent(&event, 0));
        EXPECT_EQ(S_OK, graph.Stop());
    }
}

TEST_F(CaptureFilterGraphTest, ImageControlsAreTheCamerasOwn)
{
    auto camera =
        std::make_shared<FakeCamera>(L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({camera});
    CaptureFilterGraph graph;
    ASSERT_EQ(S_OK, graph.Initialize(Bind(CLSID_VideoInputDeviceCategory, L"Cam"), 320, 240));
    auto controls = graph.GetVideoProcAmp();
    ASSERT_TRUE(controls);
    long min = 0, max = 0, step = 0, defaultValue = 0, flags = 0;
    ASSERT_EQ(S_OK, controls->GetRange(VideoProcAmp_Brightness, &min, &max, &step, &defaultValue, &flags));
    // Comparing the five values as one list shows them all together if one is wrong. The outer
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<long>{0, 255, 1, 128, VideoProcAmp_Flags_Manual}),
              (std::vector<long>{min, max, step, defaultValue, flags}));
    ASSERT_EQ(S_OK, controls->GetRange(VideoProcAmp_WhiteBalance, &min, &max, &step, &defaultValue, &flags));
    // White balance can also be left to the camera, so it has both flags, while brightness above
    // is manual only.
    EXPECT_EQ(VideoProcAmp_Flags_Manual | VideoProcAmp_Flags_Auto, flags);
    // A control the camera does not have.
    EXPECT_EQ(E_INVALIDARG, controls->GetRange(VideoProcAmp_Hue, &min, &max, &step, &defaultValue, &flags));
    EXPECT_EQ(E_INVALIDARG, controls->Set(VideoProcAmp_Hue, 3, VideoProcAmp_Flags_Manual));

    ASSERT_EQ(S_OK, controls->Set(VideoProcAmp_Brightness, 200, VideoProcAmp_Flags_Manual));
    long value = 0;
    // Reads the value back through the same interface, so that a Set which merely returned success
    // would not pass.
    ASSERT_EQ(S_OK, controls->Get(VideoProcAmp_Brightness, &value, &flags));
    EXPECT_EQ(200, value);
    EXPECT_EQ(VideoProcAmp_Flags_Manual, flags);
}

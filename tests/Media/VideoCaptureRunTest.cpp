// The capture run of the capture window's portable logic: starting and
// stopping through the real engine on a fake camera, the synchronised
// collection, the names of movie and photo files, the AVI timing patch on
// byte tables and on a movie FFmpeg wrote, the cut-back copy, the movie on
// the page with its data set and offset, and photos on the page.
#include "BrainFixture.h"
#include "CWinDialogTemplate.h"
#include "CWinVideoViewer.h"
#include "FakeCaptureDevices.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUIQuickTimeMovie.h"
#include "GUIQuickTimePicture.h"
#include "GVideoCaptureDlg.h"
#include "ModalDialogs.h"
#include "MovieFixtures.h"
#include "PlainDialog.h"
#include "PlatformMovie.h"
#include "SVideoCaptureOptions.h"
#include "ScopedFakeClock.h"
#include "TestFolder.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Kind = CWinDialogTemplate::Kind;
using Dlg = GVideoCaptureDlg;
// REFERENCE_TIME counts units of 100 ns, so 333,333 of them are 33.3 ms, about 30 frames a second.
// The AVI tables below use the same number as the scale over a rate of 10,000,000.
constexpr REFERENCE_TIME kPeriod30 = 333333;

// Expected texts and file names are looked up by key, so the tests follow the string table instead
// of one wording.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A window with the controls of the capture window and its viewer.
class CaptureWindow : public PlainDialog
{
public:
    CaptureWindow() : PlainDialog(9071, nullptr, true)
    {
        CWinDialogTemplate controls;
        controls.width = 300;
        controls.height = 200;
        controls.controls = {
            {Dlg::kStatusTextID, Kind::Static, L"", 5, 5, 200, 30},
            {Dlg::kSetUpCameraButtonID, Kind::PushButton, L"&Set Up Camera...", 5, 40, 60, 14},
            {Dlg::kStartStopButtonID, Kind::PushButton, L"", 70, 40, 60, 14},
            {Dlg::kOptionsButtonID, Kind::PushButton, L"&Options...", 135, 40, 60, 14},
            {Dlg::kTakePhotoButtonID, Kind::PushButton, L"&Take Photo", 200, 40, 60, 14},
            {Dlg::kHelpButtonID, Kind::PushButton, L"&Help", 265, 40, 30, 14},
            {Dlg::kGelPhotoGroupID, Kind::GroupBox, L"Gel photo", 5, 60, 150, 40},
            {Dlg::kCloseWindowCheckID, Kind::CheckBox, L"Close Window", 10, 70, 100, 10},
            {Dlg::kAutoArrangeCheckID, Kind::CheckBox, L"Auto Arrange", 10, 85, 100, 10},
        };
        controls.Build(this, nullptr);
        viewer = new CWinVideoViewer(this);
        // The frame size is packed into one number, width in the low 16 bits and height in the
        // high 16. It has to agree with the 64 x 48 that OpenEngine asks of the camera, because
        // the engine is given this viewer's bitmap.
        viewer->SetFrameSize(64 | (48u << 16), 64 | (48u << 16));
    }
    CWinVideoViewer* viewer = nullptr;
};

// The dialog with its working fields in reach; closing the capture window
// does what the window does: stop, reset and hide.
class RunDlg : public GVideoCaptureDlg
{
public:
    using GVideoCaptureDlg::m_autoArrange;
    using GVideoCaptureDlg::m_baseName;
    using GVideoCaptureDlg::m_cameraLatency;
    using GVideoCaptureDlg::m_capturedMovie;
    using GVideoCaptureDlg::m_captureInterval;
    using GVideoCaptureDlg::m_closeWindow;
    using GVideoCaptureDlg::m_dataSourceLatency;
    using GVideoCaptureDlg::m_duration;
    using GVideoCaptureDlg::m_durationUnits;
    using GVideoCaptureDlg::m_recordSound;
    using GVideoCaptureDlg::m_removeWhiteFrames;
    using GVideoCaptureDlg::m_startsCollection;
    using GVideoCaptureDlg::m_timeLapse;
    // Writes the state straight into the state machine and skips the transitions, so nothing else
    // that belongs to the state is prepared. A test that jumps to a ready state without OpenEngine
    // has no open engine, and RefusedStartsTellTheUser relies on that.
    void SetState(EVideoCaptureState state) { m_stateMachine.mCurrentState = state; }
    CaptureDoneCallback* DoneCallback() const { return m_captureDoneCallback; }
    int closed = 0;

protected:
    void OSArrangeControls() override {}
    void OSCloseCaptureWindow() override
    {
        // The count tells the photo test that the window was closed exactly once. StopAndReset is
        // what brings the dialog back to kCaptureIdle.
        ++closed;
        StopAndReset();
    }
};

// The controller's collection start answers as the test says.
class CollectingController : public ZIVABrain
{
public:
    using ZIVABrain::ZIVABrain;
    // Answers the two collection messages here and passes the others on to the real controller.
    // The start (269) and the stop (270) are logged in the order they arrive and do not reach
    // ZIVABrain, so no real collection runs. With startAnswer at 0 the start succeeds, and -1
    // plays a collection that does not start.
    int Message(int message, void* data) override
    {
        if (message == 269 || message == 270)
        {
            messages.push_back(message);
            return message == 269 ? startAnswer : 0;
        }
        return ZIVABrain::Message(message, data);
    }
    int startAnswer = 0;
    std::vector<int> messages;
};

struct ControllerFactory : GTopLevelObjectFactory
{
    // Keeps a second pointer to the controller it hands out, so the fixture can reach the fake's
    // log and answer. The creating method is const, which is why the member is mutable. The
    // pointer stays null until the brain has been made through this factory.
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new CollectingController; }
    mutable CollectingController* made = nullptr;
};

// --- AVI header bytes ---

void PutTag(std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag)
{
    // Copies exactly four characters without the closing zero, so the tag must have at least four
    // and the bytes from the offset on must already exist.
    std::memcpy(bytes.data() + at, tag, 4);
}

// Stores the value low byte first, the order RIFF files use, whatever the byte order of the
// machine. For example 56 becomes 38 00 00 00 in hex.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t GetU32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Goes from the highest byte down and shifts the earlier ones up, the reverse of PutU32. The
    // cast to an unsigned byte matters because char may be signed: a byte of 0x80 or more would
    // otherwise be sign-extended and fill the upper bits with ones.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// The first bytes of an AVI file as the capture graph lays it out.
std::vector<std::uint8_t> AviStart(std::uint32_t microseconds, std::uint32_t scale, std::uint32_t rate,
                                   std::uint32_t length)
{
    // Long enough to hold all the fields written below, the last of which ends at byte 144. The
    // rest keeps a running pattern instead of zeros, so a patch that writes outside its fields
    // changes bytes the comparison can see.
    std::vector<std::uint8_t> bytes(220);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7);
    PutTag(bytes, 0, "RIFF");
    PutTag(bytes, 8, "AVI ");
    PutTag(bytes, 12, "LIST");
    PutTag(bytes, 20, "hdrl");
    PutTag(bytes, 24, "avih");
    // The main header's data begins at 32 and is 56 bytes long, so the next list starts at 32 + 56
    // = 88. Its first value is the time per frame in microseconds.
    PutU32(bytes, 28, 56);
    PutU32(bytes, 32, microseconds);
    PutTag(bytes, 88, "LIST");
    PutTag(bytes, 96, "strl");
    PutTag(bytes, 100, "strh");
    // The stream header's data begins at 108 with the stream type. Counted from there, the scale
    // is at 20, the rate at 24 and the length in frames at 32, which gives the file offsets 128,
    // 132 and 140. One frame lasts scale / rate seconds.
    PutU32(bytes, 104, 56);
    PutTag(bytes, 108, "vids");
    PutU32(bytes, 128, scale);
    PutU32(bytes, 132, rate);
    PutU32(bytes, 140, length);
    return bytes;
}

class VideoCaptureRunTest : public BrainFixture
{
protected:
    // This body runs before the members are destroyed, so the brain is taken down while the
    // factory, window, options and dialog still exist.
    ~VideoCaptureRunTest() override { DeleteBrain(); }

    // Prepares everything but the engine, and each fixture test calls it first. The controller has
    // to be made before the first use of the brain, as the factory must be the one that creates
    // it. The method returns void because gtest's ASSERT macros require that.
    void Open(bool withController = false)
    {
        if (withController)
        {
            MakeBrain(mFactory);
            // The synchronised test reads and changes a collection record, so one is created if
            // the controller does not have one yet.
            if (!mFactory.made->GetCollectionRecord(false))
                mFactory.made->CreateDefaultCollectionRecord();
            // The data set a collection fills.
            GDataWorld* world = Brain().GetDataWorld();
            auto* latest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
            ASSERT_NE(nullptr, latest);
            // Without this mark GetLatestDataSetPtr would have nothing to return for the data set
            // that a captured movie is linked to.
            latest->SetLatest(true);
        }
        Brain();
        // A copy of the preferences, whose address goes to the dialog. A test can change mOptions
        // after Open and the dialog sees it, as the photo test does, while the stored preferences
        // stay as they were.
        mOptions = Brain().GetPreferences()->mVideoCaptureOptions;
        mDialog = std::make_unique<RunDlg>();
        mDialog->Initialize(&mWindow, &mOptions);
    }

    // The engine open on a small camera with the preview running.
    void OpenEngine()
    {
        VideoCaptureSettings* settings = mDialog->GetDeviceSettings();
        settings->m_soundAllowed = false;
        settings->SetVideoCompressor(L"");
        ASSERT_TRUE(settings->SetVideoDevice(L"Cam", 64 | (48u << 16)));
        VideoCapture* engine = mDialog->GetCaptureEngine();
        ASSERT_EQ(S_OK, engine->Open(&mWindow, settings, mWindow.viewer->GetFrameBitmap(),
                                     mWindow.viewer->GetFrameLock(), mWindow.viewer->GetNewFrameEvent()));
        ASSERT_EQ(S_OK, engine->StartPreview());
    }

    std::wstring CaptureFolder() { return TemporaryFolder() + L"VideoCapture/"; }

    // Lists the movies in the order of the page's children, so a movie added later comes later in
    // the result. Children of other types are passed over.
    std::vector<GUIQuickTimeMovie*> MoviesOnPage()
    {
        std::vector<GUIQuickTimeMovie*> movies;
        GPage* page = Brain().GetCurrentPage();
        // The page is checked on each round because the document may have no current page; the
        // result is then empty.
        for (int i = 0; page && i < page->GetChildCount(); ++i)
            if (auto* movie = dynamic_cast<GUIQuickTimeMovie*>(page->GetChildPtrFromIndex(i)))
                movies.push_back(movie);
        return movies;
    }

    std::vector<GUIQuickTimePicture*> PicturesOnPage()
    {
        std::vector<GUIQuickTimePicture*> pictures;
        GPage* page = Brain().GetCurrentPage();
        for (int i = 0; page && i < page->GetChildCount(); ++i)
            if (auto* picture = dynamic_cast<GUIQuickTimePicture*>(page->GetChildPtrFromIndex(i)))
                pictures.push_back(picture);
        return pictures;
    }

    // The one format offered matches the size that CaptureWindow gives its viewer and that
    // OpenEngine asks for.
    std::shared_ptr<FakeCamera> mCamera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 64, 48, kPeriod30}});
    ControllerFactory mFactory;
    CaptureWindow mWindow;
    SVideoCaptureOptions mOptions;
    // Members are destroyed in reverse order of declaration. The dialog must stay below mWindow
    // and mOptions, because Initialize gave it the addresses of both and it has to go first.
    std::unique_ptr<RunDlg> mDialog;
    TestFolder mFolder;
};
} // namespace

// --- Names ---

TEST(VideoCaptureRunNames, TheMovieNameKeepsToThirtyCharactersWhereTheStampAllows)
{
    struct Case
    {
        std::wstring prefix;
        std::wstring stamp;
        std::wstring extension;
        std::wstring expected;
    };
    const std::wstring prefix20 = L"ABCDEFGHIJKLMNOPQRST";
    const std::wstring stamp17 = L"6-15-21-12-00-00P";
    const std::wstring stamp28 = L"2021-06-15-12-00-00-UTC-0000";
    // The limit of 30 counts prefix, stamp and extension together. The first case has 8 + 13 + 4 =
    // 25. The second can spare 30 - 17 - 4 = 9 for the prefix. The third has 33, and removing its
    // three blanks brings it to exactly 30. The last two mark the edge: at 30 for stamp and
    // extension the prefix is cut to nothing, but beyond 30 no cut could help and the name is left
    // longer, 37 here.
    const Case cases[] = {
        // Short enough: as it is, blanks and all.
        {L"My Movie", L"6-15-21 12-00", L".avi", L"My Movie6-15-21 12-00.avi"},
        // 41 in all, no blanks: the prefix is cut to 9.
        {prefix20, stamp17, L".avi", L"ABCDEFGHI" + stamp17 + L".avi"},
        // Blanks go first; that is enough here.
        {L"My Movie", L"6-15-2021 12-00-00 PM", L".avi", L"MyMovie6-15-202112-00-00PM.avi"},
        // Stamp and extension alone are 32: the prefix stays whole.
        {L"Movie", stamp28, L".avi", L"Movie" + stamp28 + L".avi"},
        // Exactly 30 for stamp and extension: no room for the prefix.
        {L"Movie", L"2021-06-15-12-00-00-UTC-00", L".avi", L"2021-06-15-12-00-00-UTC-00.avi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GVideoCaptureDlg::MakeMovieFileName(c.prefix, c.stamp, c.extension))
            << c.prefix;
}

TEST_F(VideoCaptureRunTest, MoviesAndPhotosGetNewFilesInTheCaptureFolder)
{
    Open();
    // A prefix with separators stays one name inside the folder.
    mDialog->m_baseName = L"../a/b";
    const GFileRef movie = mDialog->GetNewFileRef();
    EXPECT_EQ(CaptureFolder(), movie.GetFolderPath());
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the name. Both separators have become dashes and the dots remain as plain
    // characters.
    EXPECT_EQ(0u, movie.GetFileName().rfind(L"..-a-b", 0)) << movie.GetFileName();
    EXPECT_EQ(L".avi", movie.GetFileName().substr(movie.GetFileName().size() - 4));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(CaptureFolder())));

    const GFileRef first = mDialog->MakeGrabImageFilePath();
    EXPECT_EQ(CaptureFolder() + Key(L"ZUZI_VIDEO_CAPTURE_GRAB_IMAGE") + L".jpg", first.GetPath());
    // Only a file that exists makes a name taken. Asking for the path does not create it, so the
    // test writes the first photo itself before it asks for the second.
    TestFolder::WriteBytes(std::filesystem::path(first.GetPath()), "taken");
    const GFileRef second = mDialog->MakeGrabImageFilePath();
    EXPECT_EQ(CaptureFolder() + Key(L"ZUZI_VIDEO_CAPTURE_GRAB_IMAGE") + L"1.jpg", second.GetPath());

    // The folder cannot be made (a file has its name): the temporary folder.
    std::filesystem::remove_all(std::filesystem::path(CaptureFolder()));
    // The path has no closing slash here, so it names a file where the folder would have to be.
    // Creating the folder then fails, and both kinds of name have to fall back.
    TestFolder::WriteBytes(std::filesystem::path(TemporaryFolder() + L"VideoCapture"), "in the way");
    EXPECT_EQ(TemporaryFolder(), mDialog->GetNewFileRef().GetFolderPath());
    EXPECT_EQ(TemporaryFolder(), mDialog->MakeGrabImageFilePath().GetFolderPath());
}

// --- The AVI timing patch ---

TEST_F(VideoCaptureRunTest, ThePatchRewritesTheTimingFieldsAndNothingElse)
{
    Open();
    struct Case
    {
        const char* name;
        bool timeLapse;
        bool sound;
        double interval;
        std::uint32_t seconds;
        std::uint32_t scale, rate, length;
        // Expected: the stream's scale and rate and the main header's
        // microseconds per frame; unchanged marks a file left alone.
        bool unchanged;
        std::uint32_t newScale, newRate, microseconds;
    };
    // First case: 10 x 10,000,000 / 290 = 344,827, and that over 10,000,000 is 34,482
    // microseconds. Time lapse at 5 s: the rate is 333,333 / 5 = 66,666, the scale 60 x 66,666 /
    // 12 = 333,330, which gives 5,000,000. With sound the stream header stays, yet the main header
    // still uses the reduced rate: 333,333 / 66,666 s is 5,000,045 microseconds. In the ten-minute
    // case a product cut to 32 bits would give a scale of 94,724 instead of 333,333.
    const Case cases[] = {
        {"10 s without sound", false, false, 5, 10, 333333, 10000000, 290, false, 344827, 10000000, 34482},
        {"time lapse", true, false, 5, 60, 333333, 10000000, 12, false, 333330, 66666, 5000000},
        {"with sound only the main header", false, true, 5, 10, 333333, 10000000, 290, false, 333333,
         10000000, 33333},
        {"time lapse with sound", true, true, 5, 60, 333333, 10000000, 12, false, 333333, 10000000, 5000045},
        // 600 x 10,000,000 is past 32 bits.
        {"ten minutes", false, false, 5, 600, 333333, 10000000, 18000, false, 333333, 10000000, 33333},
        {"no frames", false, false, 5, 1, 333333, 10000000, 0, true, 0, 0, 0},
        {"rate 0", false, true, 5, 1, 333333, 0, 30, true, 0, 0, 0},
        {"scale 0", false, true, 5, 1, 0, 10000000, 30, true, 0, 0, 0},
        {"interval 0", true, false, 0, 60, 333333, 10000000, 12, true, 0, 0, 0},
        {"stopped at once", false, false, 5, 0, 333333, 10000000, 3, true, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a file of its own, so no case sees the bytes another one has patched.
        const std::filesystem::path path = mFolder.Path() / ("patch" + std::to_string(n++) + ".avi");
        const std::vector<std::uint8_t> original = AviStart(33333, c.scale, c.rate, c.length);
        TestFolder::WriteBytes(path, std::string(original.begin(), original.end()));
        mDialog->m_capturedMovie.m_path = path.wstring();
        mDialog->m_capturedMovie.m_isTimeLapse = c.timeLapse;
        mDialog->m_capturedMovie.m_hasSound = c.sound;
        mDialog->m_captureInterval = c.interval;
        // The path, both flags and the interval must be set before this call, since only the
        // seconds are passed in. The interval counts for time lapse alone.
        mDialog->PatchAVIHeader(c.seconds);

        const std::string after = TestFolder::ReadBytes(path);
        ASSERT_EQ(original.size(), after.size());
        // The expectation starts from the original bytes and changes three fields at most.
        // Equality therefore also proves that the filler, the tags and the frame count were not
        // touched, and for the unchanged cases that the main header was not written either.
        std::vector<std::uint8_t> expected = original;
        if (!c.unchanged)
        {
            PutU32(expected, 32, c.microseconds);
            PutU32(expected, 128, c.newScale);
            PutU32(expected, 132, c.newRate);
        }
        EXPECT_EQ(std::string(expected.begin(), expected.end()), after)
            << GetU32(after, 32) << " " << GetU32(after, 128) << " " << GetU32(after, 132);
    }
}

TEST_F(VideoCaptureRunTest, FilesOfAnotherLayoutAreLeftAlone)
{
    Open();
    // This header with 10 seconds and no sound is the first case of the patch test, which does get
    // patched. Each variant below differs from it in one respect, so that difference alone must
    // stop the patch.
    std::vector<std::uint8_t> riff = AviStart(33333, 333333, 10000000, 290);
    std::vector<std::uint8_t> wave = riff;
    PutTag(wave, 8, "WAVE");
    std::vector<std::uint8_t> audioFirst = riff;
    PutTag(audioFirst, 108, "auds");
    std::vector<std::uint8_t> movedHeader = riff;
    PutTag(movedHeader, 100, "JUNK");
    // Ends at byte 140, just where the frame count would begin. Scale and rate are still there,
    // but without the count no new scale can be worked out.
    const std::vector<std::uint8_t> shortFile(riff.begin(), riff.begin() + 140);
    int n = 0;
    for (const auto& bytes : {wave, audioFirst, movedHeader, shortFile})
    {
        const std::filesystem::path path = mFolder.Path() / ("other" + std::to_string(n++) + ".avi");
        const std::string original(bytes.begin(), bytes.end());
        TestFolder::WriteBytes(path, original);
        mDialog->m_capturedMovie.m_path = path.wstring();
        mDialog->m_capturedMovie.m_hasSound = false;
        mDialog->PatchAVIHeader(10);
        // The counter has already moved on when it is printed, so a failure shows 1 for the first
        // variant.
        EXPECT_EQ(original, TestFolder::ReadBytes(path)) << n;
    }
    // A file that is not there, and a folder: nothing happens.
    mDialog->m_capturedMovie.m_path = mFolder.Wide("missing.avi");
    mDialog->PatchAVIHeader(10);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "missing.avi"));
    mDialog->m_capturedMovie.m_path = mFolder.Path().wstring();
    // Nothing is compared after this call. The test passes if the patch returns from a path that
    // is a folder.
    mDialog->PatchAVIHeader(10);
}

TEST_F(VideoCaptureRunTest, APatchedMovieOpensWithThePatchedTiming)
{
    Open();
    MovieSpec spec;
    // As written, the movie lasts 30 / 25 = 1.2 s. The patch below has to stretch it to 6 s, so a
    // header left alone could not pass.
    spec.frames = 30;
    spec.rate = 25;
    const std::wstring path = mFolder.Wide("written.avi");
    ASSERT_TRUE(MovieFixtures::WriteMovie(mFolder.Narrow("written.avi"), spec));
    mDialog->m_capturedMovie.m_path = path;
    mDialog->m_capturedMovie.m_hasSound = false;
    mDialog->m_capturedMovie.m_isTimeLapse = false;
    // 30 frames over 6 s: 5 frames a second.
    mDialog->PatchAVIHeader(6);
    const std::string bytes = TestFolder::ReadBytes(std::filesystem::path(path));
    // 6 s / 30 frames = 0.2 s, which is 200,000 microseconds. The checks after it read the same
    // timing through the movie layer: the frame count must stay, and the second frame must start
    // at 0.2 s.
    EXPECT_EQ(200000u, GetU32(bytes, 32));
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    ASSERT_EQ(30u, movie->GetFrameStarts().size());
    EXPECT_DOUBLE_EQ(6.0, double(movie->GetDuration()) / movie->GetTimeScale());
    EXPECT_DOUBLE_EQ(0.2, double(movie->GetFrameStarts()[1]) / movie->GetTimeScale());
}

// --- Cutting back ---

TEST_F(VideoCaptureRunTest, TheCutCopiesPicturesAndSoundBeforeTheWholeSeconds)
{
    Open();
    MovieSpec spec;
    // 60 frames at 20 a second make 3 s, one more than is kept. Frames 0 to 39 start before the 2
    // s mark, and frame 40 starts exactly on it and is left out, which gives the 40 expected
    // below.
    spec.frames = 60;
    spec.rate = 20;
    spec.soundRate = 8000;
    const std::wstring path = mFolder.Wide("long.avi");
    ASSERT_TRUE(MovieFixtures::WriteMovie(mFolder.Narrow("long.avi"), spec));
    mDialog->m_capturedMovie.m_path = path;
    mDialog->TrimCapturedMovie(2);

    const std::wstring trimmed = mDialog->GetCapturedMovie().m_path;
    // The cut is written to a new file in the capture folder and the captured movie's path moves
    // to it. Code that needs the original recording has to keep that path beforehand, as the
    // ten-second test does.
    EXPECT_NE(path, trimmed);
    EXPECT_EQ(CaptureFolder(), GFileRef(trimmed, 0).GetFolderPath());
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(trimmed, &movie));
    EXPECT_EQ(40u, movie->GetFrameStarts().size());
    EXPECT_TRUE(movie->HasSound());
    EXPECT_LE(double(movie->GetDuration()) / movie->GetTimeScale(), 2.0);
    // The copy is not listed for deletion: the page holds it.
    EXPECT_TRUE(mDialog->GetCapturedFiles().empty());

    // A file the movie layer cannot open is used as recorded.
    const std::wstring broken = mFolder.Wide("broken.avi");
    TestFolder::WriteBytes(mFolder.Path() / "broken.avi", "RIFF....AVI nothing more");
    mDialog->m_capturedMovie.m_path = broken;
    mDialog->TrimCapturedMovie(2);
    EXPECT_EQ(broken, mDialog->GetCapturedMovie().m_path);
}

TEST_F(VideoCaptureRunTest, ACopyThatCannotBeWrittenLeavesNoFileAndThePathAsItWas)
{
    Open();
    MovieSpec spec;
    const std::wstring path = mFolder.Wide("movie.avi");
    ASSERT_TRUE(MovieFixtures::WriteMovie(mFolder.Narrow("movie.avi"), spec));
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(path, &movie));
    // An existing destination is never overwritten.
    TestFolder::WriteBytes(mFolder.Path() / "taken.avi", "mine");
    // The end is given in the movie's own time units, so passing the time scale means one second.
    // The result is 0 on success and anything else on failure.
    EXPECT_NE(0, movie->CopyBeginningTo(movie->GetTimeScale(), mFolder.Wide("taken.avi")));
    EXPECT_EQ("mine", TestFolder::ReadBytes(mFolder.Path() / "taken.avi"));
    // No room in the folder: nothing is left behind.
    EXPECT_NE(0, movie->CopyBeginningTo(movie->GetTimeScale(), mFolder.Wide("no/such/folder.avi")));
    // Nothing before the end: no movie is made.
    EXPECT_NE(0, movie->CopyBeginningTo(0, mFolder.Wide("empty.avi")));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "empty.avi"));
    // The same movie object and the same length now succeed. That shows the refusals above came
    // from the destination or the zero length, and that they left the open movie usable.
    EXPECT_EQ(0, movie->CopyBeginningTo(movie->GetTimeScale(), mFolder.Wide("copy.avi")));
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() / "copy.avi"));
}

// --- The run ---

TEST_F(VideoCaptureRunTest, ATenSecondCaptureWithWhiteFramesAsksForMoreAndEndsOnThePageCutBack)
{
    // The fake camera must be registered before OpenEngine looks for it by name.
    ScopedCaptureDevices devices({mCamera});
    Open();
    OpenEngine();
    mDialog->m_removeWhiteFrames = true;
    mDialog->m_recordSound = false;
    mDialog->m_duration = 10;
    // The two latencies give the offset 0.75 - 0.25 = 0.5 s that the last line expects. The movie
    // itself gets 0, because no collection is started with this capture.
    mDialog->m_cameraLatency = 0.25;
    mDialog->m_dataSourceLatency = 0.75;
    mDialog->SetState(kCaptureReadyMovie);
    // Cleared here so that the check near the end can only be met by the movie having been put on
    // the page.
    Brain().GetDocument()->SetModified(false);

    mDialog->OnStartStopCaptureButton();
    ASSERT_EQ(kCaptureMovieRunning, mDialog->GetState());
    EXPECT_TRUE(mWindow.viewer->m_capturing);
    ASSERT_EQ(1u, mDialog->GetCapturedFiles().size());
    const std::wstring recorded = mDialog->GetCapturedFiles()[0].GetPath();
    EXPECT_EQ(CaptureFolder(), GFileRef(recorded, 0).GetFolderPath());
    EXPECT_FALSE(mDialog->GetCapturedMovie().m_hasSound);
    mCamera->Allow(30);
    // The test waits until all 30 frames have been delivered before it moves the clock. Otherwise
    // the capture could end with fewer frames, or none to patch.
    ASSERT_TRUE(mCamera->WaitDelivered(30));

    // 10,100 ms are asked for.
    VideoCapture* engine = mDialog->GetCaptureEngine();
    // The fake clock stops one millisecond short of 10,000 + 100, and the timer is called by hand.
    // The capture must still run here and end one millisecond later, which pins down the length
    // asked for, including the extra 100 ms for white frames.
    mClock.Advance(10099);
    engine->OnTimer(VideoCapture::kDurationTimer);
    EXPECT_EQ(kCaptureMovieRunning, mDialog->GetState());
    mClock.Advance(1);
    engine->OnTimer(VideoCapture::kDurationTimer);
    EXPECT_EQ(kCaptureReadyMovie, mDialog->GetState());
    EXPECT_FALSE(mWindow.viewer->m_capturing);

    // Patched to the ten seconds, then copied into a second file.
    const std::string bytes = TestFolder::ReadBytes(std::filesystem::path(recorded));
    // The frame count is read from the file instead of being assumed. With 30 frames the scale
    // would be 100,000,000 / 30 = 3,333,333. The seconds are the ten the user asked for, not the
    // 10.1 that were recorded.
    EXPECT_EQ(10u * 10000000u / GetU32(bytes, 140), GetU32(bytes, 128));
    const SCapturedMovie& captured = mDialog->GetCapturedMovie();
    EXPECT_NE(recorded, captured.m_path);
    EXPECT_EQ(CaptureFolder(), GFileRef(captured.m_path, 0).GetFolderPath());
    std::unique_ptr<PlatformMovie> movie;
    ASSERT_EQ(0, PlatformMovie::Open(captured.m_path, &movie));
    EXPECT_LE(double(movie->GetDuration()) / movie->GetTimeScale(), 10.0);

    // The page has the cut-back movie, without data set or offset.
    const auto movies = MoviesOnPage();
    ASSERT_EQ(1u, movies.size());
    EXPECT_EQ(captured.m_path, movies[0]->GetAbsolutePath());
    EXPECT_EQ(0, movies[0]->GetMovieDataSetID());
    EXPECT_EQ(0.0, movies[0]->GetTimeOffset());
    EXPECT_TRUE(Brain().GetDocument()->IsModified());
    EXPECT_DOUBLE_EQ(0.5, mDialog->GetSyncOffset());
}

TEST_F(VideoCaptureRunTest, ALengthBeyondTheEnginesCountIsTheLongestItCounts)
{
    ScopedCaptureDevices devices({mCamera});
    Open();
    OpenEngine();
    mDialog->m_removeWhiteFrames = false;
    mDialog->m_recordSound = false;
    mDialog->m_duration = 1200;
    mDialog->m_durationUnits = 3; // hours
    mDialog->SetState(kCaptureReadyMovie);
    mDialog->OnStartStopCaptureButton();
    ASSERT_EQ(kCaptureMovieRunning, mDialog->GetState());
    // 1,200 hours of milliseconds do not fit the engine's 32 bits: cut to
    // them, the capture would end after about seven hours.
    mClock.Advance(25032705);
    mDialog->GetCaptureEngine()->OnTimer(VideoCapture::kDurationTimer);
    EXPECT_EQ(kCaptureMovieRunning, mDialog->GetState());
    mDialog->StopAndReset();
}

TEST_F(VideoCaptureRunTest, AStoppedCaptureIsPatchedWithItsWholeSecondsAndWithoutAPageNothingIsAdded)
{
    Open();
    const std::filesystem::path path = mFolder.Path() / "stopped.avi";
    const std::vector<std::uint8_t> start = AviStart(33333, 333333, 10000000, 90);
    TestFolder::WriteBytes(path, std::string(start.begin(), start.end()));
    mDialog->m_capturedMovie.m_hasSound = false;
    mDialog->m_duration = 10;
    // CaptureDone leads from a running state to the ready state of the same kind. The test calls
    // it directly with a hand-made result, so no camera or engine is needed.
    mDialog->SetState(kCaptureMovieRunning);

    VideoCaptureResult result;
    result.m_path = path.wstring();
    // The times lie near the top of the 32-bit range, where a signed reading would be negative.
    // They are 2,999 ms apart, which counts as 2 whole seconds, not 3.
    result.m_startTime = 0xFFFFF000u;
    result.m_stopTime = 0xFFFFF000u + 2999;
    result.m_stopReason = VideoCaptureResult::kStopRequested;
    mDialog->CaptureDone(result);
    // 2 s over 90 frames.
    EXPECT_EQ(2u * 10000000u / 90u, GetU32(TestFolder::ReadBytes(path), 128));
    EXPECT_EQ(kCaptureReadyMovie, mDialog->GetState());
    EXPECT_EQ(1u, MoviesOnPage().size());
    EXPECT_EQ(path.wstring(), MoviesOnPage()[0]->GetAbsolutePath());

    // A time-lapse capture that reached its length: the dialog's own
    // duration counts, and without a current page nothing is added.
    TestFolder::WriteBytes(path, std::string(start.begin(), start.end()));
    mDialog->m_capturedMovie.m_isTimeLapse = true;
    mDialog->m_captureInterval = 1;
    mDialog->SetState(kCaptureTimeLapseRunning);
    // Removing the document's children takes away its pages, and with them the current page that a
    // movie would be added to.
    Brain().GetDocument()->DeleteAllChildren();
    ASSERT_EQ(nullptr, Brain().GetCurrentPage());
    result.m_stopReason = VideoCaptureResult::kDurationReached;
    mDialog->CaptureDone(result);
    // Rate 333,333 x 1 / 1 s; scale 10 s x rate / 90.
    EXPECT_EQ(333333u, GetU32(TestFolder::ReadBytes(path), 132));
    // 10 x 333,333 / 90 = 37,037. The result still carries times only 2,999 ms apart, which would
    // give 7,407, so this proves that the dialog's duration is used once the full length was
    // reached.
    EXPECT_EQ(10u * 333333u / 90u, GetU32(TestFolder::ReadBytes(path), 128));
    EXPECT_EQ(kCaptureReadyTimeLapse, mDialog->GetState());
    EXPECT_EQ(0, Brain().GetDocument()->GetChildCount());
}

TEST_F(VideoCaptureRunTest, ASynchronisedCaptureStartsTheCollectionAndLinksItsDataSet)
{
    ScopedCaptureDevices devices({mCamera});
    Open(true);
    OpenEngine();
    CollectingController& controller = *mFactory.made;
    GCollectionRecord* record = controller.GetCollectionRecord(true);
    // The collection's 30 s and the dialog's 5 s differ on purpose: the engine is asked for the
    // first, while the patch counts the second.
    record->SetDuration(30);
    mDialog->m_startsCollection = true;
    mDialog->m_recordSound = false;
    mDialog->m_duration = 5;
    mDialog->m_cameraLatency = 0.25;
    mDialog->m_dataSourceLatency = 1.0;
    mDialog->SetState(kCaptureReadyMovie);

    // Not plain time based: nothing starts.
    {
        ScopedMessageBoxLog boxes;
        for (int variant = 0; variant < 3; ++variant)
        {
            // Each round breaks one condition and restores the others: another collect mode, then
            // a trigger, then repeat. Any one of them is enough to refuse the start.
            record->SetCollectMode(variant == 0 ? 1 : 0);
            record->SetTriggerEnabled(variant == 1);
            record->SetRepeat(variant == 2);
            mDialog->OnStartStopCaptureButton();
            EXPECT_EQ(kCaptureReadyMovie, mDialog->GetState()) << variant;
        }
        EXPECT_EQ(std::vector<std::wstring>(3, Key(L"ZUZI_VIDEOCAPTURE_DATACOLLECTION_ERROR")),
                  boxes.Texts());
        // The refusal has to come before any side effect, so no collection was started and no file
        // was listed.
        EXPECT_TRUE(controller.messages.empty());
        EXPECT_TRUE(mDialog->GetCapturedFiles().empty());
    }
    record->SetCollectMode(0);
    record->SetTriggerEnabled(false);
    record->SetRepeat(false);

    mDialog->OnStartStopCaptureButton();
    ASSERT_EQ(kCaptureMovieRunning, mDialog->GetState());
    EXPECT_EQ(std::vector<int>{269}, controller.messages);
    GDataSet* latest = controller.GetLatestDataSetPtr();
    ASSERT_NE(nullptr, latest);
    // The link to the data set is already made when the capture starts, not when it ends.
    EXPECT_EQ(latest->GetID(), mDialog->GetCapturedMovie().m_dataSetID);
    mCamera->Allow(10);
    ASSERT_TRUE(mCamera->WaitDelivered(10));

    // The collection's 30 s are asked for; its end is the dialog's duration.
    VideoCapture* engine = mDialog->GetCaptureEngine();
    mClock.Advance(29999);
    engine->OnTimer(VideoCapture::kDurationTimer);
    EXPECT_EQ(kCaptureMovieRunning, mDialog->GetState());
    mClock.Advance(1);
    engine->OnTimer(VideoCapture::kDurationTimer);
    ASSERT_EQ(kCaptureReadyMovie, mDialog->GetState());
    const std::string bytes =
        TestFolder::ReadBytes(std::filesystem::path(mDialog->GetCapturedMovie().m_path));
    // With the ten frames delivered, 5 x 10,000,000 / 10 would give a scale of 5,000,000. The
    // collection's 30 s would give six times as much.
    EXPECT_EQ(5u * 10000000u / GetU32(bytes, 140), GetU32(bytes, 128));

    auto movies = MoviesOnPage();
    ASSERT_EQ(1u, movies.size());
    EXPECT_EQ(latest->GetID(), movies[0]->GetMovieDataSetID());
    // The data source's latency less the camera's: 1.0 - 0.25 = 0.75 s.
    EXPECT_DOUBLE_EQ(0.75, movies[0]->GetTimeOffset());

    // The stored synchronisation wins; a user's stop stops the collection.
    Brain().GetPreferences()->mVideoCaptureUseSync = true;
    Brain().GetPreferences()->mVideoCaptureSync = -0.5;
    mDialog->OnStartStopCaptureButton();
    ASSERT_EQ(kCaptureMovieRunning, mDialog->GetState());
    mCamera->Allow(5);
    // The camera counts its deliveries over the whole test, so the five new frames bring the total
    // to 15.
    ASSERT_TRUE(mCamera->WaitDelivered(15));
    mClock.Advance(1000);
    mDialog->OnStartStopCaptureButton();
    EXPECT_EQ(kCaptureReadyMovie, mDialog->GetState());
    // The second 269 belongs to the second start, and the 270 to the user's stop. The first
    // capture ran to its full length and sent no 270.
    EXPECT_EQ((std::vector<int>{269, 269, 270}), controller.messages);
    movies = MoviesOnPage();
    ASSERT_EQ(2u, movies.size());
    EXPECT_DOUBLE_EQ(-0.5, movies[1]->GetTimeOffset());

    // A collection that does not start, with no sensors: the movie is made
    // alone and keeps the earlier data set.
    controller.startAnswer = -1;
    mDialog->OnStartStopCaptureButton();
    EXPECT_EQ(kCaptureMovieRunning, mDialog->GetState());
    EXPECT_EQ(latest->GetID(), mDialog->GetCapturedMovie().m_dataSetID);
    // Ends the capture that is still running before the fake devices and the brain go away.
    mDialog->StopAndReset();
}

TEST_F(VideoCaptureRunTest, RefusedStartsTellTheUser)
{
    ScopedCaptureDevices devices({mCamera});
    Open();
    // The dialog is ready by its state alone, since OpenEngine has not been called yet. Both the
    // movie start and the time-lapse start must then give the same message and stay ready.
    mDialog->SetState(kCaptureReadyMovie);
    ScopedMessageBoxLog boxes;
    // No engine open.
    mDialog->OnStartStopCaptureButton();
    mDialog->m_timeLapse = true;
    mDialog->SetState(kCaptureReadyTimeLapse);
    mDialog->OnStartStopCaptureButton();
    EXPECT_EQ(std::vector<std::wstring>(2, Key(L"ZUZI_VIDEO_CAPTURE_TROUBLE_STARTINGMOVIE")), boxes.Texts());
    EXPECT_EQ(kCaptureReadyTimeLapse, mDialog->GetState());
    boxes.Clear();

    // During a replay a synchronised start is refused; an unsynchronised
    // one is not.
    OpenEngine();
    GReplayWindow* replay = Brain().GetReplayWindow();
    ASSERT_NE(nullptr, replay);
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
    GColumn* time = run->CreateColumn(Key(L"ZUZI_TIME"));
    time->SetUnits(L"s");
    GColumn* position = run->CreateColumn(L"Position");
    // The replay needs a data set with a time column and some rows. Three points from 0 to 2 s are
    // enough for it to start.
    for (double t : {0.0, 1.0, 2.0})
    {
        time->AppendValue(t);
        position->AppendValue(t);
    }
    replay->StartReplay(GReplayWindow::MakeReplayRequest(run->GetID(), 1.0, false));
    // A replay source shows that the replay is really under way. Without this check the refusal
    // below could have some other cause.
    ASSERT_NE(nullptr, replay->GetReplaySource());
    mDialog->m_startsCollection = true;
    mDialog->OnStartStopCaptureButton();
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_VIDEO_CAPTURE_NOT_DURING_REPLAY")}, boxes.Texts());
    EXPECT_EQ(kCaptureReadyTimeLapse, mDialog->GetState());
    replay->StopReplay(true);

    // A time-lapse start with the engine: the sound flag keeps its value.
    boxes.Clear();
    mDialog->m_startsCollection = false;
    // Set to true beforehand, because a time-lapse start does not write this flag and a leftover
    // value is the only way to see that.
    mDialog->m_capturedMovie.m_hasSound = true;
    mDialog->OnStartStopCaptureButton();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(kCaptureTimeLapseRunning, mDialog->GetState());
    EXPECT_TRUE(mDialog->GetCapturedMovie().m_isTimeLapse);
    EXPECT_TRUE(mDialog->GetCapturedMovie().m_hasSound);
    // The viewer is marked as capturing for a movie but not for time lapse.
    EXPECT_FALSE(mWindow.viewer->m_capturing);
    mDialog->OnStartStopCaptureButton();
    EXPECT_EQ(kCaptureReadyTimeLapse, mDialog->GetState());
    // The engine refuses the start: its reason is shown, the state stays
    // ready and the file is not listed.
    boxes.Clear();
    // Earlier starts in this test have already listed files, so the refused start is measured
    // against the count just before it.
    const std::size_t listed = mDialog->GetCapturedFiles().size();
    // With the preview stopped, the engine is open but cannot start a capture. It answers with
    // E_FAIL, whose text must appear on the second line of the message.
    ASSERT_EQ(S_OK, mDialog->GetCaptureEngine()->StopPreview());
    mDialog->m_timeLapse = false;
    mDialog->SetState(kCaptureReadyMovie);
    mDialog->OnStartStopCaptureButton();
    std::wstring reason;
    VideoCapture::GetErrorText(E_FAIL, &reason);
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_VIDEOCAPTURE_ERROR_START_CAPTURE") + L"\n" + reason},
              boxes.Texts());
    EXPECT_EQ(kCaptureReadyMovie, mDialog->GetState());
    EXPECT_EQ(listed, mDialog->GetCapturedFiles().size());
}

// --- Photos ---

TEST_F(VideoCaptureRunTest, PhotosGoOnThePageAsTheModeAsks)
{
    Open();
    QImage frame(64, 48, QImage::Format_RGB888);
    frame.fill(Qt::gray);

    // Movie mode: the options' kind, no arranging.
    mOptions.m_takePhotoAnalysisType = 0;
    Brain().GetDocument()->SetModified(false);
    // Pending messages are kept in a static list. Clearing it first makes the count of arrange
    // requests start at zero.
    GMessenger::ClearPendingMessages();
    EXPECT_TRUE(mDialog->SaveAndInsertPhoto(&frame));
    auto pictures = PicturesOnPage();
    ASSERT_EQ(1u, pictures.size());
    EXPECT_EQ(0, pictures[0]->GetVAType());
    EXPECT_EQ(CaptureFolder() + Key(L"ZUZI_VIDEO_CAPTURE_GRAB_IMAGE") + L".jpg",
              pictures[0]->GetAbsolutePath());
    EXPECT_TRUE(Brain().GetDocument()->IsModified());
    auto arrangeRequests = []
    {
        int count = 0;
        // Looks through the queued messages without sending them. Message 439 is the request to
        // arrange the page, and each match adds one.
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            count += record.message == 439;
        return count;
    };
    EXPECT_EQ(0, arrangeRequests());
    EXPECT_EQ(0, mDialog->closed);

    // Gel-photo mode with both boxes ticked: a gel picture, the page
    // arranged, the window closed and idle.
    mDialog->SetWindowMode(1);
    mDialog->m_autoArrange = true;
    mDialog->m_closeWindow = true;
    // The state is set to ready so that reaching kCaptureIdle afterwards can only come from
    // closing the window.
    mDialog->SetState(kCaptureReadyMovie);
    EXPECT_TRUE(mDialog->SaveAndInsertPhoto(&frame));
    pictures = PicturesOnPage();
    ASSERT_EQ(2u, pictures.size());
    // The options still ask for type 0, so the 1 comes from the gel-photo mode, which overrides
    // them.
    EXPECT_EQ(1, pictures[1]->GetVAType());
    EXPECT_EQ(CaptureFolder() + Key(L"ZUZI_VIDEO_CAPTURE_GRAB_IMAGE") + L"1.jpg",
              pictures[1]->GetAbsolutePath());
    EXPECT_EQ(1, arrangeRequests());
    EXPECT_EQ(1, mDialog->closed);
    EXPECT_EQ(kCaptureIdle, mDialog->GetState());
    // Empties the static list again so that the arrange request does not outlive this test.
    GMessenger::ClearPendingMessages();
}

TEST_F(VideoCaptureRunTest, APhotoThatCannotBeWrittenIsReportedAndNotInserted)
{
    Open();
    // A frame the window could not grab cannot be written.
    const QImage nothing;
    Brain().GetDocument()->SetModified(false);
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(mDialog->SaveAndInsertPhoto(&nothing));
    EXPECT_TRUE(PicturesOnPage().empty());
    ASSERT_EQ(1u, boxes.Texts().size());
    const std::wstring path = CaptureFolder() + Key(L"ZUZI_VIDEO_CAPTURE_GRAB_IMAGE") + L".jpg";
    // Only the quoted path is looked for, so the wording around it may change freely.
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"\"" + path + L"\"")) << boxes.Texts()[0];
    // The document counts as modified even though no picture was inserted, so this flag does not
    // tell whether a photo reached the page. The return value does.
    EXPECT_TRUE(Brain().GetDocument()->IsModified());
}

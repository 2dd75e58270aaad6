// The capture window over the fake camera and sound inputs, as the user
// meets it: opened by Analyze > Video Capture and the gel-photo command,
// its camera set-up (choices, picture and window size, frame rate and
// compressor, failures and cancels), its layout in each mode, hiding by the
// close box and Escape and showing again, "Take Photo", its buttons, and the
// capture utility window's own rules (no disabling, message 360).
#include "BrainFixture.h"
#include "CWinMainFrame.h"
#include "CWinVideoCaptureDlg.h"
#include "CWinVideoViewer.h"
#include "DialogDoubles.h"
#include "FakeCaptureDevices.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogsCapture.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMainWindow.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GVideoCaptureDlg.h"
#include "GVideoCaptureWindow.h"
#include "GPage.h"
#include "GUIQuickTimeMovie.h"
#include "GUIQuickTimePicture.h"
#include "ModalDialogs.h"
#include "SSelectNamesDlgData.h"
#include "SVideoCaptureOptions.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
using Dlg = GVideoCaptureDlg;
// REFERENCE_TIME counts units of 100 nanoseconds, so one second is 10,000,000 and a thirtieth of
// it is 333333, rounded down. The frame rate tests read this back as 30.
constexpr REFERENCE_TIME kPeriod30 = 333333;
constexpr int kVideoCaptureCommand = 3118;
constexpr int kGelPhotoCommand = 5594;

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Each size becomes one YUY2 format at 30 frames a second. An empty list gives a camera that
// offers no format at all, which the resolution failure case relies on.
std::shared_ptr<FakeCamera> Camera(const wchar_t* name, std::vector<std::pair<int, int>> sizes,
                                   int frames = 0)
{
    std::vector<CameraFormat> formats;
    for (const auto& [width, height] : sizes)
        formats.push_back({MEDIASUBTYPE_YUY2, width, height, kPeriod30});
    return std::make_shared<FakeCamera>(name, formats, frames);
}

std::shared_ptr<FakeSoundInput> Microphone(const wchar_t* name)
{
    return std::make_shared<FakeSoundInput>(name, 0);
}

// Runs the event loop by hand until the condition holds, or gives up with false after 10 seconds.
// The condition is tested first, so one that already holds returns at once without handling any
// events. The steady clock keeps the limit independent of changes to the system time.
template <class Condition> bool PumpUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Work queued for this thread runs only while events are processed, so a plain sleep would
        // leave conditions that depend on it false. The short sleep afterwards gives the capture
        // threads time to run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// With DUNMAR_RENDER_FOLDER set, the window's picture goes there.
void Render(QWidget* window, const char* name)
{
    // Without the variable nothing is drawn or written. The result of the save is ignored, so a
    // folder that does not exist does not fail a test; the suffix of the name picks the image
    // format.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/") + QString::fromLatin1(name));
}

// The questions of the camera, size and sound choice, and the answers: the
// index chosen for each in turn (the last one for the rest), or cancel (-1).
struct Questions
{
    // Copies taken before the answer is filled in, so they show what the caller asked and not what
    // was chosen.
    std::vector<SSelectNamesDlgData> asked;
    // Must hold at least one entry, because the last one is reused when there are more questions
    // than answers.
    std::vector<int> answers = {0};
};

// The lambda keeps the bare pointer, so the Questions object must outlive the returned double.
// Tests may assign new contents to that object between clicks, but must not replace it by another
// one.
ScopedDialogDouble<bool, SSelectNamesDlgData*> Answering(Questions* questions)
{
    return ScopedDialogDouble<bool, SSelectNamesDlgData*>(
        &GDialogs::DoSelectNamesDlg,
        [questions](SSelectNamesDlgData* data)
        {
            // Read before the push, so it is the index of the question being asked now.
            const std::size_t n = questions->asked.size();
            questions->asked.push_back(*data);
            // With answers {1, 1, -1} the first two questions get index 1 and the third is
            // cancelled. With {1} the index is held at 0, so any number of questions is answered
            // with 1.
            const int answer = questions->answers[std::min(n, questions->answers.size() - 1)];
            if (answer < 0)
                return false;
            // The choice goes back in the same field that carries the preselection. A cancel
            // returns earlier and leaves the field untouched.
            data->preselected = {answer};
            return true;
        });
}

class VideoCaptureWindowTest : public BrainFixture
{
protected:
    ~VideoCaptureWindowTest() override
    {
        // The window's engine holds the fake devices: it goes first.
        DeleteBrain();
    }

    GMainWindow* Model() { return Brain().GetMainWindow(); }
    SVideoCaptureOptions& Preferred() { return Brain().GetPreferences()->mVideoCaptureOptions; }

    // The menu command, as the user chooses it; the capture window.
    GVideoCaptureWindow* Command(int command)
    {
        // The result is not needed; the call is made so that the brain is there before the frame
        // receives the command.
        Brain();
        // An ASSERT cannot be used in a function that returns a value, so a refused command is
        // only recorded here. Callers check the returned window for null themselves.
        EXPECT_TRUE(mFrame->OnCommand(command));
        return Model()->GetVideoCaptureWindow();
    }
    // Gives null both for a missing window and for a platform window of another type, so callers
    // need a single null check.
    static CWinVideoCaptureDlg* Platform(GVideoCaptureWindow* window)
    {
        return window ? dynamic_cast<CWinVideoCaptureDlg*>(window->GetPlatformWindow()) : nullptr;
    }
    static QWidget* Control(CWinVideoCaptureDlg* window, int id) { return window->GetDlgItem(id); }
    // The geometry is relative to the parent widget, so the places can be compared with the
    // layout's own numbers wherever the window stands on the screen. The id must belong to an
    // existing control.
    static QRect Place(CWinVideoCaptureDlg* window, int id) { return window->GetDlgItem(id)->geometry(); }
    static std::wstring Status(CWinVideoCaptureDlg* window)
    {
        return qobject_cast<QLabel*>(Control(window, Dlg::kStatusTextID))->text().toStdWString();
    }
    // Qt ignores click() on a disabled button, so a test that goes through here also depends on
    // the button being enabled.
    static void Click(CWinVideoCaptureDlg* window, int id)
    {
        qobject_cast<QAbstractButton*>(Control(window, id))->click();
    }
    static std::wstring Compressor(GVideoCaptureDlg* dialog)
    {
        std::wstring name;
        dialog->GetDeviceSettings()->GetVideoCompressor(&name);
        return name;
    }
};
} // namespace

// --- Reaching the window ---

TEST_F(VideoCaptureWindowTest, TheCameraCommandsOpenTheWindowWithTheLivePictureInEachMode)
{
    auto camera = Camera(L"Cam", {{320, 240}}, 60);
    ScopedCaptureDevices devices({camera});
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    CWinVideoCaptureDlg* platform = Platform(window);
    ASSERT_NE(nullptr, platform);
    GVideoCaptureDlg* dialog = window->GetVideoCaptureDlg();
    ASSERT_EQ(platform->GetVideoCaptureDlg(), dialog);
    EXPECT_TRUE(platform->isVisible());
    // Mode 0 is the movie mode and mode 1, further down, the gel photo mode.
    EXPECT_EQ(0, dialog->GetWindowMode());
    EXPECT_EQ(kCaptureReadyMovie, dialog->GetState());
    EXPECT_TRUE(dialog->GetCaptureEngine()->IsOpen());
    EXPECT_EQ(VideoCapture::kPreviewing, dialog->GetCaptureEngine()->GetState());
    EXPECT_TRUE(platform->GetViewer()->m_previewing);
    EXPECT_TRUE(Control(platform, Dlg::kStartStopButtonID)->isEnabled());
    EXPECT_TRUE(Control(platform, Dlg::kTakePhotoButtonID)->isEnabled());
    EXPECT_NE(std::wstring::npos, Status(platform).find(Key(L"ZUZI_VIDEOCAPTURE_STATUS_INIT")));
    // The camera's picture reaches the viewer.
    ASSERT_TRUE(PumpUntil([&] { return platform->GetViewer()->GetDrawnCount() > 0; }));
    // One more round of events lets pending painting finish before the window is grabbed.
    QCoreApplication::processEvents();
    Render(platform, "video-capture.png");

    // The gel photo: the same window, in its other mode; shown already, it
    // sets nothing up again.
    const int starts = camera->Starts();
    EXPECT_EQ(window, Command(kGelPhotoCommand));
    EXPECT_EQ(1, dialog->GetWindowMode());
    EXPECT_EQ(starts, camera->Starts());
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_WINDOWTITLE_GELPHOTO"), platform->windowTitle().toStdWString());
    // isHidden() reports the control's own hidden flag, so it tells the mode's choice apart from
    // the visibility of the whole window.
    EXPECT_TRUE(Control(platform, Dlg::kStartStopButtonID)->isHidden());
    EXPECT_FALSE(Control(platform, Dlg::kCloseWindowCheckID)->isHidden());
    EXPECT_FALSE(Control(platform, Dlg::kAutoArrangeCheckID)->isHidden());
    EXPECT_FALSE(Control(platform, Dlg::kGelPhotoGroupID)->isHidden());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(Control(platform, Dlg::kCloseWindowCheckID))->isChecked())
        << "the stored choice";
    // The full text contains a placeholder that is replaced by the length, so it would not be
    // found even if a duration were shown. The first five characters come through unchanged and
    // can be searched for.
    EXPECT_EQ(std::wstring::npos, Status(platform).find(Key(L"ZUZI_VIDEOCAPTURE_DURATION").substr(0, 5)))
        << "a photo has no duration";
    EXPECT_EQ(10, Place(platform, Dlg::kTakePhotoButtonID).top()) << "in the start button's place";
    QCoreApplication::processEvents();
    Render(platform, "gel-photo.png");

    EXPECT_EQ(window, Command(kVideoCaptureCommand));
    EXPECT_EQ(0, dialog->GetWindowMode());
    EXPECT_FALSE(Control(platform, Dlg::kStartStopButtonID)->isHidden());
    EXPECT_LT(10, Place(platform, Dlg::kTakePhotoButtonID).top());
}

// --- Setting the camera up ---

TEST_F(VideoCaptureWindowTest, TheSetUpSizesThePictureAndTheWindowToTheCamera)
{
    struct Case
    {
        int width;
        int height;
        // The picture is fitted to a width of 320. At 720 x 480 the DV rule takes the width as 480
        // * 4 / 3 = 640, which gives a height of 240; with square pixels it would be 213. A 160 x
        // 120 picture is enlarged to twice its size. For 352 x 288 the height is 288 * 320 / 352 =
        // 261.8, cut to 261.
        int displayWidth;
        int displayHeight;
        bool dv;
    };
    // The hint is 320 pixels; a DV picture is four thirds of its height wide.
    const Case cases[] = {
        {720, 480, 320, 240, true},
        {640, 480, 320, 240, false},
        {160, 120, 320, 240, false},
        {352, 288, 320, 261, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto camera = Camera(L"Cam", {{c.width, c.height}});
        ScopedCaptureDevices devices({camera});
        // The window works on this record through the pointer it is given, so the record is
        // declared before the window and outlives it.
        SVideoCaptureOptions options;
        GVideoCaptureDlg::SetDefaultOptions(options);
        CWinVideoCaptureDlg window(&options);
        window.SetUpCamera(true);
        GVideoCaptureDlg* dialog = window.GetVideoCaptureDlg();
        ASSERT_EQ(kCaptureReadyMovie, dialog->GetState());
        EXPECT_EQ(c.width, window.GetCaptureWidth());
        EXPECT_EQ(c.height, window.GetCaptureHeight());
        EXPECT_EQ(c.displayWidth, window.GetDisplayWidth());
        EXPECT_EQ(c.displayHeight, window.GetDisplayHeight());
        EXPECT_EQ(QRect(10, 10, c.displayWidth, c.displayHeight), window.GetViewer()->geometry());
        // The viewer keeps the camera's full frame size; only its place in the window is scaled.
        EXPECT_EQ(c.width, window.GetViewer()->GetFrameWidth());
        EXPECT_EQ(c.height, window.GetViewer()->GetFrameHeight());
        EXPECT_EQ(camera->Started().width, c.width);
        EXPECT_EQ(c.dv ? GVideoCaptureDlg::GetDVCompressorName() : GVideoCaptureDlg::GetMJPEGCompressorName(),
                  Compressor(dialog));
        // Starts at 0, so a rate that is not filled in fails the comparison.
        int rate = 0;
        dialog->GetDeviceSettings()->GetFrameRate(&rate);
        EXPECT_EQ(30, rate);

        const QRect button = Place(&window, Dlg::kSetUpCameraButtonID);
        // The picture area counts as at least 280 by 200 even for a smaller picture. For a display
        // of 320 x 240 the window is 320 + 70 plus a button's width across, and 240 + 100 + 45
        // plus a button's height down, but not below 300.
        const int videoWidth = std::max(280, c.displayWidth);
        const int videoHeight = std::max(200, c.displayHeight);
        EXPECT_EQ(videoWidth + button.width() + 70, window.width());
        EXPECT_EQ(std::max(300, videoHeight + 100 + 45 + button.height()), window.height());
        EXPECT_GE(window.height(), 300);
    }
}

TEST_F(VideoCaptureWindowTest, TheLowerFrameRateSwitchAndTheChoicesReachTheOptionsAndThePreferences)
{
    // Has to be set before the command opens the window, because the camera is set up, and its
    // frame rate chosen, during that command.
    SetSetting("ZUZI_VIDEOCAPTURE_LOWERFRAMERATE", "1");
    ScopedCaptureDevices devices({Camera(L"Cam", {{320, 240}, {640, 480}})},
                                 {Microphone(L"Mic"), Microphone(L"Line In")});
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    GVideoCaptureDlg* dialog = window->GetVideoCaptureDlg();
    int rate = 0;
    dialog->GetDeviceSettings()->GetFrameRate(&rate);
    // Half of the 30 frames a second that the camera offers.
    EXPECT_EQ(15, rate);

    // "Set Up Camera..." asks again: the larger size and the second input.
    Questions questions;
    // The single answer serves both questions: index 1 is 640 x 480 among the sizes and "Line In"
    // among the inputs. With one camera there is no question about which camera to use.
    questions.answers = {1};
    {
        auto answering = Answering(&questions);
        Click(Platform(window), Dlg::kSetUpCameraButtonID);
    }
    ASSERT_EQ(2u, questions.asked.size()) << "size and sound";
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_RESOLUTION"), questions.asked[0].title);
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_SOUND_SOURCE"), questions.asked[1].title);
    EXPECT_EQ(kCaptureReadyMovie, dialog->GetState());
    // The window has its own record beside the one in the preferences, and a choice must be stored
    // in both to last beyond this window.
    for (const SVideoCaptureOptions* options : {&window->GetOptions(), &Preferred()})
    {
        EXPECT_EQ(640, options->m_resWidth);
        EXPECT_EQ(480, options->m_resHeight);
        EXPECT_EQ(L"Line In", options->m_sound);
    }
    std::wstring sound;
    dialog->GetDeviceSettings()->GetAudioDevice(&sound);
    EXPECT_EQ(L"Line In", sound);
    EXPECT_TRUE(dialog->GetDeviceSettings()->m_soundAllowed);
}

TEST_F(VideoCaptureWindowTest, ASoundInputPluggedInAfterASetUpWithoutOneIsUsed)
{
    auto camera = Camera(L"Cam", {{320, 240}});
    SVideoCaptureOptions options;
    GVideoCaptureDlg::SetDefaultOptions(options);
    CWinVideoCaptureDlg window(&options);
    // Fetched once and read after both set-ups: the settings object stays the same and only its
    // contents change.
    VideoCaptureSettings* settings = window.GetVideoCaptureDlg()->GetDeviceSettings();
    {
        // The inner scope takes the first set of devices away before the second is installed. Both
        // hold the same camera, so the sound input is the only difference between the two set-ups.
        ScopedCaptureDevices devices({camera});
        window.SetUpCamera(true);
        EXPECT_FALSE(settings->m_soundAllowed);
        EXPECT_EQ(L"", options.m_sound);
    }
    ScopedCaptureDevices devices({camera}, {Microphone(L"Mic")});
    window.SetUpCamera(false);
    EXPECT_TRUE(settings->m_soundAllowed);
    // A single input is taken without a question, so no answering double is needed here.
    EXPECT_EQ(L"Mic", options.m_sound);
    std::wstring sound;
    settings->GetAudioDevice(&sound);
    EXPECT_EQ(L"Mic", sound);
}

TEST_F(VideoCaptureWindowTest, ACancelledChoiceLeavesTheRunningCameraAsItWas)
{
    auto front = Camera(L"Front", {{320, 240}});
    auto back = Camera(L"Back", {{320, 240}, {640, 480}});
    ScopedCaptureDevices devices({front, back}, {Microphone(L"Mic"), Microphone(L"Line In")});
    // The default answer 0 picks "Front" when the window opens, which makes it the running camera
    // that the cancels must leave alone.
    Questions questions;
    auto answering = Answering(&questions);
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    GVideoCaptureDlg* dialog = window->GetVideoCaptureDlg();
    ASSERT_EQ(kCaptureReadyMovie, dialog->GetState());
    const int starts = front->Starts();
    ASSERT_GT(starts, 0);

    // A cancel at each of the three questions in turn.
    for (std::vector<int> answers :
         {std::vector<int>{-1}, std::vector<int>{1, -1}, std::vector<int>{1, 1, -1}})
    {
        SCOPED_TRACE(answers.size());
        // Assigned in place, because the answering double holds the address of this object. The
        // reset also empties the list of questions from the round before.
        questions = Questions();
        questions.answers = answers;
        ScopedMessageBoxLog boxes;
        Click(Platform(window), Dlg::kSetUpCameraButtonID);
        // The last answer in each list is the cancel, so equal counts show that nothing more is
        // asked after it. The questions come in the order camera, size, sound.
        EXPECT_EQ(answers.size(), questions.asked.size());
        // A cancel is the user's own choice and not an error, so no message box may appear.
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_TRUE(dialog->GetCaptureEngine()->IsOpen());
        EXPECT_EQ(VideoCapture::kPreviewing, dialog->GetCaptureEngine()->GetState());
        EXPECT_EQ(kCaptureReadyMovie, dialog->GetState());
        EXPECT_EQ(starts, front->Starts());
        // The second and third rounds choose "Back" before they cancel, yet it must not be
        // started: the running camera is given up only once every question has been answered.
        EXPECT_EQ(0, back->Starts());
        EXPECT_EQ(320, window->GetOptions().m_resWidth);
    }
}

TEST_F(VideoCaptureWindowTest, SetUpFailuresAreShownAndLeaveTheWindowNotReady)
{
    struct Case
    {
        std::vector<std::shared_ptr<FakeCamera>> cameras;
        const wchar_t* key;
    };
    auto unplugged = Camera(L"Cam", {{320, 240}});
    unplugged->Unplug();
    // The cases fail at successive steps: no camera is found, a camera is found but has no sizes,
    // and a camera with a size cannot be started.
    const Case cases[] = {
        {{}, L"ZUZI_VIDEOCAPTURE_ERROR_FIND_CAMERA"},
        {{Camera(L"Cam", {})}, L"ZUZI_VIDEOCAPTURE_ERROR_RESOLUTION"},
        {{unplugged}, L"ZUZI_VIDEOCAPTURE_ERROR_INITCAMERA"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << GTextUtils::ConvertWideToNarrow(c.key));
        ScopedCaptureDevices devices(c.cameras);
        SVideoCaptureOptions options;
        GVideoCaptureDlg::SetDefaultOptions(options);
        CWinVideoCaptureDlg window(&options);
        ScopedMessageBoxLog boxes;
        window.SetUpCamera(true);
        ASSERT_EQ(1u, boxes.Texts().size());
        // Position 0 means that the message begins with the text for this failure; further details
        // may follow it.
        EXPECT_EQ(0u, boxes.Texts()[0].find(Key(c.key))) << GTextUtils::ConvertWideToNarrow(boxes.Texts()[0]);
        GVideoCaptureDlg* dialog = window.GetVideoCaptureDlg();
        EXPECT_EQ(kCaptureIdle, dialog->GetState());
        EXPECT_FALSE(dialog->GetCaptureEngine()->IsOpen());
        EXPECT_NE(std::wstring::npos, Status(&window).find(Key(L"ZUZI_VIDEOCAPTURE_STATUS_PLEASE_INIT")));
        // Set-up stays available so that the user can try again, while recording is refused
        // without a camera.
        EXPECT_TRUE(Control(&window, Dlg::kSetUpCameraButtonID)->isEnabled());
        EXPECT_FALSE(Control(&window, Dlg::kStartStopButtonID)->isEnabled());
    }
}

// --- Layout ---

TEST_F(VideoCaptureWindowTest, TheControlsArePlacedAroundThePictureForEachMode)
{
    ScopedCaptureDevices devices({Camera(L"Cam", {{640, 480}})});
    SVideoCaptureOptions options;
    GVideoCaptureDlg::SetDefaultOptions(options);
    CWinVideoCaptureDlg window(&options);
    window.SetUpCamera(true);
    const QRect button = Place(&window, Dlg::kSetUpCameraButtonID);
    const int bw = button.width();
    const int bh = button.height();
    const int width = 320 + bw + 70;
    // This comes to 320 + 35 = 355 whatever the button's width, because the window's width already
    // contains it.
    const int x = width - bw - 35;
    ASSERT_EQ(width, window.width());

    // Movie mode: start, photo, then options, set-up and help.
    EXPECT_EQ(QRect(x, 10, bw, bh), Place(&window, Dlg::kStartStopButtonID));
    EXPECT_EQ(QRect(x, 10 + bh + 7, bw, bh), Place(&window, Dlg::kTakePhotoButtonID));
    // Buttons within a group are 7 apart and the groups 15. With a button height of 25, start is
    // at 10, photo at 42, options at 82, set-up at 114 and help at 146.
    const int options0 = 10 + 2 * bh + 7 + 15;
    EXPECT_EQ(QRect(x, options0, bw, bh), Place(&window, Dlg::kOptionsButtonID));
    EXPECT_EQ(QRect(x, options0 + bh + 7, bw, bh), button);
    EXPECT_EQ(QRect(x, options0 + 2 * (bh + 7), bw, bh), Place(&window, Dlg::kHelpButtonID));
    EXPECT_EQ(QRect(4, 240 + 16, width - 12, 100), Place(&window, CWinVideoCaptureDlg::kStatusGroupID));
    EXPECT_EQ(QRect(20, 240 + 32, width - 36, 68), Place(&window, Dlg::kStatusTextID));
    // The check boxes are placed upwards from the top of the status panel, at 256, by four button
    // heights. With a height of 25 they begin at 156.
    const int y0 = 240 + 16 - 4 * bh;
    const QRect close = Place(&window, Dlg::kCloseWindowCheckID);
    const QRect arrange = Place(&window, Dlg::kAutoArrangeCheckID);
    EXPECT_EQ(QPoint(x, y0), close.topLeft());
    EXPECT_EQ(QPoint(x, y0 + close.height() + 7), arrange.topLeft());
    // The frame reaches 15 above the first check box and 7 below the second, which makes the 22,
    // and 7 to each side. QRect::bottom() is the last row inside the rectangle, so 1 is added to
    // get the real edge.
    EXPECT_EQ(QRect(x - 7, y0 - 15, bw + 14, arrange.bottom() + 1 - y0 + 22),
              Place(&window, Dlg::kGelPhotoGroupID));

    // Gel photo: the photo button heads the column and the panel is lower.
    window.GetVideoCaptureDlg()->SetWindowMode(1);
    EXPECT_EQ(QRect(x, 10, bw, bh), Place(&window, Dlg::kTakePhotoButtonID));
    EXPECT_EQ(QRect(x, 10 + bh + 15, bw, bh), Place(&window, Dlg::kOptionsButtonID));
    // The status panel shrinks from 100 to 52 in this mode, and the window's height follows it
    // down by 48 unless the minimum of 300 takes over.
    EXPECT_EQ(QRect(4, 240 + 16, width - 12, 52), Place(&window, CWinVideoCaptureDlg::kStatusGroupID));
    EXPECT_EQ(std::max(300, 240 + 52 + 45 + bh), window.height());
}

// --- Hiding and showing ---

TEST_F(VideoCaptureWindowTest, HidingStopsTheCameraAndShowingSetsItUpAgainWithTheStoredChoices)
{
    auto camera = Camera(L"Cam", {{320, 240}, {640, 480}});
    ScopedCaptureDevices devices({camera}, {Microphone(L"Mic"), Microphone(L"Line In")});
    Brain();
    // Stored before the command, since the window takes over the preferences' options when it is
    // made.
    Preferred().m_resWidth = 640;
    Preferred().m_resHeight = 480;
    Preferred().m_sound = L"Line In";
    Questions questions;
    auto answering = Answering(&questions);
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    CWinVideoCaptureDlg* platform = Platform(window);
    GVideoCaptureDlg* dialog = window->GetVideoCaptureDlg();
    EXPECT_TRUE(questions.asked.empty()) << "one camera, the stored size and sound";
    EXPECT_EQ(640, platform->GetCaptureWidth());
    EXPECT_EQ(L"Line In", window->GetOptions().m_sound);
    ASSERT_EQ(kCaptureReadyMovie, dialog->GetState());

    // Asked for while shown: nothing is set up.
    int starts = camera->Starts();
    window->Show();
    EXPECT_EQ(starts, camera->Starts());

    // Escape and the close box hide it, stop the camera and keep the window.
    for (bool escape : {true, false})
    {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        if (escape)
            PressKey(platform, Qt::Key_Escape);
        else
            platform->close();
        // The native widget and the model's window each report their visibility, and the two must
        // agree however the window was hidden.
        EXPECT_FALSE(platform->isVisible());
        EXPECT_FALSE(window->OSIsVisible());
        EXPECT_EQ(kCaptureIdle, dialog->GetState());
        EXPECT_FALSE(dialog->GetCaptureEngine()->IsOpen());
        // The same platform object is still attached, so hiding did not destroy it and pointers to
        // it stay valid.
        EXPECT_EQ(platform, Platform(Model()->GetVideoCaptureWindow()));

        starts = camera->Starts();
        EXPECT_EQ(window, Command(kVideoCaptureCommand));
        EXPECT_TRUE(platform->isVisible());
        // Only a further start is required; how many starts one set-up takes is left open.
        EXPECT_GT(camera->Starts(), starts);
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_EQ(640, camera->Started().width);
        EXPECT_EQ(kCaptureReadyMovie, dialog->GetState());
    }
}

// --- The utility window ---

TEST_F(VideoCaptureWindowTest, ModalDialogsLeaveTheWindowEnabledAndNewCollectionSettingsRefreshIt)
{
    ScopedCaptureDevices devices({Camera(L"Cam", {{320, 240}})});
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    CWinVideoCaptureDlg* platform = Platform(window);
    // Modal dialogs disable other windows through this call. The capture window ignores it and
    // stays usable beneath them.
    window->Disable();
    EXPECT_TRUE(platform->isEnabled());
    window->Enable();
    EXPECT_TRUE(platform->isEnabled());

    // A capture with the collection shows the collection's length, and
    // follows its changes.
    window->GetOptions().m_startsCollection = true;
    window->GetVideoCaptureDlg()->SetFromOptions(window->GetOptions());
    GCollectionRecord* record = GetDUDBrain(true)->GetCollectionRecord(true);
    record->SetTimeUnit(1);
    record->SetDuration(42);
    const std::wstring length =
        GTextUtils::ReplaceAll(Key(L"ZUZI_VIDEOCAPTURE_DURATION"), Key(L"ZUZI_VIDEOCAPTURE_DURATION_SUB"),
                               GTimeUtils::ConvertSecondsToUnitsString(42, 1, false, true));
    // The record has changed but the status text has not: the new length appears only once message
    // 360 has been sent to the main window.
    EXPECT_EQ(std::wstring::npos, Status(platform).find(length));
    EXPECT_EQ(0, Model()->Message(360, nullptr));
    EXPECT_NE(std::wstring::npos, Status(platform).find(length))
        << GTextUtils::ConvertWideToNarrow(Status(platform));
    int start = 5;
    EXPECT_EQ(0, window->Message(170, &start));
}

TEST_F(VideoCaptureWindowTest, TheWindowTakesThePreferencesOptionsAndGoesWithTheModel)
{
    // No camera is present, and the window must still count as available and be made.
    ScopedCaptureDevices devices({});
    Brain();
    Preferred().m_duration = 25;
    Preferred().m_baseName = L"Pendulum";
    ASSERT_TRUE(GVideoCaptureWindow::IsVideoCaptureAvailable());
    Model()->EnsureVideoCaptureWindow();
    GVideoCaptureWindow* window = Model()->GetVideoCaptureWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(25, window->GetOptions().m_duration);
    EXPECT_EQ(L"Pendulum", window->GetOptions().m_baseName);
    CWinVideoCaptureDlg* platform = Platform(window);
    ASSERT_NE(nullptr, platform);
    // Equal addresses show that the platform window works on the model's own record and not on a
    // copy, so there is nothing to keep in step between them.
    EXPECT_EQ(&window->GetOptions(), platform->GetOptions());
    EXPECT_FALSE(platform->isVisible()) << "made hidden";
    EXPECT_EQ(kCaptureIdle, window->GetVideoCaptureDlg()->GetState());
    EXPECT_TRUE(window->GetVideoCaptureDlg()->GetAddMovieWhenDone());
}

// --- Buttons ---

TEST_F(VideoCaptureWindowTest, TakePhotoWritesTheShownFrameAndMarksTheDocument)
{
    auto camera = Camera(L"Cam", {{320, 240}}, 60);
    ScopedCaptureDevices devices({camera});
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    CWinVideoCaptureDlg* platform = Platform(window);
    // The photo is taken from a delivered frame, so some must have arrived before the click.
    ASSERT_TRUE(camera->WaitDelivered(3));
    // Cleared first, so that the flag seen after the click comes from the photo and not from
    // opening the window.
    Brain().GetDocument()->SetModified(false);

    // Asked for before the click, while the file is not there yet, so that it is the path the
    // coming photo will use.
    const std::wstring path = window->GetVideoCaptureDlg()->MakeGrabImageFilePath().GetPath();
    Click(platform, Dlg::kTakePhotoButtonID);
    EXPECT_TRUE(Brain().GetDocument()->IsModified());
    QImage photo;
    ASSERT_TRUE(photo.load(QString::fromStdWString(path), "JPG")) << GTextUtils::ConvertWideToNarrow(path);
    EXPECT_EQ(QSize(320, 240), photo.size());
    // A flat grey frame of the camera.
    const QColor middle = photo.pixelColor(160, 120);
    // JPEG compression may shift the colours a little, so grey is accepted when red and blue
    // differ by no more than 8. The lower limit of 30 on the next line rules out a black picture.
    EXPECT_NEAR(middle.red(), middle.blue(), 8);
    EXPECT_GE(middle.red(), 30);
    // And it is on the page as a picture of that file.
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    std::vector<std::wstring> pictures;
    for (int i = 0; i < page->GetChildCount(); ++i)
        if (auto* picture = dynamic_cast<GUIQuickTimePicture*>(page->GetChildPtrFromIndex(i)))
            pictures.push_back(picture->GetAbsolutePath());
    // Comparing the whole list also fails when the picture has been added twice.
    EXPECT_EQ(std::vector<std::wstring>{path}, pictures);
}

TEST_F(VideoCaptureWindowTest, StartCaptureRecordsAndStopPutsTheMovieOnThePage)
{
    auto camera = Camera(L"Cam", {{320, 240}}, 10);
    ScopedCaptureDevices devices({camera});
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    CWinVideoCaptureDlg* platform = Platform(window);
    GVideoCaptureDlg* dialog = window->GetVideoCaptureDlg();
    ASSERT_EQ(kCaptureReadyMovie, dialog->GetState());
    // Counts the movies on the current page; a missing page counts as none. The cast's comparison
    // with null adds 1 for a movie and 0 for any other child.
    auto movies = [this]
    {
        int count = 0;
        GPage* page = Brain().GetCurrentPage();
        for (int i = 0; page && i < page->GetChildCount(); ++i)
            count += dynamic_cast<GUIQuickTimeMovie*>(page->GetChildPtrFromIndex(i)) != nullptr;
        return count;
    };
    ASSERT_EQ(0, movies());

    Click(platform, Dlg::kStartStopButtonID);
    ASSERT_EQ(kCaptureMovieRunning, dialog->GetState());
    ASSERT_EQ(1u, dialog->GetCapturedFiles().size());
    // The camera was made with 10 frames, too few for the wait for 30, so more are allowed first.
    // They arrive while the recording is running.
    camera->Allow(30);
    ASSERT_TRUE(camera->WaitDelivered(30));
    Click(platform, Dlg::kStartStopButtonID);
    // Stopping is completed through later events, so the ready state and the movie on the page are
    // waited for together. Checking right after the click could come too early.
    ASSERT_TRUE(PumpUntil([&] { return dialog->GetState() == kCaptureReadyMovie && movies() == 1; }));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dialog->GetCapturedMovie().m_path)));
    Render(platform, "video-capture-recorded.png");
}

TEST_F(VideoCaptureWindowTest, APhotoThatCannotBeWrittenIsReported)
{
    ScopedCaptureDevices devices({});
    Brain();
    Model()->EnsureVideoCaptureWindow();
    CWinVideoCaptureDlg* platform = Platform(Model()->GetVideoCaptureWindow());
    ASSERT_NE(nullptr, platform);
    Brain().GetDocument()->SetModified(false);
    ScopedMessageBoxLog boxes;
    // No camera was set up: there is no frame to write.
    platform->OnTakePhoto();
    ASSERT_EQ(1u, boxes.Texts().size());
    // Nothing was written, so asking again gives the same path that the failed photo tried to use.
    const std::wstring path = platform->GetVideoCaptureDlg()->MakeGrabImageFilePath().GetPath();
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(path))
        << GTextUtils::ConvertWideToNarrow(boxes.Texts()[0]);
    EXPECT_TRUE(Brain().GetDocument()->IsModified());
}

TEST_F(VideoCaptureWindowTest, TheButtonsReachTheCaptureDialog)
{
    ScopedCaptureDevices devices({Camera(L"Cam", {{320, 240}})});
    GVideoCaptureWindow* window = Command(kVideoCaptureCommand);
    ASSERT_NE(nullptr, window);
    CWinVideoCaptureDlg* platform = Platform(window);

    // Receives the address that the options dialog was given, to show that it edits the window's
    // own record. The double answers false, as for a cancel.
    SVideoCaptureOptions* asked = nullptr;
    ScopedDialogDouble options(&GDialogs::DoVideoCaptureOptionsDlg,
                               [&](SVideoCaptureOptions* record)
                               {
                                   asked = record;
                                   return false;
                               });
    Click(platform, Dlg::kOptionsButtonID);
    EXPECT_EQ(1, options.Calls());
    EXPECT_EQ(&window->GetOptions(), asked);

    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    Click(platform, Dlg::kHelpButtonID);
    ASSERT_EQ(1u, opened.size());
    EXPECT_NE(std::wstring::npos, opened[0].find(GHelp::GetTopicPageName(Dlg::kHelpTopic)));

    // The live picture is the window's control 1768.
    EXPECT_EQ(platform->GetViewer(), Control(platform, CWinVideoCaptureDlg::kViewerID));

    Command(kGelPhotoCommand);
    for (int id : {Dlg::kCloseWindowCheckID, Dlg::kAutoArrangeCheckID})
    {
        auto* check = qobject_cast<QAbstractButton*>(Control(platform, id));
        // Worked out from the state before the click, so the test holds whichever way the stored
        // choice was set.
        const bool ticked = !check->isChecked();
        Click(platform, id);
        const SVideoCaptureOptions& record = window->GetOptions();
        EXPECT_EQ(ticked, id == Dlg::kCloseWindowCheckID ? record.m_gelPhotoCloseAfterCapture
                                                         : record.m_gelPhotoAutoArrange)
            << id;
        // The click must reach the preferences at once as well as the window's record, without
        // waiting for the window to close.
        EXPECT_EQ(ticked, id == Dlg::kCloseWindowCheckID ? Preferred().m_gelPhotoCloseAfterCapture
                                                         : Preferred().m_gelPhotoAutoArrange)
            << id;
    }
}

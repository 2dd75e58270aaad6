// The capture window's portable logic on a window of its controls: the
// options record it works on, its states and what each shows, the status
// text and its numbers, the options button and the gel-photo check boxes,
// shutting down, and the choice of camera, size and sound over fake devices.
#include "GVideoCaptureDlg.h"
#include "BrainFixture.h"
#include "CWinDialogTemplate.h"
#include "CWinVideoViewer.h"
#include "DialogDoubles.h"
#include "FakeCaptureDevices.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogsCapture.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "OverriddenStringTables.h"
#include "PlainDialog.h"
#include "SSelectNamesDlgData.h"
#include "ScopedFakeClock.h"
#include "SVideoCaptureOptions.h"
#include "TestFolder.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

namespace
{
using Kind = CWinDialogTemplate::Kind;
using Dlg = GVideoCaptureDlg;
// REFERENCE_TIME counts units of 100 nanoseconds, so 333333 is about 33.3 ms a frame, or thirty
// frames a second.
constexpr REFERENCE_TIME kPeriod30 = 333333;

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is itself looked up by key, so the expected text follows the string tables and
// is not tied to one wording.
std::wstring Fill(std::wstring text, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Key(subKey), value);
}

// The status text as the window shows it, from its three parts.
std::wstring Status(const std::wstring& line, const std::wstring& duration, const std::wstring& size)
{
    std::wstring text = Fill(Key(L"ZUZI_VIDEO_STATUS"), L"ZUZI_VIDEO_STATUS_STATUS_SUB", line);
    text = Fill(text, L"ZUZI_VIDEO_STATUS_DURATION_SUB", duration);
    return Fill(text, L"ZUZI_VIDEO_STATUS_ESTIMATED_FILE_SIZE_SUB", size);
}

std::wstring DurationText(double seconds, int unit)
{
    return Fill(Key(L"ZUZI_VIDEOCAPTURE_DURATION"), L"ZUZI_VIDEOCAPTURE_DURATION_SUB",
                GTimeUtils::ConvertSecondsToUnitsString(seconds, unit, false, true));
}

// A window with the controls of the capture window.
class CaptureWindow : public PlainDialog
{
public:
    // Builds a real widget for each control ID the dialog logic addresses. The status text and the
    // start/stop button are created empty, so whatever they show later was put there by the
    // dialog.
    CaptureWindow() : PlainDialog(9070, nullptr, true)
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
    }
    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(GetDlgItem(id)); }
    std::wstring StatusText() const
    {
        return qobject_cast<QLabel*>(GetDlgItem(Dlg::kStatusTextID))->text().toStdWString();
    }
    bool Enabled(int id) const { return GetDlgItem(id)->isEnabled(); }
    // The window is not shown in these tests, so isVisible() would be false for every control.
    // isHidden() reports whether the control itself was hidden, which is what the dialog decides.
    bool Hidden(int id) const { return GetDlgItem(id)->isHidden(); }
};

// The dialog with its window's arrangement counted: the arranging is the
// window's own.
class CountingDlg : public GVideoCaptureDlg
{
public:
    int arranged = 0;
    // Writes the state directly, past the transition rules and without refreshing the window.
    // Tests that look at the controls must call UpdateControls() afterwards.
    void SetState(EVideoCaptureState state) { m_stateMachine.mCurrentState = state; }
    double Duration() const { return m_duration; }
    bool CloseWindowField() const { return m_closeWindow; }
    bool AutoArrangeField() const { return m_autoArrange; }
    CaptureDoneCallback* DoneCallback() const { return m_captureDoneCallback; }

protected:
    // Counts the calls and lays nothing out, so a test can tell how often an arrangement was asked
    // for.
    void OSArrangeControls() override { ++arranged; }
};

class VideoCaptureDlgTest : public BrainFixture
{
protected:
    void Open()
    {
        Brain();
        // mOptions is a copy, so a change to it reaches the preferences only when the dialog saves
        // it. The tests use this to tell the working record from the stored one.
        mOptions = Brain().GetPreferences()->mVideoCaptureOptions;
        // The dialog works on this record in place: the options dialog is later handed the very
        // address of mOptions.
        mDialog.Initialize(&mWindow, &mOptions);
    }
    SVideoCaptureOptions& Preferred() { return Brain().GetPreferences()->mVideoCaptureOptions; }

    // The order of these members matters. mDialog comes last and is therefore destroyed first,
    // while the window and the record it was given still exist.
    CaptureWindow mWindow;
    SVideoCaptureOptions mOptions;
    CountingDlg mDialog;
};
} // namespace

// --- The options record ---

TEST_F(VideoCaptureDlgTest, CopiesOfTheRecordShareTheDialogsObjectsAndSavingReachesThePreferences)
{
    Open();
    SVideoCaptureOptions defaults;
    GVideoCaptureDlg::SetDefaultOptions(defaults);
    EXPECT_EQ(10.0, mOptions.m_duration);
    EXPECT_EQ(1, mOptions.m_durationUnits);
    EXPECT_EQ(5.0, mOptions.m_captureInterval);
    EXPECT_EQ(320, mOptions.m_resWidth);
    EXPECT_EQ(240, mOptions.m_resHeight);
    EXPECT_EQ(L"", mOptions.m_sound);
    EXPECT_EQ(-1, mOptions.m_takePhotoAnalysisType);
    EXPECT_TRUE(mOptions.m_gelPhotoCloseAfterCapture && mOptions.m_gelPhotoAutoArrange);

    // Puts pointers to the dialog's own device settings and engine into the record; the dialog
    // remains their owner.
    mDialog.CopyToOptions(mOptions);
    EXPECT_EQ(mDialog.GetDeviceSettings(), mOptions.m_deviceSettings);
    EXPECT_EQ(mDialog.GetCaptureEngine(), mOptions.m_captureEngine);
    {
        // Made on the heap so that it can be destroyed at a chosen moment: if deleting a copy also
        // deleted the shared objects, the calls after this block would run on freed memory.
        auto* copy = new SVideoCaptureOptions(mOptions);
        EXPECT_EQ(mOptions.m_deviceSettings, copy->m_deviceSettings);
        EXPECT_EQ(mOptions.m_captureEngine, copy->m_captureEngine);
        delete copy;
    }
    // Both objects live on: the copy owned neither.
    int rate = 0;
    EXPECT_TRUE(mDialog.GetDeviceSettings()->GetFrameRate(&rate));
    EXPECT_FALSE(mDialog.GetCaptureEngine()->IsOpen());

    mOptions.m_duration = 42;
    mOptions.m_sound = L"Line In";
    mOptions.m_takePhotoAnalysisType = 1;
    // Up to here the three changed fields exist in mOptions alone; this call carries them over to
    // the preferences.
    mDialog.SaveOptionsToPreferences();
    EXPECT_EQ(42, Preferred().m_duration);
    EXPECT_EQ(L"Line In", Preferred().m_sound);
    EXPECT_EQ(1, Preferred().m_takePhotoAnalysisType);
    EXPECT_EQ(mDialog.GetDeviceSettings(), Preferred().m_deviceSettings);
}

// --- States ---

TEST(VideoCaptureDlgStates, OnlyTheRegisteredTransitionsAreAllowed)
{
    // Pairs of from and to, 14 of the 81 combinations tried below. None leads back to 0 or from a
    // state to itself. State 7 can go just to 5, and state 8 just to 6.
    const std::set<std::pair<int, int>> allowed = {{0, 1}, {1, 2}, {2, 4}, {4, 3}, {3, 5}, {3, 6}, {5, 1},
                                                   {6, 1}, {6, 5}, {5, 6}, {5, 7}, {6, 8}, {7, 5}, {8, 6}};
    // There is no window and no Initialize() here: the state machine has its states and
    // transitions from construction on.
    CountingDlg dialog;
    EXPECT_EQ(kCaptureIdle, dialog.GetState());
    EXPECT_EQ(9u, dialog.GetStateMachine().GetStates().size());
    for (const auto& [state, name] : dialog.GetStateMachine().GetStates())
        EXPECT_EQ(L"UnNamed", name);
    for (int from = 0; from <= 8; ++from)
        for (int to = 0; to <= 8; ++to)
        {
            dialog.SetState(EVideoCaptureState(from));
            EXPECT_EQ(allowed.count({from, to}) == 1, dialog.GetStateMachine().IsTransitionAllowed(EVideoCaptureState(to)))
                << from << " -> " << to;
        }
}

TEST_F(VideoCaptureDlgTest, EachStateEnablesAndTitlesTheButtons)
{
    Open();
    // Idle: only set-up and help.
    EXPECT_TRUE(mWindow.Enabled(Dlg::kSetUpCameraButtonID));
    EXPECT_TRUE(mWindow.Enabled(Dlg::kHelpButtonID));
    EXPECT_FALSE(mWindow.Enabled(Dlg::kStartStopButtonID));
    EXPECT_FALSE(mWindow.Enabled(Dlg::kOptionsButtonID));
    EXPECT_FALSE(mWindow.Enabled(Dlg::kTakePhotoButtonID));
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_STARTCAPTURE"), mWindow.Button(Dlg::kStartStopButtonID)->text().toStdWString());
    const std::wstring idleLine = Fill(Key(L"ZUZI_VIDOECAPTURE_STATUS"), L"ZUZI_VIDOECAPTURE_STATUS_SUB",
                                       Key(L"ZUZI_VIDEOCAPTURE_STATUS_PLEASE_INIT"));
    // The duration is the default of 10 in unit 1. The size part is empty, as no camera has been
    // set.
    EXPECT_EQ(Status(idleLine, DurationText(10, 1), L""), mWindow.StatusText());
    EXPECT_TRUE(mWindow.Hidden(Dlg::kCloseWindowCheckID));
    EXPECT_TRUE(mWindow.Hidden(Dlg::kGelPhotoGroupID));

    // Start/stop and Help are enabled in all these states, so the rows carry flags just for set-up
    // and for the pair of options and photo, which change together.
    struct Case
    {
        EVideoCaptureState state;
        const wchar_t* title;
        bool setUp;
        bool ready;
    };
    const Case cases[] = {
        {kCaptureReadyTimeLapse, L"ZUZI_VIDEOCAPTURE_START_TIMELAPSE", true, true},
        {kCaptureReadyMovie, L"ZUZI_VIDEOCAPTURE_STARTCAPTURE", true, true},
        {kCaptureTimeLapseRunning, L"ZUZI_VIDEOCAPTURE_STOP_TIMELAPSE", false, false},
        {kCaptureMovieRunning, L"ZUZI_VIDEOCAPTURE_STOPCAPTURE", false, false},
        {kCaptureSetUpDone, L"ZUZI_VIDEOCAPTURE_STARTCAPTURE", false, true},
    };
    for (const Case& c : cases)
    {
        // The rows jump from state to state with no regard for permitted transitions, as only the
        // look of each state is tested.
        mDialog.SetState(c.state);
        mDialog.UpdateControls();
        EXPECT_EQ(Key(c.title), mWindow.Button(Dlg::kStartStopButtonID)->text().toStdWString()) << c.state;
        EXPECT_TRUE(mWindow.Enabled(Dlg::kStartStopButtonID)) << c.state;
        EXPECT_EQ(c.setUp, mWindow.Enabled(Dlg::kSetUpCameraButtonID)) << c.state;
        EXPECT_EQ(c.ready, mWindow.Enabled(Dlg::kOptionsButtonID)) << c.state;
        EXPECT_EQ(c.ready, mWindow.Enabled(Dlg::kTakePhotoButtonID)) << c.state;
        EXPECT_TRUE(mWindow.Enabled(Dlg::kHelpButtonID)) << c.state;
    }
    EXPECT_TRUE(mDialog.IsMovieCaptureRunning() == false);
    // The answer comes from the state itself, so no refresh of the controls is needed before
    // asking.
    mDialog.SetState(kCaptureMovieRunning);
    EXPECT_TRUE(mDialog.IsMovieCaptureRunning());
}

TEST_F(VideoCaptureDlgTest, GelPhotoModeShowsTheChecksAndDropsDurationAndSize)
{
    Open();
    mDialog.SetState(kCaptureReadyMovie);
    mDialog.SetWindowMode(1);
    mDialog.UpdateControls();
    // One arrangement after two calls: the change of mode asks for it, and UpdateControls() does
    // not add another.
    EXPECT_EQ(1, mDialog.arranged);
    EXPECT_TRUE(mWindow.Hidden(Dlg::kStartStopButtonID));
    EXPECT_FALSE(mWindow.Hidden(Dlg::kCloseWindowCheckID));
    EXPECT_FALSE(mWindow.Hidden(Dlg::kAutoArrangeCheckID));
    EXPECT_FALSE(mWindow.Hidden(Dlg::kGelPhotoGroupID));
    EXPECT_TRUE(mWindow.Button(Dlg::kCloseWindowCheckID)->isChecked());
    EXPECT_TRUE(mWindow.Button(Dlg::kAutoArrangeCheckID)->isChecked());
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_OPTIONSBUTTON_TITLE_GELPHOTO"),
              mWindow.Button(Dlg::kOptionsButtonID)->text().toStdWString());
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_WINDOWTITLE_GELPHOTO"), mWindow.windowTitle().toStdWString());
    std::wstring line = Fill(Key(L"ZUZI_VIDOECAPTURE_STATUS_WINDOWS"), L"ZUZI_VIDOECAPTURE_STATUS_SUB",
                             Key(L"ZUZI_VIDEOCAPTURE_STATUS_INIT"));
    // No camera is open, so both width and height read 0 in the gel-photo status.
    line = Fill(Fill(line, L"ZUZI_VIDOECAPTURE_STATUS_WIDTH_SUB", L"0"), L"ZUZI_VIDOECAPTURE_STATUS_HEIGHT_SUB", L"0");
    EXPECT_EQ(Status(line, L"", L""), mWindow.StatusText());
    // The picture is written only when this environment variable names a folder; an ordinary run
    // leaves no file behind.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        mWindow.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/VideoCaptureDlgGelPhoto.png"));

    // The same mode again changes nothing.
    mDialog.SetWindowMode(1);
    EXPECT_EQ(1, mDialog.arranged);

    mDialog.SetWindowMode(0);
    mDialog.UpdateControls();
    // Going back to mode 0 is a real change, so the controls are arranged a second time.
    EXPECT_EQ(2, mDialog.arranged);
    EXPECT_FALSE(mWindow.Hidden(Dlg::kStartStopButtonID));
    EXPECT_TRUE(mWindow.Hidden(Dlg::kCloseWindowCheckID));
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_WINDOWTITLE_NORMAL"), mWindow.windowTitle().toStdWString());
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_OPTIONSBUTTON_TITLE_NORMAL"),
              mWindow.Button(Dlg::kOptionsButtonID)->text().toStdWString());
}

// --- Status numbers ---

TEST(VideoCaptureDlgStatus, TheFileSizeEstimateFollowsSizeFramesAndCamera)
{
    // One frame is 320 * 240 * 3 = 230400 bytes. Ten seconds at 1/30 s a frame are 300 frames, or
    // 69120000 bytes, and the factor 1.15 gives 79488000.
    EXPECT_DOUBLE_EQ(79488000.0, GVideoCaptureDlg::EstimateFileSize(320, 240, 10, 1.0 / 30, false));
    // The same 69120000 bytes with the factor 0.3 of a DV camera: the last argument selects the
    // factor that GetCompressionFactor returns.
    EXPECT_DOUBLE_EQ(20736000.0, GVideoCaptureDlg::EstimateFileSize(320, 240, 10, 1.0 / 30, true));
    // A duration no longer than one frame is one frame.
    EXPECT_DOUBLE_EQ(320 * 240 * 3 * 1.15, GVideoCaptureDlg::EstimateFileSize(320, 240, 1, 5, false));
    EXPECT_DOUBLE_EQ(1.15, GVideoCaptureDlg::GetCompressionFactor(false));
    EXPECT_DOUBLE_EQ(0.3, GVideoCaptureDlg::GetCompressionFactor(true));
}

TEST(VideoCaptureDlgStatus, ShortDurationsShowTheMinimumAndTheEstimateOnceTheCameraIsSet)
{
    ScopedCaptureDevices devices(
        {std::make_shared<FakeCamera>(L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}})});
    struct Case
    {
        const char* minimum;
        double shown;
    };
    // The record asks for 1. An empty minimum in the string table gives 2, and so does an entry of
    // 1, so the table can raise the minimum but not bring it below 2. The entry 5 does raise it,
    // and 5 is shown.
    for (const Case c : {Case{"", 2}, Case{"1", 2}, Case{"5", 5}})
    {
        // Must exist before Initialize(), which already writes the status text; each pass through
        // the loop gets its own table, window and dialog.
        OverriddenStringTables tables(std::string("ZUZI_VIDEOCAPTURE_MIN_DURATION \"") + c.minimum + "\"");
        CaptureWindow window;
        SVideoCaptureOptions options;
        options.m_duration = 1;
        CountingDlg dialog;
        dialog.Initialize(&window, &options);
        EXPECT_NE(std::wstring::npos, window.StatusText().find(DurationText(c.shown, 1))) << c.minimum;
    }
    CaptureWindow window;
    SVideoCaptureOptions options;
    CountingDlg dialog;
    dialog.Initialize(&window, &options);
    // A frame size travels as one number, with the width in the low 16 bits and the height above
    // them: 320 + 240 * 65536 = 15728960.
    ASSERT_TRUE(dialog.GetDeviceSettings()->SetVideoDevice(L"Cam", 320 | (240u << 16)));
    dialog.SetState(kCaptureReadyMovie);
    dialog.UpdateControls();
    // The size is that of the estimate test above: 320 by 240 for the default 10 seconds at thirty
    // frames a second, without DV compression.
    const std::wstring size = Fill(Key(L"ZUZI_VIDEOCAPTURE_ESTIMATED_FILE_SIZE"),
                                   L"ZUZI_VIDEOCAPTURE_ESTIMATED_FILE_SIZE_SUB", GTextUtils::FormatFileSize(79488000, false));
    EXPECT_NE(std::wstring::npos, window.StatusText().find(size)) << window.StatusText();
    EXPECT_NE(std::wstring::npos, window.StatusText().find(DurationText(10, 1)));
}

TEST_F(VideoCaptureDlgTest, ACaptureWithTheCollectionShowsTheCollectionsLength)
{
    Brain();
    GCollectionRecord* record = GetDUDBrain(true)->GetCollectionRecord(true);
    record->SetTimeUnit(2);
    record->SetDuration(180);
    // The steps of Open() are written out because m_startsCollection has to be in the record
    // before Initialize() reads it.
    mOptions = Brain().GetPreferences()->mVideoCaptureOptions;
    mOptions.m_startsCollection = true;
    mDialog.Initialize(&mWindow, &mOptions);
    EXPECT_TRUE(mDialog.IsSynchronizedWithCollection());
    // The text shows the collection's 180 in unit 2, followed by the collection wording, and not
    // the 10 in unit 1 that the record itself holds.
    EXPECT_NE(std::wstring::npos,
              mWindow.StatusText().find(DurationText(180, 2) + Key(L"ZUZI_VIDEOCAPTURE_COLLECTION")))
        << mWindow.StatusText();
}

// --- Options button and check boxes ---

TEST_F(VideoCaptureDlgTest, OptionsOKTakesTheFieldsBackAndMovesBetweenTheReadyStates)
{
    Open();
    mDialog.SetState(kCaptureReadyMovie);
    // Stands in for the options dialog; returning true means OK. Each call turns the time-lapse
    // flag over, so the first press leads to the time-lapse state and the second back to the movie
    // state.
    ScopedDialogDouble options(&GDialogs::DoVideoCaptureOptionsDlg,
                               [this](SVideoCaptureOptions* record)
                               {
                                   EXPECT_EQ(&mOptions, record);
                                   EXPECT_EQ(mDialog.GetCaptureEngine(), record->m_captureEngine);
                                   // The change goes straight into the dialog's record. OK then
                                   // has to copy it to the working fields and the preferences,
                                   // which are checked separately below.
                                   record->m_timeLapse = !record->m_timeLapse;
                                   record->m_duration = 30;
                                   return true;
                               });
    mDialog.OnOptionsButton();
    EXPECT_EQ(kCaptureReadyTimeLapse, mDialog.GetState());
    EXPECT_EQ(30, mDialog.Duration());
    EXPECT_EQ(30, Preferred().m_duration);
    EXPECT_TRUE(Preferred().m_timeLapse);
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_START_TIMELAPSE"), mWindow.Button(Dlg::kStartStopButtonID)->text().toStdWString());
    mDialog.OnOptionsButton();
    EXPECT_EQ(kCaptureReadyMovie, mDialog.GetState());

    // Idle has no way to a ready state: the state stays.
    mDialog.SetState(kCaptureIdle);
    mDialog.OnOptionsButton();
    EXPECT_EQ(kCaptureIdle, mDialog.GetState());
    // The press in the idle state counts too: the options dialog was opened and accepted there,
    // and just the state change was left out.
    EXPECT_EQ(3, options.Calls());
}

TEST_F(VideoCaptureDlgTest, OptionsCancelChangesNothingButRefreshes)
{
    Open();
    mDialog.SetState(kCaptureReadyMovie);
    // Writes into the record and then returns false, as a cancelled dialog may. This shows that
    // the working fields and the preferences are filled on OK alone.
    ScopedDialogDouble options(&GDialogs::DoVideoCaptureOptionsDlg,
                               [](SVideoCaptureOptions* record)
                               {
                                   record->m_timeLapse = true;
                                   record->m_duration = 99;
                                   record->m_takePhotoAnalysisType = 1;
                                   return false;
                               });
    // Disabled by hand, so that finding it enabled afterwards proves that the controls were
    // refreshed despite the cancel.
    mWindow.Button(Dlg::kOptionsButtonID)->setEnabled(false);
    mDialog.OnOptionsButton();
    EXPECT_EQ(kCaptureReadyMovie, mDialog.GetState());
    EXPECT_EQ(10, mDialog.Duration());
    EXPECT_EQ(10, Preferred().m_duration);
    EXPECT_EQ(-1, Preferred().m_takePhotoAnalysisType);
    // The record keeps what the dialog wrote into it until the next press.
    EXPECT_EQ(1, mOptions.m_takePhotoAnalysisType);
    EXPECT_TRUE(mWindow.Enabled(Dlg::kOptionsButtonID)) << "refreshed";

    // In gel-photo mode the button asks the camera, and only an open one.
    mDialog.SetWindowMode(1);
    mDialog.OnOptionsButton();
    // Still the one call from before. In gel-photo mode the press does not open the options
    // dialog, and with no open camera there is nothing else for it to show.
    EXPECT_EQ(1, options.Calls());
}

TEST_F(VideoCaptureDlgTest, TheGelPhotoChecksWriteFieldsOptionsAndPreferences)
{
    Open();
    mDialog.SetWindowMode(1);
    mDialog.UpdateControls();
    mWindow.Button(Dlg::kCloseWindowCheckID)->setChecked(false);
    // Nothing connects this test window to the dialog, so the handler is called by hand after the
    // box has changed.
    mDialog.OnCloseWindowCheck();
    EXPECT_FALSE(mDialog.CloseWindowField());
    EXPECT_FALSE(mOptions.m_gelPhotoCloseAfterCapture);
    EXPECT_FALSE(Preferred().m_gelPhotoCloseAfterCapture);
    // Each box writes its own flag: saving the first leaves the other at its default of true.
    EXPECT_TRUE(Preferred().m_gelPhotoAutoArrange);

    mWindow.Button(Dlg::kAutoArrangeCheckID)->setChecked(false);
    mDialog.OnAutoArrangeCheck();
    EXPECT_FALSE(mDialog.AutoArrangeField());
    EXPECT_FALSE(Preferred().m_gelPhotoAutoArrange);

    // Reading the checks touches the working fields only.
    mWindow.Button(Dlg::kCloseWindowCheckID)->setChecked(true);
    mWindow.Button(Dlg::kAutoArrangeCheckID)->setChecked(true);
    // Both boxes are checked again while the record and the preferences still hold false from the
    // handlers, so the values checked below show which of the three places this call writes.
    mDialog.ReadPhotoActionChecks();
    EXPECT_TRUE(mDialog.CloseWindowField());
    EXPECT_TRUE(mDialog.AutoArrangeField());
    EXPECT_FALSE(mOptions.m_gelPhotoCloseAfterCapture);
    EXPECT_FALSE(Preferred().m_gelPhotoAutoArrange);
}

// --- Shutting down ---

TEST(VideoCaptureDlgShutDown, StopAndResetGoesIdleFromAnyState)
{
    // No window is attached and the engine is not open, so StopAndReset() has to manage without
    // either.
    CountingDlg dialog;
    for (EVideoCaptureState state : {kCaptureSetUp2, kCaptureReadyTimeLapse, kCaptureMovieRunning,
                                     kCaptureTimeLapseRunning})
    {
        dialog.SetState(state);
        dialog.StopAndReset();
        EXPECT_EQ(kCaptureIdle, dialog.GetState()) << state;
    }
}

TEST(VideoCaptureDlgShutDown, StopAndResetEndsARunningRecordingAndReleasesTheCamera)
{
    auto camera = std::make_shared<FakeCamera>(L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({camera});
    ScopedFakeClock clock{50000};
    TestFolder folder;
    CaptureWindow window;
    // The dialog is not handed the viewer, yet SetWindowCapturing() below sets its flag: it is
    // found through the window, so it has to be created as part of that window.
    auto* viewer = new CWinVideoViewer(&window);
    viewer->SetFrameSize(320 | (240u << 16), 320 | (240u << 16));
    SVideoCaptureOptions options;
    CountingDlg dialog;
    dialog.Initialize(&window, &options);
    VideoCaptureSettings* settings = dialog.GetDeviceSettings();
    // No sound input here: the capture window clears the flag then.
    settings->m_soundAllowed = false;
    settings->SetVideoCompressor(L"");
    ASSERT_TRUE(settings->SetVideoDevice(L"Cam", 320 | (240u << 16)));
    VideoCapture* engine = dialog.GetCaptureEngine();
    // The engine is taken through its steps directly: open, preview, capture. The viewer lends it
    // the bitmap, lock and event for the frames, so it has to be sized before this call.
    ASSERT_EQ(S_OK, engine->Open(&window, settings, viewer->GetFrameBitmap(), viewer->GetFrameLock(),
                                 viewer->GetNewFrameEvent()));
    ASSERT_EQ(S_OK, engine->StartPreview());
    // Passing the dialog's own callback is what lets the end of the recording come back to the
    // dialog; the last check of the test depends on it.
    ASSERT_EQ(S_OK, engine->StartCapture({folder.Wide("movie.avi"), 5000}, false, dialog.DoneCallback()));
    // The engine was started past the dialog, so the dialog's state and the viewer's flag are set
    // by hand to match a running movie.
    dialog.SetState(kCaptureMovieRunning);
    dialog.SetWindowCapturing(true);
    EXPECT_TRUE(viewer->m_capturing);
    std::int16_t width = 0;
    std::int16_t height = 0;
    dialog.GetCaptureSize(&width, &height);
    EXPECT_EQ(320, width);
    EXPECT_EQ(240, height);

    // One call has to do three things: stop the recording, so that its end is reported and the
    // viewer's flag cleared; close the engine; and return the state to idle.
    dialog.StopAndReset();
    EXPECT_EQ(kCaptureIdle, dialog.GetState());
    EXPECT_FALSE(engine->IsOpen());
    EXPECT_FALSE(viewer->m_capturing) << "the end of the recording was reported";
}

TEST(VideoCaptureDlgShutDown, TheDialogDeletesEveryCapturedFile)
{
    TestFolder folder;
    const std::filesystem::path first = folder.Path() / "Movie1.avi";
    const std::filesystem::path second = folder.Path() / "Movie2.avi";
    TestFolder::WriteBytes(first, "one");
    TestFolder::WriteBytes(second, "two");
    {
        // The inner block ends the dialog's life before the files are looked for, as the deletion
        // happens in its destructor.
        CountingDlg dialog;
        dialog.AddCapturedFile(GFileRef(folder.Wide("Movie1.avi"), 0));
        // This file was not written. It stands between the other two so that a missing file must
        // not keep the following one from being deleted.
        dialog.AddCapturedFile(GFileRef(folder.Wide("Gone.avi"), 0));
        dialog.AddCapturedFile(GFileRef(folder.Wide("Movie2.avi"), 0));
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
}

// --- Camera, size and sound choice ---

namespace
{
// Gives the camera one YUY2 format for each size, in the order passed. The size list keeps that
// order, so the indices in the tests count along it.
std::shared_ptr<FakeCamera> Camera(const wchar_t* name, std::vector<std::pair<int, int>> sizes)
{
    std::vector<CameraFormat> formats;
    for (const auto& [width, height] : sizes)
        formats.push_back({MEDIASUBTYPE_YUY2, width, height, kPeriod30});
    return std::make_shared<FakeCamera>(name, formats);
}

std::shared_ptr<FakeSoundInput> Microphone(const wchar_t* name)
{
    return std::make_shared<FakeSoundInput>(name, 0);
}

// The questions asked, and the answer: the index chosen, or cancel (-1).
struct Questions
{
    std::vector<SSelectNamesDlgData> asked;
    int answer = 0;
};

// The double lasts as long as the returned object, so the caller must keep it in a variable. It
// holds a pointer to questions, which therefore has to outlive it; in return, the answer can be
// changed between two calls.
ScopedDialogDouble<bool, SSelectNamesDlgData*> Answering(Questions* questions)
{
    return ScopedDialogDouble<bool, SSelectNamesDlgData*>(&GDialogs::DoSelectNamesDlg,
                                                          [questions](SSelectNamesDlgData* data)
                                                          {
                                                              // The request is copied before the answer is
                                                              // written, because both use the field preselected.
                                                              // Stored later, the copy would show the answer and
                                                              // not what the dialog had offered.
                                                              questions->asked.push_back(*data);
                                                              if (questions->answer < 0)
                                                                  return false;
                                                              data->preselected = {questions->answer};
                                                              return true;
                                                          });
}
} // namespace

TEST(VideoCaptureDlgChoice, OneCameraAndOneSoundSourceWithTheStoredSizeAskNothing)
{
    ScopedCaptureDevices devices({Camera(L"Cam", {{640, 480}, {320, 240}})}, {Microphone(L"Mic")});
    Questions questions;
    auto select = Answering(&questions);
    SVideoCaptureOptions options;
    options.m_sound = L"Mic";
    CountingDlg dialog;
    // The choice of devices needs no window, so null is passed for it.
    dialog.Initialize(nullptr, &options);
    std::wstring camera;
    // In these tests the three choice methods return 1 for a choice made, 2 for a cancelled
    // question and 0 when there is no device.
    EXPECT_EQ(1, dialog.GetCameraName(&camera));
    EXPECT_EQ(L"Cam", camera);
    GVideoCaptureDlg::FrameSize size{0, 0};
    // With true, the size stored in the options is looked for first. Its default of 320 by 240 is
    // among the camera's sizes, so it wins over the current 640 by 480 and no question is asked.
    EXPECT_EQ(1, dialog.GetCameraSize(camera, true, {640, 480}, &size));
    EXPECT_EQ((GVideoCaptureDlg::FrameSize{320, 240}), size);
    std::wstring sound = options.m_sound;
    EXPECT_EQ(1, dialog.GetSoundSource(true, &sound));
    EXPECT_EQ(L"Mic", sound);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_FALSE(dialog.IsDVCameraChosen());
}

TEST(VideoCaptureDlgChoice, TwoCamerasAreOfferedWithTheCurrentOnePreselected)
{
    ScopedCaptureDevices devices({Camera(L"Front", {{320, 240}}), Camera(L"Back", {{320, 240}})});
    Questions questions;
    questions.answer = 0;
    auto select = Answering(&questions);
    SVideoCaptureOptions options;
    CountingDlg dialog;
    dialog.Initialize(nullptr, &options);
    // Makes the second camera the current one, so that the expected preselection is index 1 and
    // cannot be confused with a default of 0.
    ASSERT_TRUE(dialog.GetDeviceSettings()->SetVideoDevice(L"Back", 320 | (240u << 16)));
    std::wstring camera;
    EXPECT_EQ(1, dialog.GetCameraName(&camera));
    EXPECT_EQ(L"Front", camera);
    ASSERT_EQ(1u, questions.asked.size());
    EXPECT_EQ((std::vector<std::wstring>{L"Front", L"Back"}), questions.asked[0].names);
    EXPECT_EQ(std::vector<int>{1}, questions.asked[0].preselected);
    EXPECT_FALSE(questions.asked[0].allowSeveral);
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_CAMERA"), questions.asked[0].title);

    questions.answer = -1;
    // The same two cameras, but the question is cancelled, which gives 2.
    EXPECT_EQ(2, dialog.GetCameraName(&camera));
}

TEST(VideoCaptureDlgChoice, TheSizeListPreselectsTheCurrentOrTheFirstSize)
{
    ScopedCaptureDevices devices({Camera(L"Cam", {{160, 120}, {320, 240}, {352, 288}})});
    Questions questions;
    // The third size, 352 by 288, is neither the current nor the first one, so the result can come
    // from nothing but the answer.
    questions.answer = 2;
    auto select = Answering(&questions);
    SVideoCaptureOptions options;
    CountingDlg dialog;
    dialog.Initialize(nullptr, &options);
    GVideoCaptureDlg::FrameSize size{0, 0};

    // "Set Up Camera": always asked, the current size preselected.
    EXPECT_EQ(1, dialog.GetCameraSize(L"Cam", false, {320, 240}, &size));
    EXPECT_EQ((GVideoCaptureDlg::FrameSize{352, 288}), size);
    ASSERT_EQ(1u, questions.asked.size());
    // Good only until the next question, since adding to the vector may move its elements. The
    // second question is therefore read afresh from the vector.
    const SSelectNamesDlgData& asked = questions.asked[0];
    EXPECT_EQ(std::vector<int>{1}, asked.preselected);
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_RESOLUTION"), asked.title);
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_RESOLUTION_INSTRUCTIONS"), asked.prompt);
    std::wstring name = Fill(Key(L"ZUZI_VIDEO_CAPTURE_X_Y"), L"ZUZI_VIDEO_CAPTURE_X_Y_WIDTH_SUB", L"160");
    EXPECT_EQ(Fill(name, L"ZUZI_VIDEO_CAPTURE_X_Y_HEIGHT_SUB", L"120"), asked.names[0]);

    // A stored size the camera lacks: the first size preselected.
    options.m_resWidth = 640;
    options.m_resHeight = 480;
    // The stored 640 by 480 is not offered, so the question is asked even with true. Index 0 is
    // preselected, and not index 1, although the current 320 by 240 is in the list.
    EXPECT_EQ(1, dialog.GetCameraSize(L"Cam", true, {320, 240}, &size));
    ASSERT_EQ(2u, questions.asked.size());
    EXPECT_EQ(std::vector<int>{0}, questions.asked[1].preselected);

    // Cancel: the size set before the question stays.
    questions.answer = -1;
    size = {1, 1};
    EXPECT_EQ(2, dialog.GetCameraSize(L"Cam", false, {160, 120}, &size));
    // The {1, 1} put in beforehand is gone: the current size passed in is written to the result
    // before the question, and cancelling keeps it.
    EXPECT_EQ((GVideoCaptureDlg::FrameSize{160, 120}), size);
}

TEST(VideoCaptureDlgChoice, DVCamerasAndMissingDevices)
{
    // One size of 720 by 480 anywhere in the list is enough; an empty list is no DV camera.
    EXPECT_TRUE(GVideoCaptureDlg::IsDVCamera({{640, 480}, {720, 480}}));
    EXPECT_FALSE(GVideoCaptureDlg::IsDVCamera({{640, 480}}));
    EXPECT_FALSE(GVideoCaptureDlg::IsDVCamera({}));
    {
        // The block takes these devices away again before the empty set is installed for the
        // second half.
        ScopedCaptureDevices devices({Camera(L"DV", {{720, 480}})});
        SVideoCaptureOptions options;
        CountingDlg dialog;
        dialog.Initialize(nullptr, &options);
        GVideoCaptureDlg::FrameSize size{0, 0};
        Questions questions;
        auto select = Answering(&questions);
        EXPECT_EQ(1, dialog.GetCameraSize(L"DV", false, {720, 480}, &size));
        // Set in the course of GetCameraSize(); there is no separate call that marks the camera as
        // DV.
        EXPECT_TRUE(dialog.IsDVCameraChosen());
    }

    // No camera and no sound input, and no double for the question either: the calls below must
    // return without asking.
    ScopedCaptureDevices none({});
    SVideoCaptureOptions options;
    CountingDlg dialog;
    dialog.Initialize(nullptr, &options);
    std::wstring camera = L"old";
    EXPECT_EQ(0, dialog.GetCameraName(&camera));
    // The old name is cleared and not left standing, so a caller cannot go on with a camera that
    // is no longer there.
    EXPECT_EQ(L"", camera);
    GVideoCaptureDlg::FrameSize size{0, 0};
    EXPECT_EQ(0, dialog.GetCameraSize(L"Cam", true, {320, 240}, &size));
    std::wstring sound;
    EXPECT_EQ(0, dialog.GetSoundSource(true, &sound));
}

TEST(VideoCaptureDlgChoice, SeveralSoundSourcesAreOfferedAndTheChoiceIsSet)
{
    ScopedCaptureDevices devices({Camera(L"Cam", {{320, 240}})}, {Microphone(L"Mic"), Microphone(L"Line In")});
    Questions questions;
    questions.answer = 1;
    auto select = Answering(&questions);
    SVideoCaptureOptions options;
    // The stored source is not among the two present, so it cannot be taken silently and the
    // question comes up. The preselection then follows the name passed in sound, Line In at index
    // 1.
    options.m_sound = L"Gone";
    CountingDlg dialog;
    dialog.Initialize(nullptr, &options);
    std::wstring sound = L"Line In";
    EXPECT_EQ(1, dialog.GetSoundSource(true, &sound));
    ASSERT_EQ(1u, questions.asked.size());
    EXPECT_EQ(std::vector<int>{1}, questions.asked[0].preselected);
    EXPECT_EQ(Key(L"ZUZI_VIDEOCAPTURE_SOUND_SOURCE"), questions.asked[0].title);
    EXPECT_EQ(L"", questions.asked[0].prompt);
    std::wstring chosen;
    // The choice is applied to the device settings by GetSoundSource() itself and not just
    // returned.
    dialog.GetDeviceSettings()->GetAudioDevice(&chosen);
    EXPECT_EQ(L"Line In", chosen);

    questions.answer = -1;
    // A different name goes in than the one set before, so a cancel that applied it by mistake
    // would show in the device settings.
    sound = L"Mic";
    EXPECT_EQ(2, dialog.GetSoundSource(false, &sound));
    dialog.GetDeviceSettings()->GetAudioDevice(&chosen);
    EXPECT_EQ(L"Line In", chosen) << "a cancel leaves the sound device";
}

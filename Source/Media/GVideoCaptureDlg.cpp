/*
 * Runs a camera capture window: it records movies and time-lapse movies, saves photos and puts the
 * results on the current page. A state machine decides which buttons work and whether the
 * start/stop button starts or stops a run. StartCapture hands the engine a callback; CaptureDone
 * later patches the file's header, may trim the movie, returns the state to ready and may place
 * the movie through OnAddMovie. These steps share what they know of the run in m_capturedMovie.
 * Settings travel between the fields, the caller's options record and the preferences.
 */
#include "GVideoCaptureDlg.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GDialogsCapture.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIQuickTimeMovie.h"
#include "GUtils.h"
#include "PlatformMovie.h"
#include "SNewPictureInfo.h"
#include "SSelectNamesDlgData.h"
#include "SVideoCaptureOptions.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Replaces every occurrence of the placeholder text of the key.
std::wstring Substitute(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

// A switch of the string table: on when its text is the integer 1.
bool Switch(const wchar_t* key)
{
    return GTextUtils::ConvertStringToInteger(Text(key)) == 1;
}
} // namespace

// The string table's switches are read once, here. The three objects made with new belong to this
// dialog and are deleted in the destructor.
GVideoCaptureDlg::GVideoCaptureDlg()
{
    m_recordSound = Switch(L"ZUZI_VIDEOCAPTURE_RECORD_SOUND");
    m_removeWhiteFrames = Switch(L"ZUZI_VIDEOCAPTURE_REMOVE_WHITEFRAMES");
    m_displayWidthHint = GTextUtils::ConvertStringToInteger(Text(L"ZUZI_VIDEOCAPTURE_DISPLAY_WIDTH_HINT"));
    m_captureEngine = new VideoCapture();
    m_deviceSettings = new VideoCaptureSettings(true);
    // The callback keeps this object's address and ends in CaptureDone, so it is of use only while
    // the dialog lives.
    m_captureDoneCallback = new CaptureDoneClassCallback<GVideoCaptureDlg>(this, &GVideoCaptureDlg::CaptureDone);
    InitStateMachine();
}

GVideoCaptureDlg::~GVideoCaptureDlg()
{
    // The engine goes first. StartCapture gave it the callback, which must therefore outlive it.
    delete m_captureEngine;
    delete m_deviceSettings;
    delete m_captureDoneCallback;
    // Captures that were never handed on; one already gone is no matter.
    for (const GFileRef& file : m_capturedFiles)
        file.OSDelete();
}

// Fills the record only. A dialog takes these values over when the record goes through Initialize
// or SetFromOptions, and the two device pointers are not touched here.
void GVideoCaptureDlg::SetDefaultOptions(SVideoCaptureOptions& options)
{
    options.m_baseName = GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_MOVIE_BASE_NAME");
    options.m_duration = 10.0;
    options.m_durationUnits = 1;
    options.m_timeLapse = false;
    options.m_captureInterval = 5.0;
    options.m_captureIntervalUnits = 1;
    options.m_cameraLatency = 0.0;
    options.m_dataSourceLatency = 0.0;
    options.m_startsCollection = false;
    options.m_resWidth = 320;
    options.m_resHeight = 240;
    options.m_sound.clear();
    options.m_takePhotoAnalysisType = -1;
    options.m_gelPhotoCloseAfterCapture = true;
    options.m_gelPhotoAutoArrange = true;
}

// Keeps the address of the options rather than a copy, so the record must outlive its use here.
// With null options the fields keep what they have, and the methods that use m_options skip that
// part.
void GVideoCaptureDlg::Initialize(GXPlatformWindow* window, SVideoCaptureOptions* options)
{
    mPlatformDialog = window;
    m_options = options;
    if (m_options)
        SetFromOptions(*m_options);
    // Comes last because the texts and check boxes are drawn from the fields just loaded.
    UpdateControls();
}

// Takes over the values that have a field of their own. The stored frame size, the sound source
// and the photo analysis type have none here and are read straight from m_options where they are
// needed.
void GVideoCaptureDlg::SetFromOptions(const SVideoCaptureOptions& options)
{
    m_duration = options.m_duration;
    m_durationUnits = options.m_durationUnits;
    m_timeLapse = options.m_timeLapse;
    m_captureInterval = options.m_captureInterval;
    m_captureIntervalUnits = options.m_captureIntervalUnits;
    m_baseName = options.m_baseName;
    m_cameraLatency = options.m_cameraLatency;
    m_dataSourceLatency = options.m_dataSourceLatency;
    m_startsCollection = options.m_startsCollection;
    m_closeWindow = options.m_gelPhotoCloseAfterCapture;
    m_autoArrange = options.m_gelPhotoAutoArrange;
}

// The counterpart of SetFromOptions, run before the options dialog opens so that it shows the
// current values. A new option with a field has to be added to both methods, or it is lost on one
// of the ways.
void GVideoCaptureDlg::CopyToOptions(SVideoCaptureOptions& options) const
{
    options.m_duration = m_duration;
    options.m_durationUnits = m_durationUnits;
    options.m_timeLapse = m_timeLapse;
    options.m_captureInterval = m_captureInterval;
    options.m_captureIntervalUnits = m_captureIntervalUnits;
    options.m_baseName = m_baseName;
    options.m_cameraLatency = m_cameraLatency;
    options.m_dataSourceLatency = m_dataSourceLatency;
    options.m_startsCollection = m_startsCollection;
    options.m_gelPhotoCloseAfterCapture = m_closeWindow;
    options.m_gelPhotoAutoArrange = m_autoArrange;
    // These two are lent, not given away: the dialog still deletes both, so nobody may use them
    // through the record once the dialog is gone.
    options.m_deviceSettings = m_deviceSettings;
    options.m_captureEngine = m_captureEngine;
}

// Copies the whole record, not just the value that changed, so m_options must be up to date before
// the call. Without the application object, its preferences or an options record nothing is saved.
void GVideoCaptureDlg::SaveOptionsToPreferences()
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    if (preferences && m_options)
        preferences->mVideoCaptureOptions = *m_options;
}

// Set-up runs in a fixed chain and can begin again from either ready state. Each running state is
// entered only from its own ready state and leaves only to it. The start and stop methods rely on
// this: if the running state may be entered, a press means start.
void GVideoCaptureDlg::InitStateMachine()
{
    const std::vector<EVideoCaptureState> states = {
        kCaptureIdle,      kCaptureSetUp1,         kCaptureSetUp2,
        kCaptureSetUp3,    kCaptureSetUpDone,      kCaptureReadyTimeLapse,
        kCaptureReadyMovie, kCaptureTimeLapseRunning, kCaptureMovieRunning};
    // The names list must be as long as the list of states, hence the size taken from it.
    m_stateMachine.Initialize(states, std::vector<std::wstring>(states.size(), L"UnNamed"));
    static const EVideoCaptureState transitions[][2] = {
        {kCaptureIdle, kCaptureSetUp1},
        {kCaptureSetUp1, kCaptureSetUp2},
        {kCaptureSetUp2, kCaptureSetUp3},
        {kCaptureSetUp3, kCaptureSetUpDone},
        {kCaptureSetUpDone, kCaptureReadyTimeLapse},
        {kCaptureSetUpDone, kCaptureReadyMovie},
        {kCaptureReadyTimeLapse, kCaptureSetUp1},
        {kCaptureReadyMovie, kCaptureSetUp1},
        {kCaptureReadyMovie, kCaptureReadyTimeLapse},
        {kCaptureReadyTimeLapse, kCaptureReadyMovie},
        {kCaptureReadyTimeLapse, kCaptureTimeLapseRunning},
        {kCaptureReadyMovie, kCaptureMovieRunning},
        {kCaptureTimeLapseRunning, kCaptureReadyTimeLapse},
        {kCaptureMovieRunning, kCaptureReadyMovie},
        {kCaptureReadyTimeLapse, kCaptureReadyMovie},
        {kCaptureReadyMovie, kCaptureReadyTimeLapse},
    };
    for (const auto& transition : transitions)
        m_stateMachine.AddTransition(transition[0], transition[1]);
    // Set directly, since no transition in the table leads to idle. StopAndReset does the same.
    m_stateMachine.mCurrentState = kCaptureIdle;
}

// --- Refreshing the window ---

void GVideoCaptureDlg::UpdateControls()
{
    // Can be null before Initialize; the checked-button calls further down are guarded for that
    // case.
    GXPlatformWindow* window = mPlatformDialog;
    std::wstring status;
    GetStatusText(&status);
    GDialogs::OSSetControlText(window, kStatusTextID, status);

    // By the transition table, set-up is open from idle and from both ready states, but not while
    // a capture is running.
    GDialogs::OSEnableControl(window, kSetUpCameraButtonID, m_stateMachine.IsTransitionAllowed(kCaptureSetUp1));

    // From here on the states are compared as numbers, here and in GetStatusText, so the order of
    // the enumeration matters: 2 and above enable the start button, and 7 and above count as
    // capturing. A state inserted in the middle would shift these limits.
    const int state = GetState();
    const wchar_t* titleKey = L"ZUZI_VIDEOCAPTURE_STARTCAPTURE";
    if (state == kCaptureReadyTimeLapse)
        titleKey = L"ZUZI_VIDEOCAPTURE_START_TIMELAPSE";
    else if (state == kCaptureTimeLapseRunning)
        titleKey = L"ZUZI_VIDEOCAPTURE_STOP_TIMELAPSE";
    else if (state == kCaptureMovieRunning)
        titleKey = L"ZUZI_VIDEOCAPTURE_STOPCAPTURE";
    GDialogs::OSSetControlText(window, kStartStopButtonID, Text(titleKey));
    GDialogs::OSEnableControl(window, kStartStopButtonID, state >= 2);

    // Options and photos are blocked from 7 up, so the settings of a run cannot be changed from
    // here while it lasts.
    const bool ready = state >= 2 && state < 7;
    GDialogs::OSEnableControl(window, kOptionsButtonID, ready);
    GDialogs::OSEnableControl(window, kTakePhotoButtonID, ready);
    GDialogs::OSEnableControl(window, kHelpButtonID, true);

    // Any mode other than 0 shows the photo controls, while CreateNewPictureObject gives the
    // special photo treatment to mode 1 alone.
    const bool gelPhoto = m_windowMode != 0;
    GDialogs::OSShowControl(window, kCloseWindowCheckID, gelPhoto);
    GDialogs::OSShowControl(window, kAutoArrangeCheckID, gelPhoto);
    GDialogs::OSShowControl(window, kGelPhotoGroupID, gelPhoto);
    if (gelPhoto && window)
    {
        GDialogs::OSSetButtonChecked(window, kCloseWindowCheckID, m_closeWindow);
        GDialogs::OSSetButtonChecked(window, kAutoArrangeCheckID, m_autoArrange);
    }
}

// Builds the text from the inside out: each part is filled into its own template first, then the
// three parts go into the outer template. A null target is reported and nothing is written.
void GVideoCaptureDlg::GetStatusText(std::wstring* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "GVideoCaptureDlg::GetStatusText", __LINE__))
        return;
    const int state = GetState();

    // 1-2. The status line, with the capture size once the camera is set up.
    std::wstring status = Text(state < 2   ? L"ZUZI_VIDEOCAPTURE_STATUS_PLEASE_INIT"
                               : state < 7 ? L"ZUZI_VIDEOCAPTURE_STATUS_INIT"
                                           : L"ZUZI_VIDEOCAPTURE_STATUS_CAPTURE");
    if (state >= 2)
    {
        std::int16_t width = 0;
        std::int16_t height = 0;
        GetCaptureSize(&width, &height);
        std::wstring line = Substitute(Text(L"ZUZI_VIDOECAPTURE_STATUS_WINDOWS"), L"ZUZI_VIDOECAPTURE_STATUS_SUB", status);
        line = Substitute(line, L"ZUZI_VIDOECAPTURE_STATUS_WIDTH_SUB", GTextUtils::ConvertIntToString(width));
        status = Substitute(line, L"ZUZI_VIDOECAPTURE_STATUS_HEIGHT_SUB", GTextUtils::ConvertIntToString(height));
    }
    else
        status = Substitute(Text(L"ZUZI_VIDOECAPTURE_STATUS"), L"ZUZI_VIDOECAPTURE_STATUS_SUB", status);

    // 3. The duration in seconds and the unit it is shown in.
    double duration = 0.0;
    int unit = 1;
    if (m_startsCollection)
    {
        ZIVABrain* brain = GetDUDBrain(false);
        if (GCollectionRecord* record = brain ? brain->GetCollectionRecord(false) : nullptr)
        {
            duration = record->GetDuration();
            unit = record->GetTimeUnit();
        }
    }
    else
    {
        // The same choice as in GetRunSeconds, repeated because the unit is needed as well. A
        // change to the rule belongs in both places, or the duration shown will differ from the
        // one recorded.
        duration = GTimeUtils::ConvertUnitsToSeconds(m_duration, m_durationUnits);
        unit = m_durationUnits;
    }

    // 4. Never shorter than the minimum.
    const double minimum = GetMinimumDuration();
    // The test for finite values catches a not-a-number, which would slip through the comparison
    // with the minimum.
    if (!std::isfinite(duration) || duration < minimum)
        duration = minimum;

    // 5. The time between two frames.
    double frameInterval = 1.0 / 30;
    // A time lapse takes its spacing from the options. A movie uses the camera's frame rate and
    // stays at 1/30 s when the rate is unknown or 0, which also avoids dividing by zero.
    if (m_timeLapse)
        frameInterval = GTimeUtils::ConvertUnitsToSeconds(m_captureInterval, m_captureIntervalUnits);
    else
    {
        int rate = 0;
        if (m_deviceSettings && m_deviceSettings->GetFrameRate(&rate) && rate != 0)
            frameInterval = 1.0 / rate;
    }

    // 6. The estimated file size once a camera size is known.
    std::wstring sizeText;
    if (state > 2 && m_deviceSettings)
    {
        std::wstring camera;
        std::uint32_t frameSize = 0;
        m_deviceSettings->GetVideoDevice(&camera, &frameSize);
        // The frame size is packed into 32 bits, width in the low half and height in the high
        // half: 0x00F00140 gives 0x0140 = 320 by 0x00F0 = 240.
        const double bytes = EstimateFileSize(std::int16_t(frameSize & 0xFFFF), std::int16_t(frameSize >> 16),
                                              duration, frameInterval, m_isDVCamera);
        sizeText = Substitute(Text(L"ZUZI_VIDEOCAPTURE_ESTIMATED_FILE_SIZE"),
                              L"ZUZI_VIDEOCAPTURE_ESTIMATED_FILE_SIZE_SUB", GTextUtils::FormatFileSize(bytes, false));
    }

    // 7-8. The duration, which a gel photo does not have.
    std::wstring durationText = Substitute(Text(L"ZUZI_VIDEOCAPTURE_DURATION"), L"ZUZI_VIDEOCAPTURE_DURATION_SUB",
                                           GTimeUtils::ConvertSecondsToUnitsString(duration, unit, false, true));
    if (m_startsCollection)
        durationText += Text(L"ZUZI_VIDEOCAPTURE_COLLECTION");
    // The parts are emptied rather than left out, so that their placeholders in the outer template
    // are still replaced and do not appear in the window.
    if (m_windowMode != 0)
    {
        durationText.clear();
        sizeText.clear();
    }

    // 9.
    std::wstring result = Substitute(Text(L"ZUZI_VIDEO_STATUS"), L"ZUZI_VIDEO_STATUS_STATUS_SUB", status);
    result = Substitute(result, L"ZUZI_VIDEO_STATUS_DURATION_SUB", durationText);
    *text = Substitute(result, L"ZUZI_VIDEO_STATUS_ESTIMATED_FILE_SIZE_SUB", sizeText);
}

// Pixels per frame times bytes per pixel times frames times the compression factor. For 320 by
// 240, 10 s and 1/30 s between frames that is 76800 pixels and 300 frames; without DV the result
// is 26,496,000 times the bytes per pixel. A duration no longer than one interval counts as one
// frame.
double GVideoCaptureDlg::EstimateFileSize(std::int16_t width, std::int16_t height, double duration,
                                          double frameInterval, bool isDVCamera)
{
    const double bytesPerPixel = GTextUtils::ConvertStringToNumber(Text(L"ZUZI_VIDEO_BYTES_PER_PIXEL"));
    // Not-a-number on either side counts as "greater", as the frame count then says.
    const double frames = !(duration <= frameInterval) ? duration / frameInterval : 1.0;
    return double(width) * double(height) * bytesPerPixel * frames * GetCompressionFactor(isDVCamera);
}

// Scales the raw size of the frames: 0.3 brings it down for a DV camera, 1.15 adds 15 percent for
// the others.
double GVideoCaptureDlg::GetCompressionFactor(bool isDVCamera)
{
    return isDVCamera ? 0.3 : 1.15;
}

// Switches titles and buttons between normal capture (0) and photo use (any other value). A
// repeated call with the same mode returns at once, so the controls are arranged only on a real
// change.
void GVideoCaptureDlg::SetWindowMode(int mode)
{
    if (mode == m_windowMode)
        return;
    GXPlatformWindow* window = mPlatformDialog;
    if (mode != 0)
    {
        GDialogs::OSShowControl(window, kStartStopButtonID, false);
        GDialogs::OSSetControlText(window, kOptionsButtonID, Text(L"ZUZI_VIDEOCAPTURE_OPTIONSBUTTON_TITLE_GELPHOTO"));
        if (window)
            GDialogs::OSSetDialogTitle(window, Text(L"ZUZI_VIDEOCAPTURE_WINDOWTITLE_GELPHOTO"));
        GDialogs::OSShowControl(window, kCloseWindowCheckID, true);
        GDialogs::OSShowControl(window, kAutoArrangeCheckID, true);
    }
    else
    {
        GDialogs::OSShowControl(window, kStartStopButtonID, true);
        GDialogs::OSSetControlText(window, kOptionsButtonID, Text(L"ZUZI_VIDEOCAPTURE_OPTIONSBUTTON_TITLE_NORMAL"));
        if (window)
            GDialogs::OSSetDialogTitle(window, Text(L"ZUZI_VIDEOCAPTURE_WINDOWTITLE_NORMAL"));
    }
    // The window places its controls for the new mode.
    m_windowMode = mode;
    OSArrangeControls();
}

// Either pointer may be null when only one side is wanted. Without a window, or when the platform
// cannot tell the size, both sides are 0 rather than half-filled values.
void GVideoCaptureDlg::GetCaptureSize(std::int16_t* width, std::int16_t* height)
{
    std::int16_t w = 0;
    std::int16_t h = 0;
    if (!mPlatformDialog || !OSGetCaptureSize(&w, &h))
        w = h = 0;
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void GVideoCaptureDlg::SetWindowCapturing(bool capturing)
{
    if (mPlatformDialog)
        OSSetViewerCapturing(capturing);
}

void GVideoCaptureDlg::CloseWindow()
{
    if (mPlatformDialog)
        OSCloseCaptureWindow();
}

// --- Buttons and check boxes ---

void GVideoCaptureDlg::OnOptionsButton()
{
    if (m_windowMode != 0)
    {
        // The camera's own settings; what they answer is the camera's business.
        if (m_captureEngine && m_captureEngine->IsOpen())
            m_captureEngine->ShowVideoSourceProperties();
        // Returns before the options are touched: in photo use this button changes neither the
        // record nor the state.
        return;
    }
    // The check boxes are read first because CopyToOptions takes their values from the fields.
    ReadPhotoActionChecks();
    if (m_options)
    {
        CopyToOptions(*m_options);
        if (GDialogs::DoVideoCaptureOptionsDlg(m_options))
        {
            // Only an accepted dialog gets here; otherwise the fields, the preferences and the
            // state stay as they were.
            SetFromOptions(*m_options);
            SaveOptionsToPreferences();
            const EVideoCaptureState target = m_timeLapse ? kCaptureReadyTimeLapse : kCaptureReadyMovie;
            // Moves between the two ready states when the time-lapse choice changed. During the
            // earlier set-up steps the transition is not allowed, and the state stays where it is.
            if (GetState() != target && m_stateMachine.IsTransitionAllowed(target))
                m_stateMachine.ChangeState(target);
        }
    }
    UpdateControls();
}

// The value goes to the field, the options record and the preferences in this order, because
// SaveOptionsToPreferences copies the record.
void GVideoCaptureDlg::OnCloseWindowCheck()
{
    bool checked = false;
    if (mPlatformDialog)
        GDialogs::OSIsButtonChecked(mPlatformDialog, kCloseWindowCheckID, &checked);
    m_closeWindow = checked;
    if (m_options)
        m_options->m_gelPhotoCloseAfterCapture = checked;
    SaveOptionsToPreferences();
}

void GVideoCaptureDlg::OnAutoArrangeCheck()
{
    bool checked = false;
    if (mPlatformDialog)
        GDialogs::OSIsButtonChecked(mPlatformDialog, kAutoArrangeCheckID, &checked);
    m_autoArrange = checked;
    if (m_options)
        m_options->m_gelPhotoAutoArrange = checked;
    SaveOptionsToPreferences();
}

// Brings the fields in line with the check boxes before they are used. Without a window the last
// known values stay.
void GVideoCaptureDlg::ReadPhotoActionChecks()
{
    if (!mPlatformDialog)
        return;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kCloseWindowCheckID, &m_closeWindow);
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAutoArrangeCheckID, &m_autoArrange);
}

// --- The capture run ---

namespace
{
// Seconds as whole milliseconds, kept to 32 bits as the engine counts them.
std::uint32_t ToMilliseconds(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds > 0.0))
        return 0;
    // Longer than the engine counts is the longest it counts, not wrapped.
    if (milliseconds >= 4294967295.0)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(milliseconds);
}

// Puts the number together from its lowest byte up, the byte order of AVI files, whatever the
// order of the machine. There is no bounds check: the caller must make sure that four bytes follow
// the offset.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// The reverse of ReadU32: the lowest byte goes first, so 0x00061A80 is written as 80 1A 06 00.
// Four bytes must exist at the offset.
void WriteU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// Compares exactly four characters, so a short tag needs its trailing blank, as in "AVI ".
bool HasTag(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag)
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Where the capture graph's AVI layout keeps what the patch changes.
constexpr std::size_t kMainHeader = 32;
// The video stream header's data. The scale, rate and length fields are counted from here, and
// rate divided by scale is the number of frames per second.
constexpr std::size_t kStreamHeader = 108;
constexpr std::size_t kScale = kStreamHeader + 20;
constexpr std::size_t kRate = kStreamHeader + 24;
constexpr std::size_t kLength = kStreamHeader + 32;
// How much of the file's start is asked for. It has to reach past the length field, which ends at
// byte 144.
constexpr std::size_t kPatchedBytes = kStreamHeader + 64;
} // namespace

// One button for both directions; the state decides inside the two StartStop methods. They return
// false only when the engine is missing or not open, and only then does the general message
// appear.
void GVideoCaptureDlg::OnStartStopCaptureButton()
{
    GApplicationBrain* brain = GetAppBrain();
    GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr;
    GUtils::Assert(replay != nullptr, __FILE__, "GVideoCaptureDlg::OnStartStopCaptureButton", __LINE__);

    const EVideoCaptureState target = m_timeLapse ? kCaptureTimeLapseRunning : kCaptureMovieRunning;
    // The replay check applies to starting only, as the running state cannot be entered from
    // itself. A run in progress can thus still be stopped.
    if (m_stateMachine.IsTransitionAllowed(target) && m_startsCollection && replay &&
        replay->GetReplaySource())
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEO_CAPTURE_NOT_DURING_REPLAY"));
    else if (!(m_timeLapse ? StartStopTimeLapseCapture() : StartStopMovieCapture()))
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEO_CAPTURE_TROUBLE_STARTINGMOVIE"));
    UpdateControls();
}

double GVideoCaptureDlg::GetMinimumDuration()
{
    // A missing or unreadable setting is 2 s.
    std::wstring minimumText;
    // Not-a-number stands for a missing setting, so one test covers missing and unreadable values.
    // A setting of 1.5 also becomes 2, while 5 stays 5.
    const double minimum = GTextUtils::FindStringByKey(L"ZUZI_VIDEOCAPTURE_MIN_DURATION", &minimumText)
                               ? GTextUtils::ConvertStringToNumber(minimumText)
                               : NAN;
    return !std::isfinite(minimum) || minimum < 2 ? 2.0 : minimum;
}

double GVideoCaptureDlg::GetRunSeconds()
{
    // A synchronised capture lasts as long as the collection, else as long
    // as the options say; never shorter than the least the engine takes.
    double duration = NAN;
    if (m_startsCollection)
    {
        ZIVABrain* brain = GetDUDBrain(false);
        if (GCollectionRecord* record = brain ? brain->GetCollectionRecord(false) : nullptr)
            duration = record->GetDuration();
    }
    else
        duration = GTimeUtils::ConvertUnitsToSeconds(m_duration, m_durationUnits);
    const double minimum = GetMinimumDuration();
    return !std::isfinite(duration) || duration < minimum ? minimum : duration;
}

// Starts or stops, depending on which transition is open. It returns true also when the collection
// was refused or the engine failed to start, because the user has been told by then and the caller
// would add a second message.
bool GVideoCaptureDlg::StartStopMovieCapture()
{
    if (!m_captureEngine || !m_captureEngine->IsOpen())
        return false;
    if (m_stateMachine.IsTransitionAllowed(kCaptureMovieRunning))
    {
        ReadPhotoActionChecks();
        const GFileRef file = GetNewFileRef();
        VideoCaptureParams params;
        params.m_path = file.GetPath();
        // With a run of 10 s this is 10000, and 10100 when white frames are to be removed.
        params.m_duration = ToMilliseconds(GetRunSeconds());
        // The white frames at the start are cut off again once it is done.
        if (m_removeWhiteFrames)
            params.m_duration += 100;
        // Recorded before the start because PatchAVIHeader and CaptureDone read these values when
        // the run is over.
        m_capturedMovie.m_isTimeLapse = false;
        m_capturedMovie.m_hasSound = m_recordSound;
        // The collection is started before the movie, so a refusal leaves no capture running.
        if (m_startsCollection && !StartCollectionWithCapture())
            return true;
        StartCapture(params, file, false);
    }
    else if (m_stateMachine.IsTransitionAllowed(kCaptureReadyMovie))
    {
        // The state is not changed here. CaptureDone does that when the engine reports the end.
        m_captureEngine->StopCapture();
        if (m_startsCollection)
            GMessenger::SendMessage(Msg::kStopCollection, nullptr);
    }
    return true;
}

// The time-lapse twin of StartStopMovieCapture, with the same meaning of the result. It adds no
// extra time for white frames, as CaptureDone does not trim a time-lapse movie.
bool GVideoCaptureDlg::StartStopTimeLapseCapture()
{
    if (!m_captureEngine || !m_captureEngine->IsOpen())
        return false;
    if (m_stateMachine.IsTransitionAllowed(kCaptureTimeLapseRunning))
    {
        ReadPhotoActionChecks();
        const GFileRef file = GetNewFileRef();
        VideoCaptureParams params;
        params.m_path = file.GetPath();
        params.m_duration = ToMilliseconds(GetRunSeconds());
        if (m_startsCollection && !StartCollectionWithCapture())
            return true;
        StartCapture(params, file, true);
    }
    else if (m_stateMachine.IsTransitionAllowed(kCaptureReadyTimeLapse))
    {
        m_captureEngine->StopTimeLapseCapture();
        if (m_startsCollection)
            GMessenger::SendMessage(Msg::kStopCollection, nullptr);
    }
    return true;
}

// Tells whether the movie may go ahead: true when the collection started, and also when it did not
// but no sensor was found. Every other case is false.
bool GVideoCaptureDlg::StartCollectionWithCapture()
{
    ZIVABrain* brain = GetDUDBrain(false);
    GCollectionRecord* record = brain ? brain->GetCollectionRecord(false) : nullptr;
    // Only a plain time-based collection runs as long as the movie.
    if (!record || record->GetCollectMode() != 0 || record->GetTriggerEnabled() || record->GetRepeat())
    {
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_DATACOLLECTION_ERROR"));
        return false;
    }
    // An answer of 0 means that the collection is running. The ID of its data set is kept so that
    // OnAddMovie can tie the movie to it.
    if (GMessenger::SendMessage(Msg::kStartCollection, nullptr) == 0)
    {
        if (GDataSet* latest = brain->GetLatestDataSetPtr())
            m_capturedMovie.m_dataSetID = latest->GetID();
        return true;
    }
    // The controller has told the user why it did not start; without
    // sensors the movie is recorded on its own.
    std::vector<ZIVASensor*> sensors;
    brain->GetSensorPtrVector(sensors, 1, 0);
    return sensors.empty();
}

// The one place where a run really begins. The state, the list of captured files and the look of
// the viewer change only after the engine has accepted, so a failed start leaves the dialog ready
// for another try.
void GVideoCaptureDlg::StartCapture(const VideoCaptureParams& params, const GFileRef& file, bool timeLapse)
{
    HRESULT result = S_OK;
    if (timeLapse)
    {
        const std::uint32_t interval =
            ToMilliseconds(GTimeUtils::ConvertUnitsToSeconds(m_captureInterval, m_captureIntervalUnits));
        result = m_captureEngine->StartTimeLapseCapture(params, interval, 33, m_captureDoneCallback);
        m_capturedMovie.m_isTimeLapse = true;
    }
    else
        result = m_captureEngine->StartCapture(params, m_recordSound, m_captureDoneCallback);
    // Only S_OK itself counts as started; any other result code goes to the error message below.
    if (result == S_OK)
    {
        if (!timeLapse)
            SetWindowCapturing(true);
        m_stateMachine.ChangeState(timeLapse ? kCaptureTimeLapseRunning : kCaptureMovieRunning);
        m_capturedFiles.push_back(file);
        return;
    }
    std::wstring reason;
    VideoCapture::GetErrorText(result, &reason);
    GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_ERROR_START_CAPTURE") + L"\n" + reason);
}

// The result is used by joining a file name straight onto it, so it must end with a separator. The
// temporary folder must do so too, as the subfolder's name is joined on the same way. If the
// subfolder can be neither found nor created, files go into the temporary folder itself. The
// method name serves the trace only.
std::wstring GVideoCaptureDlg::GetCaptureFolder(const char* method)
{
    const std::wstring temporary = GUtils::OSGetApplicationTemporaryFolder();
    const std::wstring folder = temporary + L"VideoCapture" + GFileRef::kSeparator;
    const GFileRef folderRef(folder, 0);
    if (folderRef.OSIsDirectory() || folderRef.OSCreateFolder())
        return folder;
    GUtils::Trace(L"Failed to create folder " + folder, __FILE__, method, __LINE__);
    return temporary;
}

// Keeps the name within 30 characters where it can: first blanks are removed from prefix and
// stamp, then the prefix is cut. Take a prefix of 14 with two blanks, a stamp of 20 with one and
// an extension of 4, 38 in all. Without blanks it is 12 + 19 + 4 = 35, so the prefix is cut to 30
// - 23 = 7.
std::wstring GVideoCaptureDlg::MakeMovieFileName(std::wstring prefix, std::wstring stamp,
                                                 const std::wstring& extension)
{
    constexpr std::size_t kLongest = 30;
    if (prefix.size() + stamp.size() + extension.size() > kLongest)
    {
        prefix = GTextUtils::RemoveCharacters(prefix, L" ");
        stamp = GTextUtils::RemoveCharacters(stamp, L" ");
    }
    const std::size_t fixed = stamp.size() + extension.size();
    // If stamp and extension alone exceed the limit, nothing is cut: the subtraction would wrap
    // around below zero, and the longer name is accepted.
    if (prefix.size() + fixed > kLongest && fixed <= kLongest)
        prefix.resize(kLongest - fixed);
    return prefix + stamp + extension;
}

// Both the base name, which the user can edit, and the time text may hold characters that a file
// name cannot, so each is cleaned before they are joined. The trimmed copy of a movie gets its
// name here too.
GFileRef GVideoCaptureDlg::GetNewFileRef()
{
    const std::wstring folder = GetCaptureFolder("GVideoCaptureDlg::GetNewFileRef");
    const std::wstring name = MakeMovieFileName(
        GTextUtils::ReplaceDisallowedFilenameCharacters(m_baseName),
        GTextUtils::ReplaceDisallowedFilenameCharacters(GTimeUtils::GetCurrentDateTimeString()),
        Text(L"ZUZI_VIDEOCAPTURE_MOVIE_EXTENSION_WIN"));
    return GFileRef::GetUniqueFileRef(folder + name);
}

// Called through the callback given to the engine when a run ends, whether its time ran out or it
// was stopped. The order matters: the header is patched in the file just recorded, and only then
// may trimming make m_path point to another file.
void GVideoCaptureDlg::CaptureDone(VideoCaptureResult& result)
{
    SetWindowCapturing(false);
    m_capturedMovie.m_path = result.m_path;
    m_capturedMovie.m_cameraLatency = m_cameraLatency;
    m_capturedMovie.m_dataSourceLatency = m_dataSourceLatency;

    std::uint32_t seconds = 0;
    if (result.m_stopReason == VideoCaptureResult::kDurationReached)
    {
        const double duration = GTimeUtils::ConvertUnitsToSeconds(m_duration, m_durationUnits);
        // Cut to whole seconds, so 10.9 gives 10. Values that do not fit into 32 bits, or are not
        // above 0, become 0, because converting them directly would be undefined.
        seconds = duration > 0 && duration < 4294967296.0 ? std::uint32_t(duration) : 0;
    }
    else
        seconds = (result.m_stopTime - result.m_startTime) / 1000;
    PatchAVIHeader(seconds);
    if (m_removeWhiteFrames && !m_capturedMovie.m_isTimeLapse)
        TrimCapturedMovie(seconds);

    const EVideoCaptureState ready =
        GetState() == kCaptureMovieRunning ? kCaptureReadyMovie : kCaptureReadyTimeLapse;
    // Does nothing after StopAndReset has set the state to idle, since no ready state can be
    // reached from there. A late report from the engine therefore cannot make a closed camera look
    // ready.
    if (GetState() != ready && m_stateMachine.IsTransitionAllowed(ready))
        m_stateMachine.ChangeState(ready);
    if (m_addMovieWhenDone)
    {
        OnAddMovie();
        UpdateControls();
    }
}

// Corrects the frame timing in the file's header. Without sound, scale and rate are set so that
// the frames fill the recorded seconds; with sound the stream's own values stay and only the time
// per frame in the main header is written. Every check comes before the first write, so a refusal
// leaves the bytes as they were.
void GVideoCaptureDlg::PatchAVIHeader(std::uint32_t seconds)
{
    const bool timeLapse = m_capturedMovie.m_isTimeLapse;
    const bool hasSound = m_capturedMovie.m_hasSound;
    const double interval = GTimeUtils::ConvertUnitsToSeconds(m_captureInterval, m_captureIntervalUnits);
    if (m_capturedMovie.m_path.empty())
        return;
    OSPatchFileStart(m_capturedMovie.m_path, kPatchedBytes,
                     [&](std::vector<std::uint8_t>& bytes)
                     {
                         // Only the layout the capture graph writes is patched: the fixed
                         // offsets mean nothing in any other file.
                         if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "AVI ") ||
                             !HasTag(bytes, 24, "avih") || !HasTag(bytes, 100, "strh") ||
                             !HasTag(bytes, kStreamHeader, "vids"))
                             return false;
                         // Held in 64 bits because seconds times rate can exceed 32 bits, while
                         // the product of two 32-bit numbers fits into 64.
                         std::uint64_t scale = ReadU32(bytes, kScale);
                         std::uint64_t rate = ReadU32(bytes, kRate);
                         const std::uint64_t length = ReadU32(bytes, kLength);
                         // Length and scale are divisors further down, and a zero rate would make
                         // the time per frame meaningless.
                         if (scale == 0 || rate == 0 || length == 0)
                             return false;
                         // A time-lapse movie plays one frame per capture interval.
                         if (timeLapse)
                         {
                             if (!(interval > 0) || !std::isfinite(interval))
                                 return false;
                             // With a scale of 333333 and a frame every 5 s this is 66666.6, cut
                             // to 66666. With a scale of 1 it would be 0.2, which cannot be kept
                             // as a whole rate, so the file is left alone.
                             const double lapseRate = std::trunc(double(scale) * (1.0 / interval));
                             if (!(lapseRate >= 1.0) || lapseRate > 4294967295.0)
                                 return false;
                             rate = std::uint64_t(lapseRate);
                         }
                         // Without sound the frames span exactly the seconds recorded.
                         if (!hasSound)
                         {
                             // For 10 s, a rate of 10,000,000 and 250 frames the scale becomes
                             // 400,000, which makes 25 frames per second.
                             scale = std::uint64_t(seconds) * rate / length;
                             if (scale == 0 || scale > 0xFFFFFFFFu)
                                 return false;
                         }
                         // The time one frame is shown. A rate of 10,000,000 over a scale of
                         // 400,000 is 25 per second, so 40000 is written.
                         const double microseconds = std::trunc(1000000.0 / (double(rate) / double(scale)));
                         if (!(microseconds >= 0.0) || microseconds > 4294967295.0)
                             return false;
                         if (!hasSound)
                         {
                             WriteU32(bytes, kScale, std::uint32_t(scale));
                             WriteU32(bytes, kRate, std::uint32_t(rate));
                         }
                         WriteU32(bytes, kMainHeader, std::uint32_t(microseconds));
                         return true;
                     });
}

// Writes a shortened copy to a new file and switches m_capturedMovie to it only once the copy has
// succeeded. If opening or copying fails, the full recording remains the result.
void GVideoCaptureDlg::TrimCapturedMovie(std::uint32_t seconds)
{
    std::unique_ptr<PlatformMovie> movie;
    if (PlatformMovie::Open(m_capturedMovie.m_path, &movie) != 0 || !movie)
        return;
    // The movie counts time in units of its own, GetTimeScale of them per second: 600 units and 10
    // s give 6000. The 64-bit product keeps long movies from overflowing.
    const std::int64_t cut = std::int64_t(movie->GetTimeScale()) * std::int64_t(seconds);
    const GFileRef trimmed = GetNewFileRef();
    const int error = movie->CopyBeginningTo(cut, trimmed.GetPath());
    if (error != 0)
    {
        GUtils::Trace(L"The movie could not be cut back: " + PlatformMovie::ErrorText(error), __FILE__,
                      "GVideoCaptureDlg::TrimCapturedMovie", __LINE__);
        return;
    }
    // The uncut file is still listed in m_capturedFiles, so the destructor deletes it.
    m_capturedMovie.m_path = trimmed.GetPath();
}

void GVideoCaptureDlg::OnAddMovie()
{
    // A recording that ends while the program shuts down (the brain gone
    // already) has no page to go on.
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return;
    if (GDocument* document = brain->GetDocument())
        document->SetModified(true);
    // The movie object takes the path, the record's first field.
    const int objectID = page->CreateNewUIObject(403, &m_capturedMovie.m_path);
    auto* movie = dynamic_cast<GUIQuickTimeMovie*>(GStdObject::GetObjectPtrFromID(objectID));
    // The cast gives null if no object was made or if it is not a movie; there is nothing to set
    // up then.
    if (!movie)
        return;
    page->PlaceNewObject(movie);
    // A movie recorded without a collection gets 0 in place of a data set ID.
    movie->SetMovieDataSetID(m_startsCollection ? m_capturedMovie.m_dataSetID : 0);
    double offset = 0.0;
    if (m_startsCollection)
    {
        // The difference of the latencies is the default. When the preferences ask for a fixed
        // value, that replaces it instead of being added. Without a collection the offset stays 0.
        offset = GetSyncOffset();
        if (GPreferences* preferences = brain->GetPreferences();
            preferences && preferences->mVideoCaptureUseSync)
            offset = preferences->mVideoCaptureSync;
    }
    movie->SetTimeOffset(offset);
}

// Uses the latencies that CaptureDone stored for this run, so later changes to the options do not
// alter it. A data source latency of 0.25 and a camera latency of 0.125 give 0.125; the result is
// negative when the camera's is larger.
double GVideoCaptureDlg::GetSyncOffset() const
{
    return m_capturedMovie.m_dataSourceLatency - m_capturedMovie.m_cameraLatency;
}

// --- Photos ---

GFileRef GVideoCaptureDlg::MakeGrabImageFilePath()
{
    const std::wstring folder = GetCaptureFolder("GVideoCaptureDlg::MakeGrabImageFilePath");
    return GFileRef::GetUniqueFileRef(folder + Text(L"ZUZI_VIDEO_CAPTURE_GRAB_IMAGE") +
                                      Text(L"ZUZI_VIDEOCAPTURE_GRAB_IMAGE_EXTENSION"));
}

// Puts a saved photo on the current page. In mode 1 the analysis type is fixed and the arrange
// check box counts; in any other mode the type comes from the options and nothing is arranged.
void GVideoCaptureDlg::CreateNewPictureObject(const GFileRef& file)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "GVideoCaptureDlg::CreateNewPictureObject", __LINE__))
        return;
    // A local copy, because the information record wants a pointer that is not const. The copy and
    // the record both end with this method, so the pointer must not be kept beyond the call below.
    GFileRef picture(file);
    SNewPictureInfo info;
    if (m_windowMode == 1)
    {
        info.m_analysisType = 1;
        info.m_autoArrange = m_autoArrange;
    }
    else
    {
        info.m_analysisType = m_options ? m_options->m_takePhotoAnalysisType : -1;
        info.m_autoArrange = false;
    }
    info.m_file = &picture;
    page->CreateNewUIObject(401, &info);
    // Closing comes last, once the picture has been handed to the page.
    if (m_windowMode == 1 && m_closeWindow)
        CloseWindow();
}

// Writes the frame as a JPEG file and inserts it on success; on failure the user sees the system's
// reason and the path. The result tells only whether the file was saved, not whether a page took
// the picture.
bool GVideoCaptureDlg::SaveAndInsertPhoto(const void* frame)
{
    const GFileRef file = MakeGrabImageFilePath();
    // Cleared first, so that an old error is not taken for the reason of this one. It is copied
    // right after the call, before other calls can change it. If the export fails without setting
    // it, a general input/output error is shown.
    errno = 0;
    const bool saved = GUtils::OSExportBitmapAsJPEG(frame, file);
    const int error = errno;
    if (saved)
        CreateNewPictureObject(file);
    else
    {
        std::wstring text =
            Substitute(Text(L"ZUZI_CANT_ACCESS_FILE"), L"ZUZI_CANT_ACCESS_FILE_ERROR_SUB",
                       GTextUtils::ConvertNarrowToWide(std::strerror(error != 0 ? error : EIO)));
        GUtils::MessageBoxW(Substitute(text, L"ZUZI_CANT_ACCESS_FILE_NAME_SUB", file.GetPath()));
    }
    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->SetModified(true);
    return saved;
}

// Ends a run in the way it was started, closes the camera and goes back to idle, after which
// set-up must begin again. The caller is held up for a second, but only if the engine was open.
void GVideoCaptureDlg::StopAndReset()
{
    if (m_captureEngine && m_captureEngine->IsOpen())
    {
        if (GetState() == kCaptureMovieRunning)
            m_captureEngine->StopCapture();
        else if (GetState() == kCaptureTimeLapseRunning)
            m_captureEngine->StopTimeLapseCapture();
        m_captureEngine->Close();
        // The camera device needs this long to be released.
        GUtils::Sleep(1000);
    }
    m_stateMachine.mCurrentState = kCaptureIdle;
}

const std::wstring& GVideoCaptureDlg::GetMJPEGCompressorName()
{
    static const std::wstring name = L"MJPEG Compressor";
    return name;
}

const std::wstring& GVideoCaptureDlg::GetDVCompressorName()
{
    // Looked up in the string table at the first call and kept from then on, so that a reference
    // can be returned.
    static const std::wstring name = Text(L"ZUZI_VIDEOCAPTURE_WIN_DVCOMPRESSOR");
    return name;
}

bool GVideoCaptureDlg::IsMovieCaptureRunning() const
{
    return GetState() == kCaptureMovieRunning;
}

// --- Camera, size and sound choice ---

int GVideoCaptureDlg::GetCameraName(std::wstring* cameraName)
{
    if (!GUtils::Assert(cameraName != nullptr, __FILE__, "GVideoCaptureDlg::GetCameraName", __LINE__))
        return kChoiceNone;
    cameraName->clear();
    if (!m_captureEngine || !m_deviceSettings)
        return kChoiceNone;
    std::vector<std::wstring> cameras;
    if (!m_deviceSettings->GetVideoDevices(&cameras) || cameras.empty())
        return kChoiceNone;

    std::wstring current;
    std::uint32_t frameSize = 0;
    m_deviceSettings->GetVideoDevice(&current, &frameSize);
    // The camera now in use is proposed; if it is not in the list, the first one is.
    int preselected = 0;
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i] == current)
        {
            preselected = int(i);
            break;
        }

    if (cameras.size() == 1)
    {
        *cameraName = cameras.front();
        return kChoiceMade;
    }
    SSelectNamesDlgData data;
    data.names = cameras;
    data.allowSeveral = false;
    data.title = Text(L"ZUZI_VIDEOCAPTURE_CAMERA");
    data.preselected = {preselected};
    if (!GDialogs::DoSelectNamesDlg(&data))
        return kChoiceCancelled;
    // The dialog returns its choice in the same field as the proposal. An empty or out-of-range
    // answer counts as cancelled, which guards the index below.
    if (data.preselected.empty() || data.preselected.front() < 0 || data.preselected.front() >= int(cameras.size()))
        return kChoiceCancelled;
    *cameraName = cameras[std::size_t(data.preselected.front())];
    return kChoiceMade;
}

// With useStored, the size in the options is taken without asking if the camera offers it;
// otherwise the user chooses from the list. Without useStored the dialog comes up in any case,
// with currentSize proposed. After a cancel, size then holds currentSize.
int GVideoCaptureDlg::GetCameraSize(const std::wstring& cameraName, bool useStored, const FrameSize& currentSize,
                                    FrameSize* size)
{
    if (!GUtils::Assert(size != nullptr, __FILE__, "GVideoCaptureDlg::GetCameraSize", __LINE__))
        return kChoiceNone;
    if (!m_deviceSettings)
        return kChoiceNone;
    VideoCaptureSettings::SizeList sizes;
    if (!m_deviceSettings->GetVideoSizes(cameraName, &sizes) || sizes.empty())
        return kChoiceNone;
    // Worked out before any early return, because the file size estimate in the status text
    // depends on it even when no dialog is shown.
    m_isDVCamera = IsDVCamera(sizes);

    if (useStored)
    {
        if (m_options)
            for (const FrameSize& offered : sizes)
                if (offered.first == m_options->m_resWidth && offered.second == m_options->m_resHeight)
                {
                    *size = offered;
                    return kChoiceMade;
                }
    }
    else
        *size = currentSize;

    SSelectNamesDlgData data;
    int preselected = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        std::wstring name = Substitute(Text(L"ZUZI_VIDEO_CAPTURE_X_Y"), L"ZUZI_VIDEO_CAPTURE_X_Y_WIDTH_SUB",
                                       GTextUtils::ConvertIntToString(sizes[i].first));
        data.names.push_back(Substitute(name, L"ZUZI_VIDEO_CAPTURE_X_Y_HEIGHT_SUB",
                                        GTextUtils::ConvertIntToString(sizes[i].second)));
    }
    // With the stored size not offered, the first size is proposed.
    for (std::size_t i = 0; !useStored && i < sizes.size(); ++i)
        if (sizes[i] == *size)
        {
            preselected = int(i);
            break;
        }
    data.allowSeveral = false;
    data.title = Text(L"ZUZI_VIDEOCAPTURE_RESOLUTION");
    data.prompt = Text(L"ZUZI_VIDEOCAPTURE_RESOLUTION_INSTRUCTIONS");
    data.preselected = {preselected};
    if (!GDialogs::DoSelectNamesDlg(&data))
        return kChoiceCancelled;
    // The same guard as for the camera: the answer is an index into sizes and must lie within it.
    if (data.preselected.empty() || data.preselected.front() < 0 || data.preselected.front() >= int(sizes.size()))
        return kChoiceCancelled;
    *size = sizes[std::size_t(data.preselected.front())];
    return kChoiceMade;
}

// The name is input as well as output: what it holds on entry is proposed in the dialog. A single
// source is taken without asking, even if its name differs. On a cancel the name stays unchanged.
int GVideoCaptureDlg::GetSoundSource(bool useStored, std::wstring* soundName)
{
    if (!GUtils::Assert(soundName != nullptr, __FILE__, "GVideoCaptureDlg::GetSoundSource", __LINE__))
        return kChoiceNone;
    if (!m_deviceSettings)
        return kChoiceNone;
    std::vector<std::wstring> sources;
    if (!m_deviceSettings->GetAudioDevices(&sources) || sources.empty())
        return kChoiceNone;

    if (useStored && m_options)
        for (const std::wstring& source : sources)
            if (source == m_options->m_sound)
            {
                *soundName = source;
                return kChoiceMade;
            }

    // Stays at the first source when the given name is not in the list.
    int chosen = 0;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i] == *soundName)
        {
            chosen = int(i);
            break;
        }
    if (sources.size() > 1)
    {
        SSelectNamesDlgData data;
        data.names = sources;
        data.allowSeveral = false;
        data.title = Text(L"ZUZI_VIDEOCAPTURE_SOUND_SOURCE");
        data.preselected = {chosen};
        if (!GDialogs::DoSelectNamesDlg(&data))
            return kChoiceCancelled;
        if (data.preselected.empty() || data.preselected.front() < 0 ||
            data.preselected.front() >= int(sources.size()))
            return kChoiceCancelled;
        chosen = data.preselected.front();
    }
    *soundName = sources[std::size_t(chosen)];
    m_deviceSettings->SetAudioDevice(*soundName);
    return kChoiceMade;
}

// Recognises a DV camera by frame width alone: one offered size with the width given in the string
// table is enough, whatever its height.
bool GVideoCaptureDlg::IsDVCamera(const FrameSizeList& sizes)
{
    const int dvWidth = GTextUtils::ConvertStringToInteger(Text(L"ZUZI_VIDEOCAPTURE_RESOLUTION_FOR_DV"));
    for (const FrameSize& size : sizes)
        if (size.first == dvWidth)
            return true;
    return false;
}

void GVideoCaptureDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// The window closes itself.
void GVideoCaptureDlg::OnCancel() {}

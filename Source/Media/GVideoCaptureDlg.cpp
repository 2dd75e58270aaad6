#include "GVideoCaptureDlg.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogsCapture.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "SVideoCaptureOptions.h"
#include "VideoCaptureSettings.h"
#include "ZIVABrain.h"

#include <cmath>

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

GVideoCaptureDlg::GVideoCaptureDlg()
{
    m_recordSound = Switch(L"ZUZI_VIDEOCAPTURE_RECORD_SOUND");
    m_removeWhiteFrames = Switch(L"ZUZI_VIDEOCAPTURE_REMOVE_WHITEFRAMES");
    m_displayWidthHint = GTextUtils::ConvertStringToInteger(Text(L"ZUZI_VIDEOCAPTURE_DISPLAY_WIDTH_HINT"));
    m_captureEngine = new VideoCapture();
    m_deviceSettings = new VideoCaptureSettings(true);
    m_captureDoneCallback = new CaptureDoneClassCallback<GVideoCaptureDlg>(this, &GVideoCaptureDlg::CaptureDone);
    InitStateMachine();
}

GVideoCaptureDlg::~GVideoCaptureDlg()
{
    delete m_captureEngine;
    delete m_deviceSettings;
    delete m_captureDoneCallback;
    // Captures that were never handed on; one already gone is no matter.
    for (const GFileRef& file : m_capturedFiles)
        file.OSDelete();
}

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

void GVideoCaptureDlg::Initialize(GXPlatformWindow* window, SVideoCaptureOptions* options)
{
    mPlatformDialog = window;
    m_options = options;
    if (m_options)
        SetFromOptions(*m_options);
    UpdateControls();
}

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
    options.m_deviceSettings = m_deviceSettings;
    options.m_captureEngine = m_captureEngine;
}

void GVideoCaptureDlg::SaveOptionsToPreferences()
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    if (preferences && m_options)
        preferences->mVideoCaptureOptions = *m_options;
}

void GVideoCaptureDlg::InitStateMachine()
{
    const std::vector<EVideoCaptureState> states = {
        kCaptureIdle,      kCaptureSetUp1,         kCaptureSetUp2,
        kCaptureSetUp3,    kCaptureSetUpDone,      kCaptureReadyTimeLapse,
        kCaptureReadyMovie, kCaptureTimeLapseRunning, kCaptureMovieRunning};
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
    m_stateMachine.mCurrentState = kCaptureIdle;
}

// --- Refreshing the window ---

void GVideoCaptureDlg::UpdateControls()
{
    GXPlatformWindow* window = mPlatformDialog;
    std::wstring status;
    GetStatusText(&status);
    GDialogs::OSSetControlText(window, kStatusTextID, status);

    GDialogs::OSEnableControl(window, kSetUpCameraButtonID, m_stateMachine.IsTransitionAllowed(kCaptureSetUp1));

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

    const bool ready = state >= 2 && state < 7;
    GDialogs::OSEnableControl(window, kOptionsButtonID, ready);
    GDialogs::OSEnableControl(window, kTakePhotoButtonID, ready);
    GDialogs::OSEnableControl(window, kHelpButtonID, true);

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
        duration = GTimeUtils::ConvertUnitsToSeconds(m_duration, m_durationUnits);
        unit = m_durationUnits;
    }

    // 4. Never shorter than the minimum; a missing or unreadable minimum is 2 s.
    std::wstring minimumText;
    double minimum = GTextUtils::FindStringByKey(L"ZUZI_VIDEOCAPTURE_MIN_DURATION", &minimumText)
                         ? GTextUtils::ConvertStringToNumber(minimumText)
                         : NAN;
    if (!std::isfinite(minimum) || minimum < 2)
        minimum = 2;
    if (!std::isfinite(duration) || duration < minimum)
        duration = minimum;

    // 5. The time between two frames.
    double frameInterval = 1.0 / 30;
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

double GVideoCaptureDlg::EstimateFileSize(std::int16_t width, std::int16_t height, double duration,
                                          double frameInterval, bool isDVCamera)
{
    const double bytesPerPixel = GTextUtils::ConvertStringToNumber(Text(L"ZUZI_VIDEO_BYTES_PER_PIXEL"));
    // Not-a-number on either side counts as "greater", as the frame count then says.
    const double frames = !(duration <= frameInterval) ? duration / frameInterval : 1.0;
    return double(width) * double(height) * bytesPerPixel * frames * GetCompressionFactor(isDVCamera);
}

double GVideoCaptureDlg::GetCompressionFactor(bool isDVCamera)
{
    return isDVCamera ? 0.3 : 1.15;
}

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
        return;
    }
    ReadPhotoActionChecks();
    if (m_options)
    {
        CopyToOptions(*m_options);
        if (GDialogs::DoVideoCaptureOptionsDlg(m_options))
        {
            SetFromOptions(*m_options);
            SaveOptionsToPreferences();
            const EVideoCaptureState target = m_timeLapse ? kCaptureReadyTimeLapse : kCaptureReadyMovie;
            if (GetState() != target && m_stateMachine.IsTransitionAllowed(target))
                m_stateMachine.ChangeState(target);
        }
    }
    UpdateControls();
}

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

void GVideoCaptureDlg::ReadPhotoActionChecks()
{
    if (!mPlatformDialog)
        return;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kCloseWindowCheckID, &m_closeWindow);
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAutoArrangeCheckID, &m_autoArrange);
}

// Starting and stopping a capture come with the capture run.
void GVideoCaptureDlg::OnStartStopCaptureButton() {}

// A finished capture brings the window back to its ready state.
void GVideoCaptureDlg::CaptureDone(VideoCaptureResult&)
{
    const EVideoCaptureState state = GetState();
    const EVideoCaptureState ready = state == kCaptureTimeLapseRunning ? kCaptureReadyTimeLapse : kCaptureReadyMovie;
    if ((state == kCaptureTimeLapseRunning || state == kCaptureMovieRunning) &&
        m_stateMachine.IsTransitionAllowed(ready))
        m_stateMachine.ChangeState(ready);
    SetWindowCapturing(false);
    UpdateControls();
}

// Least forms until the photos are built: a fixed name in the temporary
// folder, and no picture on the page.
GFileRef GVideoCaptureDlg::MakeGrabImageFilePath()
{
    return GFileRef(GUtils::OSGetApplicationTemporaryFolder() + L"Capture.jpg", 0);
}

void GVideoCaptureDlg::CreateNewPictureObject(const GFileRef&) {}

bool GVideoCaptureDlg::SaveAndInsertPhoto(const void* frame)
{
    const GFileRef file = MakeGrabImageFilePath();
    const bool saved = GUtils::OSExportBitmapAsJPEG(frame, file);
    if (saved)
        CreateNewPictureObject(file);
    else
    {
        std::wstring text = Substitute(Text(L"ZUZI_CANT_ACCESS_FILE"), L"ZUZI_CANT_ACCESS_FILE_ERROR_SUB", L"1");
        GUtils::MessageBoxW(Substitute(text, L"ZUZI_CANT_ACCESS_FILE_NAME_SUB", file.GetPath()));
    }
    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->SetModified(true);
    return saved;
}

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
    if (data.preselected.empty() || data.preselected.front() < 0 || data.preselected.front() >= int(cameras.size()))
        return kChoiceCancelled;
    *cameraName = cameras[std::size_t(data.preselected.front())];
    return kChoiceMade;
}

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
    if (data.preselected.empty() || data.preselected.front() < 0 || data.preselected.front() >= int(sizes.size()))
        return kChoiceCancelled;
    *size = sizes[std::size_t(data.preselected.front())];
    return kChoiceMade;
}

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

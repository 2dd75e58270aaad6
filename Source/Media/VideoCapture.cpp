/*
 * Runs camera preview and recording on one filter graph, as a state machine of stopped,
 * previewing, capturing and time-lapse capturing. Open builds the graph and ties the settings to
 * this object, StartPreview sets it running, and a recording can start only from the preview and
 * returns to it. To start or end a recording the graph is stopped, the file writer attached or
 * removed, and the graph started again. Graph events and timer ticks arrive as messages in
 * WindowProc; the timers end a recording at its duration or on low disk space and ask for
 * time-lapse frames. The result goes to the caller's callback, which is forgotten before it is
 * run.
 */
#include "VideoCapture.h"

#include "CaptureFilterGraph.h"
#include "GTimeUtils.h"
#include "VideoCaptureSettings.h"

namespace
{
// The capture output of the tee: every frame, none, or one more.
constexpr long kCaptureAll = 0;
constexpr long kCaptureNone = 1;
constexpr long kCaptureOne = 2;
// A time-lapse movie plays its frames a thirtieth of a second apart.
constexpr REFERENCE_TIME kTimeLapseFrameDuration = 333333;
// In milliseconds, like the next one. The duration is looked at ten times a second, so a recording
// may run over by about a tenth of a second.
constexpr std::uint32_t kDiskSpaceInterval = 1000;
constexpr std::uint32_t kDurationInterval = 100;
constexpr std::size_t kMaxErrorText = 319;

// A static inside a function exists from its first use, whatever the order in which other files'
// statics are set up. While it is empty, CheckDiskSpace asks the system.
VideoCapture::FreeSpaceFunction& FreeSpace()
{
    static VideoCapture::FreeSpaceFunction function;
    return function;
}

// The folder a file is written to: the disk that fills up is that one's.
std::wstring FolderOf(const std::wstring& path)
{
    // Examples: "/tmp/a.avi" gives "/tmp", "a.avi" gives "." and "/a.avi" gives "/", which a plain
    // cut at the slash would turn into an empty path.
    const std::size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : path.substr(0, slash);
}

// Looks a device up by name within one category. The result is the enumerator's error if the
// category cannot be listed, otherwise that of the search.
HRESULT BindDevice(const CLSID& category, const std::wstring& name, std::shared_ptr<IBaseFilter>* filter)
{
    std::shared_ptr<IEnumMoniker> devices;
    const HRESULT hr = VideoCaptureSettings::CreateCategoryEnumerator(category, &devices);
    if (FAILED(hr))
        return hr;
    return VideoCaptureSettings::FindDeviceByName(devices, name, filter);
}
} // namespace

// The graph object lives as long as this one. BuildGraph and TearDownGraph only initialise and
// de-initialise it, so a closed object can be opened again.
VideoCapture::VideoCapture() : m_graph(std::make_unique<CaptureFilterGraph>()) {}

// Close refuses while a recording runs, so the steps after it must free everything themselves.
// After a successful Close they run a second time, which OSDestroyNotificationWindow has to bear.
// A recording cut off here does not run its callback.
VideoCapture::~VideoCapture()
{
    KillCaptureTimers();
    if (m_open)
        Close();
    // The graph's streaming threads end here, before the window they post
    // to goes.
    m_graph.reset();
    OSDestroyNotificationWindow();
    OSReleaseNotificationWindow();
    UnbindSettings();
}

HRESULT VideoCapture::Open(GXPlatformWindow* owner, VideoCaptureSettings* settings, FrameBitmap* frame,
                           std::mutex* frameLock, FrameEvent* newFrame)
{
    if (m_open)
        return E_FAIL;
    if (!settings)
        return E_POINTER;
    m_owner = owner;
    // The window comes before the graph because the notification set in BuildGraph posts to it.
    const int error = OSCreateNotificationWindow();
    if (error != 0)
        return error;
    const HRESULT hr = BuildGraph(settings, frame, frameLock, newFrame);
    if (FAILED(hr))
    {
        OSDestroyNotificationWindow();
        return hr;
    }
    // Bound only after the graph stands, so a failed Open leaves the settings' link to an engine
    // as it was. BuildGraph therefore works with its parameter, not with m_settings.
    BindSettings(settings);
    m_open = true;
    return S_OK;
}

// A recording must be stopped first. If the graph cannot be torn down, the window, the settings
// and m_open stay as they are, and Close can be tried again.
HRESULT VideoCapture::Close()
{
    if (!m_open || (m_state != kStopped && m_state != kPreviewing))
        return E_FAIL;
    const HRESULT hr = TearDownGraph();
    if (FAILED(hr))
        return hr;
    OSDestroyNotificationWindow();
    UnbindSettings();
    m_open = false;
    return S_OK;
}

// The null test matters during destruction, when the graph has been released.
bool VideoCapture::GraphReady() const
{
    return m_graph && m_graph->IsInitialized();
}

// Milliseconds in 32 bits, which wrap after about 49.7 days. Differences must stay unsigned: a
// start at 4294967000 and a present tick of 704 still give 1000 ms.
std::uint32_t VideoCapture::Now()
{
    return GTimeUtils::GetMilliseconds();
}

HRESULT VideoCapture::StartPreview()
{
    if (!GraphReady() || m_state != kStopped)
        return E_FAIL;
    const HRESULT hr = m_graph->Start();
    if (SUCCEEDED(hr))
        m_state = kPreviewing;
    return hr;
}

// Also accepted when already stopped, so that TearDownGraph can call it in either state. During a
// recording it is refused, since stopping the graph here would bypass the file writer's removal.
HRESULT VideoCapture::StopPreview()
{
    if (!GraphReady() || (m_state != kStopped && m_state != kPreviewing))
        return E_FAIL;
    const HRESULT hr = m_graph->Stop();
    if (SUCCEEDED(hr))
        m_state = kStopped;
    return hr;
}

// Swaps the compressor under a running preview. The new one is bound before the graph stops, so an
// unknown name does not disturb the picture.
HRESULT VideoCapture::ChangeVideoCompressor()
{
    if (!GraphReady() || m_state != kPreviewing || !m_settings)
        return E_FAIL;
    std::shared_ptr<IBaseFilter> compressor;
    HRESULT hr = BindDevice(CLSID_VideoCompressorCategory, m_settings->m_compressorName, &compressor);
    if (FAILED(hr))
        return hr;
    hr = m_graph->Stop();
    if (FAILED(hr))
        return hr;
    hr = m_graph->SetVideoCompressor(compressor);
    // Started again whether or not the compressor was accepted, so that the preview goes on. The
    // result returned is that of the change.
    m_graph->Start();
    return FAILED(hr) ? hr : S_OK;
}

// Follows the same path as ChangeVideoCompressor, but only where the settings allow sound.
HRESULT VideoCapture::ChangeAudioDevice()
{
    if (!GraphReady() || m_state != kPreviewing || !m_settings || !m_settings->m_soundAllowed)
        return E_FAIL;
    std::shared_ptr<IBaseFilter> audio;
    HRESULT hr = BindDevice(CLSID_AudioInputDeviceCategory, m_settings->m_audioDevice, &audio);
    if (FAILED(hr))
        return hr;
    hr = m_graph->Stop();
    if (FAILED(hr))
        return hr;
    hr = m_graph->SetAudioCaptureFilter(audio);
    m_graph->Start();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT VideoCapture::BuildGraph(VideoCaptureSettings* settings, FrameBitmap* frame, std::mutex* frameLock,
                                 FrameEvent* newFrame)
{
    if (!m_graph)
        return E_FAIL;
    HRESULT hr = S_OK;
    // The steps run in a lambda so that each can leave early with its error in hr and still reach
    // the shared clean-up below.
    [&]
    {
        // 1.
        std::wstring cameraName;
        // Holds two 16-bit numbers: 0x00F00140 is split into 320 from the low half and 240 from
        // the high half for Initialize.
        std::uint32_t frameSize = 0;
        settings->GetVideoDevice(&cameraName, &frameSize);
        std::shared_ptr<IBaseFilter> camera;
        hr = BindDevice(CLSID_VideoInputDeviceCategory, cameraName, &camera);
        if (FAILED(hr))
            return;
        // 2. A rate of 0 would divide by zero: no camera runs at it.
        int rate = 0;
        settings->GetFrameRate(&rate);
        if (rate <= 0)
        {
            hr = E_INVALIDARG;
            return;
        }
        // SetFrameRate takes the time per frame in units of 100 ns: 30 frames a second become
        // 333333.
        hr = m_graph->SetFrameRate(10000000 / rate);
        if (FAILED(hr))
            return;
        // 3.
        hr = m_graph->Initialize(camera, std::int16_t(frameSize & 0xFFFF), std::int16_t(frameSize >> 16));
        if (FAILED(hr))
            return;
        // 4.
        const auto renderer = m_graph->GetBufferRendererControl();
        // A graph without a renderer control counts as a failure, because frames would then never
        // reach the caller's buffer.
        hr = renderer ? renderer->SetFrameBuffer(frame, frameLock, newFrame) : E_NOINTERFACE;
        if (FAILED(hr))
            return;
        // 5.
        const auto events = m_graph->GetMediaEvent();
        // The callback only posts a message, so the event is handled in WindowProc and not on the
        // thread that raised it. It holds this object's address and must be cleared before the
        // graph is given up.
        hr = events ? events->SetNotify([this] { OSPostMessage(kGraphEventMessage); }) : E_NOINTERFACE;
        if (FAILED(hr))
            return;
        // 6.
        if (!settings->m_compressorName.empty())
        {
            // An empty name means no compressor and skips this step; a name that cannot be found
            // makes the whole build fail.
            std::shared_ptr<IBaseFilter> compressor;
            hr = BindDevice(CLSID_VideoCompressorCategory, settings->m_compressorName, &compressor);
            if (SUCCEEDED(hr))
                hr = m_graph->SetVideoCompressor(compressor);
            if (FAILED(hr))
                return;
        }
        // 7.
        if (settings->m_soundAllowed)
        {
            // The input has to be in the graph before audio is enabled, so each call depends on
            // the success of the one before.
            std::shared_ptr<IBaseFilter> audio;
            hr = BindDevice(CLSID_AudioInputDeviceCategory, settings->m_audioDevice, &audio);
            if (SUCCEEDED(hr))
                hr = m_graph->SetAudioCaptureFilter(audio);
            if (SUCCEEDED(hr))
                hr = m_graph->EnableAudio();
        }
    }();
    if (SUCCEEDED(hr))
        return S_OK;
    // Undoes a build that stopped halfway. The notification goes first, so that taking the graph
    // down posts nothing more, and DeInitialize is skipped if the failure came before step 3 had
    // initialised it.
    if (const auto events = m_graph->GetMediaEvent())
        events->SetNotify(nullptr);
    if (m_graph->IsInitialized())
        m_graph->DeInitialize();
    return hr;
}

// Close calls this only while stopped or previewing, the two states in which StopPreview does its
// work.
HRESULT VideoCapture::TearDownGraph()
{
    if (!GraphReady())
        return E_FAIL;
    // Cleared before the stop, so that events raised by stopping are not posted to a window that
    // is about to go.
    if (const auto events = m_graph->GetMediaEvent())
        events->SetNotify(nullptr);
    StopPreview();
    return SUCCEEDED(m_graph->DeInitialize()) ? S_OK : E_FAIL;
}

// Backs out of a start whose output file is already set and gets the preview running again.
// blockCapture is true once the capture output has been opened and must be shut again. The state
// needs no reset, because both starts change it only at their very end.
void VideoCapture::AbandonStart(bool blockCapture)
{
    m_graph->RemoveFileWriter();
    if (blockCapture)
        if (const auto capture = m_graph->GetCapturePinControl())
            capture->SetCaptureMode(kCaptureNone);
    m_graph->Start();
}

// The duration is in milliseconds and must exceed 1000: 1000 is refused, 1001 accepted. The graph
// is stopped while the sound and the file writer are set up. Until the last step the state stays
// kPreviewing, so a failed start leaves no recording to stop. The callback may be null.
HRESULT VideoCapture::StartCapture(const VideoCaptureParams& params, bool withSound,
                                   CaptureDoneCallback* callback)
{
    // 2. Checked first: a refused start must not wipe the bookkeeping of a
    // recording that runs.
    if (params.m_duration <= 1000 || m_state != kPreviewing || !GraphReady())
        return E_FAIL;
    // 1.
    m_callback = nullptr;
    m_duration = 0;
    m_startTime = 0;
    m_stopTime = 0;
    m_path.clear();
    // 3.
    HRESULT hr = m_graph->Stop();
    if (FAILED(hr))
        return hr;
    // 4.
    if (m_settings && m_settings->m_soundAllowed)
    {
        // withSound counts only if the settings allow sound; otherwise the graph has no audio
        // input to switch.
        hr = withSound ? m_graph->EnableAudio() : m_graph->DisableAudio();
        if (FAILED(hr))
        {
            m_graph->Start();
            return hr;
        }
    }
    // 5.
    hr = m_graph->SetOutputFile(params.m_path);
    if (FAILED(hr))
    {
        m_graph->Start();
        return hr;
    }
    // 6.
    const auto capture = m_graph->GetCapturePinControl();
    // From here on the file writer is attached, so a failure goes through AbandonStart instead of
    // just starting the graph again.
    hr = capture ? capture->SetCaptureMode(kCaptureAll) : E_NOINTERFACE;
    if (FAILED(hr))
    {
        AbandonStart(false);
        return hr;
    }
    // 7.
    hr = m_graph->Start();
    if (FAILED(hr))
    {
        // The capture output is open by now and has to be shut, or the restarted preview would
        // still feed it.
        AbandonStart(true);
        return hr;
    }
    // 8.
    m_path = params.m_path;
    m_duration = params.m_duration;
    m_callback = callback;
    // The reason to report if nobody says otherwise. OnDurationReached and CheckDiskSpace
    // overwrite it just before they stop the recording.
    if (m_callback)
        m_callback->m_result.m_stopReason = VideoCaptureResult::kStopRequested;
    // 9.
    SetCaptureTimer(kDiskSpaceTimer, kDiskSpaceInterval);
    SetCaptureTimer(kDurationTimer, kDurationInterval);
    // 10.
    m_state = kCapturing;
    // Read after the graph has started, so the time spent setting it up does not count towards the
    // duration.
    m_startTime = Now();
    return S_OK;
}

// Ends a normal recording only; a time-lapse one has its own method. The order matters: timers
// off, capture output shut, graph stopped, writer removed, preview restarted, then the callback.
// The state changes only in FinishRecording, so an earlier failure returns with kCapturing still
// set and the callback not run.
HRESULT VideoCapture::StopCapture()
{
    if (m_state != kCapturing || !GraphReady())
        return E_FAIL;
    KillCaptureTimer(kDurationTimer);
    KillCaptureTimer(kDiskSpaceTimer);
    const auto capture = m_graph->GetCapturePinControl();
    HRESULT hr = capture ? capture->SetCaptureMode(kCaptureNone) : E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    hr = m_graph->Stop();
    if (FAILED(hr))
        return hr;
    // Taken as soon as the graph stands still, so removing the writer and restarting the preview
    // do not lengthen the reported recording.
    m_stopTime = Now();
    hr = m_graph->RemoveFileWriter();
    if (FAILED(hr))
    {
        m_graph->Start();
        return hr;
    }
    hr = m_graph->Start();
    if (FAILED(hr))
        return hr;
    FinishRecording();
    return S_OK;
}

// interval is the time between two recorded frames and framePeriod the graph's time per frame,
// both in milliseconds. The period is multiplied by 10000 to get units of 100 ns, so 200 ms become
// 2000000, and it is widened first so that long periods do not overflow 32 bits.
HRESULT VideoCapture::StartTimeLapseCapture(const VideoCaptureParams& params, std::uint32_t interval,
                                            std::uint32_t framePeriod, CaptureDoneCallback* callback)
{
    // 2. Checked first, as for a normal recording.
    if (params.m_duration <= 1000 || m_state != kPreviewing || !GraphReady())
        return E_FAIL;
    // 1.
    m_callback = nullptr;
    m_duration = 0;
    m_startTime = 0;
    m_stopTime = 0;
    m_lastFrameTime = 0;
    m_interval = 0;
    m_frameCount = 0;
    m_path.clear();
    // Steps 3 to 8 run the preview again when they fail, so that it does
    // not stand still.
    // 3.
    HRESULT hr = m_graph->Stop();
    if (FAILED(hr))
    {
        m_graph->Start();
        return hr;
    }
    // 4. Time-lapse movies have no sound.
    if (m_settings && m_settings->m_soundAllowed)
    {
        hr = m_graph->DisableAudio();
        if (FAILED(hr))
        {
            m_graph->Start();
            return hr;
        }
    }
    // 5.
    const auto capture = m_graph->GetCapturePinControl();
    // Sets how long each frame lasts in the movie, apart from when it was taken: 120 frames taken
    // five seconds apart cover ten minutes and play in four seconds. A missing control is passed
    // over here and reported in step 8.
    if (capture)
        capture->SetFrameDuration(kTimeLapseFrameDuration);
    // 6.
    hr = m_graph->SetFrameRate(REFERENCE_TIME(framePeriod) * 10000);
    if (FAILED(hr))
    {
        m_graph->Start();
        return hr;
    }
    // 7.
    hr = m_graph->SetOutputFile(params.m_path);
    if (FAILED(hr))
    {
        m_graph->Start();
        return hr;
    }
    // 8.
    hr = capture ? capture->SetCaptureMode(kCaptureOne) : E_NOINTERFACE;
    if (FAILED(hr))
    {
        AbandonStart(false);
        return hr;
    }
    // 9.
    hr = m_graph->Start();
    if (FAILED(hr))
    {
        AbandonStart(true);
        return hr;
    }
    // 10.
    m_path = params.m_path;
    m_duration = params.m_duration;
    m_interval = interval;
    m_callback = callback;
    if (m_callback)
        m_callback->m_result.m_stopReason = VideoCaptureResult::kStopRequested;
    // 11.
    SetCaptureTimer(kDiskSpaceTimer, kDiskSpaceInterval);
    SetCaptureTimer(kDurationTimer, kDurationInterval);
    // Set directly and not through SetCaptureTimer, which only logs a failure: without this timer
    // no frame after the first would be asked for, so the start is given up.
    const int error = OSSetTimer(kTimeLapseTimer, interval);
    if (error != 0)
    {
        KillCaptureTimers();
        // Unlike in the failures above, the graph already runs here and has to be stopped before
        // AbandonStart removes the writer.
        m_graph->Stop();
        AbandonStart(true);
        m_callback = nullptr;
        return error;
    }
    // Noted by hand, as SetCaptureTimer would have done, so that IsTimerSet knows of it.
    m_timerIDs[kTimeLapseTimer - 1] = kTimeLapseTimer;
    // 12.
    m_frameCount = 1;
    // The count above begins at one because step 8 has already asked for the first frame; the
    // timer brings the second after one interval.
    m_state = kTimeLapseCapturing;
    m_startTime = Now();
    m_lastFrameTime = m_startTime;
    return S_OK;
}

// Lets one more frame through to the file. The count is of frames asked for, and the time noted
// restarts the countdown of GetTimeToNextFrame; both stay as they were if the request fails.
// OnTimer checks the state before calling.
HRESULT VideoCapture::CaptureTimeLapseFrame()
{
    if (!GraphReady())
        return E_FAIL;
    const auto capture = m_graph->GetCapturePinControl();
    const HRESULT hr = capture ? capture->SetCaptureMode(kCaptureOne) : E_NOINTERFACE;
    if (SUCCEEDED(hr))
    {
        ++m_frameCount;
        m_lastFrameTime = Now();
    }
    return hr;
}

// Goes the way of StopCapture, with one step more: the frame period is put back before the preview
// starts.
HRESULT VideoCapture::StopTimeLapseCapture()
{
    if (m_state != kTimeLapseCapturing || !GraphReady())
        return E_FAIL;
    KillCaptureTimers();
    const auto capture = m_graph->GetCapturePinControl();
    HRESULT hr = capture ? capture->SetCaptureMode(kCaptureNone) : E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    hr = m_graph->Stop();
    if (FAILED(hr))
        return hr;
    m_stopTime = Now();
    hr = m_graph->RemoveFileWriter();
    if (FAILED(hr))
    {
        m_graph->Start();
        return hr;
    }
    // The preview's own frame period again.
    int rate = 0;
    // The start had set the graph to the time-lapse period. The rate comes from the settings, and
    // without a positive one there is no period to compute.
    if (m_settings)
        m_settings->GetFrameRate(&rate);
    hr = rate > 0 ? m_graph->SetFrameRate(10000000 / rate) : E_INVALIDARG;
    if (FAILED(hr))
        return hr;
    m_graph->Start();
    FinishRecording();
    return S_OK;
}

void VideoCapture::FinishRecording()
{
    // Set before the callback runs, because StartCapture and StartTimeLapseCapture accept only the
    // preview state.
    m_state = kPreviewing;
    // Forgotten before it runs: the callback may start the next recording.
    CaptureDoneCallback* callback = m_callback;
    m_callback = nullptr;
    if (!callback)
        return;
    // Copied out before the call, since a new recording started by the callback clears the path
    // and the times. The stop reason is already in the result.
    callback->m_result.m_path = m_path;
    callback->m_result.m_startTime = m_startTime;
    callback->m_result.m_stopTime = m_stopTime;
    (*callback)();
}

bool VideoCapture::GetCaptureElapsedTime(std::uint32_t* milliseconds) const
{
    *milliseconds = m_state == kCapturing ? Now() - m_startTime : 0;
    // False, with a time of 0, in the other states, including a time-lapse recording, which
    // reports frames instead.
    return m_state == kCapturing;
}

bool VideoCapture::GetTimeLapseFrameCount(std::uint32_t* count) const
{
    *count = m_state == kTimeLapseCapturing ? m_frameCount : 0;
    return m_state == kTimeLapseCapturing;
}

bool VideoCapture::GetTimeToNextFrame(std::uint32_t* milliseconds) const
{
    *milliseconds = m_state == kTimeLapseCapturing ? m_interval + m_lastFrameTime - Now() : 0;
    // Example: with an interval of 5000, a last frame at 20000 and a present tick of 22000, 3000
    // ms remain.
    return m_state == kTimeLapseCapturing;
}

HRESULT VideoCapture::ShowVideoSourceProperties()
{
    if (!GraphReady())
        return E_FAIL;
    // A source without the interface, a failed query and an empty list of pages all give the same
    // answer, so that no empty dialog opens.
    const auto pages = QueryInterface<ISpecifyPropertyPages>(m_graph->GetSourceFilter());
    std::vector<PropertyPageControl> controls;
    if (!pages || FAILED(pages->GetPages(&controls)) || controls.empty())
    {
        BaseFilterGraph::DebugPrintf("Filter doesn't have any property pages\n");
        return E_NOINTERFACE;
    }
    return OSShowPropertyFrame(pages);
}

HRESULT VideoCapture::ShowAudioSourceProperties()
{
    // Without permitted sound there is no audio filter to ask.
    if (!GraphReady() || !m_settings || !m_settings->m_soundAllowed)
        return E_FAIL;
    // Sound inputs have no settings of their own to show.
    const auto pages = QueryInterface<ISpecifyPropertyPages>(m_graph->GetAudioCaptureFilter());
    std::vector<PropertyPageControl> controls;
    if (!pages || FAILED(pages->GetPages(&controls)) || controls.empty())
    {
        BaseFilterGraph::DebugPrintf("Filter doesn't have any property pages\n");
        return E_NOINTERFACE;
    }
    return OSShowPropertyFrame(pages);
}

void VideoCapture::GetErrorText(HRESULT code, std::wstring* text)
{
    OSGetErrorText(code, text);
    // Longer texts are cut to 319 characters; shorter ones stay as they are.
    if (text->size() > kMaxErrorText)
        text->resize(kMaxErrorText);
}

HRESULT VideoCapture::SetVideoProcAmpFraction(long property, double fraction)
{
    const auto controls = GraphReady() ? m_graph->GetVideoProcAmp() : nullptr;
    if (!controls)
        return E_FAIL;
    long min = 0, max = 0, step = 0, defaultValue = 0, flags = 0;
    const HRESULT hr = controls->GetRange(property, &min, &max, &step, &defaultValue, &flags);
    // A control that cannot be set by hand is left alone, and the result is then that of the
    // successful range query.
    if (FAILED(hr) || !(flags & VideoProcAmp_Flags_Manual))
        return hr;
    const long value = min + long(double(max - min) * fraction);
    return controls->Set(property, value, VideoProcAmp_Flags_Manual);
}

// The inverse of SetVideoProcAmpFraction, though not to the last digit: 0.5 set on a range of 0 to
// 255 is stored as 127 and read back as about 0.498. On failure the fraction is not written.
HRESULT VideoCapture::GetVideoProcAmpFraction(long property, double* fraction)
{
    const auto controls = GraphReady() ? m_graph->GetVideoProcAmp() : nullptr;
    if (!controls)
        return E_FAIL;
    long min = 0, max = 0, step = 0, defaultValue = 0, flags = 0;
    HRESULT hr = controls->GetRange(property, &min, &max, &step, &defaultValue, &flags);
    if (FAILED(hr))
        return hr;
    long value = 0;
    hr = controls->Get(property, &value, &flags);
    if (FAILED(hr))
        return hr;
    // A range of no width has no fraction to tell.
    *fraction = max == min ? 0.0 : double(value - min) / double(max - min);
    return S_OK;
}

// The parameter carries the timer's ID and is used for timer messages only. The handlers return 1;
// an unknown message gives 0.
long VideoCapture::WindowProc(int message, std::intptr_t parameter)
{
    switch (message)
    {
    case kGraphEventMessage:
        return OnFiltergraphMessage();
    case kDeviceLostMessage:
        return OnDeviceLost();
    case kTimerMessage:
        return OnTimer(int(parameter));
    default:
        return 0;
    }
}

long VideoCapture::OnTimer(int timerID)
{
    // The state is checked on each tick, so one that comes outside a recording does nothing.
    // Duration and disk space are watched in both kinds of recording, the frame timer in
    // time-lapse only.
    const bool recording = m_state == kCapturing || m_state == kTimeLapseCapturing;
    if (timerID == kDurationTimer && recording)
    {
        // Elapsed time, so that a tick wrapping during the recording does
        // not end it early.
        if (Now() - m_startTime >= m_duration)
            OnDurationReached();
    }
    else if (timerID == kTimeLapseTimer && m_state == kTimeLapseCapturing)
        CaptureTimeLapseFrame();
    else if (timerID == kDiskSpaceTimer && recording)
        CheckDiskSpace();
    return 1;
}

void VideoCapture::OnDurationReached()
{
    // The reason must be written before the stop, because FinishRecording gives the callback up
    // and runs it.
    if (m_callback)
        m_callback->m_result.m_stopReason = VideoCaptureResult::kDurationReached;
    StopAnyCapture();
}

void VideoCapture::CheckDiskSpace()
{
    std::uint64_t freeBytes = 0;
    const std::wstring folder = FolderOf(m_path);
    // A function set through SetFreeSpaceFunction takes the place of the system query.
    const bool known = FreeSpace() ? FreeSpace()(folder, &freeBytes) : OSGetFreeSpace(folder, &freeBytes);
    // If the free space cannot be found out, the recording goes on. Exactly kMinimumFreeBytes
    // still counts as enough.
    if (!known || freeBytes >= kMinimumFreeBytes)
        return;
    BaseFilterGraph::DebugPrintf("Low disk space, stopping capture, freeAvailable.QuadPart=%lld\n",
                                 static_cast<long long>(freeBytes));
    if (m_callback)
        m_callback->m_result.m_stopReason = VideoCaptureResult::kLowDiskSpace;
    StopAnyCapture();
}

// Picks the stop that fits the state, since each refuses the other's; outside a recording it does
// nothing.
void VideoCapture::StopAnyCapture()
{
    if (m_state == kCapturing)
        StopCapture();
    else if (m_state == kTimeLapseCapturing)
        StopTimeLapseCapture();
}

long VideoCapture::OnFiltergraphMessage()
{
    const auto events = GraphReady() ? m_graph->GetMediaEvent() : nullptr;
    if (!events)
        return 1;
    GraphEvent event;
    // One message may stand for several events, so the queue is emptied. The timeout of 0 keeps
    // the loop from waiting when nothing is left.
    while (events->GetEvent(&event, 0) == S_OK)
    {
        switch (event.code)
        {
        case EC_COMPLETE:
            BaseFilterGraph::DebugPrintf("*********EvCode = EC_COMPLETE received in OnFiltergraphMessage\n");
            break;
        case EC_USERABORT:
            BaseFilterGraph::DebugPrintf("*********EvCode = EC_USERABORT received in OnFiltergraphMessage\n");
            break;
        case EC_ERRORABORT:
            BaseFilterGraph::DebugPrintf(
                "*********EvCode = EC_ERRORABORT received in OnFiltergraphMessage\n");
            break;
        case EC_STREAM_ERROR_STOPPED:
            BaseFilterGraph::DebugPrintf(
                "*********EvCode = EC_STREAM_ERROR_STOPPED received in OnFiltergraphMessage\n");
            break;
        case EC_CLOCK_CHANGED:
            BaseFilterGraph::DebugPrintf(
                "*********EvCode = EC_CLOCK_CHANGED received in OnFiltergraphMessage\n");
            break;
        case EC_STREAM_CONTROL_STOPPED:
            BaseFilterGraph::DebugPrintf(
                "*********EvCode = EC_STREAM_CONTROL_STOPPED received in OnFiltergraphMessage\n");
            break;
        case EC_STREAM_CONTROL_STARTED:
            BaseFilterGraph::DebugPrintf(
                "*********EvCode = EC_STREAM_CONTROL_STARTED received in OnFiltergraphMessage\n");
            break;
        case EC_DEVICE_LOST:
            // Only the loss of the video source counts; the same event from another filter is
            // passed over. A second parameter of 0 means removed, as opposed to available again.
            if (event.filter && event.param2 == 0 && event.filter == m_graph->GetSourceFilter())
            {
                BaseFilterGraph::DebugPrintf("*********EvCode = EC_DEVICE_LOST received in "
                                             "OnFiltergraphMessage, source filter is unplugged\n");
                // Posted and not called directly, because the handler closes the graph whose
                // events this loop is still reading.
                OSPostMessage(kDeviceLostMessage);
            }
            break;
        default:
            BaseFilterGraph::DebugPrintf("*********EvCode = (HEX %lx) received in OnFiltergraphMessage\n",
                                         static_cast<unsigned long>(event.code));
            break;
        }
        // Starts the next read from an empty event, so that nothing of this one carries over.
        event = GraphEvent();
    }
    return 1;
}

// Ends a recording without the usual stop sequence, as its camera is gone. The callback runs while
// the state still says recording, so a new recording started from it is refused, unlike one
// started after a normal stop.
long VideoCapture::OnDeviceLost()
{
    if (m_state == kCapturing || m_state == kTimeLapseCapturing)
    {
        CaptureDoneCallback* callback = m_callback;
        // Forgotten first, so that a stop called from within the callback does not run it a second
        // time.
        m_callback = nullptr;
        if (callback)
        {
            callback->m_result.m_path = m_path;
            callback->m_result.m_startTime = m_startTime;
            callback->m_result.m_stopTime = Now();
            callback->m_result.m_stopReason = VideoCaptureResult::kDeviceLost;
            (*callback)();
        }
        KillCaptureTimers();
    }
    // Forced, because Close refuses while the state is a recording one. The graph itself is still
    // stopped, since StopPreview accepts this state too.
    m_state = kStopped;
    Close();
    return 1;
}

// IDs count from 1, so each timer's slot is its ID less one. A slot holds -1 unless its timer is
// set; a timer that could not be set is logged and its slot stays unchanged.
void VideoCapture::SetCaptureTimer(int timerID, std::uint32_t interval)
{
    if (OSSetTimer(timerID, interval) != 0)
        BaseFilterGraph::DebugPrintf("Setting up timer failed\n");
    else
        m_timerIDs[timerID - 1] = timerID;
}

void VideoCapture::KillCaptureTimer(int timerID)
{
    OSKillTimer(timerID);
    m_timerIDs[timerID - 1] = -1;
}

// Stops all three whatever the kind of recording, so OSKillTimer is also called for timers that
// were not set.
void VideoCapture::KillCaptureTimers()
{
    KillCaptureTimer(kDiskSpaceTimer);
    KillCaptureTimer(kDurationTimer);
    KillCaptureTimer(kTimeLapseTimer);
}

bool VideoCapture::IsTimerSet(int timerID) const
{
    // The range test comes first and keeps an ID outside 1 to 3 from reading beyond the slots.
    return timerID >= 1 && timerID <= 3 && m_timerIDs[timerID - 1] != -1;
}

void VideoCapture::SetFreeSpaceFunction(FreeSpaceFunction function)
{
    // Shared by all VideoCapture objects; an empty function brings the system query back.
    FreeSpace() = std::move(function);
}

// Links both ways: this object reads the settings, and the settings can reach the engine. The
// previous pair is parted first, so no old record keeps pointing here.
void VideoCapture::BindSettings(VideoCaptureSettings* settings)
{
    UnbindSettings();
    m_settings = settings;
    if (m_settings)
        m_settings->m_engine = this;
}

void VideoCapture::UnbindSettings()
{
    // The back link is cleared only if it still points here, since another engine may have been
    // bound to the same settings in the meantime.
    if (m_settings && m_settings->m_engine == this)
        m_settings->m_engine = nullptr;
    m_settings = nullptr;
}

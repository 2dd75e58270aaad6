// The portable logic of the floating video-capture window: it owns the
// capture engine, the device settings and the capture-done callback, keeps
// working copies of the capture options, follows the window through a state
// machine, writes the status text and enables, titles and shows the window's
// controls, runs the options dialog, and chooses camera, size and sound when
// the camera is set up. Switches between movie mode and gel-photo mode.
#pragma once

#include "GFileRef.h"
#include "GStateMachine.h"
#include "GXPlatformDlg.h"
#include "VideoCapture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SVideoCaptureOptions;
class VideoCaptureSettings;

// The states of the capture window; the values are compared by size.
enum EVideoCaptureState
{
    kCaptureIdle = 0,
    kCaptureSetUp1 = 1,
    kCaptureSetUp2 = 2,
    kCaptureSetUp3 = 4,
    kCaptureSetUpDone = 3,
    kCaptureReadyTimeLapse = 5,
    kCaptureReadyMovie = 6,
    kCaptureTimeLapseRunning = 7,
    kCaptureMovieRunning = 8
};

// The movie of the running or last capture.
struct SCapturedMovie
{
    std::wstring m_path;
    double m_dataSourceLatency = 0.0;
    double m_cameraLatency = 0.0;
    bool m_isTimeLapse = false;
    bool m_hasSound = true;
    std::int32_t m_dataSetID = 0;
};

class GVideoCaptureDlg : public GXPlatformDlg
{
public:
    // Controls of the capture window.
    enum : int
    {
        kStartStopButtonID = 2793,
        kHelpButtonID = 2794,
        kSetUpCameraButtonID = 2795,
        kOptionsButtonID = 2796,
        kAutoArrangeCheckID = 2797,
        kCloseWindowCheckID = 2798,
        kTakePhotoButtonID = 2799,
        kGelPhotoGroupID = 2800,
        kStatusTextID = 2824,
        kHelpTopic = 67
    };
    // The three answers of the camera, size and sound questions.
    enum : int
    {
        kChoiceNone = 0,
        kChoiceMade = 1,
        kChoiceCancelled = 2
    };

    using FrameSize = std::pair<std::int16_t, std::int16_t>;
    using FrameSizeList = std::vector<FrameSize>;

    GVideoCaptureDlg();
    ~GVideoCaptureDlg() override;
    GVideoCaptureDlg(const GVideoCaptureDlg&) = delete;
    GVideoCaptureDlg& operator=(const GVideoCaptureDlg&) = delete;

    // The capture defaults: 10 s captures, a 5 s time-lapse interval, 320 by
    // 240 pixels, no sound, the movie base name of the string table, picture
    // only for photos, both gel-photo actions on. The two pointers stay.
    static void SetDefaultOptions(SVideoCaptureOptions& options);

    // Keeps the window and the options record (both borrowed), takes the
    // options into the working fields and refreshes the controls.
    void Initialize(GXPlatformWindow* window, SVideoCaptureOptions* options);
    void SetFromOptions(const SVideoCaptureOptions& options);
    // The working fields back into the record, with this dialog's device
    // settings and engine.
    void CopyToOptions(SVideoCaptureOptions& options) const;
    // The options record becomes the preferences' one.
    void SaveOptionsToPreferences();
    void InitStateMachine();

    // Refreshing the window.
    void UpdateControls();
    void GetStatusText(std::wstring* text);
    // 0 movie mode, 1 gel-photo mode.
    void SetWindowMode(int mode);
    int GetWindowMode() const { return m_windowMode; }
    bool IsTimeLapse() const { return m_timeLapse; }
    void GetCaptureSize(std::int16_t* width, std::int16_t* height);
    void SetWindowCapturing(bool capturing);
    void CloseWindow();

    // The shortest capture in seconds: the setting, but never below 2.
    static double GetMinimumDuration();
    static double EstimateFileSize(std::int16_t width, std::int16_t height, double duration, double frameInterval,
                                   bool isDVCamera);
    static double GetCompressionFactor(bool isDVCamera);

    // Buttons and check boxes of the window.
    void OnOptionsButton();
    void OnCloseWindowCheck();
    void OnAutoArrangeCheck();
    void ReadPhotoActionChecks();
    void OnStartStopCaptureButton();
    // Start when the state allows it, stop when a capture of that kind runs;
    // false only when the engine is missing or not open.
    bool StartStopMovieCapture();
    bool StartStopTimeLapseCapture();
    // The engine's report that a capture ended: the movie's timing is
    // corrected, it is cut back when asked and put on the current page.
    void CaptureDone(VideoCaptureResult& result);

    // A new file in the capture folder for a movie, named from the base
    // name and the date and time.
    GFileRef GetNewFileRef();
    // prefix + stamp + extension, blanks dropped and the prefix shortened so
    // that the name keeps to 30 characters where the stamp allows.
    static std::wstring MakeMovieFileName(std::wstring prefix, std::wstring stamp, const std::wstring& extension);
    // Corrects the frame timing in the captured AVI file's headers to the
    // whole seconds recorded; a file not of the capture graph's layout, or
    // whose timing fields are 0, is left as it is.
    void PatchAVIHeader(std::uint32_t seconds);
    // Copies the first whole seconds of the captured movie into a new file,
    // which becomes the captured movie; on failure the movie stays.
    void TrimCapturedMovie(std::uint32_t seconds);
    // Puts the captured movie on the current page, linked to the data set of
    // its collection.
    void OnAddMovie();
    // Seconds by which the data lead the camera.
    double GetSyncOffset() const;
    const SCapturedMovie& GetCapturedMovie() const { return m_capturedMovie; }
    const std::vector<GFileRef>& GetCapturedFiles() const { return m_capturedFiles; }

    // Photos: a new file for a grabbed frame; the picture object made from
    // it on the current page.
    GFileRef MakeGrabImageFilePath();
    void CreateNewPictureObject(const GFileRef& file);
    // "Take Photo" once the window has grabbed the frame (a QImage here):
    // writes it as JPEG and inserts the picture, or tells the user that the
    // file could not be written; the document is marked modified either
    // way. True when the picture was inserted.
    bool SaveAndInsertPhoto(const void* frame);

    // Stops any capture, closes the engine and goes back to idle.
    void StopAndReset();

    static const std::wstring& GetMJPEGCompressorName();
    static const std::wstring& GetDVCompressorName();

    bool IsMovieCaptureRunning() const;
    bool IsSynchronizedWithCollection() const { return m_startsCollection; }

    // Camera, size and sound choice: 0 nothing to choose from, 1 chosen,
    // 2 cancelled by the user.
    int GetCameraName(std::wstring* cameraName);
    int GetCameraSize(const std::wstring& cameraName, bool useStored, const FrameSize& currentSize, FrameSize* size);
    int GetSoundSource(bool useStored, std::wstring* soundName);
    static bool IsDVCamera(const FrameSizeList& sizes);

    void OnHelp() override;
    void OnCancel() override;

    EVideoCaptureState GetState() const { return m_stateMachine.mCurrentState; }
    GStateMachine<EVideoCaptureState>& GetStateMachine() { return m_stateMachine; }
    VideoCapture* GetCaptureEngine() const { return m_captureEngine; }
    VideoCaptureSettings* GetDeviceSettings() const { return m_deviceSettings; }
    bool IsDVCameraChosen() const { return m_isDVCamera; }
    // Cleared by the capture window before it goes, so that a recording it
    // stops is not put on the page.
    void SetAddMovieWhenDone(bool add) { m_addMovieWhenDone = add; }
    bool GetAddMovieWhenDone() const { return m_addMovieWhenDone; }
    int GetDisplayWidthHint() const { return m_displayWidthHint; }
    // A capture was started on the file: it is deleted with the dialog
    // unless it was handed on.
    void AddCapturedFile(const GFileRef& file) { m_capturedFiles.push_back(file); }

protected:
    // The window's own parts: placing the controls for the mode, closing
    // the capture window, the capture size it holds and its viewer's
    // capturing flag.
    virtual void OSArrangeControls();
    virtual void OSCloseCaptureWindow();
    virtual bool OSGetCaptureSize(std::int16_t* width, std::int16_t* height);
    virtual void OSSetViewerCapturing(bool capturing);
    // Reads the first `length` bytes of the file (a regular file, opened for
    // reading and writing without truncation), lets the patch change them
    // and writes them back when it answers true. False when the file could
    // not be opened or is shorter.
    static bool OSPatchFileStart(const std::wstring& path, std::size_t length,
                                 const std::function<bool(std::vector<std::uint8_t>&)>& patch);
    // The folder for captures and photos, made when missing; the temporary
    // folder itself when it cannot be made (traced for the method).
    static std::wstring GetCaptureFolder(const char* method);
    // A synchronised start: the collection is started first. False when
    // the capture must not start.
    // The length of the capture about to start, in seconds.
    double GetRunSeconds();
    bool StartCollectionWithCapture();
    // Hands the prepared capture to the engine; on success the window
    // records and the file is listed, else the user is told.
    void StartCapture(const VideoCaptureParams& params, const GFileRef& file, bool timeLapse);

    bool m_isDVCamera = false;
    VideoCaptureSettings* m_deviceSettings = nullptr;
    VideoCapture* m_captureEngine = nullptr;
    CaptureDoneClassCallback<GVideoCaptureDlg>* m_captureDoneCallback = nullptr;
    GStateMachine<EVideoCaptureState> m_stateMachine;
    SVideoCaptureOptions* m_options = nullptr;
    double m_duration = 10.0;
    std::wstring m_baseName;
    double m_captureInterval = 5.0;
    bool m_timeLapse = false;
    bool m_recordSound = false;
    bool m_removeWhiteFrames = false;
    std::int32_t m_windowMode = 0;
    std::int32_t m_durationUnits = 1;
    std::int32_t m_captureIntervalUnits = 1;
    double m_cameraLatency = 0.0;
    double m_dataSourceLatency = 0.0;
    bool m_startsCollection = false;
    bool m_closeWindow = false;
    bool m_autoArrange = false;
    bool m_addMovieWhenDone = true;
    std::int32_t m_displayWidthHint = 0;
    SCapturedMovie m_capturedMovie;
    std::vector<GFileRef> m_capturedFiles;
};

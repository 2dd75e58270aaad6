// The movie (page-object type 74): a movie file shown on the page, optionally
// in step with a data set. It keeps the movie's clock (time values of the
// media layer, a frame rate the user may impose, the offset to a data set),
// owns the player and lives through seven states.
#pragma once

#include "GMediaBudget.h"
#include "GStateMachine.h"
#include "GUIQuickTime.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

class GUIMoviePlayer;
class PlatformMovie;
struct SExamineInfo;
struct SMovieOptions;
struct SMoviePlayback;
struct SVideoSync;

enum EQTMovieState : int
{
    kQTMovieNew = 0,
    // No media-layer movie.
    kQTMovieEmpty = 1,
    // The movie is open; no player.
    kQTMovieLoaded = 2,
    kQTMovieLoadFailed = 3,
    // The player runs; no frame surface yet.
    kQTMoviePlayerReady = 4,
    // Frames can be drawn.
    kQTMovieFrameReady = 5,
    kQTMovieState6 = 6
};

class GUIQuickTimeMovie : public GUIQuickTime
{
public:
    explicit GUIQuickTimeMovie(GStdObject* parent);
    ~GUIQuickTimeMovie() override;

    const char* GetClassName() const override { return "GUIQuickTimeMovie"; }

    // --- Overrides, in slot order ---
    // Its PageMovie element: the common elements, then the frame rate in
    // use; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    void DebugTrace() override {}
    // A movie without a picture is not shown as one.
    bool IsVisible() const override { return hasPicture; }
    // A new movie is fitted into 280 by 210 screen pixels.
    double GetMaxContentWidth() const override;
    double GetMaxContentHeight() const override;
    std::wstring GetMissingFileText() const override;
    double GetCurrentFrameStartTime() const override;
    double GetCurrentTime() const override;
    double GetShownFrameStartTime() const override;
    double GetDuration() const override { return duration; }
    int GetCurrentFrameIndex() const override;
    int GetFrameCount() const override;
    double GetTimeOffset() const override { return timeOffset; }
    double GetReplaySpeed() const override { return replaySpeed; }
    double GetCurrentTimeValue() const override { return currentTimeValue; }
    void SetTimeOffset(double offset) override { timeOffset = offset; }
    // A speed that is not a finite positive number is ignored.
    void SetReplaySpeed(double speed) override;
    // Tells the video-sync window.
    void SetCurrentTimeValue(double value) override;
    bool IsStillPicture() const override { return false; }
    bool ShowsPicture() const override;
    // A rate that is not a finite positive number means no override.
    void SetOverrideFrameRate(double rate) override;
    double GetFrameRate() const override;
    double GetTimeFactor() const override;
    double GetNaturalFrameRate() const override { return naturalFrameRate; }
    // Opens the movie file; true on success, else the media layer's error.
    virtual bool LoadQTObject(int* error, bool newlyInserted);
    virtual void InitControlBarStates();
    virtual void CreateMoviePlayer();

    // --- Page element ---
    // Whether the named area holds control sets (the movie bar, the top
    // strip, the video-analysis column) rather than the picture.
    static bool IsControlArea(const std::wstring& name);
    std::wstring GetContextualMenuKey() const override;
    void ResizeElementAreas(GXDrawingContext* context) override;
    double GetFrameMargin() const override;
    void XDrawSelf(GXDrawingContext* context) override;
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override;

    // --- Options ---
    void GetMovieOptions(SMovieOptions& options) const;
    void ApplyMovieOptions(const SMovieOptions& options);
    // The dialog on a copy of the record: the caller's record is restored
    // on Cancel; true on OK.
    static bool RunMovieOptionsDialog(SMovieOptions& options);
    // The open-file dialog for movies; false on Cancel.
    static bool ChooseMovieFile(GFileRef* file);

    // --- Life ---
    EQTMovieState GetState() const { return state.mCurrentState; }
    // Back to state 1: player, frame surface and movie go, the members are
    // re-initialised.
    void ResetMedia();
    void ResetContentSize();
    void UpdateControlSets();
    void InitFields();
    bool PlayFrom(std::uint32_t startStamp);
    bool Stop();
    bool SeekSeconds(double seconds);
    bool IsPlayerReady() const;
    void UpdateMovieBarSlider();

    // --- Clock and frames ---
    bool IsAtEnd() const { return duration <= GetCurrentTime(); }
    void Advance(double seconds);
    double GetDurationTimeValue() const;
    int FrameIndexAtTime(double timeValue) const;
    int CountFrames() const;
    double LastFrameTime() const;
    double FrameStartAtOrBefore(double timeValue) const;
    double NextFrameStart(double timeValue) const;
    double NextFrameAfter(double timeValue) const;
    double SnapToNearestFrame(double seconds) const;
    // The time value at which the frame shown at the time value starts: the
    // last frame start at or before it (0 before the first).
    double ShownFrameStart(double timeValue) const;
    void ComputeDuration();
    // The overlay's window of movie times [start, end], seconds.
    void GetOverlayTimeWindow(double* start, double* end) const;

    // --- Data synchronisation ---
    void CreateSVideoSync(SVideoSync& sync);
    void ApplySVideoSync(const SVideoSync& sync);
    void GoToExamineTime(const SExamineInfo& info);
    static void StopReplay();
    // A time value as the media layer takes it: a 32-bit integer, clamped
    // (0 for no number); a value that went through seconds and back is the
    // whole value it came from.
    static std::int32_t WholeTimeValue(double value);
    // Waits at most 10 ms for the playback record.
    void SetReplayMode(bool on);

    // The frame step of the media layer from the time value in the
    // direction of the rate (+1 or -1); negative when none.
    double NextInterestingTime(double timeValue, double direction) const;

    // --- The movie's state, in order ---
    GUIMoviePlayer* player = nullptr;
    SMoviePlayback* playback = nullptr;
    double replaySpeed = 1.0;
    // Data seconds.
    double duration = 0.0;
    std::int32_t timeScale = 0;
    // Advanced by the player's thread, read and set by the main thread.
    std::atomic<double> currentTimeValue{0.0};
    // Movie time minus data time, data seconds.
    double timeOffset = 0.0;
    double overrideFrameRate = std::numeric_limits<double>::quiet_NaN();
    double naturalFrameRate = std::numeric_limits<double>::quiet_NaN();
    // The time the media layer reported for the frame last drawn.
    double shownTimeValue = 0.0;
    mutable std::int32_t frameCacheTime = 0;
    mutable std::int32_t frameCacheIndex = 0;
    mutable std::int32_t frameCount = 0;
    std::unique_ptr<PlatformMovie> movie;
    GStateMachine<EQTMovieState> state;
    // The frame surface: the picture frames are decoded into, of the
    // movie's own size or smaller (it describes itself: no separate
    // header), and its pixels.
    void* frameSurface = nullptr;
    void* frameBits = nullptr;
    void* frameInfo = nullptr;
    // The surface's part of the document's media budget, and the size last
    // asked of it (past the budget the surface is smaller).
    GMediaBudget::Reservation frameSurfaceBudget;
    int frameSurfaceWidthAsked = 0;
    int frameSurfaceHeightAsked = 0;

    // --- Drawing of frames (the platform's) ---
    // Makes the frame surface and draws the first frame into it; state 4
    // to 5. A movie without a picture gets none.
    void PrepareFrameSurface(GXDrawingContext* context);
    // The frame of the current time value (the media layer's own time while
    // the movie plays) stretched into the content area.
    void DrawFrame(GXDrawingContext* context, bool update);
    // Has the media layer draw the frame at the time value (clamped to the
    // end) into the surface, after setting its time when asked; the shown
    // time value is the layer's time.
    void RenderFrame(std::int32_t timeValue, bool setTime);

private:
    // Reload after the document, undo or paste made the object (147-150).
    void Reload(int message);
    // Insert a new movie (258, 259): -1 when it gives up.
    int Insert(const std::wstring* path, bool choose);
    void DefineElementAreas();
    void ApplyPlaybackHints(const wchar_t* key);
    void FreeFrameSurface();
    // The frame surface's size for the content area on the context's device.
    void GetFrameSurfaceSize(GXDrawingContext* context, int* width, int* height) const;
    // A new frame surface of the size, the drawing target; false, with none,
    // when it cannot be had.
    bool MakeFrameSurface(int width, int height);
    // Draws the frame shown (drawing of frames).
    void OSTempDrawContent(GXDrawingContext* context);
};

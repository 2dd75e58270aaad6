/*
 * Plays a movie file as an object on a document page and keeps its clock in step with data, replay
 * and video analysis. Messages from the program drive it: opening, pasting or inserting leads to
 * LoadQTObject, which opens the file and measures it, then to CreateMoviePlayer, which starts the
 * player. The state machine guards that order, and play, stop and seek do nothing until a player
 * is ready. Positions are held in currentTimeValue as movie units, timeScale to the second, while
 * callers mostly deal in seconds stretched by GetTimeFactor. Drawing makes missing control strips,
 * places the element areas, and shows a notice where the content would be if the file is missing
 * or refused.
 */
#include "GUIQuickTimeMovie.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIMoviePlayer.h"
#include "GUtils.h"
#include "GVideoSyncWindow.h"
#include "GXDrawingContext.h"
#include "GXMovieController.h"
#include "GXStClip.h"
#include "GXTopController.h"
#include "GXVAController.h"
#include "PlatformMovie.h"
#include "SExamineInfo.h"
#include "SMovieOptions.h"
#include "SMoviePlayback.h"
#include "SReplayRequest.h"
#include "SVideoSync.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace
{
// NaN and infinity fail as well as zero and negative numbers, so a rate or speed that passes can
// be used as a divisor.
bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// Without an application brain or preferences the answer is no, and both loading and drawing then
// stop early.
bool QuickTimeAvailable()
{
    GApplicationBrain* brain = GetAppBrain();
    const GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    return preferences && preferences->IsQuickTimeAvailable();
}

// These names are the keys under which the element areas are stored and found again, so
// DefineElementAreas, ResizeElementAreas and IsControlArea must use the same ones.
constexpr const wchar_t* kContentArea = L"GXE_PictureContent";
constexpr const wchar_t* kVAArea = L"PictureVAControl";
constexpr const wchar_t* kTopArea = L"PictureTopControl";
constexpr const wchar_t* kMovieArea = L"PictureMovieControl";
} // namespace

// --- Construction ---

GUIQuickTimeMovie::GUIQuickTimeMovie(GStdObject* parent) : GUIQuickTime(74, parent)
{
    InitFields();
    SetBroadcastCount(GetBroadcastCount() + 1);
    for (int s = kQTMovieNew; s <= kQTMovieState6; ++s)
        state.AddState(static_cast<EQTMovieState>(s), L"UnNamed");
    // These are the state changes the object is set up for. A failed load goes on to
    // kQTMovieLoaded, which lets teardown take a failed movie through the same steps as a loaded
    // one on its way back to kQTMovieEmpty.
    const std::pair<EQTMovieState, EQTMovieState> transitions[] = {
        {kQTMovieNew, kQTMovieEmpty},         {kQTMovieEmpty, kQTMovieLoaded},
        {kQTMovieEmpty, kQTMovieLoadFailed},  {kQTMovieLoadFailed, kQTMovieLoaded},
        {kQTMovieLoaded, kQTMoviePlayerReady}, {kQTMoviePlayerReady, kQTMovieFrameReady},
        {kQTMovieFrameReady, kQTMovieState6}, {kQTMovieEmpty, kQTMovieEmpty},
        {kQTMovieFrameReady, kQTMoviePlayerReady}, {kQTMoviePlayerReady, kQTMovieLoaded},
        {kQTMovieLoaded, kQTMovieEmpty}};
    for (const auto& [from, to] : transitions)
        state.AddTransition(from, to);
    // No transition leads into kQTMovieNew, so it is assigned directly. The ChangeState that
    // follows then takes the first listed step to kQTMovieEmpty, the state Reload requires.
    state.mCurrentState = kQTMovieNew;
    state.ChangeState(kQTMovieEmpty);
}

// Tears down in the reverse order of loading, one state at a time, with each block leaving the
// state the next one tests. The player goes first because it was given a plain pointer to the
// movie, which must not be released while the player can still use it.
GUIQuickTimeMovie::~GUIQuickTimeMovie()
{
    Stop();
    if (state.mCurrentState == kQTMovieFrameReady)
        state.ChangeState(kQTMoviePlayerReady);
    if (state.mCurrentState == kQTMoviePlayerReady || state.mCurrentState == kQTMovieLoadFailed)
    {
        delete player;
        player = nullptr;
        state.ChangeState(kQTMovieLoaded);
    }
    if (state.mCurrentState == kQTMovieLoaded)
    {
        FreeFrameSurface();
        movie.reset();
        state.ChangeState(kQTMovieEmpty);
    }
    DeactivateLocalEditIfActive(true);
}

// Sets the values of an object without a file. It clears player and frameSurface without freeing
// them, so on an object in use ResetMedia has to release both before calling it.
void GUIQuickTimeMovie::InitFields()
{
    player = nullptr;
    playback = nullptr;
    replaySpeed = 1.0;
    duration = 0.0;
    timeScale = 0;
    currentTimeValue = 0.0;
    timeOffset = 0.0;
    // NaN marks a rate as not set or not yet measured. GetFrameRate and GetTimeFactor test for it
    // with isfinite, so zero must not be used in its place.
    overrideFrameRate = std::numeric_limits<double>::quiet_NaN();
    naturalFrameRate = std::numeric_limits<double>::quiet_NaN();
    shownTimeValue = 0.0;
    // The cached time and index describe one frame together, time 0 being frame 0.
    // FrameIndexAtTime counts on from this pair, so a new movie must start with both at zero.
    frameCacheTime = 0;
    frameCacheIndex = 0;
    frameCount = 0;
    movie.reset();
    frameSurface = nullptr;
    frameBits = nullptr;
    frameInfo = nullptr;
    naturalWidth = 0.0;
    naturalHeight = 0.0;
    // A new file is measured afresh.
    hasPicture = true;
    fileFound = false;
    refusal = 0;
    InitControlBarStates();
    DefineElementAreas();
}

void GUIQuickTimeMovie::InitControlBarStates()
{
    topControlsState = kControlBarShown;
    movieControlsState = kControlBarShown;
}

void GUIQuickTimeMovie::DefineElementAreas()
{
    // The strips lie over the content's margin (see ResizeElementAreas):
    // there they take the mouse.
    for (const auto& [name, cursor, priority] : {std::tuple{kContentArea, 53, 2}, std::tuple{kVAArea, 0, 1},
                                                 std::tuple{kTopArea, 53, 1}, std::tuple{kMovieArea, 0, 1}})
        SetElementArea(name, GXElementArea(priority, cursor, 9));
}

// The picture area is left out on purpose: an answer of true means that the name belongs to one of
// the three control strips.
bool GUIQuickTimeMovie::IsControlArea(const std::wstring& name)
{
    return name == kVAArea || name == kTopArea || name == kMovieArea;
}

// --- Document ---

void GUIQuickTimeMovie::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageMovie, true);
    GUIQuickTime::WriteToXDUDStream(stream);
    // A movie never measured (its file missing) has no rate of its own to
    // keep: the stand-in rate written would later override the real one.
    if (std::isfinite(overrideFrameRate) || std::isfinite(naturalFrameRate))
        GFileIO::WriteDouble(stream, GFileIO::kTagQTMovieOverrideRate, GetFrameRate());
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageMovie, true);
}

bool GUIQuickTimeMovie::ProcessTag(GFileIO& reader, int tag)
{
    if (tag != GFileIO::kTagQTMovieOverrideRate)
        return GUIQuickTime::ProcessTag(reader, tag);
    StSuspendedBroadcasts quiet(*this);
    // Content that gives no positive number clears the override, since SetOverrideFrameRate checks
    // the value. The tag still counts as handled.
    SetOverrideFrameRate(GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)));
    return true;
}

// --- Sizes and texts ---

double GUIQuickTimeMovie::GetMaxContentWidth() const
{
    return GDrawing::PixelsToPageUnits(280);
}

double GUIQuickTimeMovie::GetMaxContentHeight() const
{
    return GDrawing::PixelsToPageUnits(210);
}

std::wstring GUIQuickTimeMovie::GetMissingFileText() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDMOVIE");
}

// The tests run from cheap to specific, and the pointer test must stay ahead of the two calls
// through movie, which is null before a load.
bool GUIQuickTimeMovie::ShowsPicture() const
{
    return fileFound && hasPicture && movie && movie->HasVideo() && movie->CanDrawFrames();
}

std::wstring GUIQuickTimeMovie::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_MOVIE");
}

double GUIQuickTimeMovie::GetFrameMargin() const
{
    return hasPicture ? GUIQuickTime::GetFrameMargin() : 0.0;
}

// --- Messages ---

int GUIQuickTimeMovie::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDocumentOpened:
    case Msg::kNewDocumentMade:
    case Msg::kUndoRestored:
        // Reload ignores the message unless this object is still empty, so these broadcasts may
        // reach movies that are already loaded.
        Reload(message);
        return 0;
    case Msg::kPasted:
        // Only a movie that was just pasted (a loaded one ignores the
        // broadcast of another's paste).
        if (state.mCurrentState == kQTMovieEmpty)
        {
            GUIQuickTime::ResetForNewMedia();
            Reload(message);
        }
        return 0;
    case Msg::kStartReplay:
    {
        // The movie stops before the request is looked at, so one tied to another data set, or one
        // that gets no request, stays stopped during the replay.
        Stop();
        const auto* request = static_cast<const SReplayRequest*>(data);
        if (request && request->dataSetID == movieDataSetID)
        {
            // The factor 1000 turns the request's rate into a speed: with a time factor of 1, a
            // rate of 0.001 gives speed 1.0. SetReplaySpeed keeps the earlier speed if the result
            // is not positive.
            SetReplaySpeed(1000.0 * request->rate / GetTimeFactor());
            SetReplayMode(true);
            PlayFrom(request->startTime);
        }
        return 0;
    }
    case Msg::kReplayFinished:
        SetReplayMode(false);
        return 0;
    case Msg::kStopReplay:
        SetReplayMode(false);
        Stop();
        return 0;
    case Msg::kPauseReplay:
    case Msg::kPageLeaving:
        Stop();
        return 0;
    case Msg::kStopMovies:
        if (IsPlayerReady())
            Stop();
        return 0;
    case Msg::kResumeReplay:
        if (IsPlayerReady())
            player->Resume();
        return 0;
    case Msg::kExamineMoved:
    {
        GApplicationBrain* brain = GetAppBrain();
        GVideoSyncWindow* sync = brain ? brain->GetVideoSyncWindow() : nullptr;
        // While the video-sync window is visible the movie does not follow the examine point, and
        // it is not redrawn from here either.
        if (sync && sync->OSIsVisible())
            return 0;
        // Some senders only announce that the examine point moved.
        if (data)
            GoToExamineTime(*static_cast<const SExamineInfo*>(data));
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kSetUpNewObject:
        // Insert returns -1 when the user cancels or the file will not load, and 0 on success. The
        // sender gets that result.
        return Insert(nullptr, true);
    case Msg::kSetUpNewMovie:
        return Insert(static_cast<const std::wstring*>(data), false);
    case Msg::kRedraw:
        // The player's redraw while it plays: the first movie that found no
        // sound output tells the user so, once, from the main thread.
        if (PlatformMovie::TakeMissingSoundOutput())
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_QT_NO_SOUND_OUTPUT"));
        return GUIQuickTime::Message(message, data);
    case Msg::kReplayTime:
        if (playback && playback->replay && data)
        {
            const double t = *static_cast<const double*>(data);
            // Turns data time into movie units, the reverse of GetCurrentTime. With timeScale 600,
            // offset 2, t 3 and factor 1 the value is 3000; with factor 0.5 it is 6000, which
            // GetCurrentTime reads back as 5 seconds.
            SetCurrentTimeValue(timeScale * (GetTimeOffset() + t) / GetTimeFactor());
            InvalidateAndRedraw();
        }
        return 0;
    default:
        return GUIQuickTime::Message(message, data);
    }
}

// Loads the file named by the stored paths for an object that came from a document, an undo or a
// paste. The size the document gave is kept, since LoadQTObject is told that the movie is not
// newly inserted.
void GUIQuickTimeMovie::Reload(int message)
{
    if (!QuickTimeAvailable())
        return;
    // The senders broadcast: a movie that is loaded already (or failed) is
    // not the one that was just made, and a second load would leave its
    // state machine.
    if (state.mCurrentState != kQTMovieEmpty)
        return;
    if (needsVAOriginInit)
    {
        // The reset forgets whose analysis it is.
        videoAnalysis.ResetVA();
        videoAnalysis.owner = this;
    }
    int error = 0;
    if (!LoadQTObject(&error, false))
    {
        GUtils::Trace(L"LoadQTObject failed!", __FILE__, "GUIQuickTimeMovie::Message", __LINE__);
        if (refusal != 0)
            NoteRefusedMedia(absolutePath, refusal);
        return;
    }
    // The player must exist before the seek, because SeekSeconds returns without effect until the
    // state says a player is ready.
    CreateMoviePlayer();
    SeekSeconds(GetCurrentTime());
    if (message == Msg::kDocumentOpened)
        videoAnalysis.SetVAMode(kVAModeNone);
    LayOutContentWithinWrittenBounds();
}

// Gives a new object its file, either chosen in a dialog or passed as a path. A null path is
// accepted only when choose is true; otherwise the call fails with -1 before anything is changed.
int GUIQuickTimeMovie::Insert(const std::wstring* path, bool choose)
{
    GFileRef file;
    if (choose)
    {
        if (!ChooseMovieFile(&file))
            return -1;
    }
    else
    {
        if (!GUtils::Assert(path != nullptr, __FILE__, "GUIQuickTimeMovie::Message", __LINE__))
            return -1;
        file.InitFromPath(*path, 0);
        RemoveControlMarginsFromBounds();
    }
    // LoadQTObject takes the file from these two fields, not from an argument. They must be set
    // first, and a relative path left from before would make it search for another file.
    absolutePath = file.GetPath();
    relativePath.clear();
    int error = 0;
    if (!LoadQTObject(&error, true))
    {
        ShowMediaError(error);
        return -1;
    }
    // A movie of DV resolution is laid out at four to three instead of by its pixel counts, and
    // the flag records this so that the options dialog shows the correction as on.
    if (IsDVResolution(pixelWidth, pixelHeight))
    {
        SetContentSizeFourThirds();
        correctAspectRatio = true;
    }
    // The areas are laid out once the load has left kQTMovieEmpty, as ResizeElementAreas does
    // nothing in that state. Only then is the frame rectangle recorded as the analysis's old
    // content rectangle.
    if (GPage* page = GetCurrentPage(false))
        ResizeElementAreas(&page->GetDrawingContext());
    videoAnalysis.SetOldContentRect(GetFrameRect());
    CreateMoviePlayer();
    return 0;
}

bool GUIQuickTimeMovie::ChooseMovieFile(GFileRef* file)
{
    return OpenMediaFileDialog(file, GTextUtils::GetStringByKey(L"ZUZI_INSERT_QTMOVIE"),
                               GTextUtils::GetStringByKey(L"ZUZI_MOVIE_FILE_EXTENSION"),
                               GTextUtils::GetStringByKey(L"ZUZI_MOVIE_FILE_FILTER"));
}

// --- Loading ---

bool GUIQuickTimeMovie::LoadQTObject(int* error, bool newlyInserted)
{
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    const GFileRef documentFile = document ? document->GetFileRef() : GFileRef();
    // Without a stored relative path the file's name is looked for beside
    // the document and the program once the absolute path is not there.
    const GFileRef file = GFileRef::FindLinkedFile(documentFile, relativePath, absolutePath);
    const std::wstring path = file.GetPath();

    bool loaded = false;
    const int status = PlatformMovie::Open(path, &movie);
    // A folder, device or FIFO of the name is no movie file either.
    if (file.OSExists() && status != PlatformMovie::kFileNotFound)
        fileFound = true;
    // A refusal is noted only for a file that was found. A missing one keeps refusal at 0 and
    // fileFound false, and XDrawSelf uses this to choose between the two notices.
    refusal = 0;
    if (status != 0 && fileFound)
        refusal = status == PlatformMovie::kPictureTooLarge ? kMediaTooLarge
                  : status == PlatformMovie::kOverBudget    ? kMediaOverBudget
                                                            : kMediaUnreadable;
    if (status != 0)
    {
        state.ChangeState(kQTMovieLoadFailed);
        GUtils::Trace(path + L": " + PlatformMovie::ErrorText(status), __FILE__, "GUIQuickTimeMovie::LoadQTObject",
                      __LINE__);
    }
    else
    {
        state.ChangeState(kQTMovieLoaded);
        // The search may have found the file in another place. The new path is kept, and the
        // relative path that no longer matches it is dropped.
        if (path != absolutePath)
        {
            absolutePath = path;
            relativePath.clear();
        }
        int width = 0;
        int height = 0;
        movie->GetBox(&width, &height);
        // The sides of the box may come back negative; only their size matters here.
        pixelWidth = std::abs(width);
        pixelHeight = std::abs(height);
        naturalWidth = static_cast<float>(pixelWidth / GDrawing::sScreenPixelsPerInch);
        naturalHeight = static_cast<float>(pixelHeight / GDrawing::sScreenPixelsPerInch);
        if (IsDVResolution(pixelWidth, pixelHeight))
            deinterlace = true;
        // A box without width or height means there is no picture, as in a movie of sound alone.
        // The width of 3 inches gives the controls something to lie on, and hasPicture then turns
        // off the frame margin and frame stepping.
        if (naturalWidth == 0.0 || naturalHeight == 0.0)
        {
            hasPicture = false;
            naturalWidth = 3.0;
        }
        if (newlyInserted && hasPicture)
        {
            FitContentToSize(naturalWidth, naturalHeight);
            int maximum = static_cast<int>(
                GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_MOVEIMAGE_MAX_WIDTH")));
            if (maximum <= 0)
                maximum = 800;
            // Both sides are scaled by the ratio of the widths, which keeps the proportions: with
            // a maximum of 800, a movie of 1600 by 1200 pixels has both natural sizes halved. The
            // pixel sizes stay as measured, and ResetContentSize starts from them again.
            if (pixelWidth > maximum)
            {
                naturalWidth *= static_cast<double>(maximum) / pixelWidth;
                naturalHeight *= static_cast<double>(maximum) / pixelWidth;
            }
        }
        // The time scale must be known before ComputeDuration, which divides by it and measures
        // the natural frame rate along the way.
        timeScale = movie->GetTimeScale();
        movie->SetPreferredRate(DoubleToFixed(replaySpeed));
        ComputeDuration();
        loaded = true;
    }
    // The file stays open while the movie is: nothing to close here.
    CountFrames();
    if (deinterlace)
        ApplyPlaybackHints(L"ZUZI_MOVIE_DEINTERLACED_PLAYBACK_HINT");
    // This also runs after a failed load, so the pointer has to be tested.
    if (movie)
        movie->Preroll(0, DoubleToFixed(replaySpeed));
    if (!loaded && error)
        *error = refusal != 0 ? refusal : status;
    return loaded;
}

// Reads a number from the string table and turns it into two play hints. 0 clears deinterlacing
// and sets high quality, 1 sets both, and 2 sets deinterlacing but clears high quality. Numbers
// outside the range are clamped, so 7 acts as 2.
void GUIQuickTimeMovie::ApplyPlaybackHints(const wchar_t* key)
{
    if (!movie)
        return;
    const long long hint =
        std::clamp<long long>(GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(key)), 0, 2);
    constexpr std::uint32_t deinterlaceBit = PlatformMovie::kHintDeinterlace;
    constexpr std::uint32_t qualityBit = PlatformMovie::kHintHighQuality;
    if (hint == 0)
    {
        movie->SetPlayHints(0, deinterlaceBit);
        movie->SetPlayHints(qualityBit, qualityBit);
    }
    else if (hint == 1)
        movie->SetPlayHints(deinterlaceBit | qualityBit, deinterlaceBit | qualityBit);
    else
    {
        movie->SetPlayHints(0, qualityBit);
        movie->SetPlayHints(deinterlaceBit, deinterlaceBit);
    }
}

// Needs a loaded movie, as the player is handed a plain pointer to it. The movie object keeps
// ownership, so whoever releases it must delete the player first. A second call while a player is
// ready changes nothing.
void GUIQuickTimeMovie::CreateMoviePlayer()
{
    if (IsPlayerReady())
        return;
    delete player;
    player = new GUIMoviePlayer(movie.get(), this);
    player->Start();
    state.ChangeState(kQTMoviePlayerReady);
}

// Returns the object to its empty state so that another file can be loaded. Speed, override rate
// and strip states fall back to their defaults too, so a caller that wants to keep them must apply
// them again afterwards, as ApplyMovieOptions does.
void GUIQuickTimeMovie::ResetMedia()
{
    if (state.mCurrentState == kQTMovieFrameReady)
        state.ChangeState(kQTMoviePlayerReady);
    if (state.mCurrentState == kQTMoviePlayerReady || state.mCurrentState == kQTMovieLoadFailed)
    {
        delete player;
        player = nullptr;
        state.ChangeState(kQTMovieLoaded);
    }
    if (state.mCurrentState == kQTMovieLoaded)
    {
        FreeFrameSurface();
        movie.reset();
        state.ChangeState(kQTMovieEmpty);
    }
    // The block above is skipped for an object that was already empty, so the surface is released
    // here as well, before InitFields drops the pointer to it.
    FreeFrameSurface();
    InitFields();
    InitControlBarStates();
}

// --- Player ---

bool GUIQuickTimeMovie::IsPlayerReady() const
{
    return state.mCurrentState == kQTMoviePlayerReady || state.mCurrentState == kQTMovieFrameReady;
}

// Returns false, without an error message, when there is no player to start. Stop and SeekSeconds
// work the same way, which lets message handlers call them in any state.
bool GUIQuickTimeMovie::PlayFrom(std::uint32_t startStamp)
{
    if (!IsPlayerReady() || !player)
        return false;
    player->Play(startStamp, true);
    return true;
}

bool GUIQuickTimeMovie::Stop()
{
    if (!IsPlayerReady() || !player)
        return false;
    player->Stop();
    return true;
}

bool GUIQuickTimeMovie::SeekSeconds(double seconds)
{
    if (!IsPlayerReady() || !player)
        return false;
    player->SetCurrentTimeSeconds(seconds);
    return true;
}

void GUIQuickTimeMovie::UpdateMovieBarSlider()
{
    if (!movieController)
        return;
    const double end = GetDurationTimeValue();
    // The slider runs from 0 to 100: a position of 1500 in a movie 6000 units long gives 25. A
    // movie without length stays at 0 instead of dividing by zero.
    movieController->SetSliderValue(end > 0.0 ? currentTimeValue / end * 100.0 : 0.0);
}

// The flag is shared under a mutex. If the lock is not obtained in the short wait, nothing
// changes, and the sound keeps its earlier setting so that it does not disagree with the flag.
void GUIQuickTimeMovie::SetReplayMode(bool on)
{
    if (!playback || !playback->mutex)
        return;
    if (!GQZTThread::OSTryLockMutex(playback->mutex, 10))
        return;
    playback->replay = on;
    GQZTThread::OSReleaseMutex(playback->mutex);
    // A movie that follows a replay is silent: its time jumps with the data.
    if (movie)
        movie->SetSoundAllowed(!on);
}

// Turns a time in movie units into the whole number the movie calls take. NaN gives 0, and a value
// too large for 32 bits is clamped. Only values within a millionth of a whole number are rounded
// here; 28.9 is passed on as it is.
std::int32_t GUIQuickTimeMovie::WholeTimeValue(double value)
{
    if (!(value == value))
        return 0;
    // 29 / 25 * 25 gives 28.999999999999996: the whole value it came from,
    // not the one below it.
    const double whole = std::round(value);
    if (std::fabs(value - whole) < 1e-6)
        value = whole;
    return GCheckedNumbers::ClampToInteger<std::int32_t>(value, 0);
}

void GUIQuickTimeMovie::StopReplay()
{
    GApplicationBrain* brain = GetAppBrain();
    GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr;
    // A paused replay may have no source, yet it still has to be ended, so both are asked before
    // giving up.
    if (!replay || (!replay->GetReplaySource() && !replay->IsPaused()))
        return;
    brain->Message(Msg::kStopReplay, nullptr);
    brain->Message(Msg::kFinishReplay, nullptr);
}

// --- Layout and drawing ---

void GUIQuickTimeMovie::UpdateControlSets()
{
    if (vaControlsState == kControlBarShown && !vaController)
    {
        CreateVAControls();
        vaInitialised = true;
    }
    if (topControlsState == kControlBarShown && !topController)
        CreateTopControls();
    else if (topControlsState == kControlBarHidden && topController)
        RemoveTopControls();
    if (movieControlsState == kControlBarShown && !movieController)
        CreateMovieControls();
}

void GUIQuickTimeMovie::ResizeElementAreas(GXDrawingContext* context)
{
    if (state.mCurrentState == kQTMovieEmpty)
        return;
    UpdateControlSets();
    GUIQuickTime::ResizeElementAreas(context);
    // The areas are measured from the object's own corner, not from the page, so the rectangle
    // starts at zero.
    const GRealRect b(0.0, 0.0, GetXBounds().Width(), GetXBounds().Height());
    const GRealRect m = controlMargins;
    auto place = [this](const wchar_t* name, const GRealRect& rect)
    {
        // The area is read, changed and stored again so that the cursor and priority from
        // DefineElementAreas survive; only the rectangle is new.
        GXElementArea area = GetElementArea(name);
        area.rect = rect;
        SetElementArea(name, area);
    };
    // The content gets what the margins leave over. In bounds of 400 by 300 with margins of 20 at
    // the top, 30 at the right and 25 at the bottom, it reaches from 0, 20 to 370, 275.
    place(kContentArea, GRealRect(b.left, b.top + m.top, b.right - m.right, b.bottom - m.bottom));
    // The strips keep off the element's outer ring, where nothing of the
    // object is drawn: their controls would be cut there. They come as far
    // into the content's margin, which holds no picture.
    const GRealRect inner = StripRoom();
    if (vaController)
        place(kVAArea, GRealRect(inner.right - m.right, inner.top, inner.right, inner.bottom));
    if (topController)
        place(kTopArea, GRealRect(inner.left, inner.top, inner.right - m.right, inner.top + m.top));
    if (movieController)
        place(kMovieArea, GRealRect(inner.left, inner.bottom - m.bottom, inner.right - m.right, inner.bottom));
}

void GUIQuickTimeMovie::XDrawSelf(GXDrawingContext* context)
{
    if (!QuickTimeAvailable())
    {
        DrawNotice(context, GTextUtils::GetStringByKey(L"ZUZI_QT_MOVIEREQUIREMENTS"));
        return;
    }
    if (state.mCurrentState == kQTMovieEmpty)
        return;
    UpdateControlSets();
    ResizeElementAreas(context);
    // The missing file is tested before the refusal, and both returns come before the strips are
    // drawn, so a movie that cannot play shows a notice and no controls.
    if (!fileFound)
    {
        DrawMissingFileNotice(context, GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDMOVIE"));
        return;
    }
    if (refusal != 0)
    {
        DrawMissingFileNotice(context, RefusalNotice(refusal));
        return;
    }
    const std::pair<GXController*, const wchar_t*> sets[] = {
        {vaController, kVAArea}, {topController, kTopArea}, {movieController, kMovieArea}};
    for (const auto& [set, area] : sets)
    {
        if (!set)
            continue;
        // The clip lasts for one turn of the loop, which keeps a set's controls inside its own
        // strip.
        GXStClip clip(context, GetElementAreaRect(area));
        // The slider is brought up to date just before it is drawn, as Advance moves the clock
        // without touching the controls.
        if (set == movieController)
            UpdateMovieBarSlider();
        set->PositionControls();
        set->XDraw(context);
    }
    OSTempDrawContent(context);
}

// Gives the span of seconds for which analysis points are drawn. With trails on it starts at 0;
// otherwise it starts just before the frame now shown. Either result pointer may be null.
void GUIQuickTimeMovie::GetOverlayTimeWindow(double* start, double* end) const
{
    const double ts = timeScale < 1 ? 1.0 : timeScale;
    double e = (playback ? shownTimeValue : currentTimeValue.load()) / ts;
    double s = 0.0;
    if (!videoAnalysis.data.showTrails)
    {
        const double p = FrameStartAtOrBefore(ts * e);
        // The search back from a time on a frame start gives the frame before, so that case is
        // told apart here. Take frames 20 units apart and no playback: at 40 the search gives 20,
        // whose next start is 40, and the start becomes 39. At 50 it gives 40, and the start is 39
        // again, so the window begins at the same point throughout the frame. The subtraction is
        // skipped at 0 to avoid a negative time.
        if (NextFrameStart(p) == currentTimeValue)
            s = currentTimeValue == 0.0 ? 0.0 : currentTimeValue - 1.0;
        else
            s = p == 0.0 ? 0.0 : p - 1.0;
    }
    if (playback)
        e = GetTimeFactor() * shownTimeValue / ts;
    if (start)
        *start = s / ts;
    if (end)
        *end = e;
}

void GUIQuickTimeMovie::XDrawAfterCachedBitmap(GXDrawingContext* context)
{
    // The same conditions under which XDrawSelf shows a notice keep the overlay away, since there
    // is no picture for the points to lie on.
    if (fileFound && refusal == 0 && state.mCurrentState != kQTMovieEmpty)
    {
        double start = 0.0;
        double end = 0.0;
        GetOverlayTimeWindow(&start, &end);
        DrawVAOverlay(context, start, end);
    }
    GUIQuickTime::XDrawAfterCachedBitmap(context);
}

// --- Options ---

void GUIQuickTimeMovie::GetMovieOptions(SMovieOptions& options) const
{
    options.rateValid = true;
    options.replaySpeed = GetReplaySpeed();
    options.fileValid = true;
    options.filePath = absolutePath;
    options.resetSize = false;
    options.topStripState = topControlsState;
    options.multiplePointsPerFrame = videoAnalysis.data.multiplePointsPerFrame;
    options.resetRotation = false;
    options.correctForAspect = correctAspectRatio;
    options.deinterlace = deinterlace;
    // The rates are compared because an override that is set does not mean the user asked for one:
    // ApplyMovieOptions stores the natural rate as the override when the option is off. The
    // tolerance absorbs rounding.
    options.overrideOn = std::fabs(GetFrameRate() - GetNaturalFrameRate()) > 0.0001;
    options.frameRate = GetFrameRate();
    options.naturalFrameRate = GetNaturalFrameRate();
    options.firstPointDefinesTimeZero = false;
}

// Applies a whole set of options with broadcasts held back until the end. A new file comes first,
// because ResetMedia puts speed and strip states back to their defaults and the steps below then
// set them from the options.
void GUIQuickTimeMovie::ApplyMovieOptions(const SMovieOptions& options)
{
    StSuspendedBroadcasts quiet(*this);
    if (options.fileValid && options.filePath != absolutePath)
    {
        ResetMedia();
        absolutePath = options.filePath;
        relativePath.clear();
        int error = 0;
        if (LoadQTObject(&error, true))
            CreateMoviePlayer();
        // The load fitted the bounds to the picture alone, so the room for the control strips is
        // added back around it.
        GRealRect bounds = GetXBounds();
        bounds.right += controlMargins.right;
        bounds.bottom += controlMargins.top + controlMargins.bottom;
        SetXBounds(bounds);
    }
    const int top = options.topStripState == kControlBarShown ? kControlBarShown : kControlBarHidden;
    if (topControlsState != top)
        topControlsState = top;
    if (options.resetRotation)
    {
        videoAnalysis.RotateVAPoints(0.0);
        videoAnalysis.data.rotationAngle = 0.0;
    }
    videoAnalysis.data.multiplePointsPerFrame = options.multiplePointsPerFrame;
    if (options.rateValid && options.replaySpeed != GetReplaySpeed())
        SetReplaySpeed(options.replaySpeed);
    // The size is reset before the aspect test because ResetContentSize may turn
    // correctAspectRatio on for a DV movie. The test below then compares with the new value and
    // returns to natural proportions if the option is off.
    if (options.resetSize)
        ResetContentSize();
    if (options.correctForAspect != correctAspectRatio)
    {
        if (options.correctForAspect)
            SetContentSizeFourThirds();
        else
            SetContentSizeNatural();
        correctAspectRatio = options.correctForAspect;
    }
    deinterlace = options.deinterlace;
    ApplyPlaybackHints(deinterlace ? L"ZUZI_MOVIE_DEINTERLACED_PLAYBACK_HINT" : L"ZUZI_MOVIE_PLAYBACK_HINT");
    SetOverrideFrameRate(options.overrideOn ? options.frameRate : options.naturalFrameRate);
}

// Works out the size again from the pixel counts, which also undoes the width limit applied when
// the movie was inserted. The strip margins are added after the fit, as the fit covers the picture
// only.
void GUIQuickTimeMovie::ResetContentSize()
{
    naturalWidth = static_cast<float>(pixelWidth / GDrawing::sScreenPixelsPerInch);
    naturalHeight = static_cast<float>(pixelHeight / GDrawing::sScreenPixelsPerInch);
    if (naturalWidth == 0.0 || naturalHeight == 0.0)
    {
        hasPicture = false;
        naturalWidth = 3.0;
    }
    FitContentToSize(naturalWidth, naturalHeight);
    GRealRect bounds = GetXBounds();
    bounds.right += controlMargins.right;
    bounds.bottom += controlMargins.top + controlMargins.bottom;
    SetXBounds(bounds);
    if (IsDVResolution(pixelWidth, pixelHeight))
    {
        SetContentSizeFourThirds();
        correctAspectRatio = true;
    }
}

bool GUIQuickTimeMovie::RunMovieOptionsDialog(SMovieOptions& options)
{
    // The dialog edits a copy, so cancelling leaves the caller's options as they were.
    SMovieOptions copy = options;
    if (GDialogs::DoMovieOptionsDlg(&copy))
    {
        options = copy;
        return true;
    }
    return false;
}

// --- Clock ---

void GUIQuickTimeMovie::SetReplaySpeed(double speed)
{
    if (IsPositive(speed))
        replaySpeed = speed;
}

// Sets the clock and tells the video-sync window at once. That makes it a call for the main
// thread; the player's own progress goes through Advance instead.
void GUIQuickTimeMovie::SetCurrentTimeValue(double value)
{
    currentTimeValue = value;
    GApplicationBrain* brain = GetAppBrain();
    if (GVideoSyncWindow* sync = brain ? brain->GetVideoSyncWindow() : nullptr)
        sync->HandleMovieTimeChange(this);
}

// The override wins over the measured rate, and 30 stands in while neither is known. It follows
// that the result is finite and can be divided by.
double GUIQuickTimeMovie::GetFrameRate() const
{
    if (std::isfinite(overrideFrameRate))
        return overrideFrameRate;
    if (std::isfinite(naturalFrameRate))
        return naturalFrameRate;
    return 30.0;
}

// Says how much longer the movie lasts at the rate in use than at its own. A movie measured at 30
// frames a second and set to 60 gives 0.5: the same frames pass in half the time. Until a rate is
// measured the factor is 1.
double GUIQuickTimeMovie::GetTimeFactor() const
{
    return std::isfinite(naturalFrameRate) ? naturalFrameRate / GetFrameRate() : 1.0;
}

void GUIQuickTimeMovie::SetOverrideFrameRate(double rate)
{
    // The old rate has to be read before the override changes, as the analysis times are rescaled
    // from one to the other. When both are equal the column is left alone.
    const double old = GetFrameRate();
    overrideFrameRate = IsPositive(rate) ? rate : std::numeric_limits<double>::quiet_NaN();
    frameCount = 0;
    ComputeDuration();
    // The analysis's times follow the rate now in use.
    const double now = GetFrameRate();
    if (now != old)
        videoAnalysis.ScaleTimeColumn(old, now);
}

double GUIQuickTimeMovie::GetCurrentTime() const
{
    return timeScale == 0 ? 0.0 : GetTimeFactor() * currentTimeValue / timeScale;
}

double GUIQuickTimeMovie::GetShownFrameStartTime() const
{
    return timeScale == 0 ? 0.0 : GetTimeFactor() * ShownFrameStart(currentTimeValue) / timeScale;
}

double GUIQuickTimeMovie::GetDurationTimeValue() const
{
    // The duration already contains the time factor, so dividing by it returns to the movie's own
    // units. A 10 second movie with factor 0.5 has duration 5, and at timeScale 600 this gives 5 *
    // 600 / 0.5 = 6000.
    return duration * timeScale / GetTimeFactor();
}

int GUIQuickTimeMovie::GetCurrentFrameIndex() const
{
    return FrameIndexAtTime(currentTimeValue);
}

int GUIQuickTimeMovie::GetFrameCount() const
{
    // Zero stands for not counted yet, which is why SetOverrideFrameRate can force a new count by
    // clearing the field.
    if (frameCount == 0)
        CountFrames();
    return frameCount;
}

double GUIQuickTimeMovie::GetCurrentFrameStartTime() const
{
    // Before a load timeScale is 0; dividing by 1 instead keeps the result finite.
    const double ts = timeScale > 0 ? timeScale : 1.0;
    const std::int32_t d = WholeTimeValue(currentTimeValue * GetTimeFactor());
    const double p = FrameStartAtOrBefore(d);
    double result = p / ts;
    if (d != 0)
        result += 0.001 / GetTimeFactor();
    return result;
}

// Moves the clock on by elapsed seconds and stops it at the end of the movie. At speed 2,
// timeScale 600 and factor 1, half a second adds 600 units.
void GUIQuickTimeMovie::Advance(double seconds)
{
    double value = currentTimeValue + replaySpeed * timeScale * (seconds / GetTimeFactor());
    const double end = GetDurationTimeValue();
    if (value > end)
        value = end;
    // The player's thread advances the clock: the video-sync window, a
    // window of the main thread, is not told from here.
    currentTimeValue = value;
}

// Looks for the next frame start in the given direction, forward for 1 and back for -1. A negative
// result means there is none, or no movie, and the callers here rely on that to end their
// searches.
double GUIQuickTimeMovie::NextInterestingTime(double timeValue, double direction) const
{
    if (!movie)
        return -1.0;
    return static_cast<double>(
        movie->GetNextInterestingTime(PlatformMovie::kNextFrameStep, WholeTimeValue(timeValue), DoubleToFixed(direction)));
}

// Finds a frame's index by stepping from the last one found, so a nearby time costs few steps.
// With frames 20 units apart and 100 cached as frame 5, looking for 50 goes back over 80 and 60 to
// 40, which is frame 2. Time and index must change together at every step, or later answers would
// be shifted.
int GUIQuickTimeMovie::FrameIndexAtTime(double timeValue) const
{
    const std::int32_t target = WholeTimeValue(timeValue);
    std::int32_t position = frameCacheTime;
    std::int32_t index = frameCacheIndex;
    const bool forward = position <= target;
    for (;;)
    {
        const double next = NextInterestingTime(position, forward ? 1.0 : -1.0);
        if (next < 0.0)
            break;
        if (forward ? next <= target : next >= target)
        {
            position = WholeTimeValue(next);
            index += forward ? 1 : -1;
        }
        else
        {
            // Walking back ends on the first frame starting at or after the
            // time; the frame shown then is the one before it, as walking
            // forward finds it.
            if (!forward && position > target)
            {
                position = WholeTimeValue(next);
                --index;
            }
            break;
        }
    }
    frameCacheTime = position;
    frameCacheIndex = index;
    return index;
}

int GUIQuickTimeMovie::CountFrames() const
{
    // The result is the index of the last frame, counted from 0, so it gives the number of steps
    // between frames. ComputeDuration relies on this when it divides by the time of the last
    // frame.
    frameCount = FrameIndexAtTime(GetDurationTimeValue());
    return frameCount;
}

double GUIQuickTimeMovie::LastFrameTime() const
{
    double last = 0.0;
    for (double next = NextInterestingTime(0.0, 1.0); next >= 0.0; next = NextInterestingTime(next, 1.0))
        last = next;
    // A result of 0 means that no frame starts after the beginning, as with a still picture or
    // sound alone. The movie's full duration is used then, so that it does not come out with no
    // length.
    if (last == 0.0)
        last = movie ? static_cast<double>(movie->GetDuration()) : 0.0;
    return last;
}

void GUIQuickTimeMovie::ComputeDuration()
{
    double d = 0.0;
    if (timeScale != 0)
        d = LastFrameTime() / timeScale;
    else if (!hasPicture)
        d = movie ? static_cast<double>(movie->GetDuration()) : 0.0;
    if (!std::isfinite(naturalFrameRate) && d != 0.0)
    {
        // The unscaled duration is stored first because GetFrameCount reaches it through
        // GetDurationTimeValue. With frames 20 units apart, the last at 6000 and timeScale 600, d
        // is 10, the count is 300 and the rate is 30.
        duration = d;
        naturalFrameRate = GetFrameCount() / d;
        // One frame measures no rate: it stays unmeasured.
        if (!IsPositive(naturalFrameRate))
            naturalFrameRate = std::numeric_limits<double>::quiet_NaN();
    }
    // Stored again now that the natural rate may be known, because the factor could differ from 1
    // from here on.
    duration = d * GetTimeFactor();
}

// Steps back from the given time to a frame start. For a time that lies on a start the step goes
// to the frame before: with starts 20 units apart, both 30 and 40 give 20. Callers tell the two
// apart by checking whether NextFrameStart of the result is the time they asked for.
double GUIQuickTimeMovie::FrameStartAtOrBefore(double timeValue) const
{
    const std::int32_t t = WholeTimeValue(timeValue);
    double p = NextInterestingTime(t, -1.0);
    if (p < 0.0)
    {
        const double end = duration * timeScale;
        p = end < t ? WholeTimeValue(end + 0.01) : 0.0;
    }
    const double n = NextInterestingTime(p, 1.0);
    if (n > p && n < t)
        p = n;
    return p;
}

double GUIQuickTimeMovie::NextFrameStart(double timeValue) const
{
    const double n = NextInterestingTime(timeValue, 1.0);
    if (n > 0.0)
        return n;
    if (timeValue > 0.0)
        return WholeTimeValue(duration * timeScale);
    return 0.0;
}

double GUIQuickTimeMovie::NextFrameAfter(double timeValue) const
{
    // Without a picture there are no frames to step to, so the time comes back unchanged except
    // for being made whole.
    if (!hasPicture)
        return WholeTimeValue(timeValue);
    const double n = NextInterestingTime(timeValue, 1.0);
    if (n > 0.0)
        return n;
    if (timeValue < 0.0)
        return 0.0;
    return WholeTimeValue(GetDurationTimeValue());
}

double GUIQuickTimeMovie::SnapToNearestFrame(double seconds) const
{
    if (timeScale <= 0)
        return seconds;
    const double factor = GetTimeFactor();
    const double v = WholeTimeValue(timeScale * seconds / factor);
    const double a = FrameStartAtOrBefore(v);
    const double b = NextFrameStart(v);
    // If the frame after a starts at v, the time is on a frame already, and it is returned
    // untouched to avoid rounding it through movie units.
    if (NextFrameStart(a) == v)
        return seconds;
    // With starts at 20 and 40 the value 25 goes to 20 and 35 to 40. The midpoint 30 goes to the
    // later frame, because the comparison is strict.
    return factor * (v - a < b - v ? a : b) / timeScale;
}

double GUIQuickTimeMovie::ShownFrameStart(double timeValue) const
{
    if (!hasPicture)
        return timeValue;
    // Frame starts are whole time values: the last one before the next
    // whole value is the last at or before this one.
    const double start = NextInterestingTime(std::floor(timeValue) + 1.0, -1.0);
    // With frames 20 units apart, 40.0 searches back from 41 and finds 40, while 39.7 searches
    // back from 40 and finds 20. A time before the first start gives 0.
    return start < 0.0 ? 0.0 : start;
}

// --- Data synchronisation ---

void GUIQuickTimeMovie::CreateSVideoSync(SVideoSync& sync)
{
    const char* const kFunction = "GUIQuickTimeMovie::CreateSVideoSync";
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(brain != nullptr && world != nullptr && brain->GetCurrentPage() != nullptr, __FILE__,
                        kFunction, __LINE__))
        return;
    sync = SVideoSync();
    sync.dataSetNames.push_back(GTextUtils::GetStringByKey(L"ZUZI_NONE"));
    for (const std::wstring& name : world->GetNamesOfDataSetsWithTimeColumn())
        sync.dataSetNames.push_back(name);
    int id = movieDataSetID;
    // Two entries mean the one for no data set plus a single real one. That one is proposed at
    // once, whatever the movie is linked to now.
    if (sync.dataSetNames.size() == 2)
        for (int i = 0; i < world->GetChildCount(); ++i)
            if (auto* set = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
                set && set->GetName() == sync.dataSetNames[1])
            {
                id = set->GetID();
                break;
            }
    if (const auto* set = dynamic_cast<const GDataSet*>(world->GetChildPtrFromID(id)); set && id != 0)
        sync.dataSetName = set->GetName();
    sync.movieTime = IsPlayerReady() ? GetCurrentTime() : 0.0;
    // The graph time is the movie time less the offset, and ApplySVideoSync subtracts them to get
    // the offset back: movie time 5 and offset 2 give graph time 3, and 5 - 3 is 2 again.
    sync.graphTime = sync.movieTime - GetTimeOffset();
    sync.graphTimeUnits = 1;
    sync.movieTimeUnits = 1;
    sync.synchroniseVAData = videoAnalysis.data.synchWithMovieOffset;
    sync.vaOffset = videoAnalysis.data.offsetTime;
    sync.vaDataAvailable = HasVAControls();
    sync.useInVideoCapture = brain->GetPreferences() && brain->GetPreferences()->mVideoCaptureUseSync;
    sync.movie = this;
}

void GUIQuickTimeMovie::ApplySVideoSync(const SVideoSync& sync)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!brain)
        return;
    // The undo step is recorded before the first change so that it holds the earlier link and
    // offset.
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ONQTSYNCHRONIZATIONOPTIONS"), false, true);
    // The window hands back a name, so the data set is looked up by it, and the first match wins.
    // If there is none, as for the entry that stands for no data set, the ID becomes 0: the movie
    // is unlinked and its offset stays as it was.
    int found = 0;
    if (GDataWorld* world = brain->GetDataWorld())
        for (int i = 0; i < world->GetChildCount(); ++i)
            if (auto* set = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
                set && set->GetName() == sync.dataSetName)
            {
                found = set->GetID();
                break;
            }
    movieDataSetID = found;
    if (found != 0)
    {
        const double offset = GTimeUtils::ConvertUnitsToSeconds(sync.movieTime, sync.movieTimeUnits) -
                              GTimeUtils::ConvertUnitsToSeconds(sync.graphTime, sync.graphTimeUnits);
        SetTimeOffset(offset);
        videoAnalysis.data.synchWithMovieOffset = sync.synchroniseVAData;
        // The analysis shift is the offset with its sign turned: if the movie runs 2 seconds ahead
        // of the data, the analysis times move by -2 to line up with the graph. Switching the
        // option off sets the shift back to 0.
        videoAnalysis.SetVADataOffsetTime(sync.synchroniseVAData ? -offset : 0.0);
        if (GPreferences* preferences = brain->GetPreferences())
        {
            preferences->mVideoCaptureUseSync = sync.useInVideoCapture;
            preferences->mVideoCaptureSync = offset;
        }
        if (GReplayWindow* replay = brain->GetReplayWindow())
        {
            replay->SetDataSetID(found);
            replay->RebuildDataSetMenu();
        }
    }
    UpdateVAGraph();
}

// Moves the movie to the frame nearest the examined point, if the graph shows the data set this
// movie is linked to. The x value is first turned into seconds: 1500 in milliseconds with offset 2
// becomes 3.5 seconds of movie time.
void GUIQuickTimeMovie::GoToExamineTime(const SExamineInfo& info)
{
    if (std::find(info.dataSetIDs.begin(), info.dataSetIDs.end(), movieDataSetID) == info.dataSetIDs.end())
        return;
    const int unit = GTimeUtils::GetTimeUnitFromString(info.baseColumnUnits);
    const double t = GTimeUtils::ConvertUnitsToSeconds(info.x, unit) + GetTimeOffset();
    SeekSeconds(SnapToNearestFrame(t));
}

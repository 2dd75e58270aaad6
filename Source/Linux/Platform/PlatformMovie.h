// The media layer under the movie object: one open movie file, read with
// FFmpeg. It offers what the movie needs of a media layer: open from a path,
// the picture box, the time scale and duration, the preferred rate, preroll,
// play hints, the next frame start from a time (the frame index), the
// current time value, the rate, start, stop and dispose, and drawing the
// frame at the movie's time into a picture.
//
// Playing is a clock: while the rate is not 0 the time value is the value
// at the start plus rate x the millisecond tick elapsed since, kept within
// the movie. The clock may be read and set from any thread; drawing belongs
// to one thread at a time (the caller's lock).
//
// Movies of one file (the same file on disk, unchanged) share its reading
// and decoding: one decoder, under a lock of its own, however many movie
// objects show the file, each with its own clock, sound and picture. The
// decoding is counted against the document's media budget (GMediaBudget)
// before any picture of it is made, once for the file.
//
// Time values are in units of the time scale: the video stream's time base
// denominator, so a frame time (pts times the numerator) is an exact
// integer. The first frame starts at time value 0.
//
// The sound (the file's first audio stream) plays with the clock while it
// runs at rate 1.0 and sound is allowed, from the clock's time, through the
// default sound output; other rates are silent. It is decoded and played on
// a thread of its own: the clock's callers never wait for the file or the
// device, and a device that stalls or goes away leaves the clock running.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QImage;

class PlatformMovie
{
public:
    // The file cannot be found or is not a regular file.
    static constexpr int kFileNotFound = -2042;
    // The movie's picture is larger than any this layer decodes.
    static constexpr int kPictureTooLarge = -2043;
    // Decoding the movie would take the document's pictures and movies past
    // their memory budget.
    static constexpr int kOverBudget = -2044;
    // The largest picture decoded: 8,192 pixels a side and 2^25 pixels in
    // all (8K video). A file may declare any size, and the decoder's
    // pictures cost memory by it.
    static constexpr int kLargestSide = 8192;
    static constexpr std::int64_t kLargestPixels = std::int64_t{1} << 25;
    // The "next interesting time" flag of frame steps of the picture.
    static constexpr int kNextFrameStep = 16;
    // Play-hint bits: deinterlace the frames; scale with high quality.
    static constexpr std::uint32_t kHintDeinterlace = 1u << 8;
    static constexpr std::uint32_t kHintHighQuality = 1u << 20;

    ~PlatformMovie();
    PlatformMovie(const PlatformMovie&) = delete;
    PlatformMovie& operator=(const PlatformMovie&) = delete;

    // Opens the movie file at the path (UTF-8 on disk). Only a regular file
    // is opened, by this layer itself: the path is never read as a protocol
    // or address, and the file may not make the demuxer open anything else.
    // 0 with the movie, kFileNotFound, kPictureTooLarge for a picture past
    // the largest (which no decoder of the file makes either), or FFmpeg's
    // negative error code. A file another movie has open (and unchanged
    // since) is shared with it; kOverBudget when a new decoding would pass
    // the document's media budget.
    static int Open(const std::wstring& path, std::unique_ptr<PlatformMovie>* movie);
    // FFmpeg's text for an error code.
    static std::wstring ErrorText(int code);
    // FFmpeg's own messages go to the program's trace and log, never to the
    // standard error stream. Once per process; Open does it too.
    static void RouteLibraryMessages();
    // True once, the first time it is asked after a movie with sound found
    // no sound output to play it on (it then plays silent): the user is to
    // be told, once.
    static bool TakeMissingSoundOutput();
    // As at start: no missing output seen, nobody told. For tests.
    static void ResetMissingSoundOutput();

    // Writes a new AVI file at the destination (which must not exist) with
    // every picture and sound packet of this movie that starts before the
    // time value, copied as it is. 0, or FFmpeg's negative error code; a
    // file left half written is removed.
    int CopyBeginningTo(std::int64_t end, const std::wstring& destination) const;

    // The picture's coded size; empty without a video stream.
    void GetBox(int* width, int* height) const;
    bool HasVideo() const;
    // Whether FFmpeg decodes the pictures (a movie it cannot decode still
    // has its frames and clock, and draws nothing).
    bool CanDrawFrames() const;
    std::int32_t GetTimeScale() const;
    // The end of the movie in time values: the video stream's end (its
    // duration or the last frame's end), the container's without video.
    std::int64_t GetDuration() const;

    // 16.16 fixed-point rates, as the movie object passes them.
    void SetPreferredRate(std::int32_t rate) { mPreferredRate = rate; }
    std::int32_t GetPreferredRate() const { return mPreferredRate; }
    // Sets the time and the rate to play at, and decodes the frame at the
    // time so that drawing it later converts only.
    void Preroll(std::int64_t time, std::int32_t rate);
    // Changes the bits of the mask to those of the flags.
    void SetPlayHints(std::uint32_t flags, std::uint32_t mask) { mPlayHints = (mPlayHints & ~mask) | (flags & mask); }
    std::uint32_t GetPlayHints() const { return mPlayHints; }

    // With kNextFrameStep: forward (rate > 0) the first frame start after
    // the time, backward the last frame start before it; -1 when none (and
    // for any other flag).
    std::int64_t GetNextInterestingTime(int flags, std::int64_t time, std::int32_t rate) const;
    // The frame starts in ascending order.
    const std::vector<std::int64_t>& GetFrameStarts() const;

    // The clock's time value, within 0 and the duration while it plays.
    std::int64_t GetTimeValue() const;
    void SetTimeValue(std::int64_t value);
    // The clock goes on from where it is at the new rate (0 stops it).
    void SetRate(std::int32_t rate);
    std::int32_t GetRate() const;
    // At the preferred rate; Stop keeps the time reached.
    void Start() { SetRate(mPreferredRate); }
    void Stop() { SetRate(0); }

    // Whether the file has a sound stream FFmpeg can decode.
    bool HasSound() const { return mSound != nullptr; }
    // Off: the sound is silent whatever the rate (a movie that follows a
    // replay). On by default.
    void SetSoundAllowed(bool allowed);
    // Waits at most the time until no movie's sound thread is left (each
    // ends soon after its movie goes); true when none is.
    static bool WaitForSoundThreads(int milliseconds);

    // The picture frames are drawn into: RGB, 8 bits a channel, of the box's
    // size or smaller (the frames scaled to it; a larger one is not drawn
    // into); null for none. Nothing is drawn until DrawPendingFrame.
    void SetDrawingTarget(QImage* image);
    // Draws the frame whose start is the last at or before the clock's time
    // into the target, unless it is there already; true when the target
    // holds that frame. A file that cannot be read (cut short, damaged)
    // keeps the picture last drawn.
    bool DrawPendingFrame();
    // The frame index last drawn into the target; -1 for none.
    int GetDrawnFrame() const { return mDrawnFrame; }
    // How many pictures the file's decoder has delivered since it opened
    // (for every movie of the file).
    std::int64_t GetDecodedPictureCount() const;
    // How many movies share this one's file, this one included.
    long GetFileShareCount() const;

private:
    PlatformMovie();
    struct Decoder;
    struct File;
    struct Sound;

    // Opens the file at the descriptor (which it takes), reads its streams
    // and indexes its frames; 0 with the file, or an error of Open.
    static int OpenFile(int fd, const std::string& name, std::shared_ptr<File>* file);
    // The file's sound for this movie, when it has one.
    void FindSound();
    // The frame whose start is the last at or before the time.
    int FrameAt(std::int64_t time) const;
    // With the file's lock held: decodes frame n into the decoder's picture
    // (deinterlaced as asked): forward from the frame last decoded when no
    // key frame lies between, else from the key frame at or before it.
    // False when the file gave no picture for it.
    bool Decode(int frame, bool deinterlace);
    bool DecodeForwardTo(std::int64_t pts);
    void ConvertInto(QImage& image);
    // Blends each pair of lines of the decoded picture.
    void Deinterlace();
    // The clock with mClockLock held.
    std::int64_t ClockValue() const;
    // With mClockLock held: starts the sound from the clock's time, or
    // stops it, as rate and permission now ask; restart starts it afresh
    // when it plays already (the time was set).
    void UpdateSound(bool restart);

    // Shared by the movies of the file; never null once opened.
    std::shared_ptr<File> mFile;
    std::int32_t mPreferredRate = 0x10000;
    std::uint32_t mPlayHints = 0;

    mutable std::mutex mClockLock;
    std::int32_t mRate = 0;
    std::int64_t mTimeValue = 0;
    // While playing: the tick the clock was last set at.
    std::uint32_t mClockTick = 0;
    // Null without a sound stream.
    std::unique_ptr<Sound> mSound;
    bool mSoundAllowed = true;
    // Whether the sound was last told to play.
    bool mSoundPlaying = false;

    QImage* mTarget = nullptr;
    int mDrawnFrame = -1;
};

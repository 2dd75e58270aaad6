// The media layer under the movie object: one open movie file, read with
// FFmpeg. It offers what the movie needs of a media layer: open from a path,
// the picture box, the time scale and duration, the preferred rate, preroll,
// play hints, the next frame start from a time (the frame index), the
// current time value, the rate, start, stop and dispose.
//
// Time values are in units of the time scale: the video stream's time base
// denominator, so a frame time (pts times the numerator) is an exact
// integer. The first frame starts at time value 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlatformMovie
{
public:
    // The file cannot be found or is not a regular file.
    static constexpr int kFileNotFound = -2042;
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
    // 0 with the movie, kFileNotFound, or FFmpeg's negative error code.
    static int Open(const std::wstring& path, std::unique_ptr<PlatformMovie>* movie);
    // FFmpeg's text for an error code.
    static std::wstring ErrorText(int code);

    // The picture's coded size; empty without a video stream.
    void GetBox(int* width, int* height) const;
    bool HasVideo() const { return mHasVideo; }
    std::int32_t GetTimeScale() const { return mTimeScale; }
    // The end of the movie in time values: the video stream's end (its
    // duration or the last frame's end), the container's without video.
    std::int64_t GetDuration() const { return mDuration; }

    // 16.16 fixed-point rates, as the movie object passes them.
    void SetPreferredRate(std::int32_t rate) { mPreferredRate = rate; }
    std::int32_t GetPreferredRate() const { return mPreferredRate; }
    void Preroll(std::int64_t time, std::int32_t rate);
    // Changes the bits of the mask to those of the flags.
    void SetPlayHints(std::uint32_t flags, std::uint32_t mask) { mPlayHints = (mPlayHints & ~mask) | (flags & mask); }
    std::uint32_t GetPlayHints() const { return mPlayHints; }

    // With kNextFrameStep: forward (rate > 0) the first frame start after
    // the time, backward the last frame start before it; -1 when none (and
    // for any other flag).
    std::int64_t GetNextInterestingTime(int flags, std::int64_t time, std::int32_t rate) const;
    // The frame starts in ascending order.
    const std::vector<std::int64_t>& GetFrameStarts() const { return mFrameStarts; }

    std::int64_t GetTimeValue() const { return mTimeValue; }
    void SetTimeValue(std::int64_t value) { mTimeValue = value; }
    void SetRate(std::int32_t rate) { mRate = rate; }
    std::int32_t GetRate() const { return mRate; }
    // Playing is the player's: these only keep the rate the movie plays at.
    void Start() { mRate = mPreferredRate; }
    void Stop() { mRate = 0; }

private:
    PlatformMovie();
    struct Decoder;

    std::unique_ptr<Decoder> mDecoder;
    bool mHasVideo = false;
    int mWidth = 0;
    int mHeight = 0;
    std::int32_t mTimeScale = 0;
    std::int64_t mDuration = 0;
    std::vector<std::int64_t> mFrameStarts;
    std::int32_t mPreferredRate = 0x10000;
    std::int32_t mRate = 0;
    std::uint32_t mPlayHints = 0;
    std::int64_t mTimeValue = 0;
};

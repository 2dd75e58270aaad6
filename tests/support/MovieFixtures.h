// Movies written for the tests with FFmpeg's own encoders: small pictures
// whose frame n is filled with grey level 8n, so that a drawn pixel names
// the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct MovieSpec
{
    // The muxer: "avi" or "mp4".
    std::string container = "avi";
    // "mpeg4", "mjpeg" or "h264".
    std::string codec = "mpeg4";
    int frames = 30;
    int width = 64;
    int height = 48;
    // Frames per second; the time base is 1 / rate unless times are given.
    int rate = 25;
    // B-frames and a short group of pictures.
    int maxBFrames = 0;
    int gop = 12;
    // Odd lines of each frame at 255 minus the frame's grey level.
    bool stripes = false;
    // Uneven frame times, in units of 1 / timeBase (one per frame).
    std::vector<std::int64_t> times;
    int timeBase = 0;
    // A sound stream (16-bit PCM) at this sample rate beside the pictures,
    // as long as they are; 0: none. Sample n is SoundSample(n) on every
    // channel.
    int soundRate = 0;
    int soundChannels = 1;
    // How many frames' sound goes into one sound packet.
    int soundChunkFrames = 1;
    // The picture size the file declares, whatever its frames hold (0: the
    // frames' own), as a crafted file may.
    int declaredWidth = 0;
    int declaredHeight = 0;
    // With mjpeg: the size each frame's own header declares (0: its own),
    // the rest of the frame unchanged.
    int frameHeaderWidth = 0;
    int frameHeaderHeight = 0;
    // Paints frame n's brightness (width x height bytes, rows `stride`
    // apart) in place of the grey level; the colour stays neutral.
    std::function<void(int n, std::uint8_t* luma, int stride)> paint;
    // Bits a second of the encoded pictures.
    int bitRate = 400000;
};

namespace MovieFixtures
{
// A projectile filmed from the side: 640 x 480 pixels, 30 frames a second,
// 30 frames. A ball of radius 7 pixels flies on x = 1.0 t m, y = 3.0 t -
// 1.0 t^2 m (y up) from kBallX0, kBallY0 at 150 pixels to the metre; below
// it two dots of radius 4.5 pixels lie a metre apart on a dim bar.
// Positions are movie pixels, pixel centres at n + 0.5. The painting is
// anti-aliased, so that the middle of each spot is where these numbers say.
namespace Projectile
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRate = 30;
constexpr int kFrames = 30;
constexpr double kPixelsPerMetre = 150.0;
constexpr double kBallX0 = 90.3;
constexpr double kBallY0 = 400.6;
constexpr double kBallRadius = 7.0;
constexpr double kDotY = 455.4;
constexpr double kDotX0 = 420.2;
constexpr double kDotX1 = kDotX0 + kPixelsPerMetre;
constexpr double kDotRadius = 4.5;
inline double X(double t)
{
    return 1.0 * t;
}
inline double Y(double t)
{
    return 3.0 * t - 1.0 * t * t;
}
inline double TimeOfFrame(int n)
{
    return static_cast<double>(n) / kRate;
}
// Paints frame n's brightness (kWidth x kHeight bytes, rows `stride`
// apart), as the movie's frames are painted.
void Paint(int n, std::uint8_t* luma, int stride);
// How the movie is made (MP4, MPEG-4 at a rate that keeps the spots sharp).
MovieSpec Spec();
} // namespace Projectile

// Writes the movie; false (with a test failure) when FFmpeg refused.
bool WriteMovie(const std::string& path, const MovieSpec& spec);
// Where each picture packet of the file lies, in file order: its offset and
// size in bytes; empty when FFmpeg cannot read it.
std::vector<std::pair<std::int64_t, int>> PicturePackets(const std::string& path);
// Only a sound stream (PCM in WAV, 8000 samples a second, SoundSample(n))
// of the length in seconds.
bool WriteSoundOnly(const std::string& path, double seconds);
// Sample n of a written sound: it names its place (unique for 4 s at
// 8000 samples a second).
std::int16_t SoundSample(std::int64_t n);
// The grey level of frame n.
int GreyOfFrame(int n);
// One JPEG picture of a flat grey, as an MJPEG camera delivers it; empty
// when FFmpeg refused.
std::vector<std::uint8_t> GreyJPEG(int width, int height, int level);
} // namespace MovieFixtures

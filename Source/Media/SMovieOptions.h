// What the movie options dialog shows and edits of a movie on a page.
#pragma once

#include <cstdint>
#include <string>

struct SMovieOptions
{
    // The replay speed below is shown and applied; cleared when the movies
    // edited together differ in it.
    bool rateValid = true;
    // Times the movie's own speed.
    double replaySpeed = 1.0;
    // The path below is shown and considered; set when a file is browsed.
    bool fileValid = false;
    std::wstring filePath;
    // Output only: the movie goes back to its own size.
    bool resetSize = false;
    // The time control strip: 1 shown, 2 hidden (0 before the movie fills it).
    std::int32_t topStripState = 0;
    // Video analysis may put several points in one frame.
    bool multiplePointsPerFrame = false;
    // Output only: the video analysis' rotation goes back to 0.
    bool resetRotation = false;
    bool correctForAspect = false;
    bool deinterlace = false;
    // The frame rate below replaces the movie's own.
    bool overrideOn = false;
    // Frames per second used while overriding.
    double frameRate = 29.97;
    // The movie's own frames per second, shown when the override is off.
    double naturalFrameRate = 0.0;
    // The first video-analysis point defines the movie's time zero.
    bool firstPointDefinesTimeZero = false;
};

// The play state of a handheld Solvanta's function generator: stopped,
// playing, or paused while playing.
#pragma once

enum EFGenPlayState
{
    kFGenStopped = 0,
    kFGenPlaying = 1,
    kFGenPaused = 2
};

#include "GUIMoviePlayer.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GUtils.h"

#include <unistd.h>

// The media layer never plays a movie by itself here: the player's thread
// drives its clock, so the direct-playback calls are never made.

void GUIMoviePlayer::OSPlayMovieAtRate(double)
{
    GUtils::Assert(false, __FILE__, "GUIMoviePlayer::OSPlayMovieAtRate", __LINE__);
}

void GUIMoviePlayer::OSStopMovie()
{
    GUtils::Assert(false, __FILE__, "GUIMoviePlayer::OSStopMovie", __LINE__);
}

void GUIMoviePlayer::OSSetCurrentTime(double)
{
    GUtils::Assert(false, __FILE__, "GUIMoviePlayer::OSSetCurrentTime", __LINE__);
}

void GUIMoviePlayer::OSRewind()
{
    GUtils::Assert(false, __FILE__, "GUIMoviePlayer::OSRewind", __LINE__);
}

bool GUIMoviePlayer::OSHasActiveView()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame && frame->GetActiveView() != nullptr;
}

int GUIMoviePlayer::OSGetProcessID()
{
    return static_cast<int>(::getpid());
}

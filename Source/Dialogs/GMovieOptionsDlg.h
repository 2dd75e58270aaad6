// The "Movie Options" dialog: the movie's file and replay speed, its time
// control, size and rotation resets, DV aspect and deinterlacing, video
// analysis points per frame, and a frame rate that overrides the movie's own.
#pragma once

#include "GXPlatformDlg.h"

struct SMovieOptions;

class GMovieOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3003,
        kBrowseID = 1422,
        kCorrectAspectID = 1493,
        kDeinterlaceID = 1494,
        kTimeControlID = 1495,
        kMultiplePointsID = 1496,
        kSpeedID = 1932,
        kRestoreVerticalID = 2441,
        kRestoreSizeID = 2442,
        kFileNameID = 2443,
        kOverrideID = 6127,
        kFrameRateID = 6128,
        kFirstPointZeroID = 6129,
        kHelpTopic = 63
    };

    GMovieOptionsDlg() = default;
    ~GMovieOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SMovieOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnBrowse();
    void OnSpeedChange();
    void OnOverride();

private:
    SMovieOptions* mOptions = nullptr;
};

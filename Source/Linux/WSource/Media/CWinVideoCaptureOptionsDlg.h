// The window of the " Video Capture Options" dialog (template 3068): every
// control's user action goes to the portable logic, which stores it in the
// capture window's options record at once; OK only when the logic accepts.
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GVideoCaptureOptionsDlg.h"

struct SVideoCaptureOptions;

class CWinVideoCaptureOptionsDlg : public CWinObjectOptionsDlg<GVideoCaptureOptionsDlg, SVideoCaptureOptions>
{
public:
    // The record is borrowed and edited in place.
    explicit CWinVideoCaptureOptionsDlg(SVideoCaptureOptions* options);
};

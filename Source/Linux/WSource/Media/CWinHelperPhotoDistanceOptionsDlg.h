// The window of the photo-distance box's options (template 2977): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperPhotoDistanceOptionsDlg.h"

struct SGUIHelperPhotoDistanceDlgOptions;

class CWinHelperPhotoDistanceOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperPhotoDistanceOptionsDlg, SGUIHelperPhotoDistanceDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperPhotoDistanceOptionsDlg(SGUIHelperPhotoDistanceDlgOptions* options);
    ~CWinHelperPhotoDistanceOptionsDlg() override = default;
};

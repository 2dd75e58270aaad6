// The window of the video-analysis scale dialog (template 3067): the length
// and units of the scale line, OK offered only for a finite length.
#pragma once

#include "CWinSmartDialog.h"
#include "GVAScaleDlg.h"

struct SVAScaleOptions;

class CWinVAScaleDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinVAScaleDlg(SVAScaleOptions* options);
    ~CWinVAScaleDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GVAScaleDlg mLogic;
    SVAScaleOptions* mOptions;
};

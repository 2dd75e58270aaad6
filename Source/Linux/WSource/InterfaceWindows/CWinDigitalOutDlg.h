// The window of the "Digital Out" dialog (template 2942).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GDigitalOutDlg.h"

struct SDCUSettings;

class CWinDigitalOutDlg : public CWinObjectOptionsDlg<GDigitalOutDlg, SDCUSettings>
{
public:
    // The rule is borrowed.
    explicit CWinDigitalOutDlg(SDCUSettings* settings);
};

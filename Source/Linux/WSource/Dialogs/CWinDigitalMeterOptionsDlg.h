// The window of the "Digital Meter Options" dialog (template 2941).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GDigitalMeterOptionsDlg.h"

struct SGUIDigitalMeterDlgOptions;

class CWinDigitalMeterOptionsDlg
    : public CWinObjectOptionsDlg<GDigitalMeterOptionsDlg, SGUIDigitalMeterDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinDigitalMeterOptionsDlg(SGUIDigitalMeterDlgOptions* options);
};

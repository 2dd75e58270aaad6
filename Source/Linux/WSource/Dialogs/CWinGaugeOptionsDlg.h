// The window of the "Gauge Options" dialog (template 2956).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GGaugeOptionsDlg.h"

struct SGUIGaugeDlgOptions;

class CWinGaugeOptionsDlg : public CWinObjectOptionsDlg<GGaugeOptionsDlg, SGUIGaugeDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinGaugeOptionsDlg(SGUIGaugeDlgOptions* options);
};

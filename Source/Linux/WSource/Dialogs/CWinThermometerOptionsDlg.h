// The window of the "Thermometer Options" dialog (template 3059).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GThermometerOptionsDlg.h"

struct SGUIThermometerDlgOptions;

class CWinThermometerOptionsDlg
    : public CWinObjectOptionsDlg<GThermometerOptionsDlg, SGUIThermometerDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinThermometerOptionsDlg(SGUIThermometerDlgOptions* options);
};

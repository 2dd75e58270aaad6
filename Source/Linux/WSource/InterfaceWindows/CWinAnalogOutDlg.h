// The window of the "Analog Out" dialog (template 2888).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GAnalogOutDlg.h"

struct SAnalogOutSettings;

class CWinAnalogOutDlg : public CWinObjectOptionsDlg<GAnalogOutDlg, SAnalogOutSettings>
{
public:
    // The record is borrowed.
    explicit CWinAnalogOutDlg(SAnalogOutSettings* settings);
};

/*
 * Passes a new waveform choice straight to the dialog's logic.
 */
#include "CWinAnalogOutDlg.h"

CWinAnalogOutDlg::CWinAnalogOutDlg(SAnalogOutSettings* settings) : CWinObjectOptionsDlg(settings)
{
    OnChoice(GAnalogOutDlg::kWaveformID, [this] { mLogic.OnWaveform(); });
}

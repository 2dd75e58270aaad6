/*
 * Titles the floating replay window and starts it out hidden.
 */
#include "CWinReplayWindowDlg.h"

CWinReplayWindowDlg::CWinReplayWindowDlg() : CWinFloatingDlg(kTemplateID)
{
    setWindowTitle(QStringLiteral("Replay"));
    hide();
}

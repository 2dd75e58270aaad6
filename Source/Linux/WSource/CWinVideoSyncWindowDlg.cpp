/*
 * Gives the floating window its title and leaves it hidden.
 */
#include "CWinVideoSyncWindowDlg.h"

CWinVideoSyncWindowDlg::CWinVideoSyncWindowDlg() : CWinFloatingDlg(kTemplateID)
{
    setWindowTitle(QStringLiteral("Movie Synchronization"));
    hide();
}

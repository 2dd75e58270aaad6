/*
 * Hides the first-point control where the template has it, and sends the Browse and override
 * clicks and the user's speed edits to the logic.
 */
#include "CWinMovieOptionsDlg.h"

CWinMovieOptionsDlg::CWinMovieOptionsDlg(SMovieOptions* options) : CWinObjectOptionsDlg(options)
{
    using Logic = GMovieOptionsDlg;
    // Kept for documents that use it; not offered.
    if (QWidget* firstPoint = GetDlgItem(Logic::kFirstPointZeroID))
        firstPoint->hide();
    OnClick(Logic::kBrowseID, [this] { mLogic.OnBrowse(); });
    OnClick(Logic::kOverrideID, [this] { mLogic.OnOverride(); });
    OnEdited(Logic::kSpeedID, [this] { mLogic.OnSpeedChange(); });
}

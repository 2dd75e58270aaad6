/*
 * Sends the Browse click and the three analysis choices to the logic, the choices through one
 * shared handler.
 */
#include "CWinPictureOptionsDlg.h"

CWinPictureOptionsDlg::CWinPictureOptionsDlg(SPictureOptions* options) : CWinObjectOptionsDlg(options)
{
    using Logic = GPictureOptionsDlg;
    OnClick(Logic::kBrowseID, [this] { mLogic.OnBrowse(); });
    // The id is captured by value, because the loop variable is gone by the time of a click.
    for (const int id : {Logic::kNoAnalysisID, Logic::kStandardAnalysisID, Logic::kGelAnalysisID})
        OnClick(id, [this, id] { mLogic.OnAnalysis(id); });
}

/*
 * Puts together the two-page cartesian options sheet: both pages are created and added as tabs
 * first, and then the logic is attached to the sheet and the borrowed record.
 */
#include "CWinGraphCartesianOptionsMultiDlg.h"

#include "CWinCartesianAxisOptionsDlg.h"
#include "CWinGraphCartesianOptionsDlg.h"

CWinGraphCartesianOptionsMultiDlg::CWinGraphCartesianOptionsMultiDlg(
    SGUIGraphCartesianMultiDlgOptions* options, int graphTemplateID, int axesTemplateID)
    : CWinOptionsPropertySheet(L"ZUZI_GRAPH_CARTESIAN_OPTIONS", GGraphCartesianOptsDlg::GetRememberedPage(),
                               &mLogic),
      mRecord(options), mGraphPage(new CWinGraphCartesianOptionsDlg(graphTemplateID)),
      mAxesPage(new CWinCartesianAxisOptionsDlg(axesTemplateID))
{
    AddPage(mGraphPage);
    AddPage(mAxesPage);
    mLogic.Attach(this, options);
}

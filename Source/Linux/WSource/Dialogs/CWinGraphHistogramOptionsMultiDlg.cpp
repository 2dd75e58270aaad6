/*
 * Puts together the histogram options sheet from its graph page and bin page, adding both as tabs
 * before the logic is attached to the sheet and the borrowed record.
 */
#include "CWinGraphHistogramOptionsMultiDlg.h"

#include "CWinGraphHistogramOptionsDlg.h"
#include "CWinHistogramAxisOptionsDlg.h"

CWinGraphHistogramOptionsMultiDlg::CWinGraphHistogramOptionsMultiDlg(
    SGUIGraphHistogramMultiDlgOptions* options)
    : CWinOptionsPropertySheet(L"ZUZI_GRAPH_HISTOGRAM_OPTIONS", GGraphHistogramOptsDlg::GetRememberedPage(),
                               &mLogic),
      mRecord(options), mGraphPage(new CWinGraphHistogramOptionsDlg),
      mBinPage(new CWinHistogramAxisOptionsDlg)
{
    AddPage(mGraphPage);
    AddPage(mBinPage);
    mLogic.Attach(this, options);
}

// The histogram options sheet: the graph page, then the bin and frequency
// page, over one record that the pages take from the sheet. It opens on the
// page that was shown when a histogram sheet was last accepted.
#pragma once

#include "CWinOptionsPropertySheet.h"
#include "GGraphHistogramOptsDlg.h"

class CWinGraphHistogramOptionsDlg;
class CWinHistogramAxisOptionsDlg;
struct SGUIGraphHistogramMultiDlgOptions;

class CWinGraphHistogramOptionsMultiDlg : public CWinOptionsPropertySheet
{
public:
    // The record is borrowed for the sheet's life.
    explicit CWinGraphHistogramOptionsMultiDlg(SGUIGraphHistogramMultiDlgOptions* options);
    ~CWinGraphHistogramOptionsMultiDlg() override = default;

    SGUIGraphHistogramMultiDlgOptions* GetRecord() const { return mRecord; }
    CWinGraphHistogramOptionsDlg* GetGraphPage() const { return mGraphPage; }
    CWinHistogramAxisOptionsDlg* GetBinPage() const { return mBinPage; }

private:
    GGraphHistogramOptsDlg mLogic;
    SGUIGraphHistogramMultiDlgOptions* mRecord;
    // Owned by the sheet's tabs.
    CWinGraphHistogramOptionsDlg* mGraphPage;
    CWinHistogramAxisOptionsDlg* mBinPage;
};

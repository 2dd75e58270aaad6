// The cartesian graph options sheet: the graph page, then the axes page,
// over one record that the pages take from the sheet. It opens on the page
// that was shown when such a sheet was last accepted.
#pragma once

#include "CWinOptionsPropertySheet.h"
#include "GGraphCartesianAxesPanel.h"
#include "GGraphCartesianOptsDlg.h"
#include "GGraphCartesianOptsPanel.h"

class CWinCartesianAxisOptionsDlg;
class CWinGraphCartesianOptionsDlg;
struct SGUIGraphCartesianMultiDlgOptions;

class CWinGraphCartesianOptionsMultiDlg : public CWinOptionsPropertySheet
{
public:
    // The record is borrowed for the sheet's life. The pages' layouts may be
    // the fuller ones.
    explicit CWinGraphCartesianOptionsMultiDlg(SGUIGraphCartesianMultiDlgOptions* options,
                                               int graphTemplateID = GGraphCartesianOptsPanel::kTemplateID,
                                               int axesTemplateID = GGraphCartesianAxesPanel::kTemplateID);
    ~CWinGraphCartesianOptionsMultiDlg() override = default;

    SGUIGraphCartesianMultiDlgOptions* GetRecord() const { return mRecord; }
    CWinGraphCartesianOptionsDlg* GetGraphPage() const { return mGraphPage; }
    CWinCartesianAxisOptionsDlg* GetAxesPage() const { return mAxesPage; }

private:
    GGraphCartesianOptsDlg mLogic;
    SGUIGraphCartesianMultiDlgOptions* mRecord;
    // Owned by the sheet's tabs.
    CWinGraphCartesianOptionsDlg* mGraphPage;
    CWinCartesianAxisOptionsDlg* mAxesPage;
};

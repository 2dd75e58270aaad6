// The manual-column sheet: the definition page, the options page and, for a
// new column, the data sets page, over one record. It is captioned for a new
// column or for editing, and an edit opens on the page last accepted.
#pragma once

#include "CWinOptionsPropertySheet.h"
#include "GManualColumnOptsDlg.h"

class CWinColumnOptionsPage;
class CWinDataSetsPage;
class CWinManualColumnDefDlg;
struct SColumnOptions;

class CWinManualColumnMultiDlg : public CWinOptionsPropertySheet
{
public:
    // The record is borrowed for the sheet's life.
    explicit CWinManualColumnMultiDlg(SColumnOptions* options);
    ~CWinManualColumnMultiDlg() override = default;

    CWinManualColumnDefDlg* GetDefinitionPage() const { return mDefinitionPage; }
    CWinColumnOptionsPage* GetOptionsPage() const { return mOptionsPage; }
    // Null when existing columns are edited.
    CWinDataSetsPage* GetDataSetsPage() const { return mDataSetsPage; }

private:
    GManualColumnOptsDlg mLogic;
    // Owned by the sheet's tabs.
    CWinManualColumnDefDlg* mDefinitionPage;
    CWinColumnOptionsPage* mOptionsPage;
    CWinDataSetsPage* mDataSetsPage = nullptr;
};

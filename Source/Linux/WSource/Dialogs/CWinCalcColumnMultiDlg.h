// The calculated-column sheet: the definition page, then the options page,
// over one record. It is captioned for a new column or for editing, and an
// edit opens on the page last accepted.
#pragma once

#include "CWinOptionsPropertySheet.h"
#include "GCalcColumnOptsDlg.h"

class CWinCalcColumnDefDlg;
class CWinColumnOptionsPage;
struct SCalcColumnMultiDlgOptions;

class CWinCalcColumnMultiDlg : public CWinOptionsPropertySheet
{
public:
    // The record is borrowed for the sheet's life.
    explicit CWinCalcColumnMultiDlg(SCalcColumnMultiDlgOptions* options);
    ~CWinCalcColumnMultiDlg() override = default;

    CWinCalcColumnDefDlg* GetDefinitionPage() const { return mDefinitionPage; }
    CWinColumnOptionsPage* GetOptionsPage() const { return mOptionsPage; }

private:
    GCalcColumnOptsDlg mLogic;
    // Owned by the sheet's tabs.
    CWinCalcColumnDefDlg* mDefinitionPage;
    CWinColumnOptionsPage* mOptionsPage;
};

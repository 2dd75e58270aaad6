// The base of the options sheets whose logic decides: the caption comes
// from a string key, there is no Apply button, OK lets the active page
// store its entries and then asks the sheet's logic, which may refuse, and
// Help is the logic's. The pages store their entries only when left.
#pragma once

#include "CWinSmartPropertySheet.h"

class GXPlatformDlg;

class CWinOptionsPropertySheet : public CWinSmartPropertySheet
{
public:
    // The logic is borrowed: the sheet that derives from this one owns it
    // (it may not be built yet); it gets the sheet as its window once the
    // sheet shows.
    CWinOptionsPropertySheet(const wchar_t* captionKey, int startPage, GXPlatformDlg* logic);
    ~CWinOptionsPropertySheet() override = default;

    void OnHelp() override;

protected:
    void OnOK() override;
    void showEvent(QShowEvent* event) override;

private:
    GXPlatformDlg* mLogic;
};

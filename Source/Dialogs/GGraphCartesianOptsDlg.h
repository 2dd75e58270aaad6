// The cartesian graph options sheet's own logic: the axes check on OK and
// the help of the page shown. The sheet opens on the page that was shown
// when such a sheet was last accepted.
#pragma once

#include "GXPlatformDlg.h"

struct SGUIGraphCartesianMultiDlgOptions;

class GGraphCartesianOptsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kGraphPage = 0,
        kAxesPage = 1
    };
    // The check's answer when the user chose to drop a right axis that has
    // no column.
    static constexpr int kDropRightAxis = 9;

    GGraphCartesianOptsDlg() = default;
    ~GGraphCartesianOptsDlg() override = default;

    // Both are borrowed for the sheet's life.
    void Attach(GXPlatformWindow* sheet, SGUIGraphCartesianMultiDlgOptions* record);
    // The page the next sheet opens at.
    static int GetRememberedPage();

    // The axes check (it shows its own message); a right axis without
    // columns that the user agreed to drop is switched off and accepted.
    bool OnOK() override;
    void OnHelp() override;

private:
    SGUIGraphCartesianMultiDlgOptions* mRecord = nullptr;
};

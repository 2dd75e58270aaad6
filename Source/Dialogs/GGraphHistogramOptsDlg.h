// The histogram options sheet's own logic: the check of the record on OK
// and the help of the page shown. The sheet opens on the page that was
// shown when a histogram sheet was last accepted.
#pragma once

#include "GXPlatformDlg.h"

struct SGUIGraphHistogramMultiDlgOptions;

class GGraphHistogramOptsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kGraphPage = 0,
        kBinPage = 1
    };
    // The check's answer for a record that may be applied.
    static constexpr int kAccepted = 9;

    GGraphHistogramOptsDlg() = default;
    ~GGraphHistogramOptsDlg() override = default;

    // Both are borrowed for the sheet's life.
    void Attach(GXPlatformWindow* sheet, SGUIGraphHistogramMultiDlgOptions* record);
    // The page the next sheet opens at.
    static int GetRememberedPage();

    // The histogram check on a copy of the record (it shows its own
    // messages); only an acceptable record closes the sheet.
    bool OnOK() override;
    void OnHelp() override;

private:
    SGUIGraphHistogramMultiDlgOptions* mRecord = nullptr;
};

// The calculated-column sheet's own logic: the OK check across its two
// pages and the help of the page shown. An existing column's sheet opens on
// the page that was shown when such a sheet was last accepted.
#pragma once

#include "GXPlatformDlg.h"

class GCalcColumnDefPanel;
class GColumnOptionsPanel;
struct SCalcColumnMultiDlgOptions;

class GCalcColumnOptsDlg : public GXPlatformDlg
{
public:
    GCalcColumnOptsDlg() = default;
    ~GCalcColumnOptsDlg() override = default;

    // Everything is borrowed for the sheet's life. The window opens an
    // existing column's sheet on the remembered page itself, as it builds
    // the sheet.
    void Attach(GXPlatformWindow* sheet, SCalcColumnMultiDlgOptions* record, GCalcColumnDefPanel* definition,
                GColumnOptionsPanel* options);
    // The definition page's check, then the options page's; a refusal turns
    // to the page that refused with its control focused.
    bool OnOK() override;
    void OnHelp() override;

private:
    // Turns to the page and focuses the control on it.
    void ShowProblem(int pageIndex, GXPlatformDlg* panel, int controlID, bool selectText);

    SCalcColumnMultiDlgOptions* mRecord = nullptr;
    GCalcColumnDefPanel* mDefinition = nullptr;
    GColumnOptionsPanel* mOptions = nullptr;
};

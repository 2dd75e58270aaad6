// The manual-column sheet's own logic: the OK check across its pages
// (definition, options and, for a new column, data sets) and the help of the
// page shown. An existing column's sheet opens on the page that was shown
// when such a sheet was last accepted.
#pragma once

#include "GXPlatformDlg.h"

class GColumnOptionsPanel;
class GDataSetsPanel;
class GManualColumnDefPanel;
struct SColumnOptions;

class GManualColumnOptsDlg : public GXPlatformDlg
{
public:
    GManualColumnOptsDlg() = default;
    ~GManualColumnOptsDlg() override = default;

    // Everything is borrowed for the sheet's life; dataSets is null when
    // existing columns are edited. The window opens an existing column's
    // sheet on the remembered page itself, as it builds the sheet.
    void Initialize(GXPlatformWindow* sheet, SColumnOptions* record, GManualColumnDefPanel* definition,
                    GColumnOptionsPanel* options, GDataSetsPanel* dataSets);
    // The definition page's check, then the options page's, then the data
    // sets page's; a refusal turns to the page that refused with its control
    // focused.
    bool OnOK() override;
    void OnHelp() override;

private:
    void ShowProblem(int pageIndex, GXPlatformDlg* panel, int controlID, bool selectText);

    SColumnOptions* mRecord = nullptr;
    GManualColumnDefPanel* mDefinition = nullptr;
    GColumnOptionsPanel* mOptions = nullptr;
    GDataSetsPanel* mDataSets = nullptr;
};

// The "Table Options" dialog of the selected data tables: their font, size
// and style and, on the fuller template, the columns they show, black text
// and whether new data joins them.
#pragma once

#include "GXPlatformDlg.h"

struct SGUITableDlgOptions;

class GTableOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3054,
        // The fuller template with the column list.
        kColumnsTemplateID = 3053,
        kAddNewDataID = 2729,
        kBoldID = 2730,
        kBlackTextID = 2731,
        kColumnListID = 2732,
        kSizeID = 2733,
        kFontStyleID = 2734,
        kFontID = 2735,
        kItalicID = 2736,
        kHelpTopic = 11
    };

    GTableOptionsDlg() = default;
    ~GTableOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUITableDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;
    void GetControls() override;

    void OnFont();
    void OnSize();
    // A three-state box of the dialog was clicked.
    void OnSwitch(int controlID);

private:
    SGUITableDlgOptions* mOptions = nullptr;
};

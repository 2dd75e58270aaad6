// The "Page Options" dialog: one page's title and background colour, and in
// the fuller layout its graph paper and the information shown the first time
// the page is displayed.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

struct SPageInfo;

class GPageOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2996,
        // The fuller layout, which no factory asks for.
        kFullTemplateID = 2995,
        kInsertSymbolID = 2037,
        kLineColorLabelID = 2370,
        kLineSpacingLabelID = 2371,
        kBackgroundComboID = 2372,
        kBackgroundButtonID = 2373,
        kShowPageInfoID = 2374,
        kLineColorComboID = 2375,
        kLineColorButtonID = 2376,
        kGraphPaperID = 2377,
        kLineSpacingID = 2378,
        kPageInfoID = 2379,
        kPageNumberID = 2380,
        kTitleID = 2381,
        kFirstSymbolCommand = 4345,
        kLastSymbolCommand = 4443,
        kHelpTopic = 15,
        kMaxTitleLength = 128
    };

    GPageOptionsDlg() = default;
    ~GPageOptionsDlg() override;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SPageInfo* options);
    // A title over 128 characters is refused after every other field is read.
    bool OnOK() override;
    void OnHelp() override;

    // The title changed: stored, with a warning once it is too long.
    void OnTitleChange();
    void OnBackgroundColorButton();
    void OnBackgroundColorCombo();
    void OnLineColorButton();
    void OnLineColorCombo();
    // The graph-paper box enables its controls with its own state.
    void OnGraphPaper();
    // The page-information box enables the text with its own state.
    void OnShowPageInfo();
    void OnInsertSymbolButton(int x, int y);
    void OnSymbolCommand(int commandID);

    // 0.125, 0.25, 0.5 for the entries 0, 1, 2; -1 for any other.
    static double SpacingOfEntry(int entry);
    // The entry of exactly that spacing; -1 when none.
    static int EntryOfSpacing(double spacing);

private:
    void EnableGraphPaperControls();
    // Warns when the title is too long, the focus back on it; true when it fits.
    bool CheckTitleLength();

    SPageInfo* mOptions = nullptr;
};

// The select-names dialog: one name, or several, from a list of any length
// shown eight at a time beside a scroll bar. On OK the record keeps only the
// chosen names, in list order, and their positions.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SSelectNamesDlgData;

class GSelectNamesDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kSeveralTemplateID = 3015,
        kOneTemplateID = 3016,
        kFirstCheckBoxID = 2483,
        kExtraButtonID = 2491,
        kPromptID = 2492,
        kScrollBarID = 2493,
        kFirstRadioButtonID = 2494,
        kHelpButtonID = 2153,
        kOKID = 1,
        kVisibleRows = 8
    };

    GSelectNamesDlg() = default;
    ~GSelectNamesDlg() override = default;

    // The record is borrowed for the run.
    void Initialize(GXPlatformWindow* window, SSelectNamesDlgData* data);
    // The row's button (0 to 7) was clicked.
    void OnNameButton(int row);
    // The scroll bar moved: the rows follow its position.
    void OnScroll();
    bool OnOK() override;
    // The extra button: the record's flag is set and the dialog ends with OK
    // without OnOK, so the names stay as given.
    void OnHiddenButton();
    void OnHelp() override;

    int GetScrollOffset() const { return mScrollOffset; }
    const std::vector<int>& GetButtonIDs() const { return mButtonIDs; }

private:
    // Each row shows the name at the scroll offset plus its position, checked
    // when chosen; a row past the last name is hidden.
    void RefreshButtons();
    void EnableOK();

    SSelectNamesDlgData* mData = nullptr;
    std::vector<bool> mSelected;
    int mScrollOffset = 0;
    std::vector<int> mButtonIDs;
};

// The sort dialog: the column a data set is sorted by, one of its columns
// shown eight at a time beside a scroll bar, and the order. Exactly one
// column is chosen at any time; the first when the dialog opens.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SSortDataSetOptions;

class GSortDataSetDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3048,
        kFirstColumnButtonID = 1861,
        kScrollBarID = 1869,
        kAscendingID = 2610,
        kDescendingID = 2611,
        kHelpTopic = 29,
        kVisibleRows = 8
    };

    GSortDataSetDlg() = default;
    ~GSortDataSetDlg() override = default;

    // The record is borrowed for the run.
    void Initialize(GXPlatformWindow* window, SSortDataSetOptions* options);
    // The row's button (0 to 7) was clicked: its column becomes the choice.
    void OnColumnButton(int row);
    // The scroll bar moved: the rows follow its position.
    void OnScroll();
    bool OnOK() override;
    void OnHelp() override;

    // Ascending and Descending, which the window keeps exclusive itself.
    const std::vector<int>& GetOrderButtons() const { return mOrderButtons; }
    int GetScrollOffset() const { return mScrollOffset; }

private:
    void RefreshButtons();

    SSortDataSetOptions* mOptions = nullptr;
    std::vector<int> mOrderButtons{kAscendingID, kDescendingID};
    std::vector<bool> mSelected;
    int mScrollOffset = 0;
    std::vector<int> mButtonIDs;
};

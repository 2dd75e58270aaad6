/*
 * Lets the user pick one column and a sort order and stores both in a borrowed record; no data is
 * sorted here. A flag per column in mSelected holds the choice, and eight buttons show the part of
 * the list that starts at mScrollOffset. Initialize must come first, as it sizes the flags and
 * lists the button IDs; clicks and scrolling then change this state and call RefreshButtons to
 * redraw it.
 */
#include "GSortDataSetDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSortDataSetOptions.h"

#include <algorithm>

void GSortDataSetDlg::Initialize(GXPlatformWindow* window, SSortDataSetOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!GUtils::Assert(mOptions != nullptr, __FILE__, "GSortDataSetDlg::Initialize", __LINE__))
        return;

    GDialogs::OSSetDialogTitle(mPlatformDialog,
                               GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_SORT"),
                                                      GTextUtils::GetStringByKey(L"ZUZI_SORT_SUB"),
                                                      mOptions->dataSetName));
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAscendingID, mOptions->ascending);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kDescendingID, !mOptions->ascending);

    mSelected.assign(mOptions->columnNames.size(), false);
    // The record's sortColumnName has no say in the opening choice. With no columns there is no
    // flag to set, and front() must not be called on an empty list.
    if (!mSelected.empty())
        mSelected.front() = true;
    mScrollOffset = 0;
    const int count = static_cast<int>(mOptions->columnNames.size());
    // Twelve columns give the range 0 to 11 and a visible bar; with eight or fewer the rows hold
    // them all and the bar is hidden.
    GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0, std::max(count - 1, 0), kVisibleRows);
    GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, count > kVisibleRows);

    mButtonIDs.clear();
    // Rows 0 to 7 take the IDs 1861 to 1868, right below the scroll bar's 1869, so more rows would
    // collide with it.
    for (int row = 0; row < kVisibleRows; ++row)
        mButtonIDs.push_back(kFirstColumnButtonID + row);
    GUtils::Assert(mButtonIDs.size() == static_cast<std::size_t>(kVisibleRows), __FILE__, "GSortDataSetDlg::Initialize", __LINE__);
    RefreshButtons();
}

void GSortDataSetDlg::RefreshButtons()
{
    if (!mOptions)
        return;
    for (std::size_t row = 0; row < mButtonIDs.size(); ++row)
    {
        // With ten columns and offset 4, rows 0 to 5 show columns 4 to 9 and the last two rows are
        // hidden.
        const std::size_t index = static_cast<std::size_t>(mScrollOffset) + row;
        const bool exists = index < mOptions->columnNames.size();
        if (exists)
        {
            GDialogs::OSSetControlText(mPlatformDialog, mButtonIDs[row], mOptions->columnNames[index]);
            GDialogs::OSSetButtonChecked(mPlatformDialog, mButtonIDs[row], mSelected[index]);
        }
        GDialogs::OSShowControl(mPlatformDialog, mButtonIDs[row], exists);
        GDialogs::OSInvalidateControl(mPlatformDialog, mButtonIDs[row]);
    }
}

void GSortDataSetDlg::OnColumnButton(int row)
{
    const int index = mScrollOffset + row;
    // Before Initialize the flags are empty, so this check also stops a click that comes too
    // early.
    if (!GUtils::Assert(row >= 0 && row < kVisibleRows && index < static_cast<int>(mSelected.size()), __FILE__,
                        "GSortDataSetDlg::OnColumnButton", __LINE__))
        return;
    // Clearing every flag before setting one keeps the choice single even when the old column is
    // scrolled out of view.
    std::fill(mSelected.begin(), mSelected.end(), false);
    mSelected[static_cast<std::size_t>(index)] = true;
    RefreshButtons();
}

void GSortDataSetDlg::OnScroll()
{
    int position = mScrollOffset;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    // A negative offset would turn into a huge index in RefreshButtons, hence the lower limit of
    // 0.
    mScrollOffset = std::max(position, 0);
    RefreshButtons();
}

bool GSortDataSetDlg::OnOK()
{
    if (!mOptions)
        return false;
    bool ascending = mOptions->ascending;
    // Reading one button is enough, as the two exclude each other: Ascending unchecked means
    // descending.
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAscendingID, &ascending);
    mOptions->ascending = ascending;
    // The distance from the start is the column's index: flags false, true, false give 1. With no
    // columns nothing is found and sortColumnName keeps its value.
    const auto chosen = std::find(mSelected.begin(), mSelected.end(), true);
    if (chosen != mSelected.end())
        mOptions->sortColumnName = mOptions->columnNames[static_cast<std::size_t>(chosen - mSelected.begin())];
    return true;
}

void GSortDataSetDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

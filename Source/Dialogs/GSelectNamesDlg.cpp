/*
 * Shows a list of names of any length through eight fixed buttons. The choice lives in mSelected,
 * one flag per name, while the buttons are a view that RefreshButtons redraws from mScrollOffset
 * after a click or a scroll. Initialize sizes the flags and lists the button IDs, so it must run
 * before the other handlers. OnOK narrows the borrowed record to the chosen names; the extra
 * button ends the dialog by another route and leaves them alone.
 */
#include "GSelectNamesDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"

#include <algorithm>

void GSelectNamesDlg::Initialize(GXPlatformWindow* window, SSelectNamesDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    if (!GUtils::Assert(mData != nullptr, __FILE__, "GSelectNamesDlg::Initialize", __LINE__))
        return;

    GDialogs::OSShowControl(mPlatformDialog, kHelpButtonID, mData->helpTopic != SSelectNamesDlgData::kNoHelpTopic);
    // The template must number its eight buttons consecutively: row 2 is 2485 with check boxes and
    // 2496 with radio buttons. The check boxes end at 2490, right below kExtraButtonID, so more
    // rows would collide with it.
    const int firstID = mData->allowSeveral ? kFirstCheckBoxID : kFirstRadioButtonID;
    mButtonIDs.clear();
    for (int row = 0; row < kVisibleRows; ++row)
        mButtonIDs.push_back(firstID + row);
    GUtils::Assert(mButtonIDs.size() == static_cast<std::size_t>(kVisibleRows), __FILE__, "GSelectNamesDlg::Initialize", __LINE__);

    if (!mData->title.empty())
        GDialogs::OSSetDialogTitle(mPlatformDialog, mData->title);
    GDialogs::OSSetControlText(mPlatformDialog, kPromptID, mData->prompt);

    // A position outside the list (a caller's stale one) counts as none.
    const int count = static_cast<int>(mData->names.size());
    auto inList = [count](int index) { return index >= 0 && index < count; };
    // Each flag has the same index as its name; RefreshButtons and OnOK step through both lists
    // together and need them equally long.
    mSelected.assign(mData->names.size(), false);
    for (const int index : mData->preselected)
        if (inList(index))
            mSelected[static_cast<std::size_t>(index)] = true;
    // The front entry alone sets the opening scroll position. Entry 10 gives offset 3, so names 3
    // to 10 show; entries up to 7 leave the offset at 0.
    const int first = !mData->preselected.empty() && inList(mData->preselected.front()) ? mData->preselected.front()
                                                                                        : -1;
    if (first == -1)
        GDialogs::OSEnableControl(mPlatformDialog, kOKID, !mData->okNeedsSelection);

    // The first chosen name shows on the last row when it lies further down.
    mScrollOffset = first > kVisibleRows - 1 ? first - (kVisibleRows - 1) : 0;
    // The range runs over name indices, 0 to 19 for twenty names; the max keeps its end from being
    // -1 when the list is empty.
    GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0, std::max(count - 1, 0), kVisibleRows);
    if (mScrollOffset != 0)
        GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, mScrollOffset);
    GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, count > kVisibleRows);

    if (mData->extraButton)
        GDialogs::OSSetControlText(mPlatformDialog, kExtraButtonID, mData->extraButton->label);
    GDialogs::OSShowControl(mPlatformDialog, kExtraButtonID, mData->extraButton != nullptr);
    RefreshButtons();
}

void GSelectNamesDlg::RefreshButtons()
{
    if (!mData)
        return;
    for (std::size_t row = 0; row < mButtonIDs.size(); ++row)
    {
        // With ten names and offset 5, rows 0 to 4 show names 5 to 9 and rows 5 to 7 are hidden.
        // The exists test also guards both lookups below.
        const std::size_t index = static_cast<std::size_t>(mScrollOffset) + row;
        const bool exists = index < mData->names.size();
        if (exists)
        {
            GDialogs::OSSetControlText(mPlatformDialog, mButtonIDs[row], mData->names[index]);
            GDialogs::OSSetButtonChecked(mPlatformDialog, mButtonIDs[row], mSelected[index]);
        }
        GDialogs::OSShowControl(mPlatformDialog, mButtonIDs[row], exists);
        GDialogs::OSInvalidateControl(mPlatformDialog, mButtonIDs[row]);
    }
}

// Clearing the last chosen check box disables OK again when okNeedsSelection is set. The record is
// used unchecked here, so callers must have tested mData.
void GSelectNamesDlg::EnableOK()
{
    const bool any = std::find(mSelected.begin(), mSelected.end(), true) != mSelected.end();
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, any || !mData->okNeedsSelection);
}

void GSelectNamesDlg::OnNameButton(int row)
{
    if (!mData)
        return;
    // The row is a place on screen, the index a place in the whole list: offset 3 and row 2 mean
    // name 5.
    const int index = mScrollOffset + row;
    if (!GUtils::Assert(row >= 0 && row < kVisibleRows && index < static_cast<int>(mSelected.size()), __FILE__,
                        "GSelectNamesDlg::OnNameButton", __LINE__))
        return;
    if (mData->allowSeveral)
        mSelected[static_cast<std::size_t>(index)] = !mSelected[static_cast<std::size_t>(index)];
    else
    {
        // Clearing the whole list also drops a choice that is scrolled out of view, which the
        // visible buttons could not show.
        std::fill(mSelected.begin(), mSelected.end(), false);
        mSelected[static_cast<std::size_t>(index)] = true;
    }
    for (const int id : mButtonIDs)
        GDialogs::OSInvalidateControl(mPlatformDialog, id);
    EnableOK();
    RefreshButtons();
}

void GSelectNamesDlg::OnScroll()
{
    // Starting from the current offset keeps the view if the read leaves the value untouched. A
    // negative position becomes 0, since RefreshButtons converts the offset to an unsigned index.
    int position = mScrollOffset;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    mScrollOffset = std::max(position, 0);
    RefreshButtons();
}

bool GSelectNamesDlg::OnOK()
{
    if (!mData)
        return false;
    std::vector<std::wstring> chosen;
    // The list served as input and now takes the result. With names A, B, C, D and B and D chosen,
    // names becomes B, D and preselected becomes 1, 3: positions in the original list, not the
    // shortened one.
    mData->preselected.clear();
    for (std::size_t index = 0; index < mData->names.size(); ++index)
        if (mSelected[index])
        {
            chosen.push_back(mData->names[index]);
            mData->preselected.push_back(static_cast<int>(index));
        }
    // The flags still describe the longer list after this, so Initialize must run before the
    // dialog is used again.
    mData->names = std::move(chosen);
    return true;
}

void GSelectNamesDlg::OnHiddenButton()
{
    if (!GUtils::Assert(mData != nullptr && mData->extraButton != nullptr, __FILE__,
                        "GSelectNamesDlg::OnHiddenButton", __LINE__))
        return;
    // The dialog ends with true here, so this flag is what tells the caller that the extra button
    // was used.
    mData->extraButton->pressed = true;
    GDialogs::OSEndDialog(mPlatformDialog, true);
}

void GSelectNamesDlg::OnHelp()
{
    if (mData)
        GHelp::OSDisplayHTMLHelpPage(mData->helpTopic);
}

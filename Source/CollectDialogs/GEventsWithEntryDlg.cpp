/*
 * Shows a prompt with rows of label, value edit and unit, and puts the typed texts back into the
 * caller's data. Initialize has to run first, because it stores the window and the borrowed data
 * that OnOK works on. Both take their number of rows from GetRowCount, so the rows shown are the
 * rows checked.
 */
#include "GEventsWithEntryDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SEventsWithEntryDlgData.h"

#include <algorithm>

int GEventsWithEntryDlg::GetRowCount() const
{
    if (!mData)
        return 0;
    // A count of 0 still gives one row, and a count above the number of value edits is cut to it,
    // which keeps the ID lookups in range.
    return std::clamp(mData->numEntries, 1, static_cast<int>(kValueIDs.size()));
}

void GEventsWithEntryDlg::Initialize(GXPlatformWindow* window, SEventsWithEntryDlgData* data)
{
    if (!GUtils::Assert(window && data, __FILE__, "GEventsWithEntryDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mData = data;
    // The gel's prompt asks for a band's size, not for an event's entries.
    if (data->gelAnalysis)
        GDialogs::OSSetDialogTitle(window, GTextUtils::GetStringByKey(L"ZUZI_EWE_GELANALYSIS_TITLE"));
    GDialogs::OSSetControlText(window, kInfoID,
                               GTextUtils::GetStringByKey(data->gelAnalysis
                                                              ? L"ZUZI_EWE_GELANALYSIS_INFO_TEXT"
                                                              : L"ZUZI_EWE_DEFAULT_INFO_TEXT"));
    const int rows = GetRowCount();
    // Covers the unused rows too, so that their controls are hidden.
    for (int r = 0; r < static_cast<int>(kValueIDs.size()); ++r)
    {
        const bool used = r < rows;
        for (const int id : {kNameIDs[r], kValueIDs[r], kUnitIDs[r]})
            GDialogs::OSShowControl(window, id, used);
        if (!used)
            continue;
        GDialogs::OSSetControlText(window, kNameIDs[r], data->labels[r]);
        GDialogs::OSSetControlText(window, kValueIDs[r], data->values[r]);
        GDialogs::OSSetControlText(window, kUnitIDs[r], data->units[r]);
    }
    GDialogs::OSSetFocus(window, kValueIDs[0]);
}

bool GEventsWithEntryDlg::OnOK()
{
    if (!mData)
        return false;
    bool result = true;
    const int rows = GetRowCount();
    for (int i = 0; i < rows; ++i)
    {
        std::wstring text;
        GDialogs::OSGetControlText(mPlatformDialog, kValueIDs[i], &text);
        double number = 0.0;
        // Only rows marked numeric are checked. The loop goes on after a bad value, so each one
        // brings its own message.
        if (mData->numeric[i] && !GTextUtils::TryConvertStringToNumber(text, &number))
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_EWE_DATATYPE_CONFLICT_WARNING"));
            GDialogs::OSSetFocus(mPlatformDialog, kValueIDs[i]);
            result = false;
        }
        // Stored even if the check failed, so a refused OK still leaves the typed text in the
        // data.
        mData->values[i] = text;
    }
    return result;
}

void GEventsWithEntryDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(mData && mData->gelAnalysis ? kGelAnalysisHelpTopic : kHelpTopic);
}

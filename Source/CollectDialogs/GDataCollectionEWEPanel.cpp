/*
 * Moves the entry-column settings between a collection record and the controls of a dialog page.
 * Initialize stores the page and the borrowed record and fills the controls, and GetControls
 * writes them back. A change of the column count in between touches only which controls are
 * enabled, so the record keeps its old count until GetControls runs.
 */
#include "GDataCollectionEWEPanel.h"

#include "GCollectionRecord.h"
#include "GDataCollectionDialog.h"
#include "GDialogs.h"

#include <string>
#include <vector>

// The outer index is the record's column index. Inside each group the order is name, short name,
// units, and both SetControls and GetControls rely on it.
const GDataCollectionEWEPanel::SColumnControls GDataCollectionEWEPanel::kColumns[3] = {
    {{1786, 1788, 1790}, {1785, 1787, 1789}, {2037, 2041, 2042}},
    {{1792, 1794, 1796}, {1791, 1793, 1795}, {2043, 2044, 2045}},
    {{1798, 1800, 1802}, {1797, 1799, 1801}, {2046, 2047, 2048}},
};

void GDataCollectionEWEPanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record)
{
    mPlatformDialog = page;
    mRecord = record;
    SetControls();
}

void GDataCollectionEWEPanel::EnableColumn(int column, bool enable)
{
    const SColumnControls& controls = kColumns[column];
    for (int i = 0; i < 3; ++i)
    {
        GDialogs::OSEnableControl(mPlatformDialog, controls.labels[i], enable);
        GDialogs::OSEnableControl(mPlatformDialog, controls.edits[i], enable);
        GDialogs::OSEnableControl(mPlatformDialog, controls.buttons[i], enable);
    }
}

void GDataCollectionEWEPanel::SetControls()
{
    if (!mRecord)
        return;
    GDataCollectionDialog::FillModeCombo(mPlatformDialog, kModeComboID, GCollectionRecord::kEventsWithEntry);
    const std::uint32_t count = mRecord->GetNumEWEColumns();
    // The list position is the count less one: two columns select index 1, the entry "2".
    GDialogs::OSSetListContents(mPlatformDialog, kNumColumnsComboID, {L"1", L"2", L"3"}, std::wstring(),
                                static_cast<int>(count) - 1, true);
    for (int column = 0; column < 3; ++column)
    {
        // Column 0 stays enabled whatever the count. With a count of 2, column 1 passes as 2 > 1
        // and column 2 fails as 2 > 2.
        const bool used = column == 0 || static_cast<int>(count) > column;
        EnableColumn(column, used);
        // An unused column keeps whatever its fields show.
        if (!used)
            continue;
        const SColumnHeader header = mRecord->GetEWEColumnHeader(static_cast<std::uint32_t>(column));
        const SColumnControls& controls = kColumns[column];
        GDialogs::OSSetControlText(mPlatformDialog, controls.edits[0], header.name);
        GDialogs::OSSetControlText(mPlatformDialog, controls.edits[1], header.shortName);
        GDialogs::OSSetControlText(mPlatformDialog, controls.edits[2], header.units);
    }
    GDataCollectionDialog::SetAveragingBox(mPlatformDialog, kAveragingID, *mRecord, mRecord->GetEWEAverageData(), true);
    GDialogs::OSSetControlText(mPlatformDialog, kInformationID,
                               GDataCollectionDialog::GetHandlerWarnings(*mRecord, GCollectionRecord::kEventsWithEntry));
}

void GDataCollectionEWEPanel::OnNumColumns()
{
    // Without a selection, whether 0 or -1 results, the count is at most 1 and both later columns
    // are disabled.
    int selection = 0;
    GDialogs::OSGetCurSel(mPlatformDialog, kNumColumnsComboID, &selection, true);
    const int count = selection + 1;
    EnableColumn(1, count > 1);
    EnableColumn(2, count > 2);
}

void GDataCollectionEWEPanel::GetControls()
{
    if (!mRecord)
        return;
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kNumColumnsComboID, &selection, true);
    if (selection < 0)
        selection = static_cast<int>(mRecord->GetNumEWEColumns()) - 1;
    // Keeps the count within 1 to 3. With no selection and a record count of 0, selection is -1
    // and the count becomes 1.
    const int count = std::max(1, std::min(selection + 1, 3));
    mRecord->SetNumEWEColumns(static_cast<std::uint32_t>(count));
    // Runs over all three columns, so that going from 3 to 1 also replaces the second and third
    // headers in the record.
    for (int column = 0; column < 3; ++column)
    {
        SColumnHeader header;
        if (column < count)
        {
            const SColumnControls& controls = kColumns[column];
            GDialogs::OSGetControlText(mPlatformDialog, controls.edits[0], &header.name);
            GDialogs::OSGetControlText(mPlatformDialog, controls.edits[1], &header.shortName);
            GDialogs::OSGetControlText(mPlatformDialog, controls.edits[2], &header.units);
        }
        mRecord->SetEWEColumnHeader(static_cast<std::uint32_t>(column), header);
    }
    // Seeded from the record, so that a call that writes nothing leaves the setting as it was.
    bool averaging = mRecord->GetEWEAverageData();
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAveragingID, &averaging);
    mRecord->SetEWEAverageData(averaging);
}

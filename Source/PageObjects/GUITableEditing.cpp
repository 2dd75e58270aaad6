// The data table's keys and its in-place cell editor: moving from cell to
// cell, and the editor laid over the current cell, with what it stores.
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GXDrawingContext.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr std::int32_t kCellEditID = 102;
} // namespace

void GUITable::XHandleKeyCommand(std::int32_t command)
{
    if (command == 7)
    {
        GApplicationBrain* brain = GetAppBrain();
        const GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
        command = prefs && prefs->mMoveTableSelectionDown ? 4 : 2;
    }
    XNudge(command);
}

bool GUITable::XNudge(std::int32_t command)
{
    if (!HasSelection() || mSelection.front().starts.empty())
    {
        SelectCell(GetFirstVisibleColumnID(), 0);
        InvalidateAndRedraw();
        return true;
    }
    int column = mSelection.front().columnID;
    int row = mSelection.front().starts.front();
    // The keys move among the columns shown: a hidden entry of the list
    // would select a cell nobody sees.
    switch (command)
    {
    case 1:
    case 14:
        if (const int previous = GetPreviousVisibleColumnID(column); previous != column)
            column = previous;
        else
        {
            --row;
            column = GetLastVisibleColumnID();
        }
        break;
    case 2:
    case 8:
        if (const int next = GetNextVisibleColumnID(column); next != 0)
            column = next;
        else
        {
            row = row == INT_MAX ? row : row + 1;
            column = GetFirstVisibleColumnID();
        }
        break;
    case 3:
        --row;
        break;
    case 4:
        row = row == INT_MAX ? row : row + 1;
        break;
    case 11:
        column = GetFirstVisibleColumnID();
        break;
    case 12:
        column = GetLastVisibleColumnID();
        break;
    case 6:
        if (IsLocalEditActive())
        {
            DeactivateLocalEditIfActive(false);
            SelectCell(column, row);
            InvalidateAndRedraw();
            return false;
        }
        ClearSelection();
        InvalidateAndRedraw();
        return true;
    default:
        return false;
    }
    row = std::max(row, 0);
    DeactivateLocalEditIfActive(true);
    SelectCell(column, row);
    ScrollToColumn(column);
    EnsureRowIsVisible(row + 1);
    InvalidateAndRedraw();
    ActivateLocalEditInArea(std::wstring());
    return true;
}

bool GUITable::ActivateLocalEdit(const std::wstring& initialText)
{
    if (mSelection.empty() || mSelection.front().starts.empty())
        return false;
    // Storing an edit leaves no cell selected; showing the page again after
    // an undo ends the edit the snapshot brought back and then reopens it,
    // on the cell it was editing.
    const bool reopening = !mHasSelection && initialText.empty() &&
                           mSelection.front().columnID == mEditColumnID &&
                           mSelection.front().starts.front() == mEditRow;
    if (!mHasSelection && !reopening)
        return false;
    const int columnID = mSelection.front().columnID;
    const int row = mSelection.front().starts.front();
    GColumn* column = ColumnOf(columnID);
    if (!column || column->GetLocked() || row < 0)
        return false;
    // The editor lives in the current page's window: none, no edit.
    GApplicationBrain* brain = GetAppBrain();
    GPage* current = brain ? brain->GetCurrentPage() : nullptr;
    if (!current || !current->OSHasWindow())
        return false;
    // The cell's place from the table's present size: a table just read or
    // resized may not have been laid out since.
    ResizeElementAreas(&current->GetDrawingContext());
    const GRealRect cell = GetCellRect(row, columnID);
    if (cell.IsEmpty())
        return false;

    const std::wstring text =
        initialText.empty() ? column->GetCellString(static_cast<std::uint32_t>(row), true) : initialText;
    mEditStartText = text;
    GFontSpec font = GetFontSpecForContext(nullptr);
    if (GPreferences* prefs = brain->GetPreferences())
        prefs->ScaleFontSize(font);
    font.color = column->GetColor();
    font.justification = 2;
    font.verticalJustification = 1;
    mCellEdit.OSCreate(this, kCellEditID, font, true, text, GXColor::GetStandardColor(41), false);
    if (!mCellEdit.HasEditWindow())
        return false;
    mCellEdit.OSSetBounds(&current->GetDrawingContext(), cell.Intersect(GetElementAreaRect(kTableCellsArea)));
    // A typed character starts a new value: the caret follows it.
    if (initialText.empty())
        mCellEdit.OSSetSelection(0, -1);
    else
        mCellEdit.OSSetSelection(static_cast<std::int32_t>(text.size()), static_cast<std::int32_t>(text.size()));
    mEditColumnID = columnID;
    mEditRow = row;
    mHasSelection = true;
    return true;
}

bool GUITable::DeactivateLocalEdit(bool commit)
{
    if (!mCellEdit.HasEditWindow())
        return false;
    std::wstring text = mCellEdit.OSGetText();
    mCellEdit.OSDestroy();
    // Enter over a selected text leaves only a line break, which must not
    // blank the cell ("\r\n" from some controls, "\n" or "\r" from others).
    const bool onlyLineBreak =
        !text.empty() && text.find_first_not_of(L"\r\n") == std::wstring::npos && text.size() <= 2;
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\n' || c == L'\r'; }),
               text.end());
    if (commit && !onlyLineBreak && text != mEditStartText && mEditRow >= 0)
    {
        // Looked up now: the column, its data set or the table's list may
        // have gone while the editor was open.
        if (GColumn* column = ColumnOf(mEditColumnID))
        {
            if (GApplicationBrain* brain = GetAppBrain())
                brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_TABLEEDITCELL"), true, false);
            column->SetCellFromText(static_cast<std::uint32_t>(mEditRow), text);
            column->Broadcast(Msg::kColumnChanged, column);
        }
    }
    mHasSelection = false;
    InvalidateAndRedraw();
    return commit;
}

bool GUITable::IsSelectedTableEditing()
{
    GApplicationBrain* brain = GetAppBrain();
    const auto* table = brain ? dynamic_cast<const GUITable*>(brain->GetFirstSelectedObject()) : nullptr;
    return table && table->IsLocalEditActive();
}

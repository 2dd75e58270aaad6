// The bridge for list boxes, combo boxes, the installed fonts and the
// data-object list of the portable dialogs.
#include "GDialogs.h"

#include "CBaseComboBox.h"
#include "CWinDBListBox.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QListWidget>

namespace
{
// The selected entries of a multiple-selection list, in ascending order.
std::vector<int> SelectedEntries(const QListWidget* list)
{
    // Qt is asked row by row, since its selectedItems() promises no row order. With rows 0 and 3
    // selected the result is {0, 3}.
    std::vector<int> indices;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            indices.push_back(i);
    return indices;
}

// Returns null both when the control is missing and when it is of another class, so callers need a
// single test.
CWinDBListBox* DataObjectListOf(GXPlatformWindow* window, int controlID)
{
    return dynamic_cast<CWinDBListBox*>(WUtils::GetDlgItem(window, controlID));
}

// A list with check boxes on its columns is chosen from by its ticks.
bool ChoosesByTicks(const CWinDBListBox* list)
{
    // Modes 2 and 3 choose by ticks; in every other mode the highlighted rows are the choice.
    return list->mCheckBoxMode == 2 || list->mCheckBoxMode == 3;
}

// Stores the choice where OSGetDataObjectListSelection will look for it. It doesn't rebuild the
// rows: both callers do that afterwards with RebuildItems.
void SetChosenIDs(CWinDBListBox* list, const std::vector<int>& chosenIDs)
{
    if (ChoosesByTicks(list))
        list->SetTickedIDs(chosenIDs);
    else
        list->SetSelectedIDs(chosenIDs);
}
} // namespace

// Replaces the contents. Without the reset the new texts would be added behind the old ones, as
// OSAddListStrings does on purpose.
void GDialogs::OSSetListContents(GXPlatformWindow* window, int controlID,
                                 const std::vector<std::wstring>& texts, const std::wstring& selectionText,
                                 int selectionIndex, bool isCombo)
{
    if (!WUtils::HasDlgItem(window, controlID))
        return;
    WUtils::ResetContent(window, controlID, isCombo);
    WUtils::AddStrings(window, controlID, texts, selectionText, selectionIndex, isCombo);
}

// Keeps the entries already there, so a selectionIndex has to be chosen with them in mind.
void GDialogs::OSAddListStrings(GXPlatformWindow* window, int controlID,
                                const std::vector<std::wstring>& texts, const std::wstring& selectionText,
                                int selectionIndex, bool isCombo)
{
    if (WUtils::HasDlgItem(window, controlID))
        WUtils::AddStrings(window, controlID, texts, selectionText, selectionIndex, isCombo);
}

void GDialogs::OSSetUnicodeComboContents(GXPlatformWindow* window, int controlID,
                                         const std::vector<std::wstring>& texts,
                                         const std::wstring& selectionText, int selectionIndex, bool isCombo)
{
    // The owner-drawn box draws its entries from its own item strings.
    if (auto* combo = dynamic_cast<CBaseComboBox*>(WUtils::GetDlgItem(window, controlID)))
        combo->GetItemStrings() = texts;
    // The box's own strings are replaced before its entries, so both hold the same texts in the
    // same order. For any other class of control just this call takes effect.
    OSSetListContents(window, controlID, texts, selectionText, selectionIndex, isCombo);
}

void GDialogs::OSSetCurSel(GXPlatformWindow* window, int controlID, int index, bool isCombo)
{
    // Assert returns the tested condition's outcome here, so a null window is reported and the
    // call skipped.
    if (GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSSetCurSel", __LINE__))
        WUtils::SetCurSel(window, controlID, index, isCombo);
}

void GDialogs::OSGetCurSel(GXPlatformWindow* window, int controlID, int* index, bool isCombo)
{
    if (GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSGetCurSel", __LINE__))
        WUtils::GetCurSel(window, controlID, index, isCombo);
}

// Leaves *indices as it was when the control is no list widget; OSGetMultiSelection empties it in
// that case. A caller of this one should therefore start with a vector whose contents are valid as
// a fallback.
void GDialogs::OSGetMultiListSelection(GXPlatformWindow* window, int controlID, std::vector<int>* indices)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSGetMultiListSelection", __LINE__))
        return;
    const auto* list = qobject_cast<QListWidget*>(WUtils::GetDlgItem(window, controlID));
    if (list && indices)
        *indices = SelectedEntries(list);
}

void GDialogs::OSGetMultiSelection(GXPlatformWindow* window, int controlID, std::vector<int>* indices)
{
    if (!GUtils::Assert(window != nullptr && indices != nullptr, __FILE__, "GDialogs::OSGetMultiSelection",
                        __LINE__))
        return;
    // A missing control or one of another class reads as nothing selected, so old contents never
    // survive a call that passed the assertion.
    const auto* list = qobject_cast<QListWidget*>(WUtils::GetDlgItem(window, controlID));
    *indices = list ? SelectedEntries(list) : std::vector<int>();
}

// Gives the number both as the result and through count, which may be null. If the control is no
// list widget the result is 0 and *count isn't written, so such callers should rely on the result
// or preset the variable.
int GDialogs::OSGetListSelectionCount(GXPlatformWindow* window, int controlID, int* count)
{
    const auto* list = qobject_cast<QListWidget*>(WUtils::GetDlgItem(window, controlID));
    if (!list)
        return 0;
    const int selected = static_cast<int>(list->selectedItems().size());
    if (count)
        *count = selected;
    return selected;
}

// On a failed assertion *selected keeps its earlier value.
void GDialogs::OSIsListItemSelected(GXPlatformWindow* window, int controlID, int entry, bool* selected)
{
    if (GUtils::Assert(window != nullptr && selected != nullptr, __FILE__, "GDialogs::OSIsListItemSelected",
                       __LINE__))
        WUtils::IsSelected(window, controlID, entry, selected);
}

void GDialogs::OSSetListItemSelected(GXPlatformWindow* window, int controlID, int entry, bool select)
{
    if (GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSSetListItemSelected", __LINE__))
        WUtils::SetSelected(window, controlID, entry, select);
}

// Appends to the caller's vector and keeps what it holds: a vector with one name of its own and 40
// installed fonts ends with 41 entries. Clear it first to get the fonts alone.
void GDialogs::OSGetFontNames(std::vector<std::wstring>* names)
{
    if (!names)
        return;
    const std::vector<std::wstring>& installed = WUtils::GetInstalledFontNames();
    names->insert(names->end(), installed.begin(), installed.end());
}

// --- The data-object list ---

bool GDialogs::OSSetDataObjectList(GXPlatformWindow* window, int controlID, const std::vector<int>& listedIDs,
                                   const std::vector<int>& expandedIDs, const std::vector<int>& chosenIDs)
{
    CWinDBListBox* list = DataObjectListOf(window, controlID);
    if (!list)
        return false;
    // The IDs, the expanded state and the choice are all set before the single rebuild, so the
    // rows are made from the complete new state.
    list->SetDataSetIDs(CWinDBListBox::RemoveUnshowableIDs(listedIDs));
    list->SetExpandedIDs(expandedIDs);
    SetChosenIDs(list, chosenIDs);
    list->RebuildItems();
    return true;
}

// Changes which objects are listed and passes on neither an expanded state nor a choice; use
// OSSetDataObjectList to set all three together.
bool GDialogs::OSSetDataObjectListIDs(GXPlatformWindow* window, int controlID,
                                      const std::vector<int>& listedIDs)
{
    CWinDBListBox* list = DataObjectListOf(window, controlID);
    if (!list)
        return false;
    list->SetDataSetIDs(CWinDBListBox::RemoveUnshowableIDs(listedIDs));
    list->RebuildItems();
    return true;
}

bool GDialogs::OSSetDataObjectListSelection(GXPlatformWindow* window, int controlID,
                                            const std::vector<int>& chosenIDs)
{
    CWinDBListBox* list = DataObjectListOf(window, controlID);
    if (!list)
        return false;
    // The listed IDs aren't passed again; just the ticks or the selection are replaced.
    SetChosenIDs(list, chosenIDs);
    list->RebuildItems();
    return true;
}

// Decides between ticks and selection by the same test as SetChosenIDs, so reading and writing
// stay matched. On false *chosenIDs is untouched.
bool GDialogs::OSGetDataObjectListSelection(GXPlatformWindow* window, int controlID,
                                            std::vector<int>* chosenIDs)
{
    CWinDBListBox* list = DataObjectListOf(window, controlID);
    if (!list || !chosenIDs)
        return false;
    *chosenIDs = ChoosesByTicks(list) ? list->GetTickedIDs() : list->GetSelectedIDs();
    return true;
}

// Coloured and active are one state of the list: whichever of the two functions is called last
// wins.
bool GDialogs::OSSetDataObjectListColored(GXPlatformWindow* window, int controlID, bool colored)
{
    return OSSetDataObjectListActive(window, controlID, colored);
}

bool GDialogs::OSSetDataObjectListActive(GXPlatformWindow* window, int controlID, bool active)
{
    CWinDBListBox* list = DataObjectListOf(window, controlID);
    if (!list)
        return false;
    list->mActiveLook = active;
    // The look is set as a plain field, so the rows have to be rebuilt for it to show.
    list->RebuildItems();
    return true;
}

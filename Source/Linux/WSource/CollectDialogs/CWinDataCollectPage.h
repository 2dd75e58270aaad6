// What every page of the data-collection settings sheet shares: its slot
// in the dialog's page table, stored when the page opens, OK disabled while
// the controller collects, and the mode combo that asks the sheet, after
// the current notification, to replace the page by the chosen mode's.
#pragma once

#include "CWinSmartPropertyPage.h"

#include <utility>
#include <vector>

class CWinDataCollectMultiDlg;
class GDataCollectionDialog;
class QPoint;

class CWinDataCollectPage : public CWinSmartPropertyPage
{
public:
    // modeComboID 0: the page has no mode combo (triggering).
    CWinDataCollectPage(int templateID, int slot, int modeComboID, GDataCollectionDialog* dialog);
    ~CWinDataCollectPage() override;

    int GetSlot() const { return mSlot; }
    int GetModeComboID() const { return mModeComboID; }
    GDataCollectionDialog* GetDialog() const { return mDialog; }

    // The chosen mode goes to the record copy; the sheet swaps the pages
    // once this notification is over.
    void OnCollectionMode();

protected:
    // The page's sheet; asserted, with the caller's name.
    CWinDataCollectMultiDlg* FindSheet(const char* function) const;
    // After the panel's initialisation: the slot and the OK button.
    void FinishInitDialog();
    // Rich edits with insert-symbol buttons: the pairs (button, edit), in
    // the order of their command ranges.
    void MakeSymbolFields(const std::vector<std::pair<int, int>>& buttonsAndEdits);
    // The symbol command of one of those buttons: (edit, symbol index), or
    // edit 0 when the command is none of theirs.
    std::pair<int, int> SymbolCommand(int commandID) const;
    // Shows the menu of the symbol button's commands through the panel.
    virtual void ShowSymbolMenu(int firstCommandID, const QPoint& corner);

private:
    int mSlot;
    int mModeComboID;
    GDataCollectionDialog* mDialog;
    std::vector<std::pair<int, int>> mSymbolFields;
};

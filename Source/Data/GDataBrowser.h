// The data browser (object 8): the portable half of the floating window that
// lists the data sets with their columns. It turns the application's messages
// into calls on its platform window (the data browser dialog, bound when the
// main view exists) or into messages to the data world, and answers which
// edit commands are possible. Without the dialog every refresh, restore,
// rename and list reset does nothing and the selection is empty.
#pragma once

#include "GUtilityWindow.h"
#include "SDataBrowserSelection.h"

class GDataBrowser : public GUtilityWindow
{
public:
    explicit GDataBrowser(GStdObject* parent);
    ~GDataBrowser() override;

    const char* GetClassName() const override { return "GDataBrowser"; }

    // The edit commands (13 cut, 14 copy, 15 paste, 21 delete, 24), the
    // refresh (85, 174, 120 keeping the selection), the selection record
    // (117 fill, 118 restore, 119 select one object), 121 forget the data
    // sets shown, 172 toggle, 573, and 581 rename the selected item. 0 for
    // these; other ids go to the utility window.
    int Message(int message, void* data) override;
    // 13 and 14 with a selection, 15 with data-world data on the clipboard,
    // 21 when a selected data set (or the data set of a selected data
    // object) may be deleted, 24 always.
    bool IsEnabledForMessage(int message) override;
    // Binds the main view's data browser dialog when the main frame has one.
    bool OSInitialize() override;
    // Refreshes, restores the selection and shows, also when visible.
    void Show() override;

    // The selected and open objects while the browser shows (both numbers
    // 0), else an empty record whose numbers are -1.
    SDataBrowserSelection GetCurrentSelection();

protected:
    void Refresh() { OSUpdateDataBrowser(nullptr); }
    // Copies the selection; the result is the data world's (-1: failed).
    int CopySelection(const std::vector<std::int32_t>& selected);
    void DeleteSelection(const std::vector<std::int32_t>& selected);

    // --- The dialog; each does nothing (or answers an empty record)
    // without one ---
    void OSUpdateDataBrowser(const SDataBrowserSelection* selection);
    SDataBrowserSelection OSGetSelectionState();
    void OSSetSelectionState(const SDataBrowserSelection* selection);
    // The list forgets its data sets: its next refresh opens every one.
    void OSForgetDataSets();
    // Ends an open rename, then starts renaming the selected item in place.
    void OSBeginRename();
};

// The factories of the modal dialogs and the bridge through which the portable
// dialog logic reaches the platform. Called on the main thread.
#pragma once

#include <string>

struct SGAppErrorDlgOptions;
struct SSortDataSetOptions;

namespace GDialogs
{
// --- Application dialogs ---
// Runs the modal application-error dialog; true when it was closed with OK.
// Called from another thread, the dialog is handed to the main thread; it is
// skipped (false) when no user-interface thread can take it.
bool DoAppErrorDlg(SGAppErrorDlgOptions* options);

// --- Data dialogs ---
// Runs the modal sort dialog (title ZUZI_SORT with the data set's name, one
// button per column name, ascending or descending); true on OK, the record
// then holding the chosen column name and order.
bool DoSortDataSetDlg(SSortDataSetOptions& options);

// --- Platform bridge ---
// Opens a web address or a file with the desktop's opener.
void OSOpenURL(const std::wstring& address);
} // namespace GDialogs

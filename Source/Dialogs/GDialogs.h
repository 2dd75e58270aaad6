// The factories of the modal dialogs and the bridge through which the portable
// dialog logic reaches the platform. Called on the main thread.
#pragma once

#include <string>

struct SGAppErrorDlgOptions;

namespace GDialogs
{
// --- Application dialogs ---
// Runs the modal application-error dialog; true when it was closed with OK.
// Called from another thread, the dialog is handed to the main thread; it is
// skipped (false) when no user-interface thread can take it.
bool DoAppErrorDlg(SGAppErrorDlgOptions* options);

// --- Platform bridge ---
// Opens a web address or a file with the desktop's opener.
void OSOpenURL(const std::wstring& address);
} // namespace GDialogs

// The run every dialog factory shares: the dialog's window is built as a
// local of the call (its base ends in-place edits, pauses live readouts and
// pushes the template id), run modally and destroyed before the call returns,
// also when the run is left by an exception (the id is popped and the
// readouts restart). Only an end with OK is accepted: Cancel, a window
// that could not run and any other end are not.
#pragma once

#include "CWinSmartDialog.h"

#include <utility>

namespace GDialogs::Detail
{
template <class Window, class... Args> bool RunModalDialog(Args&&... args)
{
    Window dialog(std::forward<Args>(args)...);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
}
} // namespace GDialogs::Detail

// A dialog that opens without the focus on any of its controls: the
// window itself holds it until the user clicks or tabs.
#pragma once

class QWidget;

namespace CWinNoInitialFocus
{
// From the dialog's initialisation, before it shows.
void Apply(QWidget* dialog);
} // namespace CWinNoInitialFocus

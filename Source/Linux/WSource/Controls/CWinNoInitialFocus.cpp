#include "CWinNoInitialFocus.h"

#include <QWidget>

void CWinNoInitialFocus::Apply(QWidget* dialog)
{
    if (!dialog)
        return;
    // A window that takes the focus by click keeps it as it opens, where
    // one without focus would hand it to its first control.
    dialog->setFocusPolicy(Qt::ClickFocus);
    dialog->setFocus(Qt::OtherFocusReason);
}

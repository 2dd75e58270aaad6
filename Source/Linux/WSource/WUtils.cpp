#include "WUtils.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QAction>
#include <QMenu>

#include <cerrno>
#include <cstring>

int WUtils::TrackPopupMenu(QMenu* menu, int x, int y, int)
{
    if (!menu)
        return 0;
    QAction* chosen = menu->exec(QPoint(x, y));
    if (!chosen || !chosen->data().isValid())
        return 0;
    const int commandID = chosen->data().toInt();
    const QVariant index = chosen->property(CWinMainFrame::kDynamicIndexProperty);
    CWinTarn* app = CWinTarn::GetApp();
    if (CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->OnMenuCommand(commandID, index.isValid() ? index.toInt() : -1);
    return commandID;
}

void WUtils::ShowLastErrorMessage()
{
    const int error = errno;
    GUtils::MessageBoxW(GTextUtils::ConvertNarrowToWide(std::strerror(error)));
}

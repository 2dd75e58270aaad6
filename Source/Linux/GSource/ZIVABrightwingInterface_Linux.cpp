// The model fills its window's controls through the dialog bridge by their
// ids; the window hands the clicks back to it.
#include "ZIVABrightwingInterface.h"

#include "CWinDUDBrightwingInterfaceDlg.h"
#include "GUtils.h"

bool ZIVABrightwingInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDBrightwingInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void ZIVABrightwingInterface::OSShow()
{
    GUtilityWindow::OSShow();
    auto* window = dynamic_cast<CWinDUDBrightwingInterfaceDlg*>(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVABrightwingInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls(this);
}

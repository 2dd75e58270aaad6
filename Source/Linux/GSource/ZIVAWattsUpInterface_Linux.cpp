// The model drives its window's controls through the dialog bridge by
// their ids; the window hands the boxes' clicks back to it.
#include "ZIVAWattsUpInterface.h"

#include "CWinDUDWattsUpInterfaceDlg.h"

namespace
{
CWinDUDInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDInterfaceDlg*>(window);
}
} // namespace

bool ZIVAWattsUpInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDWattsUpInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
        window->InitDUDControls(this);
    }
    UpdateTitle();
    return true;
}

void ZIVAWattsUpInterface::OSShow()
{
    GUtilityWindow::OSShow();
    UpdateChannelBoxes();
}

void ZIVAWattsUpInterface::OSUpdateControls()
{
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateControls();
}

// The power meter's window is a device-interface window; until its own
// layout comes, the model drives the common interface window, whose
// controls it reads and sets through the dialog bridge by their ids.
#include "ZIVAWattsUpInterface.h"

#include "CWinDUDInterfaceDlg.h"

namespace
{
CWinDUDInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDInterfaceDlg*>(window);
}
} // namespace

bool ZIVAWattsUpInterface::OSInitialize()
{
    OSCreateInterfaceDialog();
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
    {
        window->SetInterface(this);
        window->InitDUDControls();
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

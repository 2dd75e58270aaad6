#include "GDUDHGPSInterface.h"

#include "CWinDUDHGPSInterfaceDlg.h"

bool GDUDHGPSInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDHGPSInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

#include "ZIVAMiniGCInterface.h"

#include "CWinDUDMiniGCInterfaceDlg.h"

bool ZIVAMiniGCInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDMiniGCInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

#include "ZIVABrain.h"

#include "CWinChildView.h"
#include "CWinTarn.h"

void ZIVABrain::OSSetDevicePollPending()
{
    CWinChildView::SetDevicePollPending(true);
}

bool ZIVABrain::OSIsUserInterfaceOn()
{
    const CWinTarn* app = CWinTarn::GetApp();
    return app != nullptr && app->IsUIEnabled();
}

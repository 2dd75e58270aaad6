#include "ZIVABrain.h"

#include "CWinChildView.h"
#include "CWinFirmwareUpdateDlg.h"
#include "CWinTarn.h"
#include "GFirmwareUpdateStatusList.h"
#include "GUtils.h"

void ZIVABrain::OSSetDevicePollPending()
{
    CWinChildView::SetDevicePollPending(true);
}

bool ZIVABrain::OSIsUserInterfaceOn()
{
    const CWinTarn* app = CWinTarn::GetApp();
    return app != nullptr && app->IsUIEnabled();
}

// --- The firmware-update window ---

namespace
{
CWinFirmwareUpdateDlg* UpdateWindow(void* window)
{
    return static_cast<CWinFirmwareUpdateDlg*>(window);
}
} // namespace

void ZIVABrain::OSCreateFirmwareUpdateWindow()
{
    if (mFirmwareUpdateWindow)
    {
        UpdateWindow(mFirmwareUpdateWindow)->EnableOK(false);
        return;
    }
    mFirmwareUpdateWindow = new CWinFirmwareUpdateDlg(this);
    GUtils::Assert(mFirmwareUpdateWindow != nullptr, __FILE__, "ZIVABrain::OSCreateFirmwareUpdateWindow", __LINE__);
}

void ZIVABrain::OSAddDeviceForUpdating(int sourceID)
{
    if (!GUtils::Assert(mFirmwareUpdateWindow != nullptr, __FILE__, "ZIVABrain::OSAddDeviceForUpdating", __LINE__))
        return;
    CWinFirmwareUpdateDlg* window = UpdateWindow(mFirmwareUpdateWindow);
    window->show();
    window->AddRow(mFirmwareStatusList->GetStatus(sourceID));
}

void ZIVABrain::OSDeviceUpdateStatus(const SFirmwareUpdateStatus& status)
{
    if (GUtils::Assert(mFirmwareUpdateWindow != nullptr, __FILE__, "ZIVABrain::OSDeviceUpdateStatus", __LINE__))
        UpdateWindow(mFirmwareUpdateWindow)->UpdateStatus(status);
}

void ZIVABrain::OSWaitForUserToCloseUpdateWindow()
{
    if (GUtils::Assert(mFirmwareUpdateWindow != nullptr, __FILE__, "ZIVABrain::OSWaitForUserToCloseUpdateWindow",
                       __LINE__))
        UpdateWindow(mFirmwareUpdateWindow)->EnableOK(true);
}

void ZIVABrain::CloseFirmwareUpdateWindow()
{
    delete UpdateWindow(mFirmwareUpdateWindow);
    mFirmwareUpdateWindow = nullptr;
}

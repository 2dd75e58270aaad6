#include "ZIVASpectrometerInterface.h"

#include "GUtilityWindow.h"
#include "StStopDUDActivity.h"

// The panel keeps the common interface window until the spectrometer's own
// window lays out its controls; the model drives whatever controls the
// window holds through the dialog bridge.
bool ZIVASpectrometerInterface::OSInitialize()
{
    OSCreateInterfaceDialog();
    UpdateTitle();
    return true;
}

void ZIVASpectrometerInterface::OSShow()
{
    GUtilityWindow::OSShow();
    {
        const StStopDUDActivity stopped;
        SetupControls();
    }
    RefreshSensorSites();
}

void ZIVASpectrometerInterface::OSUpdateControls()
{
    if (OSGetPlatformDialog() && OSIsVisible())
        UpdateControls();
}

void ZIVASpectrometerInterface::RefreshSensorSites()
{
    if (OSGetPlatformDialog() && OSIsVisible())
        UpdateControls();
}

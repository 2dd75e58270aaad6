/*
 * Keeps the HGPS window's texts current by passing enable, disable and update calls to
 * RefreshReadouts, which rewrites them from the source and the live columns.
 */
#include "GDUDHGPSInterface.h"

#include "GApplicationBrain.h"
#include "GDUDGPSReadouts.h"
#include "GDUDGPSSource.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "ZIVABrain.h"

// The order must follow channels 1 to 3, since GDUDGPSReadouts::Show picks the control by channel
// minus one.
const int GDUDHGPSInterface::kReadoutIDs[3] = {kLatitudeID, kLongitudeID, kAltitudeID};

GDUDHGPSInterface::GDUDHGPSInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    // Inside the constructor this call reaches this class's own version, even if a subclass
    // overrides it.
    OSInitialize();
}

GDUDHGPSInterface::~GDUDHGPSInterface()
{
    OSDeleteInterfaceDialog();
}

void GDUDHGPSInterface::Enable()
{
    RefreshReadouts();
}

void GDUDHGPSInterface::Disable()
{
    RefreshReadouts();
}

void GDUDHGPSInterface::OSUpdateControls()
{
    RefreshReadouts();
}

void GDUDHGPSInterface::RefreshSensorSites()
{
    RefreshReadouts();
}

void GDUDHGPSInterface::UpdateReadouts()
{
    RefreshReadouts();
}

void GDUDHGPSInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GDUDHGPSInterface::ReleasePlatformWindow()
{
    OSDeleteInterfaceDialog();
}

void GDUDHGPSInterface::RefreshReadouts()
{
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    if (!dialog)
        return;
    const ZIVABrain* controller = GetDUDBrain(false);
    // A missing brain or a source of another type makes the cast null; the three device texts then
    // keep their content, while the readouts below are still written.
    if (auto* source =
            dynamic_cast<GDUDGPSSource*>(controller ? controller->GetSourceByID(GetSourceID(), true) : nullptr))
    {
        GDialogs::OSSetControlText(dialog, kDescriptionID, source->GetDeviceDescription());
        GDialogs::OSSetControlText(dialog, kAccuracyID, source->GetPositionErrorText());
        GDialogs::OSSetControlText(dialog, kSatellitesID, source->GetSatelliteCountText());
    }
    GDUDGPSReadouts::Show(dialog, GetSourceID(), kReadoutIDs);
}

/*
 * Keeps the controls of one Garmin source's window in step with that source. The window stores no
 * pointer to the source: it looks it up by ID through the brain on each use, so a source that was
 * removed or replaced is noticed. The three update hooks end in RefreshReadouts and do nothing
 * while the window is hidden. The Details methods go one step further, through the source to its
 * protocol core.
 */
#include "GDUDGPSGarminInterface.h"

#include "GApplicationBrain.h"
#include "GDUDGPSCore.h"
#include "GDUDGPSGarminSource.h"
#include "GDUDGPSReadouts.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"

// In channel order, not numeric order: altitude has the lowest ID, 2092, but comes third.
const int GDUDGPSGarminInterface::kReadoutIDs[3] = {kLatitudeID, kLongitudeID, kAltitudeID};

GDUDGPSGarminInterface::GDUDGPSGarminInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

GDUDGPSGarminInterface::~GDUDGPSGarminInterface()
{
    OSDeleteInterfaceDialog();
}

// The refresh hook of the Garmin window does nothing.
void GDUDGPSGarminInterface::Enable() {}

void GDUDGPSGarminInterface::Disable() {}

void GDUDGPSGarminInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GDUDGPSGarminInterface::RefreshReadouts()
{
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    if (!dialog)
        return;
    const ZIVABrain* controller = GetDUDBrain(false);
    // Without a brain or a matching source the serial line keeps its earlier text, while the
    // readouts below are still refreshed.
    if (auto* source = dynamic_cast<GDUDGPSGarminSource*>(
            controller ? controller->GetSourceByID(GetSourceID(), true) : nullptr))
        GDialogs::OSSetControlText(dialog, kSerialLineID,
                                   GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_GPSGARMIN_SERIAL_NUMBER"),
                                                          GTextUtils::GetStringByKey(L"ZUZI_GPSGARMIN_SERIAL_NUMBER_SUB"),
                                                          source->GetGPSSerialNumber()));
    GDUDGPSReadouts::Show(dialog, GetSourceID(), kReadoutIDs);
}

void GDUDGPSGarminInterface::UpdateDetailsButton()
{
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    const ZIVABrain* controller = GetDUDBrain(false);
    auto* source =
        dynamic_cast<GDUDGPSGarminSource*>(controller ? controller->GetSourceByID(GetSourceID(), false) : nullptr);
    if (!dialog)
        return;
    // Stays false without a source or core, which disables the button.
    bool details = false;
    if (source && source->GPSCore())
    {
        // The core may talk to the receiver: the live readouts wait.
        const StStopDUDActivity paused;
        // The pause ends with this block, before the button is set.
        details = source->GPSCore()->HasDetails();
    }
    GDialogs::OSEnableControl(dialog, kDetailsButtonID, details);
}

void GDUDGPSGarminInterface::OnDetails()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    auto* source =
        dynamic_cast<GDUDGPSGarminSource*>(controller ? controller->GetSourceByID(GetSourceID(), false) : nullptr);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GDUDGPSGarminInterface::OnDetails", __LINE__))
        return;
    GDUDGPSCore* core = source->GPSCore();
    // Asked again because the core may have been replaced since the button was enabled.
    if (core && core->HasDetails())
        core->DisplayDetailsDlg();
}

void GDUDGPSGarminInterface::OSUpdateControls()
{
    if (OSIsVisible())
        RefreshReadouts();
}

void GDUDGPSGarminInterface::RefreshSensorSites()
{
    if (OSIsVisible())
        RefreshReadouts();
}

void GDUDGPSGarminInterface::UpdateReadouts()
{
    if (OSIsVisible())
        RefreshReadouts();
}

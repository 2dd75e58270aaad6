/*
 * Makes the window in the constructor, refreshes its texts after each show and deletes it in the
 * destructor. The source is looked up by ID for each refresh, not held.
 */
#include "ZIVAMiniGCInterface.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"

ZIVAMiniGCInterface::ZIVAMiniGCInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    // During construction this virtual call runs this class's version, even for an object of a
    // derived class.
    OSInitialize();
}

ZIVAMiniGCInterface::~ZIVAMiniGCInterface()
{
    OSDeleteInterfaceDialog();
}

void ZIVAMiniGCInterface::OSShow()
{
    GUtilityWindow::OSShow();
    UpdateControls();
}

void ZIVAMiniGCInterface::UpdateControls()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    // Without the source the window keeps its old texts and title.
    if (!GUtils::Assert(controller && controller->GetSourceByID(GetSourceID(), false), __FILE__,
                        "ZIVAMiniGCInterface::UpdateControls", __LINE__))
        return;
    GXPlatformWindow* window = OSGetPlatformDialog();
    GDialogs::OSSetControlText(window, kSetupMessageID, GTextUtils::GetStringByKey(L"ZUZI_MINIGC_SETUP_MSG"));
    GDialogs::OSSetControlText(window, kVersionID, GetVersionInfo(true));
    UpdateTitle();
}

void ZIVAMiniGCInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

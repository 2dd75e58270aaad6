/*
 * Gives the device windows their shared refresh, source lookup and hiding. UpdateSiteButtons and
 * UpdateControlsIfVisible both go through the virtual UpdateControls, so a derived window needs to
 * override only that one. The lookup goes from the stored model to its source ID and from there to
 * the controller's source, so the model must have been set first.
 */
#include "CWinDUDInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVASource.h"

CWinDUDInterfaceDlg::CWinDUDInterfaceDlg(int templateID) : CWinFloatingDlg(templateID) {}

CWinDUDInterfaceDlg::~CWinDUDInterfaceDlg() = default;

void CWinDUDInterfaceDlg::InitDUDControls() {}

void CWinDUDInterfaceDlg::UpdateControls() {}

// The site buttons draw their sensors once they are built; until then only
// the controls refresh.
void CWinDUDInterfaceDlg::UpdateSiteButtons()
{
    UpdateControls();
}

void CWinDUDInterfaceDlg::UpdateControlsIfVisible()
{
    if (isVisible())
        UpdateControls();
}

ZIVASource* CWinDUDInterfaceDlg::AssertedSource(const char* function) const
{
    // The caller passes its own name, so a failed check is reported under that name.
    if (!GUtils::Assert(mInterface != nullptr, __FILE__, function, __LINE__))
        return nullptr;
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASource* source = controller ? controller->GetSourceByID(mInterface->GetSourceID(), false) : nullptr;
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

bool CWinDUDInterfaceDlg::UpdateOneSiteControls()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    const bool enabled = !controller->IsCollecting();
    GDialogs::OSEnableControl(this, kSiteButtonID, enabled);
    ZIVASource* source = AssertedSource("CWinDUDInterfaceDlg::UpdateControls");
    // Without a source the site button is already set, while Identify and the version line keep
    // their state.
    if (!source)
        return enabled;
    // A port type of -1 keeps Identify disabled even when nothing collects.
    GDialogs::OSEnableControl(this, ZIVAInterface::kIdentifyButtonID,
                              enabled && source->GetPortRef().GetPortType() != -1);
    GDialogs::OSSetControlText(this, kVersionTextID, mInterface->GetVersionInfo(true));
    return enabled;
}

// The close box and Escape hide the window through its model.
void CWinDUDInterfaceDlg::reject()
{
    if (GUtils::Assert(mInterface != nullptr, __FILE__, "CWinDUDInterfaceDlg::OnCancel", __LINE__))
        mInterface->Hide();
}

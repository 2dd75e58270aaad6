// Factories of the device dialogs.
#include "GDialogs.h"

#include "CWinTyndrelRemoteSetupDlg.h"

// The wireless sensor's dialogs come with the wireless sensor. Until then
// the lost-signal dialog closes as it does without user interface: with OK.
bool GDialogs::DoBrightwingLostSignalDlg(ZIVASource* source)
{
    if (const auto standIn = GetStandIn(&DoBrightwingLostSignalDlg))
        return (*standIn)(source);
    return true;
}

// The wait-for-disconnect box comes with the remote data transfer. Until
// then it closes as it does without user interface: with OK.
bool GDialogs::DoWaitForDisconnectDlg(ZIVASource* source, const std::wstring& text)
{
    if (const auto standIn = GetStandIn(&DoWaitForDisconnectDlg))
        return (*standIn)(source, text);
    return true;
}

// The dialog arms the detector as it opens; true when it ended with OK.
bool GDialogs::DoTyndrelRemoteSetupDlg(ZIVATyndrelSource* source)
{
    if (const auto standIn = GetStandIn(&DoTyndrelRemoteSetupDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    CWinTyndrelRemoteSetupDlg dialog(source);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
}

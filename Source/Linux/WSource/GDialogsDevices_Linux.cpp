// Factories of the device dialogs.
#include "GDialogs.h"
#include "GDialogsGPS.h"
#include "SRemoteDataDetectedDlgData.h"
#include "SRemoteRetrieveDlgData.h"
#include "SSolvantaFileTransportDlgData.h"

#include "CWinRemoteDataDetectedDlg.h"
#include "CWinRemoteRetrieveDlg.h"
#include "CWinSolvantaFileTransportDlg.h"
#include "CWinTarvikRemoteSetupDlg.h"
#include "CWinTyndrelRemoteSetupDlg.h"
#include "CWinVQTerminalDlg.h"
#include "GDialogsRun_Linux.h"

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

// The answer is in the record; without user interface it is Yes.
void GDialogs::DoRemoteDataDetectedDlg(SRemoteDataDetectedDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoRemoteDataDetectedDlg))
        return (*standIn)(data);
    if (!data)
        return;
    CWinRemoteDataDetectedDlg dialog(data);
    dialog.DoModal();
}

// Without user interface OK takes the choices as the record gives them,
// the sensors of the logging devices left out.
bool GDialogs::DoRemoteRetrieveDlg(SRemoteRetrieveDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoRemoteRetrieveDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    const bool ok = Detail::RunModalDialog<CWinRemoteRetrieveDlg>(data);
    if (ok)
        data->disableSensors = true;
    return ok;
}

// The retrieve window comes with the GPS interface windows; until then a
// retrieval ends as cancelled.
bool GDialogs::DoGPSGarminRetrieveRemoteDataDlg(SGPSRetrieveSelection* selection)
{
    if (const auto standIn = GetStandIn(&DoGPSGarminRetrieveRemoteDataDlg))
        return (*standIn)(selection);
    return false;
}

// True when the user confirmed with OK; without user interface it closes
// as OK.
bool GDialogs::DoTarvikRemoteSetupDlg(ZIVATarvikSource* source)
{
    if (const auto standIn = GetStandIn(&DoTarvikRemoteSetupDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    CWinTarvikRemoteSetupDlg dialog(source);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
}

// Several entries may be selected in delete mode only.
bool GDialogs::DoSolvantaFileTransportDlg(SSolvantaFileTransportDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSolvantaFileTransportDlg))
        return (*standIn)(data);
    if (!data || !data->source)
        return false;
    const int templateID = data->mode == SSolvantaFileTransportDlgData::kDelete
                               ? GSolvantaFileTransportDlg::kDeleteTemplateID
                               : GSolvantaFileTransportDlg::kTemplateID;
    return Detail::RunModalDialog<CWinSolvantaFileTransportDlg>(templateID, data);
}

bool GDialogs::DoVQTerminalDlg(ZIVASolvantaSource* source)
{
    if (const auto standIn = GetStandIn(&DoVQTerminalDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    return Detail::RunModalDialog<CWinVQTerminalDlg>(source);
}

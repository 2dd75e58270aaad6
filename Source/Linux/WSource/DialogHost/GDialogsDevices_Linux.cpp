// Factories of the device dialogs.
#include "GDialogs.h"
#include "GDialogsGPS.h"
#include "GDialogsWattsUp.h"
#include "GDialogsSpectrometer.h"
#include "SBrightwingRemoteRunList.h"
#include "SRemoteDataDetectedDlgData.h"
#include "SRemoteRetrieveDlgData.h"
#include "SSelectWavelengthsDlgData.h"
#include "SSpectrometerCalibrationDlgData.h"
#include "SSolvantaFileTransportDlgData.h"
#include "GTIImport.h"

#include "CWinBrightwingLostSignalDlg.h"
#include "CWinBrightwingRemoteSetupDlg.h"
#include "CWinBrightwingRetrieveRemoteDataDlg.h"
#include "CWinGPSGarminRetrieveRemoteDataDlg.h"
#include "CWinLaunchGoogleMapsDlg.h"
#include "CWinRemoteDataDetectedDlg.h"
#include "CWinRemoteRetrieveDlg.h"
#include "CWinSelectWavelengthsDlg.h"
#include "CWinSolvantaFileTransportDlg.h"
#include "CWinSpectrometerCalibrationDlg.h"
#include "CWinTIImportDlg.h"
#include "CWinTarvikRemoteSetupDlg.h"
#include "CWinTyndrelRemoteSetupDlg.h"
#include "CWinVQTerminalDlg.h"
#include "CWinWaitForDisconnectDlg.h"
#include "CWinWURemoteSetupDlg.h"
#include "GDialogsRun_Linux.h"

// Without user interface the source stays as it is, apart from the
// stopped collection.
bool GDialogs::DoBrightwingLostSignalDlg(ZIVASource* source)
{
    if (const auto standIn = GetStandIn(&DoBrightwingLostSignalDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    return Detail::RunModalDialog<CWinBrightwingLostSignalDlg>(source);
}

// True on OK: the caller then sends the set-up. Without user interface it
// ends as OK, the option as the source holds it.
bool GDialogs::DoBrightwingRemoteSetupDlg(ZIVABrightwingSource* source)
{
    if (const auto standIn = GetStandIn(&DoBrightwingRemoteSetupDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    return Detail::RunModalDialog<CWinBrightwingRemoteSetupDlg>(source);
}

// The flags of the list are the user's choice; true on OK.
bool GDialogs::DoBrightwingRetrieveRemoteDataDlg(SBrightwingRemoteRunList* runs)
{
    if (const auto standIn = GetStandIn(&DoBrightwingRetrieveRemoteDataDlg))
        return (*standIn)(runs);
    if (!runs)
        return false;
    return Detail::RunModalDialog<CWinBrightwingRetrieveRemoteDataDlg>(runs);
}

// True when the device went offline, false when the user cancelled.
// Without user interface it ends as OK.
bool GDialogs::DoWaitForDisconnectDlg(ZIVASource* source, const std::wstring& text)
{
    if (const auto standIn = GetStandIn(&DoWaitForDisconnectDlg))
        return (*standIn)(source, text);
    if (!source)
        return true;
    return Detail::RunModalDialog<CWinWaitForDisconnectDlg>(source, text);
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

// The record is edited in place; true when the dialog ended with OK.
// Without user interface it ends as OK would, with the meter still asked.
bool GDialogs::DoWURemoteSetupDlg(SWURemoteSetupRecord* record)
{
    if (const auto standIn = GetStandIn(&DoWURemoteSetupDlg))
        return (*standIn)(record);
    if (!record)
        return false;
    CWinWURemoteSetupDlg dialog(record);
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

// Without user interface it ends as cancelled: nothing is chosen as it
// opens, and OK needs a choice.
bool GDialogs::DoGPSGarminRetrieveRemoteDataDlg(SGPSRetrieveSelection* selection)
{
    if (const auto standIn = GetStandIn(&DoGPSGarminRetrieveRemoteDataDlg))
        return (*standIn)(selection);
    if (!selection)
        return false;
    return Detail::RunModalDialog<CWinGPSGarminRetrieveRemoteDataDlg>(selection);
}

// True when the user confirmed with OK; without user interface it closes
// as OK.
bool GDialogs::DoLaunchGoogleMapsDlg(SGoogleMapsSettings* settings)
{
    if (const auto standIn = GetStandIn(&DoLaunchGoogleMapsDlg))
        return (*standIn)(settings);
    if (!settings)
        return false;
    CWinLaunchGoogleMapsDlg dialog(settings);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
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

bool GDialogs::DoSpectrometerCalibrationDlg(SSpectrometerCalibrationDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSpectrometerCalibrationDlg))
        return (*standIn)(data);
    if (!data || !data->source)
        return false;
    return Detail::RunModalDialog<CWinSpectrometerCalibrationDlg>(data);
}

bool GDialogs::DoSelectWavelengthsDlg(SSelectWavelengthsDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSelectWavelengthsDlg))
        return (*standIn)(data);
    if (!data || data->valueLists.size() < 2 || data->columnOptions.size() < 2)
        return false;
    return Detail::RunModalDialog<CWinSelectWavelengthsDlg>(data);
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

bool GDialogs::DoTIImportDlg(SGTIImportSettings* settings)
{
    if (const auto standIn = GetStandIn(&DoTIImportDlg))
        return (*standIn)(settings);
    if (!settings)
        return false;
    return Detail::RunModalDialog<CWinTIImportDlg>(settings);
}

bool GDialogs::DoVQTerminalDlg(ZIVASolvantaSource* source)
{
    if (const auto standIn = GetStandIn(&DoVQTerminalDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    return Detail::RunModalDialog<CWinVQTerminalDlg>(source);
}

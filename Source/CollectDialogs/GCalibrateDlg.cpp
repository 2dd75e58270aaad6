/*
 * Provides what the calibration dialog's pages share: the help topic for the active page, the list
 * of calibrations and the record chosen from it. The state is in the caller's SCalibrateDlgData,
 * where chosenPosition indexes both calibrations and the entries of the combo, so the two must
 * stay in the same order. ChooseCalibration takes the user's selection over into that state, and
 * CurrentCalibration and StoreSessionCalibration work on the same position.
 */
#include "GCalibrateDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SCalibrateDlgData.h"
#include "ZIVASensor.h"

#include <utility>
#include <vector>

// The ID by which StoreSessionCalibration finds its own record again.
const wchar_t* const GCalibrateDlg::kSessionIDName = L"___Session___";

namespace
{
bool ShownInOtherUnits(const ZIVASensor& sensor)
{
    return sensor.GetCurrentUnits() != sensor.GetCalibrationPrettyUnits();
}
} // namespace

int GCalibrateDlg::GetHelpTopic(int pageIndex)
{
    switch (pageIndex)
    {
    case kSensorInfoPage:
        return 80;
    case kLivePage:
        return 81;
    case kEquationPage:
        return 83;
    case kStoragePage:
        return 84;
    default:
        return 0;
    }
}

void GCalibrateDlg::OnHelp()
{
    // Without a window the index is -1, which GetHelpTopic turns into topic 0.
    const int page = mPlatformDialog ? GDialogs::OSGetActivePageIndex(mPlatformDialog) : -1;
    GHelp::OSDisplayHTMLHelpPage(GetHelpTopic(page));
}

void GCalibrateDlg::FillCalibrationList(GXPlatformWindow* page, int comboID, const SCalibrateDlgData* data)
{
    if (!data || !data->sensor)
        return;
    std::vector<std::wstring> texts =
        data->sensor->GetCalibrationChoices(nullptr, data->autoIDValue, true, &data->calibrations, nullptr);
    // A sensor shown in other units (Change Units) converts what its
    // calibration gives: its entry says so, or the list would name kPa
    // while the page and the column read atm. Once a calibration is chosen
    // it is applied in its own units, and the list says no more.
    const ZIVASensor& sensor = *data->sensor;
    const std::wstring own = sensor.GetCalibrationPrettyUnits();
    // Only the entry matching the sensor's calibration in both ID name and units is reworded. The
    // loop stops at the shorter of the two lists, so neither is read past its end.
    if (ShownInOtherUnits(sensor) && !data->calibrationChanged)
        for (std::size_t i = 0; i < data->calibrations.size() && i < texts.size(); ++i)
            if (data->calibrations[i].idName == sensor.GetCalibrationIDName() &&
                data->calibrations[i].prettyUnits == own)
                texts[i] = GTextUtils::ReplaceAll(
                    GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_SHOWN_IN_UNITS"),
                                           GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_SHOWN_IN_UNITS_CHOICE_SUB"),
                                           texts[i]),
                    GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_SHOWN_IN_UNITS_UNITS_SUB"), sensor.GetCurrentUnits());
    GDialogs::OSSetUnicodeComboContents(page, comboID, texts, std::wstring(), data->chosenPosition, true);
}

bool GCalibrateDlg::ChooseCalibration(GXPlatformWindow* page, int comboID, SCalibrateDlgData* data)
{
    if (!data)
        return false;
    int selection = -1;
    GDialogs::OSGetCurSel(page, comboID, &selection, true);
    if (selection < 0 || selection >= static_cast<int>(data->calibrations.size()))
        return false;
    // Remembered before the flag is set. The flag and the position must both be set before the
    // refill, which reads them to drop the added units text and to select the entry; later choices
    // need no refill.
    const bool first = !data->calibrationChanged;
    data->chosenPosition = selection;
    data->calibrationChanged = true;
    if (first && data->sensor && ShownInOtherUnits(*data->sensor))
        FillCalibrationList(page, comboID, data);
    return true;
}

// The pointer goes into the vector, so it may dangle once StoreSessionCalibration appends a
// record.
SCalibrationRecord* GCalibrateDlg::CurrentCalibration(SCalibrateDlgData* data)
{
    if (!data || data->chosenPosition < 0 ||
        data->chosenPosition >= static_cast<int>(data->calibrations.size()))
        return nullptr;
    return &data->calibrations[static_cast<std::size_t>(data->chosenPosition)];
}

// Keeps at most one session record when called repeatedly: with four others the first call appends
// at position 4, and the next overwrites that position. The record's own storage kind and ID name
// are replaced, and the result becomes the chosen one. The data must not be null, and the combo is
// not refilled here.
void GCalibrateDlg::StoreSessionCalibration(SCalibrateDlgData* data, SCalibrationRecord record)
{
    record.storageKind = 0;
    record.idName = kSessionIDName;
    for (std::size_t i = 0; i < data->calibrations.size(); ++i)
        if (data->calibrations[i].idName == kSessionIDName)
        {
            data->calibrations[i] = std::move(record);
            data->chosenPosition = static_cast<int>(i);
            return;
        }
    data->calibrations.push_back(std::move(record));
    data->chosenPosition = static_cast<int>(data->calibrations.size()) - 1;
}

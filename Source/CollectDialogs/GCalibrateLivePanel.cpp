#include "GCalibrateLivePanel.h"

#include "GApplicationBrain.h"
#include "GCalibrateDlg.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalibrateDlgData.h"
#include "ZIVABrain.h"
#include "ZIVACommon.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSteinhartHart = 12;
constexpr int kCatalogueStorage = 2;
} // namespace

const int GCalibrateLivePanel::kGroupIDs[kReadingRows] = {2558, 2559, 2560};
const int GCalibrateLivePanel::kPromptIDs[kReadingRows] = {2555, 2556, 2557};
const int GCalibrateLivePanel::kEditIDs[kReadingRows] = {1484, 1485, 1486};
const int GCalibrateLivePanel::kUnitsLabelIDs[kReadingRows] = {1481, 1482, 1483};
const int GCalibrateLivePanel::kKeepIDs[kReadingRows] = {1468, 1469, 1470};

GCalibrateLivePanel::GCalibrateLivePanel() : mTimerTarget(this)
{
    InitIDs();
}

GCalibrateLivePanel::~GCalibrateLivePanel()
{
    StopLiveCalibration();
}

void GCalibrateLivePanel::Initialize(GXPlatformWindow* page, SCalibrateDlgData* data)
{
    mPlatformDialog = page;
    mData = data;
}

void GCalibrateLivePanel::InitIDs()
{
    mCheckBoxIDs = {1476, 1477, 1478, 1479};
    mReadingLabelIDs = {1471, 1472, 1473, 1474};
    GUtils::Assert(mCheckBoxIDs.size() == kRowsShown && mReadingLabelIDs.size() == kRowsShown, __FILE__,
                   "GCalibrateLivePanel::InitIDs", __LINE__);
}

std::wstring GCalibrateLivePanel::UnitsText() const
{
    std::wstring units;
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsID, &units);
    return units;
}

double GCalibrateLivePanel::ReadEdit(int row) const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kEditIDs[row], &text);
    return GTextUtils::ConvertStringToNumber(text);
}

int GCalibrateLivePanel::GetNumPointsNeeded() const
{
    bool onePoint = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kOnePointID, &onePoint);
    if (onePoint)
        return 1;
    if (!mData || !mData->sensor)
        return 0;
    return static_cast<int>(
        ZIVADataCalibration::GetNumCoefficients(mData->sensor->GetCalibrationEquationType()));
}

void GCalibrateLivePanel::EnableShowControls(int row, bool enable, bool show)
{
    if (!GUtils::Assert(row >= 0 && row < kReadingRows, __FILE__, "GCalibrateLivePanel::EnableShowControls",
                        __LINE__))
        return;
    for (const int id : {kGroupIDs[row], kPromptIDs[row], kEditIDs[row], kUnitsLabelIDs[row]})
    {
        GDialogs::OSShowControl(mPlatformDialog, id, show);
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
    }
    GDialogs::OSShowControl(mPlatformDialog, kKeepIDs[row], show);
    // Only a usable value typed enables Keep.
    GDialogs::OSEnableControl(mPlatformDialog, kKeepIDs[row], false);
}

void GCalibrateLivePanel::ResetReadingRows()
{
    const int needed = GetNumPointsNeeded();
    EnableShowControls(0, false, true);
    for (int row = 1; row < kReadingRows; ++row)
        EnableShowControls(row, false, needed > row);
}

void GCalibrateLivePanel::SetControls()
{
    if (!mData || !mData->sensor)
        return;
    ZIVASensor* sensor = mData->sensor;
    const SSensorRecord& record = sensor->GetSensorMapRecord();
    GDialogs::OSSetControlText(mPlatformDialog, kNameID, sensor->GetPrependedName(true, false));
    GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
    GDialogs::OSShowControl(mPlatformDialog, kOnePointID, record.singlePointCalibrationSupported);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kOnePointID, record.singlePointCalibrationDefault);
    const std::wstring units = sensor->GetCurrentUnits();
    GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, units);

    mSensors = {sensor};
    mSelected = {true};
    mReadings = {0.0};
    mPoints.assign(1, {});
    ZIVABrain* controller = GetDUDBrain(false);
    if (controller)
    {
        std::vector<ZIVASensor*> sameKind;
        controller->GetSensorPtrVector(sameKind, sensor->GetIDName(), 0);
        for (ZIVASensor* other : sameKind)
        {
            if (!other || other == sensor || other->GetCurrentUnits() != units)
                continue;
            const ZIVASource* source = controller->GetSourceByID(other->GetSourceID(), false);
            if (!source || source->GetDeviceNumber() == -1)
                continue;
            mSensors.push_back(other);
            mSelected.push_back(false);
            mReadings.push_back(0.0);
            mPoints.emplace_back();
        }
    }
    mSourceIDs.clear();
    for (const ZIVASensor* each : mSensors)
        if (std::find(mSourceIDs.begin(), mSourceIDs.end(), each->GetSourceID()) == mSourceIDs.end())
            mSourceIDs.push_back(each->GetSourceID());

    mFirstRow = 0;
    const int count = static_cast<int>(mSensors.size());
    GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0, count - 1, kRowsShown);
    GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, 0);
    GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, count > kRowsShown);

    ResetReadingRows();
    UpdateUnitsLabels();
    GDialogs::OSEnableControl(mPlatformDialog, kUnitsID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kSymbolButtonID, false);
    mCalibrating = false;
    UpdateSensorRows();
}

void GCalibrateLivePanel::UpdateSensorRows()
{
    bool anyTicked = false;
    for (int k = 0; k < kRowsShown; ++k)
    {
        const int s = mFirstRow + k;
        const bool exists = s >= 0 && s < static_cast<int>(mSensors.size());
        const auto index = static_cast<std::size_t>(exists ? s : 0);
        const int checkID = mCheckBoxIDs[static_cast<std::size_t>(k)];
        const int readingID = mReadingLabelIDs[static_cast<std::size_t>(k)];
        if (exists)
        {
            GDialogs::OSSetControlText(mPlatformDialog, checkID,
                                       mSensors[index]->GetPrependedName(true, false));
            GDialogs::OSSetButtonChecked(mPlatformDialog, checkID, mSelected[index]);
            GDialogs::OSSetControlText(mPlatformDialog, readingID,
                                       GTextUtils::ConvertNumberToPrecisionString(mReadings[index], 2, true) +
                                           L" " + GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_VOLTS"));
            anyTicked = anyTicked || mSelected[index];
        }
        GDialogs::OSShowControl(mPlatformDialog, readingID, mCalibrating && exists && mSelected[index]);
        GDialogs::OSShowControl(mPlatformDialog, checkID, exists);
        GDialogs::OSEnableControl(mPlatformDialog, checkID, exists && !mCalibrating);
    }
    GDialogs::OSSetControlText(
        mPlatformDialog, kCalibrateNowID,
        GTextUtils::GetStringByKey(mCalibrating ? L"ZUZI_CANCEL_CALIBRATION" : L"ZUZI_CALIBRATE_NOW"));
    GDialogs::OSEnableControl(mPlatformDialog, kCalibrateNowID, anyTicked);
}

void GCalibrateLivePanel::OnSensorCheck(int row)
{
    const int s = mFirstRow + row;
    if (row < 0 || row >= kRowsShown || s < 0 || s >= static_cast<int>(mSelected.size()))
        return;
    mSelected[static_cast<std::size_t>(s)] = !mSelected[static_cast<std::size_t>(s)];
    UpdateSensorRows();
}

void GCalibrateLivePanel::OnScroll()
{
    int position = 0;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    const int last = std::max(0, static_cast<int>(mSensors.size()) - 1);
    mFirstRow = std::clamp(position, 0, last);
    UpdateSensorRows();
}

void GCalibrateLivePanel::UpdateUnitsLabels()
{
    std::wstring units = UnitsText();
    if (!units.empty())
        units = GTextUtils::Parenthesize(units);
    for (const int id : kUnitsLabelIDs)
        GDialogs::OSSetControlText(mPlatformDialog, id, units);
}

void GCalibrateLivePanel::OnChangeCalibration()
{
    if (!GCalibrateDlg::ChooseCalibration(mPlatformDialog, kCalibrationComboID, mData))
        return;
    if (const SCalibrationRecord* chosen = GCalibrateDlg::CurrentCalibration(mData))
        GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, chosen->prettyUnits);
    UpdateUnitsLabels();
}

void GCalibrateLivePanel::OnCalibrateNow()
{
    if (!mData || !mData->sensor)
        return;
    if (mCalibrating)
    {
        ResetReadingRows();
        for (const int id : kEditIDs)
            GDialogs::OSSetControlText(mPlatformDialog, id, std::wstring());
        GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, mSavedUnits);
        UpdateUnitsLabels();
        GDialogs::OSEnableControl(mPlatformDialog, kSymbolButtonID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kUnitsID, false);
        StopLiveCalibration();
        UpdateSensorRows();
        return;
    }
    ZIVASensor* sensor = mData->sensor;
    const ZIVADataCalibration* calibration = sensor->GetCalibrationPtr();
    if (!sensor->GetSensorMapRecord().userCalibrationSupported || !calibration ||
        !calibration->SupportsLiveCalibration())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_LIVE_CALIBRATION_NOT_SUPPORTED"));
        UpdateSensorRows();
        return;
    }
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASource* source = controller ? controller->GetSourceByID(sensor->GetSourceID(), false) : nullptr;
    if (!source || !source->IsDeviceOpen() || source->IsCollecting())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_NEEDS_OPEN_NON_COLLECTING_SOURCE"));
        UpdateSensorRows();
        return;
    }
    bool onePoint = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kOnePointID, &onePoint);
    // A one-point calibration keeps the units.
    GDialogs::OSEnableControl(mPlatformDialog, kSymbolButtonID, !onePoint);
    GDialogs::OSEnableControl(mPlatformDialog, kUnitsID, !onePoint);
    mSavedUnits = UnitsText();
    GDialogs::OSEnableControl(mPlatformDialog, kCalibrationComboID, false);
    EnableShowControls(0, true, true);
    GDialogs::OSSetFocus(mPlatformDialog, kEditIDs[0]);
    StartLiveCalibration();
    UpdateSensorRows();
}

void GCalibrateLivePanel::StartLiveCalibration()
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->PreventSleep();
    GDialogs::OSEnableControl(mPlatformDialog, kCalibrationComboID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kOnePointID, false);
    mCalibrating = true;
    if (ZIVABrain* controller = GetDUDBrain(false))
        for (const int id : mSourceIDs)
            if (ZIVASource* source = controller->GetSourceByID(id, false))
                source->MarkAndStartLiveReadouts();
    for (auto& points : mPoints)
        points.clear();
    mTimer.Initialize(kTimerMs, &mTimerTarget, Msg::kTimerTick);
    mTimer.Start();
}

void GCalibrateLivePanel::OnTimer()
{
    if (!mCalibrating)
        return;
    if (ZIVABrain* controller = GetDUDBrain(false))
        for (const int id : mSourceIDs)
        {
            ZIVASource* source = controller->GetSourceByID(id, false);
            if (!source)
                continue;
            source->DUDProcessLiveReadoutData(nullptr);
            // The fit needs the raw reading, which a live value carries
            // beside its calibrated value.
            for (const SLiveReadoutValue& value : source->GetLiveReadoutRecords())
                for (std::size_t s = 0; s < mSensors.size(); ++s)
                    if (mSensors[s]->GetSourceID() == value.sourceID &&
                        mSensors[s]->GetChannelIndex() == value.channel)
                        mReadings[s] = value.secondaryValue;
        }
    UpdateSensorRows();
}

void GCalibrateLivePanel::OnReadingEdit(int row)
{
    if (row < 0 || row >= kReadingRows)
        return;
    const bool usable = std::isfinite(ReadEdit(row));
    GDialogs::OSEnableControl(mPlatformDialog, kKeepIDs[row], usable);
    if (usable)
        GDialogs::OSSetDefaultButton(mPlatformDialog, kKeepIDs[row]);
}

void GCalibrateLivePanel::OnKeep(int row)
{
    if (!mData || !mData->sensor || row < 0 || row >= kReadingRows || !mCalibrating)
        return;
    const double y = ReadEdit(row);
    for (std::size_t s = 0; s < mSensors.size(); ++s)
        if (mSelected[s])
            mPoints[s].push_back({mReadings[s], y});
    const int needed = GetNumPointsNeeded();
    if (row + 1 == needed)
        for (std::size_t s = 0; s < mSensors.size(); ++s)
        {
            if (!mSelected[s])
                continue;
            const std::wstring problem = mSensors[s]->CheckCalibrationPoints(mPoints[s]);
            if (!problem.empty())
            {
                OnCalibrateNow();
                GUtils::MessageBoxW(problem);
                GDialogs::OSSetDefaultButton(mPlatformDialog, kCalibrateNowID);
                return;
            }
        }
    EnableShowControls(row, false, true);
    if (row + 1 < needed && row + 1 < kReadingRows)
    {
        EnableShowControls(row + 1, true, true);
        GDialogs::OSSetFocus(mPlatformDialog, kEditIDs[row + 1]);
    }
    else
    {
        GDialogs::OSEnableControl(mPlatformDialog, kSymbolButtonID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kUnitsID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kCalibrationComboID, false);
        CompleteLiveCalibration();
        UpdateSensorRows();
    }
    GDialogs::OSSetDefaultButton(mPlatformDialog, kCalibrateNowID);
}

bool GCalibrateLivePanel::CalibrateSensor(std::size_t i)
{
    ZIVASensor* sensor = mSensors[i];
    const std::wstring units = UnitsText();
    const std::vector<double> kept = sensor->GetCalibrationCoefficients();
    std::wstring unitCode;
    if (sensor->GetCalibrationEquationType() == kSteinhartHart)
    {
        const struct
        {
            const wchar_t* key;
            const wchar_t* code;
        } temperatures[] = {
            {L"ZUZI_CELSIUS_SHORT", L"C"}, {L"ZUZI_FAHRENHEIT_SHORT", L"F"}, {L"ZUZI_KELVIN_SHORT", L"K"}};
        for (const auto& temperature : temperatures)
            if (units == GTextUtils::GetStringByKey(temperature.key))
            {
                unitCode = temperature.code;
                break;
            }
        if (unitCode.empty())
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SMART_SENSOR_CALIB_TEMP_UNITS_BAD"));
            GDialogs::OSSetFocus(mPlatformDialog, kUnitsID);
            return false;
        }
    }

    SCalibrationRecord current;
    sensor->GetCurrentCalibrationRecord(&current);
    SCalibrationRecord made;
    int result = 0;
    if (SCalibrationRecord catalogue; ZIVACommon::GetCalibrationRecordByPrettyUnits(
            sensor->GetSensorMapRecord(), &catalogue, units, sensor->GetAutoID(), kCatalogueStorage))
    {
        bool onePoint = false;
        GDialogs::OSIsButtonChecked(mPlatformDialog, kOnePointID, &onePoint);
        if (onePoint)
            catalogue.coefficients = current.coefficients;
        const std::unique_ptr<ZIVADataCalibration> fit =
            ZIVADataCalibration::MakeCalibration(catalogue, sensor);
        result = fit->CalibrateToPoints(mPoints[i], unitCode);
        made = fit->GetCalibrationRecord();
    }
    else
    {
        result = sensor->CalibrateToPoints(mPoints[i], unitCode);
        sensor->GetCurrentCalibrationRecord(&made);
        made.units = units;
        ZIVASensor::FillInCalibrationRecord(sensor->GetSensorMapRecord(), made, &current);
    }
    // The sensor itself stays as it was: the sheet's caller applies.
    sensor->SetCalibrationCoefficients(kept);
    if (result != 0)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_INVALID_CALIBRATION"));
        mData->otherSensors.clear();
        mData->otherCalibrations.clear();
        return false;
    }
    made.storageKind = 0;
    made.idName = GCalibrateDlg::kSessionIDName;
    if (i > 0)
    {
        // A sensor calibrated again keeps only its latest calibration.
        const auto found = std::find(mData->otherSensors.begin(), mData->otherSensors.end(), sensor);
        if (found != mData->otherSensors.end())
            mData->otherCalibrations[static_cast<std::size_t>(found - mData->otherSensors.begin())] = made;
        else
        {
            mData->otherSensors.push_back(sensor);
            mData->otherCalibrations.push_back(made);
        }
        return true;
    }
    mData->calibrationChanged = true;
    GCalibrateDlg::StoreSessionCalibration(mData, made);
    GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
    return true;
}

void GCalibrateLivePanel::CompleteLiveCalibration()
{
    StopLiveCalibration();
    for (std::size_t i = 0; i < mSensors.size(); ++i)
        if (mSelected[i] && !CalibrateSensor(i))
            break;
    UpdateSensorRows();
    GDialogs::OSSetFocus(mPlatformDialog, kCalibrateNowID);
}

void GCalibrateLivePanel::StopLiveCalibration()
{
    if (!mCalibrating)
        return;
    mTimer.Stop();
    mCalibrating = false;
    if (ZIVABrain* controller = GetDUDBrain(false))
        for (const int id : mSourceIDs)
            if (ZIVASource* source = controller->GetSourceByID(id, false))
                source->DUDStopLiveReadouts();
    GDialogs::OSEnableControl(mPlatformDialog, kCalibrationComboID, true);
    GDialogs::OSEnableControl(mPlatformDialog, kOnePointID, true);
    for (const int id : kEditIDs)
        GDialogs::OSSetControlText(mPlatformDialog, id, std::wstring());
    if (GApplicationBrain* brain = GetAppBrain())
        brain->AllowSleep();
}

void GCalibrateLivePanel::OnOnePointCalibration()
{
    ResetReadingRows();
}

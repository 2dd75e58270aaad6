#include "GCalibrateSensorInfoPanel.h"

#include "GCalibrateDlg.h"
#include "GDialogs.h"
#include "GUtils.h"
#include "SCalibrateDlgData.h"
#include "ZIVASensor.h"

void GCalibrateSensorInfoPanel::Initialize(GXPlatformWindow* page, SCalibrateDlgData* data)
{
    mPlatformDialog = page;
    mData = data;
}

void GCalibrateSensorInfoPanel::SetControls()
{
    if (!mData || !mData->sensor)
        return;
    const ZIVASensor* sensor = mData->sensor;
    GDialogs::OSSetControlText(mPlatformDialog, kNameID, sensor->GetPrependedName(true, false));
    // An empty list is hidden rather than shown without a choice.
    const bool listed = GCalibrateDlg::CurrentCalibration(mData) != nullptr;
    if (listed)
        GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
    GDialogs::OSShowControl(mPlatformDialog, kCalibrationComboID, listed);
    GDialogs::OSShowControl(mPlatformDialog, kCalibrationLabelID, listed);
    GDialogs::OSSetControlText(mPlatformDialog, kSupportURLID, sensor->GetSensorMapRecord().url);
    GDialogs::OSSetControlText(mPlatformDialog, kInfoID, sensor->GetSensorInfoText());
    GDialogs::OSEnableControl(mPlatformDialog, kAdvancedID, sensor->IsDDSMemoryValid());
}

void GCalibrateSensorInfoPanel::OnChangeCalibration()
{
    GCalibrateDlg::ChooseCalibration(mPlatformDialog, kCalibrationComboID, mData);
}

void GCalibrateSensorInfoPanel::OnSupportURL()
{
    std::wstring address;
    GDialogs::OSGetControlText(mPlatformDialog, kSupportURLID, &address);
    if (!address.empty())
        GDialogs::OSOpenURL(address);
}

void GCalibrateSensorInfoPanel::OnAdvanced()
{
    if (mData && mData->sensor)
        GUtils::MessageBoxW(mData->sensor->GetSmartSensorParameterText());
}

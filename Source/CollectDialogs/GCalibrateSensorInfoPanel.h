// The calibration sheet's first page: the sensor's name, its current
// calibration, its support address, what the program knows of it and,
// for a sensor with smart memory, the memory's parameters.
#pragma once

#include "GXPlatformDlg.h"

struct SCalibrateDlgData;

class GCalibrateSensorInfoPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3021,
        kNameID = 1466,
        kCalibrationLabelID = 1462,
        kCalibrationComboID = 1465,
        kSupportURLID = 1487,
        kInfoID = 2573,
        kAdvancedID = 2572
    };

    GCalibrateSensorInfoPanel() = default;
    ~GCalibrateSensorInfoPanel() override = default;

    // The record is the caller's, borrowed for the sheet's life.
    void Initialize(GXPlatformWindow* page, SCalibrateDlgData* data);
    void SetControls() override;
    void OnChangeCalibration();
    // Opens the support address shown on the button; nothing when empty.
    void OnSupportURL();
    // The smart memory's parameters in a message box.
    void OnAdvanced();

private:
    SCalibrateDlgData* mData = nullptr;
};

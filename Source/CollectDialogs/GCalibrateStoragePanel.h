// The calibration sheet's storage page: where the sensor's calibration comes
// from when the experiment is opened again, and the smart sensor's memory:
// a calibration written into a page, the factory defaults, the default
// page. Every write goes to the record's working copy of the memory; the
// sheet's caller writes it to the sensor after Done.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

struct SCalibrateDlgData;

class GCalibrateStoragePanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2907,
        kNameID = 1489,
        kCalibrationComboID = 1488,
        kWriteCalibrationID = 2541,
        kFactoryDefaultsID = 2552,
        kDefaultPageLabelID = 2594,
        kDefaultPageID = 2593,
        kOnSensorID = 2550,
        kLocalID = 2548,
        kFileID = 2549,
        kInfoID = 2542,
        kSwitchHelpTopic = 129
    };
    // Characters of a page's units in the smart memory.
    static constexpr int kPageUnitsSize = 7;

    GCalibrateStoragePanel() = default;
    ~GCalibrateStoragePanel() override = default;

    void Initialize(GXPlatformWindow* page, SCalibrateDlgData* data);
    void SetControls() override;
    void OnChangeCalibration();
    void ChangeStorage(int preference);
    void OnWriteCalibration();
    void OnWriteFactoryDefaults();
    void OnDefaultPageChanged();
    void RebuildCalibrations(int page, bool fromSmartMemory, bool fromCatalogue);
    void EnableStorageChoices(bool allowed);
    void SetStoragePreference(int preference);
    void UpdatePageControls();

    // Pages in use in a memory image: byte 68 + 1, none when that byte is
    // above 2.
    static int GetPageCount(const unsigned char* image);
    // The units of page p of an image.
    static std::wstring GetPageUnits(const unsigned char* image, int page);

private:
    SCalibrateDlgData* mData = nullptr;
};

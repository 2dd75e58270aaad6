// The calibration sheet's live page: the raw readings of the sensor (and of
// ticked sensors of the same kind and units) twice a second; for each
// reading row the user types the true value and keeps it; when the
// equation has its points, each ticked sensor gets a session calibration
// fitted to them. Nothing reaches a sensor here: the sheet's caller applies
// the records after Done.
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GXPlatformDlg.h"

#include <string>
#include <utility>
#include <vector>

struct SCalibrateDlgData;
class ZIVASensor;

class GCalibrateLivePanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2906,
        kNameID = 1480,
        kCalibrationComboID = 1467,
        kCalibrateNowID = 2551,
        kUnitsID = 2568,
        kSymbolButtonID = 2037,
        kOnePointID = 2554,
        kScrollBarID = 1475,
        kRowsShown = 4,
        kReadingRows = 3,
        kTimerMs = 500
    };
    static const int kGroupIDs[kReadingRows];
    static const int kPromptIDs[kReadingRows];
    static const int kEditIDs[kReadingRows];
    static const int kUnitsLabelIDs[kReadingRows];
    static const int kKeepIDs[kReadingRows];

    GCalibrateLivePanel();
    // Stops a calibration still running.
    ~GCalibrateLivePanel() override;

    void Initialize(GXPlatformWindow* page, SCalibrateDlgData* data);
    void InitIDs();

    void OnTimer() override;
    // Leaving the page cancels a calibration under way.
    void GetControls() override { StopLiveCalibration(); }
    void SetControls() override;

    void OnChangeCalibration();
    void OnCalibrateNow();
    void OnKeep(int row);
    void OnSensorCheck(int row);
    void OnScroll();
    void OnReadingEdit(int row);
    void OnOnePointCalibration();
    void UpdateUnitsLabels();

    int GetNumPointsNeeded() const;
    void EnableShowControls(int row, bool enable, bool show);
    void UpdateSensorRows();
    void StopLiveCalibration();

    bool IsCalibrating() const { return mCalibrating; }
    const std::vector<ZIVASensor*>& GetSensors() const { return mSensors; }
    GQZTTimer& GetTimer() { return mTimer; }

private:
    void StartLiveCalibration();
    void CompleteLiveCalibration();
    // Reading rows as they are before any point is kept: row 0 shown, rows
    // 1 and 2 as many as the points needed, all disabled.
    void ResetReadingRows();
    // The fit for sensor i; false when it failed (the message was shown).
    bool CalibrateSensor(std::size_t i);
    double ReadEdit(int row) const;
    std::wstring UnitsText() const;

    SCalibrateDlgData* mData = nullptr;
    std::vector<ZIVASensor*> mSensors;
    std::vector<bool> mSelected;
    std::vector<double> mReadings;
    std::vector<int> mSourceIDs;
    std::vector<std::vector<std::pair<double, double>>> mPoints;
    bool mCalibrating = false;
    int mFirstRow = 0;
    GQZTTimerMessageObj mTimerTarget;
    GQZTTimer mTimer;
    std::wstring mSavedUnits;
    std::vector<int> mCheckBoxIDs;
    std::vector<int> mReadingLabelIDs;
};

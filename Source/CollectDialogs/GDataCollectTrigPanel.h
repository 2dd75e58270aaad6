// The triggering page of the collection settings: a time-based collection
// waits for a key press, or for a sensor's reading to cross a value (typed
// or a math constant of the document) in a direction, keeping a number of
// samples from before the trigger.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

class GCollectionRecord;
class ZIVASensor;

class GDataCollectTrigPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTriggeringID = 1837,
        kOnKeyboardID = 1840,
        kWarningID = 1849,
        kOnSensorID = 1845,
        kConditionGroupID = 1846,
        kSensorComboID = 1844,
        kIsLabelID = 1839,
        kIncreasingID = 1838,
        kDecreasingID = 1836,
        kAcrossLabelID = 1832,
        kTypedValueID = 1841,
        kValueEditID = 1848,
        kConstantID = 1835,
        kConstantComboID = 1834,
        kUnitsLabelID = 1847,
        kCollectLabelID = 1833,
        kPreTriggerEditID = 1843,
        kPreTriggerLabelID = 1842,
        kPreTriggerWarningID = 2432
    };
    // Sensors usable in a time-based collection.
    static constexpr int kTimeBasedSensors = 10;

    GDataCollectTrigPanel() = default;
    ~GDataCollectTrigPanel() override = default;

    void Initialize(GXPlatformWindow* page, GCollectionRecord* record);
    void SetControls() override;
    void GetControls() override;

    // Control handlers.
    void OnRadio(int clickedID);
    void OnSensorCombo();
    void OnConstantCombo();
    void UpdateControls();

private:
    static std::vector<ZIVASensor*> Sensors();
    const std::vector<int>* GroupOf(int id) const;

    GCollectionRecord* mRecord = nullptr;
    int mChosenSensor = -1;
    std::vector<std::vector<int>> mRadioGroups;
};

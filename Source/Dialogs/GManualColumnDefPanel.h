// The definition page of the manual-column sheet: names, units, lock,
// live-readout display, data type and time-of-day format, the sensor of a
// sensor column with its Identify button, and the generation of values.
// It works in place on the caller's record.
#pragma once

#include "GXPlatformDlg.h"

#include <cstdint>
#include <vector>

struct SColumnOptions;

class GManualColumnDefPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kNameSymbolID = 2037,
        kShortNameSymbolID = 2041,
        kUnitsSymbolID = 2042,
        kStartNamesID = 2263,
        kStartID = 2264,
        kStartLabelID = 2265,
        kEndID = 2266,
        kEndLabelID = 2267,
        kIncrementID = 2268,
        kIncrementLabelID = 2269,
        kDataTypeID = 2270,
        kGenerateID = 2271,
        kGenerateTypeID = 2272,
        kIdentifyID = 2273,
        kNameID = 2275,
        kCountID = 2276,
        kCountLabelID = 2277,
        kLockID = 2278,
        kSensorTextID = 2279,
        kShortNameID = 2280,
        kLiveReadoutID = 2281,
        kFormatID = 2282,
        kFormatLabelID = 2283,
        kUnitsID = 2284,
        kUnitChoicesID = 2285,
        kUnitsLabelID = 2286,
        kNewColumnHelpTopic = 8,
        kEditHelpTopic = 41
    };

    GManualColumnDefPanel() = default;
    ~GManualColumnDefPanel() override = default;

    // The record is borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SColumnOptions* record);
    void SetControls() override;
    void GetControls() override;
    // 0 accepts; else the problem was shown and the control to correct is
    // the answer (its text selected).
    int Validate();
    void OnHelp() override;
    // A label field's insert-symbol button shows while the field has the focus.
    void OnControlFocusGained(int controlID) override;
    void OnControlFocusLost(int controlID) override;

    void OnDataType();
    void OnFormat();
    void OnLock();
    void OnGenerate();
    void OnGenerateType();
    void OnStartChange();
    void OnEndChange();
    void OnIncrementChange();
    void OnIdentify();

private:
    // The formats of the record's data type; with useDefault the type's
    // first format is chosen, else the record's.
    void FillFormatList(bool useDefault);
    // The controls of the generate type chosen; with fromRecord the record's
    // name index and count, else the first name and the list's length.
    void ShowGenerationControls(bool fromRecord);
    void EnableGeneration();
    void RefreshCount();
    // The insert-symbol button of a label field, 0 for another control.
    static int SymbolButtonOf(int controlID);
    // The number a box holds; NaN when it holds none.
    double NumberOf(int controlID) const;

    SColumnOptions* mRecord = nullptr;
    // The column data type of each entry of the data-type list.
    std::vector<std::int32_t> mDataTypes;
    // The time-of-day formats are shown (a time-of-day type is chosen).
    bool mFormatShown = false;
};

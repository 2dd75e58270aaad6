// The selected-events page of the collection settings: each point is taken
// on demand and numbered in a row column, or stamped with the time.
#pragma once

#include "GXPlatformDlg.h"

class GCollectionRecord;

class GDataCollectionSEPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kModeComboID = 2351,
        kUseTimeColumnID = 1814,
        kUnitsLabelID = 1811,
        kUnitsComboID = 1810,
        kNameLabelID = 1807,
        kNameEditID = 1806,
        kNameButtonID = 2038,
        kShortNameLabelID = 1809,
        kShortNameEditID = 1808,
        kShortNameButtonID = 2039,
        kUnitsTextLabelID = 1813,
        kUnitsEditID = 1812,
        kUnitsButtonID = 2040,
        kAveragingID = 1805,
        kInformationID = 2482
    };

    GDataCollectionSEPanel() = default;
    ~GDataCollectionSEPanel() override = default;

    void Initialize(GXPlatformWindow* page, GCollectionRecord* record);
    void SetControls() override;
    void GetControls() override;
    // The time unit with a time column, the row column's fields without.
    void OnUseTimeColumn();

private:
    GCollectionRecord* mRecord = nullptr;
};

// The digital-events page of the collection settings: the collection runs
// until the user stops it, or ends after a number of events.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

class GCollectionRecord;

class GDataCollectionDigitalPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kModeComboID = 2352,
        kRunForeverID = 1783,
        kEndAfterID = 1778,
        kEventCountID = 1782,
        kInformationID = 1781
    };

    GDataCollectionDigitalPanel() = default;
    ~GDataCollectionDigitalPanel() override = default;

    void Initialize(GXPlatformWindow* page, GCollectionRecord* record);
    void SetControls() override;
    // A count that is no integer is 0, which OK refuses.
    void GetControls() override;
    // One of the two radio buttons was clicked.
    void OnEndRadio(int clickedID);
    // The count edit is enabled only for "After".
    void UpdateEventCountEdit();

private:
    GCollectionRecord* mRecord = nullptr;
    std::vector<int> mRadioGroup;
};

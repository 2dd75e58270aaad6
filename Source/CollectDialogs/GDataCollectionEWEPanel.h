// The events-with-entry page of the collection settings: up to three entry
// columns, each with a name, a short name and units, and whether an entered
// event averages the last seconds of data.
#pragma once

#include "GXPlatformDlg.h"

class GCollectionRecord;

class GDataCollectionEWEPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kModeComboID = 2350,
        kNumColumnsComboID = 1803,
        kAveragingID = 1784,
        kInformationID = 1945
    };
    // Per entry column: the labels, edits and insert-symbol buttons of its
    // name, short name and units.
    struct SColumnControls
    {
        int labels[3];
        int edits[3];
        int buttons[3];
    };
    static const SColumnControls kColumns[3];

    GDataCollectionEWEPanel() = default;
    ~GDataCollectionEWEPanel() override = default;

    void Initialize(GXPlatformWindow* page, GCollectionRecord* record);
    void SetControls() override;
    // Columns beyond the count get empty headers.
    void GetControls() override;
    // Only enables the columns in use; the record waits for GetControls.
    void OnNumColumns();

private:
    void EnableColumn(int column, bool enable);

    GCollectionRecord* mRecord = nullptr;
};

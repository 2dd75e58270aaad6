// The power meter's remote logging set-up dialog: the logging interval, what
// the meter does when its memory is full and the channels it records, with
// the meter's model, memory and the resulting capacity as a summary. It
// edits its caller's record in place and, while open, writes each channel
// change to the meter and reads back the capacity; a meter that does not
// answer is reported and the dialog ends with Cancel.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SWURemoteSetupRecord;
class ZIVAWattsUpSource;

class GWURemoteSetupDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3073,
        kOKID = 1,
        kChannelGroupID = 2849,
        kFirstChannelBoxID = 2850,
        kScrollBarID = 2855,
        kInfoID = 2856,
        kSettingsGroupID = 2857,
        kDurationID = 2858,
        kFullMemoryLabelID = 2859,
        kFullMemoryListID = 2860,
        kIntervalID = 2861,
        kIntervalPostfixID = 2862,
        kIntervalPrefixID = 2863,
        kSummaryID = 2864,
        kBoxCount = 5,
        kHelpTopic = 152
    };

    GWURemoteSetupDlg();
    ~GWURemoteSetupDlg() override = default;

    // The window opened on the record (borrowed): texts, lists, the meter's
    // capacity, the summaries and the boxes; then the meter is told to log
    // on its own at its default interval.
    void Initialize(GXPlatformWindow* window, SWURemoteSetupRecord* record);
    // The meter's capacity for the record's channels; Fail without an answer.
    void ReadMaxRecords();
    // The settings and duration summaries.
    void UpdateCollectionSettings();
    void UpdateChannelBoxes();
    // Box 0 to 4 was clicked.
    void OnChannelBox(int box);
    void OnMemoryFullHandlerPopup();
    void OnIntervalEdited();
    void OnScroll();
    // An interval below one second becomes one; refused while no channel
    // is selected.
    bool OnOK() override;
    void OnHelp() override;
    // Tells the user the meter did not answer and ends the dialog with
    // Cancel (once).
    void Fail();

    bool HasFailed() const { return mFailed; }
    unsigned GetCapacity() const { return mCapacity; }
    int GetScrollOffset() const { return mScrollOffset; }

private:
    ZIVAWattsUpSource* GetSource() const;

    SWURemoteSetupRecord* mRecord = nullptr;
    int mScrollOffset = 0;
    std::vector<int> mChannelBoxIDs;
    unsigned mCapacity = 0;
    bool mFailed = false;
};

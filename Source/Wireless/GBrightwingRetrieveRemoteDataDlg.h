// The wireless sensor's list of logged runs, ten rows at a time beside a
// scroll bar: for each run whether it is retrieved and whether it is deleted
// from the sensor, with the channels it logged and its points, and under the
// list how full the logging memory is now and after the ticked deletions.
// In manage mode only deletions can be chosen. The choices go into the run
// list's flags; the caller acts on them after OK.
#pragma once

#include "GXPlatformDlg.h"

#include <cstdint>
#include <string>
#include <vector>

struct SBrightwingRemoteRunList;

class GBrightwingRetrieveRemoteDataDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2925,
        kRows = 10,
        kSensorNameID = 1631,
        kRetrieveHeadingID = 1619,
        kDeleteHeadingID = 1586,
        kFirstRunNumberID = 1620,
        kFirstRetrieveID = 1608,
        kFirstDeleteID = 1575,
        kFirstPointsID = 1598,
        kFirstForceID = 1587,
        kFirstXID = 1535,
        kFirstYID = 1545,
        kFirstZID = 1555,
        kFirstAltitudeID = 1565,
        kScrollBarID = 1630,
        kMemoryStatusID = 1597,
        kRetrieveAllNoneID = 1618,
        kDeleteAllNoneID = 1585,
        kOKID = 1,
        kHelpTopic = 145
    };
    // Counts from this many points on are shown in thousands.
    static constexpr std::uint32_t kThousandsFrom = 10000;

    GBrightwingRetrieveRemoteDataDlg() = default;
    ~GBrightwingRetrieveRemoteDataDlg() override = default;

    // Marks every run for retrieval and deletion and fills the controls (the
    // list is borrowed and must be given).
    void Initialize(GXPlatformWindow* window, SBrightwingRemoteRunList* runs);
    // The nine id lists of the rows.
    void SetupIDs();
    // Rows, scroll bar, buttons and the memory line from the list.
    void UpdateControls();
    // Row 0 to 9's box was clicked.
    void OnDeleteCheck(int row);
    void OnRetrieveCheck(int row);
    // The scroll bar moved.
    void OnScroll();
    // Every run's flag becomes the toggle, which then turns over.
    void OnRetrieveAllNone();
    void OnDeleteAllNone();
    bool OnOK() override { return true; }
    void OnHelp() override;

    int GetScrollOffset() const { return mScrollOffset; }
    // The memory line's figure: the number below 10,000, otherwise the
    // thousands text.
    static std::wstring PointsText(std::uint32_t points);

private:
    int RunCount() const;
    void OnRowCheck(int row, const std::vector<int>& ids, std::vector<bool>* flags);
    std::wstring MemoryStatus() const;

    SBrightwingRemoteRunList* mRuns = nullptr;
    int mScrollOffset = 0;
    std::vector<int> mRunNumberIDs;
    std::vector<int> mDeleteIDs;
    std::vector<int> mRetrieveIDs;
    std::vector<int> mPointsIDs;
    std::vector<int> mForceIDs;
    std::vector<int> mXIDs;
    std::vector<int> mYIDs;
    std::vector<int> mZIDs;
    std::vector<int> mAltitudeIDs;
    bool mRetrieveToggle = false;
    bool mDeleteToggle = false;
};

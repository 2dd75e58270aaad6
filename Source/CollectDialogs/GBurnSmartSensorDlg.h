// The smart-sensor page-write dialog: a calibration goes into a new page of
// the sensor's memory (at most three) or over a page other than page 0, and
// the user picks the page the sensor reports by default. It only edits its
// record; the storage page writes the memory copy.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

struct SBurnSmartSensorDlgData;

class GBurnSmartSensorDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2904,
        kHelpTopic = 82,
        kWarningID = 2539,
        kAddPageID = 2452,
        kReplaceID = 2453,
        kReplacePageID = 1524,
        kPreviousDefaultID = 2668,
        kDefaultPageID = 1525,
        kMaxPages = 3
    };

    GBurnSmartSensorDlg() = default;
    ~GBurnSmartSensorDlg() override = default;

    void Initialize(GXPlatformWindow* window, SBurnSmartSensorDlgData* data);
    void OnAddPage();
    void OnReplace();
    void OnPageChanged();
    // -1: keep the current selection.
    void FillDefaultPageList(int selection);
    // Never refused.
    bool OnOK() override;
    void OnHelp() override;

    // The text of a page: its number (from 0) and the units given.
    static std::wstring PageText(int page, const std::wstring& units);

private:
    bool IsChecked(int id) const;
    std::wstring StoredUnits(int page) const;

    SBurnSmartSensorDlgData* mData = nullptr;
    int mReplacePage = 1;
};

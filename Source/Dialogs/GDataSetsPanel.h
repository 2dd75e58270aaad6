// The "Data Sets" page of the manual-column sheet, shown only for a new
// column: the data sets that receive it, or a new data set of a given name.
#pragma once

#include "GXPlatformDlg.h"

#include <cstdint>
#include <vector>

struct SColumnDisplayOptions;
struct SColumnIDListOptions;

class GDataSetsPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2935,
        kAddToNewID = 1850,
        kNewNameID = 1852,
        kDataSetListID = 1870,
        kInstructionsID = 1871,
        kHelpTopic = 10
    };

    GDataSetsPanel() = default;
    ~GDataSetsPanel() override = default;

    // Both records are borrowed; the data sets chosen now are the ones the
    // page lists.
    void Attach(GXPlatformWindow* page, SColumnIDListOptions* idList, SColumnDisplayOptions* display);
    void SetControls() override;
    // Two or more data sets drop the colour and style choices: each new
    // column then gets its own.
    void GetControls() override;
    // 0 accepts; else the problem was shown and its control's id is the
    // answer (the new name selected).
    int Validate();
    void OnAddToNewDataSet();
    void OnHelp() override;

private:
    SColumnIDListOptions* mIDList = nullptr;
    SColumnDisplayOptions* mDisplay = nullptr;
    std::vector<std::int32_t> mInitialIDs;
};

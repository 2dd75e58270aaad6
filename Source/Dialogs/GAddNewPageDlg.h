// The "Add Page" dialog: what the new page starts with (blank, a new data set
// and graph, or a copy of the current page), whether it goes before or after
// the current page, and its attributes: title, background colour, graph paper
// and the information shown the first time the page is displayed.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SAddNewPageDlgOptions;
struct SPageInfo;

class GAddNewPageDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2885,
        // The fuller layout, which no factory asks for.
        kFullTemplateID = 2884,
        kAfterID = 1309,
        kBeforeID = 1310,
        kBlankID = 1311,
        kBackgroundComboID = 1312,
        kBackgroundButtonID = 1313,
        kCopyID = 1314,
        kShowInfoID = 1315,
        kLineColorComboID = 1316,
        kLineColorButtonID = 1317,
        kGraphPaperID = 1318,
        kLineSpacingID = 1319,
        kLineColorLabelID = 1320,
        kLineSpacingLabelID = 1321,
        kInfoTextID = 1322,
        kNewDataSetID = 1323,
        kTitleID = 1324,
        kInsertSymbolID = 2037,
        kPageNumberID = 2380,
        kFirstSymbolCommand = 4345,
        kLastSymbolCommand = 4443,
        kHelpTopic = 31,
        kMaxTitleLength = 128
    };

    GAddNewPageDlg() = default;
    ~GAddNewPageDlg() override;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SAddNewPageDlgOptions* options);
    // A title over 128 characters is refused after every other field is read.
    bool OnOK() override;
    void OnHelp() override;

    // Shows the attributes and the record's choices.
    void ShowPageInfo(const SPageInfo& info);
    // Before or after from the radios, and the new page's number in the label.
    void UpdatePageNumber();
    // The attribute controls on or off; switched on, the graph-paper controls
    // and the information text follow their boxes.
    void EnablePageAttributes(bool enable);
    // 0.125, 0.25, 0.5 for the entries 0, 1, 2; -1 for any other.
    static double GetLineSpacing(int index);
    // The entry of exactly that spacing; -1 when none.
    static int GetLineSpacingIndex(double inches);

    void OnBlankPage();
    void OnNewDataSetAndGraph();
    // Proposes a copy of the current page's attributes, which cannot be edited.
    void OnCopyCurrentPage();
    void OnInsertBefore();
    void OnInsertAfter();
    void OnTitleChange();
    void UpdateGraphPaperControls();
    void OnDisplayPageInfo();
    void OnBackgroundColorButton();
    void OnBackgroundColorCombo();
    void OnLineColorButton();
    void OnLineColorCombo();
    void OnInsertSymbolButton(int x, int y);
    void OnSymbolCommand(int commandID);

private:
    bool CheckTitleLength(const std::wstring& title);

    SAddNewPageDlgOptions* mOptions = nullptr;
    std::vector<int> mContentsRadios{kBlankID, kCopyID};
    std::vector<int> mPlaceRadios{kBeforeID, kAfterID};
};

#include "GAddNewPageDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAddNewPageDlgOptions.h"

namespace
{
constexpr double kSpacings[] = {0.125, 0.25, 0.5};

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

bool IsChecked(GXPlatformWindow* window, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(window, id, &checked);
    return checked;
}
} // namespace

GAddNewPageDlg::~GAddNewPageDlg() = default;

double GAddNewPageDlg::GetLineSpacing(int index)
{
    return index >= 0 && index < 3 ? kSpacings[index] : -1.0;
}

int GAddNewPageDlg::GetLineSpacingIndex(double inches)
{
    for (int index = 0; index < 3; ++index)
        if (kSpacings[index] == inches)
            return index;
    return -1;
}

void GAddNewPageDlg::Initialize(GXPlatformWindow* window, SAddNewPageDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GAddNewPageDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::SetListContentsFromStringTable(
        window, kLineSpacingID, GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_PAPER_WIDTH_SMALL"),
        GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_PAPER_WIDTH_LAST"), std::wstring(), -1, true);
    ShowPageInfo(options->newPage);
}

void GAddNewPageDlg::ShowPageInfo(const SPageInfo& info)
{
    if (!mOptions)
        return;
    GXPlatformWindow* window = mPlatformDialog;
    const int contents = mOptions->startingContents;
    GDialogs::OSSetButtonChecked(window, kBlankID, contents == 0);
    GDialogs::OSSetButtonChecked(window, kNewDataSetID, contents == 1);
    GDialogs::OSSetButtonChecked(window, kCopyID, contents == 2);
    GDialogs::OSSetButtonChecked(window, kBeforeID, !mOptions->insertAfter);
    GDialogs::OSSetButtonChecked(window, kAfterID, mOptions->insertAfter);

    GDialogs::OSSetControlText(window, kTitleID, info.title);
    UpdatePageNumber();

    for (int comboID : {kBackgroundComboID, kLineColorComboID})
        GDialogs::FillColorCombo(window, comboID, false, false);
    GDialogs::OSSetColorButtonColor(window, kBackgroundButtonID, info.backgroundColor);
    GDialogs::SetColorComboSelection(window, kBackgroundComboID, info.backgroundColor, false, false);
    GDialogs::OSSetColorButtonColor(window, kLineColorButtonID, info.lineColor);
    GDialogs::SetColorComboSelection(window, kLineColorComboID, info.lineColor, false, false);

    GDialogs::OSSetButtonChecked(window, kGraphPaperID, info.graphPaper);
    GDialogs::OSSetCurSel(window, kLineSpacingID, GetLineSpacingIndex(info.lineSpacing), true);

    GDialogs::OSSetButtonChecked(window, kShowInfoID, info.showInfo);
    GDialogs::OSSetControlText(window, kInfoTextID, info.infoText);
    GDialogs::OSEnableControl(window, kInfoTextID, info.showInfo);

    UpdateGraphPaperControls();
}

void GAddNewPageDlg::UpdatePageNumber()
{
    if (!mOptions)
        return;
    mOptions->insertAfter = !IsChecked(mPlatformDialog, kBeforeID);
    const int number = mOptions->currentPage.pageNumber + (mOptions->insertAfter ? 1 : 0);
    GDialogs::OSSetControlText(mPlatformDialog, kPageNumberID,
                               GTextUtils::ReplaceAll(Text(L"ZUZI_PAGE_NUMBER"),
                                                      Text(L"ZUZI_PAGE_NUMBER_SUB"),
                                                      std::to_wstring(number)));
}

void GAddNewPageDlg::EnablePageAttributes(bool enable)
{
    GXPlatformWindow* window = mPlatformDialog;
    // The symbol button goes with the title it writes into.
    for (int id :
         {kBackgroundComboID, kBackgroundButtonID, kTitleID, kInsertSymbolID, kGraphPaperID, kShowInfoID})
        GDialogs::OSEnableControl(window, id, enable);
    if (enable)
    {
        UpdateGraphPaperControls();
        GDialogs::OSEnableControl(window, kInfoTextID, IsChecked(window, kShowInfoID));
        return;
    }
    for (int id : {kLineColorButtonID, kLineColorComboID, kLineSpacingID, kLineSpacingLabelID,
                   kLineColorLabelID, kInfoTextID})
        GDialogs::OSEnableControl(window, id, false);
}

void GAddNewPageDlg::OnBlankPage()
{
    if (mOptions)
        mOptions->startingContents = 0;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kNewDataSetID, false);
    GDialogs::SetRadioGroup(mPlatformDialog, mContentsRadios, kBlankID);
    EnablePageAttributes(true);
}

void GAddNewPageDlg::OnNewDataSetAndGraph()
{
    if (mOptions)
        mOptions->startingContents = 1;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kBlankID, false);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kCopyID, false);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kNewDataSetID, true);
    EnablePageAttributes(true);
}

void GAddNewPageDlg::OnCopyCurrentPage()
{
    if (!mOptions)
        return;
    SPageInfo copy = mOptions->currentPage;
    copy.pageNumber = mOptions->newPage.pageNumber;
    if (!copy.title.empty())
        copy.title += L"-" + Text(L"ZUZI_COPY");
    mOptions->startingContents = 2;
    mOptions->newPage = copy;
    ShowPageInfo(copy);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kBlankID, false);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kNewDataSetID, false);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kCopyID, true);
    EnablePageAttributes(false);
}

void GAddNewPageDlg::OnInsertBefore()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mPlaceRadios, kBeforeID);
    UpdatePageNumber();
}

void GAddNewPageDlg::OnInsertAfter()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mPlaceRadios, kAfterID);
    UpdatePageNumber();
}

bool GAddNewPageDlg::CheckTitleLength(const std::wstring& title)
{
    if (title.size() <= kMaxTitleLength)
        return true;
    GUtils::MessageBoxW(Text(L"ZUZI_WARNING_PAGETITLE_TOO_LONG"));
    GDialogs::OSSetFocus(mPlatformDialog, kTitleID);
    return false;
}

void GAddNewPageDlg::OnTitleChange()
{
    if (!mOptions)
        return;
    GDialogs::OSGetControlText(mPlatformDialog, kTitleID, &mOptions->newPage.title);
    CheckTitleLength(mOptions->newPage.title);
}

void GAddNewPageDlg::UpdateGraphPaperControls()
{
    const bool on = IsChecked(mPlatformDialog, kGraphPaperID);
    for (int id :
         {kLineColorButtonID, kLineColorComboID, kLineSpacingID, kLineSpacingLabelID, kLineColorLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, on);
}

void GAddNewPageDlg::OnDisplayPageInfo()
{
    if (IsChecked(mPlatformDialog, kShowInfoID))
    {
        GDialogs::OSEnableControl(mPlatformDialog, kInfoTextID, true);
        GDialogs::OSSetFocus(mPlatformDialog, kInfoTextID);
        return;
    }
    GDialogs::OSSetFocus(mPlatformDialog, kTitleID);
    GDialogs::OSEnableControl(mPlatformDialog, kInfoTextID, false);
}

void GAddNewPageDlg::OnBackgroundColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, false, false);
}

void GAddNewPageDlg::OnBackgroundColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, false, false);
}

void GAddNewPageDlg::OnLineColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kLineColorComboID, kLineColorButtonID, false, false);
}

void GAddNewPageDlg::OnLineColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kLineColorComboID, kLineColorButtonID, false, false);
}

void GAddNewPageDlg::OnInsertSymbolButton(int x, int y)
{
    ShowInsertSymbolMenu(kFirstSymbolCommand, x, y, 0);
}

void GAddNewPageDlg::OnSymbolCommand(int commandID)
{
    if (commandID < kFirstSymbolCommand || commandID > kLastSymbolCommand)
        return;
    InsertSymbol(kTitleID, commandID - kFirstSymbolCommand);
    OnTitleChange();
}

bool GAddNewPageDlg::OnOK()
{
    if (!mOptions)
        return false;
    GXPlatformWindow* window = mPlatformDialog;
    if (IsChecked(window, kBlankID))
        mOptions->startingContents = 0;
    else if (IsChecked(window, kNewDataSetID))
        mOptions->startingContents = 1;
    else if (IsChecked(window, kCopyID))
        mOptions->startingContents = 2;
    GDialogs::OSIsButtonChecked(window, kAfterID, &mOptions->insertAfter);

    SPageInfo& page = mOptions->newPage;
    GDialogs::OSGetControlText(window, kTitleID, &page.title);
    const bool titleFits = CheckTitleLength(page.title);

    GDialogs::OSIsButtonChecked(window, kGraphPaperID, &page.graphPaper);
    if (page.graphPaper)
    {
        // Without the list the stored spacing stands.
        int index = GetLineSpacingIndex(page.lineSpacing);
        GDialogs::OSGetCurSel(window, kLineSpacingID, &index, true);
        page.lineSpacing = GetLineSpacing(index);
    }
    GDialogs::GetColor(window, kBackgroundComboID, kBackgroundButtonID, &page.backgroundColor);
    GDialogs::GetColor(window, kLineColorComboID, kLineColorButtonID, &page.lineColor);
    GDialogs::OSIsButtonChecked(window, kShowInfoID, &page.showInfo);
    GDialogs::OSGetControlText(window, kInfoTextID, &page.infoText);
    return titleFits;
}

void GAddNewPageDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

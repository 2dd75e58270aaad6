/*
 * Fills the dialog's controls from the caller's record and writes the user's choice back in OnOK;
 * until then the record is only read. Initialize comes first and keeps the record by pointer, so
 * the record must outlive the dialog's use. The two page lists are numbered differently: the
 * default list starts at page 0, so its index is the page number, while the replace list starts at
 * page 1, so its entry i is page i + 1. Changes to the add, replace or page controls end in
 * FillDefaultPageList, which rebuilds the default list to show the result of the write.
 */
#include "GBurnSmartSensorDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SBurnSmartSensorDlgData.h"

#include <vector>

std::wstring GBurnSmartSensorDlg::PageText(int page, const std::wstring& units)
{
    // The units go in last, so a page marker that happened to occur in them would not be replaced.
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_PAGE_NAME");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PAGE_NAME_INDEX_SUB"),
                                  GTextUtils::ConvertIntToString(page));
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PAGE_NAME_UNITS_SUB"), units);
}

bool GBurnSmartSensorDlg::IsChecked(int id) const
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, id, &checked);
    return checked;
}

std::wstring GBurnSmartSensorDlg::StoredUnits(int page) const
{
    // Gives empty text for a page with no stored units, such as one about to be added.
    if (!mData || page < 0 || page >= static_cast<int>(mData->pageUnits.size()))
        return std::wstring();
    return mData->pageUnits[static_cast<std::size_t>(page)];
}

void GBurnSmartSensorDlg::Initialize(GXPlatformWindow* window, SBurnSmartSensorDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    if (!mData)
        return;
    const int pages = mData->pageCount;
    GDialogs::OSSetControlText(mPlatformDialog, kWarningID,
                               GTextUtils::GetStringByKey(L"ZUZI_SENSOR_BURN_WARNING"));
    // At three pages nothing can be added; with one page there is only page 0, so nothing can be
    // replaced.
    GDialogs::OSEnableControl(mPlatformDialog, kAddPageID, pages < kMaxPages);
    GDialogs::OSEnableControl(mPlatformDialog, kReplaceID, pages > 1);
    // A page to write at or past the page count stands for a new page: 2 with pages 0 and 1
    // present.
    const bool add = mData->pageToWrite >= pages;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAddPageID, add);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kReplaceID, !add);
    GDialogs::OSEnableControl(mPlatformDialog, kReplacePageID, !add);
    // The new page's number equals the current count, since pages are numbered from 0.
    if (pages < kMaxPages)
        GDialogs::OSSetControlText(mPlatformDialog, kAddPageID,
                                   GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_ADD_PAGE"),
                                                          GTextUtils::GetStringByKey(L"ZUZI_ADD_PAGE_SUB"),
                                                          GTextUtils::ConvertIntToString(pages)));
    // Page 0 holds the factory calibration: it is never replaced here.
    std::vector<std::wstring> replaceable;
    for (int page = 1; page < pages; ++page)
        replaceable.push_back(PageText(page, StoredUnits(page)));
    // When adding, the last page is preselected for a later switch to replacing. With three pages
    // that is page 2, entry 1; with one page the index becomes -1 over an empty list.
    mReplacePage = mData->pageToWrite >= pages ? pages - 1 : mData->pageToWrite;
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kReplacePageID, replaceable, std::wstring(),
                                        mReplacePage - 1, true);
    // Has to follow the setup of the buttons and the replace list, because it reads both.
    FillDefaultPageList(mData->defaultPage);
    std::wstring previous = GTextUtils::GetStringByKey(L"ZUZI_PREVIOUS_DEFAULT");
    // A previous default outside the existing pages is not named; the label then has only its
    // opening text.
    if (mData->previousDefaultPage < pages)
        previous += GTextUtils::ReplaceAll(
            GTextUtils::GetStringByKey(L"ZUZI_PREVIOUS_DEFAULT_MORE"),
            GTextUtils::GetStringByKey(L"ZUZI_PREVIOUS_DEFAULT_MORE_SUB"),
            PageText(mData->previousDefaultPage, StoredUnits(mData->previousDefaultPage)));
    GDialogs::OSSetControlText(mPlatformDialog, kPreviousDefaultID, previous);
}

void GBurnSmartSensorDlg::FillDefaultPageList(int selection)
{
    if (!mData)
        return;
    const bool add = IsChecked(kAddPageID);
    // With two pages the last valid entry is 2 when adding and 1 when replacing.
    const int last = mData->pageCount - 1 + (add ? 1 : 0);
    // Read before the list is rebuilt below, which sets its contents and selection anew.
    if (selection == -1)
        GDialogs::OSGetCurSel(mPlatformDialog, kDefaultPageID, &selection, true);
    // Also catches a selection that has just vanished: after a switch from adding to replacing
    // with two pages, entry 2 is gone and the previous default is selected.
    if (selection < 0 || selection > last)
        selection = mData->previousDefaultPage;
    int replaced = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kReplacePageID, &replaced, true);
    int target = replaced + 1;
    int entries = mData->pageCount;
    if (add)
    {
        target = mData->pageCount;
        entries = mData->pageCount + 1;
    }
    std::vector<std::wstring> texts;
    // The page to be written shows the new calibration's units in parentheses, the others the
    // units they already hold.
    for (int page = 0; page < entries; ++page)
        texts.push_back(
            PageText(page, page == target ? GTextUtils::Parenthesize(mData->units) : StoredUnits(page)));
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kDefaultPageID, texts, std::wstring(), selection,
                                        true);
}

void GBurnSmartSensorDlg::OnAddPage()
{
    GDialogs::OSEnableControl(mPlatformDialog, kReplacePageID, !IsChecked(kAddPageID));
    // The count is the new page's index, so a page being added is proposed as the default. If
    // adding is not checked, the index is out of range and the previous default is used.
    FillDefaultPageList(mData ? mData->pageCount : -1);
}

void GBurnSmartSensorDlg::OnReplace()
{
    const bool replace = IsChecked(kReplaceID);
    GDialogs::OSEnableControl(mPlatformDialog, kReplacePageID, replace);
    if (replace)
    {
        int replaced = -1;
        GDialogs::OSGetCurSel(mPlatformDialog, kReplacePageID, &replaced, true);
        // The selection is set first and the list refilled with -1 afterwards, which keeps it: the
        // page being replaced becomes the proposed default.
        GDialogs::OSSetCurSel(mPlatformDialog, kDefaultPageID, replaced + 1, true);
    }
    FillDefaultPageList(-1);
}

void GBurnSmartSensorDlg::OnPageChanged()
{
    int replaced = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kReplacePageID, &replaced, true);
    mReplacePage = replaced + 1;
    // As in OnReplace, the default follows the page to be overwritten; entry 0 of the replace list
    // selects page 1.
    GDialogs::OSSetCurSel(mPlatformDialog, kDefaultPageID, mReplacePage, true);
    FillDefaultPageList(-1);
}

bool GBurnSmartSensorDlg::OnOK()
{
    if (!mData)
        return true;
    int chosenDefault = 0;
    GDialogs::OSGetCurSel(mPlatformDialog, kDefaultPageID, &chosenDefault, true);
    if (IsChecked(kAddPageID))
    {
        mData->defaultPage = chosenDefault;
        // Taken before the count grows: with two pages, page 2 is written and the count becomes 3.
        mData->pageToWrite = mData->pageCount;
        mData->pageCount += 1;
    }
    else if (IsChecked(kReplaceID))
    {
        int replaced = -1;
        GDialogs::OSGetCurSel(mPlatformDialog, kReplacePageID, &replaced, true);
        // Without a page chosen nothing is replaced: page 0 is never written here.
        if (replaced >= 0)
        {
            // The default changes only together with a page to write; with no page chosen both
            // fields keep their values.
            mData->defaultPage = chosenDefault;
            mData->pageToWrite = replaced + 1;
        }
    }
    return true;
}

void GBurnSmartSensorDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

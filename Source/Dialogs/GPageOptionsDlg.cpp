/*
 * Edits a page's title, background, page information and graph paper in a borrowed record.
 * Initialize fills the controls and OnOK reads them back, while the title is also stored on each
 * change so that its length can be checked as the user types. Colours live in pairs of a combo and
 * a button, whose handlers pass both IDs together. Line spacing is converted between a number and
 * a list entry.
 */
#include "GPageOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SPageInfo.h"

namespace
{
// The order must match the spacing names in the string table, because the list entry is the index:
// entry 1 means 0.25.
constexpr double kSpacings[] = {0.125, 0.25, 0.5};

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}
} // namespace

GPageOptionsDlg::~GPageOptionsDlg() = default;

// Gives -1.0 for an entry outside the list, including the -1 that stands for no selection.
double GPageOptionsDlg::SpacingOfEntry(int entry)
{
    return entry >= 0 && entry < 3 ? kSpacings[entry] : -1.0;
}

// The exact comparison works because 0.125, 0.25 and 0.5 are held exactly in binary. Another
// spacing, such as 0.3, gives -1 and so selects nothing.
int GPageOptionsDlg::EntryOfSpacing(double spacing)
{
    for (int entry = 0; entry < 3; ++entry)
        if (kSpacings[entry] == spacing)
            return entry;
    return -1;
}

void GPageOptionsDlg::Initialize(GXPlatformWindow* window, SPageInfo* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GPageOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;

    GDialogs::OSSetControlText(window, kTitleID, options->title);
    // The number is put in place of a marker inside the page-number text, so the wording around it
    // can come from the string table.
    GDialogs::OSSetControlText(window, kPageNumberID,
                               GTextUtils::ReplaceAll(Text(L"ZUZI_PAGE_NUMBER"),
                                                      Text(L"ZUZI_PAGE_NUMBER_SUB"),
                                                      std::to_wstring(options->pageNumber)));

    // The combo is filled before its selection is set, as the selection needs the entries to be
    // there.
    GDialogs::FillColorCombo(window, kBackgroundComboID, false, false);
    GDialogs::OSSetColorButtonColor(window, kBackgroundButtonID, options->backgroundColor);
    GDialogs::SetColorComboSelection(window, kBackgroundComboID, options->backgroundColor, false, false);

    GDialogs::OSSetButtonChecked(window, kShowPageInfoID, options->showInfo);
    GDialogs::OSSetControlText(window, kPageInfoID, options->infoText);
    GDialogs::OSEnableControl(window, kPageInfoID, options->showInfo);

    // Filled with nothing selected; the entry for the stored spacing is chosen just below.
    GDialogs::SetListContentsFromStringTable(
        window, kLineSpacingID, GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_PAPER_WIDTH_SMALL"),
        GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_PAPER_WIDTH_LAST"), std::wstring(), -1, true);
    GDialogs::OSSetButtonChecked(window, kGraphPaperID, options->graphPaper);
    GDialogs::OSSetCurSel(window, kLineSpacingID, EntryOfSpacing(options->lineSpacing), true);

    GDialogs::FillColorCombo(window, kLineColorComboID, false, false);
    GDialogs::OSSetColorButtonColor(window, kLineColorButtonID, options->lineColor);
    GDialogs::SetColorComboSelection(window, kLineColorComboID, options->lineColor, false, false);

    // Has to follow the setting of the graph-paper box, whose state it reads.
    EnableGraphPaperControls();
}

// Checks the title in the record, not the one in the control, so callers must store it first and
// must have a record. A title of exactly kMaxTitleLength characters still fits.
bool GPageOptionsDlg::CheckTitleLength()
{
    if (mOptions->title.size() <= kMaxTitleLength)
        return true;
    GUtils::MessageBoxW(Text(L"ZUZI_WARNING_PAGETITLE_TOO_LONG"));
    GDialogs::OSSetFocus(mPlatformDialog, kTitleID);
    return false;
}

void GPageOptionsDlg::OnTitleChange()
{
    if (!mOptions)
        return;
    GDialogs::OSGetControlText(mPlatformDialog, kTitleID, &mOptions->title);
    CheckTitleLength();
}

bool GPageOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GXPlatformWindow* window = mPlatformDialog;
    GDialogs::OSGetControlText(window, kTitleID, &mOptions->title);
    // The answer is kept until the end, so the other fields are stored even when the title is too
    // long and OK is refused.
    const bool titleFits = CheckTitleLength();

    GDialogs::GetColor(window, kBackgroundComboID, kBackgroundButtonID, &mOptions->backgroundColor);
    GDialogs::OSIsButtonChecked(window, kShowPageInfoID, &mOptions->showInfo);
    GDialogs::OSGetControlText(window, kPageInfoID, &mOptions->infoText);
    GDialogs::OSIsButtonChecked(window, kGraphPaperID, &mOptions->graphPaper);
    // With graph paper off the spacing list is not read and the stored spacing is kept.
    if (mOptions->graphPaper)
    {
        // Without the list the stored spacing stands.
        int entry = EntryOfSpacing(mOptions->lineSpacing);
        GDialogs::OSGetCurSel(window, kLineSpacingID, &entry, true);
        mOptions->lineSpacing = SpacingOfEntry(entry);
    }
    GDialogs::GetColor(window, kLineColorComboID, kLineColorButtonID, &mOptions->lineColor);
    return titleFits;
}

void GPageOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GPageOptionsDlg::OnBackgroundColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, false, false);
}

void GPageOptionsDlg::OnBackgroundColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, false, false);
}

void GPageOptionsDlg::OnLineColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kLineColorComboID, kLineColorButtonID, false, false);
}

void GPageOptionsDlg::OnLineColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kLineColorComboID, kLineColorButtonID, false, false);
}

void GPageOptionsDlg::OnGraphPaper()
{
    EnableGraphPaperControls();
}

// Only enables or disables the text box; its text stays, and OnOK stores both the switch and the
// text.
void GPageOptionsDlg::OnShowPageInfo()
{
    bool show = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kShowPageInfoID, &show);
    GDialogs::OSEnableControl(mPlatformDialog, kPageInfoID, show);
}

void GPageOptionsDlg::EnableGraphPaperControls()
{
    bool on = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kGraphPaperID, &on);
    // The labels are in the list too, so they change together with the controls they describe.
    for (int id :
         {kLineColorButtonID, kLineColorComboID, kLineSpacingID, kLineSpacingLabelID, kLineColorLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, on);
}

void GPageOptionsDlg::OnInsertSymbolButton(int x, int y)
{
    // The menu's commands are numbered from kFirstSymbolCommand, which OnSymbolCommand subtracts
    // again.
    ShowInsertSymbolMenu(kFirstSymbolCommand, x, y, 0);
}

void GPageOptionsDlg::OnSymbolCommand(int commandID)
{
    // Both ends of the range are valid commands; the first one stands for symbol 0.
    if (commandID < kFirstSymbolCommand || commandID > kLastSymbolCommand)
        return;
    InsertSymbol(kTitleID, commandID - kFirstSymbolCommand);
    // Called directly so that the record receives the title with the new symbol and its length is
    // checked again.
    OnTitleChange();
}

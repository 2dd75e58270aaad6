/*
 * Fills a table options window from a borrowed record and reads the controls back into that same
 * record. Settings travel as a value with an apply flag, and a clear flag leaves the matching list
 * without a choice. Initialize has to run first, because the handlers, GetControls and OnOK return
 * at once without a record. While the window is open, OnFont, OnSize and OnSwitch deal with the
 * flags; OnOK then calls GetControls for the values and lets GUITable validate the result.
 */
#include "GTableOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUtils.h"
#include "SGUITableDlgOptions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The size is read back as text and not by index, so an entry can be added or moved without
// changing GetControls.
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kDataSetType = 65;
} // namespace

void GTableOptionsDlg::Initialize(GXPlatformWindow* window, SGUITableDlgOptions* options)
{
    // A failed check returns before mOptions is set, so on a new dialog the handlers find null and
    // OnOK returns false.
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GTableOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kBoldID, mOptions->applyBold, mOptions->bold);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kItalicID, mOptions->applyItalic, mOptions->italic);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kBlackTextID, mOptions->applyBlackAndWhite,
                                 mOptions->blackAndWhite);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kAddNewDataID, mOptions->applyAddNewData,
                                 mOptions->addNewData);

    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    GDialogs::OSSetListContents(mPlatformDialog, kFontID, fonts,
                                mOptions->applyFontName ? mOptions->fontName : std::wstring(), -1, true);
    // GetControls takes a font name only from an index of 0 or more, so -1 here keeps the record's
    // name until the user picks one.
    if (!mOptions->applyFontName)
        GDialogs::OSSetCurSel(mPlatformDialog, kFontID, -1, true);
    std::vector<std::wstring> sizes;
    for (const int size : kFontSizes)
        sizes.push_back(GTextUtils::ConvertIntToString(size));
    GDialogs::OSSetListContents(mPlatformDialog, kSizeID, sizes,
                                mOptions->applyFontSize ? GTextUtils::ConvertIntToString(mOptions->fontSize)
                                                        : std::wstring(),
                                -1, true);
    if (!mOptions->applyFontSize)
        GDialogs::OSSetCurSel(mPlatformDialog, kSizeID, -1, true);

    // The column list of the fuller template: the data sets that hold a
    // shown column open, all of them when none does.
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return;
    const std::vector<int> dataSets = world->GetChildIDVector();
    std::vector<int> chosen;
    std::vector<int> opened;
    // An ID that finds no object is dropped from the selection; with the flag clear nothing is
    // preselected.
    if (mOptions->applyColumns)
        for (const int id : mOptions->columns)
            if (GStdObject* object = GStdObject::GetObjectPtrFromID(id))
            {
                chosen.push_back(id);
                const int parentID = object->GetParentID();
                // Columns of one data set open it once: two columns under data set 3 and one under
                // 5 give {3, 5}.
                if (GStdObject::GetTypeFromID(parentID) == kDataSetType &&
                    std::find(opened.begin(), opened.end(), parentID) == opened.end())
                    opened.push_back(parentID);
            }
    if (opened.empty())
        opened = dataSets;
    GDialogs::OSSetDataObjectList(mPlatformDialog, kColumnListID, dataSets, opened, chosen);
}

void GTableOptionsDlg::OnFont()
{
    if (mOptions)
        mOptions->applyFontName = true;
}

void GTableOptionsDlg::OnSize()
{
    if (mOptions)
        mOptions->applyFontSize = true;
}

void GTableOptionsDlg::OnSwitch(int controlID)
{
    if (!mOptions)
        return;
    // An ID outside these four gives null and changes nothing. A further three-state box needs a
    // line here as well as in Initialize and GetControls.
    bool* known = controlID == kBoldID         ? &mOptions->applyBold
                  : controlID == kItalicID     ? &mOptions->applyItalic
                  : controlID == kBlackTextID  ? &mOptions->applyBlackAndWhite
                  : controlID == kAddNewDataID ? &mOptions->applyAddNewData
                                               : nullptr;
    if (known)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, controlID, known);
}

// Writes straight into the record, so the values read here stay in it even when OnOK goes on to
// return false.
void GTableOptionsDlg::GetControls()
{
    if (!mOptions)
        return;
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kBoldID, &mOptions->applyBold, &mOptions->bold);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kItalicID, &mOptions->applyItalic, &mOptions->italic);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kBlackTextID, &mOptions->applyBlackAndWhite,
                                 &mOptions->blackAndWhite);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kAddNewDataID, &mOptions->applyAddNewData,
                                 &mOptions->addNewData);
    // A font this computer lacks shows no entry; without a choice the name
    // stays, so the tables keep it.
    int font = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFontID, &font, true);
    if (font >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kFontID, &mOptions->fontName);
    // Only a size chosen from the list sets the size flag: a typed one is
    // taken where the tables already agree on their size.
    std::wstring size;
    if (GDialogs::OSGetControlText(mPlatformDialog, kSizeID, &size))
        mOptions->fontSize = GTextUtils::ConvertStringToInteger(size);

    std::vector<int> chosen;
    // With the flag clear, the list counts only if it differs from the record: an empty record and
    // an empty selection leave the flag alone, while choosing column 7 sets it and stores {7}.
    if (GDialogs::OSGetDataObjectListSelection(mPlatformDialog, kColumnListID, &chosen) &&
        (mOptions->applyColumns || chosen != mOptions->columns))
    {
        mOptions->applyColumns = true;
        mOptions->columns = chosen;
    }
}

bool GTableOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GetControls();
    SGUITableDlgOptions checked = *mOptions;
    // A size that is no usable number is not applied (the tables keep
    // theirs); it must not keep the dialog open without a word.
    if (checked.fontSize <= 0)
        checked.applyFontSize = false;
    // Zero means accepted; for any other result the focus moves to the column list and false is
    // returned.
    if (GUITable::ValidateSGUITableDlgOptions(checked) != 0)
    {
        GDialogs::OSSetFocus(mPlatformDialog, kColumnListID);
        return false;
    }
    return true;
}

void GTableOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

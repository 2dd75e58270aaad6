/*
 * Lets the pages edit a copy of the record and hands it over in OnOK once validation returns 0.
 * Another code is looked up in a table that leads to the sheet page and the control to focus. The
 * static helpers build what the mode pages have in common, reading sources and sensors from the
 * controller at the moment of the call. Initialize must come before pages register through
 * SetPageWindow, because it empties the slots.
 */
#include "GDataCollectionDialog.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVASource.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int kSpectrometerSourceType = 38;
constexpr int kDigitalSensors = 5;

// Where a failed check is mended: the sheet's page index, the page's slot
// and the control focused.
struct SFailedField
{
    int code;
    int pageIndex;
    // The mode pages in the table share sheet index 0, so the index alone does not tell which
    // window is meant; the slot does.
    int slot;
    int controlID;
};

// Several codes may lead to one control, as 4 and 7 do to 1785. A code without a row still makes
// OnOK return false, but no page is activated and no control focused, so a new validation code
// needs a row here.
constexpr SFailedField kFailedFields[] = {
    {1, 1, GDataCollectionDialog::kTriggeringSlot, 1843},
    {2, 1, GDataCollectionDialog::kTriggeringSlot, 1848},
    {3, 1, GDataCollectionDialog::kTriggeringSlot, 1844},
    {4, 0, GDataCollectionDialog::kEventsWithEntrySlot, 1785},
    {7, 0, GDataCollectionDialog::kEventsWithEntrySlot, 1785},
    {5, 0, GDataCollectionDialog::kEventsWithEntrySlot, 1791},
    {8, 0, GDataCollectionDialog::kEventsWithEntrySlot, 1791},
    {6, 0, GDataCollectionDialog::kEventsWithEntrySlot, 1797},
    {9, 0, GDataCollectionDialog::kEventsWithEntrySlot, 1797},
    {10, 0, GDataCollectionDialog::kSelectedEventsSlot, 1806},
    {11, 0, GDataCollectionDialog::kTimeBasedSlot, 1823},
    {12, 0, GDataCollectionDialog::kTimeBasedSlot, 1816},
    {13, 0, GDataCollectionDialog::kDigitalEventsSlot, 1782},
};

// The rate fields of the time-based page, reset when the interval failed.
constexpr int kRateEditID = 1823;
constexpr int kPeriodEditID = 1826;

// Help topics of the mode pages by mode, and of the triggering page.
constexpr int kModeHelpTopics[] = {70, 71, 72, 73, 148, 149};
constexpr int kTriggeringHelpTopic = 74;
} // namespace

void GDataCollectionDialog::Initialize(GXPlatformWindow* sheet, GCollectionRecord* record)
{
    mPlatformDialog = sheet;
    mRecord = record;
    if (record)
        mCopy = *record;
    mPages.fill(nullptr);
    if (IsControllerCollecting())
        GDialogs::OSEnableControl(sheet, kOKButtonID, false);
}

// Null means either a slot outside 0 to 6 or a page that has not registered its window, so callers
// must check the result.
GXPlatformWindow* GDataCollectionDialog::GetPageWindow(int slot) const
{
    return slot >= 0 && slot < kNumSlots ? mPages[static_cast<std::size_t>(slot)] : nullptr;
}

void GDataCollectionDialog::SetPageWindow(int slot, GXPlatformWindow* page)
{
    if (slot >= 0 && slot < kNumSlots)
        mPages[static_cast<std::size_t>(slot)] = page;
}

// True means the copy passed, even when there was no caller's record to receive it. On failure the
// caller's record stays untouched. Code 12, for example, activates sheet page 0, takes the window
// in the time-based slot and focuses control 1816.
bool GDataCollectionDialog::OnOK()
{
    const int code = mCopy.Validate();
    if (code == 0)
    {
        if (mRecord)
            *mRecord = mCopy;
        return true;
    }
    for (const SFailedField& field : kFailedFields)
    {
        if (field.code != code)
            continue;
        // Activating a page not shown before opens it, and it takes its slot.
        if (mPlatformDialog)
            GDialogs::OSSetActivePageIndex(mPlatformDialog, field.pageIndex);
        // Looked up after the activation and not before, since a page opened by it fills its slot
        // only then.
        GXPlatformWindow* page = GetPageWindow(field.slot);
        if (!page)
            break;
        // A failed interval puts 1 in both the rate and the period edit, so the two fields agree
        // again before the user goes on.
        if (code == 11)
        {
            GDialogs::OSSetControlText(page, kRateEditID, L"1");
            GDialogs::OSSetControlText(page, kPeriodEditID, L"1");
        }
        GDialogs::OSSetFocus(page, field.controlID);
        break;
    }
    return false;
}

void GDataCollectionDialog::OnHelp()
{
    if (!mPlatformDialog)
        return;
    const int page = GDialogs::OSGetActivePageIndex(mPlatformDialog);
    const int mode = mCopy.GetCollectMode();
    // The mode indexes the topic table, so mode 4 on page 0 shows topic 148. The range check keeps
    // a mode outside the table from reading past its end.
    if (page == 0 && mode >= 0 && mode < static_cast<int>(std::size(kModeHelpTopics)))
        GHelp::OSDisplayHTMLHelpPage(kModeHelpTopics[mode]);
    else if (page == 1)
        GHelp::OSDisplayHTMLHelpPage(kTriggeringHelpTopic);
}

bool GDataCollectionDialog::IsControllerCollecting()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller && controller->IsCollecting();
}

void GDataCollectionDialog::FillModeCombo(GXPlatformWindow* page, int comboID, int pageMode)
{
    GDialogs::OSSetListContents(page, comboID, GCollectionRecord::GetAvailableCollectModeNames(),
                                GCollectionRecord::GetCollectModeName(pageMode), -1, true);
    // An empty text selects nothing; a mode the list lacks stays unselected.
    bool listed = false;
    for (int mode : GCollectionRecord::GetAvailableCollectModes())
        listed = listed || mode == pageMode;
    if (!listed)
        GDialogs::OSSetCurSel(page, comboID, -1, true);
}

// The combo gives a position, which differs from the mode when some modes are not available: with
// modes 0, 1 and 4 listed, position 2 means mode 4. This needs the names in FillModeCombo to come
// in the same order as the modes here.
int GDataCollectionDialog::GetSelectedMode(GXPlatformWindow* page, int comboID)
{
    int index = -1;
    GDialogs::OSGetCurSel(page, comboID, &index, true);
    const std::vector<int> modes = GCollectionRecord::GetAvailableCollectModes();
    return index >= 0 && index < static_cast<int>(modes.size()) ? modes[static_cast<std::size_t>(index)] : -1;
}

std::wstring GDataCollectionDialog::GetHandlerWarnings(const GCollectionRecord& record, int mode)
{
    std::wstring text;
    const ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return text;
    // The handlers judge a copy set to the page's mode, so asking them does not change the mode of
    // the caller's record.
    GCollectionRecord copy = record;
    copy.SetCollectMode(mode);
    std::vector<int> ids;
    controller->GetOnlineDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = controller->GetSourceByID(id, false))
            if (ZIVACollectHandler* handler = source->GetCollectHandler(0))
            {
                // One warning a line.
                const std::wstring warning = handler->GetConfigWarning(&copy);
                // A line break is added just where the warning lacks one: "A" followed by "B\n"
                // gives "A\nB\n", and an empty warning adds no line.
                text += warning;
                if (!warning.empty() && warning.back() != L'\n')
                    text += L'\n';
            }
    return text;
}

void GDataCollectionDialog::SetAveragingBox(GXPlatformWindow* page, int boxID, const GCollectionRecord& record,
                                            bool averaging, bool disableForSpectrometer)
{
    GDialogs::OSSetButtonChecked(page, boxID, averaging);
    // The caption shows whole seconds with the fraction dropped, so 2.9 reads as 2.
    const double seconds = std::trunc(record.GetAverageDataSeconds());
    GDialogs::OSSetControlText(
        page, boxID,
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_DATA_COLLECT_AVERAGE_DATA"),
                               GTextUtils::GetStringByKey(L"ZUZI_DATA_COLLECT_AVERAGE_DATA_SUB"),
                               GTextUtils::ConvertNumberToString(seconds, 0, 1, false)));
    // Without a controller the box stays enabled. Disabling it leaves the check mark as set above
    // from the flag.
    bool enable = true;
    if (const ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> digital;
        controller->GetSensorPtrVector(digital, kDigitalSensors, 0);
        enable = digital.empty();
        if (disableForSpectrometer)
        {
            std::vector<int> spectrometers;
            controller->GetDUDSourceIDs(spectrometers, kSpectrometerSourceType);
            enable = enable && spectrometers.empty();
        }
    }
    GDialogs::OSEnableControl(page, boxID, enable);
}

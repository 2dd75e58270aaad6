/*
 * Fills the controls of the preferences dialog from a GPreferences and takes their state back into
 * it when the user confirms. Initialize has to run first, since it keeps the window and the
 * preferences that the other methods work on. Until OnOK the preferences stay as they were: check
 * boxes and lists hold the pending choices themselves, while a browsed file or folder waits in a
 * member beside a flag saying that it was chosen. OnOK also applies some changes at once, by a
 * toolbar message, by switching motion detector readouts and by setting a new undo count.
 */
#include "GPrefsDialog.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <string>
#include <vector>

namespace
{
// Manual sensor configuration: the automatic updates of new files do not apply.
constexpr int kManualSensorSetup = 1;

// Collects the texts from the index of firstKey to that of lastKey, both included. This relies on
// the string table keeping the run contiguous and in order; if lastKey stands before firstKey, the
// result is empty.
std::vector<std::wstring> StringRun(const wchar_t* firstKey, const wchar_t* lastKey)
{
    std::vector<std::wstring> texts;
    const unsigned last = GTextUtils::GetStringIndexByKey(lastKey);
    for (unsigned index = GTextUtils::GetStringIndexByKey(firstKey); index <= last; ++index)
        texts.push_back(GTextUtils::GetStringByIndex(index));
    return texts;
}
} // namespace

// Both pointers are kept for the later calls, so window and prefs must stay valid as long as the
// dialog is in use. With null prefs the controls are left unfilled, and the methods that need the
// preferences return early.
void GPrefsDialog::Initialize(GXPlatformWindow* window, GPreferences* prefs)
{
    mPlatformDialog = window;
    mPrefs = prefs;
    // A choice left from an earlier showing must not be taken by the next OnOK, so both flags
    // start anew.
    mStartupFileChosen = false;
    mDefaultFolderChosen = false;
    if (!GUtils::Assert(mPrefs != nullptr, __FILE__, "GPrefsDialog::Initialize", __LINE__))
        return;

    GDialogs::OSSetButtonChecked(mPlatformDialog, kStartupFileID, mPrefs->mStartupFile);
    GDialogs::OSSetControlText(mPlatformDialog, kStartupFilePathID, mPrefs->GetStartupFileRef().GetPath());
    GDialogs::OSSetButtonChecked(mPlatformDialog, kStartupFileReadOnlyID, mPrefs->mStartupFileReadOnly);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kStartupFileForFileNewID, mPrefs->mStartupFileForFileNew);
    // Has to follow the setting of the startup file box, because the enabling is worked out from
    // the state of that box.
    UpdateStartupFileControls();

    GDialogs::OSSetControlText(mPlatformDialog, kDefaultFolderPathID,
                               mPrefs->GetDefaultFolderRef().GetPath());

    GDialogs::OSSetButtonChecked(mPlatformDialog, kAllowAutomaticCurveFitID, mPrefs->mAllowAutomaticCurveFit);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kDecimalPlacesID, mPrefs->mDefaultFitPrecisionDecimal);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kSignificantFiguresID,
                                 !mPrefs->mDefaultFitPrecisionDecimal);
    if (mPrefs->mDefaultFitPrecisionDecimal)
        FillDecimalPlacesPrecisions();
    else
        FillSignificantFiguresPrecisions();
    UpdateCurveFitControls();

    GDialogs::OSSetButtonChecked(mPlatformDialog, kAutomaticNewFileID, mPrefs->mAutomaticNewFileEnabled);
    // The box is disabled but keeps the state just set from the preference, so OnOK reads the same
    // value back and the preference survives manual setup.
    if (const GApplicationBrain* brain = GetAppBrain();
        brain && brain->GetSensorSetupMode() == kManualSensorSetup)
        GDialogs::OSEnableControl(mPlatformDialog, kAutomaticNewFileID, false);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAutomaticOpenedFileID,
                                 mPrefs->mAutomaticOpenedFileEnabled);

    GDialogs::OSSetButtonChecked(mPlatformDialog, kMoveDownID, mPrefs->mMoveTableSelectionDown);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kMoveRightID, !mPrefs->mMoveTableSelectionDown);

    GDialogs::OSSetButtonChecked(mPlatformDialog, kLargeTextID, mPrefs->mLargeText);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kThickGraphLinesID, mPrefs->mThickGraphLines);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kGraphRainbowAsStripID, mPrefs->mGraphRainbowAsStrip);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kLargeToolbarsID, mPrefs->mLargeToolbars);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kToolbarLabelsID, mPrefs->mToolbarLabels);
    // The box is hidden, yet it was filled above: OnOK still reads it, and an unset box could be
    // taken for a changed toolbar setting.
    GDialogs::OSShowControl(mPlatformDialog, kToolbarLabelsID, false);

    GDialogs::OSSetButtonChecked(mPlatformDialog, kColorFamilySameID, mPrefs->mColorFamilySame);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kColorPerDataSetID, !mPrefs->mColorFamilySame);

    GDialogs::OSSetButtonChecked(mPlatformDialog, kMDLiveReadoutsID, mPrefs->mEnableMDLiveReadouts);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kShowMostRecentFilesID, mPrefs->mShowMostRecentFiles);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAutoSaveID, mPrefs->mAutoSaveEnabled);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kNewDataSetTemplateID, mPrefs->mNewDataSetTemplate);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAutomaticallyStoreRunsID, mPrefs->mAutomaticallyStoreRuns);

    // Row 0 is the text for none and row n is the level n, so a list index is the undo count
    // itself. OnOK depends on this when it passes the index to SetUndoLevels.
    std::vector<std::wstring> levels{GTextUtils::GetStringByKey(L"ZUZI_NONE")};
    for (unsigned level = 1; level <= GPreferences::kMaxUndoLevels; ++level)
        levels.push_back(GTextUtils::ConvertUnsignedToString(level));
    // A count outside 1 to kMaxUndoLevels selects row 0: 3 selects row 3, while 0 or 7 selects the
    // text for none.
    const int selected = mPrefs->mUndoLevels >= 1 && mPrefs->mUndoLevels <= GPreferences::kMaxUndoLevels
                             ? static_cast<int>(mPrefs->mUndoLevels)
                             : 0;
    GDialogs::OSSetListContents(mPlatformDialog, kUndoLevelsID, levels, std::wstring(), selected, true);

    // Comes last, since it appends its mark to texts that the controls already hold.
    MarkGlobalSettings();
}

// The caller's value is handed in as the starting value and comes back if the platform call leaves
// it untouched. Callers pass the current preference, so a control that yields no state changes
// nothing.
bool GPrefsDialog::IsChecked(int controlID, bool value) const
{
    GDialogs::OSIsButtonChecked(mPlatformDialog, controlID, &value);
    return value;
}

// Enables the controls that depend on the startup file box. It goes by the box as it stands now,
// not by the preference, so it can follow a click before OK.
void GPrefsDialog::UpdateStartupFileControls()
{
    if (!mPrefs)
        return;
    const bool enable = IsChecked(kStartupFileID, mPrefs->mStartupFile);
    for (const int id : {kStartupFilePathID, kStartupFileReadOnlyID, kStartupFileForFileNewID,
                         kBrowseStartupFileID, kStartupFileMarkID})
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
}

// The precision list and its two radio buttons follow the automatic curve fit box in its present
// state; the preference is just the fallback.
void GPrefsDialog::UpdateCurveFitControls()
{
    if (!mPrefs)
        return;
    const bool enable = IsChecked(kAllowAutomaticCurveFitID, mPrefs->mAllowAutomaticCurveFit);
    for (const int id : {kFitPrecisionID, kDecimalPlacesID, kSignificantFiguresID})
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
}

void GPrefsDialog::FillDecimalPlacesPrecisions()
{
    FillPrecisions(true);
}

void GPrefsDialog::FillSignificantFiguresPrecisions()
{
    FillPrecisions(false);
}

// Selects the radio button of the kind and rebuilds the list to match. The selected row comes from
// the stored precision, not from what the list showed before, so switching the kind returns to the
// stored number.
void GPrefsDialog::FillPrecisions(bool decimal)
{
    if (!mPrefs)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, mPrecisionKindGroup,
                            decimal ? kDecimalPlacesID : kSignificantFiguresID);
    // Decimal places count from 0, significant figures from 1.
    std::vector<std::wstring> texts;
    if (decimal)
        texts.push_back(GTextUtils::GetStringByKey(L"ZUZI_0"));
    const std::vector<std::wstring> digits = StringRun(L"ZUZI_1", L"ZUZI_MAX_PRECISION");
    texts.insert(texts.end(), digits.begin(), digits.end());
    // A stored precision of 4 is row 4 among decimal places (0, 1, 2, 3, 4) but row 3 among
    // significant figures (1, 2, 3, 4). A stored 0 would give row -1 for significant figures,
    // which the call below turns into row 0.
    const int selected = decimal ? mPrefs->mDefaultFitPrecision : mPrefs->mDefaultFitPrecision - 1;
    GDialogs::OSSetListContents(mPlatformDialog, kFitPrecisionID, texts, std::wstring(),
                                selected < 0 ? 0 : selected, true);
}

// Appends " *" to the texts of controls whose value the machine-wide store imposed, and shows the
// explaining note if at least one was marked. The mark is added to the current text, so a second
// call on the same controls would add a second one.
void GPrefsDialog::MarkGlobalSettings()
{
    if (!mPrefs)
        return;
    const GPreferences& p = *mPrefs;
    // The override flag is false where the machine-wide store imposed the value.
    const struct
    {
        // True leaves the controls of the row unmarked.
        bool userOwn;
        // The controls whose text takes the mark. Both radio buttons of a pair are listed, as they
        // show one preference. For lists and paths it is a label or a separate mark control, so
        // the star never becomes part of a path shown.
        std::vector<int> controls;
    } rows[] = {
        {p.mAllowAutomaticCurveFitOverride, {kAllowAutomaticCurveFitID}},
        {p.mAutomaticNewFileEnabledOverride, {kAutomaticNewFileID}},
        {p.mAutomaticOpenedFileEnabledOverride, {kAutomaticOpenedFileID}},
        {p.mAutoSaveEnabledOverride, {kAutoSaveID}},
        {p.mDefaultFitPrecisionDecimalOverride, {kDecimalPlacesID, kSignificantFiguresID}},
        {p.mLargeTextOverride, {kLargeTextID}},
        {p.mGraphRainbowAsStripOverride, {kGraphRainbowAsStripID}},
        {p.mLargeToolbarsOverride, {kLargeToolbarsID}},
        {p.mToolbarLabelsOverride, {kToolbarLabelsID}},
        {p.mColorFamilySameOverride, {kColorFamilySameID, kColorPerDataSetID}},
        {p.mEnableMDLiveReadoutsOverride, {kMDLiveReadoutsID}},
        {p.mMoveTableSelectionDownOverride, {kMoveDownID, kMoveRightID}},
        {p.mNewDataSetTemplateOverride, {kNewDataSetTemplateID}},
        {p.mAutomaticallyStoreRunsOverride, {kAutomaticallyStoreRunsID}},
        {p.mShowMostRecentFilesOverride, {kShowMostRecentFilesID}},
        {p.mStartupFileOverride, {kStartupFileID}},
        {p.mStartupFileForFileNewOverride, {kStartupFileForFileNewID}},
        {p.mStartupFileReadOnlyOverride, {kStartupFileReadOnlyID}},
        {p.mThickGraphLinesOverride, {kThickGraphLinesID}},
        {p.mUndoLevelsOverride, {kUndoLevelsLabelID}},
        {p.mDefaultFitPrecisionOverride, {kFitPrecisionLabelID}},
        {p.mStartupFileRefOverride, {kStartupFileMarkID}},
        {p.mDefaultFolderRefOverride, {kDefaultFolderMarkID}},
    };
    bool marked = false;
    for (const auto& row : rows)
    {
        if (row.userOwn)
            continue;
        for (const int id : row.controls)
        {
            // A control whose text can't be read is passed over and does not count as marked, so
            // the note can't appear on its account.
            std::wstring text;
            if (!GDialogs::OSGetControlText(mPlatformDialog, id, &text))
                continue;
            GDialogs::OSSetControlText(mPlatformDialog, id, text + L" *");
            marked = true;
        }
    }
    GDialogs::OSShowControl(mPlatformDialog, kOverriddenNoteID, marked);
}

// Lets the user pick a startup file, starting in the default folder of the preferences. The choice
// is shown and held in mStartupFile until OnOK; cancelling returns false and leaves an earlier
// choice in place.
bool GPrefsDialog::OnBrowseStartupFile()
{
    if (!mPrefs)
        return false;
    // The selection works on a copy, so a cancelled dialog can't alter the pending choice.
    GFileRef chosen = mStartupFile;
    if (!GFileRef::OSUserSelectFile(mPrefs->GetDefaultFolderRef().GetFolderPath(), &chosen, std::wstring(),
                                    GFileRef::kNativeFileKind))
        return false;
    mStartupFile = chosen;
    mStartupFileChosen = true;
    GDialogs::OSSetControlText(mPlatformDialog, kStartupFilePathID, mStartupFile.GetPath());
    return true;
}

// Works like the browsing for a startup file, but needs no preferences and starts from an empty
// reference each time. The folder reaches the preferences in OnOK.
bool GPrefsDialog::OnBrowseDefaultFolder()
{
    GFileRef chosen;
    if (!chosen.OSUserSelectDirectory())
        return false;
    mDefaultFolder = chosen;
    mDefaultFolderChosen = true;
    GDialogs::OSSetControlText(mPlatformDialog, kDefaultFolderPathID, mDefaultFolder.GetPath());
    return true;
}

void GPrefsDialog::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// Takes the state of the controls into the preferences and returns true, or false without
// preferences. The members change in memory; this method does not itself call WritePreferences.
// The override flags are left alone.
bool GPrefsDialog::OnOK()
{
    if (!mPrefs)
        return false;
    GPreferences& p = *mPrefs;

    p.mAutoSaveEnabled = IsChecked(kAutoSaveID, p.mAutoSaveEnabled);
    p.mLargeText = IsChecked(kLargeTextID, p.mLargeText);
    p.mThickGraphLines = IsChecked(kThickGraphLinesID, p.mThickGraphLines);

    // Without a choice in this showing, mDefaultFolder holds nothing the user picked now, so the
    // stored folder must stay. The startup file below is guarded in the same way.
    if (mDefaultFolderChosen)
        p.mDefaultFolderRef = mDefaultFolder;

    p.mStartupFile = IsChecked(kStartupFileID, p.mStartupFile);
    if (mStartupFileChosen)
        p.mStartupFileRef = mStartupFile;
    p.mStartupFileReadOnly = IsChecked(kStartupFileReadOnlyID, p.mStartupFileReadOnly);
    p.mStartupFileForFileNew = IsChecked(kStartupFileForFileNewID, p.mStartupFileForFileNew);

    p.mAllowAutomaticCurveFit = IsChecked(kAllowAutomaticCurveFitID, p.mAllowAutomaticCurveFit);
    // Must be taken before the precision, because the kind decides what a row of the list means.
    p.mDefaultFitPrecisionDecimal = IsChecked(kDecimalPlacesID, p.mDefaultFitPrecisionDecimal);
    // Without the list, or with nothing selected in it, the precision stays.
    int precisionIndex = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFitPrecisionID, &precisionIndex, true);
    // Undoes the row offset of FillPrecisions: row 3 is 3 decimal places, or 4 significant
    // figures.
    if (precisionIndex >= 0)
        p.mDefaultFitPrecision = p.mDefaultFitPrecisionDecimal ? precisionIndex : precisionIndex + 1;

    p.mAutomaticNewFileEnabled = IsChecked(kAutomaticNewFileID, p.mAutomaticNewFileEnabled);
    p.mAutomaticOpenedFileEnabled = IsChecked(kAutomaticOpenedFileID, p.mAutomaticOpenedFileEnabled);
    p.mMoveTableSelectionDown = IsChecked(kMoveDownID, p.mMoveTableSelectionDown);

    // The toolbars are laid out again once per setting that changed.
    const auto takeToolbarSetting = [this](int controlID, bool& setting)
    {
        // The present setting is the fallback, so a box that yields no state counts as unchanged
        // and sends no message.
        const bool value = IsChecked(controlID, setting);
        if (value == setting)
            return;
        // Stored before the message goes out, so that a receiver that reads the preference finds
        // the new value.
        setting = value;
        GMessenger::SendMessage(Msg::kToolbarLayoutChanged, nullptr);
    };
    takeToolbarSetting(kLargeToolbarsID, p.mLargeToolbars);
    takeToolbarSetting(kToolbarLabelsID, p.mToolbarLabels);

    p.mGraphRainbowAsStrip = IsChecked(kGraphRainbowAsStripID, p.mGraphRainbowAsStrip);
    p.mColorFamilySame = IsChecked(kColorFamilySameID, p.mColorFamilySame);

    const bool showMDReadouts = IsChecked(kMDLiveReadoutsID, p.mEnableMDLiveReadouts);
    if (showMDReadouts != p.mEnableMDLiveReadouts)
    {
        // Set first: a motion detector's column that is told to show or hide
        // its readout finds the preference already in step.
        p.mEnableMDLiveReadouts = showMDReadouts;
        ApplyMotionDetectorReadouts(showMDReadouts);
    }

    p.mShowMostRecentFiles = IsChecked(kShowMostRecentFilesID, p.mShowMostRecentFiles);
    p.mNewDataSetTemplate = IsChecked(kNewDataSetTemplateID, p.mNewDataSetTemplate);
    p.mAutomaticallyStoreRuns = IsChecked(kAutomaticallyStoreRunsID, p.mAutomaticallyStoreRuns);

    // Setting the undo levels empties the undo and redo lists: only a new
    // count may cost the user the history.
    int undoIndex = static_cast<int>(p.mUndoLevels);
    // The index starts as the present count, so a list that gives no selection compares equal and
    // keeps the history.
    GDialogs::OSGetCurSel(mPlatformDialog, kUndoLevelsID, &undoIndex, true);
    if (undoIndex >= 0 && static_cast<unsigned>(undoIndex) != p.mUndoLevels)
        p.SetUndoLevels(static_cast<unsigned>(undoIndex));
    return true;
}

// Shows or hides the live readouts of the columns fed by motion detectors, and of columns
// calculated from them. Without a controller there are no sensors to go through and nothing
// happens.
void GPrefsDialog::ApplyMotionDetectorReadouts(bool show)
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    // The two sensor types are asked for separately and joined, so that one loop serves both.
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, L"MD", 0);
    std::vector<ZIVASensor*> usbSensors;
    controller->GetSensorPtrVector(usbSensors, L"USB_MD", 0);
    sensors.insert(sensors.end(), usbSensors.begin(), usbSensors.end());

    for (const ZIVASensor* sensor : sensors)
    {
        // A sensor without a column, or whose column was deleted, has no
        // readout to change.
        const int columnID = sensor ? sensor->GetPrimaryColumnID() : 0;
        // The cast gives null when the ID no longer leads to an object or leads to one that is not
        // a column.
        auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
        if (columnID == 0 || !column)
            continue;
        column->SetShowLiveReadout(show);

        GDataSet* latest = controller->GetLatestDataSetPtr();
        if (!GUtils::Assert(latest != nullptr, __FILE__, "GPrefsDialog::OnOK", __LINE__))
            return;
        // Columns that depend on the detector's column follow it. Hiding applies to every
        // dependent column found, while showing is limited to those whose GetLiveValueWindow is 1.
        for (const int id : latest->GetColumnIDs(true))
        {
            GColumn* candidate = latest->GetColumn(id);
            if (candidate && candidate->DependsOnColumn(columnID) &&
                (!show || candidate->GetLiveValueWindow() == 1))
                candidate->SetShowLiveReadout(show);
        }
    }
}

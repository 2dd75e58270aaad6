// The application preferences dialog: fills its controls from the
// preferences, marks the values a machine-wide setting imposes, and copies
// the controls back when the user confirms. Every control is optional: the
// window may hold any subset of them, and a preference without its control
// keeps its value.
#pragma once

#include "GFileRef.h"
#include "GXPlatformDlg.h"

#include <vector>

class GPreferences;

class GPrefsDialog : public GXPlatformDlg
{
public:
    enum : int
    {
        // Every control, and the reduced layout this program shows.
        kFullTemplateID = 3065,
        kTemplateID = 3066,
        kHelpTopic = 19,

        kStartupFileID = 2423,
        kStartupFilePathID = 2425,
        kBrowseStartupFileID = 2404,
        kStartupFileMarkID = 2426,
        kStartupFileReadOnlyID = 2427,
        kStartupFileForFileNewID = 2424,
        kDefaultFolderPathID = 2409,
        kBrowseDefaultFolderID = 2405,
        kDefaultFolderMarkID = 2410,
        kAllowAutomaticCurveFitID = 2399,
        kFitPrecisionLabelID = 2431,
        kFitPrecisionID = 2411,
        kDecimalPlacesID = 2408,
        kSignificantFiguresID = 2422,
        kLargeTextID = 2416,
        kThickGraphLinesID = 2428,
        kGraphRainbowAsStripID = 2420,
        kLargeToolbarsID = 2417,
        kToolbarLabelsID = 2429,
        kColorFamilySameID = 2406,
        kColorPerDataSetID = 2418,
        kAutomaticNewFileID = 2401,
        kAutomaticOpenedFileID = 2402,
        kMDLiveReadoutsID = 2412,
        kShowMostRecentFilesID = 2421,
        kNewDataSetTemplateID = 2407,
        kAutoSaveID = 2403,
        kAutomaticallyStoreRunsID = 2400,
        kUndoLevelsLabelID = 2781,
        kUndoLevelsID = 2430,
        kMoveDownID = 2413,
        kMoveRightID = 2414,
        kOverriddenNoteID = 2419,
        kHelpID = 2153
    };

    GPrefsDialog() = default;
    ~GPrefsDialog() override = default;

    // The preferences are borrowed for the run.
    void Initialize(GXPlatformWindow* window, GPreferences* prefs);

    // The startup-file box was clicked: its path, options and Browse follow it.
    void UpdateStartupFileControls();
    // The automatic curve-fit box was clicked: the precision controls follow it.
    void UpdateCurveFitControls();
    // The precision list as decimal places (from 0) or significant figures
    // (from 1), the stored precision selected.
    void FillDecimalPlacesPrecisions();
    void FillSignificantFiguresPrecisions();
    // The choosers; true when the user chose. The choice reaches the
    // preferences only on OK.
    bool OnBrowseStartupFile();
    bool OnBrowseDefaultFolder();
    void OnHelp() override;
    bool OnOK() override;

    // The radio groups, which the window keeps exclusive through
    // GDialogs::SetRadioGroup.
    const std::vector<int>& GetPrecisionKindGroup() const { return mPrecisionKindGroup; }
    const std::vector<int>& GetTableMoveGroup() const { return mTableMoveGroup; }
    const std::vector<int>& GetColorGroup() const { return mColorGroup; }

private:
    // " *" after the text of each control whose value the machine imposes;
    // the note shows when there is at least one.
    void MarkGlobalSettings();
    void FillPrecisions(bool decimal);
    // The check state, or the value given when the control is missing.
    bool IsChecked(int controlID, bool value) const;
    // The live readouts of the motion detectors' columns, and of the
    // columns of the "Latest" data set calculated from them, follow the
    // switch.
    static void ApplyMotionDetectorReadouts(bool show);

    GPreferences* mPrefs = nullptr;
    GFileRef mStartupFile;
    bool mStartupFileChosen = false;
    GFileRef mDefaultFolder;
    bool mDefaultFolderChosen = false;
    std::vector<int> mPrecisionKindGroup{kDecimalPlacesID, kSignificantFiguresID};
    std::vector<int> mTableMoveGroup{kMoveDownID, kMoveRightID};
    std::vector<int> mColorGroup{kColorFamilySameID, kColorPerDataSetID};
};

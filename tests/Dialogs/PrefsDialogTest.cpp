// The application preferences dialog: its logic driven through the bridge on
// windows built from the full (3065) and the reduced (3066) templates, and
// the real window opened from File > Preferences.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "PlainDialog.h"
#include "TestFolder.h"

#include "CWinDialogTemplate.h"
#include "CWinFileDialogs.h"
#include "CWinHelpViewer.h"
#include "CWinPrefsDlg.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GHelp.h"
#include "GPreferences.h"
#include "GPrefsDialog.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "Registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::wstring>;

// A missing control and a control that is not a button both come back as null. Tests that click
// the result directly therefore need an id that the opened template really contains.
QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(dialog, id));
}

// A missing button records a failure as well as reading as unchecked, so an EXPECT_FALSE on the
// result cannot pass just because the control is absent.
bool Checked(QWidget* dialog, int id)
{
    QAbstractButton* button = Button(dialog, id);
    EXPECT_NE(button, nullptr) << id;
    return button && button->isChecked();
}

// Like Checked, this fails the test for a missing control instead of letting it pass as disabled.
bool Enabled(QWidget* dialog, int id)
{
    QWidget* control = CWinDialogTemplate::FindControl(dialog, id);
    EXPECT_NE(control, nullptr) << id;
    return control && control->isEnabled();
}

// Visibility is asked relative to the dialog, so the answer is right even for a window that was
// never put on screen. Unlike Enabled, a missing control quietly counts as not shown, because the
// reduced layout lacks some of them.
bool Shown(QWidget* dialog, int id)
{
    QWidget* control = CWinDialogTemplate::FindControl(dialog, id);
    return control && control->isVisibleTo(dialog);
}

std::wstring ControlText(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(dialog, id, &text);
    return text;
}

QComboBox* Combo(QWidget* dialog, int id)
{
    return qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(dialog, id));
}

// Without a combo box of that id the list is empty, so a comparison with the expected texts fails
// instead of crashing.
Strings Items(QWidget* dialog, int id)
{
    Strings items;
    if (QComboBox* combo = Combo(dialog, id))
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdWString());
    return items;
}

// Both ends are included. The keys are turned into indices and every entry between them is taken,
// so this relies on the run being contiguous and in order in the string table.
Strings StringTableRun(const wchar_t* first, const wchar_t* last)
{
    Strings texts;
    for (unsigned i = GTextUtils::GetStringIndexByKey(first); i <= GTextUtils::GetStringIndexByKey(last); ++i)
        texts.push_back(GTextUtils::GetStringByIndex(i));
    return texts;
}

// Every preference the dialog edits, as the store would keep it.
std::wstring Stored(GPreferences& prefs)
{
    // The values are read back from the registry below, so the preferences in memory must be
    // written first. Calling this therefore also saves them.
    prefs.WritePreferences();
    std::wstring all;
    // The key names are walked by index until the first empty name, which marks the end.
    for (unsigned i = 0; !GPreferences::GetKeyName(i).empty(); ++i)
    {
        const std::wstring key = GPreferences::GetKeyName(i);
        all += key + L"=" +
               Registry::ReadString(Registry::kCurrentUser,
                                    GApplicationBrain::OSGetRegistryRoot() + L"Application", key) +
               L"\n";
    }
    return all;
}

// The brain, recording the messages sent to it.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // The message is noted before it is passed on, so messages sent while the brain handles it are
    // listed after it. The real handling still takes place.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        return GApplicationBrain::Message(message, data);
    }
    // Counts since the list was last cleared; tests clear mMessages just before the step they
    // measure.
    int Count(int message) const
    {
        return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), message));
    }
    std::vector<int> mMessages;
};

class PrefsDialog : public BrainFixture
{
protected:
    // Assigned while this base is constructed, so derived fixtures can already use mBrain in their
    // own constructors.
    PrefsDialog() { mBrain = &MakeBrainOf<RecordingBrain>(); }
    ~PrefsDialog() override
    {
        // The answerers installed by the tests capture local variables by reference. Those are
        // gone when the fixture is destroyed, so the answerer must not outlive the test.
        CWinFileDialogs::SetAnswerer({});
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        // No event loop runs between tests, so objects waiting for deferred deletion, such as a
        // closed window, are deleted here and not during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    GPreferences& Prefs() { return *mBrain->GetPreferences(); }

    // A window of the template with the logic initialised on it.
    std::unique_ptr<PlainDialog> Open(int templateID)
    {
        // One mLogic serves every window, and each call initialises it again. Calls such as OnOK
        // are meant for the window opened last, which the caller must keep alive while using the
        // logic.
        auto window = std::make_unique<PlainDialog>(templateID, nullptr, true);
        mLogic.Initialize(window.get(), &Prefs());
        return window;
    }

    // Gives the undo list a step.
    void RecordUndoStep()
    {
        // The ASSERT leaves this helper but not the calling test. It guards against later checks
        // for an emptied list passing because nothing was ever recorded.
        mBrain->RecordComboUndo(L"Step", false, false);
        ASSERT_FALSE(mBrain->GetUndoStack().empty());
    }

    RecordingBrain* mBrain = nullptr;
    GPrefsDialog mLogic;
};

// --- Filling the controls ---

TEST_F(PrefsDialog, PrecisionListsFollowTheKindAndOKStoresTheIndexOrIndexPlusOne)
{
    // Three significant figures: that list starts at 1, so the value 3 is found at index 2.
    Prefs().mDefaultFitPrecisionDecimal = false;
    Prefs().mDefaultFitPrecision = 3;
    auto window = Open(GPrefsDialog::kFullTemplateID);
    const Strings figures = StringTableRun(L"ZUZI_1", L"ZUZI_MAX_PRECISION");
    // The decimal places list is the same run with a zero entry in front, so there the index
    // equals the value.
    Strings places = figures;
    places.insert(places.begin(), GTextUtils::GetStringByKey(L"ZUZI_0"));

    EXPECT_EQ(Items(window.get(), 2411), figures);
    EXPECT_EQ(Combo(window.get(), 2411)->currentIndex(), 2);
    EXPECT_TRUE(Checked(window.get(), 2422));
    EXPECT_FALSE(Checked(window.get(), 2408));

    // Switching the kind keeps the value and not the index: 3 moves from index 2 to index 3, and
    // the radio buttons follow.
    mLogic.FillDecimalPlacesPrecisions();
    EXPECT_EQ(Items(window.get(), 2411), places);
    EXPECT_EQ(Combo(window.get(), 2411)->currentIndex(), 3);
    EXPECT_TRUE(Checked(window.get(), 2408));
    EXPECT_FALSE(Checked(window.get(), 2422));

    // In the decimal places list index 5 is stored as 5. Below, the same index in the significant
    // figures list is stored as 6.
    Combo(window.get(), 2411)->setCurrentIndex(5);
    ASSERT_TRUE(mLogic.OnOK());
    EXPECT_TRUE(Prefs().mDefaultFitPrecisionDecimal);
    EXPECT_EQ(Prefs().mDefaultFitPrecision, 5);

    // The 5 just stored appears at index 4, since this list begins at 1.
    mLogic.FillSignificantFiguresPrecisions();
    EXPECT_EQ(Combo(window.get(), 2411)->currentIndex(), 4);
    Combo(window.get(), 2411)->setCurrentIndex(5);
    ASSERT_TRUE(mLogic.OnOK());
    EXPECT_FALSE(Prefs().mDefaultFitPrecisionDecimal);
    EXPECT_EQ(Prefs().mDefaultFitPrecision, 6);

    // A precision below the list's start selects its first entry.
    for (const bool decimal : {true, false})
    {
        Prefs().mDefaultFitPrecisionDecimal = decimal;
        // The lists start at 0 and at 1, so -2 and 0 are each below the first entry of their own
        // list.
        Prefs().mDefaultFitPrecision = decimal ? -2 : 0;
        auto again = Open(GPrefsDialog::kFullTemplateID);
        EXPECT_EQ(Combo(again.get(), 2411)->currentIndex(), 0) << decimal;
    }
}

TEST_F(PrefsDialog, UndoLevelsSelectNoneOrThemselves)
{
    // With the none entry at index 0, each level count from 0 to 4 is also its own index.
    const Strings expected{GTextUtils::GetStringByKey(L"ZUZI_NONE"), L"1", L"2", L"3", L"4"};
    for (unsigned levels = 0; levels <= 4; ++levels)
    {
        Prefs().mUndoLevels = levels;
        auto window = Open(GPrefsDialog::kFullTemplateID);
        EXPECT_EQ(Items(window.get(), 2430), expected);
        EXPECT_EQ(Combo(window.get(), 2430)->currentIndex(), static_cast<int>(levels));
    }

    // The none entry stores 0 and, a new count, empties the undo list.
    Prefs().mUndoLevels = 4;
    // A step has to exist before the dialog is confirmed, or the final check for an empty undo
    // list would prove nothing.
    RecordUndoStep();
    auto window = Open(GPrefsDialog::kFullTemplateID);
    Combo(window.get(), 2430)->setCurrentIndex(0);
    ASSERT_TRUE(mLogic.OnOK());
    EXPECT_EQ(Prefs().mUndoLevels, 0u);
    EXPECT_TRUE(mBrain->GetUndoStack().empty());
}

// Both layouts, confirmed untouched, leave every preference as it was and
// keep the undo history (SetUndoLevels empties it).
TEST_F(PrefsDialog, ConfirmedUntouchedChangesNothingAndKeepsTheUndoHistory)
{
    // Values away from every default, so that one read from the wrong
    // control shows.
    GPreferences& p = Prefs();
    p.mDefaultFitPrecisionDecimal = true;
    p.mDefaultFitPrecision = 7;
    p.mUndoLevels = 2;
    p.mLargeText = true;
    p.mStartupFile = true;
    p.mStartupFileReadOnly = false;
    p.mAutoSaveEnabled = false;
    p.mEnableMDLiveReadouts = true;
    p.mMoveTableSelectionDown = true;
    p.mColorFamilySame = false;
    p.mToolbarLabels = true;
    p.mLargeToolbars = false;
    for (const int templateID : {GPrefsDialog::kTemplateID, GPrefsDialog::kFullTemplateID})
    {
        SCOPED_TRACE(templateID);
        // Each layout gets a fresh step, and the size is taken afterwards, so the comparison after
        // OK always starts from a list with something to lose.
        RecordUndoStep();
        const std::size_t steps = mBrain->GetUndoStack().size();
        // Taken before the window opens. Stored also writes the preferences, so both snapshots
        // compare saved values with saved values.
        const std::wstring before = Stored(p);
        auto window = Open(templateID);
        // Opening the window may send messages too; from here on the count covers OnOK alone.
        mBrain->mMessages.clear();
        ASSERT_TRUE(mLogic.OnOK());
        EXPECT_EQ(Stored(p), before);
        // The reduced layout has no precision list (2411), so the 7 must survive without a control
        // to read it from.
        EXPECT_EQ(p.mDefaultFitPrecision, 7);
        EXPECT_EQ(mBrain->GetUndoStack().size(), steps);
        EXPECT_EQ(mBrain->Count(187), 0);
    }

    // A precision the list does not offer is not replaced by nothing.
    p.mDefaultFitPrecision = 15;
    auto window = Open(GPrefsDialog::kFullTemplateID);
    ASSERT_TRUE(mLogic.OnOK());
    EXPECT_EQ(p.mDefaultFitPrecision, 15);
}

TEST_F(PrefsDialog, MachineWideValuesMarkTheirControlsAndShowTheNote)
{
    // None imposed: nothing marked, the note hidden.
    {
        // The block destroys this window before the preferences are read again and the logic is
        // moved to another one.
        auto window = Open(GPrefsDialog::kFullTemplateID);
        EXPECT_FALSE(Shown(window.get(), 2419));
        EXPECT_EQ(ControlText(window.get(), 2416), L"Display &Larger Text on Screen");
    }
    // One from the machine-wide store.
    // The machine-wide store is read only to the program: written as an
    // administrator would.
    std::wstring section = GApplicationBrain::OSGetRegistryRoot() + L"Application";
    // The registry root is written with backslashes, while the section names in the hive file use
    // forward slashes.
    std::replace(section.begin(), section.end(), L'\\', L'/');
    TestFolder::WriteBytes(std::filesystem::path(Registry::GetHiveFile(Registry::kLocalMachine)),
                           "[" + GTextUtils::ConvertWideToNarrow(section) + "]\nLargeText=1\n");
    // The preferences were loaded before the file was written, so they must be read again to pick
    // up the value and its flag.
    Prefs().ReadPreferences();
    // False means that the user may not override the value, that is, the machine-wide store
    // imposes it. Clearing a flag is therefore what marks a control.
    ASSERT_FALSE(Prefs().mLargeTextOverride);
    for (const int templateID : {GPrefsDialog::kTemplateID, GPrefsDialog::kFullTemplateID})
    {
        auto window = Open(templateID);
        // The mark is a space and an asterisk added to the control's own text. The trace lines
        // control just below is not imposed and keeps its plain text.
        EXPECT_EQ(ControlText(window.get(), 2416), L"Display &Larger Text on Screen *") << templateID;
        EXPECT_EQ(ControlText(window.get(), 2428), L"Thic&k Graph Trace Lines") << templateID;
        EXPECT_TRUE(Shown(window.get(), 2419)) << templateID;
        // The imposed LargeText=1 also takes effect as a value, so the box is checked.
        EXPECT_TRUE(Checked(window.get(), 2416));
    }

    // Every flag: each listed control is marked once.
    GPreferences& p = Prefs();
    // The flags are cleared by hand here, so every mark can be tested without writing each value
    // to the machine-wide store. The values themselves stay as they are.
    for (bool* flag : {&p.mAllowAutomaticCurveFitOverride,
                       &p.mAutomaticNewFileEnabledOverride,
                       &p.mAutomaticOpenedFileEnabledOverride,
                       &p.mAutoSaveEnabledOverride,
                       &p.mDefaultFitPrecisionDecimalOverride,
                       &p.mLargeTextOverride,
                       &p.mGraphRainbowAsStripOverride,
                       &p.mLargeToolbarsOverride,
                       &p.mToolbarLabelsOverride,
                       &p.mColorFamilySameOverride,
                       &p.mEnableMDLiveReadoutsOverride,
                       &p.mMoveTableSelectionDownOverride,
                       &p.mNewDataSetTemplateOverride,
                       &p.mAutomaticallyStoreRunsOverride,
                       &p.mShowMostRecentFilesOverride,
                       &p.mStartupFileOverride,
                       &p.mStartupFileForFileNewOverride,
                       &p.mStartupFileReadOnlyOverride,
                       &p.mThickGraphLinesOverride,
                       &p.mUndoLevelsOverride,
                       &p.mDefaultFitPrecisionOverride,
                       &p.mStartupFileRefOverride,
                       &p.mDefaultFolderRefOverride})
        *flag = false;
    auto window = Open(GPrefsDialog::kFullTemplateID);
    // There are 23 flags but 26 controls: the radio pairs 2408/2422, 2406/2418 and 2413/2414 share
    // one flag each, and both buttons of a pair are marked.
    for (const int id : {2399, 2401, 2402, 2403, 2408, 2422, 2416, 2420, 2417, 2429, 2406, 2418, 2412,
                         2413, 2414, 2407, 2400, 2421, 2423, 2424, 2427, 2428, 2781, 2431, 2426, 2410})
    {
        // The length is tested before the substr, because size() - 2 would wrap around for a text
        // shorter than two characters.
        const std::wstring text = ControlText(window.get(), id);
        EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == L" *") << id;
        EXPECT_EQ(text.find(L" * *"), std::wstring::npos) << id;
    }
    // Being hidden does not exempt a control: 2429 got its mark in the loop above although it is
    // not shown.
    EXPECT_FALSE(Shown(window.get(), 2429)) << "the toolbar text box stays hidden";

    // Only the folder's mark imposed, and the reduced layout has no mark
    // control for it: nothing is marked, so the note stays hidden.
    for (bool* flag : {&p.mAllowAutomaticCurveFitOverride,
                       &p.mAutomaticNewFileEnabledOverride,
                       &p.mAutomaticOpenedFileEnabledOverride,
                       &p.mAutoSaveEnabledOverride,
                       &p.mDefaultFitPrecisionDecimalOverride,
                       &p.mLargeTextOverride,
                       &p.mGraphRainbowAsStripOverride,
                       &p.mLargeToolbarsOverride,
                       &p.mToolbarLabelsOverride,
                       &p.mColorFamilySameOverride,
                       &p.mEnableMDLiveReadoutsOverride,
                       &p.mMoveTableSelectionDownOverride,
                       &p.mNewDataSetTemplateOverride,
                       &p.mAutomaticallyStoreRunsOverride,
                       &p.mShowMostRecentFilesOverride,
                       &p.mStartupFileOverride,
                       &p.mStartupFileForFileNewOverride,
                       &p.mStartupFileReadOnlyOverride,
                       &p.mThickGraphLinesOverride,
                       &p.mUndoLevelsOverride,
                       &p.mDefaultFitPrecisionOverride,
                       &p.mStartupFileRefOverride})
        *flag = true;
    // mDefaultFolderRefOverride is missing from the list just set to true, so it is still false
    // from the earlier loop and is the one value imposed here.
    auto reduced = Open(GPrefsDialog::kTemplateID);
    EXPECT_FALSE(Shown(reduced.get(), 2419));
}

TEST_F(PrefsDialog, StartupFileCurveFitAndSensorSetupEnableTheirControls)
{
    // Both switches start off, so the controls that depend on them must come up disabled.
    Prefs().mStartupFile = false;
    Prefs().mAllowAutomaticCurveFit = false;
    auto window = Open(GPrefsDialog::kFullTemplateID);
    const std::vector<int> startup{2425, 2427, 2424, 2404, 2426};
    const std::vector<int> fit{2411, 2408, 2422};
    for (const int id : startup)
        EXPECT_FALSE(Enabled(window.get(), id)) << id;
    for (const int id : fit)
        EXPECT_FALSE(Enabled(window.get(), id)) << id;
    // The new-file update is available until sensor set-up is made manual at the end of this test,
    // which shows that the mode disables it.
    EXPECT_TRUE(Enabled(window.get(), 2401));

    // The box is set directly and the update called by hand, as a click would do. Real clicks are
    // covered by TheFullLayoutsClicksReachTheLogic.
    GDialogs::OSSetButtonChecked(window.get(), 2423, true);
    mLogic.UpdateStartupFileControls();
    for (const int id : startup)
        EXPECT_TRUE(Enabled(window.get(), id)) << id;
    // The two groups are independent: turning the startup file on must not enable the curve fit
    // controls.
    for (const int id : fit)
        EXPECT_FALSE(Enabled(window.get(), id)) << "the fit controls stay " << id;
    GDialogs::OSSetButtonChecked(window.get(), 2399, true);
    mLogic.UpdateCurveFitControls();
    for (const int id : fit)
        EXPECT_TRUE(Enabled(window.get(), id)) << id;

    // Manual sensor set-up: the new-file update does not apply.
    mBrain->SetSensorSetupMode(1);
    // A new window is opened after the mode changes, because the state is checked as Initialize
    // leaves it.
    auto manual = Open(GPrefsDialog::kFullTemplateID);
    EXPECT_FALSE(Enabled(manual.get(), 2401));
    EXPECT_TRUE(Enabled(manual.get(), 2402));
}

// --- Choosers, Help and Cancel ---

TEST_F(PrefsDialog, ChoosersShowTheirChoiceWhichOnlyOKStores)
{
    TestFolder folder;
    const std::wstring startup = folder.Wide("Start.tvrk");
    TestFolder::WriteBytes(folder.Path() / "Start.tvrk", "x");
    const std::wstring chosenFolder = folder.Wide("Labs");
    std::filesystem::create_directories(folder.Path() / "Labs");
    // Gives the default folder a known place inside the test's own folder, from which the startup
    // file chooser is expected to start.
    Prefs().mDefaultFolderRef.InitFromPath(folder.Wide(""), 0);
    const std::wstring oldStartup = Prefs().GetStartupFileRef().GetPath();
    const std::wstring oldFolder = Prefs().GetDefaultFolderRef().GetPath();

    // The answerer captures this by reference, so setting it to true later turns the same answerer
    // from cancelling into choosing.
    bool answer = false;
    std::vector<CWinFileDialogs::Request> requests;
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            // The path is filled in even when the answer is false. A cancelled chooser must
            // therefore be recognised by its return value and not by an empty path.
            requests.push_back(request);
            *chosen = request.kind == CWinFileDialogs::Kind::Folder ? chosenFolder : startup;
            return answer;
        });

    // Cancelled choosers change nothing, OK included.
    auto window = Open(GPrefsDialog::kFullTemplateID);
    EXPECT_FALSE(mLogic.OnBrowseStartupFile());
    EXPECT_FALSE(mLogic.OnBrowseDefaultFolder());
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].initialFolder, Prefs().GetDefaultFolderRef().GetFolderPath());
    EXPECT_EQ(ControlText(window.get(), 2425), oldStartup);
    EXPECT_EQ(ControlText(window.get(), 2409), oldFolder);
    // OK after the cancelled choosers must store the old paths again. The window and the logic are
    // then used for the second round.
    ASSERT_TRUE(mLogic.OnOK());
    EXPECT_EQ(Prefs().GetStartupFileRef().GetPath(), oldStartup);
    EXPECT_EQ(Prefs().GetDefaultFolderRef().GetPath(), oldFolder);

    // Chosen: shown at once, stored on OK only.
    answer = true;
    EXPECT_TRUE(mLogic.OnBrowseStartupFile());
    EXPECT_TRUE(mLogic.OnBrowseDefaultFolder());
    EXPECT_EQ(ControlText(window.get(), 2425), startup);
    // A chosen folder gets a trailing slash, in the control as well as in the stored preference.
    EXPECT_EQ(ControlText(window.get(), 2409), chosenFolder + L"/");
    // The control already shows the new path while the preference still holds the old one, which
    // is what lets Cancel discard a choice.
    EXPECT_EQ(Prefs().GetStartupFileRef().GetPath(), oldStartup);
    ASSERT_TRUE(mLogic.OnOK());
    EXPECT_EQ(Prefs().GetStartupFileRef().GetPath(), startup);
    EXPECT_EQ(Prefs().GetDefaultFolderRef().GetPath(), chosenFolder + L"/");
}

// --- Toolbars and motion detectors ---

TEST_F(PrefsDialog, EachToolbarChangeSends187Once)
{
    struct Case
    {
        bool large, labels;
        int messages;
    };
    // Every case starts from large toolbars without labels. {false, true} differs in both settings
    // and expects two messages, {true, false} differs in neither and expects none.
    for (const Case& c :
         {Case{true, false, 0}, Case{false, false, 1}, Case{true, true, 1}, Case{false, true, 2}})
    {
        Prefs().mLargeToolbars = true;
        Prefs().mToolbarLabels = false;
        auto window = Open(GPrefsDialog::kFullTemplateID);
        GDialogs::OSSetButtonChecked(window.get(), 2417, c.large);
        GDialogs::OSSetButtonChecked(window.get(), 2429, c.labels);
        // Cleared after the window is set up, so the count holds what OnOK sends.
        mBrain->mMessages.clear();
        ASSERT_TRUE(mLogic.OnOK());
        EXPECT_EQ(mBrain->Count(187), c.messages) << c.large << c.labels;
        EXPECT_EQ(Prefs().mLargeToolbars, c.large);
        EXPECT_EQ(Prefs().mToolbarLabels, c.labels);
    }
}

// Builds a latest data set with two detector columns, one column of another sensor and two
// calculated columns, then a controller whose sensors refer to the measured columns by ID. The
// test confirms the dialog and looks at each column's live readout flag.
class PrefsMotionDetectors : public PrefsDialog
{
protected:
    PrefsMotionDetectors()
    {
        GDataWorld* world = mBrain->GetDataWorld();
        mLatest = world->CreateDataSet(L"Latest");
        mLatest->SetLatest(true);
        mPosition = mLatest->CreateColumn(L"Position");
        mUSBPosition = mLatest->CreateColumn(L"Distance");
        mOther = mLatest->CreateColumn(L"Temperature");
        mDoubled = Calculated(L"Double", L"\"Position\"*2");
        // The smoothing term is multiplied by 0 and adds nothing to the value, but it gives the
        // column a live value window other than 1, which the test checks before relying on it.
        mSmoothed = Calculated(L"Smooth", L"\"Position\"+0*smoothAve(\"Position\")");
        GColumn* gone = mLatest->CreateColumn(L"Gone");
        // The ID must be read before the column is deleted, because the pointer is not valid
        // afterwards.
        const int goneID = gone->GetID();
        mLatest->DeleteDataObject(L"Gone");
        // Confirms that the ID no longer leads to an object, so the last sensor below really
        // refers to a missing column.
        EXPECT_EQ(GStdObject::GetObjectPtrFromID(goneID), nullptr);

        mController.AddSensor(1, 0, L"MD", {mPosition->GetID()});
        // USB_MD counts as a motion detector just as MD does, while Temp does not; the test
        // expects the first two columns to be switched and the third left alone.
        mController.AddSensor(1, 1, L"USB_MD", {mUSBPosition->GetID()});
        mController.AddSensor(1, 2, L"Temp", {mOther->GetID()});
        // A detector without a column, and one whose column was deleted.
        mController.AddSensor(2, 0, L"MD", {});
        mController.AddSensor(2, 1, L"MD", {goneID});
    }

    // Column and source refer to each other by ID: the source is told its output column and the
    // column its data source. The source is handed to the source server and is not deleted here.
    GColumn* Calculated(const std::wstring& name, const std::wstring& equation)
    {
        GColumn* column = mLatest->CreateColumn(name);
        auto* source = new GCalcColumnSource(mBrain->GetSourceServer());
        mBrain->GetSourceServer()->AddSource(source);
        source->SetEquation(equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        return column;
    }

    // Opens a new window each time, so the box starts from the stored preference. Calling it with
    // the value already stored is the unchanged case.
    void Confirm(bool show)
    {
        auto window = Open(GPrefsDialog::kFullTemplateID);
        GDialogs::OSSetButtonChecked(window.get(), 2412, show);
        ASSERT_TRUE(mLogic.OnOK());
        EXPECT_EQ(Prefs().mEnableMDLiveReadouts, show);
    }

    // Declared before mScopedController, which holds its address, so it is constructed first and
    // destroyed last.
    TestDUDBrain mController;
    ScopedDUDBrain mScopedController{&mController};
    GDataSet* mLatest = nullptr;
    GColumn* mPosition = nullptr;
    GColumn* mUSBPosition = nullptr;
    GColumn* mOther = nullptr;
    GColumn* mDoubled = nullptr;
    GColumn* mSmoothed = nullptr;
};

TEST_F(PrefsMotionDetectors, TheSwitchHidesAndShowsTheDetectorsReadoutsAndThoseCalculatedFromThem)
{
    // Preconditions: the doubled column can show a live value, with a window of 1, and the
    // smoothed one cannot. The different results after switching on rest on this.
    ASSERT_EQ(mDoubled->GetLiveValueWindow(), 1);
    ASSERT_NE(mSmoothed->GetLiveValueWindow(), 1);
    // The preference starts on, so that the first Confirm(false) is a real change.
    Prefs().mEnableMDLiveReadouts = true;
    for (GColumn* column : {mPosition, mUSBPosition, mOther, mDoubled, mSmoothed})
        column->SetShowLiveReadout(true);

    Confirm(false);
    for (GColumn* column : {mPosition, mUSBPosition, mDoubled, mSmoothed})
        EXPECT_FALSE(column->GetShowLiveReadout()) << GTextUtils::ConvertWideToNarrow(column->GetName());
    // Hiding reaches the detectors' own columns and those calculated from them, whether or not
    // they can show a live value.
    EXPECT_TRUE(mOther->GetShowLiveReadout()) << "not a motion detector's";

    // On: only the columns that can show a live value.
    Confirm(true);
    for (GColumn* column : {mPosition, mUSBPosition, mDoubled})
        EXPECT_TRUE(column->GetShowLiveReadout()) << GTextUtils::ConvertWideToNarrow(column->GetName());
    EXPECT_FALSE(mSmoothed->GetShowLiveReadout());

    // Unchanged, nothing is touched.
    mDoubled->SetShowLiveReadout(false);
    Confirm(true);
    EXPECT_FALSE(mDoubled->GetShowLiveReadout());
}

// --- Help and the real window ---

class PrefsWindow : public PrefsDialog
{
protected:
    ScopedUserInterface mUserInterface{true};
    // Declared before mOpener, whose function appends to it, so the list is still there for as
    // long as that function is installed.
    std::vector<std::wstring> mOpened;
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};

    // The action is registered before the menu command is sent, because the command does not
    // return until the modal dialog closes. The action must therefore end by pressing OK or
    // Cancel.
    void OpenFromMenu(std::function<void(QWidget*)> action)
    {
        bool shown = false;
        WhenModalShows(
            [&](QWidget* modal)
            {
                shown = true;
                action(modal);
            });
        mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"Pref"), -1);
        // Catches a command that opened no dialog; the checks inside the action would then never
        // have run.
        EXPECT_TRUE(shown);
    }

    // Reads the user's store directly and not through GPreferences, which shows that OK has saved
    // the value as well as changed it in memory.
    std::wstring StoredUserValue(const std::wstring& name)
    {
        return Registry::ReadString(Registry::kCurrentUser,
                                    GApplicationBrain::OSGetRegistryRoot() + L"Application", name);
    }
};

TEST_F(PrefsWindow, FilePreferencesOpensItAndOKWritesTheUsersSettings)
{
    // Both settings start off, so one click on each box turns it on.
    Prefs().mLargeText = false;
    Prefs().mEnableMDLiveReadouts = false;
    TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Labs");
    const std::wstring labs = folder.Wide("Labs");
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = labs;
            return true;
        });
    OpenFromMenu(
        [&](QWidget* modal)
        {
            ASSERT_NE(dynamic_cast<CWinPrefsDlg*>(modal), nullptr);
            EXPECT_EQ(modal->windowTitle().toStdWString(), L"Application Preferences");
            for (const int id : {2409, 2405, 2416, 2428, 2412, 2403, 2153, 1, 2})
                EXPECT_TRUE(Shown(modal, id)) << id;
            EXPECT_FALSE(Shown(modal, 2419));
            EXPECT_EQ(CWinDialogTemplate::FindControl(modal, 2411), nullptr) << "the reduced layout";
            EXPECT_EQ(ControlText(modal, 2409), Prefs().GetDefaultFolderRef().GetPath());
            Button(modal, 2416)->click();
            Button(modal, 2412)->click();
            Button(modal, 2405)->click();
            EXPECT_EQ(ControlText(modal, 2409), labs + L"/");
            // Help is pressed while the dialog is still open; what it showed is examined after the
            // dialog has closed.
            Button(modal, 2153)->click();
            QApplication::processEvents();
            // The picture goes beside the directory named by the environment variable, or into the
            // temporary directory when the variable is not set.
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            const QString file = QStringLiteral("preferences.png");
            EXPECT_TRUE(modal->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                         : QDir(bin).filePath("../" + file)));
            Button(modal, 1)->click();
        });
    EXPECT_TRUE(Prefs().mLargeText);
    EXPECT_TRUE(Prefs().mEnableMDLiveReadouts);
    EXPECT_EQ(StoredUserValue(L"LargeText"), L"1");
    EXPECT_EQ(StoredUserValue(L"EnableMDLiveReadouts"), L"1");
    EXPECT_EQ(Prefs().GetDefaultFolderRef().GetPath(), labs + L"/");
    // Storing a new default folder also makes it the working directory of the process.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(labs));
    EXPECT_EQ(mBrain->Count(196), 1);

    // Help showed the preferences' page.
    std::vector<std::wstring> shown = mOpened;
    if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer(); viewer && viewer->isVisible())
        shown.push_back(viewer->GetPagePath());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find(GHelp::GetTopicPageName(19)), std::wstring::npos);
}

TEST_F(PrefsWindow, CancelChangesNothingEvenAfterAChoice)
{
    Prefs().mThickGraphLines = false;
    const std::wstring folder = Prefs().GetDefaultFolderRef().GetPath();
    // Stored writes the preferences itself, so it runs before the message list is cleared and the
    // dialog opens.
    const std::wstring before = Stored(Prefs());
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = L"/tmp";
            return true;
        });
    mBrain->mMessages.clear();
    OpenFromMenu(
        [&](QWidget* modal)
        {
            // Changes a box and a folder first, so Cancel has something to discard.
            Button(modal, 2428)->click();
            Button(modal, 2405)->click();
            Button(modal, 2)->click();
        });
    EXPECT_FALSE(Prefs().mThickGraphLines);
    EXPECT_EQ(Prefs().GetDefaultFolderRef().GetPath(), folder);
    EXPECT_EQ(Stored(Prefs()), before);
    // The test that presses OK expects this message once; Cancel must not send it.
    EXPECT_EQ(mBrain->Count(196), 0);
}

// The full layout through the window: its clicks reach the logic and its
// radio pairs stay exclusive.
TEST_F(PrefsWindow, TheFullLayoutsClicksReachTheLogic)
{
    // Each starting value is the opposite of what the clicks below select, so a click that does
    // not reach the logic shows up after OK.
    Prefs().mStartupFile = false;
    Prefs().mDefaultFitPrecisionDecimal = false;
    Prefs().mDefaultFitPrecision = 3;
    Prefs().mMoveTableSelectionDown = true;
    Prefs().mColorFamilySame = true;
    CWinPrefsDlg window(&Prefs(), GPrefsDialog::kFullTemplateID);
    // The window is not run as a modal dialog here, so its initialisation is called by hand before
    // any control is used.
    window.OnInitDialog();
    QWidget* w = &window;
    EXPECT_FALSE(Enabled(w, 2404));
    Button(w, 2423)->click();
    EXPECT_TRUE(Enabled(w, 2404));
    Button(w, 2408)->click();
    EXPECT_EQ(Items(w, 2411).front(), GTextUtils::GetStringByKey(L"ZUZI_0"));
    EXPECT_TRUE(Checked(w, 2408));
    EXPECT_FALSE(Checked(w, 2422));
    // In each pair the first button is clicked and the second is the one selected at the start, as
    // both preferences were set to true.
    for (const auto& [click, other] : {std::pair{2414, 2413}, std::pair{2418, 2406}})
    {
        Button(w, click)->click();
        EXPECT_TRUE(Checked(w, click));
        EXPECT_FALSE(Checked(w, other));
        Button(w, click)->click();
        EXPECT_TRUE(Checked(w, click)) << "a second click keeps it";
    }
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    const QString file = QStringLiteral("preferences-full.png");
    EXPECT_TRUE(window.grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                 : QDir(bin).filePath("../" + file)));
    window.OnOK();
    EXPECT_TRUE(Prefs().mStartupFile);
    EXPECT_TRUE(Prefs().mDefaultFitPrecisionDecimal);
    // The precision was not touched: the 3 is kept when the kind changes from significant figures
    // to decimal places, although its index moves from 2 to 3.
    EXPECT_EQ(Prefs().mDefaultFitPrecision, 3);
    EXPECT_FALSE(Prefs().mMoveTableSelectionDown);
    EXPECT_FALSE(Prefs().mColorFamilySame);
}
} // namespace

// The preferences: the table's types and defaults, reading and writing
// through the three hives, the migrations and the version reset, recent
// files, derived values, the application folders and the spectrometer
// settings.
#include "CAssertException.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GFontSpec.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "GXColor.h"
#include "ModalDialogs.h"
#include "Registry.h"
#include "ScopedEnvironment.h"
#include "ScopedHives.h"
#include "ScopedLanguage.h"
#include "numpunctNO_COMMAS.h"

#include "AssertionTesting.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The per-user key under which StoreUser() and Stored() work. kSection below names the same key as
// the group header of a hive file, with slashes for backslashes, so the two have to change
// together or the machine-wide and user values no longer meet.
const std::wstring kKey = L"Software\\Halvorn Software\\Dunmar Rozo\\Application";
// Ends with a newline, so a test can append "Name=value\n" lines directly and write the result as
// a whole hive file.
const std::string kSection = "[Software/Halvorn Software/Dunmar Rozo/Application]\n";

// Gives an empty text both for a value stored empty and for one that was never stored. A test that
// has to tell the two apart uses the overload of Registry::ReadString that returns whether the
// value was found, as the test of the older port list does.
std::wstring Stored(const std::wstring& name)
{
    return Registry::ReadString(Registry::kCurrentUser, kKey, name);
}

// ASSERT_TRUE leaves just this helper, not the calling test: after a failed store the test is
// marked as failed but goes on running.
void StoreUser(const std::wstring& name, const std::wstring& text)
{
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser, kKey, name, text));
}

// An empty folder as the system's data folders, and a running brain over
// empty hives: every test starts from a fresh installation.
class PreferencesTest : public ::testing::Test
{
protected:
    // The members already exist when this body runs, so the hives are in place before the brain is
    // made. The data folder has to be set before the brain too, because the brain reads the
    // preferences while it is constructed and the default startup file and folder are derived from
    // XDG_DATA_DIRS.
    PreferencesTest()
    {
        mEnvironment.Set("XDG_DATA_DIRS", mData.Narrow(""));
        mBrain = std::make_unique<GApplicationBrain>(TopLevelObjects(TopLevelObjects::kNone));
    }

    // A file (or, with a trailing "/", a folder) in the test's own folder.
    std::wstring MakeFile(const std::string& name)
    {
        const std::filesystem::path path = mFiles.Path() / name;
        // The last character decides what is made, so the name must not be empty. The trailing "/"
        // stays in the returned path and therefore matches the path of a folder reference in
        // comparisons.
        if (name.back() == '/')
            std::filesystem::create_directories(path);
        else
            TestFolder::WriteBytes(path, "x");
        return mFiles.Wide(name);
    }

    // Composes the expected path by hand, without asking GPreferences, so that it can serve as an
    // independent expectation. It holds for the en-US interface with mData as the data folder; the
    // test that changes either builds its own paths.
    std::wstring AppData() const { return mData.Wide("Halvorn/Dunmar Rozo/en-US/"); }

    // Members are destroyed in reverse order: the brain goes first, while the hives, the folders
    // and the environment it was built on still exist. Keep mBrain last when adding members.
    ScopedEnvironment mEnvironment;
    TestFolder mData;
    TestFolder mFiles;
    ScopedHives mHives;
    std::unique_ptr<GApplicationBrain> mBrain;
};

// The user's number locale with a comma, as a German user has it.
class CommaLocaleScope
{
public:
    // Needs a running brain, since it changes the application's own preferences and not those of a
    // local GPreferences. The destructor asks GetAppPrefs() again, so the brain must not be
    // replaced while a scope exists.
    CommaLocaleScope() : mPrevious(GetAppPrefs()->mNumberLocale)
    {
        // Takes the classic locale and replaces just its number punctuation, so the rest of the
        // formatting stays as in "C". The locale counts references to the facet, which is why
        // nothing is deleted here.
        GetAppPrefs()->mNumberLocale = std::locale(std::locale::classic(), new numpunctNO_COMMAS(L','));
        // The locale is assigned directly to the member, so the decimal point has to be brought up
        // to date by hand, here and again after the old locale is put back.
        GetAppPrefs()->UpdateDecimalPoint();
    }
    ~CommaLocaleScope()
    {
        GetAppPrefs()->mNumberLocale = mPrevious;
        GetAppPrefs()->UpdateDecimalPoint();
    }

private:
    std::locale mPrevious;
};

// Answers every message box shown while it exists, and counts them.
class BoxAnswerer
{
public:
    // A modal message box runs its own event loop inside the call that shows it. The timer fires
    // in that loop and closes the box from within, so the object must be created before the code
    // that may show one; otherwise the test would wait for a click.
    BoxAnswerer()
    {
        // The connection has no context object, but its sender is a member of this object, so it
        // ends together with the captured pointer.
        QObject::connect(&mTimer, &QTimer::timeout,
                         [this]
                         {
                             // With no modal widget, or with one of another class, the cast gives
                             // null and the tick passes without effect. A box that exists but is
                             // not yet visible is left for a later tick.
                             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                             if (box == nullptr || !box->isVisible())
                                 return;
                             // Count and text are taken before the click, because the click ends
                             // the box's event loop and its owner may then destroy it.
                             ++mCount;
                             mLastText = box->text().toStdWString();
                             // Answers boxes that have an Ok button; button() returns null when
                             // the box has none.
                             box->button(QMessageBox::Ok)->click();
                         });
        mTimer.start(1);
    }
    int Count() const { return mCount; }
    const std::wstring& LastText() const { return mLastText; }

private:
    QTimer mTimer;
    int mCount = 0;
    std::wstring mLastText;
};

} // namespace

// Pins the row numbers of the preference table, since OSWritePreference() addresses a preference
// by row. The ten recent file names take rows 36 to 45, row 85 is the last one, and a number past
// the end gives an empty name instead of an error.
TEST_F(PreferencesTest, EveryRowHasItsKeyAndDefault)
{
    EXPECT_EQ(GPreferences::GetKeyName(0), L"LargeText");
    EXPECT_EQ(GPreferences::GetKeyName(14), L"StartupFileRef");
    EXPECT_EQ(GPreferences::GetKeyName(17), L"DefaultFolderRef");
    EXPECT_EQ(GPreferences::GetKeyName(36), L"RecentFileNames0");
    EXPECT_EQ(GPreferences::GetKeyName(45), L"RecentFileNames9");
    EXPECT_EQ(GPreferences::GetKeyName(79), L"VideoCaptureGetlPhotoAutoArrange");
    EXPECT_EQ(GPreferences::GetKeyName(85), L"GPSDisplayTypeDefault");
    EXPECT_EQ(GPreferences::GetKeyName(86), L"");
    EXPECT_EQ(GPreferences::GetSubkeyName(0), L"Application");

    // A separate object over empty hives: what it holds after reading can only be the defaults. It
    // also reads through the same call as the application, so defaults computed during reading,
    // such as the paths, are covered too.
    GPreferences prefs;
    prefs.ReadPreferences();
    // Each entry pairs a label with a comparison that is already evaluated, so one loop can check
    // members of many types. A failure names the preference but does not show the value found.
    const std::vector<std::pair<const char*, bool>> bools = {
        {"LargeText", prefs.mLargeText == false},
        {"ThickGraphLines", prefs.mThickGraphLines == false},
        {"LargeToolbars", prefs.mLargeToolbars == true},
        {"GraphRainbowAsStrip", prefs.mGraphRainbowAsStrip == false},
        {"ToolbarLabels", prefs.mToolbarLabels == false},
        {"SimplifiedMenus", prefs.mSimplifiedMenus == false},
        {"AllowAutomaticCurveFit", prefs.mAllowAutomaticCurveFit == true},
        {"DefaultFitPrecision", prefs.mDefaultFitPrecision == 4},
        {"DefaultFitPrecisionDecimal", prefs.mDefaultFitPrecisionDecimal == false},
        {"ShowMostRecentFiles", prefs.mShowMostRecentFiles == true},
        {"UndoLevels", prefs.mUndoLevels == 4},
        {"NewDataSetTemplate", prefs.mNewDataSetTemplate == false},
        {"AutomaticallyStoreRuns", prefs.mAutomaticallyStoreRuns == false},
        {"StartupFile", prefs.mStartupFile == false},
        {"StartupFileRef", prefs.mStartupFileRef.GetPath() == AppData() + L"Startup.tvrk"},
        {"StartupFileReadOnly", prefs.mStartupFileReadOnly == true},
        {"StartupFileForFileNew", prefs.mStartupFileForFileNew == true},
        {"DefaultFolderRef", prefs.mDefaultFolderRef.GetPath() == AppData() + L"Experiments/" &&
                                 prefs.mDefaultFolderRef.IsDirectory()},
        {"AlwaysShowDialog", prefs.mPrintOptions.mAlwaysShowDialog == true},
        {"ShowFooter", prefs.mPrintOptions.mShowFooter == false},
        {"FooterName", prefs.mPrintOptions.mFooterName == GUtils::OSGetRegisteredOwner()},
        {"FooterComment", prefs.mPrintOptions.mFooterComment.empty()},
        {"ShowFooterDate", prefs.mPrintOptions.mShowFooterDate == true},
        {"ShowFooterPageTitle", prefs.mPrintOptions.mShowFooterPageTitle == true},
        {"ShowFooterPageNumber", prefs.mPrintOptions.mShowFooterPageNumber == true},
        {"ShowFooterFileName", prefs.mPrintOptions.mShowFooterFileName == false},
        {"PrintGridLinesBlack", prefs.mPrintOptions.mPrintGridLinesBlack == true},
        {"PrintRainbow", prefs.mPrintOptions.mPrintRainbow == false},
        {"TIModel", prefs.mTIModel == 0},
        {"TIPortName", prefs.mTIPortName.empty()},
        {"TILinkType", prefs.mTILinkType == 0},
        {"TIScanForExperiments", prefs.mTIScanForExperiments == false},
        {"TarvikPortName", prefs.mTarvikPortName.empty()},
        {"TarvikLinkType", prefs.mTarvikLinkType == 3},
        {"LastGoodAutoOpenPortNames", prefs.mLastGoodAutoOpenPortNames.empty()},
        {"RecentFileNames", prefs.mRecentFiles.empty()},
        {"TarvikScanForExperiments", prefs.mTarvikScanForExperiments == true},
        {"DataBrowserVisible", prefs.mDataBrowserVisible == false},
        {"DataBrowserPosition", prefs.mDataBrowserPosition.left == 0 && prefs.mDataBrowserPosition.top == 0 &&
                                    prefs.mDataBrowserPosition.right == 0 &&
                                    prefs.mDataBrowserPosition.bottom == 0},
        {"MainWindowPosition", prefs.mMainWindowPosition.right == 0 && prefs.mMainWindowPosition.bottom == 0},
        {"MainWindowState", prefs.mMainWindowState == 2},
        {"MoveTableSelectionDown", prefs.mMoveTableSelectionDown == false},
        {"Temperature", prefs.mTemperature == 20.0},
        {"TemperatureUnits", prefs.mTemperatureUnits == 0},
        {"AutomaticNewFileEnabled", prefs.mAutomaticNewFileEnabled == true},
        {"AutomaticOpenedFileEnabled", prefs.mAutomaticOpenedFileEnabled == false},
        {"AutoSaveEnabled", prefs.mAutoSaveEnabled == true},
        {"ColorFamilySame", prefs.mColorFamilySame == true},
        {"EnableMDLiveReadouts", prefs.mEnableMDLiveReadouts == false},
        {"VideoCaptureUseSync", prefs.mVideoCaptureUseSync == false},
        {"VideoCaptureSync", prefs.mVideoCaptureSync == 0.0},
        {"spectrometers", prefs.mSpectrometerSettings.empty()},
    };
    for (const auto& [key, ok] : bools)
        EXPECT_TRUE(ok) << key;

    // These are compared one by one, so a failure shows the actual value. They have to agree with
    // what GVideoCaptureDlg::SetDefaultOptions() sets, which VideoCaptureDefaults checks in part.
    const SVideoCaptureOptions& video = prefs.mVideoCaptureOptions;
    EXPECT_EQ(video.m_resWidth, 320);
    EXPECT_EQ(video.m_resHeight, 240);
    EXPECT_EQ(video.m_sound, L"");
    EXPECT_EQ(video.m_duration, 10.0);
    EXPECT_EQ(video.m_durationUnits, 1);
    EXPECT_FALSE(video.m_startsCollection);
    EXPECT_EQ(video.m_cameraLatency, 0.0);
    EXPECT_EQ(video.m_dataSourceLatency, 0.0);
    EXPECT_FALSE(video.m_timeLapse);
    EXPECT_EQ(video.m_captureInterval, 5.0);
    EXPECT_EQ(video.m_captureIntervalUnits, 1);
    // The base name is a text of the interface language, so the expectation is looked up by its
    // key and not spelled out.
    EXPECT_EQ(video.m_baseName, GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_MOVIE_BASE_NAME"));
    EXPECT_EQ(video.m_takePhotoAnalysisType, -1);
    EXPECT_TRUE(video.m_gelPhotoCloseAfterCapture);
    EXPECT_TRUE(video.m_gelPhotoAutoArrange);

    // On a fresh installation every value is the user's own.
    for (bool flag : {prefs.mLargeTextOverride,
                      prefs.mThickGraphLinesOverride,
                      prefs.mLargeToolbarsOverride,
                      prefs.mGraphRainbowAsStripOverride,
                      prefs.mToolbarLabelsOverride,
                      prefs.mAllowAutomaticCurveFitOverride,
                      prefs.mDefaultFitPrecisionOverride,
                      prefs.mDefaultFitPrecisionDecimalOverride,
                      prefs.mShowMostRecentFilesOverride,
                      prefs.mUndoLevelsOverride,
                      prefs.mNewDataSetTemplateOverride,
                      prefs.mAutomaticallyStoreRunsOverride,
                      prefs.mStartupFileOverride,
                      prefs.mStartupFileRefOverride,
                      prefs.mStartupFileReadOnlyOverride,
                      prefs.mStartupFileForFileNewOverride,
                      prefs.mDefaultFolderRefOverride,
                      prefs.mMoveTableSelectionDownOverride,
                      prefs.mAutomaticNewFileEnabledOverride,
                      prefs.mAutomaticOpenedFileEnabledOverride,
                      prefs.mAutoSaveEnabledOverride,
                      prefs.mColorFamilySameOverride,
                      prefs.mEnableMDLiveReadoutsOverride})
        EXPECT_TRUE(flag);

    // The movie libraries are linked in.
    EXPECT_TRUE(prefs.IsQuickTimeAvailable());
    EXPECT_NE(prefs.GetPlatformCode(), 2);
    EXPECT_FALSE(prefs.GetProductVersion().empty());
    EXPECT_EQ(prefs.GetProductVersion(), GPreferences::OSGetProductVersion());
}

// Writes through one object and reads through another, so the values can only have come by way of
// the hive. The values set differ from the defaults checked above; a row that is left out of
// writing or reading would therefore show up as a default.
TEST_F(PreferencesTest, EveryPreferenceRoundTrips)
{
    // These files and folders really exist. Reading replaces a startup file or default folder that
    // is gone with the default and drops missing recent files, so invented paths would not come
    // back.
    const std::wstring startup = MakeFile("Start.tvrk");
    const std::wstring folder = MakeFile("Documents/");
    const std::wstring recent1 = MakeFile("One.tvrk");
    const std::wstring recent2 = MakeFile("Two.tvrk");
    {
        GPreferences prefs;
        prefs.mLargeText = true;
        prefs.mThickGraphLines = true;
        prefs.mLargeToolbars = false;
        prefs.mGraphRainbowAsStrip = true;
        prefs.mToolbarLabels = true;
        prefs.mSimplifiedMenus = true;
        prefs.mAllowAutomaticCurveFit = false;
        prefs.mDefaultFitPrecision = 7;
        prefs.mDefaultFitPrecisionDecimal = true;
        prefs.mShowMostRecentFiles = false;
        prefs.mUndoLevels = 2;
        prefs.mNewDataSetTemplate = true;
        prefs.mAutomaticallyStoreRuns = true;
        prefs.mStartupFile = true;
        prefs.mStartupFileRef = GFileRef(startup, 0);
        prefs.mStartupFileReadOnly = false;
        prefs.mStartupFileForFileNew = false;
        prefs.mDefaultFolderRef = GFileRef(folder, 0);
        prefs.mPrintOptions.mAlwaysShowDialog = false;
        prefs.mPrintOptions.mShowFooter = true;
        // The trailing space is deliberate test data: it must not be trimmed on the way through
        // the settings file.
        prefs.mPrintOptions.mFooterName = L"Ada Lovelace ";
        // Semicolon, equals sign and line break all have a meaning in a settings file, so this
        // text comes back whole only if it is escaped when written.
        prefs.mPrintOptions.mFooterComment = L"Period 3; lab = pendulum\nsecond line";
        prefs.mPrintOptions.mShowFooterDate = false;
        prefs.mPrintOptions.mShowFooterPageTitle = false;
        prefs.mPrintOptions.mShowFooterPageNumber = false;
        prefs.mPrintOptions.mShowFooterFileName = true;
        prefs.mPrintOptions.mPrintGridLinesBlack = false;
        prefs.mPrintOptions.mPrintRainbow = true;
        prefs.mTIModel = 'x';
        prefs.mTIPortName = L"/dev/ttyUSB0";
        prefs.mTILinkType = 2;
        prefs.mTIScanForExperiments = true;
        prefs.mTarvikPortName = L"/dev/ttyACM1";
        prefs.mTarvikLinkType = 1;
        prefs.mTarvikScanForExperiments = false;
        prefs.mLastGoodAutoOpenPortNames = L"Tarvik;/dev/ttyACM1;";
        prefs.SetRecentFileList({recent1, recent2});
        prefs.mDataBrowserVisible = true;
        // Four different numbers, in the order left, top, right, bottom, so that any swapped edges
        // would be noticed when the rectangle is read back.
        prefs.mDataBrowserPosition = GIntRect(6, 5, 8, 7);
        prefs.mMainWindowPosition = GIntRect(10, 20, 300, 400);
        prefs.mMainWindowState = 1;
        prefs.mMoveTableSelectionDown = true;
        // 20.5, like the other fractions in this test, has an exact binary form, so the values
        // read back can be compared with plain equality.
        prefs.mTemperature = 20.5;
        prefs.mTemperatureUnits = 1;
        prefs.mAutomaticNewFileEnabled = false;
        prefs.mAutomaticOpenedFileEnabled = true;
        prefs.mAutoSaveEnabled = false;
        prefs.mColorFamilySame = false;
        prefs.mEnableMDLiveReadouts = true;
        SVideoCaptureOptions& video = prefs.mVideoCaptureOptions;
        video.m_resWidth = 640;
        video.m_resHeight = 480;
        video.m_sound = L"Microphone (USB)";
        video.m_duration = 2.5;
        video.m_durationUnits = 2;
        video.m_startsCollection = true;
        video.m_cameraLatency = 0.125;
        video.m_dataSourceLatency = -0.25;
        video.m_timeLapse = true;
        video.m_captureInterval = 30;
        video.m_captureIntervalUnits = 3;
        video.m_baseName = L"Pendulum";
        video.m_takePhotoAnalysisType = 1;
        video.m_gelPhotoCloseAfterCapture = false;
        video.m_gelPhotoAutoArrange = false;
        prefs.mVideoCaptureUseSync = true;
        prefs.mVideoCaptureSync = 1.75;
        // The third argument says that a calibration comes with the settings; the two lists are
        // its minimums and maximums.
        prefs.SetSpectrometerSettings(L"USB4C01234", L"integration=100", true, {1, 2}, {3, 4});
        // Also stores VERSION. Without it, the reading below would take the hive for that of
        // another version and reset the startup file and the default folder.
        prefs.WritePreferences();
    }
    EXPECT_EQ(Stored(L"LargeText"), L"1");
    EXPECT_EQ(Stored(L"LargeToolbars"), L"0");
    EXPECT_EQ(Stored(L"DefaultFitPrecision"), L"7");
    EXPECT_EQ(Stored(L"Temperature"), L"20.5");
    // Checks the stored text as well as the round trip, because a change of format made alike in
    // writing and reading would pass the round trip and still lose the settings users already
    // have.
    EXPECT_EQ(Stored(L"MainWindowPosition"), L"10 20 300 400");
    EXPECT_EQ(Stored(L"TIModel"), L"x");
    EXPECT_EQ(Stored(L"StartupFileRef"), startup);
    EXPECT_EQ(Stored(L"RecentFileNames1"), recent2);
    EXPECT_EQ(Stored(L"VERSION"), GPreferences::OSGetProductVersion());

    GPreferences prefs;
    prefs.ReadPreferences();
    EXPECT_TRUE(prefs.mLargeText);
    EXPECT_TRUE(prefs.mThickGraphLines);
    EXPECT_FALSE(prefs.mLargeToolbars);
    EXPECT_TRUE(prefs.mGraphRainbowAsStrip);
    EXPECT_TRUE(prefs.mToolbarLabels);
    EXPECT_TRUE(prefs.mSimplifiedMenus);
    EXPECT_FALSE(prefs.mAllowAutomaticCurveFit);
    EXPECT_EQ(prefs.mDefaultFitPrecision, 7);
    EXPECT_TRUE(prefs.mDefaultFitPrecisionDecimal);
    EXPECT_FALSE(prefs.mShowMostRecentFiles);
    EXPECT_EQ(prefs.mUndoLevels, 2u);
    EXPECT_TRUE(prefs.mNewDataSetTemplate);
    EXPECT_TRUE(prefs.mAutomaticallyStoreRuns);
    EXPECT_TRUE(prefs.mStartupFile);
    EXPECT_EQ(prefs.GetStartupFileRef().GetPath(), startup);
    EXPECT_FALSE(prefs.mStartupFileReadOnly);
    EXPECT_FALSE(prefs.mStartupFileForFileNew);
    EXPECT_EQ(prefs.GetDefaultFolderRef().GetPath(), folder);
    EXPECT_FALSE(prefs.mPrintOptions.mAlwaysShowDialog);
    EXPECT_TRUE(prefs.mPrintOptions.mShowFooter);
    EXPECT_EQ(prefs.mPrintOptions.mFooterName, L"Ada Lovelace ");
    EXPECT_EQ(prefs.mPrintOptions.mFooterComment, L"Period 3; lab = pendulum\nsecond line");
    EXPECT_FALSE(prefs.mPrintOptions.mShowFooterDate);
    EXPECT_FALSE(prefs.mPrintOptions.mShowFooterPageTitle);
    EXPECT_FALSE(prefs.mPrintOptions.mShowFooterPageNumber);
    EXPECT_TRUE(prefs.mPrintOptions.mShowFooterFileName);
    EXPECT_FALSE(prefs.mPrintOptions.mPrintGridLinesBlack);
    EXPECT_TRUE(prefs.mPrintOptions.mPrintRainbow);
    EXPECT_EQ(prefs.mTIModel, 'x');
    EXPECT_EQ(prefs.mTIPortName, L"/dev/ttyUSB0");
    EXPECT_EQ(prefs.mTILinkType, 2);
    EXPECT_TRUE(prefs.mTIScanForExperiments);
    EXPECT_EQ(prefs.mTarvikPortName, L"/dev/ttyACM1");
    EXPECT_EQ(prefs.mTarvikLinkType, 1);
    EXPECT_FALSE(prefs.mTarvikScanForExperiments);
    EXPECT_EQ(prefs.mLastGoodAutoOpenPortNames, L"Tarvik;/dev/ttyACM1;");
    EXPECT_EQ(prefs.GetRecentFileList(), (std::vector<std::wstring>{recent1, recent2}));
    EXPECT_TRUE(prefs.mDataBrowserVisible);
    EXPECT_EQ(prefs.mDataBrowserPosition.top, 5);
    EXPECT_EQ(prefs.mDataBrowserPosition.left, 6);
    EXPECT_EQ(prefs.mDataBrowserPosition.bottom, 7);
    EXPECT_EQ(prefs.mDataBrowserPosition.right, 8);
    EXPECT_EQ(prefs.mMainWindowPosition.left, 10);
    EXPECT_EQ(prefs.mMainWindowPosition.top, 20);
    EXPECT_EQ(prefs.mMainWindowPosition.right, 300);
    EXPECT_EQ(prefs.mMainWindowPosition.bottom, 400);
    EXPECT_EQ(prefs.mMainWindowState, 1);
    EXPECT_TRUE(prefs.mMoveTableSelectionDown);
    EXPECT_EQ(prefs.mTemperature, 20.5);
    EXPECT_EQ(prefs.mTemperatureUnits, 1);
    EXPECT_FALSE(prefs.mAutomaticNewFileEnabled);
    EXPECT_TRUE(prefs.mAutomaticOpenedFileEnabled);
    EXPECT_FALSE(prefs.mAutoSaveEnabled);
    EXPECT_FALSE(prefs.mColorFamilySame);
    EXPECT_TRUE(prefs.mEnableMDLiveReadouts);
    const SVideoCaptureOptions& video = prefs.mVideoCaptureOptions;
    EXPECT_EQ(video.m_resWidth, 640);
    EXPECT_EQ(video.m_resHeight, 480);
    EXPECT_EQ(video.m_sound, L"Microphone (USB)");
    EXPECT_EQ(video.m_duration, 2.5);
    EXPECT_EQ(video.m_durationUnits, 2);
    EXPECT_TRUE(video.m_startsCollection);
    EXPECT_EQ(video.m_cameraLatency, 0.125);
    EXPECT_EQ(video.m_dataSourceLatency, -0.25);
    EXPECT_TRUE(video.m_timeLapse);
    EXPECT_EQ(video.m_captureInterval, 30.0);
    EXPECT_EQ(video.m_captureIntervalUnits, 3);
    EXPECT_EQ(video.m_baseName, L"Pendulum");
    EXPECT_EQ(video.m_takePhotoAnalysisType, 1);
    EXPECT_FALSE(video.m_gelPhotoCloseAfterCapture);
    EXPECT_FALSE(video.m_gelPhotoAutoArrange);
    EXPECT_TRUE(prefs.mVideoCaptureUseSync);
    EXPECT_EQ(prefs.mVideoCaptureSync, 1.75);
    EXPECT_EQ(prefs.GetSpectrometerParameters(L"USB4C01234"), L"integration=100");
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMaximums(L"USB4C01234"), (std::vector<double>{3, 4}));
}

// Uses made-up names and calls ReadPreference() and WritePreference() directly, so each conversion
// is tested apart from the table. The last argument of a read, the flag for the value's origin,
// may be null.
TEST_F(PreferencesTest, ValueTypesConvertAsStored)
{
    GPreferences prefs;
    // Written text, then the text read back into a fresh member.
    bool flag = true;
    prefs.WritePreference(L"TestBool", &flag, GPreferences::kBoolType);
    EXPECT_EQ(Stored(L"TestBool"), L"1");
    // Only the exact text "1" means true. Other words and even "01" read as false, without an
    // error.
    for (const auto& [text, expected] : std::vector<std::pair<std::wstring, bool>>{
             {L"1", true}, {L"0", false}, {L"yes", false}, {L"true", false}, {L"01", false}})
    {
        StoreUser(L"TestBool", text);
        // Starts from the opposite of the expected result, so a read that leaves the member alone
        // cannot pass by chance.
        bool value = !expected;
        prefs.ReadPreference(L"TestBool", &value, GPreferences::kBoolType, nullptr);
        EXPECT_EQ(value, expected) << text;
    }

    for (unsigned type : {GPreferences::kIntType, GPreferences::kLinkTypeType, GPreferences::kUnitsType})
    {
        int value = -12;
        prefs.WritePreference(L"TestInt", &value, type);
        EXPECT_EQ(Stored(L"TestInt"), L"-12");
        value = 0;
        prefs.ReadPreference(L"TestInt", &value, type, nullptr);
        EXPECT_EQ(value, -12);
        // A text that is no number sets the member to 0: it held -12 just before. This differs
        // from an empty text, which leaves the member as it was.
        StoreUser(L"TestInt", L"many");
        prefs.ReadPreference(L"TestInt", &value, type, nullptr);
        EXPECT_EQ(value, 0);
    }
    // These type numbers share the plain integer conversion. The 7 comes back as it is, so the
    // conversion does not check the range; limits have to be applied by the caller.
    for (unsigned type : {6u, 8u, 9u, 10u, 13u, 15u, 16u})
    {
        int value = 3;
        prefs.WritePreference(L"TestEnum", &value, type);
        EXPECT_EQ(Stored(L"TestEnum"), L"3");
        StoreUser(L"TestEnum", L"7");
        prefs.ReadPreference(L"TestEnum", &value, type, nullptr);
        EXPECT_EQ(value, 7);
    }

    // Larger than the greatest signed 32-bit number, 2147483647, so a conversion by way of int
    // would store a negative number.
    unsigned count = 4000000000u;
    prefs.WritePreference(L"TestUnsigned", &count, GPreferences::kUnsignedType);
    EXPECT_EQ(Stored(L"TestUnsigned"), L"4000000000");

    // Leading and trailing spaces, a semicolon, an equals sign, a backslash and a line break: a
    // text must return exactly as written.
    std::wstring text = L"  a;b=c\\d\n ";
    prefs.WritePreference(L"TestText", &text, GPreferences::kStringType);
    std::wstring readText;
    prefs.ReadPreference(L"TestText", &readText, GPreferences::kStringType, nullptr);
    EXPECT_EQ(readText, text);

    char model = 'Q';
    prefs.WritePreference(L"TestChar", &model, GPreferences::kCharType);
    EXPECT_EQ(Stored(L"TestChar"), L"Q");
    // The first character has the code 0x141; its low 8 bits are 0x41. The characters after it are
    // ignored.
    StoreUser(L"TestChar", L"\u0141xyz"); // the low 8 bits of the first character
    prefs.ReadPreference(L"TestChar", &model, GPreferences::kCharType, nullptr);
    EXPECT_EQ(static_cast<unsigned char>(model), 0x41);

    const GXColor red(0xFFFF, 0, 0x3333, 0xFFFF, 2);
    prefs.WritePreference(L"TestColor", &red, GPreferences::kColorType);
    // The three color parts, a bar, then the two remaining numbers, all in hexadecimal. This text
    // is what existing settings hold, so its spacing matters too.
    EXPECT_EQ(Stored(L"TestColor"), L"0xffff 0x0 0x3333| 0xffff 0x2");
    GXColor color;
    prefs.ReadPreference(L"TestColor", &color, GPreferences::kColorType, nullptr);
    EXPECT_EQ(color, red);
    // Checked apart from the comparison above, so that the test does not depend on whether
    // equality of colors takes the index into account.
    EXPECT_EQ(color.standardIndex, 2);

    // The stored text begins with the number of elements, and a space follows every element: three
    // ids become "3 30 10 20 ". The ids are unsorted on purpose, since their order has to be kept.
    // Lists use the same form.
    std::vector<int> ids = {30, 10, 20};
    prefs.WritePreference(L"TestVector", &ids, GPreferences::kIntVectorType);
    EXPECT_EQ(Stored(L"TestVector"), L"3 30 10 20 ");
    std::vector<int> readIds;
    prefs.ReadPreference(L"TestVector", &readIds, GPreferences::kIntVectorType, nullptr);
    EXPECT_EQ(readIds, ids);
    std::list<int> idList = {5, 6};
    prefs.WritePreference(L"TestList", &idList, GPreferences::kIntListType);
    EXPECT_EQ(Stored(L"TestList"), L"2 5 6 ");
    std::list<int> readList;
    prefs.ReadPreference(L"TestList", &readList, GPreferences::kIntListType, nullptr);
    EXPECT_EQ(readList, idList);

    GFileRef file(L"/home/user/Lab 3/Run 1.tvrk", 0);
    prefs.WritePreference(L"TestFile", &file, GPreferences::kFileRefType);
    EXPECT_EQ(Stored(L"TestFile"), L"/home/user/Lab 3/Run 1.tvrk");
    // A null file reference is allowed when writing and stores an empty text, which a later read
    // treats like nothing stored.
    prefs.WritePreference(L"TestNoFile", nullptr, GPreferences::kFileRefType);
    EXPECT_EQ(Stored(L"TestNoFile"), L"");

    // Nothing stored, or an empty text: the member keeps its value.
    int untouched = 42;
    prefs.ReadPreference(L"NeverStored", &untouched, GPreferences::kIntType, nullptr);
    StoreUser(L"Empty", L"");
    prefs.ReadPreference(L"Empty", &untouched, GPreferences::kIntType, nullptr);
    EXPECT_EQ(untouched, 42);
}

// Types 7 and 21 have no conversion, neither for reading nor for writing. The call must stop with
// an assertion that names the method instead of leaving the member or the hive silently unchanged.
TEST_F(PreferencesTest, TypesWithoutAConversionAreInternalErrors)
{
    // In this style the death test starts the program anew and runs the test up to the failing
    // statement, instead of carrying on in a mere fork of a process that may have threads. The
    // fixture is therefore built again in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GPreferences prefs;
    int value = 0;
    EXPECT_ASSERTION(prefs.ReadPreference(L"Key", &value, 7, nullptr), "GPreferences::ReadPreference");
    EXPECT_ASSERTION(prefs.WritePreference(L"Key", &value, 7), "GPreferences::WritePreference");
    EXPECT_ASSERTION(prefs.ReadPreference(L"Key", &value, 21, nullptr), "GPreferences::ReadPreference");
    EXPECT_ASSERTION(prefs.WritePreference(L"Key", &value, 21), "GPreferences::WritePreference");
}

// The stored form must not depend on the user's locale, or settings would change their meaning
// when the locale does.
TEST_F(PreferencesTest, NumbersAreStoredWithAPeriodAndReadWithEither)
{
    GPreferences prefs;
    {
        CommaLocaleScope german;
        double temperature = 20.5;
        prefs.WritePreference(L"Temperature", &temperature, GPreferences::kDoubleType);
        EXPECT_EQ(Stored(L"Temperature"), L"20.5");
        // Large enough for a thousands separator, so it also shows that no grouping gets into the
        // stored text.
        double big = 1234.5;
        prefs.WritePreference(L"Big", &big, GPreferences::kDoubleType);
        EXPECT_EQ(Stored(L"Big"), L"1234.5");
        // Cleared first, so that the 20.5 expected below must come from the read.
        temperature = 0;
        prefs.ReadPreference(L"Temperature", &temperature, GPreferences::kDoubleType, nullptr);
        EXPECT_EQ(temperature, 20.5);
    }
    // The comma scope has ended here, yet "20,5" still reads as 20.5: both separators are accepted
    // whatever the locale. Surrounding spaces and exponents are accepted as well.
    for (const auto& [text, expected] : std::vector<std::pair<std::wstring, double>>{
             {L"20.5", 20.5}, {L"20,5", 20.5}, {L" 25 ", 25.0}, {L"-1e3", -1000.0}})
    {
        StoreUser(L"Temperature", text);
        double value = 0;
        prefs.ReadPreference(L"Temperature", &value, GPreferences::kDoubleType, nullptr);
        EXPECT_EQ(value, expected) << text;
    }
    StoreUser(L"Temperature", L"warm");
    double value = 0;
    prefs.ReadPreference(L"Temperature", &value, GPreferences::kDoubleType, nullptr);
    // Text that is no number becomes NaN, neither 0 as for integers nor the earlier value. NaN is
    // unequal to itself, so it needs isnan(); code that uses a stored double has to reckon with
    // it.
    EXPECT_TRUE(std::isnan(value));
}

// The order of search is machine, user, default user, and an empty value counts as none at each
// step. The flag passed to ReadPreference() becomes true for a user's value and false for a
// machine-wide one. In spite of their names, the Override members are thus true when the value is
// the user's own to change.
TEST_F(PreferencesTest, TheMachineWideValueWinsAndTheDefaultUsersFillsIn)
{
    GPreferences prefs;
    // Only the user's value.
    StoreUser(L"Temperature", L"20");
    bool flag = false;
    double temperature = 0;
    prefs.ReadPreference(L"Temperature", &temperature, GPreferences::kDoubleType, &flag);
    EXPECT_EQ(temperature, 20.0);
    EXPECT_TRUE(flag);

    // The machine-wide value wins; an empty machine-wide value does not.
    TestFolder::WriteBytes(mHives.Machine(), kSection + "Temperature=25\nLargeText=\n");
    prefs.ReadPreference(L"Temperature", &temperature, GPreferences::kDoubleType, &flag);
    EXPECT_EQ(temperature, 25.0);
    EXPECT_FALSE(flag);
    StoreUser(L"LargeText", L"1");
    bool large = false;
    prefs.ReadPreference(L"LargeText", &large, GPreferences::kBoolType, &flag);
    EXPECT_TRUE(large);
    EXPECT_TRUE(flag);

    // The default user's value leaves the flag as it was.
    TestFolder::WriteBytes(mHives.DefaultUser(), kSection + "UndoLevels=2\nLargeText=0\n");
    // Run with the flag both ways, because a single run could not tell "left as it was" from "set
    // to that value". The 4 in the member is replaced by the default user's 2, so the value itself
    // is read.
    for (bool before : {true, false})
    {
        flag = before;
        int undo = 4;
        prefs.ReadPreference(L"UndoLevels", &undo, GPreferences::kIntType, &flag);
        EXPECT_EQ(undo, 2);
        EXPECT_EQ(flag, before);
    }
    // The default user's hive now says 0 and the user's own says 1. The user's value wins, so the
    // default user's hive only fills gaps.
    prefs.ReadPreference(L"LargeText", &large, GPreferences::kBoolType, &flag);
    EXPECT_TRUE(large);

    // ReadPreferences marks what the machine imposed.
    GPreferences read;
    read.ReadPreferences();
    EXPECT_EQ(read.mTemperature, 25.0);
    EXPECT_TRUE(read.mLargeText);
    EXPECT_TRUE(read.mLargeTextOverride);
    EXPECT_EQ(read.mUndoLevels, 2u);
    // The 2 comes from the default user's hive, which does not touch the flag, so the preference
    // still counts as the user's own.
    EXPECT_TRUE(read.mUndoLevelsOverride);
    TestFolder::WriteBytes(mHives.Machine(), kSection + "LargeToolbars=0\n");
    read.ReadPreferences();
    // The default is true and the user has stored nothing, so this false can only be the machine's
    // value; the flag turns false with it.
    EXPECT_FALSE(read.mLargeToolbars);
    EXPECT_FALSE(read.mLargeToolbarsOverride);
}

// As an unsigned number -1 is 4294967295, far above the limit, so it ends at 4 and not at 0. 0
// itself is a valid setting and stays.
TEST_F(PreferencesTest, UndoLevelsStopAtFour)
{
    for (const auto& [text, expected] :
         std::vector<std::pair<std::wstring, unsigned>>{{L"7", 4}, {L"-1", 4}, {L"0", 0}, {L"3", 3}})
    {
        StoreUser(L"UndoLevels", text);
        GPreferences prefs;
        prefs.ReadPreferences();
        EXPECT_EQ(prefs.mUndoLevels, expected) << text;
    }
    GPreferences prefs;
    // The setter applies the same limit as reading, so neither way leads to a value above 4.
    prefs.SetUndoLevels(9);
    EXPECT_EQ(prefs.mUndoLevels, 4u);
    prefs.SetUndoLevels(1);
    EXPECT_EQ(prefs.mUndoLevels, 1u);
}

TEST_F(PreferencesTest, TemperatureInCelsius)
{
    GPreferences prefs;
    // Unit 1 is Fahrenheit: (68 - 32) * 5 / 9 = 20, and -40 is the same on both scales. Unit 2 is
    // Kelvin: 293.15 - 273.15 = 20. A unit without a conversion, here 7, returns the number
    // unchanged.
    for (const auto& [units, value, celsius] : std::vector<std::tuple<int, double, double>>{
             {0, 20.0, 20.0}, {1, 68.0, 20.0}, {2, 293.15, 20.0}, {1, -40.0, -40.0}, {7, 12.0, 12.0}})
    {
        prefs.mTemperatureUnits = units;
        prefs.mTemperature = value;
        // The Kelvin difference is not exact in binary, hence the small tolerance.
        EXPECT_NEAR(prefs.GetTemperatureCelsius(), celsius, 1e-12) << units << " " << value;
    }
}

TEST_F(PreferencesTest, LargeTextScalesFonts)
{
    GPreferences prefs;
    // The factor is 1.25 and the fraction is dropped: 10 gives 12.5 and becomes 12, 9 gives 11.25
    // and becomes 11. Size 1 gives 1.25 and stays 1.
    for (const auto& [size, large] :
         std::vector<std::pair<int, int>>{{10, 12}, {9, 11}, {8, 10}, {12, 15}, {1, 1}})
    {
        GFontSpec font;
        font.size = size;
        prefs.mLargeText = false;
        prefs.ScaleFontSize(font);
        EXPECT_EQ(font.size, size);
        prefs.mLargeText = true;
        // ScaleFontSize() changes the font in place. The call above left the size alone, so this
        // one starts from the unscaled size; calling it twice with large text on would scale
        // twice.
        prefs.ScaleFontSize(font);
        EXPECT_EQ(font.size, large) << size;
    }
    prefs.mLargeText = true;
    EXPECT_EQ(prefs.GetTextScaleFactor(), 1.25);
    // The argument says whether large text may count. The large default is 20, a size of its own
    // and not 12 * 1.25 = 15; with false the answer is 12 even while large text is on.
    EXPECT_EQ(prefs.GetDefaultFontSize(true), 20);
    EXPECT_EQ(prefs.GetDefaultFontSize(false), 12);
    prefs.mLargeText = false;
    EXPECT_EQ(prefs.GetTextScaleFactor(), 1.0);
    EXPECT_EQ(prefs.GetDefaultFontSize(true), 12);
}

TEST_F(PreferencesTest, RecentFilesKeepTenDistinctExistingFiles)
{
    GPreferences prefs;
    const std::wstring upper = MakeFile("A.tvrk");
    const std::wstring lower = MakeFile("a.tvrk");
    const std::wstring b = MakeFile("B.tvrk");
    const std::wstring c = MakeFile("C.tvrk");
    // b is given twice: the first place counts and the second is dropped, which leaves three
    // entries.
    prefs.SetRecentFileList({lower, b, c, b});
    // Names that differ in case are different files here.
    prefs.AddRecentFile(GFileRef(upper, 0));
    EXPECT_EQ(prefs.GetRecentFileList(), (std::vector<std::wstring>{upper, lower, b, c}));
    // A file already in the list moves to the front and is not entered a second time, so the
    // length stays four.
    prefs.AddRecentFile(GFileRef(c, 0));
    EXPECT_EQ(prefs.GetRecentFileList(), (std::vector<std::wstring>{c, upper, lower, b}));
    // Adding a file that does not exist leaves the list as it was.
    prefs.AddRecentFile(GFileRef(mFiles.Wide("missing.tvrk"), 0));
    EXPECT_EQ(prefs.GetRecentFileList().size(), 4u);

    std::vector<std::wstring> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back(MakeFile("Run" + std::to_string(i) + ".tvrk"));
    prefs.SetRecentFileList(eleven);
    // Of eleven files the first ten are kept, so Run10 is dropped: the front of the list is the
    // most recent end.
    EXPECT_EQ(prefs.GetRecentFileList(), std::vector<std::wstring>(eleven.begin(), eleven.begin() + 10));
    prefs.AddRecentFile(GFileRef(b, 0));
    const std::vector<std::wstring> list = prefs.GetRecentFileList();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), b);
    // The list was full with Run0 to Run9. b went in at the front and pushed out Run9, so Run8 is
    // now the last.
    EXPECT_EQ(list.back(), eleven[8]);

    // Files that are gone are dropped when the list is read.
    prefs.SetRecentFileList({eleven[0], mFiles.Wide("gone.tvrk"), eleven[1]});
    prefs.WritePreferences();
    GPreferences read;
    read.ReadPreferences();
    EXPECT_EQ(read.GetRecentFileList(), (std::vector<std::wstring>{eleven[0], eleven[1]}));
}

// A bare name means another file in each folder the program starts from:
// the list keeps absolute paths only, one entry per file, whether a name
// comes to it now or was stored by an earlier version.
TEST_F(PreferencesTest, RecentFilesAreAbsolutePathsEachOnce)
{
    const std::wstring lesson = MakeFile("lesson2.tvrk");
    const std::filesystem::path folder = std::filesystem::path(lesson).parent_path();
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow. The checks between here and the last line are EXPECT and not ASSERT, so a failed one
    // does not skip the restoring.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // With the current folder set to the file's own, the bare name does lead to an existing file.
    // It must be dropped for being relative, not for being missing.
    StoreUser(L"RecentFileNames0", L"lesson2.tvrk");
    StoreUser(L"RecentFileNames1", lesson);
    // "sub" is not made, so the system could not follow this path as written. It has to be reduced
    // to its plain form before the file is looked up and compared with the other entries.
    StoreUser(L"RecentFileNames2", folder.wstring() + L"/./sub/../lesson2.tvrk");
    StoreUser(L"RecentFileNames3", folder.wstring() + L"//lesson2.tvrk");
    GPreferences read;
    read.ReadPreferences();
    EXPECT_EQ(read.GetRecentFileList(), std::vector<std::wstring>{lesson});

    GPreferences prefs;
    prefs.AddRecentFile(GFileRef(L"lesson2.tvrk", 0));
    EXPECT_TRUE(prefs.GetRecentFileList().empty()) << "the bare name is not kept";
    // A detour through the parent folder that ends at the same file. It is stored in its plain
    // form, so adding the direct path afterwards finds it and makes no second entry.
    prefs.AddRecentFile(GFileRef(folder.wstring() + L"/../" + folder.filename().wstring() + L"/lesson2.tvrk", 0));
    prefs.AddRecentFile(GFileRef(lesson, 0));
    EXPECT_EQ(prefs.GetRecentFileList(), std::vector<std::wstring>{lesson});
    std::filesystem::current_path(previous);
}

// Each place in the list has a key of its own. If writing stopped after the last entry, the keys 2
// to 4 would keep files[2] to files[4], and the next reading would bring the dropped files back.
TEST_F(PreferencesTest, AShorterRecentFileListClearsTheKeysOfTheLongerOne)
{
    std::vector<std::wstring> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(MakeFile("Run" + std::to_string(i) + ".tvrk"));
    GPreferences prefs;
    prefs.SetRecentFileList(files);
    prefs.WritePreferences();
    EXPECT_EQ(Stored(L"RecentFileNames4"), files[4]);
    prefs.SetRecentFileList({files[3], files[4]});
    prefs.WritePreferences();
    EXPECT_EQ(Stored(L"RecentFileNames2"), L"");
    EXPECT_EQ(Stored(L"RecentFileNames4"), L"");
    GPreferences read;
    read.ReadPreferences();
    EXPECT_EQ(read.GetRecentFileList(), (std::vector<std::wstring>{files[3], files[4]}));
}

TEST_F(PreferencesTest, TheOlderPortListJoinsOnceAndIsThenEmptied)
{
    StoreUser(L"LastGoodDUDSerialPortNames", L"A;");
    StoreUser(L"LastGoodAutoOpenPortNames", L"B;");
    GPreferences prefs;
    prefs.ReadPreferences();
    // The older list is appended behind the current one, so the port names of the current list are
    // still tried first by anyone going through it in order.
    EXPECT_EQ(prefs.mLastGoodAutoOpenPortNames, L"B;A;");
    prefs.WritePreferences();
    bool found = false;
    std::wstring text;
    // Uses the overload that reports whether the value exists: the older key is emptied but not
    // deleted. Being empty, it adds nothing at the next reading; otherwise "A;" would be appended
    // again each time.
    found = Registry::ReadString(Registry::kCurrentUser, kKey, L"LastGoodDUDSerialPortNames", &text);
    EXPECT_TRUE(found);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(Stored(L"LastGoodAutoOpenPortNames"), L"B;A;");
}

TEST_F(PreferencesTest, ANewVersionStartsFromTheDefaultFileAndFolderOnce)
{
    // Both targets exist, so the reset seen below is due to the version and not to missing files.
    const std::wstring startup = MakeFile("Start.tvrk");
    const std::wstring folder = MakeFile("Lab/");
    StoreUser(L"VERSION", L"0.0.1-earlier");
    StoreUser(L"StartupFileRef", startup);
    StoreUser(L"DefaultFolderRef", folder);
    StoreUser(L"FooterComment", L"kept");
    GPreferences prefs;
    prefs.ReadPreferences();
    EXPECT_EQ(prefs.mStartupFileRef.GetPath(), AppData() + L"Startup.tvrk");
    EXPECT_EQ(prefs.mDefaultFolderRef.GetPath(), AppData() + L"Experiments/");
    // The reset is limited to the startup file and the default folder; other settings survive a
    // change of version.
    EXPECT_EQ(prefs.mPrintOptions.mFooterComment, L"kept");

    // Without any VERSION the same.
    Registry::DeleteValue(Registry::kCurrentUser, kKey, L"VERSION");
    prefs.ReadPreferences();
    EXPECT_EQ(prefs.mStartupFileRef.GetPath(), AppData() + L"Startup.tvrk");

    // Once this version has written, the stored ones are read.
    prefs.mStartupFileRef = GFileRef(startup, 0);
    prefs.mDefaultFolderRef = GFileRef(folder, 0);
    // Writing puts the current version beside the two paths. That is what makes the next reading
    // accept them.
    prefs.WritePreferences();
    GPreferences read;
    read.ReadPreferences();
    EXPECT_EQ(read.mStartupFileRef.GetPath(), startup);
    EXPECT_EQ(read.mDefaultFolderRef.GetPath(), folder);
}

TEST_F(PreferencesTest, FoldersInsideTheProgramsFolderMoveToTheDefaultsOnce)
{
    // A folder and a file left by an earlier installation in the program's folder.
    TestFolder inProgram;
    // A real folder beside the test program is needed, because the migration compares paths with
    // the folder of the executable. The test must be able to write there.
    const std::filesystem::path programFolder =
        GTextUtils::ConvertWideToNarrow(GUtils::OSGetExecutableFolder());
    // inProgram only lends its folder name, so that runs at the same time do not use one another's
    // folder.
    const std::filesystem::path oldFolder =
        programFolder / ("Experiments-" + inProgram.Path().filename().string());
    std::filesystem::create_directories(oldFolder);
    TestFolder::WriteBytes(oldFolder / "Old.tvrk", "x");
    const std::wstring oldFolderPath = GTextUtils::ConvertNarrowToWide(oldFolder.string() + "/");
    const std::wstring oldStartup = GTextUtils::ConvertNarrowToWide((oldFolder / "Old.tvrk").string());

    // The current version is stored first; otherwise the version reset would give the same
    // defaults and hide whether the migration works.
    StoreUser(L"VERSION", GPreferences::OSGetProductVersion());
    StoreUser(L"DefaultFolderRef", oldFolderPath);
    StoreUser(L"StartupFileRef", oldStartup);
    GPreferences prefs;
    prefs.ReadPreferences();
    EXPECT_EQ(prefs.mDefaultFolderRef.GetPath(), AppData() + L"Experiments/");
    EXPECT_EQ(prefs.mStartupFileRef.GetPath(), AppData() + L"Startup.tvrk");
    // The markers are set by the reading itself, as nothing has called WritePreferences() here.
    // The two settings have a marker each and are migrated independently.
    EXPECT_EQ(Stored(L"DefaultFolderMigrationDone"), L"1");
    EXPECT_EQ(Stored(L"StartupFileMigrationDone"), L"1");

    // Once the markers are set, a folder there is the user's choice.
    prefs.ReadPreferences();
    EXPECT_EQ(prefs.mDefaultFolderRef.GetPath(), oldFolderPath);
    EXPECT_EQ(prefs.mStartupFileRef.GetPath(), oldStartup);

    // A folder or file that no longer exists is reset every time.
    std::filesystem::remove_all(oldFolder);
    // The markers are still set, so this reset comes from the check for existence, which does not
    // depend on them.
    prefs.ReadPreferences();
    EXPECT_EQ(prefs.mDefaultFolderRef.GetPath(), AppData() + L"Experiments/");
    EXPECT_EQ(prefs.mStartupFileRef.GetPath(), AppData() + L"Startup.tvrk");

    // A folder elsewhere stays, and is marked as looked at.
    Registry::DeleteValue(Registry::kCurrentUser, kKey, L"DefaultFolderMigrationDone");
    const std::wstring elsewhere = MakeFile("Mine/");
    StoreUser(L"DefaultFolderRef", elsewhere);
    prefs.ReadPreferences();
    EXPECT_EQ(prefs.mDefaultFolderRef.GetPath(), elsewhere);
    EXPECT_EQ(Stored(L"DefaultFolderMigrationDone"), L"1");
}

TEST_F(PreferencesTest, ManualSensorConfigurationTurnsOffAutomaticNewFiles)
{
    StoreUser(L"AutomaticNewFileEnabled", L"1");
    GPreferences prefs;
    // The mode belongs to the application brain, and any GPreferences that is read consults it.
    // The stored "1" is overruled in memory but stays in the hive, which is why going back to mode
    // 0 brings the setting back.
    mBrain->SetSensorSetupMode(1);
    prefs.ReadPreferences();
    EXPECT_FALSE(prefs.mAutomaticNewFileEnabled);
    mBrain->SetSensorSetupMode(0);
    prefs.ReadPreferences();
    EXPECT_TRUE(prefs.mAutomaticNewFileEnabled);
}

TEST_F(PreferencesTest, ApplicationFoldersFollowTheSystemsDataFolders)
{
    // mData is empty, so no data folder holds Halvorn's folder. The first absolute entry is then
    // used all the same.
    EXPECT_EQ(GPreferences::OSGetApplicationDataFolderPath(), AppData());

    // The first data folder that holds Halvorn's folder is taken.
    TestFolder other;
    std::filesystem::create_directories(other.Path() / "Halvorn");
    // The relative entry is skipped and mData is passed over for lacking Halvorn's folder, so the
    // third entry is chosen although it comes last.
    mEnvironment.Set("XDG_DATA_DIRS", "relative/ignored:" + mData.Narrow("") + ":" + other.Narrow(""));
    EXPECT_EQ(GPreferences::OSGetApplicationDataFolderPath(), other.Wide("Halvorn/Dunmar Rozo/en-US/"));

    // The open folder is the same for every interface language.
    mEnvironment.Set("XDG_DATA_DIRS", mData.Narrow(""));
    ScopedLanguage german("de");
    // The application data folder and the startup file follow the interface language, while the
    // open folder checked next stays under en-US.
    EXPECT_EQ(GPreferences::OSGetApplicationDataFolderPath(), mData.Wide("Halvorn/Dunmar Rozo/de/"));
    GFileRef folder;
    GPreferences::OSGetDefaultOpenFolder(&folder);
    EXPECT_EQ(folder.GetPath(), mData.Wide("Halvorn/Dunmar Rozo/en-US/Experiments/"));
    // The folder has not been made, so its being a folder is known from the trailing "/" and not
    // from the disk.
    EXPECT_TRUE(folder.IsDirectory());
    GFileRef startup;
    GPreferences::OSGetDefaultStartupFileRef(&startup);
    EXPECT_EQ(startup.GetPath(), mData.Wide("Halvorn/Dunmar Rozo/de/Startup.tvrk"));

    // No usable data folder: relative defaults.
    mEnvironment.Set("XDG_DATA_DIRS", "relative:also/relative");
    EXPECT_EQ(GPreferences::OSGetApplicationDataFolderPath(), L"");
    GPreferences::OSGetDefaultOpenFolder(&folder);
    // With an empty data folder path just the last part remains, which then depends on the current
    // folder.
    EXPECT_EQ(folder.GetPath(), L"Experiments/");
}

TEST_F(PreferencesTest, TheDocumentsFolderIsTheUsersOwn)
{
    TestFolder home;
    std::filesystem::create_directories(home.Path() / "config");
    std::filesystem::create_directories(home.Path() / "Lab Work");
    // The standard file in which a desktop names the user's folders. The test covers the expansion
    // of $HOME and a name with a space; the path comes back with a "/" added.
    TestFolder::WriteBytes(home.Path() / "config" / "user-dirs.dirs",
                           "XDG_DOCUMENTS_DIR=\"$HOME/Lab Work\"\n");
    // The brain already runs at this point, and the new values still take effect: the folder is
    // looked up at the time of the call.
    mEnvironment.Set("HOME", home.Narrow(""));
    mEnvironment.Set("XDG_CONFIG_HOME", home.Narrow("config"));
    GFileRef documents;
    GPreferences::OSGetDocumentsFolder(&documents);
    EXPECT_EQ(documents.GetPath(), home.Wide("Lab Work") + L"/");
    GPreferences prefs;
    EXPECT_EQ(prefs.GetDocumentsFolder().GetPath(), home.Wide("Lab Work") + L"/");
    // Null is accepted here and the call has no effect, unlike the two default functions in the
    // next test, which assert on null.
    GPreferences::OSGetDocumentsFolder(nullptr);
}

TEST_F(PreferencesTest, WritingNeedsTheApplicationBrain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process of the death test, so the reset there does not take
    // the brain from the lines that follow. Row 0 is LargeText, the same preference as the name
    // given.
    EXPECT_ASSERTION(mBrain.reset(); GPreferences::OSWritePreference(0, L"LargeText", L"1"),
                                     "GPreferences::OSWritePreference");
    EXPECT_ASSERTION(GPreferences::OSGetDefaultOpenFolder(nullptr), "GPreferences::OSGetDefaultOpenFolder");
    EXPECT_ASSERTION(GPreferences::OSGetDefaultStartupFileRef(nullptr),
                     "GPreferences::OSGetDefaultStartupFileRef");
}

TEST_F(PreferencesTest, TheBrainReadsThePreferencesAndWritesThemOnQuit)
{
    StoreUser(L"Temperature", L"22.5");
    // The fixture's brain has already read the empty hives, so a new one is needed to pick up the
    // stored value. The old one is removed first, since assigning directly would build the new
    // brain while the old still existed.
    mBrain.reset();
    mBrain = std::make_unique<GApplicationBrain>(TopLevelObjects(TopLevelObjects::kNone));
    EXPECT_EQ(GetAppPrefs()->mTemperature, 22.5);
    GetAppPrefs()->mTemperature = 18;
    // Quitting stores the changed value and the version without a call to WritePreferences() in
    // the test.
    mBrain->DoQuit();
    EXPECT_EQ(Stored(L"Temperature"), L"18");
    EXPECT_EQ(Stored(L"VERSION"), GPreferences::OSGetProductVersion());
}

// Needs no fixture, as the defaults are set on a plain structure. The members are given other
// values first, so that those found afterwards must have been set.
TEST(VideoCaptureDefaults, SetEveryStoredOptionAndKeepThePointers)
{
    SVideoCaptureOptions options;
    options.m_sound = L"Line in";
    options.m_resWidth = 1;
    // An invented address that is only compared. It shows that the pointer is carried through
    // unchanged; nothing may follow it.
    options.m_deviceSettings = reinterpret_cast<VideoCaptureSettings*>(0x10);
    GVideoCaptureDlg::SetDefaultOptions(options);
    EXPECT_EQ(options.m_sound, L"");
    EXPECT_EQ(options.m_resWidth, 320);
    EXPECT_TRUE(options.m_gelPhotoCloseAfterCapture);
    EXPECT_TRUE(options.m_gelPhotoAutoArrange);
    EXPECT_EQ(options.m_baseName, GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_MOVIE_BASE_NAME"));
    EXPECT_EQ(options.m_deviceSettings, reinterpret_cast<VideoCaptureSettings*>(0x10));
}

// --- Spectrometer settings ---

TEST_F(PreferencesTest, SpectrometerListsAreReadInOrder)
{
    // The list sets the order of the records, and each serial number is also the end of the names
    // of its own settings.
    StoreUser(L"OceanOpticsSerialNumbers", L"AB123;CD456;");
    StoreUser(L"OceanOpticsParametersAB123", L"first");
    StoreUser(L"OceanOpticsParametersCD456", L"second");
    GPreferences prefs;
    prefs.ReadSpectrometerPreferences();
    ASSERT_EQ(prefs.mSpectrometerSettings.size(), 2u);
    EXPECT_EQ(prefs.mSpectrometerSettings[0].mSerialNumber, L"AB123");
    EXPECT_EQ(prefs.mSpectrometerSettings[1].mSerialNumber, L"CD456");
    EXPECT_EQ(prefs.GetSpectrometerParameters(L"CD456"), L"second");
    // Serial numbers are compared with regard to case, and an unknown one gives an empty text and
    // not an error. A known one without a stored calibration gives an empty list.
    EXPECT_EQ(prefs.GetSpectrometerParameters(L"cd456"), L"");
    EXPECT_TRUE(prefs.GetSpectrometerCalibrationMinimums(L"AB123").empty());

    // The semicolon after the last number may be missing. Reading again replaces the records in
    // memory: one is left, not three.
    StoreUser(L"OceanOpticsSerialNumbers", L"AB123");
    prefs.ReadSpectrometerPreferences();
    ASSERT_EQ(prefs.mSpectrometerSettings.size(), 1u);
    EXPECT_EQ(prefs.GetSpectrometerParameters(L"AB123"), L"first");
}

TEST_F(PreferencesTest, CalibrationsAreStoredInChunksOfFifty)
{
    std::vector<double> minimums, maximums;
    // 120 values need three chunks, starting at 0, 50 and 100 and holding 50, 50 and 20 values.
    // Halves and quarters are exact in binary, so the lists can be compared for equality after the
    // way through text.
    for (int i = 0; i < 120; ++i)
    {
        minimums.push_back(i * 0.5);
        maximums.push_back(1000 + i * 1.25);
    }
    GPreferences prefs;
    prefs.SetSpectrometerSettings(L"USB4C01234", L"params", true, minimums, maximums);
    {
        // The numbers in a chunk must be written with periods under a comma locale too, just like
        // single values.
        CommaLocaleScope german;
        prefs.WriteSpectrometerPreferences();
    }
    EXPECT_EQ(Stored(L"OceanOpticsSerialNumbers"), L"USB4C01234;");
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationSizeUSB4C01234"), L"120");
    // A chunk's name ends with the serial number, a semicolon and the index of its first value.
    // Its text begins with its own count: here 20, then 100 * 0.5 = 50, then 50.5.
    const std::wstring last = Stored(L"OceanOpticsCalibrationMinUSB4C01234;100");
    EXPECT_EQ(last.substr(0, 12), L"20 50 50.5 5");
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationMaxUSB4C01234;0").substr(0, 17), L"50 1000 1001.25 1");
    EXPECT_NE(Stored(L"OceanOpticsCalibrationMaxUSB4C01234;50"), L"");
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationMinUSB4C01234;150"), L"");

    GPreferences read;
    read.ReadSpectrometerPreferences();
    EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"USB4C01234"), minimums);
    EXPECT_EQ(read.GetSpectrometerCalibrationMaximums(L"USB4C01234"), maximums);
    EXPECT_EQ(read.mSpectrometerSettings[0].mCalibrationSize, 120);

    // A shorter calibration empties the chunks of the longer one.
    prefs.SetSpectrometerSettings(L"USB4C01234", L"params", true, std::vector<double>(30, 1.0),
                                  std::vector<double>(30, 2.0));
    prefs.WriteSpectrometerPreferences();
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationMinUSB4C01234;50"), L"");
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationMaxUSB4C01234;100"), L"");
    read.ReadSpectrometerPreferences();
    EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"USB4C01234").size(), 30u);
}

TEST_F(PreferencesTest, SettingsOfAKnownSpectrometerAreReplacedInPlace)
{
    GPreferences prefs;
    prefs.SetSpectrometerSettings(L"A1", L"a", true, {1, 2}, {3, 4});
    prefs.SetSpectrometerSettings(L"B2", L"b", true, {5}, {6});
    // With false as the third argument only the parameters are replaced; the empty lists are
    // ignored and the calibration stays. The record also keeps its place, so A1 is still the
    // first.
    prefs.SetSpectrometerSettings(L"A1", L"a2", false, {}, {});
    ASSERT_EQ(prefs.mSpectrometerSettings.size(), 2u);
    EXPECT_EQ(prefs.GetSpectrometerParameters(L"A1"), L"a2");
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"A1"), (std::vector<double>{1, 2}));
    prefs.SetSpectrometerSettings(L"A1", L"a3", true, {7}, {8});
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMaximums(L"A1"), (std::vector<double>{8}));
    // The size follows the lists when they are replaced: two pairs before, one now.
    EXPECT_EQ(prefs.mSpectrometerSettings[0].mCalibrationSize, 1);

    // Minimums and maximums come in pairs: an unmatched tail is dropped.
    prefs.SetSpectrometerSettings(L"C3", L"", true, {1, 2, 3}, {4});
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"C3"), (std::vector<double>{1}));
    prefs.WriteSpectrometerPreferences();
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationSizeC3"), L"1");
    // Records without a serial number are not stored.
    prefs.SetSpectrometerSettings(L"", L"nameless", false, {}, {});
    prefs.WriteSpectrometerPreferences();
    EXPECT_EQ(Stored(L"OceanOpticsSerialNumbers"), L"A1;B2;C3;");
}

TEST_F(PreferencesTest, NoTwoSpectrometersShareAChunk)
{
    // "X1" chunk 50 and "X15" chunk 0 once had the same setting name.
    std::vector<double> longMinimums, longMaximums;
    // 60 values, so that X1 has a second chunk, at 50. With fewer than 51 the names could not have
    // met.
    for (int i = 0; i < 60; ++i)
    {
        longMinimums.push_back(i);
        longMaximums.push_back(100 + i);
    }
    const std::vector<double> shortMinimums = {400, 401, 402}, shortMaximums = {900, 901, 902};
    // Both orders are tried, since with a shared name whichever is written last would win and one
    // order alone might hide the loss. The hive is kept between the passes, so the second also
    // writes over what the first left.
    for (bool longFirst : {true, false})
    {
        SCOPED_TRACE(longFirst ? "X1 written first" : "X15 written first");
        GPreferences prefs;
        // Makes two calls in the chosen order: with longFirst true, pass 0 sets X1 and pass 1 sets
        // X15; with false, the other way round.
        for (int i = 0; i < 2; ++i)
            if ((i == 0) == longFirst)
                prefs.SetSpectrometerSettings(L"X1", L"first", true, longMinimums, longMaximums);
            else
                prefs.SetSpectrometerSettings(L"X15", L"second", true, shortMinimums, shortMaximums);
        prefs.WriteSpectrometerPreferences();
        GPreferences read;
        read.ReadSpectrometerPreferences();
        EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"X1"), longMinimums);
        EXPECT_EQ(read.GetSpectrometerCalibrationMaximums(L"X1"), longMaximums);
        EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"X15"), shortMinimums);
        EXPECT_EQ(read.GetSpectrometerCalibrationMaximums(L"X15"), shortMaximums);

        // A shorter calibration of one empties only its own chunks.
        prefs.SetSpectrometerSettings(L"X1", L"first again", true, {5}, {6});
        prefs.WriteSpectrometerPreferences();
        read.ReadSpectrometerPreferences();
        EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"X1"), (std::vector<double>{5}));
        EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"X15"), shortMinimums);
    }
}

TEST_F(PreferencesTest, SpectrometersWhoseSerialNumbersDifferInCaseKeepTheirOwnSettings)
{
    // The three differ only in case. Their calibrations have different lengths and values, so
    // settings that end up under the wrong spelling are noticed.
    const struct
    {
        const wchar_t* serial;
        const wchar_t* parameters;
        std::vector<double> minimums;
        std::vector<double> maximums;
    } spectrometers[] = {
        {L"usb4c0123a", L"lower", {1, 2}, {3, 4}},
        {L"USB4C0123A", L"upper", {5, 6, 7}, {8, 9, 10}},
        {L"Usb4c0123A", L"mixed", {11}, {12}},
    };
    GPreferences prefs;
    for (const auto& s : spectrometers)
        prefs.SetSpectrometerSettings(s.serial, s.parameters, true, s.minimums, s.maximums);
    prefs.WriteSpectrometerPreferences();
    // A serial number in capitals keeps its plain key, so settings already stored for it are still
    // found; the other spellings must get names that do not meet this one.
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationSizeUSB4C0123A"), L"3") << "upper-case keys are as before";
    GPreferences read;
    read.ReadSpectrometerPreferences();
    for (const auto& s : spectrometers)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(s.serial));
        EXPECT_EQ(read.GetSpectrometerParameters(s.serial), s.parameters);
        EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(s.serial), s.minimums);
        EXPECT_EQ(read.GetSpectrometerCalibrationMaximums(s.serial), s.maximums);
    }
}

TEST_F(PreferencesTest, ALowerCaseSerialNumbersEarlierKeysAreFoundWithoutACaseTwin)
{
    // These keys carry the lower-case serial number as it is. No other number in the list differs
    // from it only in case, so their owner is certain and they can be read.
    StoreUser(L"OceanOpticsSerialNumbers", L"flame01;");
    StoreUser(L"OceanOpticsParametersflame01", L"kept");
    StoreUser(L"OceanOpticsCalibrationSizeflame01", L"2");
    StoreUser(L"OceanOpticsCalibrationMinflame01;0", L"2 1 2 ");
    StoreUser(L"OceanOpticsCalibrationMaxflame01;0", L"2 3 4 ");
    GPreferences prefs;
    prefs.ReadSpectrometerPreferences();
    EXPECT_EQ(prefs.GetSpectrometerParameters(L"flame01"), L"kept");
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"flame01"), (std::vector<double>{1, 2}));
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMaximums(L"flame01"), (std::vector<double>{3, 4}));

    // Written again under the keys of this version, they read back alike.
    prefs.WriteSpectrometerPreferences();
    GPreferences read;
    read.ReadSpectrometerPreferences();
    EXPECT_EQ(read.GetSpectrometerParameters(L"flame01"), L"kept");
    EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"flame01"), (std::vector<double>{1, 2}));
}

TEST_F(PreferencesTest, CalibrationsOfEarlierVersionsAreReadWhereTheirNamesAreTheirOwn)
{
    // Earlier versions named a chunk by serial number and start alone.
    StoreUser(L"OceanOpticsSerialNumbers", L"AB123;X1;X15;");
    // The names below are "AB123" followed by 0 and by 50. The size of 60 makes the reading look
    // for a chunk at 50, although chunk 0 holds just two values; the result joins what the chunks
    // really contain, 1, 2 and 5.
    StoreUser(L"OceanOpticsCalibrationSizeAB123", L"60");
    StoreUser(L"OceanOpticsCalibrationMinAB1230", L"2 1 2 ");
    StoreUser(L"OceanOpticsCalibrationMaxAB1230", L"2 3 4 ");
    StoreUser(L"OceanOpticsCalibrationMinAB12350", L"1 5 ");
    StoreUser(L"OceanOpticsCalibrationMaxAB12350", L"1 6 ");
    // "X150" may be chunk 50 of X1 or chunk 0 of X15: neither takes it.
    StoreUser(L"OceanOpticsCalibrationSizeX1", L"60");
    // "X10" can only be chunk 0 of X1 with the numbers in this list, so X1 still gets the 10. Its
    // chunk at 50 is the doubtful "X150" and is left out.
    StoreUser(L"OceanOpticsCalibrationMinX10", L"1 10 ");
    StoreUser(L"OceanOpticsCalibrationMaxX10", L"1 20 ");
    StoreUser(L"OceanOpticsCalibrationMinX150", L"1 400 ");
    StoreUser(L"OceanOpticsCalibrationMaxX150", L"1 900 ");
    StoreUser(L"OceanOpticsCalibrationSizeX15", L"1");
    GPreferences prefs;
    prefs.ReadSpectrometerPreferences();
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"AB123"), (std::vector<double>{1, 2, 5}));
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMaximums(L"AB123"), (std::vector<double>{3, 4, 6}));
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"X1"), (std::vector<double>{10}));
    EXPECT_TRUE(prefs.GetSpectrometerCalibrationMinimums(L"X15").empty());

    // Written again, they are stored under names of their own, and the
    // earlier names stay for the earlier versions.
    prefs.WriteSpectrometerPreferences();
    // The three values from two old chunks are now one chunk: the count 3, then 1 and the rest.
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationMinAB123;0").substr(0, 4), L"3 1 ");
    EXPECT_EQ(Stored(L"OceanOpticsCalibrationMinX150"), L"1 400 ");
    GPreferences read;
    read.ReadSpectrometerPreferences();
    EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"AB123"), (std::vector<double>{1, 2, 5}));
    EXPECT_EQ(read.GetSpectrometerCalibrationMinimums(L"X1"), (std::vector<double>{10}));
}

TEST_F(PreferencesTest, AFailedSettingsWriteIsShownOnceNamingTheFile)
{
    // A settings file that cannot be made: its folder is a file.
    TestFolder::WriteBytes(mFiles.Path() / "blocked", "");
    const std::wstring file = mFiles.Wide("blocked/settings.ini");
    // Returns the file used until now, which the last line puts back. The checks in between are
    // EXPECT, so a failure does not skip that line.
    const std::wstring previous = Registry::SetHiveFile(Registry::kCurrentUser, file);
    {
        ScopedUserInterface ui(true);
        // Must exist before the write, which does not return until its box is closed.
        BoxAnswerer boxes;
        // Every value written here fails, yet one box is expected for all of them. The preferences
        // are the application's own, not a local object.
        GetAppPrefs()->WritePreferences();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_NE(boxes.LastText().find(L"\"" + file + L"\""), std::wstring::npos) << boxes.LastText();
        // Further failures are only traced.
        GetAppPrefs()->WritePreferences();
        GetAppPrefs()->OSWritePreference(0, L"LargeText", L"1");
        EXPECT_EQ(boxes.Count(), 1);
    }
    Registry::SetHiveFile(Registry::kCurrentUser, previous);
}

TEST_F(PreferencesTest, DamagedCalibrationsReadSafely)
{
    // A huge size with a single chunk, and chunks of unequal length.
    StoreUser(L"OceanOpticsSerialNumbers", L"X;Y;");
    // Taken at its word, this size would mean 40 million chunks of 50 to look for, and a huge list
    // to reserve. Reading has to go by the chunks it finds, which gives two pairs.
    StoreUser(L"OceanOpticsCalibrationSizeX", L"2000000000");
    StoreUser(L"OceanOpticsCalibrationMinX0", L"2 1 2 ");
    StoreUser(L"OceanOpticsCalibrationMaxX0", L"2 3 4 ");
    StoreUser(L"OceanOpticsCalibrationSizeY", L"3");
    // "1,5" is one number with a comma, because spaces separate the values. The chunk has three
    // minimums against two maximums, so the unmatched 3 is dropped and two pairs remain.
    StoreUser(L"OceanOpticsCalibrationMinY0", L"3 1,5 2 3 ");
    StoreUser(L"OceanOpticsCalibrationMaxY0", L"2 4 5 ");
    GPreferences prefs;
    prefs.ReadSpectrometerPreferences();
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"X"), (std::vector<double>{1, 2}));
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMinimums(L"Y"), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(prefs.GetSpectrometerCalibrationMaximums(L"Y"), (std::vector<double>{4, 5}));
}

TEST_F(PreferencesTest, SerialNumbersAreEscapedInTheListAndTheKeys)
{
    GPreferences prefs;
    // The semicolon separates numbers in the list and, in a key, the number from the chunk's
    // start, so it becomes %3B. The percent sign becomes %25, since otherwise an escape could not
    // be told from plain text, and the line break becomes %0A. The space in "Plain 7" is left as
    // it is.
    const std::wstring odd = L"A;B%C\n";
    prefs.SetSpectrometerSettings(odd, L"odd", true, {1}, {2});
    prefs.SetSpectrometerSettings(L"Plain 7", L"plain", false, {}, {});
    prefs.WriteSpectrometerPreferences();
    EXPECT_EQ(Stored(L"OceanOpticsSerialNumbers"), L"A%3BB%25C%0A;Plain 7;");
    EXPECT_EQ(Stored(L"OceanOpticsParametersA%3BB%25C%0A"), L"odd");
    GPreferences read;
    read.ReadSpectrometerPreferences();
    ASSERT_EQ(read.mSpectrometerSettings.size(), 2u);
    // The record holds the real serial number again. Escaping is confined to the stored list and
    // keys, and callers go on using the number as the device gives it.
    EXPECT_EQ(read.mSpectrometerSettings[0].mSerialNumber, odd);
    EXPECT_EQ(read.GetSpectrometerParameters(odd), L"odd");
    EXPECT_EQ(read.GetSpectrometerCalibrationMaximums(odd), (std::vector<double>{2}));
    EXPECT_EQ(read.GetSpectrometerParameters(L"Plain 7"), L"plain");
}

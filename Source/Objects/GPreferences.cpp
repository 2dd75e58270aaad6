/*
 * Keeps the user's preferences in memory and moves them to and from the platform's store, one text
 * value per key. ReadPreferences and WritePreferences walk the same keys; ReadPreference and
 * WritePreference turn one value into or out of text by a type number, and the OS functions do the
 * actual storing. The constructor fills in defaults first, since a plain key that cannot be read
 * leaves its member alone. The rest derives values from the loaded members, keeps the recent-file
 * list free of repeats, and caches the decimal point of the number locale whenever that locale is
 * replaced.
 */
#include "GPreferences.h"

#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GFontSpec.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "GXColor.h"
#include "ZIVABrain.h"
#include "numpunctNO_COMMAS.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <sstream>
#include <stdexcept>

namespace
{
// The preference table: a row's index is its place here.
const wchar_t* const kKeyNames[] = {
    L"LargeText",
    L"ThickGraphLines",
    L"LargeToolbars",
    L"GraphRainbowAsStrip",
    L"ToolbarLabels",
    L"SimplifiedMenus",
    L"AllowAutomaticCurveFit",
    L"DefaultFitPrecision",
    L"DefaultFitPrecisionDecimal",
    L"ShowMostRecentFiles",
    L"UndoLevels",
    L"NewDataSetTemplate",
    L"AutomaticallyStoreRuns",
    L"StartupFile",
    L"StartupFileRef",
    L"StartupFileReadOnly",
    L"StartupFileForFileNew",
    L"DefaultFolderRef",
    L"AlwaysShowDialog",
    L"ShowFooter",
    L"FooterName",
    L"FooterComment",
    L"ShowFooterDate",
    L"ShowFooterPageTitle",
    L"ShowFooterPageNumber",
    L"ShowFooterFileName",
    L"PrintGridLinesBlack",
    L"PrintRainbow",
    L"TIModel",
    L"TIPortName",
    L"TILinkType",
    L"TIScanForExperiments",
    L"TarvikPortName",
    L"TarvikLinkType",
    L"LastGoodDUDSerialPortNames",
    L"LastGoodAutoOpenPortNames",
    L"RecentFileNames0",
    L"RecentFileNames1",
    L"RecentFileNames2",
    L"RecentFileNames3",
    L"RecentFileNames4",
    L"RecentFileNames5",
    L"RecentFileNames6",
    L"RecentFileNames7",
    L"RecentFileNames8",
    L"RecentFileNames9",
    L"TarvikScanForExperiments",
    L"DataBrowserVisible",
    L"DataBrowserPosition",
    L"MainWindowPosition",
    L"MainWindowState",
    L"MoveTableSelectionDown",
    L"Temperature",
    L"TemperatureUnits",
    L"AutomaticNewFileEnabled",
    L"AutomaticOpenedFileEnabled",
    L"AxisFontSize",
    L"AxisFontColor",
    L"AxisTickCount",
    L"AutoSaveEnabled",
    L"ColorFamilySame",
    L"EnableMDLiveReadouts",
    L"VideoCaptureResWidth",
    L"VideoCaptureResHeight",
    L"VideoCaptureSound",
    L"VideoCaptureDuration",
    L"VideoCaptureUnits",
    L"VideoCaptureDurationFromCollection",
    L"VideoCaptureStartsCollection",
    L"VideoCaptureCameraLatency",
    L"VideoCaptureDataSourceLatency",
    L"VideoCaptureTimeLapseMode",
    L"VideoCaptureCaptureInterval",
    L"VideoCaptureCaptureIntervalUnits",
    L"VideoCaptureBaseName",
    L"VideoCaptureTakePhotoAnalysisType",
    L"VideoCaptureUseSync",
    L"VideoCaptureSync",
    L"VideoCaptureGelPhotoCloseAfterCapture",
    L"VideoCaptureGetlPhotoAutoArrange",
    L"OceanOpticsSerialNumbers",
    L"OceanOpticsParameters",
    L"OceanOpticsCalibrationSize",
    L"OceanOpticsCalibrationMin",
    L"OceanOpticsCalibrationMax",
    L"GPSDisplayTypeDefault",
};
// Counts the rows from the array itself, so the bounds check in GetKeyName follows the table.
constexpr unsigned kKeyCount = sizeof kKeyNames / sizeof kKeyNames[0];
// Stops the build when a row is added or removed, as a reminder to check the index constants
// below. Swapping two rows keeps the count at 86 and passes, so the order needs care by hand.
static_assert(kKeyCount == 86);

// Indexes of the table used by name below.
constexpr unsigned kStartupFileRefIndex = 14;
// Counting from 0, LargeText is 0, StartupFileRef is 14 and DefaultFolderRef is 17. A row inserted
// above one of these rows moves it, and its constant must move too, or the value is read from and
// written to another key.
constexpr unsigned kDefaultFolderRefIndex = 17;
// First of ten consecutive rows, 36 to 45. Entry n of the recent-file list uses row 36 + n, so
// entry 3 uses row 39, RecentFileNames3. The rows must stay together and in order, and
// kMaxRecentFiles must not exceed ten: row 46 belongs to a different preference.
constexpr unsigned kRecentFileNames0Index = 36;

// Indexed by the subkey number that is passed to the OS functions, so the place of a name here
// matters.
const wchar_t* const kSubkeyNames[] = {L"Application"};

// Every read and write in this code passes this subkey.
constexpr unsigned kApplicationSubkey = 0;

// The two migration markers are used by name alone and have no row in kKeyNames. Renaming one
// makes its migration run once more for every user.
const wchar_t* const kDefaultFolderMigrationKey = L"DefaultFolderMigrationDone";
const wchar_t* const kStartupFileMigrationKey = L"StartupFileMigrationDone";

// Numbers are stored with "." whatever the user's locale; a "," written by
// another locale, or by hand, is read as well.
double ParseStoredNumber(std::wstring text)
{
    // Works on the by-value copy, so the caller's text is unchanged. A comma counts as the decimal
    // point and not as a thousands separator: "21,5" becomes "21.5".
    std::replace(text.begin(), text.end(), L',', L'.');
    double value = std::numeric_limits<double>::quiet_NaN();
    // A failed parse returns NaN explicitly, so nothing the parser may have left in value gets
    // out.
    if (!GTextUtils::ParseNumberText(text, &value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// Shared by the double and the enum cases of WritePreference, so both kinds of value get the same
// number format. ParseStoredNumber is its counterpart for doubles.
std::wstring StoredNumberText(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, true);
}

// Type numbers whose members are read and written through an int pointer in the default branches
// of ReadPreference and WritePreference. A member passed with one of these types must therefore
// have the size and layout of an int.
bool IsEnumType(unsigned type)
{
    return type == 6 || type == 8 || type == 9 || type == 10 || type == 13 || type == 15 || type == 16;
}

// The path a recent-file entry keeps: the absolute path with "." and ".."
// steps and doubled separators taken out, so that one file has one entry;
// empty for a path that is not absolute (a bare name means another file in
// every folder the program is started from).
std::wstring RecentFilePath(const std::wstring& path)
{
    // The empty test comes first because front() must not be called on an empty string.
    if (path.empty() || path.front() != GFileRef::kSeparator)
        return std::wstring();
    // Steps are gathered as a stack, so ".." can take back the step before it. With "/" as the
    // separator, "/a//b/../c/" pushes a and b, pops b, pushes c and gives "/a/c". This works on
    // the text alone and does not look at the disk.
    std::vector<std::wstring> steps;
    std::size_t start = 0;
    // The test is <= because start may equal the size after a trailing separator; find and substr
    // both accept that position, and the empty step is dropped. After the last step start is size
    // + 1, which ends the loop.
    while (start <= path.size())
    {
        std::size_t end = path.find(GFileRef::kSeparator, start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring step = path.substr(start, end - start);
        if (step == L"..")
        {
            // A ".." with nothing left to take back is ignored, so "/../a" becomes "/a".
            if (!steps.empty())
                steps.pop_back();
        }
        else if (!step.empty() && step != L".")
            steps.push_back(step);
        start = end + 1;
    }
    std::wstring normal;
    for (const std::wstring& step : steps)
        normal += GFileRef::kSeparator + step;
    // A path whose steps all cancel, such as "/a/..", is the root, returned as a single separator.
    // An empty result is kept for paths that are not absolute.
    return normal.empty() ? std::wstring(1, GFileRef::kSeparator) : normal;
}
} // namespace

// Sets the values that hold until ReadPreferences finds stored ones. No stored preference is read
// here, so the caller has to run ReadPreferences afterwards.
GPreferences::GPreferences()
{
    OSGetDefaultStartupFileRef(&mStartupFileRef);
    OSGetDefaultOpenFolder(&mDefaultFolderRef);
    OSGetDocumentsFolder(&mDocumentsFolder);
    mProductVersion = OSGetProductVersion();

    // The registered owner is only the starting value; a stored FooterName replaces it.
    mPrintOptions.mFooterName = GUtils::OSGetRegisteredOwner();
    GVideoCaptureDlg::SetDefaultOptions(mVideoCaptureOptions);

    // Until the brain installs the user's number locale, the process's own.
    mNumberLocale = std::locale();
    // Must follow the assignment of mNumberLocale, as the cached separator is taken from it.
    UpdateDecimalPoint();

    mQuickTimeAvailable = GUtils::OSIsQuickTimeAvailable();
}

GPreferences::~GPreferences() = default;

// --- Reading and writing the store ---

std::wstring GPreferences::GetKeyName(unsigned index)
{
    // An index past the table gives an empty name instead of reading beyond the array.
    return index < kKeyCount ? kKeyNames[index] : std::wstring();
}

std::wstring GPreferences::GetSubkeyName(unsigned index)
{
    return index < sizeof kSubkeyNames / sizeof kSubkeyNames[0] ? kSubkeyNames[index] : std::wstring();
}

// Converts the stored text of one key and puts it into member. The casts are unchecked: type has
// to match what member really points to, and has to be the type the same key is written with. flag
// is only handed on to the platform reader, and nullptr is passed for preferences that have none.
void GPreferences::ReadPreference(const std::wstring& key, void* member, unsigned type, bool* flag)
{
    // File references have their own platform call and no text form here, so they leave before the
    // type check and the switch.
    if (type == kFileRefType)
    {
        OSReadFileRefPreference(kApplicationSubkey, key, *static_cast<GFileRef*>(member), flag);
        return;
    }
    if (!GUtils::Assert(type <= kUnitsType && type != 7, __FILE__, "GPreferences::ReadPreference", __LINE__))
        return;
    std::wstring text;
    // When the platform reader reports failure the member is not touched, which is how the
    // defaults survive for keys that cannot be read.
    if (!OSReadPreference(text, kApplicationSubkey, key, flag))
        return;
    switch (type)
    {
    // Only an exact match with this string gives true; any other text, empty text included, gives
    // false. WritePreference stores the text of the integer 1 for true, so the string has to equal
    // that text for a true value to come back.
    case kBoolType:
        *static_cast<bool*>(member) = text == GTextUtils::GetStringByKey(L"ZUZI_ONE");
        break;
    // These three types share one int representation, so the members behind them are accessed as
    // int.
    case kIntType:
    case kLinkTypeType:
    case kUnitsType:
        *static_cast<int*>(member) = GTextUtils::ConvertStringToInteger(text);
        break;
    case kDoubleType:
        *static_cast<double*>(member) = ParseStoredNumber(text);
        break;
    case kStringType:
        *static_cast<std::wstring*>(member) = text;
        break;
    // Takes the low eight bits of the first character. For empty text, text[0] is the terminating
    // null character, so the member becomes 0.
    case kCharType:
        *static_cast<char*>(member) = static_cast<char>(text[0] & 0xFF);
        break;
    case kColorType:
    {
        std::wistringstream stream(text);
        // A new stream takes the global locale, which may group digits or use another decimal
        // sign. The classic locale keeps the stored form the same for every user; WritePreference
        // does the same when it writes.
        stream.imbue(std::locale::classic());
        stream >> *static_cast<GXColor*>(member);
        break;
    }
    case kUnsignedType:
        *static_cast<unsigned*>(member) = static_cast<unsigned>(GTextUtils::ConvertStringToInteger(text));
        break;
    case kIntVectorType:
        *static_cast<std::vector<int>*>(member) = GUtils::ConvertStringToIntVector(text);
        break;
    case kIntListType:
    {
        // A list has the same text form as a vector, so it is read through the vector helper and
        // then copied.
        const std::vector<int> values = GUtils::ConvertStringToIntVector(text);
        *static_cast<std::list<int>*>(member) = std::list<int>(values.begin(), values.end());
        break;
    }
    case kIntRectType:
    {
        std::wistringstream stream(text);
        stream.imbue(std::locale::classic());
        // Extracted into a fresh rectangle and assigned as a whole, so nothing of the member's
        // earlier value is mixed in.
        GIntRect rect;
        stream >> rect;
        *static_cast<GIntRect*>(member) = rect;
        break;
    }
    default:
        // A type that neither has a case nor counts as an enum leaves the member unchanged.
        if (IsEnumType(type))
            *static_cast<int*>(member) = GTextUtils::ConvertStringToInteger(text);
        break;
    }
}

// The mirror of ReadPreference: the same type must be used for a key in both, and a new type needs
// a case in each. The value is turned into text first and stored by the single call at the end.
void GPreferences::WritePreference(const std::wstring& key, const void* member, unsigned type)
{
    if (type == kFileRefType)
    {
        OSWriteFileRefPreference(kApplicationSubkey, key, static_cast<const GFileRef*>(member));
        return;
    }
    if (!GUtils::Assert(type <= kUnitsType && type != 7, __FILE__, "GPreferences::WritePreference", __LINE__))
        return;
    std::wstring text;
    switch (type)
    {
    case kBoolType:
        // Stores the text of 1 or 0, not a word, to suit the comparison in ReadPreference.
        text = GTextUtils::ConvertIntToString(*static_cast<const bool*>(member) ? 1 : 0);
        break;
    case kIntType:
    case kLinkTypeType:
    case kUnitsType:
        text = GTextUtils::ConvertIntToString(*static_cast<const int*>(member));
        break;
    case kDoubleType:
        text = StoredNumberText(*static_cast<const double*>(member));
        break;
    case kStringType:
        text = *static_cast<const std::wstring*>(member);
        break;
    case kCharType:
        // Goes through unsigned char so that a character above 127 is not sign-extended where char
        // is signed. The byte 0xE9 becomes 0x00E9, not 0xFFE9, and the 0xFF mask on reading gives
        // the same byte back.
        text = std::wstring(
            1, static_cast<wchar_t>(static_cast<unsigned char>(*static_cast<const char*>(member))));
        break;
    case kColorType:
    {
        std::wostringstream stream;
        stream.imbue(std::locale::classic());
        stream << *static_cast<const GXColor*>(member);
        text = stream.str();
        break;
    }
    case kUnsignedType:
        text = GTextUtils::ConvertUnsignedToString(*static_cast<const unsigned*>(member));
        break;
    case kIntVectorType:
        text = GUtils::ConvertIntVectorToString(*static_cast<const std::vector<int>*>(member), true, false);
        break;
    case kIntListType:
    {
        const std::list<int>& values = *static_cast<const std::list<int>*>(member);
        text = GUtils::ConvertIntVectorToString(std::vector<int>(values.begin(), values.end()), true, false);
        break;
    }
    case kIntRectType:
    {
        std::wostringstream stream;
        stream.imbue(std::locale::classic());
        stream << *static_cast<const GIntRect*>(member);
        text = stream.str();
        break;
    }
    default:
        // The enum member is read as an int and then formatted as a double, unlike kIntType, which
        // uses the integer formatter.
        if (IsEnumType(type))
            text = StoredNumberText(static_cast<double>(*static_cast<const int*>(member)));
        break;
    }
    OSWritePreference(kApplicationSubkey, key, text);
}

// Overwrites the members in place and relies on the constructor's defaults for keys that cannot be
// read. Some steps depend on earlier ones: the folder references come before MigrateFolders, and
// the automatic-file setting before the sensor setup test. A preference added here needs its
// matching line, with the same key and type, in WritePreferences.
void GPreferences::ReadPreferences()
{
    OSPrepareReadPreferences();

    ReadPreference(L"LargeText", &mLargeText, kBoolType, &mLargeTextOverride);
    ReadPreference(L"ThickGraphLines", &mThickGraphLines, kBoolType, &mThickGraphLinesOverride);
    ReadPreference(L"LargeToolbars", &mLargeToolbars, kBoolType, &mLargeToolbarsOverride);
    ReadPreference(L"ToolbarLabels", &mToolbarLabels, kBoolType, &mToolbarLabelsOverride);
    ReadPreference(L"GraphRainbowAsStrip", &mGraphRainbowAsStrip, kBoolType, &mGraphRainbowAsStripOverride);
    ReadPreference(L"ColorFamilySame", &mColorFamilySame, kBoolType, &mColorFamilySameOverride);
    ReadPreference(L"EnableMDLiveReadouts", &mEnableMDLiveReadouts, kBoolType,
                   &mEnableMDLiveReadoutsOverride);
    ReadPreference(L"SimplifiedMenus", &mSimplifiedMenus, kBoolType, nullptr);
    ReadPreference(L"AllowAutomaticCurveFit", &mAllowAutomaticCurveFit, kBoolType,
                   &mAllowAutomaticCurveFitOverride);
    ReadPreference(L"DefaultFitPrecision", &mDefaultFitPrecision, kIntType, &mDefaultFitPrecisionOverride);
    ReadPreference(L"DefaultFitPrecisionDecimal", &mDefaultFitPrecisionDecimal, kBoolType,
                   &mDefaultFitPrecisionDecimalOverride);
    ReadPreference(L"ShowMostRecentFiles", &mShowMostRecentFiles, kBoolType, &mShowMostRecentFilesOverride);
    // Stored as a signed integer: a negative text is a huge count, and both read as the most.
    ReadPreference(L"UndoLevels", &mUndoLevels, kIntType, &mUndoLevelsOverride);
    // ReadPreference writes through an int pointer, so a stored "-1" arrives here as 4294967295
    // where int has 32 bits, and min brings it down to kMaxUndoLevels. The member is set directly,
    // without the clearing of undo history that SetUndoLevels does.
    mUndoLevels = std::min(mUndoLevels, kMaxUndoLevels);
    ReadPreference(L"NewDataSetTemplate", &mNewDataSetTemplate, kBoolType, &mNewDataSetTemplateOverride);
    ReadPreference(L"AutomaticallyStoreRuns", &mAutomaticallyStoreRuns, kBoolType,
                   &mAutomaticallyStoreRunsOverride);
    ReadPreference(L"StartupFile", &mStartupFile, kBoolType, &mStartupFileOverride);
    ReadPreference(L"StartupFileReadOnly", &mStartupFileReadOnly, kBoolType, &mStartupFileReadOnlyOverride);
    ReadPreference(L"StartupFileForFileNew", &mStartupFileForFileNew, kBoolType,
                   &mStartupFileForFileNewOverride);
    ReadPreference(L"AutoSaveEnabled", &mAutoSaveEnabled, kBoolType, &mAutoSaveEnabledOverride);
    ReadPreference(GetKeyName(kStartupFileRefIndex), &mStartupFileRef, kFileRefType,
                   &mStartupFileRefOverride);
    ReadPreference(GetKeyName(kDefaultFolderRefIndex), &mDefaultFolderRef, kFileRefType,
                   &mDefaultFolderRefOverride);

    // Needs both references from the two reads above, and replaces those that do not exist or lie
    // in the program's folder. Anything that uses the startup file or default folder belongs after
    // this call.
    MigrateFolders();

    // Read before the sensor setup test below, which can switch the value off whatever the store
    // says.
    ReadPreference(L"AutomaticNewFileEnabled", &mAutomaticNewFileEnabled, kBoolType,
                   &mAutomaticNewFileEnabledOverride);
    ReadPreference(L"AutomaticOpenedFileEnabled", &mAutomaticOpenedFileEnabled, kBoolType,
                   &mAutomaticOpenedFileEnabledOverride);
    // In manual sensor configuration nothing is set up automatically.
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetSensorSetupMode() == 1)
        mAutomaticNewFileEnabled = false;

    ReadPreference(L"AlwaysShowDialog", &mPrintOptions.mAlwaysShowDialog, kBoolType, nullptr);
    ReadPreference(L"ShowFooter", &mPrintOptions.mShowFooter, kBoolType, nullptr);
    ReadPreference(L"FooterName", &mPrintOptions.mFooterName, kStringType, nullptr);
    ReadPreference(L"FooterComment", &mPrintOptions.mFooterComment, kStringType, nullptr);
    ReadPreference(L"ShowFooterDate", &mPrintOptions.mShowFooterDate, kBoolType, nullptr);
    ReadPreference(L"ShowFooterPageTitle", &mPrintOptions.mShowFooterPageTitle, kBoolType, nullptr);
    ReadPreference(L"ShowFooterPageNumber", &mPrintOptions.mShowFooterPageNumber, kBoolType, nullptr);
    ReadPreference(L"ShowFooterFileName", &mPrintOptions.mShowFooterFileName, kBoolType, nullptr);
    ReadPreference(L"PrintGridLinesBlack", &mPrintOptions.mPrintGridLinesBlack, kBoolType, nullptr);
    ReadPreference(L"PrintRainbow", &mPrintOptions.mPrintRainbow, kBoolType, nullptr);

    ReadSpectrometerPreferences();

    // The older key's ports join the list once; the next write empties it.
    std::wstring olderPortNames;
    // Read into a local string, so if the older key cannot be read, nothing is added to the
    // current list.
    ReadPreference(L"LastGoodDUDSerialPortNames", &olderPortNames, kStringType, nullptr);
    ReadPreference(L"LastGoodAutoOpenPortNames", &mLastGoodAutoOpenPortNames, kStringType, nullptr);
    mLastGoodAutoOpenPortNames += olderPortNames;

    // Entries an earlier version stored as bare names, or twice, are left
    // out: they would take places in the list.
    mRecentFiles.clear();
    for (unsigned n = 0; n < kMaxRecentFiles; ++n)
    {
        // Declared inside the loop so that a key without a usable value cannot repeat the path of
        // the entry before it. Keys emptied by WritePreferences end up with no path and are
        // skipped below.
        GFileRef file;
        ReadPreference(GetKeyName(kRecentFileNames0Index + n), &file, kFileRefType, nullptr);
        const std::wstring path = RecentFilePath(file.GetPath());
        if (path.empty())
            continue;
        // Keeps the normalized path, the form AddRecentFile compares with; otherwise the same file
        // under another spelling would be listed twice.
        file.SetPath(path);
        const bool seen = std::any_of(mRecentFiles.begin(), mRecentFiles.end(),
                                      [&](const GFileRef& kept) { return kept.GetPath() == path; });
        // Files that no longer exist are left out, and later entries move up. If only keys 0 and 2
        // name existing files, the list has two entries, and the next write puts them under keys 0
        // and 1.
        if (!seen && file.OSExists())
            mRecentFiles.push_back(file);
    }

    ReadPreference(L"DataBrowserVisible", &mDataBrowserVisible, kBoolType, nullptr);
    ReadPreference(L"DataBrowserPosition", &mDataBrowserPosition, kIntRectType, nullptr);
    ReadPreference(L"MainWindowPosition", &mMainWindowPosition, kIntRectType, nullptr);
    ReadPreference(L"MainWindowState", &mMainWindowState, kIntType, nullptr);
    ReadPreference(L"MoveTableSelectionDown", &mMoveTableSelectionDown, kBoolType,
                   &mMoveTableSelectionDownOverride);
    // The number is kept in the unit the user chose and the unit is stored under its own key. The
    // two belong together; GetTemperatureCelsius combines them.
    ReadPreference(L"Temperature", &mTemperature, kDoubleType, nullptr);
    ReadPreference(L"TemperatureUnits", &mTemperatureUnits, kUnitsType, nullptr);
    ReadPreference(L"TIModel", &mTIModel, kCharType, nullptr);
    ReadPreference(L"TIPortName", &mTIPortName, kStringType, nullptr);
    ReadPreference(L"TILinkType", &mTILinkType, kLinkTypeType, nullptr);
    ReadPreference(L"TIScanForExperiments", &mTIScanForExperiments, kBoolType, nullptr);
    ReadPreference(L"TarvikPortName", &mTarvikPortName, kStringType, nullptr);
    ReadPreference(L"TarvikLinkType", &mTarvikLinkType, kLinkTypeType, nullptr);
    ReadPreference(L"TarvikScanForExperiments", &mTarvikScanForExperiments, kBoolType, nullptr);

    SVideoCaptureOptions& video = mVideoCaptureOptions;
    ReadPreference(L"VideoCaptureResWidth", &video.m_resWidth, kIntType, nullptr);
    ReadPreference(L"VideoCaptureResHeight", &video.m_resHeight, kIntType, nullptr);
    ReadPreference(L"VideoCaptureSound", &video.m_sound, kStringType, nullptr);
    ReadPreference(L"VideoCaptureDuration", &video.m_duration, kDoubleType, nullptr);
    ReadPreference(L"VideoCaptureUnits", &video.m_durationUnits, kIntType, nullptr);
    ReadPreference(L"VideoCaptureStartsCollection", &video.m_startsCollection, kBoolType, nullptr);
    ReadPreference(L"VideoCaptureCameraLatency", &video.m_cameraLatency, kDoubleType, nullptr);
    ReadPreference(L"VideoCaptureDataSourceLatency", &video.m_dataSourceLatency, kDoubleType, nullptr);
    ReadPreference(L"VideoCaptureTimeLapseMode", &video.m_timeLapse, kBoolType, nullptr);
    ReadPreference(L"VideoCaptureCaptureInterval", &video.m_captureInterval, kDoubleType, nullptr);
    ReadPreference(L"VideoCaptureCaptureIntervalUnits", &video.m_captureIntervalUnits, kIntType, nullptr);
    ReadPreference(L"VideoCaptureBaseName", &video.m_baseName, kStringType, nullptr);
    ReadPreference(L"VideoCaptureTakePhotoAnalysisType", &video.m_takePhotoAnalysisType, kIntType, nullptr);
    ReadPreference(L"VideoCaptureGelPhotoCloseAfterCapture", &video.m_gelPhotoCloseAfterCapture, kBoolType,
                   nullptr);
    // The key is spelled this way in the table, here and in WritePreferences. Changing the
    // spelling would cut users off from the value they have stored.
    ReadPreference(L"VideoCaptureGetlPhotoAutoArrange", &video.m_gelPhotoAutoArrange, kBoolType, nullptr);
    // The two sync values are members of the preferences themselves, not of the video options
    // structure.
    ReadPreference(L"VideoCaptureUseSync", &mVideoCaptureUseSync, kBoolType, nullptr);
    ReadPreference(L"VideoCaptureSync", &mVideoCaptureSync, kDoubleType, nullptr);
}

// Checks the default folder and the startup file separately, each with its own marker. A reference
// that does not exist is simply reset to the default without writing the marker, so its one-time
// check is still to come when a later start finds an existing one.
void GPreferences::MigrateFolders()
{
    // Folders inside the program's own folder belonged to an earlier
    // installation: they are moved to the defaults once per marker.
    const std::wstring programFolder = GFileRef(GUtils::OSGetExecutableFolder(), 0).GetFolderPath();
    const std::wstring one = GTextUtils::GetStringByKey(L"ZUZI_ONE");
    // True when the path begins with the program folder, that is, when the match is at position 0;
    // the same text further along the path does not count.
    const auto insideProgram = [&](const GFileRef& ref) { return ref.GetPath().find(programFolder) == 0; };

    // The default folder must be a directory as well as exist; a plain file at that path leads to
    // the default folder too.
    if (mDefaultFolderRef.OSExists() && mDefaultFolderRef.OSIsDirectory())
    {
        std::wstring marker;
        OSReadPreference(marker, kApplicationSubkey, kDefaultFolderMigrationKey, nullptr);
        if (marker != one)
        {
            if (insideProgram(mDefaultFolderRef))
                OSGetDefaultOpenFolder(&mDefaultFolderRef);
            // Written whether or not the folder was moved. From then on a folder the user
            // deliberately picks inside the program's folder is respected.
            OSWritePreference(kApplicationSubkey, kDefaultFolderMigrationKey, one);
        }
    }
    else
        OSGetDefaultOpenFolder(&mDefaultFolderRef);

    // Same steps as for the folder, but existence is enough here, since this reference names a
    // file.
    if (mStartupFileRef.OSExists())
    {
        std::wstring marker;
        OSReadPreference(marker, kApplicationSubkey, kStartupFileMigrationKey, nullptr);
        if (marker != one)
        {
            if (insideProgram(mStartupFileRef))
                OSGetDefaultStartupFileRef(&mStartupFileRef);
            OSWritePreference(kApplicationSubkey, kStartupFileMigrationKey, one);
        }
    }
    else
        OSGetDefaultStartupFileRef(&mStartupFileRef);
}

// Writes every preference, changed or not, between the begin and end calls of the platform layer.
// There is no early return between them, and an added one would skip OSEndWritingPreferences. With
// takeConnectedInterfaces false, the port names already in memory are written again.
void GPreferences::WritePreferences(bool takeConnectedInterfaces)
{
    OSBeginWritingPreferences();
    // The brain may be absent, hence the test before use; the remembered port names then stay as
    // they were. This has to happen before LastGoodAutoOpenPortNames is written below.
    if (ZIVABrain* dudBrain = GetDUDBrain(false); dudBrain && takeConnectedInterfaces)
        mLastGoodAutoOpenPortNames = dudBrain->GetConnectedInterfacesText();

    WritePreference(L"LargeText", &mLargeText, kBoolType);
    WritePreference(L"ThickGraphLines", &mThickGraphLines, kBoolType);
    WritePreference(L"LargeToolbars", &mLargeToolbars, kBoolType);
    WritePreference(L"ToolbarLabels", &mToolbarLabels, kBoolType);
    WritePreference(L"GraphRainbowAsStrip", &mGraphRainbowAsStrip, kBoolType);
    WritePreference(L"ColorFamilySame", &mColorFamilySame, kBoolType);
    WritePreference(L"EnableMDLiveReadouts", &mEnableMDLiveReadouts, kBoolType);
    WritePreference(L"SimplifiedMenus", &mSimplifiedMenus, kBoolType);
    WritePreference(L"AllowAutomaticCurveFit", &mAllowAutomaticCurveFit, kBoolType);
    WritePreference(L"DefaultFitPrecision", &mDefaultFitPrecision, kIntType);
    WritePreference(L"DefaultFitPrecisionDecimal", &mDefaultFitPrecisionDecimal, kBoolType);
    WritePreference(L"ShowMostRecentFiles", &mShowMostRecentFiles, kBoolType);
    WritePreference(L"UndoLevels", &mUndoLevels, kIntType);
    WritePreference(L"NewDataSetTemplate", &mNewDataSetTemplate, kBoolType);
    WritePreference(L"AutomaticallyStoreRuns", &mAutomaticallyStoreRuns, kBoolType);
    WritePreference(L"StartupFile", &mStartupFile, kBoolType);
    WritePreference(L"StartupFileReadOnly", &mStartupFileReadOnly, kBoolType);
    WritePreference(L"StartupFileForFileNew", &mStartupFileForFileNew, kBoolType);
    WritePreference(L"AutoSaveEnabled", &mAutoSaveEnabled, kBoolType);
    WritePreference(GetKeyName(kStartupFileRefIndex), &mStartupFileRef, kFileRefType);
    WritePreference(GetKeyName(kDefaultFolderRefIndex), &mDefaultFolderRef, kFileRefType);

    WritePreference(L"AutomaticNewFileEnabled", &mAutomaticNewFileEnabled, kBoolType);
    WritePreference(L"AutomaticOpenedFileEnabled", &mAutomaticOpenedFileEnabled, kBoolType);

    WritePreference(L"AlwaysShowDialog", &mPrintOptions.mAlwaysShowDialog, kBoolType);
    WritePreference(L"ShowFooter", &mPrintOptions.mShowFooter, kBoolType);
    WritePreference(L"FooterName", &mPrintOptions.mFooterName, kStringType);
    WritePreference(L"FooterComment", &mPrintOptions.mFooterComment, kStringType);
    WritePreference(L"ShowFooterDate", &mPrintOptions.mShowFooterDate, kBoolType);
    WritePreference(L"ShowFooterPageTitle", &mPrintOptions.mShowFooterPageTitle, kBoolType);
    WritePreference(L"ShowFooterPageNumber", &mPrintOptions.mShowFooterPageNumber, kBoolType);
    WritePreference(L"ShowFooterFileName", &mPrintOptions.mShowFooterFileName, kBoolType);
    WritePreference(L"PrintGridLinesBlack", &mPrintOptions.mPrintGridLinesBlack, kBoolType);
    WritePreference(L"PrintRainbow", &mPrintOptions.mPrintRainbow, kBoolType);

    WriteSpectrometerPreferences();

    // ReadPreferences appends the older key's text to the newer list. Were it not emptied here,
    // the same ports would be appended again at every start. The same empty string clears unused
    // recent-file keys below.
    const std::wstring empty;
    WritePreference(L"LastGoodDUDSerialPortNames", &empty, kStringType);
    WritePreference(L"LastGoodAutoOpenPortNames", &mLastGoodAutoOpenPortNames, kStringType);

    // Keys of a longer earlier list are emptied, so that removed files do not
    // come back at the next start.
    for (unsigned n = 0; n < kMaxRecentFiles; ++n)
    {
        // With three files in the list, keys 0 to 2 get references and the keys from 3 up to the
        // limit get empty text.
        const std::wstring key = GetKeyName(kRecentFileNames0Index + n);
        if (n < mRecentFiles.size())
            WritePreference(key, &mRecentFiles[n], kFileRefType);
        else
            WritePreference(key, &empty, kStringType);
    }

    WritePreference(L"DataBrowserVisible", &mDataBrowserVisible, kBoolType);
    WritePreference(L"DataBrowserPosition", &mDataBrowserPosition, kIntRectType);
    WritePreference(L"MainWindowPosition", &mMainWindowPosition, kIntRectType);
    WritePreference(L"MainWindowState", &mMainWindowState, kIntType);
    WritePreference(L"MoveTableSelectionDown", &mMoveTableSelectionDown, kBoolType);
    WritePreference(L"Temperature", &mTemperature, kDoubleType);
    WritePreference(L"TemperatureUnits", &mTemperatureUnits, kUnitsType);
    WritePreference(L"TIModel", &mTIModel, kCharType);
    WritePreference(L"TIPortName", &mTIPortName, kStringType);
    WritePreference(L"TILinkType", &mTILinkType, kLinkTypeType);
    WritePreference(L"TIScanForExperiments", &mTIScanForExperiments, kBoolType);
    WritePreference(L"TarvikPortName", &mTarvikPortName, kStringType);
    WritePreference(L"TarvikLinkType", &mTarvikLinkType, kLinkTypeType);
    WritePreference(L"TarvikScanForExperiments", &mTarvikScanForExperiments, kBoolType);

    const SVideoCaptureOptions& video = mVideoCaptureOptions;
    WritePreference(L"VideoCaptureResWidth", &video.m_resWidth, kIntType);
    WritePreference(L"VideoCaptureResHeight", &video.m_resHeight, kIntType);
    WritePreference(L"VideoCaptureSound", &video.m_sound, kStringType);
    WritePreference(L"VideoCaptureDuration", &video.m_duration, kDoubleType);
    WritePreference(L"VideoCaptureUnits", &video.m_durationUnits, kIntType);
    WritePreference(L"VideoCaptureStartsCollection", &video.m_startsCollection, kBoolType);
    WritePreference(L"VideoCaptureCameraLatency", &video.m_cameraLatency, kDoubleType);
    WritePreference(L"VideoCaptureDataSourceLatency", &video.m_dataSourceLatency, kDoubleType);
    WritePreference(L"VideoCaptureTimeLapseMode", &video.m_timeLapse, kBoolType);
    WritePreference(L"VideoCaptureCaptureInterval", &video.m_captureInterval, kDoubleType);
    WritePreference(L"VideoCaptureCaptureIntervalUnits", &video.m_captureIntervalUnits, kIntType);
    WritePreference(L"VideoCaptureBaseName", &video.m_baseName, kStringType);
    WritePreference(L"VideoCaptureTakePhotoAnalysisType", &video.m_takePhotoAnalysisType, kIntType);
    WritePreference(L"VideoCaptureGelPhotoCloseAfterCapture", &video.m_gelPhotoCloseAfterCapture, kBoolType);
    // Uses the same spelling of the key as ReadPreferences; the two must change together or not at
    // all.
    WritePreference(L"VideoCaptureGetlPhotoAutoArrange", &video.m_gelPhotoAutoArrange, kBoolType);
    WritePreference(L"VideoCaptureUseSync", &mVideoCaptureUseSync, kBoolType);
    WritePreference(L"VideoCaptureSync", &mVideoCaptureSync, kDoubleType);

    // Comes after all the values and before the end call, so the version is part of the same round
    // of writing.
    OSWriteVersion();
    OSEndWritingPreferences();
}

// --- Derived values ---

double GPreferences::GetTemperatureCelsius() const
{
    // Unit 1 is Fahrenheit: 212 gives 180 * 5 / 9 = 100. Unit 2 is kelvin: 300 gives 26.85. Any
    // other unit number is taken as Celsius already and returned unchanged.
    switch (mTemperatureUnits)
    {
    case 1:
        return (mTemperature - 32.0) * 5.0 / 9.0;
    case 2:
        return mTemperature - 273.15;
    default:
        return mTemperature;
    }
}

// Returns 1.0 when large text is off, so callers can multiply without testing the setting.
double GPreferences::GetTextScaleFactor() const
{
    return mLargeText ? kLargeTextScaleFactor : 1.0;
}

// Changes the font in place and drops the fraction: a product of 13.5 becomes 13. Calling it twice
// on the same font scales it twice, so it should be given an unscaled size.
void GPreferences::ScaleFontSize(GFontSpec& font) const
{
    if (mLargeText)
        font.size = static_cast<int>(font.size * kLargeTextScaleFactor);
}

// Large text applies only if the user has it on and the caller allows it; a caller with fixed
// space can pass false to get the normal size.
int GPreferences::GetDefaultFontSize(bool allowLargeText) const
{
    return mLargeText && allowLargeText ? kLargeDefaultFontSize : kDefaultFontSize;
}

// Discards the whole undo and redo history, even when the number stays the same, and does so
// before the new limit takes effect. Without a brain only the limit is set. Values above
// kMaxUndoLevels are cut to it.
void GPreferences::SetUndoLevels(unsigned levels)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->ClearUndoAndRedo();
    mUndoLevels = std::min(levels, kMaxUndoLevels);
}

// --- Recent files ---

std::vector<std::wstring> GPreferences::GetRecentFileList() const
{
    std::vector<std::wstring> paths;
    for (const GFileRef& file : mRecentFiles)
        paths.push_back(file.GetPath());
    return paths;
}

// Puts the file at the front and keeps the others in their order. Adding B to A, B, C gives B, A,
// C; adding a new file to a full list drops the last one. A path that is not absolute, or a file
// that does not exist, leaves the list as it was.
void GPreferences::AddRecentFile(const GFileRef& file)
{
    // Works on a copy, and the new list is built apart from mRecentFiles, so file may even refer
    // to an entry of that list.
    GFileRef added = file;
    added.SetPath(RecentFilePath(file.GetPath()));
    if (added.GetPath().empty() || !added.OSExists())
        return;
    // Names are compared exactly: two names that differ only in case are two files here.
    std::vector<GFileRef> list{added};
    for (const GFileRef& entry : mRecentFiles)
    {
        // Tested before each older entry is added. The new file already takes one place, so at
        // most kMaxRecentFiles - 1 older entries follow it.
        if (list.size() >= kMaxRecentFiles)
            break;
        const bool seen =
            std::any_of(list.begin(), list.end(),
                        [&](const GFileRef& kept) { return kept.GetPath() == entry.GetPath(); });
        if (!seen)
            list.push_back(entry);
    }
    mRecentFiles = std::move(list);
}

// Replaces the list with the given paths in the given order, and ignores those beyond
// kMaxRecentFiles. Unlike AddRecentFile, it takes the paths as they are: it does not normalize
// them, drop repeats or ask whether the files exist.
void GPreferences::SetRecentFileList(const std::vector<std::wstring>& paths)
{
    mRecentFiles.clear();
    for (size_t i = 0; i < paths.size() && i < kMaxRecentFiles; ++i)
        mRecentFiles.emplace_back(paths[i], 0);
}

// --- Number locale ---

void GPreferences::InitializeNumberLocale()
{
    // The user's locale comes from the environment; a locale name that is not
    // installed must not end start-up, so numbers then use the classic locale.
    std::locale user = std::locale::classic();
    // std::locale("") throws std::runtime_error when the environment names an unknown locale. The
    // assignment then never happens and user keeps the classic locale set above.
    try
    {
        user = std::locale("");
    }
    catch (const std::runtime_error&)
    {
    }
    InitializeNumberLocale(user);
}

void GPreferences::InitializeNumberLocale(const std::locale& user)
{
    // The whole wide character: separators outside ASCII stay intact.
    const wchar_t decimalPoint = std::use_facet<std::numpunct<wchar_t>>(user).decimal_point();
    // Takes everything from the user's locale and adds a number facet that is given only the
    // user's decimal point. The locale manages the facet's lifetime by reference count, so there
    // is no delete here.
    mNumberLocale = std::locale(user, new numpunctNO_COMMAS(decimalPoint));
    // Without this, mDecimalSeparator would still hold the point of the previous locale.
    UpdateDecimalPoint();
}

// Has to be called after each change of mNumberLocale; the constructor and InitializeNumberLocale
// both do so. It stores the character for later readers and also returns it.
wchar_t GPreferences::UpdateDecimalPoint()
{
    const wchar_t decimalPoint = std::use_facet<std::numpunct<wchar_t>>(mNumberLocale).decimal_point();
    // Relaxed order is enough because the character stands alone: no other data is published with
    // it. A thread that reads it sees either the old or the new character, and must not conclude
    // from it that mNumberLocale may be read.
    mDecimalSeparator.store(decimalPoint, std::memory_order_relaxed);
    return decimalPoint;
}

// The user's preferences, owned by the application brain and kept in the
// registry store between runs. Every preference is a public member that its
// users read and set directly; whoever changes one and wants it kept calls
// WritePreferences.
#pragma once

#include "GFileRef.h"
#include "GIntRect.h"
#include "SPrintOptions.h"
#include "SSpectrometerSettings.h"
#include "SVideoCaptureOptions.h"

#include <atomic>
#include <locale>
#include <string>
#include <vector>

class GFontSpec;

class GPreferences
{
public:
    // Type codes of ReadPreference and WritePreference: how a member and its
    // stored text are converted. 7 and codes above 20 have no conversion.
    enum : unsigned
    {
        kBoolType = 0,
        kIntType = 1,
        kDoubleType = 2,
        kStringType = 3,
        kCharType = 4,
        kColorType = 5,
        kEnumType = 6, // also 8, 9, 10, 13, 15 and 16
        kUnsignedType = 11,
        kIntVectorType = 12,
        kIntListType = 14,
        kLinkTypeType = 17,
        kFileRefType = 18,
        kIntRectType = 19,
        kUnitsType = 20
    };

    static constexpr unsigned kMaxUndoLevels = 4;
    static constexpr size_t kMaxRecentFiles = 10;
    static constexpr double kLargeTextScaleFactor = 1.25;
    static constexpr int kDefaultFontSize = 12;
    static constexpr int kLargeDefaultFontSize = 20;
    // Spectrometer calibration values per stored chunk.
    static constexpr int kCalibrationChunkSize = 50;

    GPreferences();
    virtual ~GPreferences();
    GPreferences(const GPreferences&) = delete;
    GPreferences& operator=(const GPreferences&) = delete;

    // --- Reading and writing the store ---
    // Reads every preference, then moves folder preferences out of the
    // program's own folder once.
    void ReadPreferences();
    // Writes every preference and VERSION to the user's store. The connected
    // interfaces are taken from the controller first, unless the caller has
    // recorded them already (at quit, before the interfaces are let go).
    void WritePreferences(bool takeConnectedInterfaces = true);
    // The member changes only when the store holds a non-empty value for the
    // key; flag (may be null) then tells whether the value is the user's own.
    void ReadPreference(const std::wstring& key, void* member, unsigned type, bool* flag);
    void WritePreference(const std::wstring& key, const void* member, unsigned type);
    // The key of a row of the preference table; empty past its end.
    static std::wstring GetKeyName(unsigned index);
    // The key below the application's registry root: "Application" at 0.
    static std::wstring GetSubkeyName(unsigned index);

    // --- Derived values ---
    // Temperature in degrees Celsius, whatever TemperatureUnits it is kept in.
    double GetTemperatureCelsius() const;
    // 1.25 with large text, else 1.0.
    double GetTextScaleFactor() const;
    // With large text the size becomes 1.25 times as large, truncated.
    void ScaleFontSize(GFontSpec& font) const;
    int GetDefaultFontSize(bool allowLargeText) const;
    // Clears undo and redo, then keeps at most kMaxUndoLevels.
    void SetUndoLevels(unsigned levels);

    // --- Recent files (most recent first) ---
    std::vector<std::wstring> GetRecentFileList() const;
    // Puts an existing file, by its absolute path without "." and ".."
    // steps, first; an earlier entry of that path goes. A path that is not
    // absolute is not kept.
    void AddRecentFile(const GFileRef& file);
    // The first kMaxRecentFiles paths, whether they exist or not.
    void SetRecentFileList(const std::vector<std::wstring>& paths);

    GFileRef GetStartupFileRef() const { return mStartupFileRef; }
    GFileRef GetDefaultFolderRef() const { return mDefaultFolderRef; }

    // --- Spectrometer settings ---
    void ReadSpectrometerPreferences();
    // Stores the settings of every spectrometer (also alone, after a calibration).
    void WriteSpectrometerPreferences();
    // Empty when the serial number has no settings.
    std::wstring GetSpectrometerParameters(const std::wstring& serialNumber) const;
    std::vector<double> GetSpectrometerCalibrationMinimums(const std::wstring& serialNumber) const;
    std::vector<double> GetSpectrometerCalibrationMaximums(const std::wstring& serialNumber) const;
    // Keeps the settings in memory (the caller writes the preferences); the
    // calibration changes only when withCalibration is set.
    void SetSpectrometerSettings(const std::wstring& serialNumber, const std::wstring& parameters,
                                 bool withCalibration, const std::vector<double>& minimums,
                                 const std::vector<double>& maximums);

    // --- Run-time facts ---
    // The product version text of the running program.
    std::wstring GetProductVersion() const { return mProductVersion; }
    bool IsQuickTimeAvailable() const { return mQuickTimeAvailable; }
    // The platform that paths stored in documents are marked with: 2 is
    // Windows; this build is the other platform.
    int GetPlatformCode() const { return mPlatformCode; }
    GFileRef GetDocumentsFolder() const { return mDocumentsFolder; }

    // --- Number locale ---
    // Builds the number locale from the user's system locale without digit
    // grouping, then refreshes the decimal separator.
    void InitializeNumberLocale();
    // The same from a given user locale.
    void InitializeNumberLocale(const std::locale& user);
    // Decimal separator := the number locale's decimal point; returns it.
    wchar_t UpdateDecimalPoint();
    // The separator every number conversion shows and accepts.
    wchar_t GetDecimalSeparator() const { return mDecimalSeparator.load(std::memory_order_relaxed); }

    // The locale of numbers shown to the user. Code that writes numbers for
    // files or other programs assigns the classic locale here, calls
    // UpdateDecimalPoint, and afterwards restores the saved locale and calls
    // UpdateDecimalPoint again. Only the main thread assigns it.
    std::locale mNumberLocale = std::locale::classic();

    // --- Platform half ---
    // True when a non-empty value was found: the user's, overruled by the
    // machine-wide one, else the default user's. flag (may be null) becomes
    // true for the user's value, false for the machine-wide one.
    static bool OSReadPreference(std::wstring& text, unsigned index, const std::wstring& key, bool* flag);
    // Into the user's store; a failure is not reported.
    static void OSWritePreference(unsigned index, const std::wstring& key, const std::wstring& text);
    // True when the reference was filled, from the store or with its default.
    bool OSReadFileRefPreference(unsigned index, const std::wstring& key, GFileRef& ref, bool* flag);
    // Nothing for a null reference.
    bool OSWriteFileRefPreference(unsigned index, const std::wstring& key, const GFileRef* ref);
    void OSWriteVersion();
    static std::wstring OSGetProductVersion();
    // Ends with the separator; empty when the system names no such folder.
    static std::wstring OSGetApplicationDataFolderPath();
    static void OSGetDefaultStartupFileRef(GFileRef* ref);
    static void OSGetDefaultOpenFolder(GFileRef* ref);
    static void OSGetDocumentsFolder(GFileRef* ref);
    void OSPrepareReadPreferences();
    // Around a whole write, so that the store takes it in one update.
    void OSBeginWritingPreferences();
    void OSEndWritingPreferences();

    // --- The preferences (rows of the preference table) ---
    // Override flags: true while the value is the user's own (read from the
    // user's store, or never stored); false when the machine-wide store
    // imposed it. The preferences dialog marks controls whose flag is false.
    bool mLargeText = false;
    bool mLargeTextOverride = true;
    bool mThickGraphLines = false;
    bool mThickGraphLinesOverride = true;
    bool mLargeToolbars = true;
    bool mLargeToolbarsOverride = true;
    bool mGraphRainbowAsStrip = false;
    bool mGraphRainbowAsStripOverride = true;
    bool mToolbarLabels = false;
    bool mToolbarLabelsOverride = true;
    bool mSimplifiedMenus = false;
    bool mAllowAutomaticCurveFit = true;
    bool mAllowAutomaticCurveFitOverride = true;
    int mDefaultFitPrecision = 4;
    bool mDefaultFitPrecisionOverride = true;
    // The default fit precision counts decimal places (true) or significant figures.
    bool mDefaultFitPrecisionDecimal = false;
    bool mDefaultFitPrecisionDecimalOverride = true;
    bool mShowMostRecentFiles = true;
    bool mShowMostRecentFilesOverride = true;
    // 0 to kMaxUndoLevels.
    unsigned mUndoLevels = 4;
    bool mUndoLevelsOverride = true;
    // New data sets get an X and a Y column.
    bool mNewDataSetTemplate = false;
    bool mNewDataSetTemplateOverride = true;
    bool mAutomaticallyStoreRuns = false;
    bool mAutomaticallyStoreRunsOverride = true;
    // Open the startup file when the program starts.
    bool mStartupFile = false;
    bool mStartupFileOverride = true;
    GFileRef mStartupFileRef;
    bool mStartupFileRefOverride = true;
    // Open the startup file as a template.
    bool mStartupFileReadOnly = true;
    bool mStartupFileReadOnlyOverride = true;
    // The New command opens the startup file.
    bool mStartupFileForFileNew = true;
    bool mStartupFileForFileNewOverride = true;
    // The default folder for documents.
    GFileRef mDefaultFolderRef;
    bool mDefaultFolderRefOverride = true;
    SPrintOptions mPrintOptions;
    // Calculator import.
    char mTIModel = 0;
    std::wstring mTIPortName;
    int mTILinkType = 0;
    bool mTIScanForExperiments = false;
    // Tarvik import.
    std::wstring mTarvikPortName;
    int mTarvikLinkType = 3;
    bool mTarvikScanForExperiments = true;
    // Ports to reopen: per source its type name, ";", its port text and ";".
    std::wstring mLastGoodAutoOpenPortNames;
    std::vector<GFileRef> mRecentFiles;
    bool mDataBrowserVisible = false;
    GIntRect mDataBrowserPosition;
    // The main window's normal position, and 1 when it was shown normally at
    // quit, 2 when maximised or minimised.
    GIntRect mMainWindowPosition;
    int mMainWindowState = 2;
    // After Enter the table selection moves down (true) or right.
    bool mMoveTableSelectionDown = false;
    bool mMoveTableSelectionDownOverride = true;
    // Air temperature for motion detectors, in mTemperatureUnits (0 Celsius,
    // 1 Fahrenheit, 2 Kelvin).
    double mTemperature = 20.0;
    int mTemperatureUnits = 0;
    // Update screen objects for a sensor change in new and in opened files.
    bool mAutomaticNewFileEnabled = true;
    bool mAutomaticNewFileEnabledOverride = true;
    bool mAutomaticOpenedFileEnabled = false;
    bool mAutomaticOpenedFileEnabledOverride = true;
    // Automatic backup during collections.
    bool mAutoSaveEnabled = true;
    bool mAutoSaveEnabledOverride = true;
    // A colour family per sensor (true) or one colour per data set.
    bool mColorFamilySame = true;
    bool mColorFamilySameOverride = true;
    bool mEnableMDLiveReadouts = false;
    bool mEnableMDLiveReadoutsOverride = true;
    SVideoCaptureOptions mVideoCaptureOptions;
    bool mVideoCaptureUseSync = false;
    double mVideoCaptureSync = 0.0;
    std::vector<SSpectrometerSettings> mSpectrometerSettings;

private:
    void MigrateFolders();
    // The record of the serial number (the last of several), null when none.
    const SSpectrometerSettings* FindSpectrometer(const std::wstring& serialNumber) const;

    // Read by worker threads that format numbers while the main thread may
    // switch the locale for a save.
    std::atomic<wchar_t> mDecimalSeparator{L'.'};

protected:
    std::wstring mProductVersion;
    bool mQuickTimeAvailable = false;
    int mPlatformCode = 1;
    GFileRef mDocumentsFolder;

public:
    // What the firmware-update window does once the last update has ended:
    // 0 or 1 close it, any other value leave it open until the user's OK.
    int mFirmwareUpdateWindowMode = 2;
};

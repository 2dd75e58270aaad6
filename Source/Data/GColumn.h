// A data column: a named data object of type code 68 whose cells hold the
// values of one quantity, with the properties that decide how they are shown
// and used (units, data type, point protectors, error bars, generation, sensor
// flags, geographic role).
#pragma once

#include "GCell.h"
#include "GCellVector.h"
#include "GColumnExtremes.h"
#include "GQZTData.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SColumnDisplayOptions.h"
#include "SColumnInfo.h"
#include "SColumnOptions.h"
#include "SNumberFormat.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class GDataSet;
class GDataWorld;
class ZIVASensor;
struct SUnitChange;

class GColumn : public GQZTData
{
public:
    explicit GColumn(GStdObject* parent);
    ~GColumn() override;

    const char* GetClassName() const override { return "GColumn"; }

    // The most rows a column holds, however its rows come (a document, a
    // text import, a paste, the data service, a collection), and the most an
    // equation may ask for: ten million.
    static constexpr std::uint32_t kMostRows = 10000000;
    // The most cells the columns of a document hold together, however they
    // come: a hundred million, 800 MB of numbers.
    static constexpr std::uint64_t kMostCells = 100000000;
    // The cells all columns hold now; and how many more they may take.
    static std::uint64_t GetCellsOfAllColumns() { return GCellVector::GetCountedCells(); }
    static std::uint64_t GetRoomForCells()
    {
        const std::uint64_t held = GetCellsOfAllColumns();
        return held < kMostCells ? kMostCells - held : 0;
    }

    // --- Cells and values ---
    // Rows are unsigned and counted from 0; in a row range -1 is the last row.
    std::uint32_t GetNumCells() const { return static_cast<std::uint32_t>(mCells.Size()); }
    bool IsValidCell(std::uint32_t row) const;
    bool IsValidNumber(std::uint32_t row) const;
    bool IsValidText(std::uint32_t row) const;
    // A valid number, or valid text that is not empty.
    bool HasValue(std::uint32_t row) const;
    // validOnly: only a valid number; otherwise any number cell, whatever its
    // state and value. Returns whether value was written.
    bool GetValue(std::uint32_t row, double& value, bool validOnly) const;
    // The valid number, or for non-empty valid text the 1-based row.
    bool GetValueOrRowNumber(std::uint32_t row, double& value) const;
    // The stored value whatever the cell; the row must exist.
    double GetValueAt(std::uint32_t row) const;
    bool GetLastValidValue(double& value) const;
    bool GetNthValidValue(std::uint32_t n, double& value) const;
    // The first row whose stored value is at least x; with clampToLast the last
    // row when x lies above it; -1 otherwise.
    std::int32_t FindRowAtOrAbove(double x, bool clampToLast) const;
    // 1 for a row past the end.
    std::int32_t GetCellState(std::uint32_t row) const;
    bool GetText(std::uint32_t row, std::wstring& text) const;
    std::vector<GCell> GetCells() const { return mCells.GetCells(); }
    // The cells whole in their compact form (8 bytes a row, the rest aside),
    // and taking them back whole: the cached extremes and the sorted test
    // then start over. Undo snapshots keep the cells this way.
    GCellVector CopyCellVector() const { return mCells; }
    void TakeCellVector(GCellVector cells);
    // This column's cells become a copy of the other's; nothing is broadcast.
    void CopyCells(const GColumn& source);
    // Position i takes the cell of row order[i], or an empty number cell
    // where this column has no such row; rows at and beyond the length of the
    // order follow unchanged. Nothing is broadcast: the caller announces it.
    void ReorderRows(const std::vector<std::int32_t>& order);

    // The stores broadcast nothing (except ReplaceData's clearing); the caller
    // announces the change. Storing past the end grows the column with empty
    // number cells.
    void SetValue(std::uint32_t row, double value);
    void SetValues(std::uint32_t firstRow, const std::vector<double>& values);
    // Keeps a struck-out row struck out; leaves the value and the latest value.
    void SetText(std::uint32_t row, const std::wstring& text);
    void AppendValue(double value);
    // Appending many cells at once (a file import): a number is stored as
    // AppendValue stores it, but the cached statistics are renewed once, by
    // EndAppendBlock, after the last cell of the block.
    void AppendValueToBlock(double value);
    // AppendValueToBlock of each of the values, in order; mostDecimals, when
    // not -1, is their MostDecimalsOf, found beforehand (on another thread).
    void AppendValuesToBlock(const double* values, std::size_t count, int mostDecimals = -1);
    // The decimals automatic precision grows to on appending the values to
    // a column of precision 0 (at most 9). Called on any thread.
    static int MostDecimalsOf(const double* values, std::size_t count);
    void EndAppendBlock() { InvalidateCachedStatistics(); }
    void AppendText(const std::wstring& text);
    // The same, the text moved into the cell: an import of millions of texts.
    void AppendText(std::wstring&& text);
    // Room for that many more text cells (see GCellVector::ReserveTexts).
    void ReserveMoreTexts(std::size_t count) { mCells.ReserveTexts(count); }
    void AppendEmptyCell();
    void AppendEmptyCells(std::uint32_t count);
    // Room for that many more cells, so that appending them allocates once.
    void ReserveMoreCells(std::size_t count) { mCells.Reserve(mCells.Size() + count); }
    // The same, with the memory of the room backed at once: for a column
    // about to be filled by a collection, whose ticks should not pay for it.
    void ReserveBackedCells(std::size_t count) { mCells.ReserveBacked(mCells.Size() + count); }
    std::size_t GetCellCapacity() const { return mCells.Capacity(); }
    // Grows into room made for the column away from the collection's ticks
    // (see GCellVector::TakeRoom); false leaves the room as it was.
    bool TakeCellRoom(GCellVector::Room& room) { return mCells.TakeRoom(room); }
    // Gives back the room beyond the last row that was made for growing.
    void ReleaseSpareCellRoom() { mCells.ReleaseSpareRoom(); }
    // An unchanged copy, with no other effect (restoring cells).
    void AppendCell(const GCell& cell);
    void InsertValue(std::uint32_t row, double value);
    void InsertText(std::uint32_t row, const std::wstring& text);
    void InsertCell(std::uint32_t row, const GCell& cell);
    // Clears the column (broadcasting 94) and appends values[first..last];
    // a last index of 0xFFFF means the last element.
    void ReplaceData(const std::vector<double>& values, std::uint32_t first, std::uint32_t last);
    // The store of data-table editing: empty text blanks the row, a number is
    // stored as a number, anything else as text.
    void SetCellFromText(std::uint32_t row, const std::wstring& text);

    // Clamps first and last (-1: the last row) to the column, swapping them
    // when reversed; false when the range is empty.
    bool NormalizeRowRange(std::uint32_t& first, std::uint32_t& last) const;
    // Removes the rows first..last inclusive and broadcasts 94.
    void DeleteRows(std::uint32_t first, std::uint32_t last);
    // With broadcast DeleteRows over every row; without, only empties the cells.
    void ClearData(bool broadcast);
    void DeleteAllData() override;
    // Blanks the rows first..last and broadcasts 94.
    void ClearCells(std::uint32_t first, std::uint32_t last);
    void SetRowsStruckOut(std::uint32_t first, std::uint32_t last, bool strike, bool broadcast);

    // The extremes of the valid numbers (positiveOnly: of those above 0) and
    // their rows; false when there is none.
    bool GetMin(double& value, std::int32_t* row, bool positiveOnly);
    bool GetMax(double& value, std::int32_t* row, bool positiveOnly);
    // Minimum and maximum of the valid numbers, widened by the error bars when
    // asked; out is left alone when no row counts.
    bool GetValidMinMax(double out[2], bool withErrorBars);
    // True when the valid numbers never decrease from row to row.
    bool IsSorted();
    // Takes one new number into the cached extremes.
    void UpdateCachedStatistics(double value, std::uint32_t row);
    // Forgets the cached extremes and the sorted test; the next query recomputes.
    void InvalidateCachedStatistics();

    // --- Column properties and messages ---
    // A sensor input column first takes its sensor's display units.
    std::wstring GetUnits();
    // The units as set, without asking a sensor for its current ones.
    const std::wstring& GetStoredUnits() const { return mUnits; }
    // Tells every column of the data world, this one included, the old units.
    void SetUnits(const std::wstring& units);
    std::wstring GetInfoText() override;
    // Clears the precision-follows-collection flag.
    bool SetPrecision(int precision) override;
    void Copy(GStdObject* source) override;
    void SetVisible(bool visible) override;
    bool IsDataObject() override { return true; }

    // 0 ms, 1 s, 2 min, 3 h; -1 when the units text decides.
    int GetCollectionTimeUnit() const { return mCollectionTimeUnit; }
    void SetCollectionTimeUnit(int unit) { mCollectionTimeUnit = unit; }
    // Seconds since 1970 to which time-of-day values are added.
    std::int64_t GetStartTime() const { return mStartTime; }
    void SetStartTime(std::int64_t seconds) { mStartTime = seconds; }
    std::wstring GetTimeOfDayFormat() const { return mTimeOfDayFormat; }
    void SetTimeOfDayFormat(const std::wstring& format) { mTimeOfDayFormat = format; }
    bool GetLocked() const { return mLocked; }
    void SetLocked(bool locked) { mLocked = locked; }
    bool GetUserEditable() const { return mUserEditable; }
    void SetUserEditable(bool editable) { mUserEditable = editable; }
    // 0 number, 1 to 3 time of day, 4 text.
    int GetDataType() const { return mDataType; }
    // 0 none, 1 latitude, 2 longitude, 3 altitude, 4 speed, 5 direction.
    int GetGeoRole() const { return mGeoRole; }
    // 0 decimal degrees, 1 degrees and minutes, 2 UTM.
    int GetGeoDisplay() const { return mGeoDisplay; }
    int GetPointStyle() const { return mPointStyle; }
    void SetPointStyle(int style);
    int GetPointSize() const { return mPointSize; }
    void SetPointSize(int size) { mPointSize = size; }
    int GetPointInterval() const { return mPointInterval; }
    void SetPointInterval(int interval) { mPointInterval = interval; }
    bool GetAutomaticInterval() const { return mAutomaticInterval; }
    void SetAutomaticInterval(bool automatic) { mAutomaticInterval = automatic; }
    bool GetUseProtectorColumn() const { return mUseProtectorColumn; }
    void SetUseProtectorColumn(bool use) { mUseProtectorColumn = use; }
    int GetProtectorColumnID() const { return mProtectorColumnID; }
    bool GetUseErrorCalculations() const { return mUseErrorCalculations; }
    void SetUseErrorCalculations(bool use) { mUseErrorCalculations = use; }
    bool GetErrorFixed() const { return mErrorFixed; }
    void SetErrorFixed(bool fixed) { mErrorFixed = fixed; }
    bool GetErrorConstant() const { return mErrorConstant; }
    void SetErrorConstant(bool constant) { mErrorConstant = constant; }
    double GetErrorValue() const { return mErrorValue; }
    void SetErrorValue(double value) { mErrorValue = value; }
    int GetErrorColumnID() const { return mErrorColumnID; }
    bool GetUserCreated() const { return mUserCreated; }
    void SetUserCreated(bool userCreated) { mUserCreated = userCreated; }
    bool GetSensorColumn() const { return mSensorColumn; }
    void SetSensorColumn(bool sensor) { mSensorColumn = sensor; }
    bool GetSensorInputColumn() const { return mSensorInputColumn; }
    void SetSensorInputColumn(bool sensorInput) { mSensorInputColumn = sensorInput; }
    bool GetAllowUserDelete() const { return mAllowUserDelete; }
    void SetAllowUserDelete(bool allow) { mAllowUserDelete = allow; }
    void SetMatchTag(const std::wstring& tag) { mMatchTag = tag; }
    std::int64_t GetStartCollectTime() const { return mStartCollectTime; }
    void SetStartCollectTime(std::int64_t time) { mStartCollectTime = time; }
    bool GetGenerateValues() const { return mGenerateValues; }
    int GetGenerateType() const { return mGenerateType; }
    double GetGenerateStart() const { return mGenerateStart; }
    double GetGenerateEnd() const { return mGenerateEnd; }
    double GetGenerateIncrement() const { return mGenerateIncrement; }
    int GetNameStart() const { return mNameStart; }
    int GetNumber() const { return mNumber; }
    bool GetForceScientific() const { return mForceScientific; }
    void SetForceScientific(bool scientific) { mForceScientific = scientific; }
    int GetLastDataCollectedMode() const { return mLastDataCollectedMode; }
    void SetLastDataCollectedMode(int mode) { mLastDataCollectedMode = mode; }
    void SetGaugetonCalcEquation(const std::wstring& equation) { mGaugetonCalcEquation = equation; }
    int GetGroupID() const { return mGroupID; }
    void SetGroupID(int id) { mGroupID = id; }
    bool GetTakenUpByTables() const { return mTakenUpByTables; }
    void SetTakenUpByTables(bool taken) { mTakenUpByTables = taken; }
    int GetRowsBeforeCollection() const { return mRowsBeforeCollection; }
    bool GetCalculationEnabled() const { return mCalculationEnabled; }
    void SetCalculationEnabled(bool enabled) { mCalculationEnabled = enabled; }
    bool GetWriteCells() const { return mWriteCells; }
    // Waiting for a sensor: the controller removed the column's sensor and a
    // sensor of the same kind may take the column over (not stored).
    bool GetMatchedToOldSensor() const { return mMatchedToOldSensor; }
    void SetMatchedToOldSensor(bool matched) { mMatchedToOldSensor = matched; }
    // The description of the sensor the column belonged to (not stored).
    void SetOldSensorRecord(const SColumnInfo& record) { mOldSensorRecord = record; }
    bool GetPrecisionFollowsCollection() const { return mPrecisionFollowsCollection; }
    void SetPrecisionFollowsCollection(bool follows) { mPrecisionFollowsCollection = follows; }

    // Each returns whether the ID changed; a column under the new ID gets this
    // column as a broadcast target.
    bool SetErrorColumnID(int id);
    bool SetProtectorColumnID(int id);
    // Drops every reference to a deleted column.
    void ForgetDeletedColumn(int id);
    // The allowed point interval nearest n (of two equally near the later).
    static int SnapPointInterval(int n);
    static bool SetBoolIfChanged(bool value, bool& field);
    static bool SetIntIfChanged(int value, int& field);

    // Labels: the name with its units (a time-of-day column shows its format as
    // the units), the qualified name with units, the short name (or the first
    // character of the name) with units, and "(units)".
    std::wstring GetNameWithUnits();
    std::wstring GetQualifiedNameWithUnits();
    std::wstring GetShortNameWithUnits();
    std::wstring GetParenthesizedUnits();

    SColumnDisplayOptions GetDisplayOptions();
    // Applies the values whose set flag is on; true when anything changed.
    bool SetDisplayOptions(const SColumnDisplayOptions& options);

    int Message(int message, void* data) override;
    void DebugTrace() override;

    // --- Number formats and value text ---
    SNumberFormat GetNumberFormat();
    // The value's text under the format; nothing when out is null. What cannot
    // be shown (NaN, infinities, times beyond any calendar) shows as the
    // ZUZI_NOT_A_NUMBER text.
    static void FormatValueWithFormat(double value, std::wstring* out, const SNumberFormat& format);
    // The text of FormatValue.
    std::wstring FormatValueString(double value, const SNumberFormat* format = nullptr);
    // Under the column's own record when none is given. A text column takes
    // the value as a row and shows that row's text (out unchanged for a row
    // past the end).
    void FormatValue(double value, std::wstring* out, const SNumberFormat* format = nullptr);
    // The text of b - a: an elapsed time for time-of-day columns, otherwise
    // the magnitude of the difference.
    static void FormatDifference(double a, double b, std::wstring* out, const SNumberFormat& format);
    // The number a typed text stands for: time-of-day texts give offsets from
    // the start time in the time unit; an unreadable latitude or longitude
    // gives the default with the whole text marked as the error.
    static double TextToValue(const std::wstring& text, const SNumberFormat& format, double defaultValue,
                              std::int32_t* errorPosition = nullptr, std::int32_t* errorLength = nullptr);
    // The text a data table shows for the row; empty for a cell left empty.
    std::wstring GetValueString(std::uint32_t row);
    // A number cell without a number in a column that is not computed: a
    // cell the user (or an import) left empty, as opposed to a calculation
    // whose result is not a number.
    bool IsLeftEmpty(std::uint32_t row) const;
    // The row's text for exports and analysis labels; raw: any number cell in
    // the general style, else only valid numbers in the column's style.
    std::wstring GetCellString(std::uint32_t row, bool raw);
    // The row's number as text; empty when there is none.
    std::wstring FormatRowValue(std::uint32_t row, bool raw);
    // The format of those row texts, for passes over many rows to take once;
    // with decimalDegrees a latitude or longitude shows in decimal degrees
    // whatever the column's own display.
    SNumberFormat GetRowValueFormat(bool raw, bool decimalDegrees);
    std::wstring GetCellString(std::uint32_t row, bool raw, const SNumberFormat& format);
    std::wstring FormatRowValue(std::uint32_t row, bool raw, const SNumberFormat& format);
    // The row's valid text or its formatted number; false when it has neither.
    bool GetRowText(std::uint32_t row, std::wstring& text, bool raw);
    // The text of the row a value names as a 1-based row number (an integer
    // from 1 to the row count whose row holds a valid cell); empty otherwise.
    std::wstring GetRowTextForValue(double value);

    // --- Document format ---
    // The DataColumn block: the named-data-object tags, the column's settings
    // and, unless the save leaves them out, its cells.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

    // --- Options records ---
    // The defaults of a column still to be made (existing columns false).
    static SColumnOptions GetDefaultColumnOptions();
    // The record of this column; the caller lists the columns it applies to.
    void GetColumnOptions(SColumnOptions& options);
    // The record offered for a new manual column: the look of the newest
    // column with the first palette colour and point style that no column of
    // a shown data set uses.
    static SColumnOptions GetNewDefaultManualColumnOptions();
    // Applies the values whose set flag is on; broadcasts 560, then 94 when
    // the data changed and 84 when the settings did.
    void SetColumnOptions(const SColumnOptions& options);
    // 0 when the record may be applied, else the problem, which has been
    // shown: 1 name, 2 short name declined, 3 increment, 4 start (or start
    // equal to end), 5 end, 6 too many values, 7 fill value or count, 8
    // replacing the data declined.
    static int ValidateManualColumnOptions(const SColumnOptions& options);
    // 0, or (shown) 1 for a bad new data set name and 2 for no destination.
    static int ValidateDestinationOptions(const SColumnIDListOptions& options);
    // Every display record is acceptable: 0.
    static int ValidateDisplayOptions(const SColumnDisplayOptions& options);
    static SCalcColumnMultiDlgOptions GetDefaultCalcColumnOptions();
    void GetCalcColumnMultiDlgOptions(SCalcColumnMultiDlgOptions& options);
    void SetCalcColumnMultiDlgOptions(const SCalcColumnMultiDlgOptions& options);

    // --- Generated and computed values ---
    // Replaces the cells by generated values and keeps the settings. Types:
    // 0 start to end by the increment's magnitude, 1 start number times, 2 to
    // 5 month and weekday names (long, short) from nameStart, 6 the shown
    // data sets' names, 7 every data object's qualified name; another type
    // empties the column. A type 0 whose increment is zero or not finite,
    // whose ends are not finite or equal, leaves the column as it was and
    // returns false.
    bool GenerateData(int type, double start, double end, double increment, std::uint32_t nameStart,
                      std::uint32_t number);
    bool IsCalculatedColumn() const;
    bool IsHistogramColumn() const;
    bool IsFFTColumn() const;
    // Filled by a calculated-column, histogram or FFT source.
    bool IsComputedColumn() const;
    // How many points a live value needs: the calculated-column source's
    // answer (0: none can be computed), 1 for every other column.
    int GetLiveValueWindow();
    // A calculated column adds its source's ID, after what the source itself
    // adds, to the SDependencyIDList record. Returns null.
    void* CollectDependencies(void* record) override;
    // The precision grows to the decimals of the value (at most 9) while
    // automatic precision is on.
    void UpdateAutomaticPrecision(double value);

    // --- Row queries ---
    // Read-only access to the cells for whole-column passes (valid until the
    // next change of the column).
    const GCellVector& GetCellStore() const { return mCells; }
    std::uint32_t GetNumValidCells() const;
    // The rows once trailing blank rows are dropped; struck-out rows count.
    std::uint32_t GetNumRowsWithData() const;
    // The rows up to the last one that is not blank and holds a finite
    // value; 0 when there is none.
    std::uint32_t GetNumRowsToLastNumber() const;
    // The valid numbers in row order.
    std::vector<double> GetValidValues() const;
    // The valid numbers of rows first..last inclusive (a last of -1 is the
    // last row); rows past the end give nothing.
    std::vector<double> GetValidValuesInRange(std::int32_t first, std::int32_t last) const;
    // One value per row: the valid number, else NaN.
    std::vector<double> GetValuesWithNaN() const;
    // A text column, or one whose valid cells hold no number and some
    // non-empty text.
    bool ContainsText() const;
    bool HasValidNumber() const;
    bool IsTimeColumn() const { return mMatchTag == L"Time"; }
    // The n-th (from 0) events-with-entry column: match tag "EWE" and n + 1.
    bool IsEWEColumnNumber(std::int32_t n) const;
    // Styles drawn with the plain point mark.
    static bool StyleNeedsPointMark(int style) { return style == 0 || (style >= 8 && style <= 15); }
    // A column that contains text takes x as a 1-based row position and
    // answers the nearest valid row (the lower of two equally near). Any
    // other column answers the row whose valid number lies nearest x: below
    // x for direction 0, above for 1, either side for 2 (the first of
    // equally near rows). -1 when none.
    std::int32_t GetNearestValidRow(double x, std::int32_t direction) const;
    // The row position (from 1) that a label typed on a text column's axis
    // names: "Row" and a number, a cell's text, or a plain row number; -1
    // when it names none.
    std::int32_t GetRowFromText(const std::wstring& text) const;
    // The text of the valid row at a whole row position (from 1), else empty.
    std::wstring GetRowLabelAt(double position) const;
    // The row of the n-th valid cell, -1 when there are fewer.
    std::int32_t GetRowOfNthValidCell(std::uint32_t n) const;
    std::wstring GetCellText(std::uint32_t row) const { return mCells.GetText(row); }
    void SetCellState(std::uint32_t row, std::int32_t state);
    void SetCell(std::uint32_t row, const GCell& cell);
    // Number cells keep their texts only as a cached rendering.
    void ClearNumberCellTexts() { mCells.ClearNumberTexts(); }
    void RecomputeMinimum(bool positiveOnly);
    void RecomputeMaximum(bool positiveOnly);
    // The size of the row's error bar: the error value, or the error column's
    // valid number at the row (its own column when none is given), taken as
    // a percentage of the row's value unless fixed; 0 without error bars.
    double GetCalculatedErrorValue(std::uint32_t row, GColumn* errorColumn);
    // Latitude, longitude and time of day with a start time parse typed text
    // with the value format.
    bool ParsesFormattedText() const;
    // A duplicate of an object this column broadcasts to hears it too, unless
    // it is a histogram or FFT graph.
    bool BroadcastToDuplicateObjects(int oldID) override;
    std::wstring GetMatchTag() const { return mMatchTag; }
    std::wstring GetGaugetonCalcEquation() const { return mGaugetonCalcEquation; }
    SColumnInfo GetOldSensorRecord() const { return mOldSensorRecord; }

    // --- Live readouts, units and data types ---
    // n >= 0: n fixed decimal places. n < 0: automatic precision, grown at
    // once to fit the values already stored.
    void SetDecimalPlaces(int n);
    // The latest value as a live readout shows it (empty when it is not
    // finite); a photogate shows its blocked state instead.
    std::wstring GetLiveReadoutText();
    // The whole readout line with the name (long) or the short name (short),
    // the value and the units, padded to the widest value seen so far.
    std::wstring GetLiveReadoutString();
    std::wstring GetShortLiveReadoutString();
    // A motion detector's columns share one choice, kept in the preferences.
    bool GetShowLiveReadout();
    void SetShowLiveReadout(bool show);
    // The name; when longer than 30 characters the short name, when that is
    // also longer the first 30 characters of the name.
    std::wstring GetLimitedName() const;
    // The name, or the name with its units through the string table.
    static std::wstring ComposeNameWithUnits(const std::wstring& name, const std::wstring& units);
    // The name and units a text of ComposeNameWithUnits holds; false (the
    // outputs untouched) for a text of another form.
    static bool SplitNameWithUnits(const std::wstring& text, std::wstring* name, std::wstring* units);
    bool IsTimeOfDay() const { return mDataType >= 1 && mDataType <= 3; }
    // Labels of a time-of-day axis: the date shows on the first tick and,
    // for data type 2, again where the day changes. A tick that names no
    // time gets an empty label.
    std::vector<std::wstring> ComputeTimeOfDayTickStrings(const std::vector<double>& ticks);
    // The value (in the units' time unit) a time-of-day text stands for; the
    // default for an empty text or a column that is no time-of-day column.
    double ParseTimeOfDayValue(double defaultValue, const std::wstring& text);
    // Takes the conversion's precision and converts every valid number,
    // then broadcasts 95 over all rows. Message 328 goes to the application first.
    void ConvertUnits(const SUnitChange& conversion);
    // Converts the cells between numbers, times of day and texts; returns
    // whether the type changed (an unchanged type leaves the cells alone).
    bool SetDataType(int type);
    // "GPS_LAT", "GPS_LONG", "GPS_ALT", "GPS_SPEED" and "GPS_DIRECTION" give
    // their roles; any other tag changes nothing.
    void SetGeoRoleFromMatchTag(const std::wstring& tag);
    // A role other than 0 makes the column a number column.
    void SetGeoRole(int role, int display);
    // Latitude and longitude columns take the names and units of the display.
    void SetGeoDisplay(int display);
    // After a document was read or made: a column without a role takes one
    // from its name, and a geographic column's display becomes program-wide.
    void UpdateGeoRoleAfterOpen();
    // The size of a point-protector size step; an index outside 0 to 4 is
    // taken as the nearest step.
    static double GetPointProtectorSize(int index);
    // The distance between the first two valid numbers; 0 with fewer.
    double GetFirstValidStep() const;

    // --- Dependent columns ---
    // True for this column's own ID and for a column its calculated-column
    // source reads, directly or through other calculated columns.
    bool DependsOnColumn(int columnID);
    // The direct input columns of a calculated column, each once, in the
    // source's order; empty for any other column.
    std::vector<int> GetDependentColumnIDs() const;
    // The first input column that holds a sensor's data (alsoInput: or
    // receives a sensor's live values); null when none does.
    GColumn* GetDependentSensorColumn(bool alsoInput = false) const;
    // An input of this calculated column changed its units from oldUnits:
    // the parts of this column's units that name that input follow.
    void DependentColumnChangedUnits(int changedColumnID, const std::wstring& oldUnits);
    // A column of the data set that waits for a sensor of the kind found, at
    // the position among the sensor's columns; null when none fits. With a
    // conversion index, columns whose units a unit conversion of the sensor
    // gives qualify too, and the index names that conversion (-1 otherwise).
    static GColumn* MatchOldSensorColumn(ZIVASensor* sensor, GDataSet* dataSet, int* conversionIndex,
                                         int position, const std::wstring& equation);
    // An events-with-entry column: its match tag holds "EWE".
    bool IsEWEColumn() const;
    // The row-index column of the selected-events mode: match tag "RowIndex".
    bool IsRowIndexColumn() const;

    // --- The auto-save companion file ---
    // The cell count (unsigned 32-bit) and each cell's record in row order;
    // true when all of it was written.
    bool WriteCellsBinary(std::FILE* file);
    // Replaces the cells by those WriteCellsBinary wrote. A short read, a
    // damaged cell or a count that the rest of the file cannot hold leaves
    // the column without cells and answers false. Broadcasts nothing.
    bool ReadCellsBinary(std::FILE* file);
    // Reads past a column's cells; false when they are cut short or damaged.
    static bool SkipCellsBinary(std::FILE* file);

    // Bytes held by the cells (for reports and benchmarks).
    std::size_t GetCellBytes() const { return mCells.GetBytesUsed(); }

private:
    // One cached extreme. known: the entry reflects the cells (NaN then means
    // that no value qualifies); otherwise the next query recomputes it.
    struct SStatistic
    {
        double value;
        std::int32_t row;
        bool known;
    };
    enum
    {
        kMin,
        kMax,
        kMinPositive,
        kMaxPositive,
        kStatisticCount
    };

    // The data world (object 6), null when there is none.
    static GDataWorld* FindDataWorld();
    void GrowToInclude(std::uint32_t row);
    // Forgets the extremes that a change of one row may have made wrong.
    void ForgetStatisticsAt(std::uint32_t row);
    // A cell changed: its old value leaves the extremes, a new valid number joins them.
    void CellChanged(std::uint32_t row);
    void ShiftStatisticRows(std::uint32_t fromRow);
    GColumnExtremes::SFound FindExtreme(GColumnExtremes::EKind kind);
    void SetStatisticsUnknown();
    void SetStatisticsEmpty();
    void ApplyOptionsFromNewestColumn();
    // The controller's sensor whose primary column this is; null when none.
    ZIVASensor* GetSensor() const;
    bool IsPhotogateColumn() const;
    // Makes both readout lines from the current value text.
    void RebuildLiveReadoutStrings();
    // The ColumnCells block: one line per cell. Reading takes the block from
    // the reader line by line, keeps the cells before a damaged line and
    // answers false for it.
    void WriteCells(std::wostream& stream);
    bool ReadCells(GFileIO& reader);

    GCellVector mCells;
    SStatistic mStatistics[kStatisticCount];
    // The extremes by blocks of rows, once a long column was searched for one.
    std::unique_ptr<GColumnExtremes> mExtremes;
    // Sorted test: mSorted holds the result for the first mSortCheckedRows rows,
    // whose last valid number is mSortLastValue; mSortCheckNeeded forces a full test.
    bool mSortCheckNeeded = true;
    bool mSorted = false;
    std::uint32_t mSortCheckedRows = 0;
    double mSortLastValue;

    std::wstring mUnits;
    int mCollectionTimeUnit = -1;
    std::int64_t mStartTime = 0;
    std::wstring mTimeOfDayFormat;
    bool mLocked = false;
    bool mUserEditable = true;
    int mDataType = 0;
    int mGeoRole = 0;
    int mGeoDisplay;
    int mPointStyle = 0;
    int mPointSize = 2;
    int mPointInterval = 1;
    bool mAutomaticInterval = true;
    bool mUseProtectorColumn = false;
    int mProtectorColumnID = 0;
    bool mUseErrorCalculations = false;
    bool mErrorFixed = false;
    bool mErrorConstant = false;
    double mErrorValue = 0.0;
    int mErrorColumnID = 0;
    bool mUserCreated = true;
    bool mSensorColumn = false;
    bool mSensorInputColumn = false;
    bool mAllowUserDelete = true;
    std::wstring mMatchTag;
    std::int64_t mStartCollectTime = 0;
    bool mGenerateValues = false;
    int mGenerateType = 0;
    double mGenerateStart = 1.0;
    double mGenerateEnd = 100.0;
    double mGenerateIncrement = 1.0;
    int mNameStart = 0;
    int mNumber = 10;
    bool mForceScientific = false;
    int mLastDataCollectedMode = 0;
    std::wstring mGaugetonCalcEquation;
    int mGroupID;
    bool mShowLiveReadout = false;
    bool mTakenUpByTables = true;
    int mRowsBeforeCollection = 0;
    bool mCalculationEnabled = true;
    bool mWriteCells = true;
    bool mMatchedToOldSensor = false;
    SColumnInfo mOldSensorRecord;
    std::wstring mLiveReadoutText;
    std::wstring mShortLiveReadoutText;
    int mReadoutWidth = 0;
    bool mPrecisionFollowsCollection = false;
};

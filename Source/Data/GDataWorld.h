// The one data world (object 6): owns the data sets, creates data objects by
// type code, finds them by ID and by name, and handles the data commands.
#pragma once

#include "GColumnLookIndex.h"
#include "GRealPoint.h"
#include "GStdObject.h"
#include "GXColor.h"

#include <cstdint>
#include <cstdio>
#include <list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class GColumn;
class GDataSet;
class GFunctionModel;
class GQZTData;

class GDataWorld : public GStdObject
{
public:
    explicit GDataWorld(GStdObject* parent);
    ~GDataWorld() override;

    const char* GetClassName() const override { return "GDataWorld"; }

    // Commands by message id; other ids go to the base and then to the data
    // sets in child order until one answers.
    int Message(int message, void* data) override;

    // --- Factory and the whole world ---
    // A new data set (65), function model (67) or column (68) under the parent,
    // not yet in its child list; null for any other code.
    static GStdObject* CreateDataObject(int type, GStdObject* parent);
    void DeleteAllDataSets();

    // --- Lookups: null, 0, -1 or empty text when nothing matches ---
    // Exact (case-sensitive) name.
    GDataSet* GetDataSet(const std::wstring& name) const;
    // Below the world first, then anywhere in the registry.
    GDataSet* GetDataSet(int id) const;
    int GetDataSetID(const std::wstring& name) const;
    // Position among the world's children.
    int GetDataSetIndex(int dataSetID) const;
    // In the named data set when one has that name, else in the first data
    // set that holds such an object.
    GQZTData* GetDataObject(const std::wstring& dataSetName, const std::wstring& objectName) const;
    GQZTData* GetDataObject(int dataSetID, const std::wstring& objectName) const;
    // Data set name, separator, object name; split at the first separator.
    GQZTData* GetDataObjectByFullName(const std::wstring& qualifiedName) const;
    // Among the world's descendants only.
    GQZTData* GetDataObjectInWorld(int id) const;
    GDataSet* GetParentDataSet(int id) const;
    // The object a qualified name names, else the data set of that name.
    int GetObjectIDByName(const std::wstring& text) const;
    // Below the world first, then anywhere in the registry.
    GColumn* GetColumn(int id) const;
    // The short name of the data object with the ID; empty when there is none.
    std::wstring GetObjectShortName(int id) const;
    GColumn* GetColumn(const std::wstring& dataSetName, const std::wstring& columnName) const;
    GColumn* GetColumnByFullName(const std::wstring& qualifiedName) const;
    // The first column whose name-with-units label matches.
    GColumn* GetColumnWithUnits(const std::wstring& label) const;
    GColumn* GetColumnWithUnits(const std::wstring& dataSetName, const std::wstring& label) const;
    // In the registry only.
    GFunctionModel* GetFunctionModel(int id) const;
    GFunctionModel* GetFunctionModel(const std::wstring& dataSetName, const std::wstring& modelName) const;
    GFunctionModel* GetFunctionModelByFullName(const std::wstring& qualifiedName) const;
    std::wstring GetColumnName(int columnID) const;
    std::wstring GetColumnShortName(int columnID) const;
    std::wstring GetColumnUnits(int columnID) const;
    // Opaque black when there is no such column.
    GXColor GetColumnColor(int columnID) const;
    // The data set's direct children of the type (0: all), in child order.
    std::vector<int> GetChildIDsOfDataSet(int dataSetID, int type) const;
    std::vector<int> GetColumnIDsOfDataSet(int dataSetID) const;
    std::vector<int> GetFunctionModelIDsOfDataSet(int dataSetID) const;
    // Depth first in child order.
    std::vector<int> GetAllColumnIDs() const;
    std::vector<int> GetAllFunctionModelIDs() const;
    // The columns calculated from any of the columns, directly or through
    // other calculated columns, in depth-first order; the given columns
    // themselves are not listed.
    void GetDependentColumnIDs(std::vector<int>& dependents, const std::vector<int>& columnIDs) const;
    // The first column of that name of each data set that has one.
    std::vector<int> FindColumnsByName(const std::wstring& name) const;
    // The data sets named like the text, or like the text, a blank and a number.
    std::vector<int> GetDataSetIDsWithBaseName(const std::wstring& baseName) const;

    // --- Unique names and name lists ---
    // The base (a default for an empty one, separators dropped), else the
    // base with a counter from 2, whichever no data set has.
    std::wstring MakeUniqueDataSetName(const std::wstring& base) const;
    // A new last data set under a unique name made from the base.
    GDataSet* CreateDataSet(const std::wstring& base);
    // Takes a data set read from a document in as the last one, renamed when
    // its name is taken.
    GDataSet* AddDataSet(GDataSet* dataSet);
    std::vector<std::wstring> GetExposedDataSetNames() const;
    std::vector<std::wstring> GetShowableDataSetNames() const;
    std::vector<std::wstring> GetHideableDataSetNames() const;
    // Without includeLast the one data set that the user must keep (when no
    // latest run stays behind) is left out.
    std::vector<std::wstring> GetDeletableDataSetNames(bool includeLast) const;
    std::vector<std::wstring> GetSortableDataSetNames() const;
    // The regular data sets: shown in the browser, neither FFT nor histogram.
    std::vector<int> GetShownDataSetIDs() const;
    // Each exposed data set's ID followed by its whole subtree.
    std::vector<int> GetExposedDeepChildIDVector(bool includeFFT, bool includeHistogram) const;
    // The first column of every distinct label (name, or name with units).
    std::vector<int> GetUniqueColumnNameIDs(bool allDataSets, bool withUnits, bool onlyDeletable) const;
    std::vector<std::wstring> GetUniqueColumnNames(bool allDataSets, bool withUnits,
                                                   bool onlyDeletable) const;
    std::vector<std::wstring> GetUniqueShownColumnNames(bool withUnits) const;
    // The regular data sets' column names, qualified when there are several.
    std::vector<std::wstring> GetQualifiedColumnNames() const;
    // The IDs that still name a data object below the world.
    std::list<int> GetExistingDataObjectIDs(const std::list<int>& ids) const;
    std::vector<int> GetExistingDataObjectIDs(const std::vector<int>& ids) const;
    // (x ID, y ID) pairs whose y object is below the world and whose x is a
    // column (any x for a model).
    std::vector<std::pair<int, int>>
    GetExistingTracePairs(const std::vector<std::pair<int, int>>& pairs) const;

    // --- World queries: data sets in child order, then their columns in
    // column order; names compare exactly ---
    // Every column of every data set, data sets in child order.
    std::vector<int> GetColumnIDs() const;
    std::vector<GColumn*> GetAllColumnPtrs() const;
    // The columns that hold a valid number.
    std::vector<int> GetValidValueColumnIDs() const;
    std::vector<int> GetColumnIDsByName(const std::wstring& name) const;
    std::vector<int> GetColumnIDsByNameWithUnits(const std::wstring& label) const;
    std::vector<int> GetColumnIDsByNameAndUnits(const std::wstring& name, const std::wstring& units) const;
    // The listed IDs, in their order, whose column has a row that is not
    // blank and holds a finite value.
    std::vector<int> GetColumnIDsWithData(const std::vector<int>& ids) const;
    bool IsColumnName(const std::wstring& name) const;
    // Whether the data set holding the object has a column of that name.
    bool IsColumnNameInParentDataSet(int objectID, const std::wstring& name) const;
    // Whether more than one data set has a column with the name-with-units label.
    bool IsNameInMultipleDataSets(const std::wstring& label) const;
    std::vector<int> GetDataSetsWithNamedChild(const std::wstring& label) const;
    // Each such data set's ID followed by the IDs of its children.
    std::vector<int> GetObjectIDsOfDataSetsWithNamedChild(const std::wstring& label) const;
    // The other data sets with the same histogram, FFT and browser flags that
    // have every column name of the given one.
    std::vector<int> GetSimilarDataSets(int dataSetID) const;
    std::vector<std::wstring> GetNamesOfDataSetsWithTimeColumn() const;
    // The same list, under the name the movie-synchronisation window uses.
    std::vector<std::wstring> GetTimeDataSetNames() const { return GetNamesOfDataSetsWithTimeColumn(); }
    // The first data set flagged Latest; 0 when none is.
    int GetLatestDataSetID() const;
    // Appends the calculated columns that depend, directly or through one
    // another, on the listed columns and give a live value from one point.
    void AddLiveCalculatedColumnIDs(std::vector<int>& ids) const;
    int CountDataSetsShownInBrowser() const;
    // (first row, row count) of the rows selected in the first selected page
    // object when it is a data table; (-1, 0) otherwise.
    std::pair<int, int> GetSelectedTableRows() const;
    // True when every regular data set is empty.
    bool IsEmpty() const;
    std::uint32_t GetTotalColumnPoints() const;
    // A new data set named from the default data set name.
    GDataSet* CreateDefaultNamedDataSet();

    // --- Valid points of column pairs ---
    // A row is valid in a column when it holds a valid finite number, or when
    // the column contains text and the row valid text (empty text too); a
    // pair's rows are those below both columns' counts valid in both. A text
    // column gives a row the value row + 1; a time-of-day x column is shifted
    // by its start time minus a time origin greater than 0. Columns and graphs
    // are given by ID; an ID that names none gives an empty result.

    // The plot points of every valid row in row order, leaving out values a
    // logarithmic axis of the graph cannot show; rows, when given, receives
    // each point's row.
    std::vector<GRealPoint> GetValidXYPoints(int xColumnID, int yColumnID, std::vector<int>* rows,
                                             int graphID) const;
    // The same from a first row on, appended to points; rows receives the rows
    // of the appended points only.
    void AppendValidXYPoints(int xColumnID, int yColumnID, std::uint32_t firstRow,
                             std::vector<GRealPoint>& points, std::vector<int>* rows, int graphID) const;
    // The same for the rows from firstRow up to endRow, written to points
    // and rows (each with room for endRow - firstRow); returns how many. Only
    // reads the columns and the graph: callers may fill separate stretches
    // of one list on threads of their own.
    std::size_t WriteValidXYPoints(int xColumnID, int yColumnID, std::uint32_t firstRow, std::uint32_t endRow,
                                   GRealPoint* points, std::int32_t* rows, int graphID) const;
    // Appends, in row order, the valid points whose x lies between lo and hi
    // (either order; a NaN or infinite bound takes every point).
    void GetValidPointsInRange(std::vector<GRealPoint>* points, int xColumnID, int yColumnID, double lo,
                               double hi, std::int64_t timeOrigin) const;
    // The in-range points ordered along x, with the range ends interpolated
    // for data whose x only rises or only falls.
    void GetValidPointsInRangeWithEndPoints(std::vector<GRealPoint>* points, int xColumnID, int yColumnID,
                                            double lo, double hi, int graphID) const;
    bool IsValidPointInRange(GColumn* xColumn, GColumn* yColumn, std::uint32_t row, double lo, double hi,
                             std::int64_t timeOrigin) const;
    // The first and last row of the first run of valid rows whose x lies in
    // the range; -1, -1 when there is none.
    void GetValidIndexRange(int xColumnID, int yColumnID, double lo, double hi, std::int32_t* first,
                            std::int32_t* last, std::int64_t timeOrigin) const;
    void GetValidIndexRange2Traces(int xColumnID, int y1ColumnID, int y2ColumnID, double lo, double hi,
                                   std::int32_t* first, std::int32_t* last) const;
    // Appends the rows of that run valid in all three columns.
    void GetValidRowsInRange2Traces(int xColumnID, int y1ColumnID, int y2ColumnID, double lo, double hi,
                                    std::vector<int>* rows) const;
    // The row whose x lies nearest the target (bisecting x that never
    // decreases); true when a row was found. A row holds a point here when it
    // has a valid number or valid non-empty text.
    bool FindClosestPoint(const std::pair<int, int>& columns, double target, GRealPoint* point,
                          std::int32_t* row, std::int64_t timeOrigin, bool shiftReturned) const;
    // The extent of the traces' points, widened by their error bars when
    // asked, for autoscaling; stacked traces add up at equal x. False, and
    // both ranges (1e99, -1e99), when there is no point.
    bool GetValidDataRange(const std::vector<std::pair<int, int>>& pairs, std::pair<double, double>& xRange,
                           std::pair<double, double>& yRange, bool xErrors, bool yErrors, bool stacked,
                           int graphID) const;

    // --- New data sets and columns, deleting ---
    // Each command records one undo step before its first change and keeps
    // the data browser's selection (messages 117 and 118).
    // A new manual column in each listed data set (null: the shown ones),
    // under one name free in all of them.
    void NewManualColumn(const std::vector<int>* dataSetIDs);
    // A new calculated column in the data set the dialog chooses and, when
    // asked, in every data set similar to it.
    void NewCalculatedColumn();
    // The colour and point style of a column joining the data set: the
    // colour of its next column, the least used style. Nothing is written
    // when no data set has the ID.
    void GetNewColumnStyle(GXColor& color, std::int32_t& pointStyle, int dataSetID) const;
    // A new data set under the default name, flagged auto-created; its ID.
    int NewDefaultDataSet();
    // The same, neither flagged nor announced.
    int NewEmptyDataSet();
    // A new column in the named data set (for other programs); null when no
    // data set has that name, or when a name is empty or holds the separator
    // or a double quote.
    GColumn* AddNewColumn(const std::wstring& dataSetName, const std::wstring& columnName);
    // Deletes what the user selected, after checking every object (one box
    // per refusal); the one data set that must stay and the columns of
    // sensors and of FFT or histogram data sets are refused.
    void DeleteDataObjects(const std::vector<int>* ids);
    // The first deletable data set of that name, after message 67 for each
    // of its columns; 615 afterwards.
    void DeleteDataSet(const std::wstring& name, bool recordUndo);
    void DeleteDataObject(const std::wstring& dataSetName, const std::wstring& objectName);
    // A name without the separator deletes nothing.
    void DeleteDataObjectByFullName(const std::wstring& qualifiedName);
    // Moves the column under a name free in the destination (the user is
    // told of a rename).
    void MoveColumn(const std::wstring& columnName, const std::wstring& sourceName,
                    const std::wstring& destinationName);

    // --- Text export (streams opened by the caller; null IDs: every data set;
    // lines end in CR LF) ---
    // One block per listed data set that has columns: the format line, the
    // document name with the date, time and decimal character, the data
    // set's name, then its columns as WriteColumnsAsText writes them.
    void ExportDataSetsAsText(std::wostream& stream, const std::vector<int>* dataSetIDs);
    // Names, short names and units (tab-separated; no lines without
    // columns), an empty line, then each row's texts, a blank for none.
    // Null IDs: every column of the world.
    void WriteColumnsAsText(std::wostream& stream, const std::vector<int>* columnIDs);
    // The shown, visible, non-empty data sets other than FFT, histogram and
    // prediction ones: per data set a line of column names, then the rows
    // with "-999" for no value; latitudes and longitudes in decimal degrees.
    void GISExportDataSets(std::wostream& stream, const std::vector<int>* dataSetIDs);
    // The shown, visible, non-empty data sets as one table: quoted names,
    // then the rows; text cells and fields holding a comma, a quote or a
    // line break are quoted. Nothing at all without such a data set.
    void CSVExportDataSets(std::wostream& stream, const std::vector<int>* dataSetIDs);

    // --- The clipboard and the text markup of data objects ---
    // Copy (message 112): the markup of the listed data sets and columns
    // under the data world's format, then their tabbed text beside it. -1
    // without a list or when the clipboard refused the markup; 0 for an
    // empty list (the clipboard is left alone); else the text export's result.
    int CopyDataObjects(const std::vector<int>* ids);
    // The listed data sets whole and the listed columns (a calculated column
    // with the columns its equation reads), each in its data set, then a Stop
    // tag, then the filter sources that compute them. Every write flag is on
    // again afterwards. Always 0.
    int DataObjectsToTextMarkup(const std::vector<int>* ids, std::wstring& markup);
    // The tabbed text of the listed data sets, and of one temporary data set
    // holding copies of the listed columns of other data sets, put on the
    // clipboard beside what is there. 0, or -1 when the clipboard refused it.
    int DataObjectsToTextExport(const std::vector<int>& ids);
    // Paste: one undo step, then the markup's data sets join the world under
    // unique names and its sources join the source server, with new IDs
    // where theirs are taken; everything else in the text is passed over.
    // The new objects become the user's (no latest run, no sensor columns),
    // are selected and announced (174, 118, 85). Always 0.
    int DataObjectsFromTextMarkup(const std::wstring& markup, const std::wstring& undoTitle);
    // The readers of pasted text, which never make anything but data sets
    // and the sources that compute columns. From the tag given (the current
    // one) up to a Stop tag, which is read too: each DataSet block joins the
    // world under a unique name, anything else is passed over.
    void ReadPastedDataSets(GFileIO& reader, int tag);
    // From the next tag up to a Stop tag (read too) or the end: calculated-
    // column, FFT and histogram sources join the source server; anything
    // else is passed over.
    void ReadPastedSources(GFileIO& reader);
    // True when the main window exists and the clipboard holds data of the
    // data world's format.
    virtual bool OSIsClipDataAvailable();
    // True when the text was handed to the clipboard under the data world's
    // format; the clipboard error is shown when it cannot be opened.
    bool OSCopyMarkupToClipboard(const std::wstring& text, bool emptyFirst);
    // True when a text of the data world's clipboard format was read; the
    // clipboard error is shown when it cannot be opened.
    bool OSGetMarkupFromClipboard(std::wstring& markup);

    // --- The auto-save companion file ---
    // Writes the cells of every column that has some and is not computed
    // into the open file. True when at least one column was stored and every
    // stored column was written completely.
    bool SaveColumnsAsBinaryData(std::FILE* file);
    // The companion file at the path: the header's bytes (the caller's
    // stamp), then the cells; written under a temporary name that replaces
    // the file only when complete. Otherwise no file is left at the path (an
    // older one is deleted too) and the answer is false.
    bool SaveColumnsAsBinaryFile(const std::wstring& path, const std::string& header = std::string());
    // Refills the columns of the recovery document just read; creates
    // nothing and broadcasts nothing. A record of a column the document lacks
    // is passed over. True when the file ended after a complete record (or
    // inside the name after one) and every record found its column.
    bool ReadColumnsFromBinaryData(std::FILE* file);

    // --- Editing ---
    // Every confirmed edit is one undo step; Cancel changes nothing.
    // An empty data set shaped like the first regular one (or a default
    // one); null when none was made.
    GDataSet* NewDataSet();
    // One column through the dialog of its kind.
    void EditColumn(const int* columnID);
    // Manual, calculated, then FFT and histogram columns: a dialog over the
    // merged options of each kind.
    void EditColumns(const std::vector<int>* columnIDs);
    void EditManualColumns(const std::vector<int>* columnIDs);
    // Only the computed columns of the list.
    void EditCalculatedColumns(const std::vector<int>* columnIDs);
    void EditFFTHistColumns(const std::vector<int>* columnIDs);
    void EditDataSet(const int* dataSetID);
    // Messages 102, 261, 573 and 174: the data set's options changed.
    void NotifyDataSetChanged(int dataSetID);
    // The point-protector style (1 to 16) the fewest columns use, the lowest
    // of equals.
    std::int32_t GetLeastUsedPPStyle() const;

    // --- Clearing, renaming and showing ---
    // Message 72, one undo step: deletes the data sets the user may delete
    // (one always stays when no latest run does), empties the others, gives
    // the latest run the colours of the first stored run deleted, plots a
    // default trace on pages whose graphs plot nothing, redraws the pages
    // and refreshes the data browser.
    void HandleClearAllData();
    // Renames a data set or a data object (column or model) after checking
    // the name (no separator or quote, not empty, not taken in its data set
    // or among the data sets); each refusal shows a message box. True when
    // the name changed; an unchanged name is false without an undo step.
    bool ChangeObjectName(const std::wstring& newName, GStdObject* object);
    // Shows or hides the named data set (nothing when none has the name):
    // its children hear 44, then NotifyDataSetChanged.
    void ShowDataSet(const std::wstring& name, bool show, bool recordUndo);
    // Deletes the first data set that is automatically created, deletable
    // and empty; true when one was.
    bool DeleteEmptyAutoCreatedDataSet();
    // After a paste: every filter source of the source server is prepared
    // and linked to its inputs and outputs again, and each histogram or FFT
    // data set that no graph of its kind shows any more is deleted.
    void RelinkSourcesAndPruneDerivedDataSets();

    // --- Sorting ---
    // Message 70: the sort dialog, then one undo step and the sort of every
    // column that is not computed.
    void SortDataSet(const int* dataSetID);

    // --- What new columns' colours depend on ---
    // Built when asked after a change of the data sets, then kept by the
    // columns' reports.
    GColumnLookIndex& GetColumnLookIndex();
    // The index when it is being kept, else null.
    GColumnLookIndex* GetKeptColumnLookIndex() { return mLookIndex.IsValid() ? &mLookIndex : nullptr; }

protected:
    void ChildLinked(GStdObject* child) override;
    void ChildUnlinked(GStdObject* child) override;

private:
    // The child at the index as a data set; with asserted, a child of another
    // class is an internal error.
    GDataSet* DataSetAt(int index, bool asserted) const;
    // The acquisition controller's answer: is a collection running?
    static bool IsCollectionRunning();

    GColumnLookIndex mLookIndex;
};

// One run of data: a named group of columns and equation models (its
// children, in column order) with the flags that say what kind of run it is.
#pragma once

#include "GStdObject.h"
#include "GXColor.h"
#include "SDataSetOptions.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GColumn;
class GColumnLookIndex;
class GFunctionModel;
class GQZTData;
struct SCalcColumnMultiDlgOptions;

class GDataSet : public GStdObject
{
public:
    // The name of the hidden data set that keeps the models of curve fits.
    static const wchar_t* const kCurveFitDataSetName;

    explicit GDataSet(GStdObject* parent);
    ~GDataSet() override;

    const char* GetClassName() const override { return "GDataSet"; }

    // --- Names and texts ---
    std::wstring GetName() const { return mName; }
    // Broadcasts 91 with the data set, whether or not the name changed.
    void SetName(const std::wstring& name);
    std::wstring GetComments() const { return mComments; }
    void SetComments(const std::wstring& comments) { mComments = comments; }
    std::wstring GetSourceName() const { return mSourceName; }
    void SetSourceName(const std::wstring& sourceName) { mSourceName = sourceName; }
    // A name no other data object of this data set has: the base (a default
    // for an empty one, separators dropped), else the base with a counter from
    // 2. A child named like the exclusion text does not count.
    std::wstring MakeUniqueDataObjectName(const std::wstring& base, const std::wstring& exclusion) const;
    // Empty when no child has the ID.
    std::wstring GetDataObjectName(int id) const;
    std::vector<std::wstring> GetColumnNames(bool qualified, bool withUnits) const;

    // --- Flags ---
    // Listed in the data browser and counted as a user data set.
    bool GetShowInDataBrowser() const { return mShowInDataBrowser; }
    void SetShowInDataBrowser(bool show) { mShowInDataBrowser = show; }
    bool GetHistogram() const { return mHistogram; }
    void SetHistogram(bool histogram) { mHistogram = histogram; }
    bool GetFFT() const { return mFFT; }
    void SetFFT(bool fft) { mFFT = fft; }
    // Receives the current collection.
    bool GetLatest() const { return mLatest; }
    void SetLatest(bool latest) { mLatest = latest; }
    bool GetAutoCreated() const { return mAutoCreated; }
    void SetAutoCreated(bool autoCreated) { mAutoCreated = autoCreated; }
    bool GetStoredRun() const { return mStoredRun; }
    void SetStoredRun(bool storedRun) { mStoredRun = storedRun; }
    bool GetPrediction() const { return mPrediction; }
    void SetPrediction(bool prediction) { mPrediction = prediction; }
    bool GetVideoAnalysis() const { return mVideoAnalysis; }
    void SetVideoAnalysis(bool videoAnalysis) { mVideoAnalysis = videoAnalysis; }
    bool GetGraphMatch() const { return mGraphMatch; }
    void SetGraphMatch(bool graphMatch) { mGraphMatch = graphMatch; }

    // --- Lookups among the children, first match in child order ---
    GQZTData* GetDataObject(int id) const;
    GColumn* GetColumn(int id) const;
    GFunctionModel* GetFunctionModel(int id) const;
    GQZTData* GetDataObjectByName(const std::wstring& name) const;
    // Null when the first object of that name is no column (model).
    GColumn* GetColumnByName(const std::wstring& name) const;
    GFunctionModel* GetFunctionModelByName(const std::wstring& name) const;
    GColumn* GetColumnByNameWithUnits(const std::wstring& label) const;
    // 0 when none.
    int GetColumnIDByMatchTag(const std::wstring& tag) const;
    // Tagged "Time", else named like time; 0 when none.
    int GetTimeColumnID() const;
    int GetWavelengthColumnID() const;
    int GetRowIndexColumnID() const;
    // The time column, else the first events-with-entry column, else the
    // first column; 0 only without columns.
    int GetTimeOrEWEColumnID() const;

    // --- Column lists and queries ---
    std::vector<int> GetColumnIDs(bool includeComputed) const;
    std::vector<int> GetNonUserCreatedColumnIDs() const;
    int CountDataObjectsFromSource(int sourceID) const;
    // True when every child is a column whose cells all show as empty text.
    bool IsEmpty() const;
    bool IsDeletable() const;
    // The column with the most rows (the later of equals); user-editable
    // columns take part only when asked. Null when none takes part.
    GColumn* GetLongestColumn(bool includeUserEditable) const;
    // Empties the time cell of every row whose value in the column equals the
    // value; returns how many.
    int EraseTimeForColAndValue(int columnID, double value);

    // --- Creating and adding data objects ---
    GColumn* CreateColumn(const std::wstring& name);
    GColumn* AddNewDefaultColumn();
    GColumn* AddNewColumn(const std::wstring& name, const std::wstring& shortName, const std::wstring& units,
                          bool locked, bool userEditable);
    GColumn* AddNewCalculatedColumn(const SCalcColumnMultiDlgOptions& options);
    GColumn* AddNewNamedColumn(const std::wstring& name, const std::wstring& shortName,
                               const std::wstring& units, const std::wstring& equation);
    GFunctionModel* AddNewFunctionModel(const std::wstring& name);
    GFunctionModel* AddNewFunctionModel(GFunctionModel* model, bool chooseColor);
    // Takes the object in under a unique name, without colour choice.
    void AddGData(GQZTData* object);
    // The way in for a new or freshly read column: unique name (its short name
    // takes the same suffix), thick lines for the latest run, colour on request.
    void AddDataObject(GQZTData* object, bool chooseColor);
    // Copies the settings, not the values, of the listed objects here (those
    // already here and computed columns are passed over) and replaces the list
    // by the copies' IDs when anything was copied. -1 without a list or an
    // application brain, else 0.
    int AddNewSimilarDataObjects(std::vector<int>* ids, bool recordUndo);
    // Copies the source's columns and models here, with their cells when
    // asked. False when some could not be copied (computed columns).
    bool CopyColumnsFromDataSet(GDataSet* source, bool copyCells);
    // Deletes the first child of that name, unless the user may not delete it.
    void DeleteDataObject(const std::wstring& name);
    void MoveDataObjectToFront(int id);

    // --- Data changes ---
    // Every column loses its rows and its latest value.
    void ClearAllData();
    void ClearColumnData();
    // Rearranges the rows of the listed columns (IDs of this data set's
    // columns) in the order that sorts the sort column (GCell::LessAscending
    // or LessDescending; rows that compare equal in any order), then each
    // listed column broadcasts 94. A listed column shorter than the sort
    // column grows with empty number cells; a longer one keeps its further
    // rows where they are.
    void Sort(int sortColumnID, const std::vector<int>& columnIDs, bool ascending);

    // --- The data set dialog's record ---
    SDataSetOptions GetDataSetOptions();
    void SetDataSetOptions(const SDataSetOptions& options);

    // --- Colours of new data objects ---
    // Chooses the colour and point-protector style of a column joining here.
    void ChooseColumnColor(GColumn* column);
    // The colour and style that ChooseColumnColor would give the column,
    // without giving them. byWalk looks at every column of the data world
    // instead of the world's index (the way taken outside the data world).
    std::pair<GXColor, int> GetChosenColumnLook(GColumn* column, bool byWalk);

    // --- Reports of the data objects ---
    // A child's name, colour, data source, style or units may have changed.
    void DataObjectChanged(GQZTData* object);
    // A child is being destroyed.
    void DataObjectDestroyed(const GQZTData* object);

    // --- The curve-fit data set ---
    // Null when there is none; its absence is an internal error when it must exist.
    static GDataSet* GetCurveFitDataSet(bool mustExist);
    static GDataSet* GetOrCreateCurveFitDataSet();

    // --- Document format ---
    // The DataSet block: the object tags, names and flags, then each child's
    // own block (message 551) in child order.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Reads one tag of the block; DataColumn and FunctionModel blocks make
    // the children, in the order of the document.
    bool ProcessTag(GFileIO& reader, int tag) override;

    // --- Virtual operations ---
    int Message(int message, void* data) override;
    void DebugTrace() override;
    bool IsDataObject() override { return true; }
    bool IsDragKindAccepted(int kind) const { return kind == 2; }
    bool AcceptsDragKind(int kind, void* data) override;
    // Kind 2: the data is a vector of object IDs of data sets, columns and
    // models, whose copies (settings only) join this data set.
    bool AcceptDragData(int kind, void* data, const GRealPoint& position) override;

protected:
    void ChildLinked(GStdObject* child) override;
    void ChildUnlinked(GStdObject* child) override;

private:
    // The look chosen by walking every column, and with the world's index.
    std::pair<GXColor, int> ChooseLookByWalk(GColumn* column);
    std::pair<GXColor, int> ChooseLookByIndex(GColumn* column, GColumnLookIndex& index);
    // The names of the data objects among the children, counted; built when
    // first asked, then kept by the children's reports.
    void IndexNames() const;
    void CountName(const std::wstring& name, int delta, const GQZTData* object) const;

    // (listed object ID, copy's ID) for every object that was copied.
    std::vector<std::pair<int, int>> CopySimilarDataObjects(const std::vector<int>& ids, bool recordUndo);
    // The colour of a function model joining here.
    void ChooseFunctionModelColor(GFunctionModel* model);

    std::wstring mName;
    std::wstring mComments;
    std::wstring mSourceName;
    bool mShowInDataBrowser = true;
    bool mHistogram = false;
    bool mFFT = false;
    bool mLatest = false;
    bool mAutoCreated = false;
    bool mStoredRun = false;
    bool mPrediction = false;
    bool mVideoAnalysis = false;
    bool mGraphMatch = false;

    mutable bool mNamesIndexed = false;
    mutable std::unordered_map<const GQZTData*, std::wstring> mIndexedNames;
    // How many objects bear a name, and the one that does when it is known
    // to be one (a lookup by name need not walk the children then).
    struct SNamed
    {
        int count = 0;
        const GQZTData* sole = nullptr;
    };
    mutable std::unordered_map<std::wstring, SNamed> mNameCounts;
    // Columns among the children.
    int mColumnCount = 0;
};

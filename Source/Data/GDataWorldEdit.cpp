// GDataWorld: editing columns and data sets, and the New Data Set command.
#include "GDataWorld.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDataBrowserSelection.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <array>

namespace
{
// Merging the options of several columns into one record: where a further
// column differs from the record, the option's set flag is cleared, so the
// dialog shows it undetermined and applying the record leaves each column's
// own value. Exact comparison: a NaN differs from everything.
template <class T> void KeepIfSame(bool& set, const T& merged, const T& other)
{
    // The flag is only ever cleared here, so an option found to differ once stays undetermined
    // whatever the remaining columns hold. The merged value itself stays that of the first column.
    if (!(merged == other))
        set = false;
}

void MergeObjectOptions(SColumnObjectOptions& merged, const SColumnObjectOptions& other)
{
    KeepIfSame(merged.nameSet, merged.name, other.name);
    KeepIfSame(merged.shortNameSet, merged.shortName, other.shortName);
    KeepIfSame(merged.unitsSet, merged.units, other.units);
    KeepIfSame(merged.lockedSet, merged.locked, other.locked);
    KeepIfSame(merged.dataTypeSet, merged.dataType, other.dataType);
    // The generation settings stand or fall together: one differing value, such as another
    // increment, clears the single flag for all of them.
    const bool sameGeneration = merged.generateValues == other.generateValues &&
                                merged.generateType == other.generateType && merged.start == other.start &&
                                merged.end == other.end && merged.increment == other.increment &&
                                merged.nameStart == other.nameStart && merged.number == other.number;
    if (!sameGeneration)
        merged.generateSet = false;
    merged.userEditable = merged.userEditable && other.userEditable;
    // The units can be chosen only where the columns offer the same choices
    // and show the same units; the record offers the first choices found.
    merged.unitsEditable = (merged.unitChoices.empty() && other.unitChoices.empty()) ||
                           (merged.unitChoices == other.unitChoices && merged.units == other.units);
    if (merged.unitChoices.empty() && !other.unitChoices.empty())
        merged.unitChoices = other.unitChoices;
    // Merging starts with the second column, so a record for one column keeps its own answer here.
    merged.isSensorColumn = false;
}

void MergeCalcObjectOptions(SCalcColumnObjectOptions& merged, const SCalcColumnObjectOptions& other)
{
    KeepIfSame(merged.nameSet, merged.name, other.name);
    KeepIfSame(merged.shortNameSet, merged.shortName, other.shortName);
    KeepIfSame(merged.unitsSet, merged.units, other.units);
    KeepIfSame(merged.equationSet, merged.equation, other.equation);
    KeepIfSame(merged.showLiveReadoutSet, merged.showLiveReadout, other.showLiveReadout);
    // Stays true only while none of the merged columns can show a live readout. One column that
    // can is enough to make the option available.
    merged.liveReadoutUnavailable = merged.liveReadoutUnavailable && other.liveReadoutUnavailable;
}

// What FFT, histogram and every other column have in common.
void MergeCommonDisplayOptions(SColumnDisplayOptions& merged, const SColumnDisplayOptions& other)
{
    // EditFFTHistColumns calls this directly, so an option added here also takes part in its
    // dialog, while one added to MergeDisplayOptions does not.
    KeepIfSame(merged.pointStyleSet, merged.pointStyle, other.pointStyle);
    KeepIfSame(merged.pointIntervalSet, merged.pointInterval, other.pointInterval);
    KeepIfSame(merged.automaticIntervalSet, merged.automaticInterval, other.automaticInterval);
    KeepIfSame(merged.colorSet, merged.color, other.color);
    KeepIfSame(merged.decimalPlacesModeSet, merged.decimalPlacesMode, other.decimalPlacesMode);
    KeepIfSame(merged.precisionSet, merged.precision, other.precision);
    KeepIfSame(merged.errorCalculationsSet, merged.useErrorCalculations, other.useErrorCalculations);
    KeepIfSame(merged.errorFixedSet, merged.errorFixed, other.errorFixed);
    KeepIfSame(merged.errorConstantSet, merged.errorConstant, other.errorConstant);
    KeepIfSame(merged.errorValueSet, merged.errorValue, other.errorValue);
    KeepIfSame(merged.errorColumnSet, merged.errorColumnChoices, other.errorColumnChoices);
}

void MergeDisplayOptions(SColumnDisplayOptions& merged, const SColumnDisplayOptions& other)
{
    MergeCommonDisplayOptions(merged, other);
    KeepIfSame(merged.useColumnSet, merged.useColumn, other.useColumn);
    KeepIfSame(merged.protectorColumnSet, merged.protectorColumnChoices, other.protectorColumnChoices);
    KeepIfSame(merged.automaticPrecisionSet, merged.automaticPrecision, other.automaticPrecision);
    KeepIfSame(merged.scientificSet, merged.forceScientific, other.forceScientific);
    merged.userEditable = merged.userEditable && other.userEditable;
}

// One column of several runs, edited at once, differs in point style and
// colour by design: each run draws its columns in its own. The dialog then
// shows the first column's style and colour, as it does for one column,
// and what is left as shown leaves each column its own. Columns of other
// names that differ show neither, as any other option they differ in.
class OwnRunLook
{
public:
    // Must be built after the columns are merged and before the dialog opens: it reads from the
    // cleared flags which options differ, then sets those flags again so that the dialog shows a
    // value.
    OwnRunLook(SColumnDisplayOptions& merged, const std::vector<GColumn*>& columns)
    {
        const bool oneName = std::all_of(columns.begin(), columns.end(), [&](const GColumn* column)
                                         { return column->GetName() == columns.front()->GetName(); });
        if (!oneName)
            return;
        // Remembered before the flags are overwritten. If the columns agreed on an option, its
        // flag is still set, the member stays false and KeepUnlessChanged leaves that option
        // alone.
        mStyleShown = !merged.pointStyleSet;
        mColorShown = !merged.colorSet;
        merged.pointStyleSet = true;
        merged.colorSet = true;
        mStyle = merged.pointStyle;
        mColor = merged.color;
    }
    // Must run after the dialog and before the options are applied. With styles 3 and 5 the dialog
    // shows 3: left at 3, the flag is cleared and the columns keep 3 and 5, while choosing 7 gives
    // both 7. Picking 3 on purpose cannot be told from leaving it.
    void KeepUnlessChanged(SColumnDisplayOptions& chosen) const
    {
        if (mStyleShown && chosen.pointStyle == mStyle)
            chosen.pointStyleSet = false;
        if (mColorShown && SameOnScreen(chosen.color, mColor))
            chosen.colorSet = false;
    }

private:
    // A colour button holds eight bits a channel.
    static bool SameOnScreen(const GXColor& a, const GXColor& b)
    {
        // Dropping the low eight bits makes 0x12FF and 0x1234 equal, as both give 0x12. An exact
        // comparison would take the rounding by the button for a change and give all columns one
        // colour.
        return a.red >> 8 == b.red >> 8 && a.green >> 8 == b.green >> 8 && a.blue >> 8 == b.blue >> 8;
    }

    // Both stay false when the constructor returns early for differing names, which turns
    // KeepUnlessChanged into a no-op.
    bool mStyleShown = false;
    bool mColorShown = false;
    std::int32_t mStyle = 0;
    GXColor mColor;
};

GColumn* ColumnByID(int id)
{
    // Null for an ID without an object and for an object that is not a column, so callers need
    // just one check.
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The listed columns that exist.
std::vector<GColumn*> ExistingColumns(const std::vector<int>& ids)
{
    // Keeps the order of the list, which decides whose values the dialog shows, and keeps an ID
    // listed twice.
    std::vector<GColumn*> columns;
    for (int id : ids)
        if (GColumn* column = ColumnByID(id))
            columns.push_back(column);
    return columns;
}

// Two different columns of one data set cannot share a name.
bool TwoInOneDataSet(const std::vector<GColumn*>& columns)
{
    // Compares the pointers first, so a column listed twice is not taken for two columns sharing a
    // data set.
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = i + 1; j < columns.size(); ++j)
            if (columns[i] != columns[j] && columns[i]->GetParentID() == columns[j]->GetParentID())
                return true;
    return false;
}

// Every confirmed edit needs the brain for its undo step.
void RecordEditUndo(const wchar_t* titleKey)
{
    // The editors call this once the dialog is confirmed and before the first change, so a
    // cancelled dialog leaves no undo step.
    GApplicationBrain* brain = GetAppBrain();
    if (GUtils::Assert(brain != nullptr, __FILE__, "GDataWorld::RecordEditUndo", __LINE__))
        brain->RecordComboUndo(GTextUtils::GetStringByKey(titleKey), true, false);
}

// The collection settings follow the new labels of an events-with-entry or
// row-index column.
void UpdateCollectionHeaders(GColumn& column)
{
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    // Without a controller or a collection record there are no settings to follow the column,
    // which is no error.
    if (!record)
        return;
    // Replaces the three labels and nothing else. The callers below pass a header read from the
    // record, so its other fields go back unchanged.
    auto relabel = [&column](SColumnHeader& header)
    {
        header.name = column.GetName();
        header.shortName = column.GetShortName();
        header.units = column.GetUnits();
    };
    for (std::uint32_t k = 0; k < GCollectionRecord::kNumEWEHeaders; ++k)
        if (column.IsEWEColumnNumber(static_cast<std::int32_t>(k)))
        {
            // This is a local copy, so the new labels reach the record only through the setter
            // that follows.
            SColumnHeader header = record->GetEWEColumnHeader(k);
            relabel(header);
            record->SetEWEColumnHeader(k, header);
        }
    if (column.IsRowIndexColumn())
    {
        SColumnHeader header = record->GetSelectedEventColumnHeader();
        relabel(header);
        record->SetSelectedEventColumnHeader(header);
    }
}

// A change of an input column (or of its data set) reaches the source, and
// the source reaches its column.
void LinkCalculatedColumn(GColumn& column)
{
    // Called after the new options are applied, so that the source and the inputs found are those
    // of the equation now in force.
    auto* source = dynamic_cast<GCalcColumnSource*>(column.GetDataSourcePtr());
    if (!GUtils::Assert(source != nullptr, __FILE__, "GDataWorld::EditCalculatedColumns", __LINE__))
        return;
    source->AddBroadcastTarget(column.GetID());
    std::vector<int> inputs;
    source->GetInputIDs(inputs);
    for (int id : inputs)
        if (GColumn* input = ColumnByID(id))
        {
            input->AddBroadcastTarget(source->GetID());
            // The data set is linked as well as the column, so that a change announced by the data
            // set alone still reaches the source.
            if (GStdObject* dataSet = input->GetParent())
                dataSet->AddBroadcastTarget(source->GetID());
        }
}

// The values serve as indexes into the three lists in EditColumns, so a further kind needs a
// larger array there and an editor call of its own.
enum class ColumnKind
{
    kManual,
    kCalculated,
    kFFTHist
};

ColumnKind KindOf(const GColumn& column)
{
    if (column.IsCalculatedColumn())
        return ColumnKind::kCalculated;
    if (column.IsFFTColumn() || column.IsHistogramColumn())
        return ColumnKind::kFFTHist;
    // Whatever is neither calculated, FFT nor histogram ends up here, including columns filled by
    // a sensor.
    return ColumnKind::kManual;
}
} // namespace

// --- Columns ---

void GDataWorld::EditColumn(const int* columnID)
{
    // A null pointer is quietly ignored, whereas an ID that is not a column's fails the assertion.
    if (!columnID)
        return;
    GColumn* column = ColumnByID(*columnID);
    if (!GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::EditColumn", __LINE__))
        return;
    // Editing one column is the same as editing a list of one, so both ways share the dialogs, the
    // undo step and the messages.
    const std::vector<int> ids = {*columnID};
    switch (KindOf(*column))
    {
    case ColumnKind::kCalculated:
        EditCalculatedColumns(&ids);
        break;
    case ColumnKind::kFFTHist:
        EditFFTHistColumns(&ids);
        break;
    case ColumnKind::kManual:
        EditManualColumns(&ids);
        break;
    }
}

void GDataWorld::EditColumns(const std::vector<int>* columnIDs)
{
    if (!columnIDs)
        return;
    // One list per kind, indexed by the enum value, each keeping the order in which the columns
    // were given.
    std::array<std::vector<int>, 3> byKind;
    for (int id : *columnIDs)
    {
        GColumn* column = ColumnByID(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::EditColumns", __LINE__))
            byKind[static_cast<std::size_t>(KindOf(*column))].push_back(id);
    }
    // One dialog, and one undo step, per kind.
    EditManualColumns(&byKind[static_cast<std::size_t>(ColumnKind::kManual)]);
    // The editors return at once for an empty list, so a kind without columns opens no dialog.
    // Cancelling one dialog does not keep the next from opening.
    EditCalculatedColumns(&byKind[static_cast<std::size_t>(ColumnKind::kCalculated)]);
    EditFFTHistColumns(&byKind[static_cast<std::size_t>(ColumnKind::kFFTHist)]);
}

// Merges the columns' options into one record, lets the user edit it and applies it to each
// column. An option whose set flag is off at the end is one the columns keep for themselves.
void GDataWorld::EditManualColumns(const std::vector<int>* columnIDs)
{
    if (!columnIDs || columnIDs->empty())
        return;
    SColumnOptions options;
    SDataBrowserSelection selection;
    // Fetched before the edit and sent back at the end, after the message that the data sets
    // changed.
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);

    const std::vector<GColumn*> columns = ExistingColumns(*columnIDs);
    if (columns.empty())
        return;
    // The first column fills the record and the others can only clear flags in it, so the values
    // shown are the first column's.
    columns.front()->GetColumnOptions(options);
    for (std::size_t i = 1; i < columns.size(); ++i)
    {
        SColumnOptions other;
        columns[i]->GetColumnOptions(other);
        MergeObjectOptions(options.objectOptions, other.objectOptions);
        MergeDisplayOptions(options.displayOptions, other.displayOptions);
    }
    const OwnRunLook look(options.displayOptions, columns);
    options.existingColumns = true;
    // Editing "Time" of two runs leaves the name open, since each run has its own. Adding a second
    // column of either run fixes it, as one name would then go to both.
    options.objectOptions.nameFixed = columnIDs->size() > 1 && TwoInOneDataSet(columns);
    options.objectOptions.columnIDs = *columnIDs;
    // Data is generated again only when the user asks for it.
    options.objectOptions.generateValues = false;

    if (!GDialogs::DoManualColumnDlg(&options))
        return;
    look.KeepUnlessChanged(options.displayOptions);
    RecordEditUndo(L"ZUZI_CURRENTCOLUMNOPTIONS");
    // Looks each column up again by its ID instead of using the pointers gathered before the
    // dialog, and passes over one that no longer exists.
    for (int id : *columnIDs)
        if (GColumn* column = ColumnByID(id))
        {
            column->SetColumnOptions(options);
            // Has to follow SetColumnOptions, because it copies the labels the column holds by
            // then.
            UpdateCollectionHeaders(*column);
        }
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
}

void GDataWorld::EditCalculatedColumns(const std::vector<int>* columnIDs)
{
    if (!columnIDs || columnIDs->empty())
        return;
    SCalcColumnMultiDlgOptions options;
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);

    // KindOf sorts by IsCalculatedColumn, while this asks IsComputedColumn. A column that fails
    // here is neither shown in the dialog nor changed, so the kept IDs replace the caller's list
    // from here on.
    std::vector<int> kept;
    std::vector<GColumn*> columns;
    for (GColumn* column : ExistingColumns(*columnIDs))
        if (column->IsComputedColumn())
        {
            kept.push_back(column->GetID());
            columns.push_back(column);
        }
    if (columns.empty())
        return;
    columns.front()->GetCalcColumnMultiDlgOptions(options);
    for (std::size_t i = 1; i < columns.size(); ++i)
    {
        SCalcColumnMultiDlgOptions other;
        columns[i]->GetCalcColumnMultiDlgOptions(other);
        MergeCalcObjectOptions(options.objectOptions, other.objectOptions);
        MergeDisplayOptions(options.displayOptions, other.displayOptions);
    }
    // Comes after the merging loop and before the dialog, as in EditManualColumns.
    const OwnRunLook look(options.displayOptions, columns);
    options.existingColumns = true;
    options.objectOptions.nameFixed = kept.size() > 1 && TwoInOneDataSet(columns);
    options.objectOptions.columnIDs = kept;

    if (!GDialogs::DoCalcColumnDlg(&options))
        return;
    // Without this step the first run's style and colour, shown just for orientation, would be
    // given to the columns of all the runs.
    look.KeepUnlessChanged(options.displayOptions);
    RecordEditUndo(L"ZUZI_CURRENTCOLUMNOPTIONS");
    // The test for a computed column is repeated because the dialog and the undo step lie between
    // the first test and this one.
    for (int id : kept)
        if (GColumn* column = ColumnByID(id); column && column->IsComputedColumn())
        {
            column->SetCalcColumnMultiDlgOptions(options);
            // A new equation can name other inputs, so the links are made after the options are
            // set. Otherwise a change in a newly named column would not reach the source.
            LinkCalculatedColumn(*column);
        }
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
}

// Edits display options alone, so names, units and the browser's selection play no part. Differing
// styles and colours are shown undetermined here, even for columns of one name.
void GDataWorld::EditFFTHistColumns(const std::vector<int>* columnIDs)
{
    if (!columnIDs || columnIDs->empty())
        return;
    SColumnDisplayOptions options;
    // Marks that no column has filled the record yet. It is cleared by the first column found and
    // not by the first ID, so a bad ID at the head of the list does no harm.
    bool first = true;
    for (int id : *columnIDs)
    {
        GColumn* column = ColumnByID(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::EditFFTHistColumns", __LINE__))
            continue;
        if (first)
            options = column->GetDisplayOptions();
        else
            MergeCommonDisplayOptions(options, column->GetDisplayOptions());
        first = false;
    }
    // None of the IDs was a column: there is nothing to show, so no dialog opens.
    if (first)
        return;

    if (!GDialogs::DoFFTHistColumnOptsDlg(&options))
        return;
    RecordEditUndo(L"ZUZI_CURRENTCOLUMNOPTIONS");
    for (int id : *columnIDs)
    {
        GColumn* column = ColumnByID(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::EditFFTHistColumns", __LINE__))
            continue;
        column->SetDisplayOptions(options);
        // Each column announces its own change, in place of the data set messages the other two
        // editors send at the end.
        column->Broadcast(Msg::kColumnOptionsChanged, column);
    }
}

// --- Data sets ---

void GDataWorld::EditDataSet(const int* dataSetID)
{
    if (!dataSetID)
        return;
    // Copied at the start, so the notification at the end does not depend on the caller's integer
    // still being there after the dialog.
    const int id = *dataSetID;
    auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(id));
    if (!dataSet)
        return;
    SDataSetOptions options = dataSet->GetDataSetOptions();
    if (!GDialogs::DoDataSetOptionsDlg(&options))
        return;
    RecordEditUndo(L"ZUZI_EDITCURRENTDATASET");
    dataSet->SetDataSetOptions(options);
    // The columns carry the data set's change on to their own listeners, with the data set given
    // as what changed. This happens after the options are set, so that listeners read the new
    // ones.
    for (int childID : dataSet->GetChildIDVector())
        if (GStdObject* child = GetObjectPtrFromID(childID))
            child->Broadcast(Msg::kChanged, dataSet);
    NotifyDataSetChanged(id);
    GMessenger::SendMessage(Msg::kRefreshBrowser, nullptr);
    GMessenger::SendMessage(Msg::kDataSetListChanged, nullptr);
}

// Shared by EditDataSet and ShowDataSet. The first message carries the address of this function's
// own parameter, so a receiver must not keep the pointer. The helpers are recalculated before the
// redraw, which would otherwise show their old results.
void GDataWorld::NotifyDataSetChanged(int dataSetID)
{
    GMessenger::SendMessage(Msg::kDataSetOptionsChanged, &dataSetID);
    GMessenger::SendMessage(Msg::kRecalculateHelpers, nullptr);
    GMessenger::SendMessage(Msg::kRedraw, nullptr);
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
}

// Makes the data set either by a copy through the text markup or from the default, then gives both
// the same finish. Returns null when nothing was made, in which case the closing messages are
// still sent.
GDataSet* GDataWorld::NewDataSet()
{
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);

    // Taken before anything is made, as it is the one means of telling a new data set from an old
    // one further down.
    const std::vector<int> before = GetChildIDVector();
    GApplicationBrain* brain = GetAppBrain();
    const GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    const std::vector<int> regular = GetShownDataSetIDs();
    // Copying is the usual way. The default is used when the preference asks for the template or
    // when there is no shown data set to copy, and missing preferences count as not asking.
    if (!(prefs && prefs->mNewDataSetTemplate) && !regular.empty())
    {
        // The first regular data set lends its shape: a copy of it whose
        // cells are emptied below.
        const std::vector<int> model = {regular.front()};
        std::wstring markup;
        DataObjectsToTextMarkup(&model, markup);
        // Records the undo step itself under this title, which is why RecordEditUndo is called in
        // the other branch alone. The clipboard is not touched.
        DataObjectsFromTextMarkup(markup, GTextUtils::GetStringByKey(L"ZUZI_NEWDATASET"));
    }
    else
    {
        RecordEditUndo(L"ZUZI_NEWDATASET");
        NewDefaultDataSet();
    }

    // Only a data set this command made is emptied: when the copy made
    // nothing, the last data set is an existing one.
    GDataSet* dataSet = nullptr;
    // A new data set is looked for at the end of the children. With 4, 7 and 9 there before, a
    // last ID of 12 is new, while a last ID of 9 means nothing was made.
    if (GetChildCount() > 0)
        if (GDataSet* last = DataSetAt(GetChildCount() - 1, false);
            last && std::find(before.begin(), before.end(), last->GetID()) == before.end())
            dataSet = last;
    if (dataSet)
    {
        // A copy keeps its model's name ("Latest 2"): it is named as every
        // new data set is, past the names taken (its own left out).
        dataSet->SetName(std::wstring());
        dataSet->SetName(MakeUniqueDataSetName(std::wstring()));
        dataSet->SetLatest(false);
        dataSet->SetAutoCreated(false);
        dataSet->SetVisible(true);
        const std::vector<int> columnIDs = dataSet->GetColumnIDs(true);
        // The position counted from 0, so the third data set gets 2. There is at least one child
        // here, the new one, so the subtraction cannot wrap below zero.
        const auto setOrdinal = static_cast<unsigned>(GetChildCount() - 1);
        for (std::size_t i = 0; i < columnIDs.size(); ++i)
        {
            GColumn* column = dataSet->GetColumn(columnIDs[i]);
            if (!column)
                continue;
            // The cast turns -1 into 4294967295, the largest 32-bit value, so the rows go without
            // their number being looked up.
            column->DeleteRows(0, static_cast<std::uint32_t>(-1));
            column->SetColor(GXColor::GetTraceColor(setOrdinal, static_cast<unsigned>(i)));
            // Counted again for each column, so that the columns spread over
            // the styles.
            column->SetPointStyle(GetLeastUsedPPStyle());
            column->SetUserEditable(true);
            column->SetUserCreated(true);
            // A computed column keeps the lock it has, since its cells come from its source. The
            // others are unlocked so that the user can type into them, even if the model's column
            // was locked.
            if (!column->IsComputedColumn())
                column->SetLocked(false);
            column->SetVisible(true);
        }
        selection.third.push_back(dataSet->GetID());
        // Names the data set alone. After a copy, DataObjectsFromTextMarkup has already sent this
        // message with the IDs of all the new objects, before the cells were emptied.
        std::vector<int> made = {dataSet->GetID()};
        GMessenger::SendMessage(Msg::kNewDataObjects, &made);
    }
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    // Sends the selection fetched at the start, extended by the new data set. After a copy this
    // comes later than the selection the paste has sent.
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
    return dataSet;
}

std::int32_t GDataWorld::GetLeastUsedPPStyle() const
{
    // One slot for each style from 0 to 16. The range test below keeps any other value from being
    // used as an index beyond the array.
    std::array<int, 17> counts{};
    for (int id : GetColumnIDs())
        if (GColumn* column = GetColumn(id))
            if (const int style = column->GetPointStyle(); style >= 0 && style <= 16)
                ++counts[static_cast<std::size_t>(style)];
    // Starts at slot 1, so style 0 is counted but never returned. On a tie the lowest number wins:
    // with style 1 used twice and styles 2 and 3 not at all, the result is 2.
    const auto least = std::min_element(counts.begin() + 1, counts.end());
    return static_cast<std::int32_t>(least - counts.begin());
}

// GDataWorld: new data sets and columns, deleting.
#include "GDataWorld.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GException.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDataBrowserSelection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Without an application brain nothing is recorded and the caller's edit goes ahead all the same.
// The callers use it before their first change to a data set or column.
void RecordUndo(const wchar_t* titleKey)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(Text(titleKey), true, false);
}

// The data sets the data browser shows, neither FFT nor histogram.
std::vector<int> ShownDataSetIDs(const GDataWorld& world)
{
    // The brain's list wins when there is a brain; the world's own list is the fallback.
    if (GApplicationBrain* brain = GetAppBrain())
        return brain->GetShownDataSetIDs();
    return world.GetShownDataSetIDs();
}

// The base made free in every data set in turn, each step starting from the
// last one's result.
std::wstring NameFreeInAll(const GDataWorld& world, std::wstring name, const std::vector<int>& dataSetIDs)
{
    // An ID that no longer leads to a data set is skipped, and with an empty list the name comes
    // back unchanged.
    for (int id : dataSetIDs)
        if (GDataSet* dataSet = world.GetDataSet(id))
            name = dataSet->MakeUniqueDataObjectName(name, std::wstring());
    return name;
}

// A new column joins the browser's selection, shown in its data set.
void NoteNewColumn(GColumn& column, GDataSet& dataSet, std::vector<int>& newColumns,
                   SDataBrowserSelection& selection)
{
    column.SetVisible(dataSet.IsVisible());
    // IDs are collected here, not pointers. The callers send both lists out once, after the last
    // column is made.
    newColumns.push_back(column.GetID());
    selection.selected.push_back(column.GetID());
    selection.expanded.push_back(dataSet.GetID());
}
} // namespace

// --- New columns ---

void GDataWorld::GetNewColumnStyle(GXColor& color, std::int32_t& pointStyle, int dataSetID) const
{
    // If the ID is not that of a data set, color and pointStyle keep what the caller put in them,
    // so callers pass in usable defaults.
    auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(dataSetID));
    if (!dataSet)
        return;
    // The colour depends on how many columns the data set holds at this moment, so the style has
    // to be asked for before the new column is added. The point style, by contrast, does not
    // depend on the data set.
    color = GXColor::GetTraceColor(static_cast<unsigned>(GetDataSetIndex(dataSetID)),
                                   static_cast<unsigned>(dataSet->GetColumnIDs(true).size()));
    pointStyle = GetLeastUsedPPStyle();
}

// Makes one column in each destination data set; a null list stands for the shown data sets. The
// dialog edits one options object, which is then applied to every new column in turn.
void GDataWorld::NewManualColumn(const std::vector<int>* dataSetIDs)
{
    SDataBrowserSelection selection;
    // The selection is fetched before the dialog, extended with each new column and sent back at
    // the end. After a cancel it goes back as it came.
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);

    SColumnOptions options = GColumn::GetNewDefaultManualColumnOptions();
    // This is a reference into the options, so whatever the dialog changes in the list is what the
    // loop below walks through.
    std::vector<int>& destinations = options.destination.dataSetIDs;
    destinations = dataSetIDs ? *dataSetIDs : ShownDataSetIDs(*this);
    SColumnObjectOptions& object = options.objectOptions;
    object.nameSet = true;
    object.name = NameFreeInAll(*this, Text(L"ZUZI_COLUMN"), destinations);
    object.shortNameSet = true;
    object.shortName = Text(L"ZUZI_COLUMN_SHORT_NAME");
    SColumnDisplayOptions& display = options.displayOptions;
    // The dialog starts with the style for the first destination. With no destination the default
    // options keep theirs.
    if (!destinations.empty())
        GetNewColumnStyle(display.color, display.pointStyle, destinations.front());
    // Several data sets: each gets a colour and style of its own.
    if (destinations.size() > 1)
        display.colorSet = display.pointStyleSet = false;
    options.existingColumns = false;

    if (GDialogs::DoManualColumnDlg(&options))
    {
        RecordUndo(L"ZUZI_NEWMANUALCOLUMNS");
        std::vector<int> newColumns;
        try
        {
            // With no destination left a data set is made even if none was asked for, under an
            // empty name. The new one joins the list, so the loop treats it like the others.
            if (destinations.empty() || options.destination.newDataSet)
            {
                GDataSet* made = CreateDataSet(
                    options.destination.newDataSet ? options.destination.newDataSetName : std::wstring());
                destinations.push_back(made->GetID());
            }
            for (int id : destinations)
            {
                GDataSet* dataSet = GetDataSet(id);
                if (!dataSet)
                    continue;
                // Under the world until the data set takes it.
                std::unique_ptr<GColumn> column(dynamic_cast<GColumn*>(CreateDataObject(68, this)));
                // The chosen style is the starting value, and GetNewColumnStyle replaces it with
                // one for this data set. It is used only where the matching flag says that nothing
                // was set.
                GXColor color = display.color;
                std::int32_t pointStyle = display.pointStyle;
                GetNewColumnStyle(color, pointStyle, id);
                // The options are shared by all passes, so the flags are kept here and put back
                // after use. With two data sets and colorSet false, the first pass writes its
                // colour and raises the flag; put back to false, it lets the second pass write its
                // own. Left raised, the second column would get the first one's colour.
                const bool colorSet = display.colorSet;
                const bool pointStyleSet = display.pointStyleSet;
                if (!colorSet)
                {
                    display.color = color;
                    display.colorSet = true;
                }
                if (!pointStyleSet)
                {
                    display.pointStyle = pointStyle;
                    display.pointStyleSet = true;
                }
                column->SetColumnOptions(options);
                display.colorSet = colorSet;
                display.pointStyleSet = pointStyleSet;
                // Ownership passes to the data set here. Until this point the unique_ptr frees the
                // column if setting its options throws.
                GColumn* added = column.release();
                dataSet->AddDataObject(added, false);
                NoteNewColumn(*added, *dataSet, newColumns, selection);
            }
        }
        catch (const std::bad_alloc& exception)
        {
            // A shortage ends the loop, so the remaining data sets get no column. Other exceptions
            // are not caught here.
            GException::ShowExceptionMessage(&exception);
        }
        // The columns made before a shortage are real: they are announced.
        GMessenger::SendMessage(Msg::kNewDataObjects, &newColumns);
        Broadcast(Msg::kChanged, this);
    }
    // These two messages are sent after a cancel too.
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
}

// Unlike a manual column, a calculated one is made by the data set itself, and no new data set can
// be created on the way. Without candidates the dialog is not shown and only the two closing
// messages go out.
void GDataWorld::NewCalculatedColumn()
{
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);
    SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();

    // Every data set can be hidden from the browser: then there is nowhere to
    // put a calculated column.
    const std::vector<int> candidates = ShownDataSetIDs(*this);
    if (!candidates.empty())
    {
        SCalcColumnObjectOptions& object = options.objectOptions;
        const std::wstring base = Text(L"ZUZI_CALC_COLUMN");
        object.nameSet = true;
        object.name = NameFreeInAll(*this, base, candidates);
        // "Calculated Column 2" goes with short name "CC 2".
        object.shortNameSet = true;
        object.shortName = Text(L"ZUZI_CALC_COLUMN_SHORT_NAME");
        // The comparison makes sure the name still begins with the base before its tail is cut
        // off. If the name was free as it stood, the tail is empty and the short name stays as it
        // is.
        if (object.name.compare(0, base.size(), base) == 0)
            object.shortName += object.name.substr(base.size());

        SColumnDisplayOptions& display = options.displayOptions;
        // Both lists are built afresh from all columns of the world and hold the same names in the
        // same order.
        display.protectorColumnChoices.clear();
        display.errorColumnChoices.clear();
        for (int id : GetAllColumnIDs())
            if (GColumn* column = GetColumn(id))
            {
                display.protectorColumnChoices.push_back(column->GetQualifiedName());
                display.errorColumnChoices.push_back(column->GetQualifiedName());
            }
        // The lists have just been rebuilt, so an index from the defaults could mean another
        // column; -1 is a position in neither.
        display.protectorColumnIndex = -1;
        display.errorColumnIndex = -1;
        GetNewColumnStyle(display.color, display.pointStyle, candidates.front());
        if (candidates.size() > 1)
            display.colorSet = display.pointStyleSet = false;

        // The dialog offers the candidates and shows one of them as the
        // destination.
        options.destination.dataSetIDs = candidates;
        // The default destination may be a data set that is not among the candidates; the first
        // candidate then takes its place.
        if (std::find(candidates.begin(), candidates.end(), options.destinationDataSetID) == candidates.end())
            options.destinationDataSetID = candidates.front();
        options.existingColumns = false;

        if (GDialogs::DoCalcColumnDlg(&options))
        {
            RecordUndo(L"ZUZI_NEWCALCULATEDCOLUMN");
            std::vector<int> destinations;
            // If the chosen data set does not exist, the list stays empty: no column is made, and
            // the messages below carry an empty list.
            if (GetDataSet(options.destinationDataSetID))
            {
                if (options.addToAllSimilarDataSets)
                    destinations = GetSimilarDataSets(options.destinationDataSetID);
                destinations.push_back(options.destinationDataSetID);
            }
            std::vector<int> newColumns;
            try
            {
                // A data set that returns no column is passed over without ending the loop.
                for (int id : destinations)
                    if (GDataSet* dataSet = GetDataSet(id))
                        if (GColumn* column = dataSet->AddNewCalculatedColumn(options))
                            NoteNewColumn(*column, *dataSet, newColumns, selection);
            }
            catch (const std::bad_alloc& exception)
            {
                GException::ShowExceptionMessage(&exception);
            }
            GMessenger::SendMessage(Msg::kNewDataObjects, &newColumns);
            Broadcast(Msg::kChanged, this);
        }
    }
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
}

// --- New data sets ---

int GDataWorld::NewDefaultDataSet()
{
    const int id = NewEmptyDataSet();
    // NewEmptyDataSet sends no message of its own, so the change is announced here, after the flag
    // is set. A failed creation returns 0 to the caller.
    if (GDataSet* dataSet = GetDataSet(id))
        dataSet->SetAutoCreated(true);
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    return id;
}

int GDataWorld::NewEmptyDataSet()
{
    GDataSet* dataSet = CreateDefaultNamedDataSet();
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GDataWorld::NewEmptyDataSet", __LINE__))
        return 0;
    return dataSet->GetID();
}

// Returns null for a refused name and for an unknown data set; a missing data set is not created.
GColumn* GDataWorld::AddNewColumn(const std::wstring& dataSetName, const std::wstring& columnName)
{
    // The names come from other programs: a name that cannot be a data
    // object's is refused.
    for (const std::wstring* name : {&dataSetName, &columnName})
        if (name->empty() || GTextUtils::ContainsSeparator(*name))
            return nullptr;
    GDataSet* dataSet = GetDataSet(dataSetName);
    return dataSet ? dataSet->CreateColumn(columnName) : nullptr;
}

// --- Deleting ---

void GDataWorld::DeleteDataObjects(const std::vector<int>* ids)
{
    if (!ids || ids->empty())
        return;

    // Without a latest run the one deletable data set must stay: when it is
    // among those to delete, no data set name is allowed.
    std::vector<std::wstring> allowed = GetDeletableDataSetNames(true);
    const std::vector<std::wstring> withoutLast = GetDeletableDataSetNames(false);
    // The list is captured by reference, so the check also follows the later switch to
    // withoutLast.
    auto isAllowed = [&allowed](const std::wstring& name)
    { return std::find(allowed.begin(), allowed.end(), name) != allowed.end(); };
    if (withoutLast.size() < allowed.size())
    {
        // A set counts a data set listed twice only once. With A as the only allowed one and the
        // IDs A, A, the size is 1, equal to the allowed count, so the list is switched and A is
        // refused. A plain count of 2 would miss that.
        std::set<int> listed;
        for (int id : *ids)
            if (auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(id));
                dataSet && isAllowed(dataSet->GetName()))
                listed.insert(id);
        if (listed.size() == allowed.size())
            allowed = withoutLast;
    }

    // Every object is checked, and every refusal shown, before anything goes.
    std::vector<int> accepted;
    for (int id : *ids)
    {
        // An ID that leads to neither a data set nor a column is dropped without a message.
        GStdObject* object = GetObjectPtrFromID(id);
        if (auto* dataSet = dynamic_cast<GDataSet*>(object))
        {
            if (isAllowed(dataSet->GetName()))
                accepted.push_back(id);
            else
                GUtils::MessageBoxW(GTextUtils::ReplaceAll(Text(L"ZUZI_CANT_DELETE_DATASET"),
                                                           Text(L"ZUZI_CANT_DELETE_DATASET_SUB"),
                                                           dataSet->GetName()));
        }
        else if (auto* column = dynamic_cast<GColumn*>(object))
        {
            auto* parent = dynamic_cast<GDataSet*>(column->GetParent());
            // This test comes first, so such a column is refused whatever its data set allows. A
            // column without a parent data set is skipped silently.
            if (!column->GetAllowUserDelete())
                GUtils::MessageBoxW(Text(L"ZUZI_CANT_DELETE_SENSOR_COLUMN"));
            else if (parent && (parent->IsDeletable() || parent->GetLatest()))
                accepted.push_back(id);
            else if (parent)
                GUtils::MessageBoxW(Text(L"ZUZI_NO_DELETE_HISTOGRAM_FFT_COLUMN"));
        }
    }
    if (accepted.empty())
        return;

    // One undo step covers the whole pass, which is why DeleteDataSet is called below with
    // recordUndo false.
    RecordUndo(L"ZUZI_EDITDELETE");
    for (int id : accepted)
    {
        // A column of a data set deleted earlier in the pass is gone.
        GStdObject* object = GetObjectPtrFromID(id);
        if (auto* dataSet = dynamic_cast<GDataSet*>(object))
            DeleteDataSet(dataSet->GetName(), false);
        else if (auto* column = dynamic_cast<GColumn*>(object))
            if (auto* parent = dynamic_cast<GDataSet*>(column->GetParent()))
            {
                int columnID = id;
                // The names are copied before the message goes out, and the pointers are not used
                // after it. DeleteDataObject looks the data set up again by name, so one that a
                // receiver has removed is simply not found.
                const std::wstring dataSetName = parent->GetName();
                const std::wstring columnName = column->GetName();
                GMessenger::SendMessage(Msg::kColumnDeleting, &columnID);
                DeleteDataObject(dataSetName, columnName);
            }
    }
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kDataSetListChanged, nullptr);
}

void GDataWorld::DeleteDataSet(const std::wstring& name, bool recordUndo)
{
    if (recordUndo)
        RecordUndo(L"ZUZI_DELETE_DATASETS");
    GDataSet* dataSet = nullptr;
    // Takes the first child that has the name and is deletable. One with the same name that may
    // not be deleted is passed over and the search goes on.
    for (int i = 0; i < GetChildCount() && !dataSet; ++i)
        if (GDataSet* child = DataSetAt(i, false); child && child->GetName() == name && child->IsDeletable())
            dataSet = child;
    if (!dataSet)
        return;

    int id = dataSet->GetID();
    // The columns are announced while the data set still exists, so receivers can still look them
    // up.
    for (int columnID : dataSet->GetColumnIDs(true))
        GMessenger::SendMessage(Msg::kColumnDeleting, &columnID);
    // The receivers of 67 may have taken the data set away already.
    dataSet = dynamic_cast<GDataSet*>(GetChildPtrFromID(id));
    if (!dataSet)
        return;
    // Taken out of the world first, then freed, so the world's child list does not hold a pointer
    // to a deleted object. The ID outlives it for the last message.
    RemoveChildByID(id);
    delete dataSet;
    GMessenger::SendMessage(Msg::kDataSetDeleted, &id);
}

// Deletes only: undo and the column message are up to the caller. An unknown data set name does
// nothing.
void GDataWorld::DeleteDataObject(const std::wstring& dataSetName, const std::wstring& objectName)
{
    if (GDataSet* dataSet = GetDataSet(dataSetName))
        dataSet->DeleteDataObject(objectName);
}

void GDataWorld::DeleteDataObjectByFullName(const std::wstring& qualifiedName)
{
    const std::wstring separator = Text(L"ZUZI_SEPARATOR");
    // An empty separator counts as not found, because find would report it at position 0 and the
    // data set name would come out empty.
    const std::size_t at = separator.empty() ? std::wstring::npos : qualifiedName.find(separator);
    if (at == std::wstring::npos)
        return;
    // The split is at the first separator. If it were a dot, A.B.C would mean the object B.C in
    // the data set A.
    DeleteDataObject(qualifiedName.substr(0, at), qualifiedName.substr(at + separator.size()));
}

void GDataWorld::MoveColumn(const std::wstring& columnName, const std::wstring& sourceName,
                            const std::wstring& destinationName)
{
    GDataSet* source = GetDataSet(sourceName);
    GDataSet* destination = GetDataSet(destinationName);
    if (!GUtils::Assert(source != nullptr && destination != nullptr, __FILE__, "GDataWorld::MoveColumn",
                        __LINE__) ||
        source == destination)
        return;
    GColumn* column = source->GetColumnByName(columnName);
    if (!column)
        return;
    // The clash is settled before the move, so the destination does not get two columns of one
    // name. The user is told the new name.
    if (destination->GetColumnByName(columnName))
    {
        const std::wstring newName = destination->MakeUniqueDataObjectName(columnName, std::wstring());
        column->SetName(newName, true);
        GUtils::MessageBoxW(Text(L"ZUZI_TRIED_TO_ADD_SAME_NAME_COLUMN") + newName);
    }
    // The column is detached from its old data set before the new one takes it. It is the same
    // object throughout, so its ID does not change.
    source->RemoveChildByID(column->GetID());
    destination->AddDataObject(column, true);
}

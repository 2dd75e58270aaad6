// GDataSet: creating, adding, copying, dropping, deleting and emptying its
// data objects.
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SDataBrowserSelection.h"

#include <algorithm>

// --- Creating and adding ---

GColumn* GDataSet::CreateColumn(const std::wstring& name)
{
    // A failed cast returns null before anything is named or linked, and AddNewColumn asserts on
    // that null.
    auto* column = dynamic_cast<GColumn*>(GDataWorld::CreateDataObject(68, this));
    if (!column)
        return nullptr;
    column->SetName(name, true);
    const std::wstring given = column->GetName();
    // The one-letter short name must be set before AddDataObject, which may extend it: when
    // "Temperature" is taken, the column ends up as "Temperature 2" with the short name "T 2".
    column->SetShortName(given.empty() ? std::wstring() : given.substr(0, 1));
    AddDataObject(column, true);
    return column;
}

GColumn* GDataSet::AddNewDefaultColumn()
{
    // Repeated calls do not clash: the same base text goes through AddDataObject, which puts a
    // counter on it from the second column on.
    return CreateColumn(GTextUtils::GetStringByKey(L"ZUZI_COLUMN"));
}

GColumn* GDataSet::AddNewColumn(const std::wstring& name, const std::wstring& shortName,
                                const std::wstring& units, bool locked, bool userEditable)
{
    GColumn* column = CreateColumn(name);
    if (!GUtils::Assert(column != nullptr, __FILE__, "GDataSet::AddNewColumn", __LINE__))
        return nullptr;
    // Setting the short name after CreateColumn replaces the derived one, counter included. The
    // caller's short name thus stands as given even when the name itself had to become "Name 2".
    column->SetShortName(shortName);
    column->SetUnits(units);
    column->SetLocked(locked);
    column->SetUserEditable(userEditable);
    return column;
}

GColumn* GDataSet::AddNewCalculatedColumn(const SCalcColumnMultiDlgOptions& options)
{
    // The colour is chosen before the column joins the children.
    auto* column = new GColumn(this);
    // The column has this data set as parent but is not linked yet, so the colour choice treats
    // all present columns as lying before it. With three columns here its position is 3, and style
    // 3 is tried first.
    ChooseColumnColor(column);
    // A colour or point style set in the options wins over the chosen one, so these lines must
    // follow ChooseColumnColor.
    if (options.displayOptions.colorSet)
        column->SetColor(options.displayOptions.color);
    if (options.displayOptions.pointStyleSet)
        column->SetPointStyle(options.displayOptions.pointStyle);
    column->SetCalcColumnMultiDlgOptions(options);
    column->SetLocked(true);
    column->SetDataType(0);

    auto* source = new GCalcColumnSource(this);
    // Column and source refer to each other by ID: the source knows where its results go, the
    // column knows what computes it.
    source->SetOutputColumnID(column->GetID());
    column->SetDataSourceID(source->GetID());
    // No colour choice here: it would overwrite the colour and style just taken from the options.
    AddDataObject(column, false);

    // The equation is set and run only after the column has joined the data set and has its final
    // name.
    source->SetEquation(options.objectOptions.equation);
    source->Message(Msg::kColumnChanged, column); // computes the column
    GApplicationBrain* brain = GetAppBrain();
    if (GSourceServer* server = brain ? brain->GetSourceServer() : nullptr)
        server->AddSource(source);
    else
    {
        // Nothing could own the source: the column stays a plain one.
        GUtils::Trace(L"No source server for the calculated column " + column->GetName(), __FILE__,
                      "GDataSet::AddNewCalculatedColumn", __LINE__);
        // The column's reference is cleared before the source is deleted, so that it never holds
        // the ID of a destroyed object.
        column->SetDataSourceID(0);
        delete source;
    }
    return column;
}

GColumn* GDataSet::AddNewNamedColumn(const std::wstring& name, const std::wstring& shortName,
                                     const std::wstring& units, const std::wstring& equation)
{
    SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();
    options.existingColumns = false;
    options.objectOptions.nameSet = true;
    // The name is made unique here already, so AddDataObject finds nothing to change in it and
    // adds no counter to the short name the caller gave.
    options.objectOptions.name = MakeUniqueDataObjectName(name, std::wstring());
    options.objectOptions.shortNameSet = true;
    options.objectOptions.shortName = shortName;
    options.objectOptions.unitsSet = true;
    options.objectOptions.units = units;
    options.objectOptions.equationSet = true;
    options.objectOptions.equation = equation;
    // With both flags off, the colour and style picked by ChooseColumnColor stay.
    options.displayOptions.colorSet = false;
    options.displayOptions.pointStyleSet = false;
    return AddNewCalculatedColumn(options);
}

GFunctionModel* GDataSet::AddNewFunctionModel(const std::wstring& name)
{
    auto* model = dynamic_cast<GFunctionModel*>(GDataWorld::CreateDataObject(67, this));
    if (!GUtils::Assert(model != nullptr, __FILE__, "GDataSet::AddNewFunctionModel", __LINE__))
        return nullptr;
    model->SetName(MakeUniqueDataObjectName(name, std::wstring()), true);
    const std::wstring modelName = model->GetName();
    // The short name is the first word: "Linear Fit 2" gives "Linear". Without a space, find
    // returns npos and substr takes the whole name.
    model->SetShortName(modelName.substr(0, modelName.find(L' ')));
    AddGData(model);
    return model;
}

// Takes in a model that exists already and returns the same pointer. If the data world is missing,
// the model still joins and is returned, only without a colour choice.
GFunctionModel* GDataSet::AddNewFunctionModel(GFunctionModel* model, bool chooseColor)
{
    if (!GUtils::Assert(model != nullptr, __FILE__, "GDataSet::AddNewFunctionModel", __LINE__))
        return nullptr;
    model->SetName(MakeUniqueDataObjectName(model->GetName(), std::wstring()), true);
    model->SetShortName(MakeUniqueDataObjectName(model->GetShortName(), std::wstring()));
    model->SetParent(this);
    // The model must be linked before its colour is chosen, because ChooseFunctionModelColor
    // counts it among the children. A second model counts 2 and takes trace colour 1; counted
    // before linking it would get 0, the colour of the first.
    InsertObject(model, 0, false);
    if (chooseColor)
    {
        const bool haveWorld = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6)) != nullptr;
        if (GUtils::Assert(haveWorld, __FILE__, "GDataSet::AddNewFunctionModel", __LINE__))
            ChooseFunctionModelColor(model);
    }
    return model;
}

void GDataSet::AddGData(GQZTData* object)
{
    if (!GUtils::Assert(object != nullptr, __FILE__, "GDataSet::AddGData", __LINE__))
        return;
    object->SetName(MakeUniqueDataObjectName(object->GetName(), std::wstring()), true);
    object->SetParent(this);
    // The object takes over the data set's broadcast count before it is linked. Unlike
    // AddDataObject, this way in leaves short name and line thickness alone.
    object->SetBroadcastCount(GetBroadcastCount());
    InsertObject(object, 0, false);
}

void GDataSet::AddDataObject(GQZTData* object, bool chooseColor)
{
    if (!GUtils::Assert(object != nullptr, __FILE__, "GDataSet::AddDataObject", __LINE__))
        return;
    // The old name is kept to find what the renaming appended. An empty one is excluded below,
    // since it is found at position 0 of any string and the whole default name would be added to
    // the short name.
    const std::wstring oldName = object->GetName();
    object->SetName(MakeUniqueDataObjectName(oldName, std::wstring()), true);
    const std::wstring newName = object->GetName();
    // "Temperature" that became "Temperature 2" turns short name "T" into "T 2".
    // A name that lost a separator does not contain its old form: the short
    // name stays then.
    if (newName != oldName && newName.size() > oldName.size() && !oldName.empty())
        if (const std::size_t at = newName.find(oldName); at != std::wstring::npos)
            object->SetShortName(object->GetShortName() + newName.substr(at + oldName.size()));
    object->SetParent(this);
    // Linking comes before the colour choice, which derives position and hue from the column's
    // place among the children.
    InsertObject(object, 0, false);
    object->SetThickLines(mLatest); // the latest run is drawn thick
    if (chooseColor)
        if (auto* column = dynamic_cast<GColumn*>(object))
            ChooseColumnColor(column);
}

// --- Copies ---

std::vector<std::pair<int, int>> GDataSet::CopySimilarDataObjects(const std::vector<int>& ids,
                                                                  bool recordUndo)
{
    std::vector<std::pair<int, int>> copies;
    bool undoRecorded = false;
    for (int id : ids)
    {
        // IDs that no longer lead to a data object are passed over, as are objects already in this
        // data set.
        auto* original = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id));
        if (!original || original->GetParent() == this)
            continue;
        // A computed column cannot live without its source: it is not copied.
        if (auto* column = dynamic_cast<GColumn*>(original); column && column->IsComputedColumn())
            continue;
        // Undo is recorded once, just before the first real copy. A list in which everything is
        // passed over leaves no undo step.
        if (recordUndo && !undoRecorded)
        {
            if (GApplicationBrain* brain = GetAppBrain())
                brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), true, false);
            undoRecorded = true;
        }
        GQZTData* copy = nullptr;
        if (original->GetType() == 68)
            copy = CreateColumn(original->GetName());
        else if (original->GetType() == 67)
            copy = AddNewFunctionModel(original->GetName());
        if (!GUtils::Assert(copy != nullptr, __FILE__, "GDataSet::AddNewSimilarDataObjects", __LINE__))
            continue;
        // Copy brings over the original's settings, so the unique name is saved before it and put
        // back after it; the values are then deleted, leaving an empty object.
        const std::wstring uniqueName = copy->GetName();
        copy->Copy(original);
        copy->SetName(uniqueName, true);
        copy->DeleteAllData();
        copies.emplace_back(id, copy->GetID());
    }
    return copies;
}

int GDataSet::AddNewSimilarDataObjects(std::vector<int>* ids, bool recordUndo)
{
    if (!ids || !GetAppBrain())
        return -1;
    // The list is replaced only when something was copied. Otherwise it keeps the original IDs and
    // the result is still 0, so 0 alone does not prove that copies exist.
    const std::vector<std::pair<int, int>> copies = CopySimilarDataObjects(*ids, recordUndo);
    if (!copies.empty())
    {
        ids->clear();
        for (const auto& pair : copies)
            ids->push_back(pair.second);
    }
    return 0;
}

bool GDataSet::CopyColumnsFromDataSet(GDataSet* source, bool copyCells)
{
    if (!source)
        return false;
    const std::vector<int> ids = source->GetChildIDVector();
    // Each copy is paired with its original: computed columns are passed over
    // and models have no cells, so positions in the two lists need not agree.
    const std::vector<std::pair<int, int>> copies = CopySimilarDataObjects(ids, false);
    // The copies arrive emptied, so cells are transferred in this second pass. GetColumn gives
    // null for a model's ID, which skips models.
    if (copyCells)
        for (const auto& [originalID, copyID] : copies)
            if (GColumn* original = source->GetColumn(originalID))
                if (GColumn* copy = GetColumn(copyID))
                    copy->CopyCells(*original);
    // False does not mean that nothing happened: of three children with one computed column, two
    // are copied and 2 == 3 fails. An empty source gives true.
    return copies.size() == ids.size();
}

// --- Deleting and moving ---

void GDataSet::DeleteDataObject(const std::wstring& name)
{
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GQZTData*>(GetChildPtrFromIndex(i));
        if (!GUtils::Assert(object != nullptr, __FILE__, "GDataSet::DeleteDataObject", __LINE__))
            return;
        if (object->GetName() != name)
            continue;
        // Only columns can refuse deletion. A refusal ends the search, so a later child of the
        // same name is not tried.
        if (auto* column = dynamic_cast<GColumn*>(object); column && !column->GetAllowUserDelete())
            return;
        // The object is not touched after this call, and returning at once avoids going on with
        // shifted child indices.
        DeleteChildByID(this, object->GetID());
        return;
    }
}

void GDataSet::MoveDataObjectToFront(int id)
{
    if (GetChildCount() < 2)
        return;
    // The first child's ID is read before the removal and marks the insertion point: children 5,
    // 7, 9 with ID 9 become 9, 5, 7.
    const int firstID = GetChildPtrFromIndex(0)->GetID();
    if (firstID == id)
        return;
    if (GStdObject* child = GetChildPtrFromID(id))
    {
        // The pointer is used again right after the removal, so this relies on RemoveChildByID
        // unlinking the child without destroying it.
        RemoveChildByID(id);
        InsertObject(child, firstID, false);
    }
}

// --- Data changes ---

void GDataSet::ClearAllData()
{
    // Only children of type 68 are emptied; function models are left as they are.
    for (GStdObject* child : GetChildPtrVectorOfType(68))
        if (auto* column = dynamic_cast<GColumn*>(child))
        {
            column->ClearData(true);
            column->ClearLatestValue();
            column->SetReadoutChanged(true);
        }
}

void GDataSet::ClearColumnData()
{
    // Unlike ClearAllData, this leaves the latest value and the readout flag untouched.
    for (GStdObject* child : GetChildPtrVectorOfType(68))
        if (auto* column = dynamic_cast<GColumn*>(child))
            column->ClearData(true);
}

// --- Drag and drop ---

bool GDataSet::AcceptsDragKind(int kind, void*)
{
    return IsDragKindAccepted(kind);
}

bool GDataSet::AcceptDragData(int kind, void* data, const GRealPoint&)
{
    SDataBrowserSelection selection;
    // The browser's selection is fetched before anything changes, so that it can be sent back once
    // the data sets have been reported as changed.
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);
    const auto* dragged = static_cast<const std::vector<int>*>(data);
    if (kind != 2 || !dragged)
        return false;

    std::vector<int> contributed;
    for (int id : *dragged)
    {
        switch (GetTypeFromID(id))
        {
        case 65:
            if (GStdObject* dataSet = GetObjectPtrFromID(id))
            {
                // A dragged data set stands for its children, and its own ID is added to the
                // expanded entries of the selection.
                for (int childID : dataSet->GetChildIDVector())
                    contributed.push_back(childID);
                selection.expanded.push_back(id);
            }
            break;
        case 67:
        case 68:
            contributed.push_back(id);
            break;
        default:
            break;
        }
    }
    // Objects already in this data set are dropped from the list. When none remain, the drop is
    // refused before any undo step or copy is made.
    std::vector<int> kept;
    for (int id : contributed)
        if (!GetChildPtrFromID(id))
            kept.push_back(id);
    if (kept.empty())
        return false;

    const bool accepted = AddNewSimilarDataObjects(&kept, true) != -1;
    // Once copies were made, the list holds their IDs instead of the dragged ones, so receivers
    // learn of the new objects.
    GMessenger::SendMessage(Msg::kNewDataObjects, &kept);
    if (accepted)
    {
        GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
        // The selection goes back last, after the change message.
        GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
    }
    return accepted;
}

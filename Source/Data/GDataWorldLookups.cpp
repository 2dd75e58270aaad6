// GDataWorld: finding data sets, columns and models by ID and by name.
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GQZTData.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"

#include <set>

// Resolves IDs and names to data sets, columns and function models. Name lookups walk the world's
// direct children in order and the first match wins. ID lookups search the tree below the world,
// the registry of all objects, or the tree first and then the registry. The typed getters fetch an
// object through one of these shared lookups and narrow it with dynamic_cast, so an object of the
// wrong kind gives null just as a miss does. Nothing is cached, so an answer holds only until
// objects are added, renamed or removed.
GDataSet* GDataWorld::GetDataSet(const std::wstring& name) const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetName() == name)
            return dataSet;
    return nullptr;
}

GDataSet* GDataWorld::GetDataSet(int id) const
{
    // The registry also knows data sets that hang elsewhere (a temporary one
    // while clipboard text is built).
    GStdObject* object = GetDeepChildPtrFromID(id);
    if (!object)
        object = GetObjectPtrFromID(id);
    // The cast also takes null. An ID found in the tree that belongs to another kind of object
    // ends here as null, without a second try in the registry.
    return dynamic_cast<GDataSet*>(object);
}

int GDataWorld::GetDataSetID(const std::wstring& name) const
{
    GDataSet* dataSet = GetDataSet(name);
    // 0 stands for no such data set, so callers must test for it before using the result as an ID.
    return dataSet ? dataSet->GetID() : 0;
}

int GDataWorld::GetDataSetIndex(int dataSetID) const
{
    return GetChildIndexFromID(dataSetID);
}

// A data set name that matches confines the search to that data set, even if the object is not in
// it. A name that matches none, such as an empty one, widens the search to all data sets: asking
// for "Time" in "Run 9" when only "Run 1" and "Run 2" exist gives the "Time" of "Run 1" if it has
// one.
GQZTData* GDataWorld::GetDataObject(const std::wstring& dataSetName, const std::wstring& objectName) const
{
    if (GDataSet* dataSet = GetDataSet(dataSetName))
        return dataSet->GetDataObjectByName(objectName);
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true))
            if (GQZTData* object = dataSet->GetDataObjectByName(objectName))
                return object;
    return nullptr;
}

// Unlike the lookup by data set name, an unknown ID gives null and never widens the search.
GQZTData* GDataWorld::GetDataObject(int dataSetID, const std::wstring& objectName) const
{
    GDataSet* dataSet = GetDataSet(dataSetID);
    return dataSet ? dataSet->GetDataObjectByName(objectName) : nullptr;
}

GQZTData* GDataWorld::GetDataObjectByFullName(const std::wstring& qualifiedName) const
{
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    // An empty separator would be found at position 0, so it is treated as no separator at all.
    const std::size_t at = separator.empty() ? std::wstring::npos : qualifiedName.find(separator);
    // An unqualified name goes on with an empty data set name, which normally makes GetDataObject
    // search all data sets.
    if (at == std::wstring::npos)
        return GetDataObject(std::wstring(), qualifiedName);
    // The split is at the first separator. If that were "::", "Run 1::Time" would have at = 5 and
    // give "Run 1" and "Time"; a further separator would stay in the object name.
    return GetDataObject(qualifiedName.substr(0, at), qualifiedName.substr(at + separator.size()));
}

// There is no fallback to the registry, so an object that exists outside this world's tree gives
// null. The ID filters depend on that.
GQZTData* GDataWorld::GetDataObjectInWorld(int id) const
{
    return dynamic_cast<GQZTData*>(GetDeepChildPtrFromID(id));
}

GDataSet* GDataWorld::GetParentDataSet(int id) const
{
    GStdObject* object = GetDataObjectInWorld(id);
    if (!object)
        object = GetObjectPtrFromID(id);
    // Only the direct parent counts: an object whose parent is not a data set gives null.
    return object ? dynamic_cast<GDataSet*>(object->GetParent()) : nullptr;
}

int GDataWorld::GetObjectIDByName(const std::wstring& text) const
{
    // A data object wins over a data set of the same name; 0 means that neither exists.
    if (GQZTData* object = GetDataObjectByFullName(text))
        return object->GetID();
    return GetDataSetID(text);
}

std::wstring GDataWorld::GetObjectShortName(int id) const
{
    const auto* object = id != 0 ? dynamic_cast<const GQZTData*>(GetObjectPtrFromID(id)) : nullptr;
    return object ? object->GetShortName() : std::wstring();
}

GColumn* GDataWorld::GetColumn(int id) const
{
    GStdObject* object = GetDeepChildPtrFromID(id);
    if (!object)
        object = GetObjectPtrFromID(id);
    return dynamic_cast<GColumn*>(object);
}

GColumn* GDataWorld::GetColumn(const std::wstring& dataSetName, const std::wstring& columnName) const
{
    // The cast comes after the search has settled on one object. If the first object of that name
    // is not a column, the result is null, even if a later data set has a column so named.
    return dynamic_cast<GColumn*>(GetDataObject(dataSetName, columnName));
}

GColumn* GDataWorld::GetColumnByFullName(const std::wstring& qualifiedName) const
{
    return dynamic_cast<GColumn*>(GetDataObjectByFullName(qualifiedName));
}

GColumn* GDataWorld::GetColumnWithUnits(const std::wstring& label) const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true))
            if (GColumn* column = dataSet->GetColumnByNameWithUnits(label))
                return column;
    return nullptr;
}

GColumn* GDataWorld::GetColumnWithUnits(const std::wstring& dataSetName, const std::wstring& label) const
{
    GDataSet* dataSet = GetDataSet(dataSetName);
    // An unknown data set name gives null here, with no search of the other data sets.
    return dataSet ? dataSet->GetColumnByNameWithUnits(label) : nullptr;
}

GFunctionModel* GDataWorld::GetFunctionModel(int id) const
{
    return dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(id));
}

GFunctionModel* GDataWorld::GetFunctionModel(const std::wstring& dataSetName,
                                             const std::wstring& modelName) const
{
    return dynamic_cast<GFunctionModel*>(GetDataObject(dataSetName, modelName));
}

GFunctionModel* GDataWorld::GetFunctionModelByFullName(const std::wstring& qualifiedName) const
{
    return dynamic_cast<GFunctionModel*>(GetDataObjectByFullName(qualifiedName));
}

std::wstring GDataWorld::GetColumnName(int columnID) const
{
    GColumn* column = GetColumn(columnID);
    // An ID that names no column gives empty text, the same answer as for a column without a name.
    return column ? column->GetName() : std::wstring();
}

std::wstring GDataWorld::GetColumnShortName(int columnID) const
{
    GColumn* column = GetColumn(columnID);
    return column ? column->GetShortName() : std::wstring();
}

std::wstring GDataWorld::GetColumnUnits(int columnID) const
{
    GColumn* column = GetColumn(columnID);
    return column ? column->GetUnits() : std::wstring();
}

GXColor GDataWorld::GetColumnColor(int columnID) const
{
    GColumn* column = GetColumn(columnID);
    return column ? column->GetColor() : GXColor(0, 0, 0, 0xFFFF, 0);
}

std::vector<int> GDataWorld::GetChildIDsOfDataSet(int dataSetID, int type) const
{
    GDataSet* dataSet = GetDataSet(dataSetID);
    if (!dataSet)
        return {};
    // Type 0 asks for the children of every type; another value keeps only that type, as 68 does
    // for columns and 67 for function models.
    return type == 0 ? dataSet->GetChildIDVector() : dataSet->GetChildIDVectorOfType(type);
}

std::vector<int> GDataWorld::GetColumnIDsOfDataSet(int dataSetID) const
{
    return GetChildIDsOfDataSet(dataSetID, 68);
}

std::vector<int> GDataWorld::GetFunctionModelIDsOfDataSet(int dataSetID) const
{
    return GetChildIDsOfDataSet(dataSetID, 67);
}

std::vector<int> GDataWorld::GetAllColumnIDs() const
{
    return GetDeepChildIDVectorOfType(68);
}

std::vector<int> GDataWorld::GetAllFunctionModelIDs() const
{
    return GetDeepChildIDVectorOfType(67);
}

void GDataWorld::GetDependentColumnIDs(std::vector<int>& dependents, const std::vector<int>& columnIDs) const
{
    // The result is cleared before columnIDs is read, so the two must not be the same vector.
    dependents.clear();
    const std::set<int> given(columnIDs.begin(), columnIDs.end());
    for (int id : GetAllColumnIDs())
    {
        GColumn* column = GetColumn(id);
        // The given columns are never listed as dependents, even if one depends on another.
        if (!column || given.count(id))
            continue;
        for (int input : columnIDs)
            if (column->DependsOnColumn(input))
            {
                dependents.push_back(id);
                // One input is enough. With 4 and 5 given, a column 9 that depends on both is
                // listed once.
                break;
            }
    }
}

std::vector<int> GDataWorld::FindColumnsByName(const std::wstring& name) const
{
    std::vector<int> ids;
    // Each data set adds at most one ID, in child order.
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true))
            if (GColumn* column = dataSet->GetColumnByName(name))
                ids.push_back(column->GetID());
    return ids;
}

std::vector<int> GDataWorld::GetDataSetIDsWithBaseName(const std::wstring& baseName) const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, true);
        if (!dataSet)
            continue;
        std::wstring name = dataSet->GetName();
        // "Run 3" has the base name "Run"; "Run x" and "Run" are their own.
        if (const std::size_t blank = name.rfind(L' '); blank != std::wstring::npos)
        {
            const std::wstring tail = name.substr(blank + 1);
            // A name that ends in a blank has an empty tail, which does not count as a number.
            bool number = !tail.empty();
            for (wchar_t c : tail)
                number = number && c >= L'0' && c <= L'9';
            // Only the last number goes: "Run 3 4" becomes "Run 3". The digits are never
            // converted, so their count does not matter.
            if (number)
                name.erase(blank);
        }
        // The shortened name is compared, so asking for "Run 3" does not find the data set "Run
        // 3", whose base name is "Run".
        if (name == baseName)
            ids.push_back(dataSet->GetID());
    }
    return ids;
}

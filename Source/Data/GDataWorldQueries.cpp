// GDataWorld: queries over all data sets and columns.
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GUITable.h"
#include "GUtils.h"

#include <algorithm>
#include <unordered_set>

// Walks the data sets in child order and appends each one's column IDs, so the result is grouped
// by data set; a null from DataSetAt is skipped.
std::vector<int> GDataWorld::GetColumnIDs() const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true))
            for (int id : dataSet->GetColumnIDs(true))
                ids.push_back(id);
    return ids;
}

// Visits the data sets in child order and keeps only the children that are GColumn objects, since
// a data set can hold other kinds. No null gets into the list, which is why the queries below
// dereference its entries unchecked.
std::vector<GColumn*> GDataWorld::GetAllColumnPtrs() const
{
    std::vector<GColumn*> columns;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true))
            for (int j = 0; j < dataSet->GetChildCount(); ++j)
                if (auto* column = dynamic_cast<GColumn*>(dataSet->GetChildPtrFromIndex(j)))
                    columns.push_back(column);
    return columns;
}

std::vector<int> GDataWorld::GetValidValueColumnIDs() const
{
    std::vector<int> ids;
    for (GColumn* column : GetAllColumnPtrs())
        if (column->HasValidNumber())
            ids.push_back(column->GetID());
    return ids;
}

// Two data sets can each have a column of the same name, so every exact match is returned, in data
// set order. No match gives an empty list.
std::vector<int> GDataWorld::GetColumnIDsByName(const std::wstring& name) const
{
    std::vector<int> ids;
    for (GColumn* column : GetAllColumnPtrs())
        if (column->GetName() == name)
            ids.push_back(column->GetID());
    return ids;
}

// Compares against the combined text of GetNameWithUnits, whereas GetColumnIDsByNameAndUnits tests
// the two parts separately.
std::vector<int> GDataWorld::GetColumnIDsByNameWithUnits(const std::wstring& label) const
{
    std::vector<int> ids;
    for (GColumn* column : GetAllColumnPtrs())
        if (column->GetNameWithUnits() == label)
            ids.push_back(column->GetID());
    return ids;
}

std::vector<int> GDataWorld::GetColumnIDsByNameAndUnits(const std::wstring& name,
                                                        const std::wstring& units) const
{
    std::vector<int> ids;
    for (GColumn* column : GetAllColumnPtrs())
        if (column->GetName() == name && column->GetUnits() == units)
            ids.push_back(column->GetID());
    return ids;
}

// Filters the given list, keeping its order and any duplicates. An ID that GetColumn can't resolve
// is dropped silently, like a column with no number in any row.
std::vector<int> GDataWorld::GetColumnIDsWithData(const std::vector<int>& ids) const
{
    std::vector<int> withData;
    for (int id : ids)
        if (GColumn* column = GetColumn(id); column && column->GetNumRowsToLastNumber() != 0)
            withData.push_back(id);
    return withData;
}

bool GDataWorld::IsColumnName(const std::wstring& name) const
{
    return !FindColumnsByName(name).empty();
}

bool GDataWorld::IsColumnNameInParentDataSet(int objectID, const std::wstring& name) const
{
    GDataSet* dataSet = GetParentDataSet(objectID);
    return dataSet && dataSet->GetColumnByName(name) != nullptr;
}

bool GDataWorld::IsNameInMultipleDataSets(const std::wstring& label) const
{
    int hits = 0;
    // Counts data sets, not columns, and stops at the second hit because that already settles the
    // answer.
    for (int i = 0; i < GetChildCount() && hits < 2; ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetColumnByNameWithUnits(label))
            ++hits;
    return hits > 1;
}

std::vector<int> GDataWorld::GetDataSetsWithNamedChild(const std::wstring& label) const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetColumnByNameWithUnits(label))
            ids.push_back(dataSet->GetID());
    return ids;
}

// Builds one flat list in which each matching data set's ID is followed by all its child IDs, not
// just the matching column's. Data set 5 with children 6 and 7, then data set 9 with child 10,
// gives 5, 6, 7, 9, 10.
std::vector<int> GDataWorld::GetObjectIDsOfDataSetsWithNamedChild(const std::wstring& label) const
{
    std::vector<int> ids;
    for (int dataSetID : GetDataSetsWithNamedChild(label))
    {
        GStdObject* dataSet = GetObjectPtrFromID(dataSetID);
        if (!dataSet)
            continue;
        ids.push_back(dataSetID);
        for (int childID : dataSet->GetChildIDVector())
            ids.push_back(childID);
    }
    return ids;
}

// The relation runs one way: another data set qualifies when it has at least the reference's
// column names, in any order. A reference with Time and Force matches a set with Time, Force and
// Speed, but asking from the larger set doesn't return the smaller one.
std::vector<int> GDataWorld::GetSimilarDataSets(int dataSetID) const
{
    std::vector<int> ids;
    GDataSet* reference = GetDataSet(dataSetID);
    if (!GUtils::Assert(reference != nullptr, __FILE__, "GDataWorld::GetSimilarDataSets", __LINE__))
        return ids;
    const std::vector<std::wstring> names = reference->GetColumnNames(false, false);
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* other = DataSetAt(i, true);
        // The reference never lists itself, and the three flags must agree before the name lists
        // are compared.
        if (!other || other == reference || other->GetHistogram() != reference->GetHistogram() ||
            other->GetFFT() != reference->GetFFT() ||
            other->GetShowInDataBrowser() != reference->GetShowInDataBrowser())
            continue;
        const std::vector<std::wstring> otherNames = other->GetColumnNames(false, false);
        // With no names in the reference, all_of is true, so every data set with equal flags is
        // listed.
        const bool hasAll =
            std::all_of(names.begin(), names.end(),
                        [&otherNames](const std::wstring& name) {
                            return std::find(otherNames.begin(), otherNames.end(), name) != otherNames.end();
                        });
        if (hasAll)
            ids.push_back(other->GetID());
    }
    return ids;
}

std::vector<std::wstring> GDataWorld::GetNamesOfDataSetsWithTimeColumn() const
{
    std::vector<std::wstring> names;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetTimeColumnID() != 0)
            names.push_back(dataSet->GetName());
    return names;
}

// The first flagged data set in child order wins; 0 means that none is flagged.
int GDataWorld::GetLatestDataSetID() const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetLatest())
            return dataSet->GetID();
    return 0;
}

// Extends ids in place with calculated columns that depend, directly or through other calculated
// columns, on a column already in it. With ids {1}, B reading A and A reading 1, and B ahead of A
// in the list, pass one adds A, pass two adds B and pass three adds nothing.
void GDataWorld::AddLiveCalculatedColumnIDs(std::vector<int>& ids) const
{
    // Mirrors ids for quick lookup and must grow together with it. It keeps a column from being
    // added twice, so the passes end even if calculated columns refer to each other.
    std::unordered_set<int> taken(ids.begin(), ids.end());
    const std::vector<GColumn*> columns = GetAllColumnPtrs();
    std::vector<int> inputs;
    // A column added in one pass can make an earlier column of the list
    // eligible: passes repeat until one adds nothing.
    for (bool added = true; added;)
    {
        added = false;
        for (GColumn* column : columns)
        {
            if (taken.count(column->GetID()) != 0)
                continue;
            // Columns fed by another kind of source give null here, and only a live value window
            // of exactly 1 qualifies.
            auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
            if (!source || source->GetLiveValueWindow() != 1)
                continue;
            source->GetInputIDs(inputs);
            // One input already taken is enough; a column without inputs is never added.
            if (std::none_of(inputs.begin(), inputs.end(), [&taken](int id) { return taken.count(id) != 0; }))
                continue;
            ids.push_back(column->GetID());
            taken.insert(column->GetID());
            added = true;
        }
    }
}

int GDataWorld::CountDataSetsShownInBrowser() const
{
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetShowInDataBrowser())
            ++count;
    return count;
}

// Returns the first row and the row count, or {-1, 0} when there is no application brain, the
// first selected object isn't a table, or the table reports no selected rows.
std::pair<int, int> GDataWorld::GetSelectedTableRows() const
{
    GApplicationBrain* brain = GetAppBrain();
    const auto* table = brain ? dynamic_cast<const GUITable*>(brain->GetFirstSelectedObject()) : nullptr;
    int first = -1;
    int count = 0;
    if (!table || !table->GetSelectedRows(first, count))
        return {-1, 0};
    return {first, count};
}

// Looks only at the shown data sets, so the result is true when none is shown, even if another one
// holds data.
bool GDataWorld::IsEmpty() const
{
    for (int id : GetShownDataSetIDs())
    {
        GDataSet* dataSet = GetDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GDataWorld::IsEmpty", __LINE__))
            continue;
        if (!dataSet->IsEmpty())
            return false;
    }
    return true;
}

std::uint32_t GDataWorld::GetTotalColumnPoints() const
{
    std::uint32_t total = 0;
    for (int id : GetColumnIDs())
    {
        GColumn* column = GetColumn(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::GetTotalColumnPoints", __LINE__))
            total += column->GetNumCells();
    }
    return total;
}

GDataSet* GDataWorld::CreateDefaultNamedDataSet()
{
    return CreateDataSet(MakeUniqueDataSetName(std::wstring()));
}

// GDataWorld: unique data set names and the name and ID lists that menus,
// dialogs, graphs and tables ask for.
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <set>

namespace
{
// The data sets that the data commands work on.
bool IsRegular(const GDataSet& dataSet)
{
    // Visibility plays no part here: a hidden data set is still regular.
    return dataSet.GetShowInDataBrowser() && !dataSet.GetFFT() && !dataSet.GetHistogram();
}

std::wstring ColumnLabel(GColumn& column, bool withUnits)
{
    return withUnits ? column.GetNameWithUnits() : column.GetName();
}
} // namespace

// The result is free among this world's data sets only at the time of the call, so the data set
// should be named and inserted before another name is asked for. An empty base takes the default
// name.
std::wstring GDataWorld::MakeUniqueDataSetName(const std::wstring& base) const
{
    std::wstring stem = base.empty() ? GTextUtils::GetStringByKey(L"ZUZI_DATA_SET") : base;
    // The separator joins data set and object names in qualified names.
    stem = GTextUtils::ReplaceAll(stem, GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR"),
                                  GTextUtils::GetStringByKey(L"ZUZI_BLANK"));
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    std::wstring candidate = stem;
    // The number is always added to the stem, not to the last candidate, and starts at 2: with
    // "Run" and "Run 2" taken, the tries are "Run", "Run 2" and "Run 3". Each try differs and the
    // data sets are finite, so the loop ends.
    for (int counter = 2; GetDataSet(candidate); ++counter)
        candidate = stem + space + std::to_wstring(counter);
    return candidate;
}

GDataSet* GDataWorld::CreateDataSet(const std::wstring& base)
{
    auto* dataSet = new GDataSet(this);
    // Named before it joins, so that it never collides with itself.
    dataSet->SetName(MakeUniqueDataSetName(base));
    InsertObject(dataSet, 0, false);
    return dataSet;
}

GDataSet* GDataWorld::AddDataSet(GDataSet* dataSet)
{
    if (!dataSet)
        return nullptr;
    // The data set must not be a child of this world yet. It would find its own name taken and be
    // renamed, for example from "Run" to "Run 2".
    dataSet->SetName(MakeUniqueDataSetName(dataSet->GetName()));
    // CreateDataSet passes the world to the constructor; a data set built elsewhere gets its new
    // parent here.
    dataSet->SetParent(this);
    InsertObject(dataSet, 0, false);
    return dataSet;
}

// --- Data set name lists ---

std::vector<std::wstring> GDataWorld::GetExposedDataSetNames() const
{
    std::vector<std::wstring> names;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true); dataSet && dataSet->GetShowInDataBrowser())
            names.push_back(dataSet->GetName());
    return names;
}

std::vector<std::wstring> GDataWorld::GetShowableDataSetNames() const
{
    std::vector<std::wstring> names;
    // The counterpart of GetHideableDataSetNames: the same browser test, but for data sets that
    // are not visible now.
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true);
            dataSet && dataSet->GetShowInDataBrowser() && !dataSet->IsVisible())
            names.push_back(dataSet->GetName());
    return names;
}

std::vector<std::wstring> GDataWorld::GetHideableDataSetNames() const
{
    std::vector<std::wstring> names;
    int collecting = -1; // asked once, when a latest run needs it
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, true);
        if (!dataSet || !dataSet->GetShowInDataBrowser() || !dataSet->IsVisible())
            continue;
        if (dataSet->GetLatest())
        {
            // -1 means not asked yet, 0 no and 1 yes. One answer serves the whole list, so every
            // latest run in it is treated alike.
            if (collecting == -1)
                collecting = IsCollectionRunning() ? 1 : 0;
            // While data is being collected, the latest run cannot be offered for hiding.
            if (collecting == 1)
                continue;
        }
        names.push_back(dataSet->GetName());
    }
    return names;
}

std::vector<std::wstring> GDataWorld::GetDeletableDataSetNames(bool includeLast) const
{
    std::vector<std::wstring> names;
    // Set only by a latest run that is not deletable. A deletable one goes into the list like any
    // other data set.
    bool latestStays = false;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, true);
        if (!dataSet)
            continue;
        if (dataSet->IsDeletable())
            names.push_back(dataSet->GetName());
        else if (dataSet->GetLatest())
            latestStays = true;
    }
    // Without a latest run one data set always remains.
    if (!latestStays && !includeLast && names.size() == 1)
        names.clear();
    // A single deletable data set without such a latest run gives an empty list, unless
    // includeLast is set.
    return names;
}

std::vector<std::wstring> GDataWorld::GetSortableDataSetNames() const
{
    std::vector<std::wstring> names;
    int collecting = -1;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, false);
        // The null test must come first, as IsRegular takes a reference. A data set without
        // columns has nothing to sort and is left out.
        if (!dataSet || !IsRegular(*dataSet) || dataSet->GetColumnIDs(true).empty())
            continue;
        if (dataSet->GetLatest())
        {
            if (collecting == -1)
                collecting = IsCollectionRunning() ? 1 : 0;
            // As with hiding, the latest run is left out while collection is running.
            if (collecting == 1)
                continue;
        }
        names.push_back(dataSet->GetName());
    }
    return names;
}

// --- ID lists ---

std::vector<int> GDataWorld::GetShownDataSetIDs() const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, false); dataSet && IsRegular(*dataSet))
            ids.push_back(dataSet->GetID());
    return ids;
}

std::vector<int> GDataWorld::GetExposedDeepChildIDVector(bool includeFFT, bool includeHistogram) const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, true);
        // Skipping a data set also skips everything below it, so no descendant appears without its
        // data set.
        if (!dataSet || !dataSet->GetShowInDataBrowser() || (dataSet->GetFFT() && !includeFFT) ||
            (dataSet->GetHistogram() && !includeHistogram))
            continue;
        // The data set's ID comes before those of its descendants: data set 10 with children 11
        // and 12, then 20 with child 21, gives 10, 11, 12, 20, 21.
        ids.push_back(dataSet->GetID());
        for (int id : dataSet->GetDeepChildIDVector())
            ids.push_back(id);
    }
    return ids;
}

// --- Column names ---

std::vector<int> GDataWorld::GetUniqueColumnNameIDs(bool allDataSets, bool withUnits,
                                                    bool onlyDeletable) const
{
    std::vector<int> ids;
    // Labels already taken. The first column with a label stands for all later ones, so the child
    // order of the data sets decides which ID is returned.
    std::set<std::wstring> labels;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, true);
        if (!dataSet || !(allDataSets || dataSet->GetShowInDataBrowser()))
            continue;
        for (int id : dataSet->GetColumnIDs(true))
        {
            GColumn* column = dataSet->GetColumn(id);
            // The result of Assert is the test itself, so an ID without a column is passed over
            // and the loop goes on.
            if (!GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::GetUniqueColumnNameIDs", __LINE__))
                continue;
            // This must come before the label is recorded. Otherwise a column that cannot be
            // deleted would claim the label and hide a deletable column of the same name in a
            // later data set.
            if (onlyDeletable && !column->GetAllowUserDelete())
                continue;
            // insert reports true only for a new label. "Time" in s and "Time" in min are two
            // entries with units but one without.
            if (labels.insert(ColumnLabel(*column, withUnits)).second)
                ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::wstring> GDataWorld::GetUniqueColumnNames(bool allDataSets, bool withUnits,
                                                           bool onlyDeletable) const
{
    std::vector<std::wstring> names;
    // The labels are built with the same withUnits as the IDs were chosen by; a different value
    // could bring duplicates back.
    for (int id : GetUniqueColumnNameIDs(allDataSets, withUnits, onlyDeletable))
    {
        GColumn* column = GetColumn(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::GetUniqueColumnNames", __LINE__))
            names.push_back(ColumnLabel(*column, withUnits));
    }
    return names;
}

std::vector<std::wstring> GDataWorld::GetUniqueShownColumnNames(bool withUnits) const
{
    std::vector<std::wstring> names;
    std::set<std::wstring> labels;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, false);
        if (!dataSet || !IsRegular(*dataSet))
            continue;
        // Walks the direct children and lets the cast drop those that are not columns.
        for (int j = 0; j < dataSet->GetChildCount(); ++j)
            if (auto* column = dynamic_cast<GColumn*>(dataSet->GetChildPtrFromIndex(j)))
                if (std::wstring label = ColumnLabel(*column, withUnits); labels.insert(label).second)
                    names.push_back(label);
    }
    return names;
}

std::vector<std::wstring> GDataWorld::GetQualifiedColumnNames() const
{
    const std::vector<int> regular = GetShownDataSetIDs();
    // Names are qualified only when there are at least two regular data sets to tell apart. A
    // regular data set without columns counts too.
    const bool qualified = regular.size() > 1;
    std::vector<std::wstring> names;
    for (int id : regular)
        if (GDataSet* dataSet = GetDataSet(id))
            for (std::wstring& name : dataSet->GetColumnNames(qualified, false))
                names.push_back(std::move(name));
    return names;
}

// --- ID filters ---

std::list<int> GDataWorld::GetExistingDataObjectIDs(const std::list<int>& ids) const
{
    std::list<int> existing;
    // Order and duplicates are kept. An object that lives outside this world's tree counts as not
    // existing.
    for (int id : ids)
        if (GetDataObjectInWorld(id))
            existing.push_back(id);
    return existing;
}

std::vector<int> GDataWorld::GetExistingDataObjectIDs(const std::vector<int>& ids) const
{
    std::vector<int> existing;
    for (int id : ids)
        if (GetDataObjectInWorld(id))
            existing.push_back(id);
    return existing;
}

std::vector<std::pair<int, int>>
GDataWorld::GetExistingTracePairs(const std::vector<std::pair<int, int>>& pairs) const
{
    std::vector<std::pair<int, int>> existing;
    for (const auto& pair : pairs)
    {
        // The second ID of a pair is the trace's y object and must be in this world's tree; the
        // first, its x column, is looked up in the registry.
        GStdObject* y = GetDeepChildPtrFromID(pair.second);
        if (!y)
            continue;
        // A model's trace needs no x column.
        if (dynamic_cast<GColumn*>(GetObjectPtrFromID(pair.first)) || y->GetType() == 67)
            existing.push_back(pair);
    }
    return existing;
}

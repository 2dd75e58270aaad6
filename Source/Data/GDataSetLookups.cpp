// GDataSet: finding children by ID, name, match tag and role, and the
// queries over its columns.
#include "GColumn.h"
#include "GDataSet.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>
#include <limits>

// An ID that names no data object of this set gives an empty string, so the caller can't tell it
// from an object whose name is empty.
std::wstring GDataSet::GetDataObjectName(int id) const
{
    if (GQZTData* object = GetDataObject(id))
        return object->GetName();
    return std::wstring();
}

std::vector<std::wstring> GDataSet::GetColumnNames(bool qualified, bool withUnits) const
{
    std::vector<std::wstring> names;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        // Children that are not columns, such as models, are skipped: a position in the result
        // counts columns and must not be used as a child index.
        auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i));
        if (!column)
            continue;
        if (withUnits)
            names.push_back(qualified ? column->GetQualifiedNameWithUnits() : column->GetNameWithUnits());
        else
            names.push_back(qualified ? column->GetQualifiedName() : column->GetName());
    }
    return names;
}

// --- Lookups ---

GQZTData* GDataSet::GetDataObject(int id) const
{
    // The cast turns both failures into null: an ID that finds no child, and a child of another
    // type. The typed lookups below build on this, so their callers have one test to make.
    return dynamic_cast<GQZTData*>(GetChildPtrFromID(id));
}

GColumn* GDataSet::GetColumn(int id) const
{
    return dynamic_cast<GColumn*>(GetDataObject(id));
}

GFunctionModel* GDataSet::GetFunctionModel(int id) const
{
    return dynamic_cast<GFunctionModel*>(GetDataObject(id));
}

GQZTData* GDataSet::GetDataObjectByName(const std::wstring& name) const
{
    // Every equation looks up each name it holds: a walk of the children
    // each time made reading a document of many calculated columns take the
    // square of them.
    IndexNames();
    const auto named = mNameCounts.find(name);
    if (named == mNameCounts.end())
        return nullptr;
    // With a single bearer on record the answer comes straight from the index, without a walk of
    // the children.
    if (named->second.sole)
        return const_cast<GQZTData*>(named->second.sole);
    // A name borne more than once is the first bearer's.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* object = dynamic_cast<GQZTData*>(GetChildPtrFromIndex(i));
            object && object->GetName() == name)
        {
            // A count of one with no bearer noted means the walk has just found the only one. It
            // is kept, so the next lookup of this name skips the walk. With two or more nothing is
            // kept, since the first bearer depends on the order of the children.
            if (named->second.count == 1)
                named->second.sole = object;
            return object;
        }
    return nullptr;
}

GColumn* GDataSet::GetColumnByName(const std::wstring& name) const
{
    // The first bearer of the name decides. If that is a model, the answer is null even when a
    // later column has the same name.
    return dynamic_cast<GColumn*>(GetDataObjectByName(name));
}

GFunctionModel* GDataSet::GetFunctionModelByName(const std::wstring& name) const
{
    return dynamic_cast<GFunctionModel*>(GetDataObjectByName(name));
}

GColumn* GDataSet::GetColumnByNameWithUnits(const std::wstring& label) const
{
    // The name index holds bare names, so a label with units is compared child by child; of
    // several equal labels the first child wins.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i));
            column && column->GetNameWithUnits() == label)
            return column;
    return nullptr;
}

// Returns 0 when no column bears the tag. Callers below test the ID as a condition, so 0 has to
// keep meaning "none".
int GDataSet::GetColumnIDByMatchTag(const std::wstring& tag) const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i));
            column && column->GetMatchTag() == tag)
            return column->GetID();
    return 0;
}

int GDataSet::GetTimeColumnID() const
{
    // The match tag goes first because it does not depend on what the column is called; the name
    // looked up by key is only the fallback.
    if (const int id = GetColumnIDByMatchTag(L"Time"))
        return id;
    GColumn* column = GetColumnByName(GTextUtils::GetStringByKey(L"ZUZI_TIME"));
    return column ? column->GetID() : 0;
}

int GDataSet::GetWavelengthColumnID() const
{
    return GetColumnIDByMatchTag(L"Wavelength");
}

int GDataSet::GetRowIndexColumnID() const
{
    if (const int id = GetColumnIDByMatchTag(L"RowIndex"))
        return id;
    GColumn* column = GetColumnByName(GTextUtils::GetStringByKey(L"ZUZI_ROW_INDEX"));
    return column ? column->GetID() : 0;
}

// The time column wins, then the first column that answers IsEWEColumn, then the first column of
// all, and 0 without columns. With no time column and columns 12, 15 and 18, of which 15 is an EWE
// column, the answer is 15; if none is, it is 12.
int GDataSet::GetTimeOrEWEColumnID() const
{
    if (const int id = GetTimeColumnID())
        return id;
    // The children are walked once: looked up by ID one by one, a data set
    // of many columns took the square of them (every equation asks).
    int first = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i)))
        {
            if (column->IsEWEColumn())
                return column->GetID();
            if (first == 0)
                first = column->GetID();
        }
    return first;
}

// --- Column lists and queries ---

std::vector<int> GDataSet::GetColumnIDs(bool includeComputed) const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i));
            column && (includeComputed || !column->IsComputedColumn()))
            ids.push_back(column->GetID());
    return ids;
}

std::vector<int> GDataSet::GetNonUserCreatedColumnIDs() const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i));
            column && !column->GetUserCreated())
            ids.push_back(column->GetID());
    return ids;
}

int GDataSet::CountDataObjectsFromSource(int sourceID) const
{
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* object = dynamic_cast<GQZTData*>(GetChildPtrFromIndex(i));
            object && object->GetDataSourceID() == sourceID)
            ++count;
    return count;
}

bool GDataSet::IsEmpty() const
{
    // A set without children is empty, and so is one whose columns hold only cells with blank
    // text. The scan stops at the first cell that shows something.
    for (int i = 0; i < GetChildCount(); ++i)
    {
        // A model (or anything else that is not a column) is data too.
        auto* column = dynamic_cast<GColumn*>(GetChildPtrFromIndex(i));
        if (!column)
            return false;
        for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
            if (!column->GetValueString(row).empty())
                return false;
    }
    return true;
}

bool GDataSet::IsDeletable() const
{
    if (mFFT || mHistogram || mLatest || !mShowInDataBrowser)
        return false;
    // Computed columns are asked as well: a single column that refuses deletion keeps the whole
    // set.
    for (int id : GetColumnIDs(true))
        if (GColumn* column = GetColumn(id); column && !column->GetAllowUserDelete())
            return false;
    return true;
}

GColumn* GDataSet::GetLongestColumn(bool includeUserEditable) const
{
    GColumn* longest = nullptr;
    std::uint32_t longestRows = 0;
    for (int id : GetColumnIDs(true))
    {
        GColumn* column = GetColumn(id);
        if (!column || (!includeUserEditable && column->GetUserEditable()))
            continue;
        // Equal lengths go to the later column: with 5, 8 and 8 rows the third is returned. The
        // comparison also lets a column without rows be chosen, so null means that no column
        // qualified, not that all are empty.
        if (column->GetNumCells() >= longestRows)
        {
            longest = column;
            longestRows = column->GetNumCells();
        }
    }
    return longest;
}

int GDataSet::EraseTimeForColAndValue(int columnID, double value)
{
    auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
    GColumn* timeColumn = GetColumn(GetTimeColumnID());
    // Rows of the two columns are paired by index, so both must exist and have the same length;
    // otherwise nothing is changed and the count is 0.
    if (!GUtils::Assert(column != nullptr, __FILE__, "GDataSet::EraseTimeForColAndValue", __LINE__) ||
        !GUtils::Assert(timeColumn != nullptr, __FILE__, "GDataSet::EraseTimeForColAndValue", __LINE__) ||
        !GUtils::Assert(column->GetNumCells() == timeColumn->GetNumCells(), __FILE__,
                        "GDataSet::EraseTimeForColAndValue", __LINE__))
        return 0;
    int erased = 0;
    // The match is exact, without tolerance, and a NaN value matches no row. For values 1, 2, 2
    // with times 0, 0.1, 0.2, erasing 2 leaves the times 0, NaN, NaN and returns 2. Rows are
    // blanked, not removed, so the pairing holds.
    for (std::uint32_t row = 0; row < timeColumn->GetNumCells(); ++row)
        if (column->GetValueAt(row) == value)
        {
            timeColumn->SetValue(row, std::numeric_limits<double>::quiet_NaN());
            ++erased;
        }
    return erased;
}

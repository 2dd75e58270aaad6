/*
 * Keeps a snapshot of each indexed column's look and derives from it the tallies by colour and
 * style, the namesakes by key and the set of sourced columns. Rebuild starts from empty and passes
 * the columns it finds to Add; Remove and Refresh then keep the tallies in step. What leaves a
 * tally is taken from the stored snapshot, not from the live column, so it equals what went in.
 * The lookups read these containers and ask no column.
 */
#include "GColumnLookIndex.h"

#include "GColumn.h"
#include "GDataSet.h"

void GColumnLookIndex::Invalidate()
{
    mValid = false;
    mDataSets.clear();
    mEntries.clear();
    mColors.clear();
    mStyles.clear();
    mNamesakes.clear();
    mSourced.clear();
}

void GColumnLookIndex::Rebuild(const std::vector<GDataSet*>& dataSets)
{
    Invalidate();
    // Must precede the loop: Add returns at once while the index is invalid.
    mValid = true;
    for (GDataSet* dataSet : dataSets)
    {
        mDataSets.insert(dataSet);
        for (int i = 0; i < dataSet->GetChildCount(); ++i)
            if (auto* column = dynamic_cast<GColumn*>(dataSet->GetChildPtrFromIndex(i)))
                Add(column);
    }
}

bool GColumnLookIndex::IndexesDataSet(const GDataSet* dataSet) const
{
    return mValid && mDataSets.count(dataSet) != 0;
}

bool GColumnLookIndex::IndexesColumn(const GColumn* column) const
{
    return mEntries.count(column) != 0;
}

// Red, green and blue of 1, 2 and 3 give 0x100020003; channels of up to 16 bits cannot overlap.
std::uint64_t GColumnLookIndex::ColorKey(const GXColor& color)
{
    // Colours are equal when their three channels are.
    return (std::uint64_t{color.red} << 32) | (std::uint64_t{color.green} << 16) | color.blue;
}

// The length in front marks where the name ends: "ab" with units "c" gives "2:abc", "a" with "bc"
// gives "1:abc".
std::wstring GColumnLookIndex::NameKey(const std::wstring& name, const std::wstring& units)
{
    return std::to_wstring(name.size()) + L':' + name + units;
}

GColumnLookIndex::SEntry GColumnLookIndex::EntryOf(GColumn& column)
{
    // Without a source the units are the stored ones (only a sensor's column
    // takes its units from elsewhere).
    return {&column, column.GetDataSourceID() != 0, column.GetColor(), column.GetPointStyle(),
            NameKey(column.GetName(), column.GetStoredUnits())};
}

// Puts an entry in (delta 1) or takes it out (delta -1). A sourced column counts for its style but
// not for colour or namesakes.
void GColumnLookIndex::Count(const SEntry& entry, int delta)
{
    // A missing key starts at 0; a tally that falls back to 0 is erased, so unused styles don't
    // pile up.
    if ((mStyles[entry.style] += delta) == 0)
        mStyles.erase(entry.style);
    if (entry.sourced)
    {
        if (delta > 0)
            mSourced.insert(entry.column);
        else
            mSourced.erase(entry.column);
        return;
    }
    const std::uint64_t color = ColorKey(entry.color);
    if ((mColors[color] += delta) == 0)
        mColors.erase(color);
    if (delta > 0)
        mNamesakes.emplace(entry.key, entry.column);
    else
        for (auto [it, end] = mNamesakes.equal_range(entry.key); it != end; ++it)
            if (it->second == entry.column)
            {
                // Erasing by key would drop the other columns of the same name and units too. The
                // loop must stop here, as the iterator is no longer valid.
                mNamesakes.erase(it);
                break;
            }
}

void GColumnLookIndex::Add(GColumn* column)
{
    // A second Add of one column would count it twice, and one Remove would not undo that.
    if (!mValid || mEntries.count(column))
        return;
    const SEntry entry = EntryOf(*column);
    Count(entry, 1);
    mEntries.emplace(column, entry);
}

void GColumnLookIndex::Remove(const GQZTData* object)
{
    const auto it = mEntries.find(object);
    if (it == mEntries.end())
        return;
    Count(it->second, -1);
    mEntries.erase(it);
}

void GColumnLookIndex::Refresh(GColumn* column)
{
    const auto it = mEntries.find(column);
    if (it == mEntries.end())
        return;
    SEntry entry = EntryOf(*column);
    const SEntry& old = it->second;
    if (entry.sourced == old.sourced && entry.color == old.color && entry.style == old.style &&
        entry.key == old.key)
        return;
    Count(old, -1);
    Count(entry, 1);
    // Comes last: old refers to this same entry and is still needed to take the former values out.
    it->second = std::move(entry);
}

int GColumnLookIndex::CountColor(const GXColor& color) const
{
    const auto it = mColors.find(ColorKey(color));
    return it == mColors.end() ? 0 : it->second;
}

int GColumnLookIndex::CountStyle(int style) const
{
    const auto it = mStyles.find(style);
    return it == mStyles.end() ? 0 : it->second;
}

bool GColumnLookIndex::GetIndexedColor(const GColumn* column, GXColor& color) const
{
    const auto it = mEntries.find(column);
    if (it == mEntries.end() || it->second.sourced)
        return false;
    color = it->second.color;
    return true;
}

bool GColumnLookIndex::GetIndexedStyle(const GColumn* column, int& style) const
{
    const auto it = mEntries.find(column);
    if (it == mEntries.end())
        return false;
    style = it->second.style;
    return true;
}

std::vector<GColumn*> GColumnLookIndex::GetPlainNamesakes(const std::wstring& name,
                                                          const std::wstring& units) const
{
    std::vector<GColumn*> columns;
    for (auto [it, end] = mNamesakes.equal_range(NameKey(name, units)); it != end; ++it)
        columns.push_back(it->second);
    return columns;
}

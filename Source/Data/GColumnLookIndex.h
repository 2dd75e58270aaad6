// What a new column's colour and point-protector style depend on, kept for
// every column of the data world: how many columns use each colour and each
// style, and which columns share a name and units. Without it each new column
// would look at every other column, and a file of thousands of columns would
// import in quadratic time.
//
// Columns with a data source (calculated, sensor and other computed columns)
// are only listed: what they contribute depends on their source and is read
// from them when asked. The columns report every change of what is kept
// here; the data world drops the whole index when its data sets change, and
// it is built again when next asked.
#pragma once

#include "GXColor.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GColumn;
class GDataSet;
class GQZTData;

class GColumnLookIndex
{
public:
    bool IsValid() const { return mValid; }
    void Invalidate();
    // Indexes the data sets' columns.
    void Rebuild(const std::vector<GDataSet*>& dataSets);
    bool IndexesDataSet(const GDataSet* dataSet) const;
    bool IndexesColumn(const GColumn* column) const;

    // A column joined or left an indexed data set, or changed what is kept.
    // Nothing happens while the index is invalid.
    void Add(GColumn* column);
    // Also from a column's destructor: the object is not looked at.
    void Remove(const GQZTData* object);
    void Refresh(GColumn* column);

    // Columns without a data source whose colour equals the colour.
    int CountColor(const GXColor& color) const;
    // Columns (all kinds) of the style.
    int CountStyle(int style) const;
    // The column's colour and style as indexed (false when it is not indexed
    // or, for the colour, has a data source).
    bool GetIndexedColor(const GColumn* column, GXColor& color) const;
    bool GetIndexedStyle(const GColumn* column, int& style) const;
    // Columns without a data source of that name and units, in no order.
    std::vector<GColumn*> GetPlainNamesakes(const std::wstring& name, const std::wstring& units) const;
    // Columns with a data source, in no order.
    const std::unordered_set<GColumn*>& GetSourcedColumns() const { return mSourced; }

private:
    struct SEntry
    {
        GColumn* column;
        bool sourced;
        GXColor color;
        int style;
        std::wstring key;
    };

    static std::uint64_t ColorKey(const GXColor& color);
    static std::wstring NameKey(const std::wstring& name, const std::wstring& units);
    static SEntry EntryOf(GColumn& column);
    void Count(const SEntry& entry, int delta);

    bool mValid = false;
    std::unordered_set<const GDataSet*> mDataSets;
    // By the column as a data object, which its destructor still is.
    std::unordered_map<const GQZTData*, SEntry> mEntries;
    std::unordered_map<std::uint64_t, int> mColors;
    std::unordered_map<int, int> mStyles;
    std::unordered_multimap<std::wstring, GColumn*> mNamesakes;
    std::unordered_set<GColumn*> mSourced;
};

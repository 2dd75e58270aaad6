// The one data world (object 6): owns the data sets and finds data objects
// by ID and by name.
#pragma once

#include "GStdObject.h"

#include <string>
#include <vector>

class GColumn;

class GDataWorld : public GStdObject
{
public:
    explicit GDataWorld(GStdObject* parent);
    ~GDataWorld() override;

    const char* GetClassName() const override { return "GDataWorld"; }

    // The column with that ID, null when there is none.
    GColumn* GetColumn(int id);
    // The column of a qualified name (data set, separator, column name).
    GColumn* GetColumnByFullName(const std::wstring& qualifiedName);
    // Every column of every data set, data sets in child order.
    std::vector<int> GetColumnIDs();
    // Every column below the world, depth first.
    std::vector<int> GetAllColumnIDs();
};

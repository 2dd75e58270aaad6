// A data source whose output columns are computed from input columns
// (calculated columns, the bulk, FFT and histogram sources).
#pragma once

#include "GDataSource.h"

#include <vector>

class GColumn;

class GDataFilterSource : public GDataSource
{
public:
    GDataFilterSource(int type, GStdObject* parent);
    ~GDataFilterSource() override;

    const char* GetClassName() const override { return "GDataFilterSource"; }

    virtual void GetInputIDs(std::vector<int>& ids) = 0;
    virtual void GetOutputIDs(std::vector<int>& ids) = 0;
    // Recomputes the outputs; with a column, only what depends on it.
    virtual void FilterData(GColumn* changedColumn) = 0;
    virtual void DependentObjectDeleted(int id) = 0;
};

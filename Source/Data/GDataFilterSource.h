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
    // New rows arrived in an input (data: the SColumnRowRange of message 95);
    // here everything is recomputed.
    virtual void Update(void* data);
    virtual void DependentObjectDeleted(int id) = 0;
    // Makes the source ready to compute; nothing here.
    virtual void EnsureParsed();

    // Appends each input that names a live column and is not listed yet, in
    // input order. With alsoTheirSources, after each live input the inputs of
    // that column's own filter source follow (one level only).
    void GetInputColumnIDs(std::vector<int>& ids, bool alsoTheirSources);
    // False when an input is among the visited IDs, or when following the
    // inputs' filter sources leads back to a source already visited (this
    // one included).
    bool HasNoCircularInputs(std::vector<int> visitedIDs);

    // 54, 92, 94, 141, 489, 504 recompute everything; 95 Update; 505 and 506
    // fill the vector with the input or output IDs (-1 without one); 553
    // DependentObjectDeleted with the ID. Others go to the data source.
    int Message(int message, void* data) override;
    void DebugTrace() override;
};

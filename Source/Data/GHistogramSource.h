// The source of a histogram graph (type code 27): for each input column, a
// column of bin centres and a column of counts in a histogram data set,
// recomputed with the graph's bin size and division.
#pragma once

#include "GBulkSource.h"

class GHistogramSource : public GBulkSource
{
public:
    explicit GHistogramSource(GStdObject* parent);
    ~GHistogramSource() override;

    const char* GetClassName() const override { return "GHistogramSource"; }

    // The histogram graph's bin size and division; NaN without one.
    double GetBinSize() const;
    double GetBinDivide() const;

    // Recomputes every input, or the column's.
    void FilterData(GColumn* changedColumn) override;
    // Drops the deleted column as an input, with its outputs.
    void DependentObjectDeleted(int id) override;
    // A column that is an input already is passed over.
    void NewInputs(const std::vector<int>& newInputIDs, GDataSet* outputDataSet,
                   std::vector<int>& acceptedInputIDs, std::vector<int>& createdOutputIDs) override;
    GDataSet* MakeOutputDataSet() override;
    // The bin-centre and count columns of each input.
    std::vector<int> GetOutputIDsForInputs(const std::vector<int>& inputIDs) override;

    // 500 adds the columns of the ID vector as inputs; others go to the bulk
    // source.
    int Message(int message, void* data) override;
    void DebugTrace() override;

    // The HistogramSource block around the bulk part.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Lists that do not pair up are cut to the inputs that have their outputs.
    void ReadFromFile(GFileIO& reader) override;

protected:
    void KeepPairedLists() override;

private:
    class GUIGraphHistogram* GetHistogramGraph() const;
    bool ListsPairUp(const char* function) const;
};

// The source of an FFT graph (type code 28): for each (x, y) pair of input
// columns, a frequency column and an amplitude column in an FFT data set,
// recomputed from the pair's rows with the graph's region, trend removal and
// window.
#pragma once

#include "GBulkSource.h"
#include "GFourierWorkspace.h"

class GFFTSource : public GBulkSource
{
public:
    explicit GFFTSource(GStdObject* parent);
    ~GFFTSource() override;

    const char* GetClassName() const override { return "GFFTSource"; }

    // Recomputes every pair, or those of which the column is the x or the y.
    void FilterData(GColumn* changedColumn) override;
    // Drops every pair that uses the deleted column, with its outputs.
    void DependentObjectDeleted(int id) override;
    // Inputs come as x, y, x, y, ...; a pair present already is passed over.
    void NewInputs(const std::vector<int>& newInputIDs, GDataSet* outputDataSet,
                   std::vector<int>& acceptedInputIDs, std::vector<int>& createdOutputIDs) override;
    GDataSet* MakeOutputDataSet() override;
    // The frequency and amplitude columns of each pair that uses an input.
    std::vector<int> GetOutputIDsForInputs(const std::vector<int>& inputIDs) override;
    void DebugTrace() override;

    // The FFTSource block around the bulk part.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Lists that do not pair up are cut to the pairs they hold.
    void ReadFromFile(GFileIO& reader) override;

    // The working memory of the spectra, kept from one recomputation to the
    // next and freed with the source.
    const GFourierWorkspace& GetFourierWorkspace() const { return mFourierWorkspace; }

protected:
    void KeepPairedLists() override;

private:
    bool ListsPairUp(const char* function) const;

    GFourierWorkspace mFourierWorkspace;
};

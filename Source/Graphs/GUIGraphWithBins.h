// The common base of the histogram and FFT graphs: a graph that draws bars of
// the output columns of its own bulk source.
#pragma once

#include "GUIGraph2D.h"

class GUIGraphWithBins : public GUIGraph2D
{
public:
    GUIGraphWithBins(int type, GStdObject* parent);
    ~GUIGraphWithBins() override;

    const char* GetClassName() const override { return "GUIGraphWithBins"; }
    // Bars of a computed source take no drawn predictions.
    bool CanDrawPrediction() const override { return false; }

    // The object ID of the graph's bulk source; 0 until it exists.
    int GetDataSourceID() const { return mDataSourceID; }
    void SetDataSourceID(int id) { mDataSourceID = id; }
    // The output data set of the bulk source (asked with message 513); 0
    // when there is none.
    int GetDataSetID() const;
    // The width of a bin, and a value through which a bin edge passes.
    virtual double GetBinSize() { return mBinSize; }
    virtual double GetBinDivide() { return mBinDivide; }

protected:
    int mDataSourceID = 0;
    double mBinSize = 1.0;
    double mBinDivide = 0.5;
};

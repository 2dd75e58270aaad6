// The FFT graph (page-object type 72): bars of the frequency and amplitude
// columns of its FFT source, with the settings that source reads.
#pragma once

#include "GUIGraphWithBins.h"

class GUIGraphFFT : public GUIGraphWithBins
{
public:
    explicit GUIGraphFFT(GStdObject* parent);
    ~GUIGraphFFT() override;

    const char* GetClassName() const override { return "GUIGraphFFT"; }

    // Its PageGraphFFT element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // Only the input rows whose base values lie between the region's ends
    // are transformed while the region is on.
    bool GetSelectedRegion() const { return mSelectedRegion; }
    double GetSelectedRegionFrom() const { return mSelectedRegionFrom; }
    double GetSelectedRegionTo() const { return mSelectedRegionTo; }
    // The source removes the trend from the data, and windows it.
    bool GetHighPassFilter() const { return mHighPassFilter; }
    bool GetWindow() const { return mWindow; }

protected:
    bool mSelectedRegion = false;
    double mSelectedRegionFrom = 0;
    double mSelectedRegionTo = 0;
    bool mHighPassFilter = true;
    bool mWindow = true;
};

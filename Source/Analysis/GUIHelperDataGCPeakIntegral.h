// The peak-integral box (page-object type 86) of a gas-chromatograph peak.
#pragma once

#include "GUIHelperDataIntegral.h"

#include <limits>

class GUIHelperDataGCPeakIntegral : public GUIHelperDataIntegral
{
public:
    explicit GUIHelperDataGCPeakIntegral(GStdObject* parent);
    ~GUIHelperDataGCPeakIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataGCPeakIntegral"; }

    // Its PageHelperDataGCPeakIntegral element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // The column whose peak the box integrates.
    int GetIntegratedColumnID() const { return mIntegratedColumnID; }
    void SetIntegratedColumnID(int columnID) { mIntegratedColumnID = columnID; }

    // The first and last peaks of the group this peak was split into; the
    // peak itself when it stands alone. The graph draws a separator on each
    // side that has a neighbour in the group.
    GUIHelperDataGCPeakIntegral* GetLeftmostPeak() const { return mLeftmostPeak; }
    GUIHelperDataGCPeakIntegral* GetRightmostPeak() const { return mRightmostPeak; }
    void SetLeftmostPeak(GUIHelperDataGCPeakIntegral* peak) { mLeftmostPeak = peak ? peak : this; }
    void SetRightmostPeak(GUIHelperDataGCPeakIntegral* peak) { mRightmostPeak = peak ? peak : this; }
    // The x of the peak dialog's marker line, in data units; NaN: no marker.
    double GetMarkerX() const { return mMarkerX; }
    void SetMarkerX(double x) { mMarkerX = x; }

private:
    int mIntegratedColumnID = 0;
    GUIHelperDataGCPeakIntegral* mLeftmostPeak = this;
    GUIHelperDataGCPeakIntegral* mRightmostPeak = this;
    double mMarkerX = std::numeric_limits<double>::quiet_NaN();
};

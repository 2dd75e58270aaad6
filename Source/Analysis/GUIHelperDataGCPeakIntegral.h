// The peak-integral box (page-object type 86) of a gas-chromatograph peak.
//
// An integral box whose area is measured above a straight baseline, shared
// by the peaks of one group, and whose box is a small locked label with the
// peak number, centred above the peak.
#pragma once

#include "GRealPoint.h"
#include "GUIHelperDataIntegral.h"

#include <cstdint>
#include <limits>
#include <string>

class GUIHelperDataGCPeakIntegral : public GUIHelperDataIntegral
{
public:
    // Locked, alone in its group, not placed by the user.
    explicit GUIHelperDataGCPeakIntegral(GStdObject* parent);
    ~GUIHelperDataGCPeakIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataGCPeakIntegral"; }

    // --- Document object ---
    // Its PageHelperDataGCPeakIntegral element: the data-bound box's common
    // elements, then name, number, group, baseline (for other readers) and
    // the user-positioned flag; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Read without broadcasting; the baseline is never read back and a
    // stored Locked element cannot unlock the box.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // As the integral box; 557 also renumbers the stored group IDs.
    int Message(int message, void* data) override;

    // --- Helper ---
    // The peak number, centred at size 16.
    void XDrawContent(GXDrawingContext* context) override;
    bool CanMinimize() const override { return false; }
    // The integral box's calculation; the number is the only line.
    void UpdateCalculation() override;
    // Just inside the top of the plot area, above the middle of the shading.
    void CenterAndConstrainBounds() override;
    // The highest point of the peak, when it lies within the axes.
    bool GetEndPointForHelperLine(GRealPoint& point) override;
    // The area above the group's baseline (total minus the absolute area
    // under the baseline); the shading is closed against the baseline.
    double CalculateIntegral() override;

    // --- Page element ---
    // A label moved by the user stays where it was put.
    void XBoundsChangedByMouse(const GRealRect& oldBounds, const GRealRect& newBounds) override;
    // 0.25 by 0.2 inch.
    void GetMinimumSize(double& width, double& height) const override;
    // Always 0.5 by 0.2 inch.
    void XComputeNewExtents(GXDrawingContext* context, double& width, double& height) override;
    // At the offset from the graph, then re-centred unless user positioned.
    void SetXBoundsForSubordinate(GXDrawingContext* context) override;

    // --- The peak ---
    std::uint16_t GetPeakNumber() const { return mPeakNumber; }
    void SetPeakNumber(std::uint16_t number) { mPeakNumber = number; }
    std::wstring GetCompoundName() const { return mCompoundName; }
    void SetCompoundName(const std::wstring& name) { mCompoundName = name; }
    // The group's baseline: the line from the first point of the leftmost
    // peak's range to the last point of the rightmost's; 0 and 0 when either
    // range has no point, NaN when both ends share one x.
    double GetBaselineSlope() const;
    double GetBaselineIntercept() const;
    // The first of the highest points of the range; (0, 0) when no y is
    // above 0. Its x is the retention time.
    GRealPoint GetPeakMaximum() const;
    // The precision of the trace column (the area) and of the base column
    // (the retention time); -1 when the column is gone.
    int GetAreaPrecision() const;
    int GetRetentionTimePrecision() const;

    // The first and last peaks of the group this peak was split into; the
    // peak itself when it stands alone, or when a peak it named is gone.
    // The graph draws a separator on each side that has a neighbour.
    GUIHelperDataGCPeakIntegral* GetLeftmostPeak() const;
    GUIHelperDataGCPeakIntegral* GetRightmostPeak() const;
    void SetLeftmostPeak(GUIHelperDataGCPeakIntegral* peak);
    void SetRightmostPeak(GUIHelperDataGCPeakIntegral* peak);
    // The group's IDs as a document gave them, until the graph resolves them
    // into the references above; -1: none.
    int GetStoredLeftmostID() const { return mStoredLeftmostID; }
    int GetStoredRightmostID() const { return mStoredRightmostID; }
    // The x of the peak dialog's marker line, in data units; NaN: no marker.
    double GetMarkerX() const { return mMarkerX; }
    void SetMarkerX(double x) { mMarkerX = x; }
    bool IsUserPositioned() const { return mUserPositioned; }

protected:
    // The group's references follow a renumbering too.
    void RemapReferencedID(int oldID, int newID) override;

private:
    // A reference held with its object's ID: a peak deleted since is not
    // followed (the group then ends at this peak).
    struct SPeakReference
    {
        GUIHelperDataGCPeakIntegral* peak = nullptr;
        int id = 0;
    };
    GUIHelperDataGCPeakIntegral* Resolve(const SPeakReference& reference) const;
    void Baseline(double& slope, double& intercept) const;

    std::uint16_t mPeakNumber = 0;
    std::wstring mCompoundName;
    int mStoredLeftmostID = -1;
    int mStoredRightmostID = -1;
    SPeakReference mLeftmostPeak;
    SPeakReference mRightmostPeak;
    double mMarkerX = std::numeric_limits<double>::quiet_NaN();
    bool mUserPositioned = false;
};

// The integral box (page-object type 85): the area under a trace over a range.
#pragma once

#include "GRealPoint.h"
#include "GUIHelperData.h"
#include "SGUIHelperDataDlgOptions.h"

#include <string>
#include <vector>

class GUIHelperDataIntegral : public GUIHelperData
{
public:
    // Takes the default options.
    explicit GUIHelperDataIntegral(GStdObject* parent);
    ~GUIHelperDataIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataIntegral"; }

    // Its PageHelperDataIntegral element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The common elements, read without broadcasting.
    bool ProcessTag(GFileIO& reader, int tag) override;
    void DebugTrace() override;
    // Takes the font, colour, precision, visibility and range mode of the
    // given integral box.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // The title naming the trace and the integral with the columns' units.
    void UpdateCalculation() override;
    // Over the middle of the shaded area.
    void CenterAndConstrainBounds() override;
    // The text of ZUZI_RMB_HELPER_INTEGRAL.
    std::wstring GetContextualMenuKey() const override;

    // Every apply flag set, the default font at the helper size, colour 46,
    // 4 significant figures, visible, over the box's range.
    static SGUIHelperDataDlgOptions GetDefaultDlgOptions();
    SGUIHelperDataDlgOptions GetDlgOptions() const;
    void SetDlgOptions(const SGUIHelperDataDlgOptions& options);

    // The trace's valid points over the range (the range ends interpolated
    // in), or over all its data with the entire range; empty without a
    // two-dimensional owner graph or its columns.
    std::vector<GRealPoint> GetPointsInRange() const;
    // The trapezoid sum over the points in row order (x falling counts
    // negative); rebuilds the shading polygon.
    virtual double CalculateIntegral();
    // CalculateIntegral under the box's precision.
    std::wstring GetIntegralString();

    // The area's outline in data values, closed against y = 0 (or the
    // baseline of a peak), which the graph fills; empty until the box has
    // integrated at least two points.
    std::vector<GRealPoint> GetShadingPolygon() const { return mShadingPolygon; }
    // The graph fills the area with the box's background colour in place of
    // the trace's (the peak dialog's way of showing the chosen peak).
    bool GetFillWithBackgroundColor() const { return mFillWithBackgroundColor; }
    void SetFillWithBackgroundColor(bool fill) { mFillWithBackgroundColor = fill; }

protected:
    // For the kinds derived from it.
    GUIHelperDataIntegral(int type, GStdObject* parent);

    std::vector<GRealPoint> mShadingPolygon;

private:
    bool mFillWithBackgroundColor = false;
};

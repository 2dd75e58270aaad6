// The integral box (page-object type 85): the area under a trace over a range.
#pragma once

#include "GRealPoint.h"
#include "GUIHelperData.h"

#include <vector>

class GUIHelperDataIntegral : public GUIHelperData
{
public:
    explicit GUIHelperDataIntegral(GStdObject* parent);
    ~GUIHelperDataIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataIntegral"; }

    // Its PageHelperDataIntegral element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The box's own calculation comes with its kind; until then the lines
    // stay as they are.
    void UpdateCalculation() override;
    // The area's outline in data values, closed against y = 0 (or the
    // baseline of a peak), which the graph fills; empty until the box has
    // integrated its range.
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

// The base of every graph on a page.
#pragma once

#include "GUIObject.h"

#include <utility>

class GUIGraph : public GUIObject
{
public:
    GUIGraph(int type, GStdObject* parent);
    ~GUIGraph() override;

    const char* GetClassName() const override { return "GUIGraph"; }

    // --- Analysis tools the graph shows ---
    bool IsExamineShown() const { return mExamineShown; }
    void SetExamineShown(bool shown) { mExamineShown = shown; }
    bool IsLegendShown() const { return mLegendShown; }
    void SetLegendShown(bool shown) { mLegendShown = shown; }
    bool IsTangentShown() const { return mTangentShown; }
    void SetTangentShown(bool shown) { mTangentShown = shown; }
    bool IsInterpolationShown() const { return mInterpolationShown; }
    void SetInterpolationShown(bool shown) { mInterpolationShown = shown; }
    // Whether a shown tangent counts for the tangent toggle: cartesian
    // graphs only.
    virtual bool CountsAsCartesian() const { return false; }

    // The data range (low, high) widened outwards to the minor ticks at or
    // beyond its ends; a linear range from exactly 0 (logarithmic: 1) keeps
    // that end. Ends without ticks come back as given.
    static std::pair<double, double> ComputeAutoscaleRange(double low, double high, bool logarithmic);

protected:
    bool mExamineShown = false;
    bool mLegendShown = false;
    bool mTangentShown = false;
    bool mInterpolationShown = false;
};

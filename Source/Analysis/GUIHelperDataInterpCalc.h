// The interpolation calculator (page-object type 87) of a graph.
#pragma once

#include "GUIHelperData.h"

#include <limits>

class GUIHelperDataInterpCalc : public GUIHelperData
{
public:
    explicit GUIHelperDataInterpCalc(GStdObject* parent);
    ~GUIHelperDataInterpCalc() override;

    const char* GetClassName() const override { return "GUIHelperDataInterpCalc"; }

    // Its PageHelperDataInterpCalc element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The box's own calculation comes with its kind; until then the lines
    // stay as they are.
    void UpdateCalculation() override;

    // The curve-fit box whose model the calculator follows; 0 for none.
    int GetCurveFitHelperID() const { return mCurveFitHelperID; }
    // Follows the curve-fit box: the box's changes and deletion reach this
    // one.
    void SetCurveFitHelperID(int id);
    // The y given to the model (the x is solved for); NaN for none.
    double GetYValue() const { return mYValue; }
    void SetYValue(double value) { mYValue = value; }

private:
    double mYValue = std::numeric_limits<double>::quiet_NaN();
    int mCurveFitHelperID = 0;
};

// The interpolation calculator (page-object type 87) of a graph: the y of a
// curve-fit box's model at a given x, or the x at which it reaches a given y.
#pragma once

#include "GUIHelperData.h"
#include "SGUIHelperDlgOptions.h"

#include <limits>
#include <string>

class GUIGraph2D;

// The options the calculator's dialog exchanges with it: the appearance part,
// then what it follows and asks. Graph and range are filled for the dialog
// and not applied back.
struct SGUIHelperDataInterpCalcDlgOptions : SGUIHelperDlgOptions
{
    int graphID = 0;
    int curveFitHelperID = 0;
    double yValue = std::numeric_limits<double>::quiet_NaN();
    double xValue = std::numeric_limits<double>::quiet_NaN();
    bool solveForX = true;
    double rangeMin = std::numeric_limits<double>::quiet_NaN();
    double rangeMax = std::numeric_limits<double>::quiet_NaN();
};

class GUIHelperDataInterpCalc : public GUIHelperData
{
public:
    // Takes the default options; solves for x from no value yet.
    explicit GUIHelperDataInterpCalc(GStdObject* parent);
    ~GUIHelperDataInterpCalc() override;

    const char* GetClassName() const override { return "GUIHelperDataInterpCalc"; }

    // Its PageHelperDataInterpCalc element: the common elements, then the y
    // value, the x value and the followed box; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The values and the followed box, read without broadcasting.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The followed box's changes and the axis ranges recalculate; its
    // deletion deletes this box through the queue.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Follows the given calculator's box with its values and mode.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // Title, fit name, then the y line and the x line, the asked one
    // computed.
    void UpdateCalculation() override;
    // Over the middle of the graph's selection, else of its axis ranges.
    void CenterAndConstrainBounds() override;
    // The point of the model at the x value, when inside the axis ranges.
    bool GetEndPointForHelperLine(GRealPoint& point) override;
    // The text of ZUZI_RMB_HELPER_INTERPCALC.
    std::wstring GetContextualMenuKey() const override;

    static SGUIHelperDataInterpCalcDlgOptions GetDefaultDlgOptions();
    SGUIHelperDataInterpCalcDlgOptions GetDlgOptions() const;
    // Takes the font, colour, followed box, values and mode; the followed
    // box's trace becomes this box's. The caller recalculates.
    void SetSGUIHelperDataInterpCalcDlgOptions(const SGUIHelperDataInterpCalcDlgOptions& options);

    // The first x from rangeMinimum upwards at which the fit's model reaches
    // y, linear within one of 2000 steps (up to one step past rangeMaximum);
    // NaN when there is none. With text, fills its placeholders with the
    // base column's name, the x and the units (the bad-value text for NaN;
    // emptied when the question cannot be asked).
    static double CalculateXFromYFunctionModel(std::wstring* text, int traceColumnID, int curveFitHelperID,
                                               GUIGraph2D* graph, double y, double rangeMinimum,
                                               double rangeMaximum);
    // The fit's model at x when x lies in the range; NaN otherwise. With
    // text, as above with the trace column.
    static double CalculateYFromXFunctionModel(std::wstring* text, int traceColumnID, int curveFitHelperID,
                                               GUIGraph2D* graph, double x, double rangeMinimum,
                                               double rangeMaximum);
    double CalculateXFromY(std::wstring* text);
    double CalculateYFromX(std::wstring* text);

    // The curve-fit box whose model the calculator follows; 0 for none.
    int GetCurveFitHelperID() const { return mCurveFitHelperID; }
    // Follows the curve-fit box: the box's changes and deletion reach this
    // one.
    void SetCurveFitHelperID(int id);
    // The y given to the model (the x is solved for); NaN for none.
    double GetYValue() const { return mYValue; }
    void SetYValue(double value) { mYValue = value; }
    // The x given to the model, or the last x solved for.
    double GetXValue() const { return mXValue; }
    void SetXValue(double value) { mXValue = value; }
    bool IsSolveForX() const { return mSolveForX; }
    void SetSolveForX(bool solveForX) { mSolveForX = solveForX; }

private:
    double mYValue = std::numeric_limits<double>::quiet_NaN();
    double mXValue = std::numeric_limits<double>::quiet_NaN();
    bool mSolveForX = true;
    int mCurveFitHelperID = 0;
};

/*
 * Reads a fitted curve in either direction, searching for x from a given y or evaluating y at a
 * given x, and shows the pair as text. The box holds no model; it keeps the ID of a curve-fit
 * helper, fetches the model for each calculation and registers with the helper for broadcasts.
 * Message turns a change into UpdateCalculation and deletes the box along with its fit. When x is
 * the unknown, UpdateCalculation stores it in mXValue, which GetEndPointForHelperLine uses, so the
 * helper line depends on the latest calculation.
 */
#include "GUIHelperDataInterpCalc.h"

#include "GAxis.h"
#include "GColumn.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataCurveFit.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The x-from-y search's steps over the range.
constexpr int kSearchSteps = 2000;

GColumn* Column(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Null for ID 0 and for an object that is not a curve fit, so callers must test the result. It is
// looked up anew for each use, which keeps the box from holding a pointer to a model that has
// gone.
GFunctionModel* ModelOf(int curveFitHelperID)
{
    auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GStdObject::GetObjectPtrFromID(curveFitHelperID));
    return curveFitHelperID != 0 && fit ? fit->GetFunctionModel() : nullptr;
}

// The template's placeholders: the column's name, the value in its own
// format, and its units (none for a time-of-day column unless asked).
std::wstring FillColumnText(std::wstring text, GColumn* column, double value, bool unitsEvenForTimeOfDay)
{
    text = GTextUtils::ReplaceAll(text, Text(L"ZUZI_INTERPCALC_COLUMN_NAME_SUB"), column->GetQualifiedDisplayName());
    text = GTextUtils::ReplaceAll(text, Text(L"ZUZI_INTERPCALC_COLUMN_VALUE_SUB"),
                                  GAxis::FormatNumber(value, column->GetNumberFormat()));
    // Empty units still go through the replacement below, so the placeholder disappears from the
    // text.
    const std::wstring units = unitsEvenForTimeOfDay || !column->IsTimeOfDay() ? column->GetUnits() : std::wstring();
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_INTERPCALC_COLUMN_UNITS_SUB"), units);
}
} // namespace

GUIHelperDataInterpCalc::GUIHelperDataInterpCalc(GStdObject* parent) : GUIHelperData(87, parent)
{
    // Must come first, because it also assigns the values, the direction and the fit ID; the lines
    // below then set the starting state of no values, no fit and x as the unknown.
    SetSGUIHelperDataInterpCalcDlgOptions(GetDefaultDlgOptions());
    mYValue = kNaN;
    mXValue = kNaN;
    mSolveForX = true;
    mCurveFitHelperID = 0;
}

GUIHelperDataInterpCalc::~GUIHelperDataInterpCalc()
{
    DeactivateLocalEditIfActive(true);
}

// --- Options ---

SGUIHelperDataInterpCalcDlgOptions GUIHelperDataInterpCalc::GetDefaultDlgOptions()
{
    SGUIHelperDataInterpCalcDlgOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontName = font.GetFontName();
    options.textSize = GetHelperTextSize(font.size);
    options.textColor = GXColor::GetStandardColor(46);
    return options;
}

SGUIHelperDataInterpCalcDlgOptions GUIHelperDataInterpCalc::GetDlgOptions() const
{
    SGUIHelperDataInterpCalcDlgOptions options;
    GetAppearanceOptions(options);
    options.graphID = GetSubordinateToID();
    options.curveFitHelperID = mCurveFitHelperID;
    options.yValue = mYValue;
    options.xValue = mXValue;
    options.solveForX = mSolveForX;
    options.rangeMin = mRangeMin;
    options.rangeMax = mRangeMax;
    return options;
}

void GUIHelperDataInterpCalc::SetSGUIHelperDataInterpCalcDlgOptions(const SGUIHelperDataInterpCalcDlgOptions& options)
{
    // Broadcasts stay off until all options are in place. A return added between here and
    // ResumeBroadcastsAndNotify would leave them off.
    SuspendBroadcasts();
    ApplyAppearanceOptions(options);
    SetCurveFitHelperID(options.curveFitHelperID);
    mYValue = options.yValue;
    mXValue = options.xValue;
    mSolveForX = options.solveForX;
    // The trace column follows the fit, so that the name, format and units shown belong to the
    // data the model was fitted to. Without a fit the column stays as it was.
    if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GetObjectPtrFromID(options.curveFitHelperID));
        fit && options.curveFitHelperID != 0)
    {
        if (GUtils::Assert(Column(fit->GetTraceColumnID()) != nullptr, __FILE__,
                           "GUIHelperDataInterpCalc::SetSGUIHelperDataInterpCalcDlgOptions", __LINE__))
            mTraceColumnID = fit->GetTraceColumnID();
    }
    ResumeBroadcastsAndNotify();
}

void GUIHelperDataInterpCalc::SetCurveFitHelperID(int id)
{
    // The ID is kept even if no fit is found for it; the box is registered as a broadcast target
    // only when one is.
    mCurveFitHelperID = id;
    if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GetObjectPtrFromID(id)); fit && id != 0)
        fit->AddBroadcastTarget(GetID());
}

void GUIHelperDataInterpCalc::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* box = dynamic_cast<GUIHelperDataInterpCalc*>(newest);
    if (!GUtils::Assert(box != nullptr, __FILE__, "GUIHelperDataInterpCalc::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // Takes the fit, both values and the direction along with the look, so the box repeats the
    // same calculation and follows the same fit.
    SetSGUIHelperDataInterpCalcDlgOptions(box->GetDlgOptions());
}

// --- The calculations ---

double GUIHelperDataInterpCalc::CalculateXFromYFunctionModel(std::wstring* text, int traceColumnID,
                                                             int curveFitHelperID, GUIGraph2D* graph, double y,
                                                             double rangeMinimum, double rangeMaximum)
{
    // The text is optional and works both ways: it comes in as the template and goes out filled.
    // It is cleared when the model, the graph or a finite y is missing, and replaced by the
    // bad-value text when no x is found.
    GFunctionModel* model = ModelOf(curveFitHelperID);
    if (!model || !graph || !std::isfinite(y))
    {
        if (text)
            text->clear();
        return kNaN;
    }
    double result = kNaN;
    double previous = model->CalculateValue(rangeMinimum);
    // Settles an exact hit at the start of the range, and is the only way a range of zero width
    // can give a result, since the search needs a minimum below the maximum. A reversed range
    // gives NaN.
    if (y == previous && std::isfinite(rangeMinimum) && rangeMinimum <= rangeMaximum)
        result = rangeMinimum;
    else if (std::isfinite(rangeMinimum) && std::isfinite(rangeMaximum) && rangeMinimum < rangeMaximum)
    {
        // Counting the steps ends the search even where adding a step to x
        // would leave it unchanged.
        const double step = (rangeMaximum - rangeMinimum) / kSearchSteps;
        // Walks up from the minimum and stops at the first crossing: x squared over -3 to 3 with y
        // = 4 gives about -2, not 2. The extra pass covers the maximum even if rounding puts step
        // 2000 just short of it.
        for (int i = 1; i <= kSearchSteps + 1; ++i)
        {
            const double x = rangeMinimum + i * step;
            const double value = model->CalculateValue(x);
            // A crossing lies between two values of the model; an undefined
            // or infinite value (a pole, the edge of the model's domain) is
            // stepped over.
            if (std::isfinite(previous) && std::isfinite(value) && GUtils::IsBetween(previous, y, value))
            {
                // Interpolates along a straight line between the two samples. For a model of 2x
                // over 0 to 20 and y = 3.01, the step is 0.01 and the samples 3.00 at x = 1.50 and
                // 3.02 at x = 1.51 enclose y, giving 1.50 + 0.01 * 0.01 / 0.02 = 1.505. Equal
                // samples would divide by zero, so x itself is taken.
                result = value != previous ? x - step + step * (y - previous) / (value - previous) : x;
                break;
            }
            // Kept even when it is not finite, so that the interval after an undefined value is
            // passed over as well as the one before it.
            previous = value;
        }
    }
    if (!text)
        return result;
    if (!std::isfinite(result))
    {
        *text = Text(L"ZUZI_INTERPCALC_BAD_VALUE");
        return result;
    }
    // The answer is an x, so it takes the base column's name, format and units. If that column is
    // gone, the number is still returned and the template stays unfilled.
    GColumn* base = Column(graph->GetBaseColumnOfTrace(traceColumnID));
    if (!GUtils::Assert(base != nullptr, __FILE__, "GUIHelperDataInterpCalc::CalculateXFromYFunctionModel",
                        __LINE__))
        return result;
    *text = FillColumnText(*text, base, result, false);
    return result;
}

// Needs one evaluation and no search; the text is handled as in CalculateXFromYFunctionModel. An x
// outside the range counts as undefined even where the model has a value: 25 in a range of 0 to 20
// gives NaN and the bad-value text.
double GUIHelperDataInterpCalc::CalculateYFromXFunctionModel(std::wstring* text, int traceColumnID,
                                                             int curveFitHelperID, GUIGraph2D* graph, double x,
                                                             double rangeMinimum, double rangeMaximum)
{
    GFunctionModel* model = ModelOf(curveFitHelperID);
    if (!model || !graph || !std::isfinite(x))
    {
        if (text)
            text->clear();
        return kNaN;
    }
    double result = kNaN;
    if (GUtils::IsBetween(rangeMinimum, x, rangeMaximum))
        result = model->CalculateValue(x);
    if (!text)
        return result;
    if (!std::isfinite(result))
    {
        *text = Text(L"ZUZI_INTERPCALC_BAD_VALUE");
        return result;
    }
    GColumn* trace = Column(traceColumnID);
    if (!GUtils::Assert(trace != nullptr, __FILE__, "GUIHelperDataInterpCalc::CalculateYFromXFunctionModel",
                        __LINE__))
        return result;
    *text = FillColumnText(*text, trace, result, false);
    return result;
}

double GUIHelperDataInterpCalc::CalculateXFromY(std::wstring* text)
{
    return CalculateXFromYFunctionModel(text, mTraceColumnID, mCurveFitHelperID,
                                        dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID())), mYValue,
                                        mRangeMin, mRangeMax);
}

double GUIHelperDataInterpCalc::CalculateYFromX(std::wstring* text)
{
    return CalculateYFromXFunctionModel(text, mTraceColumnID, mCurveFitHelperID,
                                        dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID())), mXValue,
                                        mRangeMin, mRangeMax);
}

void GUIHelperDataInterpCalc::UpdateCalculation()
{
    StWaitCursor wait;
    // Starts empty, so a box without its graph loses its old lines instead of keeping a stale
    // result.
    std::vector<std::wstring> lines;
    if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID())))
    {
        GColumn* trace = Column(mTraceColumnID);
        GColumn* base = Column(graph->GetBaseColumnOfTrace(mTraceColumnID));
        auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GetObjectPtrFromID(mCurveFitHelperID));
        if (!trace || !base || !fit || mCurveFitHelperID == 0 || !fit->GetFunctionModel())
            lines = {Text(L"ZUZI_INVALID_INTERP_CALC")};
        else
        {
            std::wstring yLine = Text(L"ZUZI_INTERPCALC_COLUMN");
            std::wstring xLine = yLine;
            if (mSolveForX)
            {
                // The given value keeps its units even for a time-of-day column, while the
                // calculated one goes without them there. The answer is stored even when it is
                // NaN, so a failed search also removes the end point of the helper line.
                yLine = FillColumnText(yLine, trace, mYValue, true);
                mXValue = CalculateXFromY(&xLine);
            }
            else
            {
                // Only the text is used here; mYValue stays as it was.
                CalculateYFromX(&yLine);
                xLine = FillColumnText(xLine, base, mXValue, true);
            }
            lines = {Text(L"ZUZI_INETRPCALC_TITLE"), fit->GetCurveFitAndColumnDisplayName(), yLine, xLine};
        }
    }
    mContentLines = lines;
    InvalidateAndRedraw();
    Broadcast(Msg::kChanged, this);
}

void GUIHelperDataInterpCalc::CenterAndConstrainBounds()
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataInterpCalc::CenterAndConstrainBounds");
    if (!GUtils::Assert(graph != nullptr, __FILE__, "GUIHelperDataInterpCalc::CenterAndConstrainBounds", __LINE__))
        return;
    CenterAndConstrainBoundsOnSelection(*graph);
}

bool GUIHelperDataInterpCalc::GetEndPointForHelperLine(GRealPoint& point)
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataInterpCalc::GetEndPointForHelperLine");
    if (!GUtils::Assert(graph != nullptr, __FILE__, "GUIHelperDataInterpCalc::GetEndPointForHelperLine", __LINE__))
        return false;
    GFunctionModel* model = ModelOf(mCurveFitHelperID);
    if (!model)
        return false;
    // The y is evaluated at mXValue, not taken from mYValue, so the line ends on the curve in both
    // directions.
    const GRealPoint p(mXValue, model->CalculateValue(mXValue));
    GRealRect visible = graph->GetDataRange();
    // Puts the edges in order, so that the containment test also works for a range whose ends are
    // swapped.
    visible.Normalize();
    // NaN from a failed search gives no end point, and neither does a point outside the axes; the
    // caller's point is then left untouched.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !visible.Contains(p))
        return false;
    point = p;
    return true;
}

std::wstring GUIHelperDataInterpCalc::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_INTERPCALC");
}

// --- Document object ---

void GUIHelperDataInterpCalc::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO;
    GFileIO::WriteStartTag(stream, T::kTagPageHelperDataInterpCalc, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteDouble(stream, T::kTagPageHelperInterpCalcValue, mYValue);
    GFileIO::WriteDouble(stream, T::kTagPageHelperInterpCalcXValue, mXValue);
    GFileIO::WriteInt(stream, T::kTagPageHelperInterpCalcCurveFitHelperID, mCurveFitHelperID);
    GFileIO::WriteEndTag(stream, T::kTagPageHelperDataInterpCalc, true);
}

bool GUIHelperDataInterpCalc::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO;
    StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case T::kTagPageHelperInterpCalcValue:
        mYValue = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case T::kTagPageHelperInterpCalcXValue:
        mXValue = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case T::kTagPageHelperInterpCalcCurveFitHelperID:
        // Goes through the setter, not straight to the field, so that a box read from a document
        // is also registered with its fit if the fit can be found by then.
        SetCurveFitHelperID(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)));
        return true;
    default:
        return GUIHelperData::ProcessTag(reader, tag);
    }
}

int GUIHelperDataInterpCalc::Message(int message, void* data)
{
    // The type behind data depends on the message: the ID of the deleted object for
    // kObjectDeleted, a wide output stream for kWriteBlock. Messages handled here are not passed
    // on to the base class.
    switch (message)
    {
    case Msg::kChanged:
    case Msg::kRangeChanged:
        UpdateCalculation();
        return 0;
    // Without its fit the box has nothing to calculate from, so it goes too. No member may be used
    // after DeleteSelf, which is why the case returns at once.
    case Msg::kObjectDeleted:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GUIHelperDataInterpCalc::Message", __LINE__))
            return 0;
        // The deleted object's ID.
        if (mCurveFitHelperID != 0 && *static_cast<int*>(data) == mCurveFitHelperID)
            DeleteSelf();
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    default:
        return GUIHelperData::Message(message, data);
    }
}

void GUIHelperDataInterpCalc::DebugTrace()
{
    GUIHelperData::DebugTrace();
}

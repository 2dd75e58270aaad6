// The curve-fit box's drawing, its leader line and the manual editing of
// coefficients by mouse, keys and the in-place editor.
#include "GUIHelperDataCurveFit.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXBitmap.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXElementArea.h"
#include "GXMouseEvent.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <cmath>

namespace
{
// The model type at which the contextual menu and the double click treat the box as a linear fit.
// Any other type counts as a general curve fit.
constexpr int kLinearType = 1;
constexpr const wchar_t* kModelArea = L"GXE_HelperDataCurveFitModel";
constexpr int kCursorArrow = 16;
constexpr int kCursorValue = 19;
constexpr int kCursorLine = 20;
// The page's key codes.
constexpr int kKeyLeft = 1;
constexpr int kKeyRight = 2;
constexpr int kKeyUp = 3;
constexpr int kKeyDown = 4;
constexpr int kKeyEscape = 6;
constexpr int kKeyEnter = 7;
constexpr int kKeyTab = 8;
constexpr int kKeyPageUp = 9;
constexpr int kKeyPageDown = 10;
constexpr int kKeyPrevious = 14;

double S(double inches)
{
    return GXDrawing::ScreenPixelsToPoints(inches);
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Returns the first rectangle holding the point, or -1 when none does. The coefficient rectangles
// are stored in drawing order from the first coefficient line, so the index found is also the
// coefficient's index.
int IndexContaining(const std::vector<GRealRect>& rects, const GRealPoint& point)
{
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(point))
            return static_cast<int>(i);
    return -1;
}
} // namespace

// --- Drawing ---

void GUIHelperDataCurveFit::XDrawContent(GXDrawingContext* context)
{
    // The owner graph is asked for with the caller's name, and without a graph or a device context
    // nothing is measured or drawn.
    if (!GetOwnerGraph("GUIHelperDataCurveFit::XDrawContent") || !context || !context->mDeviceContext)
        return;
    const GRealRect bg = GetBackgroundAreaRect();
    GXStClip clip(context, bg);
    const std::vector<std::wstring> lines = GetContentLines();
    if (lines.empty())
        return;
    // A minimized box draws its first line only, so fewer coefficient rectangles than coefficients
    // may be stored. CanEditCoefficient() relies on that difference.
    const std::size_t n = IsMinimized() ? 1 : lines.size();
    GXStTextPen pen(context, GetFontSpec());
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return;
    const std::vector<std::wstring> names = model->GetParameterNames();
    const std::wstring marker = Text(L"ZUZI_GUICONSTANT_SELECTED");
    mSelectionMarkerWidth = pen.OSGetDrawAtPointExtent(marker).x;
    // Both lists are rebuilt on each full draw and filled in step, so one index serves both. They
    // stay empty unless the fit is manual and the box selected, and that is what keeps the mouse
    // and key handlers from finding a coefficient.
    mCoefficientLineRects.clear();
    mCoefficientValueRects.clear();
    const double x0 = bg.left + S(0.076);
    double y = bg.top + S(0.16) + S(0.04);
    const int first = GetFirstCoefficientIndex();
    for (std::size_t i = 0; i < n; ++i)
    {
        const int line = static_cast<int>(i);
        const bool editable = IsCoefficientLine(line) && mFitMethod == kManualFit;
        std::wstring text = lines[i];
        GRealPoint size = pen.OSGetDrawAtPointExtent(text);
        GRealPoint position(x0, y);
        if (editable && IsSelected() && line - first == mSelectedCoefficient)
        {
            // The arrow stands at the left inset and pushes the text right by its width and a
            // small gap. It is centred on the line: with y = 100, a text height of 14 and an arrow
            // height of 10, top is 100 + 7 - 5 = 102.
            if (mSelectionArrow)
            {
                const GRealPoint arrow = mSelectionArrow->GetLogicalSize(context);
                position.x = x0 + arrow.x + S(0.03);
                const double top = y + size.y / 2 - arrow.y / 2;
                mSelectionArrow->XDraw(context, GRealRect(x0, top, x0 + arrow.x, top + arrow.y));
            }
            else
            {
                // Without an arrow image the marker becomes part of the text, so the size has to
                // be measured again before it is used for the line's rectangle and height.
                text = marker + text;
                size = pen.OSGetDrawAtPointExtent(text);
            }
        }
        pen.OSDrawAtPoint(text, position, bg);
        if (editable && IsSelected())
        {
            // The line's rectangle runs to the right inset rather than to the end of the text, so
            // a short value still leaves a wide target for the mouse and room for the editor.
            const GRealRect whole(position.x, position.y, bg.right - S(0.076), position.y + size.y);
            GRealRect value = whole;
            const std::size_t k = static_cast<std::size_t>(line - first);
            const std::wstring name = k < names.size() ? names[k] : std::wstring();
            // The value begins after the name, colon and space, measured with the same pen that
            // drew them. A line with no matching name measures the colon and space alone.
            value.left += pen.OSGetDrawAtPointExtent(name + Text(L"ZUZI_COLON") + L" ").x;
            mCoefficientLineRects.push_back(whole);
            mCoefficientValueRects.push_back(value);
        }
        y += size.y;
    }
    // Kept for ActivateLocalEdit(), which must know whether a stored rectangle already includes
    // the shift made for the arrow.
    mLastDrawnSelection = mSelectedCoefficient;
}

void GUIHelperDataCurveFit::XDrawSubordinateData(GXDrawingContext* context)
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataCurveFit::XDrawSubordinateData");
    GFunctionModel* model = GetFunctionModel();
    if (!graph || !context || !IsVisible() || !model || model->GetFitErrorCode() != 0)
        return;
    // The leader line starts on the curve at the middle of the fitted range: for a range of 2 to 6
    // it is the model's value at x = 4. A model with a fit error has been turned away above, so
    // its coefficients are not evaluated here.
    const double xm = (mRangeMin + mRangeMax) / 2;
    const GRealPoint p(xm, model->CalculateValue(xm));
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    const bool right = graph->IsRightYAxisShown() && graph->IsOnRightYAxis(mTraceColumnID);
    // An axis may run backwards, with its minimum above its maximum, so the limits are put in
    // order before the test. The y limits come from the axis the trace is plotted on, and a start
    // point outside them means no line at all.
    const double xLow = std::min(graph->GetXMin(), graph->GetXMax());
    const double xHigh = std::max(graph->GetXMin(), graph->GetXMax());
    const double yA = right ? graph->GetRightYMin() : graph->GetYMin();
    const double yB = right ? graph->GetRightYMax() : graph->GetYMax();
    if (p.x < xLow || p.x > xHigh || p.y < std::min(yA, yB) || p.y > std::max(yA, yB))
        return;
    const GRealRect bounds = GetXBounds();
    const GRealRect owner = graph->GetXBounds();
    // The line is drawn in the graph's local coordinates, so the owner's corner is taken off the
    // box's centre. A box from 300 to 400 in a graph starting at 50 gives x = 350 - 50 = 300.
    const GRealPoint box((bounds.left + bounds.right) / 2 - owner.left, (bounds.top + bounds.bottom) / 2 - owner.top);
    GXStPen pen(context, GetFontSpec().color, 0.0, 1, GetFontSpec().color, 1);
    pen.MoveTo(graph->DataToLocal(p, right));
    pen.LineTo(box);
}

void GUIHelperDataCurveFit::ResizeElementAreas(GXDrawingContext* context)
{
    GUIHelperData::ResizeElementAreas(context);
    GXElementArea area = GetElementArea(kModelArea);
    // Set after the base class has resized its areas, so that the model area follows the
    // background rectangle as it now stands.
    area.rect = GetBackgroundAreaRect();
    SetElementArea(kModelArea, area);
}

// --- Mouse ---

int GUIHelperDataCurveFit::XGetCursorForEvent(const GXMouseEvent& event)
{
    if (mFitMethod != kManualFit)
        return kCursorArrow;
    // The value rectangles are tested before the line rectangles because each lies within its
    // line. In the other order the value cursor would not be reached.
    if (IndexContaining(mCoefficientValueRects, event.position) >= 0)
        return kCursorValue;
    if (IndexContaining(mCoefficientLineRects, event.position) >= 0)
        return kCursorLine;
    return kCursorArrow;
}

void GUIHelperDataCurveFit::XMouseDown(const GXMouseEvent& event)
{
    GUIHelperData::XMouseDown(event);
    mMouseMode = 0;
    mPressedCoefficient = -1;
    // The rectangles are those of the last draw. A press in a value also lies in its line, so the
    // second test comes later on purpose and raises mode 1 to mode 2 for the same coefficient.
    if (const int line = IndexContaining(mCoefficientLineRects, event.position); line >= 0)
    {
        mMouseMode = 1;
        mPressedCoefficient = line;
    }
    if (const int value = IndexContaining(mCoefficientValueRects, event.position); value >= 0)
    {
        mMouseMode = 2;
        mPressedCoefficient = value;
    }
}

int GUIHelperDataCurveFit::XMouseMoveWhileDown(const GXMouseEvent&, const GRealPoint&, const GRealPoint&, bool)
{
    return mMouseMode != 0 ? 9 : -1;
}

void GUIHelperDataCurveFit::XMouseUp(const GXMouseEvent& event, const GRealPoint&, const GRealPoint&)
{
    if (mMouseMode == 0)
        return;
    // The index is checked against the list again because a redraw between press and release may
    // have shortened it. The editor opens only if the release is still within the pressed value; a
    // release elsewhere just selects the coefficient.
    const bool onValue = mPressedCoefficient >= 0 &&
                         static_cast<std::size_t>(mPressedCoefficient) < mCoefficientValueRects.size() &&
                         mCoefficientValueRects[static_cast<std::size_t>(mPressedCoefficient)].Contains(
                             event.position);
    // The selection must be set before the editor opens: ActivateLocalEdit() works from the
    // pressed coefficient, but DeactivateLocalEdit() writes the typed value to the selected one.
    mSelectedCoefficient = mPressedCoefficient;
    if (onValue)
        ActivateLocalEditInArea(std::wstring());
    InvalidateAndRedraw();
}

// --- Keys ---

bool GUIHelperDataCurveFit::XNudge(std::int32_t code)
{
    int key = code;
    return Message(Msg::kKey, &key) != 0;
}

wchar_t GUIHelperDataCurveFit::GetHeldKeyCharacter() const
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    const std::wstring text = page ? page->GetHeldKeyText() : std::wstring();
    // Just one character counts as a typed key. No text, or several characters, gives the null
    // character, and HandleManualKey() then falls back on the key code.
    return text.size() == 1 ? text[0] : L'\0';
}

int GUIHelperDataCurveFit::HandleManualKey(int code)
{
    // The model may have been deleted from the curve-fit data set.
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return 0;
    // This is a copy: the model does not change until SetCoefficientsAndRefresh() gets it back.
    // The selected index must fit both this list and the increments, or the key is reported as not
    // handled.
    std::vector<double> coefficients = model->GetCoefficients();
    if (mSelectedCoefficient < 0 || static_cast<std::size_t>(mSelectedCoefficient) >= coefficients.size() ||
        static_cast<std::size_t>(mSelectedCoefficient) >= mParameterIncrements.size())
        return 0;
    const std::size_t k = static_cast<std::size_t>(mSelectedCoefficient);
    double& c = coefficients[k];
    // A reference into the member, unlike c, which refers to the copy. Halving or doubling the
    // step therefore lasts from key to key without touching the model or recording an undo.
    double& d = mParameterIncrements[k];
    bool changed = false;
    switch (code)
    {
    case kKeyLeft:
        d /= 2;
        break;
    case kKeyRight:
        d *= 2;
        break;
    case kKeyUp:
        c += d;
        changed = true;
        break;
    case kKeyDown:
        c -= d;
        changed = true;
        break;
    case kKeyEnter:
        // The editor opens on the pressed coefficient, so a request from the keyboard has to point
        // it at the selected one first.
        mPressedCoefficient = mSelectedCoefficient;
        ActivateLocalEditInArea(std::wstring());
        break;
    case kKeyTab:
        // The selection wraps round: with three coefficients, index 2 goes on to 0. The previous
        // key does the reverse, from 0 to 2.
        mSelectedCoefficient = (mSelectedCoefficient + 1) % static_cast<int>(coefficients.size());
        InvalidateAndRedraw();
        break;
    case kKeyPageUp:
        // Page keys move by ten steps: a coefficient of 2 with a step of 0.1 becomes 3.
        c += 10 * d;
        changed = true;
        break;
    case kKeyPageDown:
        c -= 10 * d;
        changed = true;
        break;
    case kKeyPrevious:
        mSelectedCoefficient = mSelectedCoefficient == 0 ? static_cast<int>(coefficients.size()) - 1
                                                         : mSelectedCoefficient - 1;
        InvalidateAndRedraw();
        break;
    default:
    {
        // A key without a code of its own opens the editor with the
        // character typed; the others with their code's character.
        const wchar_t held = code == 0 ? GetHeldKeyCharacter() : L'\0';
        const wchar_t character =
            held != L'\0' ? held : static_cast<wchar_t>(static_cast<signed char>(code & 0xFF));
        mPressedCoefficient = mSelectedCoefficient;
        ActivateLocalEditInArea(std::wstring(1, character));
        InvalidateAndRedraw();
        break;
    }
    }
    if (changed)
    {
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        // A run of the same key shares one undo. The first Up records it, further Ups do not while
        // the document stays modified, and a Down records a new one. The record comes before the
        // new coefficients are set.
        if (brain && !(code == mLastManualKey && document && document->IsModified()))
            brain->RecordComboUndo(Text(L"ZUZI_COEFFICIENT_CHANGED"), true, false);
        mLastManualKey = code;
        // Repeated steps leave rounding residue near zero: 0.3 less 0.1 three times gives about
        // -2.8e-17, not 0. Anything smaller than a millionth of the step, here 1e-7, is made
        // exactly 0.
        if (std::fabs(c) < d / 1e6)
            c = 0.0;
        SetCoefficientsAndRefresh(coefficients);
    }
    return 1;
}

void GUIHelperDataCurveFit::XHandleKeyCommand(std::int32_t command)
{
    // No value rectangles means that no coefficient was open to editing at the last draw, so the
    // command is ignored without a redraw.
    if (mCoefficientValueRects.empty())
        return;
    switch (command)
    {
    // Code 6 closes an open editor with false, dropping the text, while the codes below pass true
    // to keep it. Other codes only redraw.
    case 6:
        if (IsLocalEditActive())
            DeactivateLocalEditIfActive(false);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 11:
    case 12:
        DeactivateLocalEditIfActive(true);
        break;
    default:
        break;
    }
    InvalidateAndRedraw();
}

// --- In-place editor ---

bool GUIHelperDataCurveFit::CanEditCoefficient(int index) const
{
    const GFunctionModel* model = GetFunctionModel();
    // The two counts must agree before a rectangle can be trusted to belong to the coefficient of
    // the same index. A box of three coefficients drawn minimized has at most one rectangle, so
    // editing is refused.
    return model && index >= 0 && static_cast<std::size_t>(index) < model->GetCoefficients().size() &&
           mCoefficientValueRects.size() == model->GetCoefficients().size();
}

bool GUIHelperDataCurveFit::ActivateLocalEdit(const std::wstring& text)
{
    // A keyboard request may come before the selected box was drawn, or for
    // a coefficient the mouse never pressed: no rectangle, no editor.
    if (!CanEditCoefficient(mPressedCoefficient))
        return false;
    GFunctionModel* model = GetFunctionModel();
    const std::size_t k = static_cast<std::size_t>(mPressedCoefficient);
    // Empty text asks to edit the present value. Text that is not empty is what the user has just
    // typed, and it replaces the value in the editor.
    const bool isValue = text.empty();
    const std::wstring shown =
        isValue ? GTextUtils::ConvertNumberToString(model->GetCoefficients()[k], 3, 0, false) : text;
    const GXColor white(0xFFFF, 0xFFFF, 0xFFFF);
    GFontSpec font = GetFontSpec();
    mLocalEdit.OSCreate(this, 0, font, true, shown, white, false);
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return false;
    GRealRect r = mCoefficientValueRects[k];
    // The stored rectangle includes the arrow's shift only if this coefficient was the selected
    // one at the last draw. Otherwise the next draw will move the text right, so the editor is
    // moved by the same width and gap now.
    if (mSelectionArrow && mLastDrawnSelection != mPressedCoefficient)
        r.left += mSelectionArrow->GetLogicalSize(&page->GetDrawingContext()).x + S(0.03);
    mLocalEdit.OSSetBounds(&page->GetDrawingContext(), r);
    // A shown value is selected whole, so typing replaces it. Typed text gets an empty selection
    // at its end, so the next character follows the first instead of overwriting it.
    if (isValue)
        mLocalEdit.OSSetSelection(0, -1);
    else
        mLocalEdit.OSSetSelection(static_cast<std::int32_t>(shown.size()), static_cast<std::int32_t>(shown.size()));
    return true;
}

bool GUIHelperDataCurveFit::DeactivateLocalEdit(bool commit)
{
    if (!mLocalEdit.HasEditWindow())
        return false;
    // The text has to be read before the edit window is destroyed.
    const std::wstring text = mLocalEdit.OSGetText();
    mLocalEdit.OSDestroy();
    if (!commit)
        return false;
    // The model may have gone while the editor was open: the text is dropped.
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return false;
    std::vector<double> coefficients = model->GetCoefficients();
    if (!GUtils::Assert(mSelectedCoefficient >= 0 &&
                            static_cast<std::size_t>(mSelectedCoefficient) < coefficients.size(),
                        __FILE__, "GUIHelperDataCurveFit::DeactivateLocalEdit", __LINE__))
        return false;
    const double value = GTextUtils::ConvertStringToNumber(text);
    double& c = coefficients[static_cast<std::size_t>(mSelectedCoefficient)];
    // An unchanged value still counts as a finished edit, but it records no undo and causes no
    // refresh.
    if (value == c)
        return true;
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(Text(L"ZUZI_COEFFICIENT_CHANGED"), true, false);
    c = value;
    SetCoefficientsAndRefresh(coefficients);
    return true;
}

// --- Menu and double click ---

std::wstring GUIHelperDataCurveFit::GetContextualMenuKey() const
{
    // Without its model the box is a curve fit of no known type.
    const GFunctionModel* model = GetFunctionModel();
    const bool linear = model && model->GetModelType() == kLinearType;
    return Text(linear ? L"ZUZI_RMB_HELPER_LINEARFIT" : L"ZUZI_RMB_HELPER_CURVEFIT");
}

void GUIHelperDataCurveFit::HandleDoubleClick(const GXMouseEvent&)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "GUIHelperDataCurveFit::HandleDoubleClick", __LINE__))
        return;
    // Without its model the box has nothing to edit.
    const GFunctionModel* model = GetFunctionModel();
    if (!model)
        return;
    // The two flags tell the page whether the model is linear and whether the fit is automatic.
    page->EditSelectedObjectsOfType(89, model->GetModelType() == kLinearType, mFitMethod == kAutomaticFit);
}

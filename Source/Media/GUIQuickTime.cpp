/*
 * Gives a page object that shows a picture or movie its frame, its control strips and its
 * video-analysis tools, and writes it to and reads it from a document. Mouse events are sorted by
 * the area they fall in: the strips hand them to their controllers, the content to the analysis
 * tool in use. The tools change the shared videoAnalysis data and ask for a redraw, which builds
 * the overlay from that data. Origin and scale line are kept relative to the frame's top left
 * corner, so pointer positions are converted first. Creating or removing a strip changes
 * controlMargins and the object's bounds together, and layout, saving and loading count on the two
 * agreeing.
 */
#include "GUIQuickTime.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCheckedNumbers.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GFittedValueText.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIAnimatedMeter.h"
#include "GUIArrowhead.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperPhotoDistance.h"
#include "GUIQuickTimeMovie.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMovieController.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "GXTopController.h"
#include "GXVAController.h"
#include "SMathConstant.h"
#include "SVAScaleOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

// Two lists in step: copiedMediaFiles[i] is where the file sCopiedSources[i] went during the
// present save. They must be added to and cleared together, since a position found in one is used
// in the other.
std::vector<std::wstring> GUIQuickTime::copiedMediaFiles;
std::vector<std::wstring> GUIQuickTime::sCopiedSources;

namespace
{
using T = GFileIO::ETag;

// The values of a pair, rectangle or list, split at white space.
std::vector<std::wstring> Tokens(const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    std::wistringstream stream(text);
    std::wstring token;
    while (stream >> token)
        tokens.push_back(token);
    return tokens;
}

// The i-th value as a number; 0 when the text ends before it.
double NumberAt(const std::vector<std::wstring>& tokens, std::size_t i)
{
    return i < tokens.size() ? GTextUtils::ConvertStringToNumber(tokens[i]) : 0.0;
}

int IntegerAt(const std::vector<std::wstring>& tokens, std::size_t i)
{
    return i < tokens.size() ? GTextUtils::ConvertStringToInteger(tokens[i]) : 0;
}

// 0, 1 and 2 stand; anything else is unknown.
int ControlBarState(int value)
{
    return value >= kControlBarUnknown && value <= kControlBarHidden ? value : kControlBarUnknown;
}

void WritePoint(std::wostream& stream, int tag, const GRealPoint& point, const std::wstring& separator)
{
    GFileIO::WriteStartTag(stream, tag, false);
    stream << point.x << separator << point.y << separator;
    GFileIO::WriteEndTag(stream, tag, false);
}

// Missing numbers read as 0: the text "3.5" gives the point (3.5, 0).
GRealPoint ReadPoint(const std::wstring& text)
{
    const std::vector<std::wstring> tokens = Tokens(text);
    return GRealPoint(NumberAt(tokens, 0), NumberAt(tokens, 1));
}
} // namespace

GUIQuickTime::GUIQuickTime(int type, GStdObject* parent) : GUIObject(type, parent)
{
    // The analysis reaches its object through this pointer, which ResetForNewMedia sets again
    // after clearing the analysis.
    videoAnalysis.owner = this;
}

GUIQuickTime::~GUIQuickTime()
{
    // The object owns its three controllers, which were made with a pointer to it, so they go
    // before it does.
    delete vaController;
    vaController = nullptr;
    delete topController;
    topController = nullptr;
    delete movieController;
    movieController = nullptr;
}

// --- Slots with a base behaviour ---

void GUIQuickTime::ResetForNewMedia()
{
    // The owner is set after the clearing, so it holds whatever ClearVA does to the analysis.
    videoAnalysis.ClearVA();
    videoAnalysis.owner = this;
    vaControlsState = kControlBarHidden;
    movieDataSetID = 0;
}

void GUIQuickTime::WriteTopControllerTags(std::wostream& stream)
{
    // The same state goes out under two tags. ProcessTag takes either one, so a reader that knows
    // one of them gets the state.
    GFileIO::WriteInt(stream, T::kTagQTTopMovieControllerVisible, topControlsState);
    GFileIO::WriteInt(stream, T::kTagQTTopMovieControllerVisible_3_5, topControlsState);
}

double GUIQuickTime::GetFrameMargin() const
{
    return GXDrawing::ScreenPixelsToPoints(0.12);
}

// --- Page-object overrides ---

void GUIQuickTime::DebugTrace()
{
    GUIObject::DebugTrace();
    GUtils::Trace(L"", __FILE__, "GUIQuickTime::DebugTrace", __LINE__);
}

bool GUIQuickTime::XSetArrowheadAnchorFromLogicalPoint(GUIArrowhead* arrowhead, const GRealPoint& point)
{
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUIQuickTime::XSetArrowheadAnchorFromLogicalPoint",
                        __LINE__))
        return false;
    const GRealRect bounds = GetXBounds();
    // Written as a negated test so that sizes of no number are refused along with 0; both would
    // spoil the divisions below.
    if (!(bounds.Width() > 0.0 && bounds.Height() > 0.0))
        return false;
    const GRealPoint local = PageToLocal(point);
    // The anchor is a share of the object's size, so the arrowhead keeps its place when the object
    // is resized: a point 1 from the left of an object 4 wide gives 0.25.
    arrowhead->SetAnchor(GRealPoint(local.x / bounds.Width(), local.y / bounds.Height()));
    return true;
}

// The reverse of the method above: the shares are multiplied by the present bounds, so call it
// after the object has moved or changed size.
void GUIQuickTime::XSetArrowheadPositionFromAnchor(GUIArrowhead* arrowhead)
{
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUIQuickTime::XSetArrowheadPositionFromAnchor", __LINE__))
        return;
    const GRealRect bounds = GetXBounds();
    const GRealPoint anchor = arrowhead->GetAnchor();
    arrowhead->CentreOn(
        GRealPoint(bounds.left + bounds.Width() * anchor.x, bounds.top + bounds.Height() * anchor.y));
}

void GUIQuickTime::GetMinimumSize(double& width, double& height) const
{
    // Strips add to the minimum through their margins; a strip that has been removed has a margin
    // of 0 and asks for no room.
    width = GetMaxContentWidth() + controlMargins.right;
    height = controlMargins.top + controlMargins.bottom + GetMaxContentHeight();
}

GRealRect GUIQuickTime::GetElementBounds() const
{
    // A background of size 0 by 0 has not been laid out yet, and the base class answers. Otherwise
    // the place comes from the bounds and the size from the background.
    const GRealRect background = GetBackgroundAreaRect();
    if (background.Width() == 0.0 && background.Height() == 0.0)
        return GUIObject::GetElementBounds();
    const GRealRect bounds = GetXBounds();
    return GRealRect(bounds.left, bounds.top, bounds.left + background.Width(), bounds.top + background.Height());
}

bool GUIQuickTime::XNudge(std::int32_t direction)
{
    return Nudge(direction) != 0;
}

// --- The mouse ---

namespace
{
// Areas are found by these texts, so they must match the names the element's layout uses. With
// another name InArea finds no size and the strip gets no drag.
constexpr const wchar_t* kContent = L"GXE_PictureContent";
constexpr const wchar_t* kVAColumn = L"PictureVAControl";
constexpr const wchar_t* kTopStrip = L"PictureTopControl";
constexpr const wchar_t* kMovieBar = L"PictureMovieControl";
// Whole half degrees, radians.
constexpr double kRotationStep = 0.008726646259971648;
constexpr double kTwoPi = 6.283185307179586;
// Distance of the rotation handle from the origin, measured along the turned x axis, so the handle
// goes round with the axes.
constexpr double kRotationHandleOffset = 0.5;

// Values outside 0 to 9 act as 0.
int ToolMode(const GVideoAnalysis& analysis)
{
    const int mode = analysis.data.mode;
    return mode < 0 || mode > 9 ? kVAModeNone : mode;
}

// Whether the element-local point lies in the named area; an area not laid
// out (no size) holds no point.
bool InArea(const GUIQuickTime& media, const wchar_t* name, const GRealPoint& point)
{
    const GRealRect rect = media.GetElementAreaRect(name);
    return rect.Width() > 0.0 && rect.Height() > 0.0 && rect.Contains(point);
}
} // namespace

void GUIQuickTime::HandleDoubleClick(const GXMouseEvent& event)
{
    // With no tool in use, a double click on the content belongs to the base class, and in point
    // selection a double click anywhere does. For the movie bar and the add-point tool it is
    // handed on as a plain press; elsewhere it is dropped.
    const int mode = ToolMode(videoAnalysis);
    const bool inContent = event.areaName == kContent;
    if ((inContent && mode == kVAModeNone) || mode == kVAModeSelectPoint)
    {
        GUIObject::HandleDoubleClick(event);
        return;
    }
    if (event.areaName == kMovieBar || (inContent && mode == kVAModeAddPoint))
    {
        // Quick presses each count.
        GXMouseEvent press = event;
        press.clickCount = 1;
        XMouseDown(press);
    }
}

void GUIQuickTime::XMouseDown(const GXMouseEvent& event)
{
    // Kept for XMouseMoveWhileDown, which goes by the place where the press began and not just by
    // where the pointer is now.
    lastMouseDown = event.position;
    if (event.areaName == kVAColumn)
    {
        if (vaController)
            vaController->XMouseEvent(event);
    }
    else if (event.areaName == kMovieBar)
    {
        if (movieController)
            movieController->XMouseEvent(event);
    }
    else if (event.areaName == kContent)
        HandleContentMouse(event);
}

int GUIQuickTime::XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint&, const GRealPoint&, bool)
{
    // The bar gets the movement only when the press began in it and the pointer is still there, so
    // a drag that wanders in from the picture does not move the slider.
    if (movieController && InArea(*this, kMovieBar, event.position) &&
        InArea(*this, kMovieBar, lastMouseDown))
    {
        movieController->XMouseEvent(event);
        return 9;
    }
    // The top strip drags the object.
    if (InArea(*this, kTopStrip, lastMouseDown))
        return -1;
    // The result tells the caller whose drag it is: -1 leaves it to the object, as for the top
    // strip, and 9 keeps it for a control or a tool.
    if (InArea(*this, kContent, lastMouseDown))
    {
        const int mode = ToolMode(videoAnalysis);
        if (mode == kVAModeNone || mode == kVAModeAddLane || mode == 8)
            return -1;
        // Outside the picture the tool gets no movement, so a dragged point or line end stays at
        // the last place it had inside.
        if (InArea(*this, kContent, event.position))
            ContentMouseDrag(event);
    }
    return 9;
}

void GUIQuickTime::XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last)
{
    // This last movement serves the movie bar; ContentMouseDrag ignores an event whose button is
    // up. The release then goes to the content handler whatever area it falls in, so that a drag
    // that ended outside the picture is still finished.
    XMouseMoveWhileDown(event, point, last, false);
    HandleContentMouse(event);
}

int GUIQuickTime::XGetCursorForEvent(const GXMouseEvent& event)
{
    if (event.areaName == kContent)
        switch (ToolMode(videoAnalysis))
        {
        case kVAModeAddPoint:
        case kVAModeSetOrigin:
        case kVAModeSetScale:
        case kVAModePhotoDistance:
        case kVAModeStandard:
            return 48;
        case kVAModeSelectPoint:
        case kVAModeRotateAxes:
            return 0;
        default:
            return 16;
        }
    if (event.areaName == kTopStrip)
        return 16;
    return 0;
}

std::wstring GUIQuickTime::GetToolTipText(const GXMouseEvent& event)
{
    // Areas without tooltips, and strips that have no controller now, give an empty text.
    GXController* set = nullptr;
    if (event.areaName == kVAColumn)
        set = vaController;
    else if (event.areaName == kTopStrip)
        set = topController;
    else if (event.areaName == kMovieBar)
        set = movieController;
    return set ? set->GetTooltipText(event.position) : std::wstring();
}

void GUIQuickTime::MousePositionChanged()
{
    HoverAt();
}

void GUIQuickTime::HoverAt()
{
    const GRealPoint position = GetMousePosition();
    // Outside the picture the read-out keeps the last point it had.
    if (!InArea(*this, kContent, position))
        return;
    // The point is stored in movie coordinates, the ones the read-out shows and the marks are
    // stored in.
    videoAnalysis.data.examinePoint = videoAnalysis.PageToMovie(position);
    InvalidateAndRedraw();
}

void GUIQuickTime::HandleContentMouse(const GXMouseEvent& event)
{
    // A notice in place of the picture has nothing to mark or measure.
    if (event.button != 1 || !ShowsPicture())
        return;
    if (event.buttonDown)
        ContentMouseDown(event);
    else
        ContentMouseUp(event);
}

void GUIQuickTime::ContentMouseDown(const GXMouseEvent& event)
{
    // A replay is stopped before the tool is even looked at, so a press on the content ends it
    // also when no tool is in use.
    GUIQuickTimeMovie::StopReplay();
    const GRealPoint p = event.position;
    SVideoAnalysisData& va = videoAnalysis.data;
    GApplicationBrain* brain = GetAppBrain();
    switch (ToolMode(videoAnalysis))
    {
    case kVAModeAddPoint:
        videoAnalysis.TryAddVAPoint(p);
        break;
    case kVAModeSelectPoint:
        // The undo step is recorded at the press, before a drag can move the point, so that it
        // holds the old place. ContentMouseUp drops it again when selectedPointMoved is still
        // false at the release.
        if (videoAnalysis.TryVASelectPoint(p))
        {
            if (brain)
                brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_VAMOVIESETORIGIN"), true, false);
            va.selectionStarted = true;
            va.selectedPointMoved = false;
        }
        else
            va.selectionStarted = false;
        break;
    case kVAModeSetOrigin:
        if (brain)
            brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_VAMOVIESETORIGIN"), true, false);
        // The press decides for the whole drag: on the handle it turns the axes until the release,
        // anywhere else it moves the origin to the pointer.
        if (HitRotationHandle(p))
            va.rotatingAxes = true;
        else
            SetVAOriginAt(p);
        InvalidateAndRedraw();
        break;
    case kVAModeSetScale:
        // With the count at 0, DragScaleLine takes this press as the start of a new line.
        va.scalePointCount = 0;
        DragScaleLine(p);
        InvalidateAndRedraw();
        break;
    case kVAModeRotateAxes:
        DragRotation(p);
        break;
    case kVAModePhotoDistance:
        // A click that placed the first point alone leaves it for a second
        // click to end the line; any other press starts a new line.
        if (va.photoDistancePoints.size() != 1)
            va.photoDistancePoints.clear();
        // Two ways lead to a line. A press and a drag set the second end while the button is down;
        // two clicks leave one point after the first release and two after the second press.
        // FinishPhotoDistance acts at the release that finds two points.
        va.photoDistancePoints.push_back(p);
        InvalidateAndRedraw();
        break;
    case kVAModeStandard:
        videoAnalysis.TryAddVAGelPointStandard(p);
        break;
    default:
        break;
    }
}

void GUIQuickTime::ContentMouseDrag(const GXMouseEvent& event)
{
    if (!event.buttonDown || !ShowsPicture())
        return;
    const GRealPoint p = event.position;
    SVideoAnalysisData& va = videoAnalysis.data;
    bool changed = true;
    switch (ToolMode(videoAnalysis))
    {
    // A press that hit no mark may leave no selection, and then there is nothing to move.
    case kVAModeSelectPoint:
        if (va.pointSelected)
            videoAnalysis.MoveVASelectPoint(p);
        break;
    case kVAModeSetOrigin:
        if (va.rotatingAxes)
            DragRotation(p);
        else
            SetVAOriginAt(p);
        break;
    case kVAModeSetScale:
        DragScaleLine(p);
        break;
    case kVAModeRotateAxes:
        DragRotation(p);
        break;
    case kVAModePhotoDistance:
        videoAnalysis.SetVAPhotoDistancePoint(1, p);
        break;
    // Modes without a drag of their own ask for no redraw, unless the read-out below follows the
    // pointer.
    default:
        changed = false;
        break;
    }
    // Hovering updates the read-out when the button is up; with this flag set it follows the
    // pointer during a drag as well.
    if (va.trackExamine)
    {
        va.examinePoint = videoAnalysis.PageToMovie(p);
        changed = true;
    }
    if (changed)
        InvalidateAndRedraw();
}

void GUIQuickTime::ContentMouseUp(const GXMouseEvent&)
{
    SVideoAnalysisData& va = videoAnalysis.data;
    switch (ToolMode(videoAnalysis))
    {
    case kVAModeSelectPoint:
        // A selection that did not move leaves no undo step.
        if (va.selectionStarted && !va.selectedPointMoved)
            if (GApplicationBrain* brain = GetAppBrain())
                brain->DropLastUndoRecord();
        va.selectionStarted = false;
        break;
    case kVAModeSetOrigin:
        va.rotatingAxes = false;
        break;
    case kVAModeSetScale:
        FinishScaleLine();
        break;
    case kVAModePhotoDistance:
        FinishPhotoDistance();
        break;
    default:
        break;
    }
}

void GUIQuickTime::SetVAOriginAt(const GRealPoint& point)
{
    // The origin is kept relative to the frame, so that it goes with the picture when strips
    // appear or the object moves: a pointer at x = 5 with the frame starting at 1 gives 4.
    const GRealPoint k = GetContentOrigin();
    const GRealPoint origin(point.x - k.x, point.y - k.y);
    // MoveVAOrigin gets the new origin while the data still holds the old one, so it can work with
    // both. The assignment has to follow it.
    videoAnalysis.MoveVAOrigin(origin);
    videoAnalysis.data.origin = origin;
    videoAnalysis.AdvanceVAState(kVAModeSetOrigin);
}

void GUIQuickTime::DragScaleLine(const GRealPoint& point)
{
    const GRealPoint k = GetContentOrigin();
    const GRealPoint r(point.x - k.x, point.y - k.y);
    SVideoAnalysisData& va = videoAnalysis.data;
    // The count tells the two steps apart. At 0 the press puts both ends on one point, and at 1
    // later calls move the end alone. The working line is kept in the last... fields, apart from
    // the line in force.
    if (va.scalePointCount == 0)
    {
        va.lastScaleStartPoint = r;
        va.lastScaleEndPoint = r;
        va.scalePointCount = 1;
    }
    else if (va.scalePointCount == 1)
    {
        va.lastScaleEndPoint = r;
        videoAnalysis.AdvanceVAState(kVAModeSetScale);
    }
}

void GUIQuickTime::FinishScaleLine()
{
    SVideoAnalysisData& va = videoAnalysis.data;
    // A release with no line begun, for example when the press was made before the tool was
    // chosen, changes nothing, not even the mode.
    if (va.scalePointCount < 1)
        return;
    bool applied = false;
    // A click without a drag leaves both ends equal. Such a line has no length to set a scale by,
    // so it ends as a cancel.
    if (va.lastScaleStartPoint.x != va.lastScaleEndPoint.x ||
        va.lastScaleStartPoint.y != va.lastScaleEndPoint.y)
    {
        SVAScaleOptions options;
        options.value = va.actualDistance;
        options.units = va.scaleUnits;
        va.scalePointCount = 0;
        // A length of 0 (or of no number) would put every marked point on
        // the origin: it counts as a cancel.
        if (GDialogs::DoVAScaleDlg(&options) && std::isfinite(options.value) && options.value > 0.0)
        {
            // Recorded after the dialog is accepted and before the first change, so a cancel
            // leaves no undo step.
            if (GApplicationBrain* brain = GetAppBrain())
                brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_VAMOVIESETSCALE"), true, false);
            va.scaleUnits = options.units;
            videoAnalysis.SetVADerivativeUnits();
            const double length = GVideoAnalysis::PointDistance(va.lastScaleStartPoint, va.lastScaleEndPoint);
            // The marked points are rescaled before SetScale is called, while the data still has
            // the former scale. After that the columns' units and the graph are brought up to date
            // with the new values.
            videoAnalysis.RescaleVAPoints(length, options.value);
            videoAnalysis.SetScale(va.lastScaleStartPoint, va.lastScaleEndPoint, options.value);
            videoAnalysis.AdjustVAColumnScaleUnits();
            UpdateVAGraph();
            Broadcast(Msg::kScaleLineChanged, this);
            applied = true;
        }
    }
    if (!applied)
    {
        // The overlay draws the working line, so after a cancel it is put back to the line in
        // force; otherwise the abandoned line would stay on the picture.
        va.lastScaleStartPoint = va.scaleStartPoint;
        va.lastScaleEndPoint = va.scaleEndPoint;
    }
    va.scalePointCount = 0;
    // Applied or cancelled, the tool is put down, so one choice of the tool sets one scale.
    videoAnalysis.SetVAMode(kVAModeNone);
    InvalidateAndRedraw();
}

void GUIQuickTime::FinishPhotoDistance()
{
    const std::vector<GRealPoint>& points = videoAnalysis.data.photoDistancePoints;
    // After the first of two clicks there is a single point, and the line waits for the second.
    if (points.size() != 2)
        return;
    const GRealPoint first = points[0];
    const GRealPoint second = points[1];
    AddPhotoDistance(first.x, first.y, second.x, second.y);
}

GRealRect GUIQuickTime::GetRotationHandleRect() const
{
    const GRealPoint k = GetContentOrigin();
    const SVideoAnalysisData& va = videoAnalysis.data;
    // At angle 0 the handle sits 0.5 to the right of the origin; at other angles that offset is
    // turned first. The handle is a square with sides of one frame margin.
    const GRealPoint along =
        GVideoAnalysis::RotatePoint(va.rotationAngle, GRealPoint(kRotationHandleOffset, 0.0));
    const GRealPoint h(k.x + va.origin.x + along.x, k.y + va.origin.y + along.y);
    const double half = GetFrameMargin() / 2.0;
    return GRealRect(h.x - half, h.y - half, h.x + half, h.y + half);
}

bool GUIQuickTime::HitRotationHandle(const GRealPoint& point) const
{
    const GRealRect handle = GetRotationHandleRect();
    return point.x >= handle.left && point.x <= handle.right && point.y >= handle.top &&
           point.y <= handle.bottom;
}

void GUIQuickTime::DragRotation(const GRealPoint& point)
{
    const GRealPoint d = videoAnalysis.PageToMovie(point);
    // On the origin the pointer gives no direction (0 / 0).
    if (d.x == 0.0 && d.y == 0.0)
        return;
    // The arc tangent of the quotient tells the line through the origin and not the side the
    // pointer is on: (1, 1) and (-1, -1) both give 45 degrees. With x = 0 the quotient is infinite
    // and the result is plus or minus 90 degrees.
    double a = std::atan(d.y / d.x);
    if (!std::isfinite(a))
        return;
    // Cut towards 0 to whole half degrees: 0.7 degrees becomes 0.5, and anything under half a
    // degree gives no turn.
    a = std::trunc(a / kRotationStep) * kRotationStep;
    if (videoAnalysis.flipY)
        a = -a;
    // The angle found is a change, not the new value, so it is taken off the present rotation.
    double angle = videoAnalysis.data.rotationAngle - a;
    // Keeps the angle within one full turn either way: 6.5 becomes about 0.217.
    if (angle > kTwoPi)
        angle -= kTwoPi;
    if (angle < -kTwoPi)
        angle += kTwoPi;
    SetRotationAngle(angle);
}

void GUIQuickTime::SetRotationAngle(double angle)
{
    const double degrees = angle * 180.0 / std::numbers::pi;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    SMathConstant constant;
    const std::wstring name = videoAnalysis.data.rotationAngleParameterName;
    // When the constant exists, setting it is enough: the change comes back as
    // kMathConstantsChanged, and UpdateRotationFromConstant turns the points and stores the angle.
    // Turning them here as well would do it twice.
    if (document && !name.empty() && document->GetMathConstant(name, &constant))
    {
        // The constant tells every object that names it (613).
        document->SetMathConstantValue(name, -degrees, constant.increment, constant.units);
        return;
    }
    // Without the constant, it is made here and the points are turned directly. The constant has
    // degrees of the opposite sign: an angle of pi / 2 is stored as -90.
    CreateRotationAngleConstant(-degrees);
    videoAnalysis.RotateVAPoints(angle);
    videoAnalysis.data.rotationAngle = angle;
    InvalidateAndRedraw();
}

void GUIQuickTime::CreateRotationAngleConstant(double value)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    // The name kept is the one the document returns, since later look-ups go by it. Without a
    // document the former name stays.
    videoAnalysis.data.rotationAngleParameterName =
        document->AddMathConstant(GTextUtils::GetStringByKey(L"ZUZI_VA_ROTATION_ANGLE_NAME"), value, 2.0,
                                  GTextUtils::GetStringByKey(L"ZUZI_INSERT_SYMBOL01"));
}

int GUIQuickTime::Nudge(int keyCode)
{
    // The codes 1 to 4 are the ones handed on. A result of 0 tells the caller that no point took
    // the key.
    if (!videoAnalysis.data.pointSelected || keyCode < 1 || keyCode > 4)
        return 0;
    videoAnalysis.NudgeVASelectedPoint(keyCode);
    return 1;
}

namespace
{
// The read-out with the two numbers' texts put in.
std::wstring ComposeExamineText(const std::wstring& xText, const std::wstring& yText)
{
    // The read-out is a text with a placeholder for each number. The order of numbers and labels
    // is thus a matter of the string and not of the code.
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_MOVIE_EXAMINE_POINT");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_MOVIE_EXAMINE_POINT_SUB_X"), xText);
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_MOVIE_EXAMINE_POINT_SUB_Y"), yText);
}
} // namespace

std::wstring GUIQuickTime::GetExamineText() const
{
    // The first series decides how both numbers are written, because its columns give the
    // precision. Without a series, or when one of its columns is gone, there is no read-out.
    const SVideoAnalysisData& va = videoAnalysis.data;
    if (va.pointSeries.empty())
        return std::wstring();
    const auto* x = dynamic_cast<const GColumn*>(GetObjectPtrFromID(va.pointSeries.front().xColumnID));
    const auto* y = dynamic_cast<const GColumn*>(GetObjectPtrFromID(va.pointSeries.front().yColumnID));
    if (!x || !y)
        return std::wstring();
    return ComposeExamineText(
        GTextUtils::ConvertNumberToPrecisionString(va.examinePoint.x, x->GetPrecision(), x->GetUseDecimalPlaces()),
        GTextUtils::ConvertNumberToPrecisionString(va.examinePoint.y, y->GetPrecision(), y->GetUseDecimalPlaces()));
}

std::wstring GUIQuickTime::GetExamineText(double width,
                                          const std::function<double(const std::wstring&)>& widthOf) const
{
    // The caller passes the measuring function, so the text is fitted with the font it will be
    // drawn in. A text that fits comes back unchanged.
    const std::wstring full = GetExamineText();
    if (full.empty() || widthOf(full) <= width)
        return full;
    const SVideoAnalysisData& va = videoAnalysis.data;
    if (va.pointSeries.empty())
        return full;
    auto* x = dynamic_cast<GColumn*>(GetObjectPtrFromID(va.pointSeries.front().xColumnID));
    auto* y = dynamic_cast<GColumn*>(GetObjectPtrFromID(va.pointSeries.front().yColumnID));
    if (!x || !y)
        return full;
    // Too wide: the labels stay whole and each number gets half of what is
    // left, rounded to fewer figures as a table's cell is.
    const double each = (width - widthOf(ComposeExamineText(std::wstring(), std::wstring()))) / 2.0;
    // If the room is 100 and the labels alone take 40, each number may take 30.
    const std::wstring xText =
        GTextUtils::ConvertNumberToPrecisionString(va.examinePoint.x, x->GetPrecision(), x->GetUseDecimalPlaces());
    const std::wstring yText =
        GTextUtils::ConvertNumberToPrecisionString(va.examinePoint.y, y->GetPrecision(), y->GetUseDecimalPlaces());
    return ComposeExamineText(GFittedValueText::Fit(x, xText, va.examinePoint.x, each, widthOf),
                              GFittedValueText::Fit(y, yText, va.examinePoint.y, each, widthOf));
}

bool GUIQuickTime::IsVADependent(const GColumn* column) const
{
    if (!column)
        return false;
    // The plainest case first: the column is the x or y column of a series.
    const int id = column->GetID();
    for (const SVAPointSeries& series : videoAnalysis.data.pointSeries)
        if (id == series.xColumnID || id == series.yColumnID)
            return true;
    // Derivative columns are told by name. The text is looked for anywhere in the name, so a
    // column with something added before or after it counts as well.
    const std::wstring name = column->GetName();
    for (const wchar_t* key : {L"ZUZI_VA_DATASET_X_DERIVATIVE", L"ZUZI_VA_DATASET_Y_DERIVATIVE"})
        if (name.find(GTextUtils::GetStringByKey(key)) != std::wstring::npos)
            return true;
    if (!column->IsComputedColumn())
        return false;
    // Histogram and FFT columns are computed too, from sources of their own:
    // they do not follow the analysis.
    const auto* source = dynamic_cast<const GCalcColumnSource*>(column->GetDataSourcePtr());
    if (!source)
        return false;
    // What is left are calculated columns, which follow the analysis when their equation names one
    // of its columns or derivatives.
    const std::wstring equation = source->GetEquation();
    for (const wchar_t* key : {L"ZUZI_VA_DATASET_X_COLUMN", L"ZUZI_VA_DATASET_Y_COLUMN",
                               L"ZUZI_VA_DATASET_X_DERIVATIVE", L"ZUZI_VA_DATASET_Y_DERIVATIVE"})
        if (equation.find(GTextUtils::GetStringByKey(key)) != std::wstring::npos)
            return true;
    return false;
}

// --- Messages ---

int GUIQuickTime::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDelete:
    {
        // The answer 0 says that nothing was deleted here; 1 says that the selected mark took the
        // command.
        if (!videoAnalysis.data.pointSelected)
            return 0;
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_VAMOVIEDELETEPOINT"), true, false);
        videoAnalysis.DeleteSelectedVAPoint();
        return 1;
    }
    case Msg::kDocumentSaving:
        CopyMediaBesideDocument(static_cast<const GFileRef*>(data));
        return 0;
    case Msg::kCollectRecoveryFiles:
        // The sender passes a string to be filled in with the path of this object's media.
        if (GUtils::Assert(data != nullptr, __FILE__, "GUIQuickTime::Message", __LINE__))
            *static_cast<std::wstring*>(data) = absolutePath;
        return 0;
    case Msg::kFileSettingsChanged:
        return 0;
    case Msg::kRunStored:
        // The pair holds the old and the new ID of a data set; the movie follows its own data set
        // and ignores the others.
        if (const auto* pair = static_cast<const IDPair*>(data); pair && pair->first == movieDataSetID)
            movieDataSetID = pair->second;
        return 0;
    case Msg::kPointSeriesMenuClosed:
        videoAnalysis.seriesMenuOpen = false;
        return 0;
    case Msg::kObjectRenumbered:
    {
        const auto* pair = static_cast<const IDPair*>(data);
        if (!pair)
            return 0;
        // The base class hears of the new number as well, and the series are then changed to
        // match.
        GUIObject::Message(message, data);
        RemapSeriesIDs(pair->first, pair->second);
        return 0;
    }
    case Msg::kKey:
        return data ? Nudge(*static_cast<const int*>(data)) : 0;
    case Msg::kMathConstantsChanged:
        UpdateRotationFromConstant();
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIQuickTime::RemapSeriesIDs(int oldID, int newID)
{
    // 0 stands for no object. Remapping it would put the new ID into the unset fields of the
    // series.
    if (oldID == 0)
        return;
    for (SVAPointSeries& series : videoAnalysis.data.pointSeries)
        for (std::int32_t* field : {&series.xColumnID, &series.yColumnID, &series.baseColumnID,
                                    &series.extraColumnID, &series.dataSetID})
            if (*field == oldID)
            {
                *field = newID;
                break;
            }
}

void GUIQuickTime::UpdateRotationFromConstant()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    SMathConstant constant;
    // When the constant cannot be found, the rotation stays as it is.
    if (!document || !document->GetMathConstant(videoAnalysis.data.rotationAngleParameterName, &constant))
        return;
    // The constant holds degrees with the opposite sign.
    const double angle = -(constant.value * std::numbers::pi / 180.0);
    // The message does not say which constant changed, so an equal angle means there is nothing to
    // do. It also saves turning the points again after a change that is already in force.
    if (videoAnalysis.data.rotationAngle == angle)
        return;
    // The points are turned before the angle is stored, while the data still has the angle they
    // stand at.
    videoAnalysis.RotateVAPoints(angle);
    videoAnalysis.data.rotationAngle = angle;
    InvalidateAndRedraw();
}

// --- Copy on save ---

void GUIQuickTime::ClearCopiedMediaFiles()
{
    // Called at the start of each writing of the object, so that positions remembered from an
    // earlier save are not used for the next.
    copiedMediaFiles.clear();
    sCopiedSources.clear();
}

void GUIQuickTime::CopyMediaBesideDocument(const GFileRef* document)
{
    if (!GUtils::Assert(document != nullptr, __FILE__, "GUIQuickTime::Message", __LINE__))
        return;
    if (absolutePath.empty())
        return;
    const GFileRef source(absolutePath, 0);
    // The copy gets the media's file name in the document's folder: a document in folder A and a
    // movie B/run.mov give A/run.mov.
    GFileRef target(document->GetFolderPath() + source.GetFileName(), 0);
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* doc = brain ? brain->GetDocument() : nullptr;
    // The save purpose decides how far this goes: 1 copies nothing, 2 copies the file but leaves
    // this object's path alone, and other values copy it and switch the object to the copy.
    const int kind = doc ? doc->GetSavePurpose() : 0;
    if (kind == 1)
        return;
    // Media that lies beside the document already needs no copy and keeps its path.
    if (target.GetFolderPath() == source.GetFolderPath())
        return;

    std::wstring destination = target.GetPath();
    const auto copied = std::find(sCopiedSources.begin(), sCopiedSources.end(), absolutePath);
    if (copied != sCopiedSources.end())
        // Another object showing the same file took it along already.
        destination = copiedMediaFiles[static_cast<std::size_t>(copied - sCopiedSources.begin())];
    else
    {
        // A destination another object's file was copied to in this save is
        // compared like any file standing there: two movies of one name from
        // two folders must not end up as one.
        // A device or FIFO named as the media would never end copying.
        if (GFileRef(absolutePath, 0).OSExists() && !OSIsRegularFile(absolutePath))
            return;
        bool copy = true;
        if (target.OSExists())
        {
            // Results 0 and 1 both let the file that stands there serve as the copy. With any
            // other result a new name is found, so the standing file is not overwritten.
            const int same = OSCompareFiles(absolutePath, destination);
            if (same == 0 || same == 1)
                copy = false;
            else
                // Another file of that name stays as it is.
                destination = GFileRef::GetUniqueFileRef(destination).GetPath();
        }
        if (copy)
        {
            GFileRef to(destination, 0);
            if (!OSCopyFile(source, to))
            {
                std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_CANT_COPY_QT_FILE");
                text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_CANT_COPY_QT_FILE_SUB"),
                                              destination);
                GUtils::MessageBoxW(text);
                // The document keeps naming the file that exists.
                return;
            }
        }
    }
    // The object goes on naming its source here, so the copy is not entered in the lists either.
    if (kind == 2)
        return;
    if (copied == sCopiedSources.end())
    {
        // Entered also when an existing file served as the copy, so that other objects with the
        // same source are led to it without another comparison.
        copiedMediaFiles.push_back(destination);
        sCopiedSources.push_back(absolutePath);
    }
    // The relative path belonged to the former place. Writing works it out anew from the absolute
    // path, so clearing it loses nothing.
    absolutePath = destination;
    relativePath.clear();
}

// --- Layout ---

GRealRect GUIQuickTime::GetContentAreaRect() const
{
    // Before the first layout there is no such area, and the whole object, in its own coordinates,
    // stands in for it.
    const auto& areas = GetElementAreas();
    if (const auto found = areas.find(L"GXE_PictureContent"); found != areas.end())
        return found->second.rect;
    return GRealRect(0.0, 0.0, GetXBounds().Width(), GetXBounds().Height());
}

GRealRect GUIQuickTime::GetContentRectForBounds() const
{
    // Worked out from the present bounds and margins instead of the laid-out areas, which may date
    // from before a resize. Bounds of 10 by 8 with margins of 1 at the top, 2 on the right and 1
    // at the bottom give left 0, top 1, right 8 and bottom 7.
    const GRealRect bounds = GetXBounds();
    return GRealRect(0.0, controlMargins.top, bounds.Width() - controlMargins.right,
                     bounds.Height() - controlMargins.bottom);
}

double GUIQuickTime::GetFrameAspect() const
{
    // 0 means that the proportions are unknown; callers test for it before they use the value.
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return 0.0;
    // The correction replaces the pixel proportions altogether: 720 by 480 gives 1.5 without it
    // and 4 / 3 with it.
    return correctAspectRatio ? 4.0 / 3.0 : static_cast<double>(pixelWidth) / pixelHeight;
}

GRealRect GUIQuickTime::GetFrameRectIn(const GRealRect& content) const
{
    // No frame to keep the proportions of: the content is all there is.
    const double aspect = GetFrameAspect();
    if (!(aspect > 0.0))
        return content;
    GRealRect frame = content;
    const double margin = GetFrameMargin();
    // The margin is taken off only where something would be left over, so a very small object does
    // not get a frame turned inside out.
    if (frame.Width() > 2.0 * margin && frame.Height() > 2.0 * margin)
        frame = GRealRect(frame.left + margin, frame.top + margin, frame.right - margin, frame.bottom - margin);
    if (!(frame.Width() > 0.0) || !(frame.Height() > 0.0))
        return frame;
    // The room's other direction is left over, in equal parts either side.
    if (frame.Width() > frame.Height() * aspect)
    {
        // Too wide: a room of 10 by 6 with an aspect of 4 / 3 gives a frame 8 wide, and the 2 left
        // over put its left edge 1 further in.
        const double width = frame.Height() * aspect;
        frame.left += (frame.Width() - width) / 2.0;
        frame.right = frame.left + width;
    }
    else
    {
        // Too tall: a room of 6 by 6 with the same aspect gives a frame 4.5 high, set 0.75 down.
        const double height = frame.Width() / aspect;
        frame.top += (frame.Height() - height) / 2.0;
        frame.bottom = frame.top + height;
    }
    return frame;
}

GRealRect GUIQuickTime::GetFrameRect() const
{
    return GetFrameRectIn(GetContentAreaRect());
}

// Brings origin and scale line to the size the frame has in the present bounds, without waiting
// for a drawing to do it.
void GUIQuickTime::FitAnalysisToFrame()
{
    // Without its proportions the frame's room is not the frame: fitted to
    // it, the origin and the scale line would be stretched.
    if (GetFrameAspect() > 0.0)
        videoAnalysis.FitToContentRect(GetFrameRectIn(GetContentRectForBounds()));
}

GRealPoint GUIQuickTime::GetContentOrigin() const
{
    const GRealRect frame = GetFrameRect();
    return GRealPoint(frame.left, frame.top);
}

GRealRect GUIQuickTime::GetContentBounds() const
{
    return LocalToPage(GetContentAreaRect());
}

GRealRect GUIQuickTime::GetControlMargins() const
{
    // Half the frame margin is added on every side, so callers get the distance from the object's
    // edge and not just the strips' sizes.
    const double half = GetFrameMargin() / 2.0;
    return GRealRect(controlMargins.left + half, controlMargins.top + half, controlMargins.right + half,
                     controlMargins.bottom + half);
}

GRealRect GUIQuickTime::StripRoom() const
{
    // The background area as the element laid it out: inside the ring of
    // its handles.
    const GRealRect whole(0.0, 0.0, GetXBounds().Width(), GetXBounds().Height());
    const GRealRect background = GetBackgroundAreaRect();
    // A background that has no size or sticks out of the object, as one left from a larger size
    // would, is passed over for the whole object.
    return background.Width() > 0.0 && background.Height() > 0.0 && background.IsInside(whole) ? background : whole;
}

double GUIQuickTime::PagePixels(double n)
{
    // Screen pixels of the page at its own size: the strips scale with the
    // page as the window shows it, and the object's bounds never follow the
    // window.
    return GDrawing::PixelsToPageUnits(n);
}

void GUIQuickTime::CreateVAControls()
{
    // Buttons of 22 pixels with a gap of 4 on both sides: 30 pixels in page units.
    const double width = 2.0 * PagePixels(4) + PagePixels(22);
    const double height = GetBackgroundAreaRect().Height();
    delete vaController;
    vaController = new GXVAController(this, height, width, 4, videoAnalysis.vaType != kVATypeMotion);
    controlMargins.right = vaController->GetWidth();
    GRealRect bounds = GetXBounds();
    // The object grows by the width of the column, so the picture keeps its size. RemoveVAControls
    // takes the same amount off through controlMargins.right, so the margin must not be changed in
    // between.
    bounds.right += controlMargins.right;
    SetXBounds(bounds);
}

void GUIQuickTime::RemoveVAControls()
{
    // The old bounds are kept for the redraw, because the strip of page that the column covered
    // lies outside the new ones.
    const GRealRect old = GetXBounds();
    GRealRect bounds = old;
    bounds.right -= controlMargins.right;
    controlMargins.right = 0.0;
    delete vaController;
    vaController = nullptr;
    SetXBounds(bounds);
    if (GPage* page = GetCurrentPage(false))
        page->OS_XInvalidateRect(old);
}

void GUIQuickTime::CreateTopControls()
{
    const double height = 2.0 * PagePixels(1) + PagePixels(15);
    // The strip spans the picture and leaves out the analysis column, so it has to be made after
    // the column's margin is known.
    const double width = GetXBounds().Width() - controlMargins.right;
    delete topController;
    topController = new GXTopController(this, height, width, 1);
    controlMargins.top = topController->GetHeight();
    GRealRect bounds = GetXBounds();
    // The bottom edge moves and the top stays, so the object keeps its place on the page while the
    // picture shifts down by the strip's height.
    bounds.bottom += controlMargins.top;
    SetXBounds(bounds);
    if (videoAnalysis.vaType == kVATypeGel)
        topController->SetStatusMode(true);
}

void GUIQuickTime::RemoveTopControls()
{
    // Without a strip the bounds were not enlarged for one, so they are left alone.
    if (!topController)
        return;
    GRealRect bounds = GetXBounds();
    bounds.bottom -= controlMargins.top;
    controlMargins.top = 0.0;
    SetXBounds(bounds);
    delete topController;
    topController = nullptr;
}

void GUIQuickTime::CreateMovieControls()
{
    // Buttons of 22 pixels with gaps of 6 make 34 pixels. The margin is this height itself, while
    // the other two strips take theirs from the controller.
    const double height = 2.0 * PagePixels(6) + PagePixels(22);
    controlMargins.bottom = height;
    const double width = GetXBounds().Width() - controlMargins.right;
    delete movieController;
    movieController = new GXMovieController(this, height, width, 6);
    GRealRect bounds = GetXBounds();
    bounds.bottom += height;
    SetXBounds(bounds);
}

void GUIQuickTime::ShowVAControls()
{
    if (!vaInitialised)
    {
        // First showing, in a fixed order: the type comes first because CreateVAControls reads it,
        // and the column is made before the origin is placed, so the layout already includes it.
        // Later showings just bring the column back and keep origin, points and constant.
        videoAnalysis.SetVAType(kVATypeMotion);
        CreateVAControls();
        videoAnalysis.InitVAOriginAndOldRectSize();
        videoAnalysis.AddPointSeries();
        CreateRotationAngleConstant(0.0);
        vaInitialised = true;
    }
    else
        CreateVAControls();
    InvalidateAndRedraw();
}

void GUIQuickTime::HideVAControls()
{
    // The analysis itself stays: marks, origin and scale are there again when the column is next
    // shown.
    RemoveVAControls();
}

void GUIQuickTime::RemoveControlMarginsFromBounds()
{
    // Undoes what the Create methods add, for bounds read from a document that were written with
    // the strips in them. The height loses the top and bottom strips together, since both were
    // added at the bottom edge.
    GRealRect bounds = GetXBounds();
    bounds.left += controlMargins.left;
    bounds.bottom -= controlMargins.top + controlMargins.bottom;
    bounds.right -= controlMargins.right;
    SetXBounds(bounds);
}

void GUIQuickTime::LayOutContentWithinWrittenBounds()
{
    // The origin and the scale line were written for the frame as these
    // bounds show it: a later fitting (to another screen) scales them with it.
    if (GetFrameAspect() > 0.0)
        videoAnalysis.SetOldContentRect(GetFrameRectIn(GetContentRectForBounds()));
    // Growing the bounds by the frame again would grow the object at every
    // copy, undo or reopening.
    const double frame = GetFrameMargin();
    // The written bounds already include the frame, so the background is made one margin smaller
    // instead of the object larger: bounds of 5 by 4 with a margin of 0.1 give 4.9 by 3.9.
    const GRealRect bounds = GetXBounds();
    GXElementArea background = GetElementArea(L"GXE_Background");
    background.rect = GRealRect(0.0, 0.0, bounds.Width() - frame, bounds.Height() - frame);
    SetElementArea(L"GXE_Background", background);
    // Set while reading a document whose analysis data is flagged as absent; the origin can be
    // placed only now that the bounds are final.
    if (needsVAOriginInit)
    {
        videoAnalysis.InitVAOriginAndOldRectSize();
        needsVAOriginInit = false;
    }
}

void GUIQuickTime::SetContentSize(double width, double height)
{
    const double frame = GetFrameMargin();
    GRealRect bounds = GetXBounds();
    // The size given is the picture's, and strips and frame come on top: a width of 4 with a right
    // margin of 0.5 and a frame of 0.1 makes the object 4.7 wide.
    bounds.right = bounds.left + width + controlMargins.right + 2.0 * frame;
    bounds.bottom = bounds.top + controlMargins.top + controlMargins.bottom + height + 2.0 * frame;
    SetXBounds(bounds);
}

void GUIQuickTime::SetContentSizeNatural()
{
    SetContentSize(naturalWidth, naturalHeight);
}

void GUIQuickTime::SetContentSizeFourThirds()
{
    // The height stands and the width follows from it: a natural height of 3 gives 4 by 3.
    SetContentSize(naturalHeight * 4.0 / 3.0, naturalHeight);
}

void GUIQuickTime::FitContentToSize(double width, double height)
{
    const double frame = GetFrameMargin();
    const double longSide = std::max(width, height);
    const double shortSide = std::min(width, height);
    if (GetMaxContentWidth() <= longSide && GetMaxContentHeight() <= shortSide)
    {
        GRealRect bounds = GetXBounds();
        bounds.right = bounds.left + naturalWidth + 2.0 * frame;
        bounds.bottom = bounds.top + naturalHeight + 2.0 * frame;
        SetXBounds(bounds);
        return;
    }
    double sx = width / GetMaxContentWidth();
    double sy = height / GetMaxContentHeight();
    // A width or height of 0 would give a reciprocal without end below, so it counts as a scale of
    // 1.
    if (sx == 0.0)
        sx = 1.0;
    if (sy == 0.0)
        sy = 1.0;
    const double s = sy <= sx ? 1.0 / sy : 1.0 / sx;
    SetSize(width * s + 2.0 * frame, height * s + 2.0 * frame);
}

bool GUIQuickTime::IsDVResolution(int width, int) const
{
    // The width alone decides, and the width to compare with comes from the string table.
    return width == GTextUtils::ConvertStringToInteger(
                        GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_RESOLUTION_FOR_DV"));
}

// --- Links ---

void GUIQuickTime::AddLinkedID(int id)
{
    // An ID is entered once, since DrawLinkedVectors goes through this list and would draw a
    // repeated meter's arrows twice.
    if (std::find(linkedIDs.begin(), linkedIDs.end(), id) == linkedIDs.end())
        linkedIDs.push_back(id);
}

void GUIQuickTime::RemoveLinkedID(int id)
{
    std::erase(linkedIDs, id);
}

// --- Video analysis helpers ---

void GUIQuickTime::UpdateVAGraph()
{
    GPage* page = GetCurrentPage(false);
    if (!page || videoAnalysis.data.graphID == 0)
        return;
    // The graph is looked up by ID at each call, so one that is no longer on the page, or is of
    // another type, is passed over.
    if (auto* graph = dynamic_cast<GUIGraphCartesian*>(page->GetDeepChildPtrFromID(videoAnalysis.data.graphID)))
        graph->DoAutoscale(5, nullptr);
}

int GUIQuickTime::FindRowOfValue(int columnID, double value)
{
    const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(columnID));
    if (!column)
        return -1;
    for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
    {
        double cell = 0.0;
        // The comparison is exact, so the value must be the very number the cell holds and not one
        // worked out again. Cells without a value are skipped, and of several equal ones the first
        // row is returned.
        if (column->GetValue(row, cell, false) && cell == value)
            return static_cast<int>(row);
    }
    return -1;
}

void GUIQuickTime::AddPhotoDistance(double x1, double y1, double x2, double y2)
{
    const char* const kFunction = "GUIQuickTime::AddPhotoDistance";
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_UNDO_ADD_PHOTO_DISTANCE"), false, true);
    GStdObject* object = GDocument::CreateGUIObjectOfType(91, GetCurrentPage(false));
    auto* box = dynamic_cast<GUIHelperPhotoDistance*>(object);
    // An object of an unexpected type is deleted here, before it has been attached to this one;
    // deleting null does nothing.
    if (!GUtils::Assert(box != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete object;
        return;
    }
    AddSubordinateObject(box);
    // The ends are stored as shares of the frame, so the line stays on the same spots of the
    // picture when the object is resized: x = 2 in a frame from 1 to 5 gives 0.25.
    const GRealRect content = GetFrameRect();
    const double width = content.Width();
    const double height = content.Height();
    // A content area without size gives ratios of no number: the box then
    // shows nothing.
    box->SetRatio(0, (x1 - content.left) / width, (y1 - content.top) / height);
    box->SetRatio(1, (x2 - content.left) / width, (y2 - content.top) / height);
    box->SetInitialBounds();
    // The box's place relative to this object, taken once its first bounds are known.
    box->SetSubordinateOffset(box->GetXBounds().GetOffsetFrom(GetXBounds()));
    box->InvalidateAndRedraw();
    // The box shows the line from now on, so the overlay's own copy is emptied; DrawVAOverlay
    // would otherwise draw it as well.
    videoAnalysis.data.photoDistancePoints.clear();
    videoAnalysis.SetVAMode(kVAModeNone);
    InvalidateAndRedraw();
}

// --- The video-analysis overlay ---

namespace
{
constexpr int kAxisColor = 8;
constexpr int kScaleColor = 17;
constexpr int kComponentColor = 43;
constexpr double kMarkSize = 0.05;
constexpr double kSelectedRingHalf = 0.05;

GColumn* ColumnWithID(int id)
{
    // ID 0 stands for no column, and an ID that now names another kind of object gives null as
    // well.
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

double ValueAt(const GColumn* column, int row)
{
    double value = 0.0;
    // No column, a negative row and an empty cell count as 0, so a caller cannot tell them from a
    // stored 0.
    if (!column || row < 0 || !column->GetValue(static_cast<std::uint32_t>(row), value, false))
        return 0.0;
    return value;
}

// One component of a linked meter's arrow at a mark: a fixed number, or
// the column's value at the mark's row; a column of the latest collection
// is read at the row whose time lies nearest the mark's time.
double ComponentAt(bool fixed, double fixedValue, int columnID, int markRow, double markTime)
{
    if (fixed)
        return fixedValue;
    const GColumn* column = ColumnWithID(columnID);
    if (!column)
        return 0.0;
    const auto* dataSet = dynamic_cast<const GDataSet*>(column->GetParent());
    // In the latest collection the rows are not those of the marks, so time is the link: for a
    // mark at 1.2 s, with times of 1.0 and 1.25 in the time column, the row of 1.25 is used.
    if (dataSet && dataSet->GetLatest())
    {
        const GColumn* time = ColumnWithID(dataSet->GetTimeColumnID());
        const std::int32_t row = time ? time->GetNearestValidRow(markTime, 2) : -1;
        double value = 0.0;
        if (row < 0 || !column->GetNthValidValue(static_cast<std::uint32_t>(row), value))
            return 0.0;
        return value;
    }
    return ValueAt(column, markRow);
}
} // namespace

void GUIQuickTime::DrawVAOverlay(GXDrawingContext* context, double startTime, double endTime)
{
    if (!context)
        return;
    // The areas are laid out first, because the frame is worked out from the content area and the
    // positions below depend on it.
    ResizeElementAreas(context);
    GVideoAnalysis& va = videoAnalysis;
    // The order matters: origin and scale are fitted to the frame, then the marks for this time
    // span are gathered and the columns checked, and only then is anything drawn.
    va.FitToContentRect(GetFrameRect());
    va.UpdateFramePoints(startTime, endTime, -1);
    va.VerifyVAColumns();
    if (va.data.showAxis)
        DrawVAAxes(context);
    if (va.data.showScale)
        DrawScaleLine(context);
    if (va.data.photoDistancePoints.size() == 2)
        DrawPhotoDistanceLine(context);

    const std::vector<SVAFramePoints>& frames = va.data.framePoints;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const GColumn* x = ColumnWithID(frames[i].xColumnID);
        const GColumn* y = ColumnWithID(frames[i].yColumnID);
        if (!x || !y)
            continue;
        // A point style of 0 is drawn as style 1, so the mark shows whatever the column's own
        // setting.
        const int style = y->GetPointStyle() == 0 ? 1 : y->GetPointStyle();
        for (std::size_t j = 0; j < frames[i].rows.size(); ++j)
        {
            const int row = frames[i].rows[j];
            // Marks are stored as movie values and converted at each drawing, so a new origin,
            // scale or angle moves them without a stored page position to correct.
            const GRealPoint p = va.ConvertVAPointMovieToPage(va.data.origin, va.data.pixelDistance,
                                                              va.data.actualDistance, va.data.rotationAngle,
                                                              GRealPoint(ValueAt(x, row), ValueAt(y, row)));
            GXDrawing::XDrawPointSymbol(context, p, style, y->GetColor(), kMarkSize);
            if (!linkedIDs.empty())
                DrawLinkedVectors(context, p, static_cast<int>(i), static_cast<int>(j));
        }
    }
    // Drawn last, so that the ring lies over the marks and arrows.
    if (va.data.pointSelected)
        DrawSelectedPointBox(context);
}

void GUIQuickTime::DrawVAAxes(GXDrawingContext* context)
{
    const GRealRect content = GetFrameRect();
    // The axes are drawn longer than the picture, and this clip cuts them off at the frame's edge.
    GXStClip clip(context, content);
    const SVideoAnalysisData& va = videoAnalysis.data;
    const GRealPoint o(content.left + va.origin.x, content.top + va.origin.y);
    // Twice the content's size each way: the axes cross it at any angle.
    const double w = 2.0 * content.Width();
    const double h = 2.0 * content.Height();
    // Turns an offset from the origin by the rotation angle, so the four ends below can be given
    // as if the axes were level.
    auto end = [&](double dx, double dy)
    {
        const GRealPoint r = GVideoAnalysis::RotatePoint(va.rotationAngle, GRealPoint(dx, dy));
        return GRealPoint(o.x + r.x, o.y + r.y);
    };
    const GXColor color = GXColor::GetStandardColor(kAxisColor);
    GXStPen pen(context, color, 0.0, 1, color, 0);
    pen.MoveTo(end(-w, 0.0));
    pen.LineTo(end(w, 0.0));
    pen.MoveTo(end(0.0, -h));
    pen.LineTo(end(0.0, h));
    pen.OSCommitLines();
    // The same rectangle that HitRotationHandle tests, so the circle on the screen is where a
    // press takes hold.
    pen.OSOval(GetRotationHandleRect());
}

void GUIQuickTime::DrawScaleLine(GXDrawingContext* context)
{
    const GRealPoint k = GetContentOrigin();
    const SVideoAnalysisData& va = videoAnalysis.data;
    const GXColor color = GXColor::GetStandardColor(kScaleColor);
    // The width is two device pixels converted to page units, so the line looks equally thick at
    // any zoom.
    GXStPen pen(context, color, 2.0 * context->DeviceToLogicalDistance(1.0), 1, color, 1);
    pen.MoveTo(GRealPoint(k.x + va.lastScaleStartPoint.x, k.y + va.lastScaleStartPoint.y));
    pen.LineTo(GRealPoint(k.x + va.lastScaleEndPoint.x, k.y + va.lastScaleEndPoint.y));
    pen.OSCommitLines();
}

void GUIQuickTime::DrawPhotoDistanceLine(GXDrawingContext* context)
{
    // These points are kept as the mouse gave them and not relative to the frame, so no content
    // origin is added, unlike for the scale line.
    const std::vector<GRealPoint>& points = videoAnalysis.data.photoDistancePoints;
    if (points.size() < 2)
        return;
    const GXColor color = GXColor::GetStandardColor(kScaleColor);
    GXStPen pen(context, color, 2.0 * context->DeviceToLogicalDistance(1.0), 1, color, 1);
    pen.MoveTo(points[0]);
    pen.LineTo(points[1]);
    pen.OSCommitLines();
}

void GUIQuickTime::DrawSelectedPointBox(GXDrawingContext* context)
{
    const SVideoAnalysisData& va = videoAnalysis.data;
    const GColumn* x = ColumnWithID(va.selectedXColumnID);
    const GColumn* y = ColumnWithID(va.selectedYColumnID);
    if (!x || !y)
        return;
    // Worked out from the columns at each drawing, so the ring follows the mark while it is
    // dragged or nudged.
    const GRealPoint p = videoAnalysis.ConvertVAPointMovieToPage(
        va.origin, va.pixelDistance, va.actualDistance, va.rotationAngle,
        GRealPoint(ValueAt(x, va.selectedRow), ValueAt(y, va.selectedRow)));
    GXStPen pen(context, y->GetColor(), 0.0, 1, y->GetColor(), 1);
    pen.OSOval(GRealRect(p.x - kSelectedRingHalf, p.y - kSelectedRingHalf, p.x + kSelectedRingHalf,
                         p.y + kSelectedRingHalf));
}

void GUIQuickTime::DrawLinkedVectors(GXDrawingContext* context, const GRealPoint& point, int series,
                                     int index)
{
    if (!HasVAControls())
        return;
    const GVideoAnalysis& va = videoAnalysis;
    const std::vector<SVAFramePoints>& frames = va.data.framePoints;
    if (series < 0 || series >= static_cast<int>(frames.size()))
        return;
    const SVAFramePoints& frame = frames[static_cast<std::size_t>(series)];
    if (index < 0 || index >= static_cast<int>(frame.rows.size()))
        return;
    const int markRow = frame.rows[static_cast<std::size_t>(index)];
    // The time comes from the first series' base column, whichever series the mark is in; without
    // a series it is 0.
    const double markTime = va.data.pointSeries.empty()
                                ? 0.0
                                : ValueAt(ColumnWithID(va.data.pointSeries.front().baseColumnID), markRow);
    const int count = static_cast<int>(frame.rows.size());
    const double head = GDrawing::sArrowheadSize - 0.01;
    auto toPage = [&va](const GRealPoint& real)
    {
        return va.ConvertVAPointMovieToPage(va.data.origin, va.data.pixelDistance, va.data.actualDistance,
                                            va.data.rotationAngle, real);
    };
    // The loop runs over a copy, so a change to the linked meters during the drawing cannot upset
    // it.
    for (int id : std::vector<std::int32_t>(linkedIDs))
    {
        auto* meter = dynamic_cast<GUIAnimatedMeter*>(GetObjectPtrFromID(id));
        if (!meter)
            continue;
        // A meter draws here only when it follows the very pair of columns this mark comes from.
        const GPoint& follows = meter->GetPoint();
        if (follows.xColumnID != frame.xColumnID || follows.yColumnID != frame.yColumnID)
            continue;
        for (const GArrow& arrow : meter->GetArrows())
        {
            if (arrow.hidden)
                continue;
            // With footprints, arrows stand at every n-th mark: an interval of 3 gives marks 0, 3
            // and 6. Without them, only the last mark shown has arrows.
            if (meter->ShowsFootprints())
            {
                // An interval below 1 is raised to 1, since the remainder by 0 is undefined.
                if (meter->GetFootprintInterval() < 1)
                    meter->SetFootprintInterval(1);
                if (index % meter->GetFootprintInterval() != 0)
                    continue;
            }
            else if (index + 1 != count)
                continue;
            // The mark is taken back to movie coordinates, the arrow's length is added there and
            // the tip is converted to the page again, so arrows turn with the axes and follow the
            // scale.
            const GRealPoint s = va.ConvertVAPointPageToMovie(
                va.data.origin, va.data.pixelDistance, va.data.actualDistance, va.data.rotationAngle, point);
            // A copy takes the values for this mark, so the meter's own arrow is not altered by
            // the drawing.
            GArrow shown = arrow;
            shown.x = ComponentAt(arrow.fixedX, arrow.x, arrow.xColumnID, markRow, markTime);
            shown.y = ComponentAt(arrow.fixedY, arrow.y, arrow.yColumnID, markRow, markTime);
            // The arrow's scale turns the value into a length in movie units: a value of 2 with a
            // scale of 0.5 reaches 1 unit.
            const double dx = shown.x * arrow.scale;
            const double dy = shown.y * arrow.scale;
            const GRealPoint e = toPage(GRealPoint(s.x + dx, s.y + dy));
            GUIAnimatedMeter::DrawVectorArrow(context, e, point, head, arrow.color, false);
            if (meter->ShowsComponents())
            {
                // The components share the mark as their foot: one keeps the mark's y and the
                // other its x, with heads at 0.7 of the size.
                const GXColor grey = GXColor::GetStandardColor(kComponentColor);
                GUIAnimatedMeter::DrawVectorArrow(context, toPage(GRealPoint(s.x + dx, s.y)), point,
                                                  0.7 * head, grey, false);
                GUIAnimatedMeter::DrawVectorArrow(context, toPage(GRealPoint(s.x, s.y + dy)), point,
                                                  0.7 * head, grey, false);
            }
            if (meter->ShowsValues())
                meter->DrawArrowValues(context, shown, e);
            if (meter->ShowsNames())
                meter->DrawArrowName(context, arrow.name, arrow.color, e, point);
        }
    }
}

// --- Media helpers ---

void GUIQuickTime::ShowMediaError(int code)
{
    GUtils::MessageBoxW(code == kMediaNotFound ? GTextUtils::GetStringByKey(L"ZUZI_QT_FILENOTFOUND")
                                               : RefusalReason(code));
}

std::wstring GUIQuickTime::RefusalReason(int code)
{
    // A code that is neither of the two size limits gets the general text for an invalid file.
    return GTextUtils::GetStringByKey(code == kMediaTooLarge     ? L"ZUZI_QT_TOOLARGE"
                                      : code == kMediaOverBudget ? L"ZUZI_QT_OVERBUDGET"
                                                                 : L"ZUZI_QT_INVALIDIMAGEFILE");
}

std::wstring GUIQuickTime::RefusalNotice(int code)
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_QT_CANTSHOW"),
                                  GTextUtils::GetStringByKey(L"ZUZI_QT_CANTSHOW_SUB"), RefusalReason(code));
}

namespace
{
// The files refused since the user was last told, and why, in the order
// noted; each file once.
std::vector<std::pair<std::wstring, int>>& RefusedMedia()
{
    static std::vector<std::pair<std::wstring, int>> refused;
    return refused;
}
} // namespace

void GUIQuickTime::NoteRefusedMedia(const std::wstring& path, int code)
{
    // The first reason noted for a file stands; a later one for the same path is not added.
    auto& refused = RefusedMedia();
    for (const auto& [noted, why] : refused)
        if (noted == path)
            return;
    refused.emplace_back(path, code);
}

void GUIQuickTime::TellRefusedMedia()
{
    auto& refused = RefusedMedia();
    if (refused.empty())
        return;
    std::wstring files;
    for (const auto& [path, code] : refused)
        files += L"\n\n\"" + GFileRef(path, 0).GetFileName() + L"\": " + RefusalReason(code);
    // Emptied before the box opens, so a file refused while the box is up stays noted for the next
    // time instead of being cleared unseen.
    refused.clear();
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_QT_NOTSHOWN"),
                                               GTextUtils::GetStringByKey(L"ZUZI_QT_NOTSHOWN_SUB"), files));
}

void GUIQuickTime::DrawMissingFileNotice(GXDrawingContext* context, const std::wstring& text)
{
    // The notice names the file without its folder, which keeps it short enough for a small
    // object.
    const std::wstring name = GFileRef(absolutePath, 0).GetFileName();
    DrawNoticeText(context, GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDPATH_SUB"),
                                                   name));
}

void GUIQuickTime::DrawNotice(GXDrawingContext* context, const std::wstring& text)
{
    DrawNoticeText(context, text);
}

void GUIQuickTime::DrawNoticeText(GXDrawingContext* context, const std::wstring& text)
{
    const GRealRect background = GetBackgroundAreaRect();
    const GRealRect area(0.0, 0.0, background.Width(), background.Height());
    {
        // The braces end this pen before the text pen is set up on the same context.
        GXStPen pen(context, GXColor::GetStandardColor(46), 0.0, 1, GXColor::GetStandardColor(41), 0);
        pen.OSRectangle(area);
    }
    GFontSpec font = GetFontSpecForContext(context);
    font.justification = 1;
    font.verticalJustification = 1;
    GXStTextPen pen(context, font);
    // Broken into lines at spaces where it is wider than the object (a
    // little inside its edges), the lines centred one under the other.
    const double room = background.Width() - 2.0 * PagePixels(4);
    std::vector<std::wstring> lines;
    std::wstring line;
    for (std::size_t at = 0; at <= text.size();)
    {
        // The last word has no space after it, so its end is the length of the text. For "No file"
        // the words end at 2 and 7, then the position is 8 and the loop stops. An empty text
        // passes once and gives one empty line.
        const std::size_t space = std::min(text.find(L' ', at), text.size());
        const std::wstring word = text.substr(at, space - at);
        const std::wstring longer = line.empty() ? word : line + L' ' + word;
        // A word wider than the room still gets a line, uncut: the test asks for a line already
        // begun, so an empty line is not pushed before it.
        if (!line.empty() && pen.OSGetDrawAtPointExtent(longer).x > room)
        {
            lines.push_back(line);
            line = word;
        }
        else
            line = longer;
        at = space + 1;
    }
    lines.push_back(line);
    // The height of the unbroken text serves as the height of one line. Three lines of 10 in a
    // background 50 high start 10 from its top.
    const double height = pen.OSGetDrawAtPointExtent(text).y;
    double top = background.top + (background.Height() - height * static_cast<double>(lines.size())) / 2.0;
    for (const std::wstring& each : lines)
    {
        pen.OSDrawInRect(each, GRealRect(background.left, top, background.right, top + height), background);
        top += height;
    }
}

std::int32_t GUIQuickTime::DoubleToFixed(double value)
{
    // Bit 31 is the sign: 15 bits are left for the whole part either way.
    constexpr std::uint32_t kMostWhole = 0x7FFFu;
    // The fraction is scaled by 65535 and cut to 16 bits, so it cannot run over into the whole
    // part.
    const auto sixteenths = [](double fraction)
    { return GCheckedNumbers::ClampToInteger<std::uint32_t>(65535.0 * fraction, 0u) & 0xFFFFu; };
    if (value > 0.0)
    {
        const double whole = std::floor(value);
        const auto integer = GCheckedNumbers::ClampToInteger<std::uint32_t>(whole, 0u);
        // A whole part of more than 15 bits, such as 40000, gives the largest value instead of
        // spilling into the sign bit.
        if (integer > kMostWhole)
            return 0x7FFFFFFF;
        // The whole part goes into the upper half and the fraction into the lower: 2.0 gives
        // 0x00020000.
        return static_cast<std::int32_t>((integer << 16) | sixteenths(value - whole));
    }
    // NaN fails the comparison above and lands here, where it is made 0. Converted as it stands,
    // it would have no defined whole part.
    if (std::isnan(value))
        value = 0.0;
    const double whole = std::ceil(value);
    const auto integer = GCheckedNumbers::ClampToInteger<std::uint32_t>(-whole, 0u);
    if (integer > kMostWhole)
        return static_cast<std::int32_t>(0xFFFFFFFFu);
    // Negative values are a sign bit with the magnitude beside it and not a two's complement: -2.0
    // gives 0x80020000. Zero takes this way too and comes out as 0x80000000.
    return static_cast<std::int32_t>(0x80000000u | (integer << 16) | sixteenths(std::fabs(value - whole)));
}

bool GUIQuickTime::OpenMediaFileDialog(GFileRef* file, const std::wstring& title,
                                       const std::wstring& defaultExtension, const std::wstring& filter)
{
    if (!GUtils::Assert(file != nullptr, __FILE__, "GUIQuickTime::OpenMediaFileDialog", __LINE__))
        return false;
    std::wstring chosen;
    // The title is cut to 255 characters before it goes to the system's dialog. A cancel leaves
    // the caller's file as it was.
    if (!OSAskForMediaFile(title.substr(0, 255), defaultExtension, filter, &chosen))
        return false;
    file->InitFromPath(chosen, 0);
    file->SetReadOnly(file->OSIsReadOnly());
    // The file is opened and closed again just to see that it can be read. The caller's reference
    // has been changed by then, so the result must be checked before it is used.
    if (chosen.empty() || !file->OSOpenFStream(1, false))
        return false;
    file->CloseFStream();
    return true;
}

// --- Document tags ---

void GUIQuickTime::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    // Each writing starts with empty lists, so a copy made for one save does not answer for the
    // next.
    ClearCopiedMediaFiles();
    GUIObject::WriteToXDUDStream(stream);

    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    const std::wstring documentPath = document ? document->GetPathForRelativeLinks() : std::wstring();
    GFileIO::WriteTag(stream, T::kTagQTAbsolutePath, GTextUtils::TranslatePathToFile(absolutePath));
    // A document not yet in a file has nothing to be relative to.
    GFileIO::WriteTag(stream, T::kTagQTRelativePath,
                      documentPath.empty() ? std::wstring()
                                           : GTextUtils::TranslatePathToFile(
                                                 GFileRef::GetRelativePath(documentPath, absolutePath)));
    GFileIO::WriteFlag(stream, T::kTagQTDeinterlaceMovie, deinterlace);
    GFileIO::WriteFlag(stream, T::kTagQTCorrectForAspectRatio, correctAspectRatio);
    GFileIO::WriteInt(stream, T::kTagQTMovieDataSet, movieDataSetID);
    GFileIO::WriteDouble(stream, T::kTagQTMovieTimeOffset, GetTimeOffset());
    GFileIO::WriteDouble(stream, T::kTagQTMovieReplaySpeed, GetReplaySpeed());
    GFileIO::WriteInt(stream, T::kTagQTMovieControllerVisible, movieControlsState);
    WriteTopControllerTags(stream);

    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    GFileIO::WriteStartTag(stream, T::kTagQTMovieControlOffsets, false);
    // A strip that is not shown is written as 0. The bounds do not include it, and the reader
    // takes these same numbers off the bounds again.
    stream << controlMargins.left << separator << (HasTopControls() ? controlMargins.top : 0.0) << separator
           << (HasVAControls() ? controlMargins.right : 0.0) << separator
           << (HasMovieControls() ? controlMargins.bottom : 0.0) << separator;
    GFileIO::WriteEndTag(stream, T::kTagQTMovieControlOffsets, false);
    GFileIO::WriteFlag(stream, T::kTagQTMovieVAEnabled, HasVAControls());
    // The time is written as 0 when negative, and ProcessTag makes the same correction when it
    // reads.
    GFileIO::WriteDouble(stream, T::kTagQTMovieCurrentMovieTime, std::max(0.0, GetCurrentTimeValue()));
    // Once set up, the analysis is written even while its column is hidden, so hiding the column
    // before a save does not lose the marks.
    if (vaInitialised || vaControlsState == kControlBarShown)
    {
        // The origin and the scale line go with the bounds written, also
        // when the object was resized after its last drawing.
        FitAnalysisToFrame();
        VAWriteToXDUDStream(stream);
    }
    GFileIO::WriteTag(stream, T::kTagAnimateMeterLinkIDs, GUtils::ConvertIntVectorToString(linkedIDs, true, false));
}

void GUIQuickTime::VAWriteToXDUDStream(std::wostream& stream)
{
    const SVideoAnalysisData& va = videoAnalysis.data;
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    // The flag repeats the caller's condition; reading a flag of 0 makes the layout place the
    // origin anew.
    GFileIO::WriteFlag(stream, T::kTagVAMovieData, vaInitialised || vaControlsState == kControlBarShown);
    GFileIO::WriteInt(stream, T::kTagVAType, videoAnalysis.vaType);
    // The line in force is written and not the one being dragged, so a save during a drag does not
    // store an unfinished scale.
    WritePoint(stream, T::kTagVAMovieStartScalePoint, va.scaleStartPoint, separator);
    WritePoint(stream, T::kTagVAMovieEndScalePoint, va.scaleEndPoint, separator);
    GFileIO::WriteDouble(stream, T::kTagVAMovieActualDistance, va.actualDistance);
    GFileIO::WriteDouble(stream, T::kTagVAMoviePixelDistance, va.pixelDistance);
    WritePoint(stream, T::kTagVAMovieOrigin, va.origin, separator);

    // A count and then six numbers for each series, so one series reads like "1 12 15 16 17 0 0".
    // The classic locale keeps group separators out of the IDs, which would break the reading.
    std::wostringstream info;
    info.imbue(std::locale::classic());
    info << va.pointSeries.size();
    for (const SVAPointSeries& s : va.pointSeries)
        info << separator << s.dataSetID << separator << s.baseColumnID << separator << s.xColumnID << separator
             << s.yColumnID << separator << s.extraColumnID << separator << (s.isStandard ? 1 : 0);
    GFileIO::WriteTag(stream, T::kTagVAMovieDataSetInfo, info.str());
    // These two tags and the pairs below repeat part of the series list. They must follow the full
    // list, because ProcessTag ignores them once it has read that one.
    GFileIO::WriteInt(stream, T::kTagVAMovieDataSetID, videoAnalysis.GetVADataSetID());
    GFileIO::WriteInt(stream, T::kTagVAMovieBaseColumnID, videoAnalysis.GetVABaseColumnID());
    std::wostringstream pairs;
    pairs.imbue(std::locale::classic());
    pairs << va.pointSeries.size();
    for (const SVAPointSeries& s : va.pointSeries)
        pairs << separator << s.xColumnID << separator << s.yColumnID;
    GFileIO::WriteTag(stream, T::kTagVAMovieIDXYPairs, pairs.str());

    GFileIO::WriteInt(stream, T::kTagVAMovieGraphID, va.graphID);
    GFileIO::WriteInt(stream, T::kTagVAMovieMode, va.mode);
    GFileIO::WriteInt(stream, T::kTagVAMovieState, static_cast<int>(videoAnalysis.state.mCurrentState));
    GFileIO::WriteFlag(stream, T::kTagVAMovieToggleTrails, va.showTrails);
    GFileIO::WriteFlag(stream, T::kTagVAMovieShowAxis, va.showAxis);
    GFileIO::WriteFlag(stream, T::kTagVAMovieShowScale, va.showScale);
    GFileIO::WriteTag(stream, T::kTagVAMovieScaleUnits, va.scaleUnits);
    GFileIO::WriteFlag(stream, T::kTagVAMovieSynchWithMovieOffset, va.synchWithMovieOffset);
    GFileIO::WriteDouble(stream, T::kTagVAMovieOffsetTime, va.offsetTime);
    GFileIO::WriteFlag(stream, T::kTagVAMovieMultiplePointsPerFrame, va.multiplePointsPerFrame);
    GFileIO::WriteDouble(stream, T::kTagVAMovieRotationAngle, va.rotationAngle);
    GFileIO::WriteTag(stream, T::kTagVAMovieRotationAngleParamterName, va.rotationAngleParameterName);
}

bool GUIQuickTime::ProcessTag(GFileIO& reader, int tag)
{
    // Listeners hear nothing while a tag is taken in, since the object is only partly read at that
    // point.
    StSuspendedBroadcasts quiet(*this);
    SVideoAnalysisData& va = videoAnalysis.data;
    // The content is fetched when one of these is called and not before, so a tag passed on to the
    // base class is still unread.
    auto text = [&] { return reader.GetTagContent(tag); };
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(text()) == 1; };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(text()); };
    auto number = [&] { return GTextUtils::ConvertStringToNumber(text()); };
    switch (tag)
    {
    case T::kTagQTAbsolutePath:
        absolutePath = GTextUtils::TranslatePathFromFile(text());
        return true;
    case T::kTagQTRelativePath:
        relativePath = GTextUtils::TranslatePathFromFile(text());
        return true;
    case T::kTagQTDeinterlaceMovie:
        // The tag can switch the setting on but not off; a 0 leaves the value the object already
        // has.
        if (flag())
            deinterlace = true;
        return true;
    case T::kTagQTCorrectForAspectRatio:
        if (flag())
            correctAspectRatio = true;
        return true;
    case T::kTagQTMovieDataSet:
        movieDataSetID = integer();
        return true;
    case T::kTagQTMovieTimeOffset:
        SetTimeOffset(number());
        return true;
    case T::kTagQTMovieReplaySpeed:
        SetReplaySpeed(number());
        return true;
    case T::kTagQTMovieControlOffsets:
    {
        const std::vector<std::wstring> values = Tokens(text());
        controlMargins = GRealRect(NumberAt(values, 0), NumberAt(values, 1), NumberAt(values, 2),
                                   NumberAt(values, 3));
        // Without a stored visibility, a margin other than 0 tells that the strip was shown. The
        // writer puts the visibility tags before this one, so a state read from them is kept.
        if (movieControlsState == kControlBarUnknown)
        {
            if (controlMargins.bottom != 0.0)
                movieControlsState = kControlBarShown;
            if (controlMargins.top != 0.0)
                topControlsState = kControlBarShown;
        }
        // The strips are taken out of the bounds and the margins are cleared, because the Create
        // methods add both again. Keeping either would enlarge the object at each opening.
        RemoveControlMarginsFromBounds();
        controlMargins = GRealRect();
        return true;
    }
    case T::kTagQTMovieVAEnabled:
        vaControlsState = flag() ? kControlBarShown : kControlBarHidden;
        return true;
    case T::kTagQTMovieCurrentMovieTime:
    {
        const double time = number();
        SetCurrentTimeValue(time < 0.0 ? 0.0 : time);
        return true;
    }
    case T::kTagQTMovieControllerVisible:
        movieControlsState = ControlBarState(integer());
        return true;
    case T::kTagQTTopMovieControllerVisible:
    case T::kTagQTTopMovieControllerVisible_3_5:
        topControlsState = ControlBarState(integer());
        return true;
    case T::kTagVAMovieData:
        needsVAOriginInit = !flag();
        // Motion is the starting type; the type tag that the writer puts next sets the one that
        // was stored.
        videoAnalysis.SetVAType(kVATypeMotion);
        return true;
    case T::kTagVAType:
        videoAnalysis.SetVAType(integer());
        return true;
    case T::kTagVAMovieStartScalePoint:
        // Both the line in force and the working line are set, so the overlay shows the stored
        // line and a cancelled scaling returns to it.
        va.scaleStartPoint = va.lastScaleStartPoint = ReadPoint(text());
        return true;
    case T::kTagVAMovieEndScalePoint:
        va.scaleEndPoint = va.lastScaleEndPoint = ReadPoint(text());
        return true;
    case T::kTagVAMovieActualDistance:
        va.actualDistance = number();
        return true;
    case T::kTagVAMoviePixelDistance:
        va.pixelDistance = number();
        return true;
    case T::kTagVAMovieOrigin:
        va.origin = ReadPoint(text());
        return true;
    case T::kTagVAMovieDataSetID:
    {
        const int id = integer();
        // Used when there was no full series list: this tag makes the first series, the next gives
        // it its base column, and the pairs fill in the rest.
        if (!dataSetInfoRead && va.pointSeries.empty())
        {
            SVAPointSeries series;
            series.dataSetID = id;
            va.pointSeries.push_back(series);
        }
        return true;
    }
    case T::kTagVAMovieBaseColumnID:
    {
        const int id = integer();
        if (!dataSetInfoRead && va.pointSeries.size() == 1)
            va.pointSeries.front().baseColumnID = id;
        return true;
    }
    case T::kTagVAMovieIDXYPairs:
    {
        const std::vector<std::wstring> values = Tokens(text());
        if (dataSetInfoRead || va.pointSeries.empty())
            return true;
        // Pairs are read while the text holds them, whatever the count says.
        const long long count = values.empty() ? 0 : GTextUtils::ConvertStringToInteger(values[0]);
        for (long long i = 0; i < count; ++i)
        {
            // Pair i starts at 1 + 2i, after the count: the second pair is at 3 and 4. The test
            // below wants both of its numbers to be there.
            const std::size_t at = 1 + 2 * static_cast<std::size_t>(i);
            if (at + 1 >= values.size())
                break;
            const int x = IntegerAt(values, at);
            const int y = IntegerAt(values, at + 1);
            if (i == 0)
            {
                va.pointSeries.front().xColumnID = x;
                va.pointSeries.front().yColumnID = y;
            }
            else
            {
                // Further pairs name just their two columns, so data set and base column come from
                // the first series.
                SVAPointSeries series;
                series.dataSetID = va.pointSeries.front().dataSetID;
                series.baseColumnID = va.pointSeries.front().baseColumnID;
                series.xColumnID = x;
                series.yColumnID = y;
                va.pointSeries.push_back(series);
            }
        }
        return true;
    }
    case T::kTagVAMovieDataSetInfo:
    {
        // Set before the text is looked at, so even an empty list keeps the shorter tags from
        // making series of their own.
        dataSetInfoRead = true;
        const std::vector<std::wstring> values = Tokens(text());
        const long long count = values.empty() ? 0 : GTextUtils::ConvertStringToInteger(values[0]);
        for (long long i = 0; i < count; ++i)
        {
            // Series i starts at 1 + 6i: the second takes positions 7 to 12. A series cut short by
            // the end of the text is left out whole, along with those after it.
            const std::size_t at = 1 + 6 * static_cast<std::size_t>(i);
            if (at + 5 >= values.size())
                break;
            SVAPointSeries series;
            series.dataSetID = IntegerAt(values, at);
            series.baseColumnID = IntegerAt(values, at + 1);
            series.xColumnID = IntegerAt(values, at + 2);
            series.yColumnID = IntegerAt(values, at + 3);
            series.extraColumnID = IntegerAt(values, at + 4);
            series.isStandard = IntegerAt(values, at + 5) == 1;
            va.pointSeries.push_back(series);
        }
        return true;
    }
    case T::kTagVAMovieGraphID:
        va.graphID = integer();
        return true;
    case T::kTagVAMovieMode:
        videoAnalysis.SetVAMode(integer());
        return true;
    case T::kTagVAMovieState:
        // Written after the mode, so the stored state has the last word over anything SetVAMode
        // did to it.
        videoAnalysis.state.mCurrentState = static_cast<EVideoAnalysisState>(integer());
        return true;
    case T::kTagVAMovieToggleTrails:
        va.showTrails = flag();
        return true;
    case T::kTagVAMovieShowScale:
        va.showScale = flag();
        return true;
    case T::kTagVAMovieShowAxis:
        va.showAxis = flag();
        return true;
    case T::kTagVAMovieScaleUnits:
        va.scaleUnits = text();
        return true;
    case T::kTagVAMovieSynchWithMovieOffset:
        va.synchWithMovieOffset = flag();
        return true;
    case T::kTagVAMovieOffsetTime:
        va.offsetTime = number();
        return true;
    case T::kTagVAMovieMultiplePointsPerFrame:
        va.multiplePointsPerFrame = flag();
        return true;
    case T::kTagVAMovieRotationAngle:
        // Assigned directly and without turning the points, since the angle stored is the one they
        // were saved with.
        va.rotationAngle = number();
        return true;
    case T::kTagVAMovieRotationAngleParamterName:
        va.rotationAngleParameterName = text();
        return true;
    case T::kTagAnimateMeterLinkIDs:
        linkedIDs = GUtils::ConvertStringToIntVector(text());
        return true;
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}

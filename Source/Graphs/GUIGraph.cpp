/*
 * Provides what the graph types share: title, display switches, selection, and the legend and
 * analysis boxes that hang on a graph as subordinate objects. Message is the hub: a changed column
 * is passed on to the boxes by DependentObjectChanged, which also posts a re-check; Recheck later
 * validates links, autoscales and deletes tagged boxes. The switches and the boxes are separate
 * state, so code that changes one has to bring the other in line. New boxes start in a cascade and
 * can then be moved to free space, and ComputeAutoscaleRange widens a data range to tick steps for
 * the axes.
 */
#include "GUIGraph.h"

#include "GApplicationBrain.h"
#include "GAxis.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIHelper.h"
#include "GUIHelperData.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperLegend.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int kExamineBoxType = 84;
constexpr int kGCPeakIntegralType = 86;
constexpr int kCurveFitBoxType = 89;
// The room kept between a new box and the edges and boxes around it.
constexpr double kHelperGap = 0.05;
constexpr int kLegendType = 90;
constexpr int kDataTableType = 73;
} // namespace

// While the base constructor runs, virtual calls do not yet reach this class, so the size from
// GUIGraph::GetDefaultSize can only take effect from this body on.
GUIGraph::GUIGraph(int type, GStdObject* parent) : GUIObject(type, parent)
{
    // The base placed the object at its own default size: again at the
    // graph's.
    GUIObject::PlaceAtNextPosition();
}

GUIGraph::~GUIGraph() = default;

// --- Document object ---

void GUIGraph::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO;
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteStartTag(stream, T::kTagGraphTitle, false);
    // The title is escaped here and unescaped in ProcessTag; the two calls have to stay a pair for
    // a title to survive saving and loading.
    stream << GTextUtils::EscapeCharacters(mTitle, true);
    GFileIO::WriteEndTag(stream, T::kTagGraphTitle, false);
    GFileIO::WriteStartTag(stream, T::kTagGraphTitleColor, false);
    stream << GFileIO::RGBColorToString(mTitleColor);
    GFileIO::WriteEndTag(stream, T::kTagGraphTitleColor, false);
    const std::pair<int, bool> switches[] = {
        {T::kTagGraphShowPoints, mShowPoints},         {T::kTagGraphInterpolate, mInterpolate},
        {T::kTagGraphShowTangent, mShowTangent},       {T::kTagGraphShowLegend, mShowLegend},
        {T::kTagGraphShowCursorStatus, mShowCursorStatus}, {T::kTagGraphShowCursorDelta, mShowCursorDelta},
    };
    for (const auto& [tag, on] : switches)
    {
        GFileIO::WriteStartTag(stream, tag, false);
        stream << (on ? L"1" : L"0");
        GFileIO::WriteEndTag(stream, tag, false);
    }
}

bool GUIGraph::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO;
    // Broadcasts stay suspended until this function returns, whichever case returns, so reading a
    // tag does not set off reactions to a half-loaded graph.
    StSuspendedBroadcasts quiet(*this);
    // Only the number 1 counts as on, which matches the 1 and 0 that WriteToXDUDStream writes;
    // other numbers read as off.
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };
    switch (tag)
    {
    case T::kTagGraphShowPoints:
        mShowPoints = flag();
        return true;
    case T::kTagGraphInterpolate:
        mInterpolate = flag();
        return true;
    case T::kTagGraphShowTangent:
        mShowTangent = flag();
        return true;
    case T::kTagGraphShowCursorStatus:
        mShowCursorStatus = flag();
        return true;
    case T::kTagGraphShowCursorDelta:
        mShowCursorDelta = flag();
        return true;
    case T::kTagGraphShowLegend:
        mShowLegend = flag();
        return true;
    case T::kTagGraphTitle:
        mTitle = GTextUtils::UnescapeCharacters(reader.GetTagContent(tag));
        return true;
    case T::kTagGraphTitleColor:
    {
        // Just red, green and blue are taken over from the file; the other parts of mTitleColor
        // keep their values.
        const GXColor color = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        mTitleColor.red = color.red;
        mTitleColor.green = color.green;
        mTitleColor.blue = color.blue;
        return true;
    }
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}

// --- Messages ---

int GUIGraph::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kClearSelection:
        mSelectionActive = false;
        InvalidateAndRedraw();
        return 0;
    case Msg::kRecheckGraph:
        Recheck();
        return 0;
    case Msg::kDeferredRecalculate:
    case Msg::kColumnChanged:
    case Msg::kColumnVisibilityChanged:
    case Msg::kChanged:
        if (!data && message == Msg::kColumnChanged)
        {
            // A column's data changed without saying which column: every
            // trace is read again.
            InvalidateColumnCache(0);
            InvalidateAndRedraw();
        }
        if (data)
        {
            // The boxes hear of the change first, then the trace cache is dropped. The autoscale
            // is not at risk from old values, since the re-check is only queued here and runs
            // after this handler.
            DependentObjectChanged(message, data);
            // 103 comes with the column's ID, the others with the object.
            InvalidateColumnCache(message == Msg::kColumnVisibilityChanged
                                      ? *static_cast<int*>(data)
                                      : static_cast<GStdObject*>(data)->GetID());
            RefreshLegend();
        }
        return 0;
    case Msg::kColumnOptionsChanged:
    case Msg::kNameChanged:
    case Msg::kOptionsChanged:
        DependentObjectChanged(message, data);
        RefreshLegend();
        return 0;
    case Msg::kColumnEmptied:
        Broadcast(Msg::kColumnEmptied, this);
        RefreshLegend();
        return 0;
    case Msg::kColumnRowsChanged:
        // The data is a column ID here, while the boxes are to receive the column object;
        // ColumnChanged does the conversion and drops an ID that names no object.
        if (data)
            ColumnChanged(static_cast<int*>(data));
        RefreshLegend();
        return 0;
    case Msg::kPreferencesChanged:
        InvalidateAndRedraw();
        return 0;
    case Msg::kLegendOn:
        mShowLegend = true;
        CreateLegendHelper();
        InvalidateAndRedraw();
        return 0;
    case Msg::kLegendOff:
        mShowLegend = false;
        RemoveLegendHelper();
        InvalidateAndRedraw();
        return 0;
    case Msg::kAutoscale:
        DoAutoscale(data ? *static_cast<int*>(data) : 6, nullptr);
        return 0;
    case Msg::kExamineMoved:
        // The graph whose ID comes with the message is the one that moved, so it does not redraw a
        // second time.
        if (data && *static_cast<int*>(data) != GetID())
            OS_XInvalidate();
        return 0;
    case Msg::kHelperClosing:
        if (data)
            RemoveHelper(*static_cast<int*>(data));
        return 0;
    case Msg::kSetSelectionRect:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GUIGraph::Message", __LINE__))
            return 0;
        SetSelectionRect(*static_cast<GRealRect*>(data), false);
        return 0;
    case Msg::kRecalculateHelpers:
    {
        std::vector<GUIObject*> subordinates;
        GetSubordinateObjects(subordinates, 0);
        for (GUIObject* object : subordinates)
            if (dynamic_cast<GUIHelper*>(object))
                object->InvalidateAndRedraw();
        return 0;
    }
    case Msg::kCollectDataObjectIDs:
        // The two-dimensional graph answers which data it shows.
        return 0;
    case Msg::kObjectDeleted:
        if (data)
            DependentObjectDeleted(*static_cast<int*>(data));
        return 0;
    case Msg::kKey:
        // The result 1 tells the sender that the key was used, 0 that it was not.
        return data && XNudge(*static_cast<std::int32_t*>(data)) ? 1 : 0;
    case Msg::kNudgeLeft:
    case Msg::kNudgeRight:
        NudgeExamine(message == Msg::kNudgeRight);
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

bool GUIGraph::IsEnabledForMessage(int message)
{
    if (message == Msg::kLegendOn || message == Msg::kLegendOff || message == Msg::kAutoscale)
        return true;
    return GUIObject::IsEnabledForMessage(message);
}

bool GUIGraph::AcceptsDragKind(int kind, void*)
{
    return kind == 2;
}

void GUIGraph::Copy(GStdObject* other)
{
    GUIObject::Copy(other);
    auto* source = dynamic_cast<GUIGraph*>(other);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraph::Copy", __LINE__))
        return;
    mTitle = source->mTitle;
    mTitleColor = source->mTitleColor;
    mShowPoints = source->mShowPoints;
    mShowLegend = source->mShowLegend;
    mShowTangent = source->mShowTangent;
    mInterpolate = source->mInterpolate;
    mShowCursorStatus = source->mShowCursorStatus;
    mShowCursorDelta = source->mShowCursorDelta;
    mSelectionActive = source->mSelectionActive;
    // The selection rectangle goes through its setter, unlike the plain fields above. The boxes of
    // the source are not copied here, only the switches, so mShowLegend can be on without a legend
    // box until SyncLegendHelper runs.
    SetSelectionRect(source->mSelectionRect, false);
}

void GUIGraph::GetDefaultSize(double& width, double& height) const
{
    width = 6.0;
    height = 4.0;
}

void GUIGraph::GetMinimumSize(double& width, double& height) const
{
    width = 2.0;
    height = 1.2;
}

// Direction 1 nudges left and 2 nudges right, as kNudgeLeft and kNudgeRight do. The key is refused
// when neither points nor tangent are shown, the same test that GraphsTakeNudgeKeys makes for the
// whole page.
bool GUIGraph::XNudge(std::int32_t direction)
{
    if ((direction != 1 && direction != 2) || !(mShowPoints || mShowTangent))
        return false;
    NudgeExamine(direction == 2);
    return true;
}

// --- Dependencies ---

std::pair<double, double> GUIGraph::GetHelperRange(int)
{
    // This base answer is an empty range at 0, which AddHelperDataObjectWithOffset would pass on
    // as the start range of a new data box.
    return {0.0, 0.0};
}

// Message and data go on to the boxes unchanged, so data must be of the kind they expect for that
// message. The re-check is posted instead of called because Recheck can delete boxes, which must
// not happen while this loop walks over them.
void GUIGraph::DependentObjectChanged(int message, void* data)
{
    std::vector<GUIObject*> subordinates;
    GetSubordinateObjects(subordinates, 0);
    for (GUIObject* object : subordinates)
        object->Message(message, data);
    InvalidateAndRedraw();
    // The queue drops repeats: a burst of changes costs one re-check.
    GMessenger::PostMessageToObject(GetID(), Msg::kRecheckGraph, "GUIGraph::DependentObjectChanged", __FILE__,
                                    __LINE__);
}

void GUIGraph::ColumnChanged(int* columnID)
{
    if (!columnID)
        return;
    if (GStdObject* column = GetObjectPtrFromID(*columnID))
        DependentObjectChanged(Msg::kColumnRowsChanged, column);
}

// Order matters: orphaned boxes must be tagged before the page deletes its tagged children, and
// the broadcast comes last so that listeners find the graph already rescaled and cleared of them.
// Without a current page nothing is deleted or marked stale, but the broadcast still goes out.
void GUIGraph::Recheck()
{
    ValidateLinks();
    DoAutoscale(5, nullptr);
    TagOrphanedHelpers();
    if (GApplicationBrain* brain = GetAppBrain())
        if (GPage* page = brain->GetCurrentPage())
        {
            page->DeleteTaggedChildren();
            page->MarkAllObjectsStale();
        }
    Broadcast(Msg::kGraphRechecked, this);
}

// --- Analysis boxes and the legend ---

void GUIGraph::CreateLegendHelper()
{
    // The legend is found by its type among the broadcast targets, so a repeated call makes no
    // second box and merely redraws the one that is there.
    if (!GetBroadcastTargetOfType(kLegendType))
    {
        GStdObject* page = GetCurrentPage(false);
        GStdObject* made = GDocument::CreateGUIObjectOfType(kLegendType, page ? page : GetParent());
        auto* legend = dynamic_cast<GUIHelperLegend*>(made);
        if (!GUtils::Assert(legend != nullptr, __FILE__, "GUIGraph::CreateLegendHelper", __LINE__))
        {
            delete made;
            return;
        }
        AddSubordinateObject(legend);
        legend->SetInitialBounds();
        legend->SetSelected(true);
    }
    if (auto* legend = dynamic_cast<GUIObject*>(GetBroadcastTargetOfType(kLegendType)))
        legend->InvalidateAndRedraw();
}

void GUIGraph::RemoveLegendHelper()
{
    // The box is only tagged here; tagged children of the page are deleted later, for example by
    // Recheck.
    if (GStdObject* legend = GetBroadcastTargetOfType(kLegendType))
        TagSubordinate(legend->GetID());
}

// Brings the legend box in line with mShowLegend after the switch was set on its own, as
// ProcessTag and Copy do.
void GUIGraph::SyncLegendHelper()
{
    if (mShowLegend)
        CreateLegendHelper();
    else
        RemoveLegendHelper();
}

void GUIGraph::RefreshLegend()
{
    if (auto* legend = dynamic_cast<GUIHelperLegend*>(GetBroadcastTargetOfType(kLegendType)))
        legend->InvalidateAndRedraw();
}

void GUIGraph::AddHelperDataObjectWithOffset(GUIHelper* helper, int traceColumnID)
{
    if (!GUtils::Assert(helper != nullptr, __FILE__, "GUIGraph::AddHelperDataObjectWithOffset", __LINE__))
        return;
    const GRealRect bounds = GetXBounds();
    // The list is taken before the new box is added, so the box is never compared with itself in
    // the search below.
    std::vector<GUIObject*> subordinates;
    GetSubordinateObjects(subordinates, 0);
    auto taken = [&](double x, double y)
    {
        for (GUIObject* object : subordinates)
        {
            const GRealRect other = object->GetXBounds();
            if (std::fabs(other.left - x) < 1.1e-99 && std::fabs(other.top - y) < 1.1e-99)
                return true;
        }
        return false;
    };
    // Candidates only move on (right within a column, and column by
    // column), so the search ends after at most one step per box.
    double x = bounds.left + 0.75;
    // On a graph of 6 by 4 the places tried, measured from its top left corner, are (1.5, 1.5),
    // (2.25, 2.25), (3, 3) and (3.75, 3.75). The next would pass the bottom at 4.5, so column 3
    // starts at (2.25, 1.875), and column 4 at (3, 1.5). Odd columns start 0.375 lower, which
    // keeps their boxes off the corners of the even ones.
    double y = bounds.top + 0.75;
    int column = 2;
    do
    {
        x += 0.75;
        y += 0.75;
        if (x > bounds.right || y > bounds.bottom)
        {
            ++column;
            y = bounds.top + 1.5 + (column % 2 == 1 ? 0.375 : 0.0);
            x = bounds.left + column * 0.75;
        }
    } while (taken(x, y));
    helper->SetVisible(true);
    AddSubordinateObject(helper);
    helper->SetInitialBounds();
    helper->SetSelected(true);
    // A data box that already has its range and trace keeps them; only a fresh one is set up from
    // the graph.
    if (auto* data = dynamic_cast<GUIHelperData*>(helper); data && !data->IsInitialized())
    {
        const auto [from, to] = GetHelperRange(traceColumnID);
        // A fit made over the whole trace fits the whole trace, the points
        // that come after it too.
        if (helper->GetType() == kCurveFitBoxType && HelperRangeHoldsWholeTrace(traceColumnID))
            data->SetUsingEntireRange(true);
        data->InitializeRangeAndTrace(from, to, traceColumnID);
    }
    // The size comes from SetInitialBounds and the set-up above, the position from the search. The
    // offset has to be stored again because it is relative to the graph's corner and the box has
    // just moved.
    const GRealRect old = helper->GetXBounds();
    const GRealRect placed(x, y, x + old.Width(), y + old.Height());
    helper->SetXBounds(placed);
    helper->SetSubordinateOffset(placed.GetOffsetFrom(GetXBounds()));
    // Boxes are taller than the cascade's step and grow with their text:
    // cascaded, each would cover the last lines of the one before. Their
    // size is known at their first layout, which moves them clear.
    if (helper->GetType() != kGCPeakIntegralType)
        helper->SetWaitingForFreeSpace(true);
}

GRealRect GUIGraph::GetHelperPlacementArea() const
{
    return GetXBounds();
}

// Moves the box to the first free place, row by row from the top and from left to right in each,
// and returns false with the box unmoved when there is none. With an area from (0.05, 0.05) to
// (5.95, 3.95) and a 2 by 1 box in its corner, that box widened by the gap ends at (2.1, 1.1), so
// a second 2 by 1 box lands at (2.1, 0.05).
bool GUIGraph::PlaceHelperInFreeSpace(GUIHelper* helper)
{
    if (!helper)
        return false;
    const GRealRect own = helper->GetXBounds();
    const double width = own.Width();
    const double height = own.Height();
    GRealRect area = GetHelperPlacementArea();
    area.Normalize();
    area.Inset(kHelperGap);
    // The test is written as a negation so that a size that is not a number is refused as well as
    // one of zero.
    if (!(width > 0.0 && height > 0.0) || width > area.Width() || height > area.Height())
        return false;

    // What the box must keep clear of: the graph's other shown boxes, each
    // widened by the gap. A box still waiting for its own place is not
    // there yet.
    std::vector<GUIObject*> subordinates;
    GetSubordinateObjects(subordinates, 0);
    std::vector<GRealRect> taken;
    for (GUIObject* object : subordinates)
    {
        auto* other = dynamic_cast<GUIHelper*>(object);
        if (object == helper || !object->IsVisible() || (other && other->IsWaitingForFreeSpace()))
            continue;
        GRealRect rect = object->GetXBounds();
        rect.Normalize();
        rect.Inset(-kHelperGap);
        taken.push_back(rect);
    }
    // A free place, when there is one, has its left edge on the area's or
    // on a taken box's right edge, and its top on the area's or a taken
    // box's bottom edge: only these corners are tried.
    std::vector<double> lefts{area.left};
    std::vector<double> tops{area.top};
    for (const GRealRect& rect : taken)
    {
        lefts.push_back(rect.right);
        tops.push_back(rect.bottom);
    }
    std::sort(lefts.begin(), lefts.end());
    std::sort(tops.begin(), tops.end());
    for (double top : tops)
        for (double left : lefts)
        {
            const GRealRect candidate(left, top, left + width, top + height);
            if (candidate.left < area.left || candidate.top < area.top || candidate.right > area.right ||
                candidate.bottom > area.bottom)
                continue;
            // The comparisons are strict, so touching a widened rectangle is allowed. The
            // candidates depend on this, since their edges lie exactly on those of the taken
            // boxes.
            const bool overlaps = std::any_of(taken.begin(), taken.end(),
                                              [&](const GRealRect& rect)
                                              {
                                                  return candidate.left < rect.right && rect.left < candidate.right &&
                                                         candidate.top < rect.bottom && rect.top < candidate.bottom;
                                              });
            if (overlaps)
                continue;
            helper->SetXBounds(candidate);
            helper->SetSubordinateOffset(candidate.GetOffsetFrom(GetXBounds()));
            return true;
        }
    return false;
}

void GUIGraph::RemoveHelper(int helperID)
{
    auto* helper = dynamic_cast<GUIHelper*>(GetObjectPtrFromID(helperID));
    // A box that hangs on another graph is left alone, so a closing message that reaches several
    // graphs changes just the owner.
    if (!helper || helper->GetSubordinateToID() != GetID())
        return;
    if (helper->GetType() == kExamineBoxType)
    {
        // The switches follow the box: with points and tangent off, XNudge refuses the keys again.
        // They are cleared before the messages go out, so receivers see the new state.
        mShowPoints = false;
        mInterpolate = false;
        mShowTangent = false;
        GMessenger::SendMessage(Msg::kExamineMoved, nullptr);
        GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
    }
    else if (helper->GetType() == kLegendType)
        mShowLegend = false;
    // This ends the link to the box and does not delete it; the sender of kHelperClosing is
    // already closing it.
    RemoveBroadcastTarget(helperID);
    InvalidateAndRedraw();
}

void GUIGraph::ListenToColumn(int columnID, bool listen)
{
    if (!listen)
        return;
    if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID)))
        column->AddBroadcastTarget(GetID());
}

GXColor GUIGraph::GetColumnColor(int columnID)
{
    if (const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(columnID)))
        return column->GetColor();
    return GXColor(0, 0, 0, 0xFFFF, 0);
}

// Returns the trace column of the first fit box that uses the model, or 0. The first match
// decides: if its column no longer exists the answer is 0, and later boxes with the same model are
// not tried.
int GUIGraph::GetFitColumnOfModel(int modelID) const
{
    std::vector<GUIObject*> boxes;
    GetSubordinateObjects(boxes, kCurveFitBoxType);
    for (GUIObject* object : boxes)
    {
        const auto* fit = dynamic_cast<const GUIHelperDataCurveFit*>(object);
        if (!fit || fit->GetFunctionModelID() != modelID)
            continue;
        const int column = fit->GetTraceColumnID();
        return dynamic_cast<GColumn*>(GetObjectPtrFromID(column)) ? column : 0;
    }
    return 0;
}

bool GUIGraph::GraphsTakeNudgeKeys()
{
    GPage* page = GetCurrentPage(true);
    if (!page)
        return false;
    // A data table with an edit in progress needs the keys for itself, so it takes precedence over
    // the graphs. Only the first selected object is looked at.
    if (GApplicationBrain* brain = GetAppBrain())
        if (const auto* selected = dynamic_cast<const GUIObject*>(brain->GetFirstSelectedObject()))
            if (selected->GetType() == kDataTableType && selected->IsLocalEditActive())
                return false;
    for (GStdObject* object : page->GetDeepChildListOfTypes({70, 71, 72}))
        if (const auto* graph = dynamic_cast<const GUIGraph*>(object))
            if (graph->mShowPoints || graph->mShowTangent)
                return true;
    return false;
}

namespace
{
// One widening step of the autoscale loops, none when the step no longer
// changes the value (extreme magnitudes), and never beyond the loops' bound.
bool StepWithin(double& t, double step, int& steps)
{
    // The counter belongs to the caller and runs through one whole loop, which bounds the loop
    // even when the step is tiny compared with the distance.
    if (++steps > GAxis::kMaxTickSteps - 1)
        return false;
    // At 1e20 a step of 1 is lost in rounding and the sum equals the old value; without the test
    // below the loop would run on without getting anywhere.
    const double next = t + step;
    if (GUtils::LimitMagnitude(std::fabs(next - t)) < 1.1e-99)
        return false;
    t = next;
    return true;
}
} // namespace

// Widens both ends to minor tick steps. If the ticks for 2 to 9 were 0, 2 and so on to 10 with one
// minor tick between, the step is 1: the low end starts at -1 and climbs to 1, the high end starts
// at 11 and comes down to 9. The low end so lands up to one step below the data, the high end on
// the data or less than one step above.
std::pair<double, double> GUIGraph::ComputeAutoscaleRange(double low, double high, bool logarithmic)
{
    double a = low;
    double b = high;
    double firstStep = 0.0;
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<double> ticks;
        int minors = 0;
        GAxis::ComputeAxisTicks(a, b, &ticks, &minors, logarithmic, 0);
        // A step needs two ticks. With fewer, the range reached so far is returned, in the first
        // pass the unchanged input.
        if (ticks.size() < 2)
            break;
        double m = (ticks[1] - ticks[0]) / (minors + 1);
        // The second pass takes its ticks from the widened range. If the step is the same, the
        // first result stands; otherwise both ends are worked out afresh from low and high, so the
        // widening does not add up.
        if (pass == 0)
            firstStep = m;
        else if (m == firstStep)
            break;
        a = low;
        b = high;
        const double z = logarithmic ? 1.0 : 0.0;
        // An end that lies exactly on 0, or on 1 for a logarithmic axis, stays there, so data that
        // starts at 0 gets an axis that starts at 0.
        if (a != z)
        {
            double t = ticks.front() - m;
            // A logarithmic axis cannot reach 0 or below, so there the low end stays on the data
            // when the step would lead that far.
            if (!logarithmic || t > 0.0)
            {
                int steps = 0;
                while (t < a - m && StepWithin(t, m, steps))
                {
                }
                a = t;
            }
        }
        if (b != z)
        {
            // Logarithmic ticks lie further apart towards the top, so the step for the high end is
            // taken from the last two ticks instead of the first two.
            if (logarithmic)
                m = (ticks[ticks.size() - 1] - ticks[ticks.size() - 2]) / (minors + 1);
            double t = ticks.back() + m;
            int steps = 0;
            while (t >= b + m && StepWithin(t, -m, steps))
            {
            }
            b = t;
        }
    }
    return {a, b};
}

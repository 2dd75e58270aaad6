// What a two-dimensional graph does with the messages that reach it: menu
// commands and their enabling, the analysis switches and the examine box,
// broadcasts of columns, runs, replays and linked graphs; and its
// diagnostic dump, type name and screen-reader description.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUtils.h"
#include "SUnitChange.h"

#include <algorithm>

namespace
{
// These numbers select objects by type: GetSubordinateObjects filters with them, and
// CreateNewHelperData and CreateGUIObjectOfType build from them. A value must therefore agree with
// the type the objects themselves carry.
constexpr int kPointsTangentType = 84;
constexpr int kIntegralBoxType = 85;
constexpr int kGCPeakType = 86;
constexpr int kStatisticsBoxType = 88;
constexpr int kCurveFitBoxType = 89;
constexpr int kGCPeakSummaryType = 92;
constexpr int kStripChartMode = 4;
constexpr int kManualScaleMode = 2;

// A new data set, or a data object in one, that new data may be plotted from:
// the user's (deletable) or the latest run.
bool IsAddableDataSet(const GStdObject* object)
{
    // dynamic_cast turns a null object into a null result, so null answers false.
    // OnNewDataObjectAdded relies on this when it passes a parent without testing it first.
    const auto* dataSet = dynamic_cast<const GDataSet*>(object);
    return dataSet && (dataSet->IsDeletable() || dataSet->GetLatest());
}
} // namespace

// What data points to depends on the message. The casts are static and check nothing, so sender
// and case must agree on the type. Handled messages answer 0, except those that pass on the result
// of a peak integration, a curve fit or the base class.
int GUIGraph2D::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kStrikeRows:
    case Msg::kRestoreRows:
        StrikeSelectedRows(message == Msg::kStrikeRows);
        return 0;
    case Msg::kRecheckGraph:
        // A graph inside a dialog shows a fixed preview.
        if (IsPreview())
            return 0;
        return GUIGraph::Message(message, data);
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kNewDataObjects:
        OnNewDataObjectAdded(static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kColumnThinned:
        if (data)
            InvalidateColumnCache(*static_cast<const int*>(data));
        return 0;
    case Msg::kErrorUseChanged:
        if (data)
            ShowErrorBarsForColumn(static_cast<GStdObject*>(data)->GetID());
        return 0;
    case Msg::kErrorSettingsChanged:
    {
        if (!data)
            return 0;
        const int columnID = static_cast<GStdObject*>(data)->GetID();
        // The pairs are held in a local vector, so whatever DoAutoscale does to the graph cannot
        // disturb the loop. The column counts in either role: with trace 7 over base 3, a change
        // to 7 or to 3 rescales the graph.
        const std::vector<STracePair> pairs = TracePairs();
        for (const STracePair& pair : pairs)
            if (pair.baseColumnID == columnID || pair.traceID == columnID)
            {
                DoAutoscale(5, nullptr);
                InvalidateAndRedraw();
            }
        return 0;
    }
    case Msg::kRemoveAllColumns:
        // Traces first: a base column set while traces remain re-pairs them
        // and may take a base column again.
        RemoveAllTraces();
        SetBaseColumnID(0, true);
        return 0;
    case Msg::kShowWaitingText:
        // A sensor's own column as well as one computed from a sensor's.
        for (int id : GetPlottedColumnIDsOfType68(true))
        {
            const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(id));
            // One such column is enough: the waiting text is armed once for the whole graph, and
            // the loop stops there.
            if (column && (column->GetSensorColumn() || column->GetDependentSensorColumn()))
            {
                ArmWaitingText();
                break;
            }
        }
        return 0;
    case Msg::kTableSelectionChanged:
        SetSelectionFromTable(static_cast<const SSelectionBroadcast*>(data));
        return 0;
    case Msg::kDocumentOpened:
    case Msg::kPasted:
    case Msg::kUndoRestored:
        RefreshGCPeakHelpers();
        return 0;
    case Msg::kReplayStarting:
    case Msg::kReplayEnded:
    {
        const auto* ids = static_cast<const std::vector<int>*>(data);
        if (!ids)
            return 0;
        const std::vector<int> traced = GetTracedColumnIDs();
        // A replay touches this graph only if it shares a traced column with the list. With traces
        // 7 and 8, the list {3, 8} concerns it and {3, 4} does not; then the scale modes are
        // neither saved nor changed.
        const bool concerned = std::any_of(ids->begin(), ids->end(), [&](int id)
                                           { return std::find(traced.begin(), traced.end(), id) != traced.end(); });
        if (!concerned)
            return 0;
        if (message == Msg::kReplayStarting)
        {
            // A second replay start keeps the modes the first one saved.
            if (!mScaleModesSaved)
            {
                mSavedXScaleMode = mXScaleMode;
                mSavedYScaleMode = mYScaleMode;
                mScaleModesSaved = true;
            }
            // A strip chart keeps its own X mode through the replay, while Y is held manual in
            // either case. With X at 4 and Y at 1, the replay runs with 4 and 2, and its end
            // brings back 4 and 1.
            if (mXScaleMode != kStripChartMode)
                mXScaleMode = kManualScaleMode;
            mYScaleMode = kManualScaleMode;
        }
        else if (mScaleModesSaved)
        {
            // Only what this graph's replay start replaced comes back.
            mXScaleMode = mSavedXScaleMode;
            mYScaleMode = mSavedYScaleMode;
            mScaleModesSaved = false;
        }
        return 0;
    }
    case Msg::kExamineOn:
    case Msg::kExamineOff:
    case Msg::kTangentOn:
    case Msg::kTangentOff:
    case Msg::kIntegral:
    case Msg::kInterpolationCalculator:
    case Msg::kStatistics:
    case Msg::kCurveFitBox:
        HandleAnalysisCommand(message);
        return 0;
    case Msg::kGCPeakIntegral:
        return DoGCPeakIntegration();
    case Msg::kCurveFit:
    case Msg::kManualCurveFit:
        return DoCurveFit(message == Msg::kCurveFit);
    case Msg::kInterpolateOn:
        if (CanInterpolate())
        {
            // Set before the box is redrawn or created, so that the box already finds
            // interpolation on. If points or tangent show, a box should exist and needs just a
            // redraw, and mShowPoints joins a lone tangent. Otherwise the examine command sets
            // mShowPoints and makes the box.
            mInterpolate = true;
            std::vector<GUIObject*> boxes;
            GetSubordinateObjects(boxes, kPointsTangentType);
            if (mShowPoints || mShowTangent)
            {
                mShowPoints = true;
                for (GUIObject* box : boxes)
                    box->InvalidateAndRedraw();
            }
            else
                HandleAnalysisCommand(Msg::kExamineOn);
        }
        InvalidateAndRedraw();
        return 0;
    case Msg::kInterpolateOff:
        // Examining stays on: mShowPoints and its box are left alone. The reverse does not hold,
        // since kExamineOff clears mInterpolate as well.
        mInterpolate = false;
        InvalidateAndRedraw();
        return 0;
    case Msg::kZoomIn:
        ZoomIn(true, true, true);
        return 0;
    case Msg::kZoomOut:
        ZoomOut();
        return 0;
    case Msg::kLinkedSelectionChanged:
        // A void pointer cannot be cast dynamically, so it first becomes the GStdObject pointer
        // that the sender must have passed. A sender that is not a two-dimensional graph comes out
        // null, which FollowLinkedSelection ignores.
        FollowLinkedSelection(dynamic_cast<GUIGraph2D*>(static_cast<GStdObject*>(data)));
        return 0;
    case Msg::kExamineMoved:
        FollowLinkedExamine(static_cast<const SExamineInfo*>(data));
        return 0;
    case Msg::kGraphBoundsChanged:
        InvalidateAndRedraw();
        return 0;
    case Msg::kRangeChanged:
        HandleRangeChange(static_cast<const SGraphRangeChange*>(data));
        return 0;
    case Msg::kLogChanged:
        HandleLogChange(static_cast<const SGraphLogChange*>(data));
        return 0;
    case Msg::kAutoscaleChanged:
        HandleAutoscaleChange(static_cast<const SGraphAutoscaleChange*>(data));
        return 0;
    case Msg::kSetUpNewObject:
        ApplyCollectionXRange();
        return 0;
    case Msg::kCollectionStopped:
        if (mShowPoints || mShowTangent)
            SetExaminePosition(GetExaminePosition());
        DoAutoscale(5, nullptr);
        return 0;
    case Msg::kUnitsConverted:
    {
        const auto* change = static_cast<const SUnitChange*>(data);
        if (!GUtils::Assert(change != nullptr && change->conversion.expression != nullptr, __FILE__,
                            "GUIGraph2D::Message", __LINE__))
            return 0;
        bool converted = false;
        // Axis ranges are converted only while this flag is set, which kUnitsSwitching does.
        // Without it the message just redraws the graph.
        if (mConvertRangeOnUnitChange)
        {
            // The right axis is asked first because IsColumnPlotted is also true of columns there.
            // One message converts one axis: a column on the right changes the right range and
            // leaves the left one alone. The left branch also accepts a column that is not plotted
            // here but is among the Y links.
            if (mRightYAxisShown && IsOnRightYAxis(change->columnID))
            {
                ConvertAxisRangeForUnitChange(mRightYAxis.minimum, mRightYAxis.maximum, *change, true);
                converted = true;
            }
            else if (IsColumnPlotted(change->columnID) || IsColumnInYLinks(change->columnID))
            {
                ConvertAxisRangeForUnitChange(mYAxis.minimum, mYAxis.maximum, *change, false);
                converted = true;
            }
        }
        if (converted)
        {
            // The boxes hanging on the graph (and on them) convert what they show.
            const std::vector<int> subordinates = GetDeepSubordinateObjectIDs();
            GMessenger::SendMessageToObjects(&subordinates, Msg::kArrowheadUnitsConverted,
                                             const_cast<SUnitChange*>(change), true);
        }
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kUnitsSwitching:
        mConvertRangeOnUnitChange = true;
        return 0;
    case Msg::kLatestRunCopied:
    {
        const auto* copies = static_cast<const std::vector<IDPair>*>(data);
        if (!GUtils::Assert(copies != nullptr, __FILE__, "GUIGraph2D::Message", __LINE__))
            return 0;
        // Without a base column there is nothing to plot the copies against, and a base in time of
        // day takes none of them either.
        const auto* base = dynamic_cast<const GColumn*>(GetObjectPtrFromID(mBaseColumnID));
        if (!base || base->IsTimeOfDay())
            return 0;
        for (const IDPair& copy : *copies)
        {
            // Each pair names the original first and its copy second, and the copy joins the axis
            // its original is on. For the pair (12, 40), column 40 goes right if 12 is on the
            // right, left if 12 is plotted on the left, and nowhere if 12 is not plotted.
            if (!IsColumnPlotted(copy.first))
                continue;
            if (IsOnRightYAxis(copy.first))
                AddTraceOnRightYAxis(copy.second);
            else
                AddTrace(copy.second, 0);
        }
        mSelectionActive = false;
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kCollectDataObjectIDs:
        CollectDependencies(data);
        return 0;
    case Msg::kObjectRenumbered:
    {
        // After the base class has mended its own references.
        const int answer = GUIGraph::Message(message, data);
        // The graph's own references are replaced only when a pair came with the message, but the
        // base class's answer is returned in both cases.
        if (const auto* pair = static_cast<const IDPair*>(data))
            ReplaceColumnID(SColumnIDChange{pair->first, pair->second});
        return answer;
    }
    case Msg::kRenumberingDone:
    {
        // Renumbering left the objects naming the graph; they hang on it again
        // (its broadcast list, their place behind it).
        std::vector<GUIObject*> attached;
        // The objects are collected into a separate list before any is attached again, so
        // attaching them cannot upset the walk.
        GetSubordinateObjects(attached, 0);
        for (GUIObject* object : attached)
            AddSubordinateObject(object);
        return 0;
    }
    case Msg::kAutoscaleAfterGraphing:
        DoAutoscale(0, nullptr);
        return 0;
    default:
        return GUIGraph::Message(message, data);
    }
}

// Decides whether a command is offered; Message carries it out. Conditions that matter for
// correctness, such as CanShowTangent and CanInterpolate, are tested again when the command runs,
// because a message can arrive without passing through here.
bool GUIGraph2D::IsEnabledForMessage(int message)
{
    // A graph showing only models, or only pairs of deleted columns, offers
    // no column analysis.
    auto hasColumnTrace = [this] { return !GetTraces(false).empty(); };
    switch (message)
    {
    case Msg::kStrikeRows:
    case Msg::kRestoreRows:
        return IsSelectionActive();
    case Msg::kExamineOn:
    case Msg::kIntegral:
    case Msg::kGCPeakIntegral:
    case Msg::kStatistics:
    case Msg::kCurveFitBox:
    case Msg::kCurveFit:
    case Msg::kManualCurveFit:
    case Msg::kInterpolateOn:
        return hasColumnTrace();
    case Msg::kTangentOn:
        return CanShowTangent() && hasColumnTrace();
    case Msg::kInterpolationCalculator:
        // The calculator works from fitted models rather than columns, so a graph that shows only
        // a model can still offer it.
        return !GetDistinctFunctionModelIDs().empty();
    case Msg::kZoomIn:
        // The same call as the kZoomIn command, except that the first argument is false: here just
        // the returned answer is wanted.
        return ZoomIn(false, true, true);
    case Msg::kZoomOut:
        return true;
    default:
        return GUIGraph::IsEnabledForMessage(message);
    }
}

// The show flags must be set before CreateOrDestroyPointsTangent runs, since it reads them to
// decide whether the box exists. A message without a case returns early and causes no redraw.
void GUIGraph2D::HandleAnalysisCommand(int message)
{
    switch (message)
    {
    case Msg::kExamineOn:
        mShowPoints = true;
        CreateOrDestroyPointsTangent();
        break;
    case Msg::kExamineOff:
        mShowPoints = false;
        // Interpolation belongs to examining and ends with it. The tangent does not: while
        // mShowTangent is on, the shared box stays.
        mInterpolate = false;
        CreateOrDestroyPointsTangent();
        break;
    case Msg::kTangentOn:
        if (CanShowTangent())
        {
            mShowTangent = true;
            CreateOrDestroyPointsTangent();
        }
        break;
    case Msg::kTangentOff:
        mShowTangent = false;
        CreateOrDestroyPointsTangent();
        break;
    case Msg::kIntegral:
        CreateNewHelperData(kIntegralBoxType);
        break;
    case Msg::kInterpolationCalculator:
        CreateNewInterpCalc();
        break;
    case Msg::kStatistics:
        CreateNewHelperData(kStatisticsBoxType);
        break;
    case Msg::kCurveFitBox:
        // The command may create several boxes, and each starts out with a linear fit. An ID that
        // does not lead to a curve fit box is passed over.
        for (int id : CreateNewHelperData(kCurveFitBoxType))
            if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GetObjectPtrFromID(id)))
                fit->InitializeLinearFit();
        break;
    default:
        return;
    }
    InvalidateAndRedraw();
}

// Brings the box into line with mShowPoints and mShowTangent, which share it. With both off, the
// existing boxes are tagged; with either on, the first box is reused or one is made. Calling it
// again with the same flags adds no second box, so OptionsChanged can call it whether or not
// anything changed.
void GUIGraph2D::CreateOrDestroyPointsTangent()
{
    std::vector<GUIObject*> boxes;
    GetSubordinateObjects(boxes, kPointsTangentType);
    if (!mShowPoints && !mShowTangent)
    {
        // The boxes are only tagged here, so the pointers in the list stay valid for the loop. In
        // OptionsChanged the page deletes tagged children afterwards.
        for (GUIObject* box : boxes)
            TagSubordinate(box->GetID());
        GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
        return;
    }
    GUIObject* box = boxes.empty() ? nullptr : boxes.front();
    if (!box)
    {
        GStdObject* page = GetCurrentPage(false);
        // The box is created under the current page; when there is none, it goes under the graph's
        // own parent.
        GStdObject* made = GDocument::CreateGUIObjectOfType(kPointsTangentType, page ? page : GetParent());
        auto* helper = dynamic_cast<GUIHelper*>(made);
        if (!GUtils::Assert(helper != nullptr, __FILE__, "GUIGraph2D::CreateOrDestroyPointsTangent", __LINE__))
        {
            // Nothing refers to the object yet, so it can be dropped on the spot. If creation gave
            // null, delete does nothing.
            delete made;
            return;
        }
        AddSubordinateObject(helper);
        helper->SetInitialBounds();
        helper->SetSelected(true);
        // As every new analysis box: once its size is known it moves clear
        // of the graph's other boxes.
        helper->SetWaitingForFreeSpace(true);
        box = helper;
    }
    box->InvalidateAndRedraw();
    GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
}

void GUIGraph2D::OnNewDataObjectAdded(const std::vector<int>* ids)
{
    if (!GUtils::Assert(ids != nullptr, __FILE__, "GUIGraph2D::OnNewDataObjectAdded", __LINE__))
        return;
    std::vector<int> candidates;
    for (int id : *ids)
    {
        GStdObject* object = GetObjectPtrFromID(id);
        if (!object)
            continue;
        // A data set is judged by itself and a GQZTData by the data set that is its parent; other
        // objects are never added. A GQZTData without a data set for a parent fails the test as
        // well.
        const bool addable = dynamic_cast<GDataSet*>(object)
                                 ? IsAddableDataSet(object)
                                 : dynamic_cast<GQZTData*>(object) && IsAddableDataSet(object->GetParent());
        if (addable)
            candidates.push_back(id);
    }
    if (!candidates.empty() && GetAddNewData())
    {
        // With a base column, only the columns among the candidates are used, and data set IDs
        // drop out in the cast. Without one, the whole list, data sets included, goes to
        // AddDataObjects.
        if (auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(mBaseColumnID)))
        {
            // A new run's own base column is not plotted against the base.
            const std::wstring baseLabel = base->GetNameWithUnits();
            std::vector<int> columns;
            for (int id : candidates)
                if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
                    column && column->GetNameWithUnits() != baseLabel)
                    columns.push_back(id);
            if (!columns.empty())
                AddDataObjects(columns, false);
        }
        else
            AddDataObjects(candidates, false);
    }
    InvalidateAndRedraw();
}

// Works in three passes whose order matters. Every peak gets its group references first, because a
// peak may refer to one later in the list. Then the areas are computed, and the summaries are
// rebuilt last so that they can take up the new results.
void GUIGraph2D::RefreshGCPeakHelpers()
{
    std::vector<GUIObject*> peaks;
    GetSubordinateObjects(peaks, kGCPeakType);
    // A document names a peak's group by object IDs: they become references
    // before the areas are computed over the group's baseline.
    for (GUIObject* object : peaks)
        if (auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(object))
        {
            auto named = [&](int id) -> GUIHelperDataGCPeakIntegral*
            {
                // Null here means that the setter is not called and the peak keeps the group end
                // it has. That covers -1, the peak's own ID, and an ID that no longer leads to a
                // peak.
                if (id == -1 || id == peak->GetID())
                    return nullptr;
                return dynamic_cast<GUIHelperDataGCPeakIntegral*>(GetObjectPtrFromID(id));
            };
            if (auto* leftmost = named(peak->GetStoredLeftmostID()))
                peak->SetLeftmostPeak(leftmost);
            if (auto* rightmost = named(peak->GetStoredRightmostID()))
                peak->SetRightmostPeak(rightmost);
        }
    for (GUIObject* peak : peaks)
    {
        if (auto* data = dynamic_cast<GUIHelperData*>(peak))
            data->UpdateCalculation();
        peak->InvalidateAndRedraw();
    }
    std::vector<GUIObject*> summaries;
    GetSubordinateObjects(summaries, kGCPeakSummaryType);
    for (GUIObject* summary : summaries)
        if (auto* helper = dynamic_cast<GUIHelper*>(summary))
            helper->RebuildContent();
    InvalidateAndRedraw();
}

void GUIGraph2D::FollowLinkedSelection(GUIGraph2D* graph)
{
    // Drops a sender that is not a two-dimensional graph, the graph's own broadcast coming back to
    // it, and graphs it shares no X link with.
    if (!graph || graph == this || !IsXLinkedTo(graph->GetID()))
        return;
    GRealRect rect = graph->GetSelectionRect();
    // Only the X extent is taken over. The sender's Y values belong to its own scale and would
    // mark a meaningless height here.
    rect.top = 0.0;
    rect.bottom = 0.0;
    SetSelectionRect(rect, false);
    InvalidateAndRedraw();
}

void GUIGraph2D::FollowLinkedExamine(const SExamineInfo* info)
{
    if (!info || info->graphID == GetID() || !IsXLinkedTo(info->graphID))
        return;
    if (!dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(info->graphID)))
        return;
    // The position is an X value in the sender's base quantity: 5 on a time axis says nothing on a
    // temperature axis. Graphs linked in X but plotted against differently named columns therefore
    // do not follow each other.
    if (info->baseColumnName != GetBaseColumnName())
        return;
    SetExaminePosition(GRealPoint(info->x, info->y));
    OS_XInvalidate();
}

void GUIGraph2D::OptionsChanged()
{
    InvalidateAndRedraw();
    // The steps down to TagOrphanedHelpers can leave helpers tagged, and the page then deletes
    // them together. Moving the deletion up would leave later tags standing. Without a current
    // page, nothing is deleted here.
    CreateOrDestroyPointsTangent();
    if (mShowLegend)
        CreateLegendHelper();
    else
        RemoveLegendHelper();
    TagOrphanedHelpers();
    if (GPage* page = GetCurrentPage(false))
    {
        page->DeleteTaggedChildren();
        page->MarkAllObjectsStale();
    }
}

std::wstring GUIGraph2D::GetBaseColumnName() const
{
    // A base ID that leads to no column gives an empty name. The units are left out, unlike in the
    // label that OnNewDataObjectAdded compares.
    const auto* base = dynamic_cast<const GColumn*>(GetObjectPtrFromID(mBaseColumnID));
    return base ? base->GetName() : std::wstring();
}

std::wstring GUIGraph2D::GetTypeName() const
{
    // Strip chart is a scale mode of this class and not a type of its own, so the name has to
    // follow the mode.
    if (mXScaleMode == kStripChartMode)
        return GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_PAGEGRAPHCARTESIAN_STRIPCHART");
    return GUIGraph::GetTypeName();
}

void GUIGraph2D::DebugTrace()
{
    GUIGraph::DebugTrace();
    std::wstring text;
    if (const std::vector<STracePair> pairs = TracePairs(); !pairs.empty())
    {
        text += L"    Trace/BaseID pairs:\n    ";
        for (const STracePair& pair : pairs)
            text += L" (" + std::to_wstring(pair.traceID) + L", " + std::to_wstring(pair.baseColumnID) + L")   ";
        text += L"\n";
    }
    auto flag = [](bool on) { return on ? L"1" : L"0"; };
    text += std::wstring(L"    Examine: ") + flag(mShowPoints) + L" Tangent: " + flag(mShowTangent) + L" Legend: " +
            flag(mShowLegend) + L"\n";
    GUtils::Trace(text, __FILE__, "GUIGraph2D::DebugTrace", __LINE__);
}

std::wstring GUIGraph2D::GetJAWSText() const
{
    // Fields end with a bar: the base class's text, X minimum and maximum, left Y minimum and
    // maximum, then the names for each pair. Traces 7 and 8 over base 3 read as 3, 7, 3, 8, so the
    // base is repeated before each trace. A model is described by its fit, and an ID that leads to
    // nothing adds no field.
    std::wstring text = GUIGraph::GetJAWSText();
    for (double value : {mXAxis.minimum, mXAxis.maximum, mYAxis.minimum, mYAxis.maximum})
        text += GTextUtils::ConvertNumberToString(value, 3, 0, true) + L"|";
    for (const STracePair& pair : TracePairs())
    {
        if (auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(pair.baseColumnID)))
            text += base->GetQualifiedNameWithUnits() + L"|";
        GStdObject* object = GetObjectPtrFromID(pair.traceID);
        if (auto* column = dynamic_cast<GColumn*>(object))
            text += column->GetQualifiedNameWithUnits() + L"|";
        else if (dynamic_cast<GFunctionModel*>(object))
            text += GetFitDescription(pair.traceID) + L"|";
    }
    return text;
}

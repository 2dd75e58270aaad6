/*
 * Binds a meter on a page to one data column, held by ID, and turns application messages about
 * that column into ShowValue calls. SetColumn makes the binding and registers the meter for the
 * column's broadcasts; Message then picks out the events that concern the column and passes on its
 * latest, examined or zeroed value. Live updates are held back while a graph examines the column,
 * so that they don't overwrite the examined reading. The scale side keeps the value axis in step
 * with linked graphs, unit changes and log switches. With audio on, a shown value is also played
 * as a tone pitched by its place in the range that GetValueRange finds.
 */
#include "GUIMeter.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "GXStTextPen.h"
#include "SAxisLogChange.h"
#include "SAxisRangeChange.h"
#include "SColumnRowRange.h"
#include "SLiveReadoutValue.h"
#include "SSelectNamesDlgData.h"
#include "SUnitChange.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

// NaN stands for "nothing shown yet", so ValueDiffers reports the first finite value as a change.
GUIMeter::GUIMeter(int type, GStdObject* parent)
    : GUIObject(type, parent), mShownValue(std::numeric_limits<double>::quiet_NaN())
{
}

GUIMeter::~GUIMeter() = default;

// Looks the column up afresh on each call instead of keeping a pointer. The result is null when no
// column is set or the ID no longer leads to a column, so callers have to test it.
GColumn* GUIMeter::GetColumnPtr() const
{
    return mColumnID == 0 ? nullptr : dynamic_cast<GColumn*>(GetObjectPtrFromID(mColumnID));
}

// Zero unbinds the meter; an ID that is not a column's leaves the present binding as it was.
// Setting the same column again skips the broadcast registration but still shows the latest value
// and redraws.
void GUIMeter::SetColumn(int columnID)
{
    if (columnID == 0)
    {
        mColumnID = 0;
        return;
    }
    auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
    if (!column)
        return;
    if (columnID != mColumnID)
    {
        // The old column has to be looked up before mColumnID is overwritten, because GetColumnPtr
        // resolves that field.
        if (GColumn* old = GetColumnPtr())
            old->RemoveBroadcastTarget(GetID());
        mColumnID = columnID;
        column->AddBroadcastTarget(GetID());
    }
    ShowValue(column->GetLatestValue());
    InvalidateAndRedraw();
}

// Follows the column to its new ID. The test for zero keeps a meter without a column from being
// matched by an old ID of 0.
void GUIMeter::RemapReferencedID(int oldID, int newID)
{
    GUIObject::RemapReferencedID(oldID, newID);
    // The column's broadcast list, read with it, names the meter already.
    if (oldID != 0 && mColumnID == oldID)
        mColumnID = newID;
}

// Treats NaN and the infinities as one "no value" state. A plain comparison would call NaN
// different from itself every time. So NaN after infinity is no change, 5 after NaN is one, and 5
// after 5 is not.
bool GUIMeter::ValueDiffers(double value) const
{
    const bool finite = std::isfinite(value);
    if (finite != std::isfinite(mShownValue))
        return true;
    return finite && value != mShownValue;
}

// True when some graph in the document with its examine display on uses the column, either as its
// base column or among those it plots. Message asks this before it lets live values through.
bool GUIMeter::IsColumnExamined() const
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document || mColumnID == 0)
        return false;
    for (int id : document->GetObjectIDsOfType(70))
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(id));
        if (!graph || !graph->IsExamineShown())
            continue;
        if (graph->GetBaseColumnID() == mColumnID)
            return true;
        const std::vector<int> plotted = graph->GetPlottedColumnIDs(false);
        if (std::find(plotted.begin(), plotted.end(), mColumnID) != plotted.end())
            return true;
    }
    return false;
}

// Joins the meter to the Y links of the first graph on its own page that plots the column. The
// links are made in both directions, so a range change sent by one member is recognised by the
// others. Without such a graph nothing changes.
void GUIMeter::LinkToGraphOfColumn()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = GetCurrentPage(false);
    if (!brain || !page)
        return;
    // The current page's graphs come first, so they win over others in the document. An ID that
    // turns up in both lists does no harm, since the first match ends the search.
    std::vector<int> ids = page->GetObjectIDsOfType(70);
    if (GDocument* document = brain->GetDocument())
    {
        const std::vector<int> all = document->GetObjectIDsOfType(70);
        ids.insert(ids.end(), all.begin(), all.end());
    }
    GPage* ownPage = GetPage();
    GUIGraph2D* graph = nullptr;
    for (int id : ids)
    {
        auto* candidate = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id));
        if (!candidate || candidate->GetPage() != ownPage)
            continue;
        const std::vector<int> plotted = candidate->GetPlottedColumnIDs(false);
        if (std::find(plotted.begin(), plotted.end(), mColumnID) != plotted.end())
        {
            graph = candidate;
            break;
        }
    }
    if (!graph)
        return;

    // The meter takes over the graph's whole group plus the graph itself. Its own full list then
    // goes back to the graph, and finally each linked object on the same page learns of the meter.
    std::vector<int> links = graph->GetYLinkIDs();
    links.push_back(graph->GetID());
    AddYLinkIDs(links);
    AttachToGraph();
    links = GetYLinkIDs();
    links.push_back(GetID());
    graph->AddYLinkIDs(links);
    for (int id : graph->GetYLinkIDs())
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id));
            object && object != this && object->GetPage() == ownPage)
            object->AddYLinkID(GetID());
}

// Accepts every column, so with this version ChooseDefaultColumn passes over only columns that are
// already shown.
bool GUIMeter::IsSuitableColumn(int)
{
    return true;
}

// Looks for the range in order: graphs on the current page, graphs anywhere in the document, then
// the display range of the sensor whose primary column this is. The pair {0, 0} means that none
// was found; ShowValue takes equal ends as "no pitch". Without a current page the sensor is not
// asked either.
std::pair<double, double> GUIMeter::GetValueRange()
{
    GPage* page = GetCurrentPage(false);
    if (!page)
        return {0.0, 0.0};
    // Writes to range only on a match, so a failed search leaves {0, 0} in place for the next
    // step.
    auto search = [&](const std::vector<int>& ids, std::pair<double, double>& range)
    {
        for (int id : ids)
            if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id)))
            {
                const std::vector<int> plotted = graph->GetPlottedColumnIDs(false);
                if (std::find(plotted.begin(), plotted.end(), mColumnID) != plotted.end())
                {
                    range = {graph->GetValueAxisMin(), graph->GetValueAxisMax()};
                    return true;
                }
            }
        return false;
    };
    std::pair<double, double> range{0.0, 0.0};
    std::vector<int> ids;
    for (GUIObject* object : page->GetGUIObjectPtrVector())
        ids.push_back(object->GetID());
    if (search(ids, range))
        return range;
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDocument())
    {
        const std::vector<int> deep = brain->GetDocument()->GetDeepChildIDVector();
        ids.insert(ids.end(), deep.begin(), deep.end());
        if (search(ids, range))
            return range;
    }
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, std::wstring(), 0);
        for (ZIVASensor* sensor : sensors)
            if (sensor && sensor->GetPrimaryColumnID() == mColumnID)
                return {sensor->GetDisplayRangeMin(), sensor->GetDisplayRangeMax()};
    }
    return range;
}

// Returns the first entry in the list that equals the column's qualified or plain name, and an
// empty string when there is no column or no match.
std::wstring GUIMeter::MatchChosenName(const std::vector<std::wstring>& names) const
{
    if (GColumn* column = GetColumnPtr())
        for (const std::wstring& name : names)
            if (name == column->GetQualifiedName() || name == column->GetName())
                return name;
    return std::wstring();
}

// Returns 0 for an empty name, an unknown name or an object that is not a column. SetColumn reads
// that 0 as "no column".
int GUIMeter::FindColumnIDByFullName(const std::wstring& name)
{
    GApplicationBrain* brain = GetAppBrain();
    if (name.empty() || !brain || !brain->GetDataWorld())
        return 0;
    auto* column = dynamic_cast<GColumn*>(brain->GetDataWorld()->GetDataObjectByFullName(name));
    return column ? column->GetID() : 0;
}

// Tries the name forms in a fixed order and takes the first that is not empty and no wider than
// the given width. When none fits, the full name with units comes back, not the shortest form, so
// the caller must be ready for text wider than its area.
std::wstring GUIMeter::ChooseColumnNameThatFits(GXDrawingContext* context, const GFontSpec& font,
                                                double width) const
{
    GColumn* column = GetColumnPtr();
    if (!column)
        return std::wstring();
    const std::wstring withUnits = column->GetNameWithUnits();
    if (!context)
        return withUnits;
    GXStTextPen pen(context, font);
    for (const std::wstring& text :
         {withUnits, column->GetName(), column->GetShortNameWithUnits(), column->GetShortName()})
        if (!text.empty() && pen.OSGetDrawAtPointExtent(text).x <= width)
            return text;
    return withUnits;
}

// An end resting on one of the column's old display limits moves to the matching new limit
// exactly, without rounding from the conversion. With limits 0 and 100 becoming 32 and 212, a
// minimum of 0 gives 32, while 50 goes through Convert.
double GUIMeter::ConvertEndForUnitChange(const SUnitChange& change, double end, bool isMinimum)
{
    // At ordinary magnitudes two different doubles lie much further apart than this, so the test
    // amounts to equality.
    constexpr double kTiny = 1.1e-99;
    const double firstOld = isMinimum ? change.oldDisplayMin : change.oldDisplayMax;
    const double firstNew = isMinimum ? change.newDisplayMin : change.newDisplayMax;
    const double secondOld = isMinimum ? change.oldDisplayMax : change.oldDisplayMin;
    const double secondNew = isMinimum ? change.newDisplayMax : change.newDisplayMin;
    bool matched = false;
    if (std::fabs(end - firstOld) < kTiny)
    {
        end = firstNew;
        matched = true;
    }
    // Covers an axis whose ends are swapped: with the limits above, a minimum of 100 becomes 212.
    if (std::fabs(end - secondOld) < kTiny)
    {
        end = secondNew;
        matched = true;
    }
    return matched ? end : change.Convert(end);
}

// Works out both converted ends but leaves setting them to the caller. When it returns false the
// two outputs are untouched.
bool GUIMeter::TakeUnitChangeForScale(const SUnitChange& change, double* minimum, double* maximum)
{
    if (!GUtils::Assert(change.conversion.expression != nullptr && minimum && maximum, __FILE__,
                        "GUIMeter::TakeUnitChangeForScale", __LINE__))
        return false;
    // The flag is raised by kUnitsSwitching in Message and used up here, so one switch converts
    // the scale once even if several linked columns report their change. Testing the column before
    // the flag is cleared keeps an unrelated column from using it up.
    if (!mUnitsChangePending)
        return false;
    if (change.columnID != mColumnID && !IsColumnInYLinks(change.columnID))
        return false;
    mUnitsChangePending = false;
    *minimum = ConvertEndForUnitChange(change, GetValueAxisMin(), true);
    *maximum = ConvertEndForUnitChange(change, GetValueAxisMax(), false);
    return true;
}

// End code 2 carries a new minimum and 3 a new maximum; other codes are ignored. A change counts
// only if its sender is among the meter's Y links.
void GUIMeter::HandleRangeChange(const SAxisRangeChange& change)
{
    if (change.endCode != 2 && change.endCode != 3)
        return;
    const std::vector<int> links = GetYLinkIDs();
    if (std::find(links.begin(), links.end(), change.senderID) == links.end())
        return;
    if (change.endCode == 2)
        SetValueAxisMin(change.value);
    else
        SetValueAxisMax(change.value);
}

// Follows a linked sender's log setting for axis code 1 only.
void GUIMeter::HandleLogChange(const SAxisLogChange& change)
{
    const std::vector<int> links = GetYLinkIDs();
    if (change.axisCode == 1 && std::find(links.begin(), links.end(), change.senderID) != links.end())
        SetValueAxisLog(change.logarithmic);
}

// The order matters because a log axis has no place for zero or negative ends. Going from log 1 to
// 1000 to linear -5 to 5, log is turned off before the ends are set; going the other way, the ends
// are positive before log is turned on.
void GUIMeter::ApplyScaleSettings(double minimum, double maximum, bool log)
{
    if (!log && IsValueAxisLog())
        SetValueAxisLog(false);
    if (minimum != GetValueAxisMin())
        SetValueAxisMin(minimum);
    if (maximum != GetValueAxisMax())
        SetValueAxisMax(maximum);
    if (log != IsValueAxisLog())
        SetValueAxisLog(log);
}

// Accepts 0 to 1000 milliseconds inclusive and drops the fraction: 99.9 gives 99, while 1000.5, -1
// and NaN all give 50. NaN needs the explicit test, since it passes both comparisons and must not
// reach the cast to int.
int GUIMeter::SanitizeToneLength(double milliseconds)
{
    if (!std::isfinite(milliseconds) || milliseconds < 0.0 || milliseconds > 1000.0)
        return 50;
    return static_cast<int>(milliseconds);
}

int GUIMeter::GetToneLength()
{
    // Read once, on the first call, and kept for the rest of the run; a later change to the
    // setting has no effect until a restart.
    static const int length =
        SanitizeToneLength(GTextUtils::GetNumberByKey(L"ZUZI_AUDIO_METER_TONE_LENGTH_MS", 50));
    return length;
}

void GUIMeter::PlayTone(int frequency, int milliseconds)
{
    GUtils::OSPlayTone(frequency, milliseconds);
}

void GUIMeter::PlayWarningSound()
{
    GUtils::OSWarningBeep();
}

// Handles sound only and does not store the value. The audio test comes first, so a meter that is
// not read aloud never pays for the range search. A value that is not finite returns at once, with
// neither a tone nor a wait.
void GUIMeter::ShowValue(double value)
{
    if (!mAudio || !std::isfinite(value))
        return;
    const std::pair<double, double> range = GetValueRange();
    // No frequency (an empty range, a value outside it) waits in silence:
    // the pace of the read-out stays the same.
    const int frequency =
        range.first == range.second ? -1 : GUtils::GetAudioGraphFrequency(value, range.first, range.second);
    PlayTone(frequency, GetToneLength());
}

// Picks a column for a newly made meter so that several meters on a page start on different
// columns. Without a data set or any columns the meter stays as it is.
void GUIMeter::ChooseDefaultColumn()
{
    GApplicationBrain* brain = GetAppBrain();
    GUtils::Assert(brain && brain->GetDataWorld() && brain->GetCurrentPage(), __FILE__, "GUIMeter::Message",
                   __LINE__);
    if (!brain || !brain->GetDataWorld() || !brain->GetCurrentPage())
        return;
    GDataSet* dataSet = nullptr;
    // The controller's latest data set is preferred; otherwise the first shown one that resolves
    // is used.
    if (ZIVABrain* controller = GetDUDBrain(false))
        dataSet = controller->GetLatestDataSetPtr();
    if (!dataSet)
        for (int id : brain->GetDataWorld()->GetShownDataSetIDs())
            if ((dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(id))) != nullptr)
                break;
    if (!dataSet)
        return;
    const std::vector<int> candidates = dataSet->GetColumnIDs(true);
    if (candidates.empty())
        return;

    // Columns already shown by meters of this kind on the page.
    std::vector<int> shown;
    // Only meters of the same type count, so a meter of another kind may show the same column.
    for (GUIObject* object : brain->GetCurrentPage()->GetGUIObjectPtrVector())
        if (auto* meter = dynamic_cast<GUIMeter*>(object);
            meter && meter != this && meter->GetType() == GetType())
            shown.push_back(meter->GetColumnID());
    // The last column is the fallback when the walk finds nothing free. With columns 10, 11, 12,
    // 13 and 13 already shown, the choice is 12; with 11, 12 and 13 all shown it is 13 again. A
    // single column skips the loop and is taken directly.
    int choice = candidates.back();
    // The first column (time, as a rule) is never taken by the walk.
    for (std::size_t i = candidates.size() - 1; i >= 1; --i)
        if (IsSuitableColumn(candidates[i]) &&
            std::find(shown.begin(), shown.end(), candidates[i]) == shown.end())
        {
            choice = candidates[i];
            break;
        }
    SetColumn(choice);
}

// Messages dealt with here return 0 without reaching the base class; the rest are passed on to it.
int GUIMeter::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kNewDataObjects:
    {
        // Only a meter without a column adopts new data, and it takes the first column that has a
        // sensor input and is not a time column.
        if (mColumnID != 0 || !data)
            return 0;
        const auto* ids = static_cast<const std::vector<int>*>(data);
        for (int id : GUtils::GetColumnIDsFromObjectIDs(ids))
            if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
                column && column->GetSensorInputColumn() && !column->IsTimeColumn())
            {
                SetColumn(id);
                break;
            }
        return 0;
    }
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    {
        // Unlike the row and live-value messages below, this one is acted on even while the column
        // is being examined.
        if (!GUtils::Assert(data != nullptr, __FILE__, "GUIMeter::Message", __LINE__))
            return 0;
        auto* sender = static_cast<GStdObject*>(data);
        if (mColumnID != 0 && sender->GetID() == mColumnID)
            if (auto* column = dynamic_cast<GColumn*>(sender))
                ShowValue(column->GetLatestValue());
        return 0;
    }
    case Msg::kColumnRowsChanged:
    {
        // Skipped during examination, as otherwise incoming rows would replace the reading at the
        // examined point.
        if (!data || mColumnID == 0 || IsColumnExamined())
            return 0;
        if (static_cast<const SColumnRowRange*>(data)->columnID == mColumnID)
            if (GColumn* column = GetColumnPtr())
                ShowValue(column->GetLatestValue());
        return 0;
    }
    case Msg::kLatestValueChanged:
    {
        if (!data || mColumnID == 0 || IsColumnExamined())
            return 0;
        const auto* record = static_cast<const SLiveReadoutValue*>(data);
        if (record->columnID == mColumnID)
            ShowValue(record->value);
        return 0;
    }
    case Msg::kDocumentOpened:
    case Msg::kNewDocumentMade:
    case Msg::kPasted:
    case Msg::kUndoRestored:
    {
        // SetColumn registers for broadcasts only when the ID differs, so the field is cleared
        // first to force that. If the column no longer exists, SetColumn returns early and the
        // meter is left without one.
        const int old = mColumnID;
        mColumnID = 0;
        SetColumn(old);
        return 0;
    }
    case Msg::kExaminedValue:
        // This is the examined value itself, so there is no IsColumnExamined test here.
        if (data)
            ShowValue(*static_cast<const double*>(data));
        return 0;
    case Msg::kSetUpNewObject:
        ChooseDefaultColumn();
        return 0;
    case Msg::kResetLatestValues:
        if (!IsColumnExamined())
            ClearValue();
        return 0;
    case Msg::kUnitsSwitching:
        mUnitsChangePending = true;
        return 0;
    case Msg::kObjectDeleted:
        // Drops the reference only; the value last shown is not cleared.
        if (data && *static_cast<const std::int32_t*>(data) == mColumnID)
            mColumnID = 0;
        return 0;
    case Msg::kOptionsChanged:
        if (!IsColumnExamined())
            if (GColumn* column = GetColumnPtr())
                ShowValue(column->GetLatestValue());
        return 0;
    case Msg::kSensorsZeroed:
    {
        if (!GUtils::Assert(data != nullptr, __FILE__, "GUIMeter::Message", __LINE__))
            return 0;
        // Shows 0 straight away instead of waiting for the next reading, provided the sensor
        // supports zeroing.
        ZIVABrain* controller = GetDUDBrain(false);
        ZIVASensor* sensor =
            controller && mColumnID != 0 ? controller->GetSensorOwningColumn(mColumnID) : nullptr;
        if (!sensor || !sensor->GetSensorMapRecord().zeroSupported)
            return 0;
        const auto* zeroed = static_cast<const std::vector<std::pair<int, int>>*>(data);
        // The message lists zeroed sensors as pairs of source ID and channel index, so both must
        // match.
        const std::pair<int, int> own{sensor->GetSourceID(), sensor->GetChannelIndex()};
        if (std::find(zeroed->begin(), zeroed->end(), own) != zeroed->end())
            ShowValue(0.0);
        return 0;
    }
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIMeter::DebugTrace()
{
    GUIObject::DebugTrace();
    GUtils::Trace(L"    ColumnID: " + GTextUtils::ConvertIntToString(mColumnID) + L"\n", __FILE__,
                  "GUIMeter::DebugTrace", __LINE__);
}

// A meter without a column writes 0, which reads back as "no column".
void GUIMeter::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteInt(stream, GFileIO::kTagMeterColumnID, mColumnID);
    GFileIO::WriteFlag(stream, GFileIO::kTagMeterAudio, mAudio);
}

bool GUIMeter::ProcessTag(GFileIO& reader, int tag)
{
    // Holds broadcasts back until the function returns, including while the base class handles a
    // tag.
    StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case GFileIO::kTagMeterColumnID:
        // The column's own broadcast list comes with the document.
        mColumnID = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    case GFileIO::kTagMeterAudio:
        mAudio = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}

// Kind 2 is a list of object IDs, which AcceptDragData reads as a vector of int.
bool GUIMeter::AcceptsDragKind(int kind, void*)
{
    return kind == 2;
}

// Shows the first column among the dropped objects and ignores the others. It returns true even
// when nothing was usable.
bool GUIMeter::AcceptDragData(int kind, void* data, const GRealPoint&)
{
    if (kind != 2 || !data)
        return true;
    const std::vector<int> columns =
        GUtils::GetColumnIDsFromObjectIDs(static_cast<const std::vector<int>*>(data));
    if (columns.empty())
        return true;
    // Recorded before the column changes, so that undo returns to the earlier state, and only once
    // a column is known, so that an empty drop adds no undo step.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), false, false);
    SetColumn(columns.front());
    // The links belong to the scale of the former column, so they are removed and the range starts
    // afresh. A meter without links skips this, and its range is not reset here.
    const std::vector<int> links = GetYLinkIDs();
    if (!links.empty())
    {
        RemoveYLinkIDs(links);
        SetDefaultRange();
    }
    return true;
}

// Returns the selected meters on the current page, or all of them when none is selected. The menu
// state, the command and IsAnyMeterReadAloud share this rule and so agree on which meters are
// meant.
std::vector<int> GUIMeter::GetMetersForAudio()
{
    std::vector<int> meters;
    GPage* page = GetCurrentPage(false);
    if (!page)
        return meters;
    std::vector<int> all;
    for (GUIObject* object : page->GetGUIObjectPtrVector())
        if (dynamic_cast<GUIMeter*>(object))
        {
            all.push_back(object->GetID());
            if (object->IsSelected())
                meters.push_back(object->GetID());
        }
    return meters.empty() ? all : meters;
}

bool GUIMeter::IsEnableAudioMetersMenu()
{
    return !GetMetersForAudio().empty();
}

// With one meter the command simply toggles its audio; with several, a dialog decides the state of
// each.
void GUIMeter::OnAudioMeters()
{
    std::vector<GUIMeter*> meters;
    for (int id : GetMetersForAudio())
        if (auto* meter = dynamic_cast<GUIMeter*>(GetObjectPtrFromID(id)))
            meters.push_back(meter);
    if (meters.empty())
        return;
    // A meter turned on that nobody will hear is told of once.
    const auto tellWhenSilent = [](bool turnedOn)
    {
        if (turnedOn && !OSCanPlayTones())
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_AUDIO_METER_NO_SOUND_OUTPUT"));
    };
    if (meters.size() == 1)
    {
        meters.front()->SetAudio(!meters.front()->GetAudio());
        tellWhenSilent(meters.front()->GetAudio());
        return;
    }
    SSelectNamesDlgData chooser;
    chooser.title = GTextUtils::GetStringByKey(L"ZUZI_AUDIO_METER_CHOOSE_TITLE");
    chooser.prompt = GTextUtils::GetStringByKey(L"ZUZI_AUDIO_METER_CHOOSE");
    chooser.allowSeveral = true;
    // Allows OK with nothing chosen, which is how all the meters are turned off at once.
    chooser.okNeedsSelection = false;
    for (std::size_t i = 0; i < meters.size(); ++i)
    {
        GColumn* column = meters[i]->GetColumnPtr();
        chooser.names.push_back(column ? column->GetQualifiedName()
                                       : GTextUtils::GetStringByKey(L"ZUZI_BLANK_AUDIO_METER"));
        if (meters[i]->GetAudio())
            chooser.preselected.push_back(static_cast<int>(i));
    }
    // Two meters of one column share a name: the choice goes by position
    // among equal names, so each is matched once.
    const std::vector<std::wstring> offered = chooser.names;
    if (!GDialogs::DoSelectNamesDlg(&chooser))
        return;
    // The dialog returns the chosen names in the same field that offered them, hence the copy
    // taken beforehand.
    std::vector<std::wstring> chosen = chooser.names;
    bool turnedOn = false;
    for (std::size_t i = 0; i < meters.size(); ++i)
    {
        // Each match is removed once used. With A, A, B offered and A, B chosen, the first A goes
        // on, the second off and B on.
        auto found = std::find(chosen.begin(), chosen.end(), offered[i]);
        const bool on = found != chosen.end();
        if (on)
            chosen.erase(found);
        // Has to come before SetAudio, since it compares with the former state: a meter that was
        // already on does not bring up the message.
        turnedOn = turnedOn || (on && !meters[i]->GetAudio());
        meters[i]->SetAudio(on);
    }
    tellWhenSilent(turnedOn);
}

// Selection matters here too: if only a silent meter is selected, the answer is false even though
// another meter on the page has audio on.
bool GUIMeter::IsAnyMeterReadAloud()
{
    for (int id : GetMetersForAudio())
        if (const auto* meter = dynamic_cast<const GUIMeter*>(GetObjectPtrFromID(id));
            meter && meter->GetAudio())
            return true;
    return false;
}

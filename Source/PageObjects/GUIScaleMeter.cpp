/*
 * Keeps the two ends of a meter's scale in step with drags, typed values, linked objects and unit
 * changes. Mouse and edit handlers let the axis that took the press compute new ends, then pass
 * them to ApplyAxisEnds of the derived meter. Changes made through SetAxisEnd are corrected,
 * stored, reported to the derived class and then, if asked, broadcast. The undo step is recorded
 * before the ends change, so that it holds the old scale.
 */
#include "GUIScaleMeter.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAxisLogChange.h"
#include "SAxisRangeChange.h"
#include "SUnitChange.h"

#include <cmath>
#include <limits>

namespace
{
// Marks an end the axis did not compute; SetAxisEnd ignores such a value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

GUIScaleMeter::GUIScaleMeter(int type, GStdObject* parent) : GUIMeter(type, parent) {}

GUIScaleMeter::~GUIScaleMeter() = default;

bool GUIScaleMeter::IsColumnOnValueAxis(int columnID) const
{
    // ID 0 is turned down first, so it does not match a meter whose own column ID is 0.
    return columnID != 0 && columnID == mColumnID;
}

int GUIScaleMeter::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kRangeChanged:
        if (GUtils::Assert(data != nullptr, __FILE__, "GUIScaleMeter::Message", __LINE__))
            HandleRangeChange(*static_cast<const SAxisRangeChange*>(data));
        return 0;
    case Msg::kLogChanged:
        if (GUtils::Assert(data != nullptr, __FILE__, "GUIScaleMeter::Message", __LINE__))
            HandleLogChange(*static_cast<const SAxisLogChange*>(data));
        return 0;
    case Msg::kUnitsConverted:
        if (GUtils::Assert(data != nullptr, __FILE__, "GUIScaleMeter::Message", __LINE__))
            HandleUserChangedUnits(*static_cast<const SUnitChange*>(data));
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIMeter::Message(message, data);
    }
}

// --- Range ---

void GUIScaleMeter::SetAxisEnd(bool isMinimum, double value, bool broadcast)
{
    value = GUtils::LimitMagnitude(value);
    // An end that is no number would leave the scale without ticks, needle
    // or liquid.
    if (std::isnan(value))
        return;
    // On a logarithmic scale -5 or 0 becomes 1, as neither has a logarithm.
    if (mAxis.logarithmic && value <= 0.0)
        value = 1.0;
    double& end = isMinimum ? mAxis.minimum : mAxis.maximum;
    // Compared after the corrections: with the end already at 1, a logarithmic -5 changes nothing
    // and causes no broadcast.
    if (value == end)
        return;
    end = value;
    AxisEndChanged(isMinimum, value);
    if (broadcast)
    {
        // Kind 2 stands for the minimum and 3 for the maximum; the meter's own ID goes along as
        // the sender.
        SAxisRangeChange change{isMinimum ? 2 : 3, value, GetID()};
        Broadcast(Msg::kRangeChanged, &change);
    }
    InvalidateAndRedraw();
}

void GUIScaleMeter::AxisEndChanged(bool, double) {}

void GUIScaleMeter::HandleUserChangedUnits(const SUnitChange& change)
{
    double minimum = 0.0;
    double maximum = 0.0;
    // When the base class reports no conversion for this scale, the ends stay as they are.
    if (!TakeUnitChangeForScale(change, &minimum, &maximum))
        return;
    SetAxisMin(minimum, false);
    SetAxisMax(maximum, false);
}

// --- Mouse and in-place editing ---

int GUIScaleMeter::XMouseMoveWhileDown(const GXMouseEvent&, const GRealPoint& point, const GRealPoint&,
                                       bool firstMove)
{
    GAxis* axis = InteractingAxis();
    if (!axis)
        return 9;
    // One undo step covers the whole drag, because it is recorded at the first move alone.
    if (firstMove && GetPage() && !HasOwnWindow())
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(GetScaleChangeUndoKey()), false, false);
    double minimum = kNaN;
    double maximum = kNaN;
    if (axis->XMouseMoveWhileDown(PageToLocal(point), &minimum, &maximum))
        ApplyAxisEnds(minimum, maximum);
    return 9;
}

void GUIScaleMeter::XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last)
{
    // The release counts as a last move, with firstMove false so that no second undo step arises.
    // If the axis then answers true, in-place editing starts.
    XMouseMoveWhileDown(event, point, last, false);
    if (GAxis* axis = InteractingAxis(); axis && axis->XMouseUp(PageToLocal(point)))
        ActivateLocalEditInArea(std::wstring());
}

void GUIScaleMeter::XHandleKeyCommand(std::int32_t command)
{
    if (command == 6)
        DeactivateLocalEditIfActive(false);
    else if (command == 7 || command == 8 || command == 14)
        DeactivateLocalEditIfActive(true);
}

bool GUIScaleMeter::ActivateLocalEdit(const std::wstring&)
{
    GAxis* axis = InteractingAxis();
    return axis && axis->ActivateLocalEdit(std::wstring());
}

bool GUIScaleMeter::DeactivateLocalEdit(bool commit)
{
    GAxis* axis = InteractingAxis();
    double minimum = kNaN;
    double maximum = kNaN;
    // The undo step and the new ends follow only when an edit window was open and the axis
    // accepted its text.
    if (axis && axis->edit.HasEditWindow() && axis->DeactivateLocalEdit(commit, &minimum, &maximum))
    {
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(GetScaleChangeUndoKey()), false, false);
        ApplyAxisEnds(minimum, maximum);
    }
    mEditActive = false;
    InvalidateAndRedraw();
    // The answer repeats the commit argument; it does not tell whether an end changed.
    return commit;
}

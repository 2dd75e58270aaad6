// The graph's selected x range shared with the page's tables, the striking
// out of the rows it covers, the selected text for copying, and the
// prediction data set a drawn prediction goes into.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnSelection.h"
#include "SDataSelection.h"
#include "SSelectionBroadcast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int kTableType = 73;
constexpr int kPrecisionFigures = 3;

GColumn* ColumnOf(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The runs of consecutive rows the predicate takes, both ends inclusive.
template <typename Taken> void CollectRuns(std::uint32_t rows, Taken taken, SColumnSelection& runs)
{
    bool open = false;
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        if (taken(row))
        {
            if (!open)
                runs.starts.push_back(static_cast<std::int32_t>(row));
            open = true;
        }
        else if (open)
        {
            runs.ends.push_back(static_cast<std::int32_t>(row) - 1);
            open = false;
        }
    }
    if (open)
        runs.ends.push_back(static_cast<std::int32_t>(rows) - 1);
}

bool HasEntryFor(const SDataSelection& selection, int columnID)
{
    return std::any_of(selection.records.begin(), selection.records.end(),
                       [columnID](const SColumnSelection& record) { return record.columnID == columnID; });
}

// x as the graph plots the row: the row number from 1 in a column holding
// text, else the stored number, a time-of-day column shifted onto the
// graph's time origin. The number is read whatever the cell's state, so
// that struck rows can be found again.
double PlottedX(const GColumn& column, bool text, double shift, std::uint32_t row)
{
    if (text)
        return static_cast<double>(row) + 1.0;
    return column.GetCellStore().GetValue(row) + shift;
}

double TimeShift(const GColumn& column, std::int64_t origin)
{
    if (origin <= 0 || !column.IsTimeOfDay() || column.ContainsText())
        return 0.0;
    return static_cast<double>(column.GetStartTime()) - static_cast<double>(origin);
}
} // namespace

void GUIGraph2D::SetSelectionRect(const GRealRect& rect, bool notify)
{
    const bool active = rect.right != rect.left;
    GRealRect normalized = rect;
    normalized.Normalize();
    mSelectionRect = normalized;
    mSelectionActive = active;
    InvalidateAndRedraw();
    if (!notify || !GetPage())
        return;

    GMessenger::SendMessage(Msg::kLinkedSelectionChanged, static_cast<GStdObject*>(this));

    // The pairs of this graph, then those of the graphs linked to it in x
    // that still exist.
    std::vector<STracePair> pairs = GetTraces(false);
    for (int linkedID : GetXLinkIDs())
    {
        const auto* linked = linkedID != 0 ? dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(linkedID)) : nullptr;
        if (!linked || linked == this)
            continue;
        for (const STracePair& pair : linked->GetTraces(false))
            if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
                pairs.push_back(pair);
    }

    SDataSelection selection;
    selection.hasSelection = false;
    selection.originID = GetID();
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (mSelectionActive && world)
    {
        const std::int64_t origin = GetBaseColumnTimeOrigin();
        const double left = mSelectionRect.left;
        const double right = mSelectionRect.right;
        for (const STracePair& pair : pairs)
        {
            // A pair whose base column was deleted stays in the list until
            // the graph checks its links again: it has no rows to select.
            GColumn* x = ColumnOf(pair.baseColumnID);
            GColumn* y = ColumnOf(pair.traceID);
            if (!x || !y)
                continue;
            const std::uint32_t rows = std::min(x->GetNumCells(), y->GetNumCells());
            SColumnSelection runs;
            CollectRuns(
                rows, [&](std::uint32_t row) { return world->IsValidPointInRange(x, y, row, left, right, origin); },
                runs);
            if (!GUtils::Assert(runs.starts.size() == runs.ends.size(), __FILE__, "GUIGraph2D::SetSelectionRect",
                                __LINE__) ||
                runs.starts.empty())
                continue;
            selection.hasSelection = true;
            for (int columnID : {x->GetID(), y->GetID()})
            {
                if (HasEntryFor(selection, columnID))
                    continue;
                runs.columnID = columnID;
                selection.records.push_back(runs);
            }
        }
    }

    // An empty selection goes out too: the tables then clear theirs.
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
        page->Message(Msg::kGraphSelectionChanged, &selection);
}

void GUIGraph2D::SetSelectionFromTable(const SSelectionBroadcast* record)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "GUIGraph2D::SetSelectionFromTable", __LINE__))
        return;
    if (record->columnID != GetBaseColumnID() || record->originID == GetID())
        return;
    SetSelectionRect(GRealRect(record->firstValue, -1.0, record->lastValue, -1.0), false);
    InvalidateAndRedraw();
}

void GUIGraph2D::StrikeSelectedRows(bool strike)
{
    if (!IsSelectionActive())
        return;
    const double left = mSelectionRect.left;
    const double right = mSelectionRect.right;
    const std::int64_t origin = GetBaseColumnTimeOrigin();
    std::vector<GColumn*> changed;
    auto noteChanged = [&changed](GColumn* column)
    {
        if (std::find(changed.begin(), changed.end(), column) == changed.end())
            changed.push_back(column);
    };
    for (const STracePair& pair : GetTraces(false))
    {
        GColumn* x = ColumnOf(pair.baseColumnID);
        GColumn* y = ColumnOf(pair.traceID);
        if (x && y && x->GetNumCells() > 0 && y->GetNumCells() > 0)
        {
            const bool text = x->ContainsText();
            const double shift = TimeShift(*x, origin);
            // Only the rows the selection shows: an x that is no number
            // (an empty cell) lies nowhere, so its row stays as it is.
            SColumnSelection runs;
            CollectRuns(
                std::min(x->GetNumCells(), y->GetNumCells()),
                [&](std::uint32_t row)
                {
                    const double value = PlottedX(*x, text, shift, row);
                    return std::isfinite(value) && GUtils::IsBetween(left, value, right);
                },
                runs);
            for (std::size_t i = 0; i < runs.starts.size() && i < runs.ends.size(); ++i)
            {
                const auto first = static_cast<std::uint32_t>(runs.starts[i]);
                const auto last = static_cast<std::uint32_t>(runs.ends[i]);
                x->SetRowsStruckOut(first, last, strike, false);
                y->SetRowsStruckOut(first, last, strike, false);
                noteChanged(x);
                noteChanged(y);
            }
        }
        for (GColumn* column : changed)
            column->Broadcast(Msg::kColumnChanged, column);
    }
}

std::wstring GUIGraph2D::GetSelectedTabText() const
{
    GPage* page = GetPage();
    if (!IsSelectionActive() || !page)
        return std::wstring();
    for (GStdObject* object : page->GetChildListOfType(kTableType))
        if (const auto* table = dynamic_cast<const GUIObject*>(object))
            return table->GetSelectedTabText();
    return std::wstring();
}

int GUIGraph2D::AddNewPredictionColumn()
{
    const char* const kFunction = "GUIGraph2D::AddNewPredictionColumn";
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, kFunction, __LINE__))
        return 0;
    brain->RecordComboUndo(Text(L"ZUZI_DRAWPREDICTION"), true, false);
    GDataWorld* world = brain->GetDataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, kFunction, __LINE__))
        return 0;
    GDataSet* set = world->CreateDataSet(Text(L"ZUZI_PREDICTION_DATASET"));
    if (!set)
        return 0;
    set->SetPrediction(true);
    set->SetSourceName(Text(L"ZUZI_PREDICTION_SOURCE"));

    // The X column is named like the base column so that the link checks
    // pair the prediction with the X column of its own data set.
    GColumn* base = ColumnOf(GetBaseColumnID());
    GColumn* x = set->CreateColumn(base ? base->GetName() : Text(L"ZUZI_X"));
    if (x)
    {
        x->SetUnits(base ? base->GetUnits() : std::wstring());
        x->ClearData(false);
        x->SetUseDecimalPlaces(false);
        x->SetPrecision(kPrecisionFigures);
        if (base)
        {
            if (base->IsTimeOfDay())
            {
                x->SetDataType(base->GetDataType());
                x->SetTimeOfDayFormat(base->GetTimeOfDayFormat());
            }
            x->SetStartTime(base->GetStartTime());
        }
    }

    std::wstring units;
    const std::vector<int> plotted = GetPlottedColumnIDsOfType68(false);
    if (!plotted.empty())
    {
        GColumn* first = ColumnOf(plotted.front());
        if (GUtils::Assert(first != nullptr, __FILE__, kFunction, __LINE__))
            units = first->GetUnits();
    }

    GColumn* prediction = set->CreateColumn(Text(L"ZUZI_PREDICTION_LONG_NAME"));
    if (prediction)
    {
        prediction->SetShortName(Text(L"ZUZI_PREDICTION_SHORT_NAME"));
        prediction->SetUnits(units);
        prediction->ClearData(false);
        prediction->SetUseDecimalPlaces(false);
        prediction->SetPrecision(kPrecisionFigures);
        // Against the graph's base column: the column of that label in the
        // prediction's own set is the X column; a graph without one takes
        // the set's first column, the X column, as its base.
        AddTrace(prediction->GetID(), 0);
    }

    std::vector<int> made{x ? x->GetID() : 0, prediction ? prediction->GetID() : 0};
    GMessenger::SendMessage(Msg::kNewDataObjects, &made);
    return prediction ? prediction->GetID() : 0;
}

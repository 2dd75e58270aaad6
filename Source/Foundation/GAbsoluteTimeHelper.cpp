#include "GAbsoluteTimeHelper.h"

#include "GColumn.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "QZTDate.h"
#include "QZTDateFormat.h"

#include <cmath>
#include <utility>

std::vector<SIntervalTableEntry> GAbsoluteTimeHelper::sIntervalTable;

void GAbsoluteTimeHelper::LoadIntervalTable()
{
    int count = GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_ILT_ENTRY_COUNT"));
    for (int i = 0; i < count; ++i)
    {
        std::wstring key = L"ZUZI_ILT_ENTRY" + std::to_wstring(i);
        sIntervalTable.emplace_back(GTextUtils::GetStringByKey(key.c_str()));
    }
}

void GAbsoluteTimeHelper::DiscardIntervalTable()
{
    sIntervalTable.clear();
}

const SIntervalTableEntry* GAbsoluteTimeHelper::DetermineIntervalsBasedOnSpan(double span)
{
    if (sIntervalTable.empty())
        LoadIntervalTable();
    if (span == 0.0)
    {
        GUtils::Trace(L"*** DetermineIntervalsBasedOnSpan got 0 span. Substituting 3600 seconds.",
                      "GAbsoluteTimeHelper", "GAbsoluteTimeHelper::DetermineIntervalsBasedOnSpan", __LINE__);
        span = 3600.0;
    }
    else if (span < 0.0)
    {
        GUtils::Trace(L"*** DetermineIntervalsBasedOnSpan got negative span. Substituting absolute value.",
                      "GAbsoluteTimeHelper", "GAbsoluteTimeHelper::DetermineIntervalsBasedOnSpan", __LINE__);
        span = -span;
    }
    for (const SIntervalTableEntry& entry : sIntervalTable)
        if (entry.span < span)
            return &entry;
    return nullptr;
}

bool GAbsoluteTimeHelper::ComputeTimeOfDayTicks(int columnID, double minimum, double maximum,
                                                std::vector<double>* ticks, std::vector<std::wstring>* labels,
                                                std::wstring* extendedLabel, int* minorCount)
{
    GColumn* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
    if (!column || !ticks || !labels || !extendedLabel || !minorCount || minimum == maximum ||
        !std::isfinite(minimum) || !std::isfinite(maximum))
        return false;

    int unit = column->GetCollectionTimeUnit();
    if (unit == -1)
        unit = GTimeUtils::GetTimeUnitFromString(column->GetUnits());
    const double base = static_cast<double>(column->GetStartTime());
    double a = GTimeUtils::ConvertUnitsToSeconds(minimum, unit);
    double b = GTimeUtils::ConvertUnitsToSeconds(maximum, unit);
    // A reversed axis shows the same ticks.
    if (a > b)
        std::swap(a, b);

    const SIntervalTableEntry* entry = DetermineIntervalsBasedOnSpan(b - a);
    if (!entry)
        return false;
    // Years and months step in whole numbers; a step that is not positive would
    // never reach the maximum.
    double multiple = entry->majorMultiple;
    if (entry->majorUnit <= QZTDate::kMonth)
        multiple = std::trunc(multiple);
    if (!(multiple > 0.0) || !std::isfinite(multiple))
        multiple = 1.0;
    const int alignment = entry->alignmentUnit >= 0 && entry->alignmentUnit < QZTDate::kAlignmentUnitCount
                              ? entry->alignmentUnit
                              : 4;

    ticks->clear();
    labels->clear();
    *minorCount = entry->minorCount;

    const QZTDateFormat format(entry->format);
    QZTDate start(base + a);
    start.Align(alignment);
    // Every tick is stepped from the aligned start, not from the tick before:
    // a tick that cannot keep the wall clock (a day that begins at 01:00
    // where the clocks skip midnight) does not carry that on to the ticks
    // after it. A step that does not move past the tick before gives no tick;
    // a few of them in a row end the axis.
    double previous = -INFINITY;
    int stalled = 0;
    for (int k = -2; ticks->size() < kMaxTicks && stalled < 4; ++k)
    {
        QZTDate date(start.GetTime());
        date.AddInterval(entry->majorUnit, k * multiple);
        if (!(date.GetTime() > previous))
        {
            ++stalled;
            continue;
        }
        stalled = 0;
        previous = date.GetTime();
        double r = date.GetTime() - base;
        ticks->push_back(GTimeUtils::ConvertSecondsToUnits(r, unit));
        labels->push_back(date.OSGetString(format));
        if (r > b)
            break;
    }

    const QZTDateFormat extendedFormat(entry->extendedFormat);
    QZTDate first(base + a);
    QZTDate last(base + b);
    QZTDateFields firstFields = first.OSGetFields();
    QZTDateFields lastFields = last.OSGetFields();
    *extendedLabel = first.OSGetString(extendedFormat);
    if (firstFields.year != lastFields.year || firstFields.month != lastFields.month ||
        firstFields.day != lastFields.day)
        *extendedLabel += L" - " + last.OSGetString(extendedFormat);
    return true;
}

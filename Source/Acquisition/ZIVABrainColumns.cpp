// The acquisition controller's primary columns (time, row, events with
// entry, wavelength) and the names of the latest run's sensor columns.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "SColumnValidRange.h"
#include "StStopDUDActivity.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Larger than a real index while there are fewer than 4096 sensors, so AdjustColumnNames numbers
// columns without a sensor last.
const int kNoSensorIndex = 4096;
const int kNewColumnColor = 46;

GColumn* ColumnOf(int id)
{
    // The cast gives null both for an ID that resolves to nothing and for an object that is not a
    // column, so callers test one pointer for both.
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool IsAutomaticSetupOn()
{
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document && document->IsAutomaticSetupEnabled();
}

// Tags count from 1, while GetEWEColumnHeader and mEWEColumnIDs count from 0: the entry at index 0
// carries the tag EWE1.
std::wstring EWETag(int n)
{
    return L"EWE" + std::to_wstring(n);
}

// Drops every occurrence of the text.
std::wstring Without(std::wstring text, const std::wstring& part)
{
    return part.empty() ? text : GTextUtils::ReplaceAll(std::move(text), part, std::wstring());
}

// The name is the base name, or the base name, a space and a positive
// number, with nothing else left once those are taken out.
bool NameMatchesBase(const std::wstring& name, const std::wstring& base)
{
    if (name == base)
        return true;
    if (base.empty() || name.find(base) == std::wstring::npos)
        return false;
    // For the base "Force", "Force 12" leaves "12", which is read as 12 and taken out, so nothing
    // is left and the name matches. "Force 0" keeps its "0", since only positive numbers are taken
    // out, and does not match.
    std::wstring rest = Without(name, base + L" ");
    const int number = GTextUtils::ConvertStringToInteger(rest);
    if (number > 0)
        rest = Without(rest, std::to_wstring(number));
    rest = Without(rest, L" ");
    return rest.empty();
}

// The primary columns of one call: the existing ones found, and the lists
// of those created and taken back.
class PrimaryColumns
{
public:
    // The data set is borrowed, not owned, and must outlive this object. Scan has to run before
    // the first TakeOrCreate: with an empty found list every request would create a new column,
    // and DeleteLeftOver would have nothing to remove.
    PrimaryColumns(GDataSet* latest, bool keepNames) : mLatest(latest), mKeepNames(keepNames) {}

    // The scan: events-with-entry columns are collected; the first time,
    // row or wavelength column is collected and ends it.
    void Scan()
    {
        for (int id : mLatest->GetColumnIDs(true))
        {
            GColumn* column = ColumnOf(id);
            if (!column)
                continue;
            // Collection depends on column order. With EWE1, EWE2, Time and then sensor columns,
            // the first three are found and the scan stops, so nothing behind the time column can
            // be reused or deleted here.
            const std::wstring tag = column->GetMatchTag();
            if (tag == EWETag(1) || tag == EWETag(2) || tag == EWETag(3))
                mFound.push_back(id);
            else if (tag == L"Time" || tag == L"RowIndex" || tag == L"Wavelength")
            {
                mFound.push_back(id);
                // Remembered now because Name may overwrite the units once the column is taken
                // back.
                if (tag == L"Time")
                    mOldTimeUnits = column->GetUnits();
                break;
            }
        }
    }

    // The column at the position of the found list, taken back; a new one
    // when the list has no such position. Null only on an internal error.
    GColumn* TakeOrCreate(std::size_t position, std::wstring* currentName)
    {
        currentName->clear();
        // Reuse goes by position, not by tag: a former EWE1 column at position 0 can come back as
        // the time column. The caller therefore has to set name, flags and match tag anew.
        if (position < mFound.size())
        {
            GColumn* column = ColumnOf(mFound[position]);
            if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::HandlePrimaryColumns", __LINE__))
                return nullptr;
            // Zero marks the position as taken, so DeleteLeftOver passes over it. The entry is not
            // erased, because that would shift the later positions that callers still ask for.
            mFound[position] = 0;
            mReused.push_back(column->GetID());
            *currentName = column->GetName();
            return column;
        }
        GColumn* column = mLatest->AddNewDefaultColumn();
        if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::HandlePrimaryColumns", __LINE__))
            return nullptr;
        mCreated.push_back(column->GetID());
        column->SetColor(GXColor::GetStandardColor(kNewColumnColor));
        // A column just created has no name to preserve, so Name must fill it in even if the
        // caller asked to keep names. Reused columns named before this point are not affected.
        mKeepNames = false;
        return column;
    }

    void Name(GColumn* column, const SColumnHeader& header, const std::wstring& currentName,
              const std::wstring& units)
    {
        // Keeping names keeps the short name and the units as well, since all three are set
        // together below.
        if (mKeepNames)
            return;
        column->SetName(mLatest->MakeUniqueDataObjectName(header.name, currentName), true);
        column->SetShortName(header.shortName);
        column->SetUnits(units);
    }

    // Every column found and not taken back goes.
    void DeleteLeftOver()
    {
        // If three entry columns were found and one is wanted now, position 0 is zero and the
        // other two are deleted. If no primary column was wanted, everything found goes.
        for (int id : mFound)
            if (id != 0)
                GStdObject::DeleteChildByID(mLatest, id);
    }

    const std::wstring& OldTimeUnits() const { return mOldTimeUnits; }
    std::vector<int>& Created() { return mCreated; }
    std::vector<int>& Reused() { return mReused; }

private:
    GDataSet* mLatest;
    bool mKeepNames;
    std::vector<int> mFound;
    std::vector<int> mCreated;
    std::vector<int> mReused;
    std::wstring mOldTimeUnits;
};

// The flags every primary column sets the same way.
void SetPrimaryFlags(GColumn* column, bool locked, bool sensorInput)
{
    // Locked and user-editable are opposites here: the entry columns are passed as unlocked so
    // that values can be typed in. Clearing the user-created flag also matters for
    // ReorderColumnsInTables, which puts such columns in front unless a sensor lists them, and
    // there the next Scan meets them first.
    column->SetLocked(locked);
    column->SetUserEditable(!locked);
    column->SetThickLines(true);
    column->SetUserCreated(false);
    column->SetSensorInputColumn(sensorInput);
    column->SetAllowUserDelete(false);
}
} // namespace

// Brings the primary columns in line with the collection mode: decide which are wanted, scan for
// existing ones, take back or create, delete the rest, then announce the result. Without a sensor
// of category 1 the columns stay as they are, but the clean-up and redraw messages at the end are
// still sent.
void ZIVABrain::HandlePrimaryColumns(bool tidyPages, bool keepNames)
{
    // A scoped object: it lives until the method returns, so it spans the column changes and all
    // the messages below.
    const StStopDUDActivity pauseLiveReadouts;
    GDataSet* latest = GetLatestDataSetPtr();
    if (!latest)
        return;
    std::vector<int> redrawIDs;
    if (CountSensorsOfCategory(1, 0) > 0)
    {
        const GCollectionRecord* record = GetCollectionRecord(true);
        const int mode = record ? record->GetCollectMode() : 0;
        const bool wantTime = IsTimeColumnNeeded();
        // True only with a record, which is why the row branch below can use the record without
        // another test.
        const bool wantRow = mode == 2 && record && !record->GetSelectedEventTime();
        // Capped at the three tags and header slots there are: a record that reports 5 columns
        // gives 3, and modes other than 1 give none.
        const int eweColumns = mode == 1 && record
                                   ? static_cast<int>(std::min<std::uint32_t>(3, record->GetNumEWEColumns()))
                                   : 0;
        // The wavelength column takes position 0, as the time, row and first entry columns do, so
        // it is wanted only when none of those is.
        const bool wantWavelength =
            !wantTime && !wantRow && eweColumns == 0 && CountSensorsWithIDName(L"OO_FULL", 0) > 0;

        PrimaryColumns primaries(latest, keepNames);
        primaries.Scan();
        std::wstring currentName;
        if (wantTime)
        {
            const int unit = record ? record->GetTimeUnit() : 1;
            const SColumnHeader header = GTimeUtils::GetTimeColumnHeader(unit);
            if (GColumn* time = primaries.TakeOrCreate(0, &currentName))
            {
                // Just after a document was opened, its time column keeps its units.
                const std::wstring units = !primaries.OldTimeUnits().empty() && !IsSetupSettled()
                                               ? primaries.OldTimeUnits()
                                               : header.units;
                primaries.Name(time, header, currentName, units);
                SetPrimaryFlags(time, true, true);
                time->SetShowLiveReadout(false);
                time->SetCollectionTimeUnit(unit);
                if (time->GetDataType() == 4)
                    time->SetDataType(0);
                if (IsSetupSettled())
                    SetNumPlacesForTime();
                // The tag is what the next Scan recognizes the column by, and it replaces whatever
                // tag a reused column had before.
                time->SetMatchTag(L"Time");
            }
        }
        if (wantRow)
        {
            const SColumnHeader header = record->GetSelectedEventColumnHeader();
            if (GColumn* row = primaries.TakeOrCreate(0, &currentName))
            {
                primaries.Name(row, header, currentName, header.units);
                SetPrimaryFlags(row, true, false);
                row->SetDecimalPlaces(0);
                row->SetMatchTag(L"RowIndex");
            }
        }
        for (int n = 0; n < eweColumns; ++n)
        {
            // Read before the column is taken and its ID stored: while the old ID still resolves,
            // the header comes from that column and so carries over a name the user gave it.
            // Storing a new column's ID first would return that column's default name instead.
            const SColumnHeader header = GetEWEColumnHeader(n);
            if (GColumn* entry = primaries.TakeOrCreate(static_cast<std::size_t>(n), &currentName))
            {
                mEWEColumnIDs[n] = entry->GetID();
                primaries.Name(entry, header, currentName, header.units);
                SetPrimaryFlags(entry, false, false);
                entry->SetDecimalPlaces(-1);
                entry->SetMatchTag(EWETag(n + 1));
            }
        }
        if (wantWavelength)
        {
            const SColumnHeader header = {GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH"),
                                          GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_SHORT"),
                                          GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_UNITS")};
            if (GColumn* wavelength = primaries.TakeOrCreate(0, &currentName))
            {
                primaries.Name(wavelength, header, currentName, header.units);
                SetPrimaryFlags(wavelength, true, true);
                wavelength->SetShowLiveReadout(false);
                wavelength->SetDecimalPlaces(1);
                wavelength->SetMatchTag(L"Wavelength");
            }
        }
        // Must come after the last TakeOrCreate, because any position not zeroed by then is
        // deleted.
        primaries.DeleteLeftOver();

        SetupGraphsForDropCounter(redrawIDs);
        std::vector<int> sourceIDs;
        GetDUDSourceIDs(sourceIDs, 0);
        for (int id : sourceIDs)
            if (ZIVASource* source = GetSourceByID(id, true))
                source->DUDCreateCollectHandler();
        // An ID is in just one of the two lists, so a column is announced either as new or as
        // changed. Both messages go out even with empty lists; only the reordering needs at least
        // one column.
        GMessenger::SendMessage(Msg::kNewDataObjects, &primaries.Created());
        GMessenger::SendMessage(Msg::kOptionsChanged, &primaries.Reused());
        if (!primaries.Created().empty() || !primaries.Reused().empty())
            ReorderColumnsInTables();
    }
    if (tidyPages && IsAutomaticSetupOn())
        GMessenger::SendMessage(Msg::kDeleteEmptyAutoCreated, &redrawIDs);
    GMessenger::SendMessage(Msg::kDeleteAutoCreatedText, &redrawIDs);
    // The same list went through the calls above, which may name an object more than once; without
    // duplicates each object is posted a single redraw.
    redrawIDs = GUtils::RemoveDuplicateIDs(redrawIDs);
    GMessenger::PostMessageToObjects(redrawIDs, Msg::kFullRedraw, "ZIVABrain::HandlePrimaryColumns", __FILE__,
                                     __LINE__);
}

// Renumbers the columns sharing a base name in sensor order. With "Force 3" on the first sensor
// and "Force" on the second, they become "Force 1" and "Force 2". A single match keeps its name,
// even if that is "Force 2".
void ZIVABrain::AdjustColumnNames(const std::wstring& baseName, const std::wstring& baseShortName)
{
    if (GUtils::IsLogging())
        GUtils::Trace(L"Brain-AdjustColumnNames", __FILE__, "ZIVABrain::AdjustColumnNames", __LINE__);
    if (IsAutomaticSetupOn())
    {
        GDataSet* latest = GetLatestDataSetPtr();
        if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVABrain::AdjustColumnNames", __LINE__))
            return;
        std::vector<GColumn*> matches;
        for (int id : latest->GetColumnIDs(true))
        {
            GColumn* column = ColumnOf(id);
            // Leaves before any column has been renamed, so a failure here cannot leave temporary
            // names behind.
            if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::AdjustColumnNames", __LINE__))
                return;
            if (NameMatchesBase(column->GetName(), baseName))
                matches.push_back(column);
        }
        if (matches.size() >= 2)
        {
            // An exchange sort: after each outer pass, position i holds the lowest sensor index of
            // those remaining. Columns with equal indices, such as two without a sensor, have no
            // promised order.
            for (std::size_t i = 0; i + 1 < matches.size(); ++i)
                for (std::size_t j = i + 1; j < matches.size(); ++j)
                    if (GetSensorIndex(matches[j]->GetID()) < GetSensorIndex(matches[i]->GetID()))
                        std::swap(matches[i], matches[j]);
            // Temporary names first, so that no two columns share a name
            // while the numbers change.
            for (std::size_t i = 0; i < matches.size(); ++i)
                matches[i]->SetName(latest->MakeUniqueDataObjectName(L"UniqueName", std::wstring()) +
                                        std::to_wstring(i),
                                    true);
            for (std::size_t i = 0; i < matches.size(); ++i)
            {
                // Set without asking for a unique name: a column of the run already called "Force
                // 2" would have matched the base and holds a temporary name by now.
                matches[i]->SetName(baseName + L" " + std::to_wstring(i + 1), true);
                matches[i]->SetShortName(baseShortName + L" " + std::to_wstring(i + 1));
            }
        }
    }
    if (GUtils::IsLogging())
        GUtils::Trace(L"AdjustColumnNames-end", __FILE__, "ZIVABrain::AdjustColumnNames", __LINE__);
}

// The position of the column's sensor in the full sensor list, used as a sort key. A calculated
// column takes the place of the first of its inputs that belongs to a sensor.
int ZIVABrain::GetSensorIndex(int columnID) const
{
    const GColumn* column = ColumnOf(columnID);
    if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::GetSensorIndex", __LINE__))
        return kNoSensorIndex;
    const ZIVASensor* sensor = nullptr;
    if (auto* calculation = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()))
    {
        std::vector<int> candidates;
        calculation->GetInputColumnIDs(candidates, false);
        // The column itself is tried before its inputs: for column 12 calculated from 7 and 9, the
        // order is 12, 7, 9.
        candidates.insert(candidates.begin(), columnID);
        for (int id : candidates)
            if ((sensor = GetSensorForColumnID(id)) != nullptr)
                break;
    }
    else
        sensor = GetSensorForColumnID(columnID);
    if (!sensor)
        return kNoSensorIndex;
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    const auto found = std::find(sensors.begin(), sensors.end(), sensor);
    return found == sensors.end() ? kNoSensorIndex : static_cast<int>(found - sensors.begin());
}

SColumnHeader ZIVABrain::GetEWEColumnHeader(int n) const
{
    if (!GUtils::Assert(n >= 0 && n < 3, __FILE__, "ZIVABrain::GetEWEColumnHeader", __LINE__))
        return SColumnHeader();
    // An existing column wins over the record, so its current name and units are reported; the
    // record's header serves only until there is one. With neither, the header is empty.
    if (GColumn* column = ColumnOf(mEWEColumnIDs[n]))
        return {column->GetName(), column->GetShortName(), column->GetUnits()};
    const GCollectionRecord* record = GetCollectionRecord(true);
    return record ? record->GetEWEColumnHeader(static_cast<std::uint32_t>(n)) : SColumnHeader();
}

// --- Messages about the primary columns ---

// The valid range of the latest run's time (or first entry) column, with
// its ID; untouched without one.
int ZIVABrain::MsgTimeColumnRange(int, void* data)
{
    if (data)
        if (GDataSet* latest = GetLatestDataSetPtr())
            if (const int columnID = latest->GetTimeOrEWEColumnID(); columnID != 0)
                if (GColumn* column = latest->GetColumn(columnID))
                {
                    auto* range = static_cast<SColumnValidRange*>(data);
                    // Starts from the caller's values, so a bound that GetValidMinMax does not
                    // write goes back unchanged.
                    double minMax[2] = {range->minimum, range->maximum};
                    column->GetValidMinMax(minMax, false);
                    range->minimum = minMax[0];
                    range->maximum = minMax[1];
                    range->columnID = columnID;
                }
    // The result is 0 whether or not a range was filled in; the caller can tell only from the
    // structure, for instance by presetting columnID to 0.
    return 0;
}

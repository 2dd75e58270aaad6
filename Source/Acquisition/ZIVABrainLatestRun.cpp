// The acquisition controller's latest run: finding or making it, emptying
// it, storing it as a run, the next run's name, the time column's decimal
// places, and the remote set-up that ends with the device disconnected.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SColumnOptions.h"
#include "StStopDUDActivity.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace
{
const int kAppBrainID = 2;
const int kDataWorldID = 6;
const int kMainWindowID = 7;

GDataWorld* World()
{
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
}

// The loops over column IDs look the column up anew, so an ID whose column has gone gives null and
// is skipped.
GColumn* ColumnOf(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The IDs of the latest run and of the run stored from it (message 359).
struct SStoredRunIDs
{
    int latestID;
    int storedID;
};

// A whole decimal integer, digits only, that names a next run within the
// int range: the number after it must still be an int.
bool NextRunNumber(const std::wstring& text, std::int64_t* next)
{
    // Ten digits reach at most 9999999999, which the 64-bit sum below holds, so the loop cannot
    // overflow. Longer texts are refused even when leading zeros make their value small.
    if (!GTextUtils::IsAllDigits(text) || text.size() > 10)
        return false;
    std::int64_t value = 0;
    for (wchar_t c : text)
        value = value * 10 + (c - L'0');
    if (value + 1 > std::numeric_limits<int>::max())
        return false;
    *next = value + 1;
    return true;
}

// The copy of a collected column in the stored run, before the fields all
// copies share; null when the data set made none.
GColumn* CopyColumnInto(GDataSet* stored, GColumn* column, bool* timeOfDay)
{
    // A calculated column is rebuilt from its equation and leaves here, so the settings copied
    // further down, such as geographic role and start time, are not carried over to it.
    if (column->IsComputedColumn())
    {
        auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
        if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVABrain::StoreLatestRun", __LINE__))
            return nullptr;
        GColumn* copy = stored->AddNewNamedColumn(column->GetName(), column->GetShortName(),
                                                  column->GetUnits(), source->GetEquation());
        if (!copy)
            return nullptr;
        SCalcColumnMultiDlgOptions options;
        column->GetCalcColumnMultiDlgOptions(options);
        copy->SetCalcColumnMultiDlgOptions(options);
        copy->SetGaugetonCalcEquation(column->GetGaugetonCalcEquation());
        return copy;
    }
    GColumn* copy =
        stored->AddNewColumn(column->GetName(), column->GetShortName(), column->GetUnits(), false, true);
    if (!copy)
        return nullptr;
    SColumnOptions options;
    column->GetColumnOptions(options);
    copy->SetColumnOptions(options);
    copy->SetGeoRole(column->GetGeoRole(), column->GetGeoDisplay());
    if (column->IsTimeOfDay())
    {
        copy->SetDataType(column->GetDataType());
        copy->SetTimeOfDayFormat(column->GetTimeOfDayFormat());
        *timeOfDay = true;
    }
    copy->SetStartTime(column->GetStartTime());
    copy->SetLastDataCollectedMode(column->GetLastDataCollectedMode());
    return copy;
}
} // namespace

// Returns the present latest run unchanged, or makes one, marks it as latest and has it broadcast
// to this controller. The result is null when the data world is missing or creation fails, so
// callers must test it.
GDataSet* ZIVABrain::FindOrCreateLatestDataSet()
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "ZIVABrain::FindOrCreateLatestDataSet", __LINE__))
        return nullptr;
    if (GDataSet* latest = GetLatestDataSetPtr())
        return latest;
    world->DeleteEmptyAutoCreatedDataSet();
    GDataSet* latest = world->CreateDataSet(GTextUtils::GetStringByKey(L"ZUZI_LATEST"));
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVABrain::FindOrCreateLatestDataSet", __LINE__))
        return nullptr;
    latest->AddBroadcastTarget(GetID());
    latest->SetLatest(true);
    return latest;
}

// Empties the columns but keeps them and the data set itself, so their IDs stay valid.
// User-created columns keep their cells, and columns without cells are skipped, which spares
// receivers messages about nothing. Without a latest run it does nothing.
void ZIVABrain::ClearLatestDataSet(bool notify)
{
    GDataSet* latest = GetLatestDataSetPtr();
    if (!latest)
        return;
    mRepeatFlag.store(false);
    for (int id : latest->GetColumnIDs(true))
    {
        GColumn* column = ColumnOf(id);
        if (!column || column->GetUserCreated() || column->GetNumCells() == 0)
            continue;
        // Sent while the cells are still there, so a receiver can read what is about to go; the
        // change is broadcast after the clearing.
        GMessenger::SendMessage(Msg::kColumnDeleting, &id);
        column->ClearData(true);
        column->Broadcast(Msg::kColumnChanged, column);
    }
    // Storing passes false, because the run lives on as a copy and is announced by messages of its
    // own; the clear command passes true.
    if (notify)
    {
        int latestID = latest->GetID();
        GMessenger::SendMessage(Msg::kDataSetDeleted, &latestID);
    }
}

// Takes one more than the highest number in use and does not fill gaps: data sets numbered 1 and 4
// give 5, and without a numbered set the name gets 1. The name goes out both through the parameter
// and as the result.
std::wstring ZIVABrain::GetNextRunName(std::wstring& name) const
{
    const std::wstring pattern = GTextUtils::GetStringByKey(L"ZUZI_RUN");
    const std::wstring placeholder = GTextUtils::GetStringByKey(L"ZUZI_RUN_SUB");
    // 64 bits: a user's "Run 2147483647" must not wrap the next number round.
    std::int64_t n = 1;
    GDataWorld* world = World();
    if (GUtils::Assert(world != nullptr, __FILE__, "ZIVABrain::GetNextRunName", __LINE__))
        for (int i = 0; i < world->GetChildCount(); ++i)
        {
            const auto* dataSet = dynamic_cast<const GDataSet*>(world->GetChildPtrFromIndex(i));
            if (!dataSet)
                continue;
            std::int64_t next = 0;
            if (NextRunNumber(GTextUtils::GetTextAtPlaceholder(dataSet->GetName(), pattern, placeholder),
                              &next))
                n = std::max(n, next);
        }
    name = GTextUtils::ReplaceAll(pattern, placeholder, GTextUtils::ConvertIntToString(static_cast<int>(n)));
    return name;
}

// Works in a fixed order: choose the columns, copy them into a new data set, empty the latest run,
// recolour it, redirect references, then announce. Copying must come before emptying, as the
// copies read the latest run's cells. Returns the new set's ID, or 0 when there was nothing to
// store or a data set could not be had.
int ZIVABrain::StoreLatestRun(bool evenWhileCollecting)
{
    if (!LatestDataSetHasData(evenWhileCollecting))
        return 0;
    GDataWorld* world = World();
    GDataSet* latest = GetLatestDataSetPtr();
    if (!GUtils::Assert(world != nullptr && latest != nullptr, __FILE__, "ZIVABrain::StoreLatestRun",
                        __LINE__))
        return 0;
    // Recorded before the first change, so that undo can return to the state with the latest run
    // still full.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_STORELATESTRUN"), true, false);

    std::wstring runName;
    GetNextRunName(runName);
    const std::wstring latestText = GTextUtils::GetStringByKey(L"ZUZI_LATEST");
    // A renamed latest run hands its name to the stored run and takes the standard name back. If
    // it was called "Cooling", the stored run becomes "Cooling" and the computed run number goes
    // unused. The renaming comes before CreateDataSet, so the two sets do not share the name.
    if (latest->GetName() != latestText)
    {
        runName = latest->GetName();
        latest->SetName(world->MakeUniqueDataSetName(latestText));
    }
    GDataSet* stored = world->CreateDataSet(runName);
    if (!GUtils::Assert(stored != nullptr, __FILE__, "ZIVABrain::StoreLatestRun", __LINE__))
        return 0;
    stored->SetStoredRun(true);
    const int storedID = stored->GetID();

    // Columns with cells, then in one pass the calculated columns that
    // depend on a column chosen by then.
    const std::vector<int> columnIDs = latest->GetColumnIDs(true);
    std::vector<bool> chosen(columnIDs.size(), false);
    for (std::size_t i = 0; i < columnIDs.size(); ++i)
        if (GColumn* column = ColumnOf(columnIDs[i]))
            chosen[i] = column->GetNumCells() > 0;
    for (std::size_t i = 0; i < columnIDs.size(); ++i)
    {
        GColumn* column = ColumnOf(columnIDs[i]);
        if (!column || chosen[i] || !column->IsComputedColumn())
            continue;
        // The list is walked once in column order, so a calculated column can be chosen through
        // another one that stands before it. Let A hold cells, and B, computed from A, and C,
        // computed from B, hold none. The order A, B, C chooses all three. In the order A, C, B
        // column C is tested before B is chosen, so it is taken only if DependsOnColumn also
        // reports A.
        for (std::size_t j = 0; j < columnIDs.size() && !chosen[i]; ++j)
            if (chosen[j] && column->DependsOnColumn(columnIDs[j]))
                chosen[i] = true;
    }

    std::vector<IDPair> copies;
    std::vector<GColumn*> newColumns;
    bool timeOfDay = false;
    for (std::size_t i = 0; i < columnIDs.size(); ++i)
    {
        GColumn* column = chosen[i] ? ColumnOf(columnIDs[i]) : nullptr;
        if (!column)
            continue;
        GColumn* copy = CopyColumnInto(stored, column, &timeOfDay);
        if (!GUtils::Assert(copy != nullptr, __FILE__, "ZIVABrain::StoreLatestRun", __LINE__))
            continue;
        // From here both kinds of copy are treated alike. The copies are neither sensor nor
        // user-created columns, and the user may delete them, whatever held for the originals.
        copy->SetThickLines(false);
        copy->SetUserCreated(false);
        copy->SetLocked(column->GetLocked());
        copy->SetSensorColumn(false);
        copy->SetSensorInputColumn(false);
        copy->SetAllowUserDelete(true);
        copy->CopyCells(*column);
        copy->SetCollectionTimeUnit(column->GetCollectionTimeUnit());
        copy->SetGroupID(column->GetGroupID());
        copies.emplace_back(column->GetID(), copy->GetID());
        newColumns.push_back(copy);
    }
    for (GColumn* copy : newColumns)
        copy->Broadcast(Msg::kColumnChanged, copy);

    ClearLatestDataSet(false);

    // The emptied columns take new colours, so that the next run is drawn
    // apart from the stored one; the time column keeps its own.
    const int timeOrEWEID = latest->GetTimeOrEWEColumnID();
    for (int id : columnIDs)
    {
        GColumn* column = ColumnOf(id);
        if (!column)
            continue;
        if (id != timeOrEWEID)
        {
            latest->ChooseColumnColor(column);
            GMessenger::SendMessage(Msg::kColumnOptionsChanged, column);
        }
        column->Broadcast(Msg::kColumnEmptied, column);
    }

    const std::vector<int> storedColumnIDs = stored->GetColumnIDs(true);
    // Each stored column is told each pair of old and new ID, so references taken over from the
    // latest run can move to the copies. If column 20 was copied as 45, each stored column
    // receives (20, 45); three copies in a run of three columns make nine messages.
    for (IDPair& pair : copies)
        for (int id : storedColumnIDs)
            GMessenger::SendMessageToObject(id, Msg::kObjectRenumbered, &pair);

    if (timeOfDay)
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_STORED_RUN"));

    GMessenger::SendMessage(Msg::kLatestRunCopied, &copies);
    std::vector<int> newIDs = storedColumnIDs;
    GMessenger::SendMessage(Msg::kNewDataObjects, &newIDs);
    SStoredRunIDs ids{latest->GetID(), storedID};
    GMessenger::SendMessage(Msg::kRunStored, &ids);
    int latestTimeID = latest->GetTimeOrEWEColumnID();
    GMessenger::SendMessage(Msg::kScrollToColumn, &latestTimeID);
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kDeviceConnectionsChanged, "ZIVABrain::StoreLatestRun",
                                    __FILE__, __LINE__);
    return storedID;
}

void ZIVABrain::SetNumPlacesForTime()
{
    GDataSet* latest = GetLatestDataSetPtr();
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVABrain::SetNumPlacesForTime", __LINE__))
        return;
    if (GColumn* time = ColumnOf(latest->GetTimeColumnID()))
        time->SetDecimalPlaces(GetNumPlacesForTime(*time));
}

// Unlike SetNumPlacesForTime, which overwrites the places outright, this one only raises them: a
// column at 1 place with an interval that needs 2 goes to 2, and a column at 3 stays at 3.
void ZIVABrain::EnsureTimePlacesShowTheInterval()
{
    GDataSet* latest = GetLatestDataSetPtr();
    GColumn* time = latest ? ColumnOf(latest->GetTimeColumnID()) : nullptr;
    // Fewer places than the interval has would show two rows' times alike;
    // more, or places the column finds itself, stay.
    if (time && time->GetUseDecimalPlaces() && !time->GetAutomaticDecimal() &&
        time->GetPrecision() < GetNumPlacesForTime(*time))
        SetNumPlacesForTime();
}

// In collect mode 0 the places follow the interval: 0.05 in the record's unit needs 2, a whole
// number needs 0, and more than 6 is cut to 6. In mode 2 they follow the column's unit. Without a
// record, or in another mode, 1 stays. Sensors can then raise the result, even beyond 6, but not
// lower it.
int ZIVABrain::GetNumPlacesForTime(GColumn& time)
{
    const GCollectionRecord* record = GetCollectionRecord(true);
    int places = 1;
    if (record && record->GetCollectMode() == 0)
        places = std::min(6, GUtils::CountDecimalPlaces(GTimeUtils::ConvertSecondsToUnits(
                                 record->GetDeltaT(), record->GetTimeUnit())));
    else if (record && record->GetCollectMode() == 2)
    {
        static const int kPlacesByUnit[] = {0, 1, 3, 7};
        const int unit = GTimeUtils::GetTimeUnitFromString(time.GetUnits());
        if (unit >= 0 && unit <= 3)
            places = kPlacesByUnit[unit];
    }
    // A sensor may ask for more; a negative request in its record asks for nothing.
    std::vector<ZIVASensor*> inputs;
    GetSensorPtrVector(inputs, 1, 0);
    for (const ZIVASensor* sensor : inputs)
        places = std::max(places, static_cast<int>(sensor->GetSensorMapRecord().forceTimePlaces));
    return places;
}

void ZIVABrain::DoRemoteSetupOfSource(int sourceID)
{
    const StStopDUDActivity pauseLiveReadouts;
    ZIVASource* source = GetSourceByID(sourceID, true);
    if (!source || !source->IsRemoteSetupOK() || !source->ShowRemoteSetupDialog())
        return;
    if (!source->DoRemoteSetup())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_REMOTE_SETUP_ERROR"));
        return;
    }
    // The dialog runs only when the source asks for the warning. If it ends with false, the source
    // gets its own follow-up call and the method stops: the source is not disconnected here and
    // the preferences are not written.
    if (source->WarnStillOnlineAfterRemoteSetup() &&
        !GDialogs::DoWaitForDisconnectDlg(
            source, GTextUtils::GetStringByKey(L"ZUZI_DEVICE_IS_STILL_ONLINE_REMOTE_SETUP")))
    {
        source->DUDAfterRemoteSetup();
        return;
    }
    GMessenger::SendMessage(Msg::kUpdateWindowControls, nullptr);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
    DisconnectDUDSource(sourceID);
    if (GPreferences* preferences = GetAppPrefs())
        preferences->WritePreferences();
}

// --- Messages of the latest run ---

int ZIVABrain::MsgClearLatestRun(int, void*)
{
    // Nothing to clear is not handled.
    if (!LatestDataSetHasData(false))
        return -1;
    // Comes after the test for data, so an empty run leaves no undo step, and before the clearing,
    // so the step can bring the cells back.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_CLEARLATESTRUN"), true, false);
    ClearLatestDataSet(true);
    return 0;
}

// Answers 0 even when StoreLatestRun stored nothing, whereas the clear command answers -1 when
// there is nothing to clear.
int ZIVABrain::MsgStoreLatestRun(int, void*)
{
    StoreLatestRun(false);
    return 0;
}

int ZIVABrain::MsgRemoteSetup(int, void* data)
{
    if (CheckMessage(data != nullptr, __FILE__, __LINE__))
        DoRemoteSetupOfSource(*static_cast<int*>(data));
    return 0;
}

// The caller passes the address of a GDataSet pointer. It is set to null when there is no latest
// run, so the caller must test it.
int ZIVABrain::MsgLatestDataSet(int, void* data)
{
    if (CheckMessage(data != nullptr, __FILE__, __LINE__))
        *static_cast<GDataSet**>(data) = GetLatestDataSetPtr();
    return 0;
}

int ZIVABrain::MsgLatestRunHasData(int, void* data)
{
    if (data)
        WriteAnswer(data, LatestDataSetHasData(false));
    return 0;
}

// The acquisition controller's collections: the settings dialog, the choice
// of sources, the checks and the start, the 30 ms tick with its repetitions,
// the stop, the keyboard trigger, and the live readouts with the battery
// check between collections.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "GQZTThread.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "GVideoCaptureWindow.h"
#include "SCollectWarning.h"
#include "SCollectionLengthChange.h"
#include "StStopDUDActivity.h"
#include "ZIVACollectHandler.h"
#include "ZIVACollectHandlerDigitalRT.h"
#include "ZIVAMiniGCSource.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{
// These IDs reach the shared objects: 4 and 7 are targets for messages, while 9 and 15 are looked
// up and cast to their window class where needed.
const int kControllerID = 4;
const int kMainWindowID = 7;
const int kReplayWindowID = 9;
const int kVideoCaptureWindowID = 15;
const int kTableType = 73;
const int kMiniGCSourceType = 34;
// Pauses so that the live-readout workers can leave their loops.
const unsigned kLiveStopPauseMs = 50;

// Adds this file's path to the posted message, so callers hand over only their own function name
// and line. Passing __LINE__ at the call keeps the position that of the caller and not of this
// helper.
void Post(int target, int message, const char* function, int line)
{
    GMessenger::PostMessageToObject(target, message, function, __FILE__, line);
}

// Compares the three texts that identify a column. UserSetUpCollection uses a difference to decide
// that the primary columns must be rebuilt.
bool HeadersDiffer(const SColumnHeader& a, const SColumnHeader& b)
{
    return a.name != b.name || a.shortName != b.shortName || a.units != b.units;
}

bool HasPort(const ZIVASource* source)
{
    // A null source counts as one without a port, so the result of a failed GetSourceByID can be
    // passed in directly.
    return source && source->GetPortRef().GetPortType() != GPortRef::kNoPort;
}

// The video capture lasts as long as the collection: an append would
// outrun it.
bool IsCaptureCoupledToCollection()
{
    // A missing window, an object of another class under that ID, or a window without its dialog
    // all count as not coupled.
    const auto* window =
        dynamic_cast<GVideoCaptureWindow*>(GStdObject::GetObjectPtrFromID(kVideoCaptureWindowID));
    const GVideoCaptureDlg* dialog = window ? window->GetVideoCaptureDlg() : nullptr;
    return dialog && dialog->IsSynchronizedWithCollection();
}

// The sources told that their firmware keeps the live readouts off, by
// controller: one notice per connection, as a controller never gives a
// source's ID to another.
std::vector<std::pair<const ZIVABrain*, int>>& OldFirmwareNotices()
{
    // A function-local static is built on first use. The key holds the controller's address only
    // for comparison; it is never dereferenced here.
    static std::vector<std::pair<const ZIVABrain*, int>> notices;
    return notices;
}

// Tells the user which interfaces keep the live readouts off because their
// firmware is below the required version, once per connection.
void TellOldFirmwareOnce(const ZIVABrain& controller)
{
    std::vector<int> ids;
    controller.GetOnlineDUDSourceIDs(ids, 0);
    for (int id : ids)
    {
        ZIVASource* source = controller.GetSourceByID(id, false);
        // Skips sources that are gone, sources whose firmware is recent enough, and pairs already
        // in the list. The pair also holds the controller, so the same source ID under another
        // controller still gets its own notice.
        if (!source || !source->NeedsFirmwareUpdate() ||
            std::find(OldFirmwareNotices().begin(), OldFirmwareNotices().end(), std::pair{&controller, id}) !=
                OldFirmwareNotices().end())
            continue;
        // Entered before the message box opens, so that a second call arriving while the box is up
        // does not show the same notice again.
        OldFirmwareNotices().emplace_back(&controller, id);
        std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_OLD_FIRMWARE_NO_LIVE_READOUTS");
        text = GTextUtils::ReplaceAll(text, L"%SOURCE%", source->GetSourceDescription(false));
        text = GTextUtils::ReplaceAll(text, L"%VERSION%",
                                      GTextUtils::ConvertNumberToString(source->GetFirmwareVersion(), 3, 0, true));
        text = GTextUtils::ReplaceAll(
            text, L"%REQUIRED%", GTextUtils::ConvertNumberToString(source->GetRequiredFirmwareVersion(), 3, 0, true));
        GUtils::MessageBoxW(text);
    }
}

// An online interface that no worker reads (its firmware is too old for
// live readouts) is told gone when its line has hung up, as a worker would
// have found: the controller removes it and says so.
void WatchIdleInterfaces(const ZIVABrain& controller)
{
    // A running collection or a firmware update uses the interfaces itself, so their lines are
    // left alone until it has ended.
    if (controller.IsCollecting() || controller.IsAnySourceUpdatingFirmware())
        return;
    std::vector<int> ids;
    controller.GetOnlineDUDSourceIDs(ids, 0);
    // A count below zero is taken as the hang-up; zero only means that nothing is waiting. The
    // loop walks a copied list of IDs and looks each one up again, because handling the trouble
    // can remove a source from the controller.
    for (int id : ids)
        if (ZIVASource* source = controller.GetSourceByID(id, false);
            source && !source->IsCollecting() && !source->IsDoingLiveReadouts() &&
            source->DUDBytesAvailableFromInterface() < 0)
            source->HandleTroubleCommunicating();
}
} // namespace

void ForgetOldFirmwareNotices(const ZIVABrain* controller)
{
    // A later controller can be given the address of one that was destroyed. Without this it would
    // find the old entries under its own address and keep silent about interfaces it never
    // reported.
    std::erase_if(OldFirmwareNotices(), [controller](const auto& notice) { return notice.first == controller; });
}

// --- Settings ---

bool ZIVABrain::UserSetUpCollection()
{
    // Applying settings re-creates every source's handler, which must never
    // happen under a running collection's workers.
    if (IsCollecting())
        return false;
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!record)
        return false;

    // Outside the dialog the trigger choice is held by marks on the sensors. It is checked and
    // copied into the record here, so that the working copy handed to the dialog starts with the
    // current source and channel.
    ValidateTriggerSourceAndChannel();
    std::pair<int, int> trigger{0, -1};
    GetTriggerSourceAndChannel(trigger);
    record->GetTrigger().SetSourceID(trigger.first);
    record->GetTrigger().SetChannelIndex(trigger.second);

    // The dialog edits a copy. Leaving it without accepting therefore changes no setting, and the
    // old record is still there below to compare with the new one.
    GCollectionRecord work(*record);
    // The return value does not mean success: it is true only when the dialog was left without
    // accepting while the mode was 5. SetUpAndStartMiniGC reads that as the user giving up. An
    // accepted dialog returns false in every mode.
    bool result = work.GetCollectMode() == 5;
    if (!GDialogs::DoDataCollectMultiDlg(&work))
        return result;
    result = false;

    GApplicationBrain* brain = GetAppBrain();
    if (!(work == *record))
        if (GDocument* document = brain ? brain->GetDocument() : nullptr)
            document->SetModified(true);

    // Writes the accepted choice back to the sensor marks, which ValidateTriggerSourceAndChannel
    // later reads. A mode other than 0 then switches the trigger off in the copy before it becomes
    // the record.
    SetTriggerSourceAndChannel({work.GetTrigger().GetSourceID(), work.GetTrigger().GetChannelIndex()});
    if (work.GetCollectMode() != 0)
        work.SetTriggerEnabled(false);
    record->GetTrigger().SetSourceID(0);
    record->GetTrigger().SetChannelIndex(-1);

    const int oldMode = record->GetCollectMode();
    const int newMode = work.GetCollectMode();
    const bool oldEventTime = record->GetSelectedEventTime();
    const bool newEventTime = work.GetSelectedEventTime();
    const int oldUnit = record->GetTimeUnit();
    const int newUnit = work.GetTimeUnit();
    // The record holds the duration in seconds, so each length is converted with the unit of its
    // own record. A run of 120 seconds shown in minutes gives 2. Both are worked out before the
    // record is overwritten, for the length message near the end.
    const double oldLength = GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), oldUnit);
    const double newLength = GTimeUtils::ConvertSecondsToUnits(work.GetDuration(), newUnit);

    bool headersChanged = false;
    if (oldMode == 1 && newMode == 1)
    {
        // A different number of columns settles the question. Only with equal counts does the loop
        // compare headers, so the same index is valid in both records, and it ends at the first
        // difference.
        headersChanged = record->GetNumEWEColumns() != work.GetNumEWEColumns();
        for (std::uint32_t i = 0; !headersChanged && i < work.GetNumEWEColumns(); ++i)
            headersChanged = HeadersDiffer(record->GetEWEColumnHeader(i), work.GetEWEColumnHeader(i));
    }
    bool eventHeaderChanged = false;
    // With event times only the time unit can change the column; with selected events its header
    // can. A switch between the two is left to modeChanged below.
    if (oldMode == 2 && newMode == 2 && oldEventTime == newEventTime)
        eventHeaderChanged = newEventTime ? oldUnit != newUnit
                                          : HeadersDiffer(record->GetSelectedEventColumnHeader(),
                                                          work.GetSelectedEventColumnHeader());
    const bool unitChanged = oldMode == 0 && newMode == 0 && oldUnit != newUnit;
    const bool modeChanged = oldMode != newMode || (oldMode == 2 && oldEventTime != newEventTime);

    // Columns with geo role 4 or 5 are hidden in modes 1 and 2 and shown in the others. The loop
    // runs only on a change of mode, so that a visibility set by hand survives other edits of the
    // settings.
    if (oldMode != newMode)
        if (GDataWorld* world = brain ? brain->GetDataWorld() : nullptr)
            for (int id : world->GetColumnIDs())
                if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
                    column && (column->GetGeoRole() == 4 || column->GetGeoRole() == 5))
                    column->SetVisible(newMode != 1 && newMode != 2);

    // The previous run: a new time unit keeps it as a stored run; a new mode asks.
    if (!modeChanged && (newMode == 0 || newMode == 2) && oldUnit != newUnit && LatestDataSetHasData(false))
    {
        // Stored before the clearing below, which would otherwise empty the data set first. The
        // stored run keeps its values in the old unit while the new run starts empty in the new
        // one.
        StoreLatestRun(false);
        ClearLatestDataSet(true);
    }
    else if (modeChanged && LatestDataSetHasData(false))
    {
        if (GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_STORE_LATEST_RUN")))
            StoreLatestRun(false);
        ClearLatestDataSet(true);
    }

    *record = work;
    for (int& id : mEWEColumnIDs)
        id = 0;
    record->SetDuration(record->GetDuration());

    Post(kControllerID, Msg::kRestartLiveReadouts, "ZIVABrain::UserSetUpCollection", __LINE__);

    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    // Mode 0 and event times in mode 2 both use a time column. Going from one to the other with
    // the same unit, such as seconds to seconds, leaves that column fitting, so the mode change
    // alone does not rebuild the primary columns.
    const bool keepsUnit = oldUnit == newUnit && ((oldMode == 0 && newMode == 2 && newEventTime) ||
                                                  (oldMode == 2 && oldEventTime && newMode == 0));
    if ((modeChanged && !keepsUnit) || unitChanged || headersChanged || eventHeaderChanged)
        HandlePrimaryColumns(true, false);
    else
    {
        for (int id : sourceIDs)
            if (ZIVASource* source = GetSourceByID(id, false))
                source->DUDCreateCollectHandler();
        if (GDataSet* latest = GetLatestDataSetPtr())
            mTimePlacesColumnID = latest->GetTimeColumnID();
    }
    // By now the record holds the new settings, so the handlers are created under them. Each
    // source has its new handler before it is told of the change of mode.
    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, false))
        {
            source->DUDCreateCollectHandler();
            if (oldMode != newMode)
                source->CollectionModeChanged(oldMode, newMode);
        }

    if (newMode == 0 || newMode == 5)
    {
        // Carries the old and the new length, each in its own unit, to whoever follows the time
        // column. An ID of 0 stands for no latest data set. The message goes out even when the two
        // lengths are equal.
        SCollectionLengthChange change;
        const GDataSet* latest = GetLatestDataSetPtr();
        change.timeColumnID = latest ? latest->GetTimeColumnID() : 0;
        change.oldLength = oldLength;
        change.newLength = newLength;
        GMessenger::SendMessage(Msg::kCollectionLengthChanged, &change);
    }
    if (brain)
        brain->ClearUndoAndRedo();
    GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
    return result;
}

// --- The choice of sources ---

void ZIVABrain::GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring* errorText)
{
    // Picks candidates first, then lets each one's handler judge the settings. Sources with an
    // objection are left out, and the texts are joined with line breaks in errorText; with a null
    // errorText they are dropped silently. The call can also change the record, since an enabled
    // trigger whose source no longer exists is switched off.
    sources.clear();
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!record)
        return;
    std::vector<ZIVASource*> candidates;
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);

    // A trigger with fast start is the keyboard trigger, which belongs to no source, so this
    // branch handles only sensor triggers.
    if (record->GetTriggerEnabled() && !record->GetFastStart())
    {
        std::pair<int, int> trigger{0, -1};
        GetTriggerSourceAndChannel(trigger);
        ZIVASource* source = GetSourceByID(trigger.first, false);
        if (!source)
        {
            GUtils::Trace(L"File has bad trigger source but triggering is enabled.  Disabling trigger.", __FILE__,
                          "ZIVABrain::GetCollectionSourcePtrs", __LINE__);
            record->SetTriggerEnabled(false);
            SetTriggerSourceAndChannel({0, -1});
        }
        else if (HasPort(source) && source->IsFastPeriod(record->GetDeltaT(), record))
            candidates.push_back(source);
    }
    // Without a fast trigger source all sources with an open device and at least one input sensor
    // are candidates. When the branch above found one, it stays the only candidate and the other
    // interfaces do not take part in the run.
    if (candidates.empty())
        for (int id : sourceIDs)
        {
            ZIVASource* source = GetSourceByID(id, true);
            if (!source)
                continue;
            std::vector<ZIVASensor*> inputs;
            GetSensorPtrVector(inputs, 1, id);
            if (!inputs.empty() && source->IsDeviceOpen())
                candidates.push_back(source);
        }

    for (ZIVASource* source : candidates)
    {
        ZIVACollectHandler* handler = source->GetCollectHandler(0);
        if (!handler)
            continue;
        const std::wstring objection = handler->CheckConfigForCollect(record, true);
        if (objection.empty())
            sources.push_back(source);
        else if (errorText)
        {
            if (!errorText->empty())
                *errorText += L"\n";
            *errorText += objection;
        }
    }
}

// The sources this run started that still exist, in order.
static std::vector<ZIVASource*> RunSources(const ZIVABrain& controller, const std::vector<int>& ids)
{
    std::vector<ZIVASource*> sources;
    // The run is remembered by IDs and not by pointers, because a source can be destroyed while it
    // lasts. Each lookup drops those that are gone, and the order of the list is kept.
    for (int id : ids)
        if (ZIVASource* source = controller.GetSourceByID(id, false))
            sources.push_back(source);
    return sources;
}

// --- Checks and start ---

bool ZIVABrain::PrepareToStartCollection()
{
    // Checks come first and change no data; then the old run is stored, kept or cleared, and last
    // the sources are prepared and started together. A false result can come before or after
    // mCollecting is set, so StartCollection answers it with StopCollection, which copes with
    // both.
    GDataSet* latest = GetLatestDataSetPtr();
    if (!latest)
        return false;
    std::wstring errorText;
    std::vector<ZIVASource*> sources;
    GetCollectionSourcePtrs(sources, &errorText);
    std::pair<int, int> trigger{0, -1};
    GetTriggerSourceAndChannel(trigger);
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVABrain::PrepareToStartCollection", __LINE__))
        return false;
    GApplicationBrain* brain = GetAppBrain();

    // Even after OK has made the data set visible, this attempt ends here; the user starts the
    // collection again.
    if (!latest->IsVisible())
    {
        if (GUtils::OKCancel(GTextUtils::GetStringByKey(L"ZUZI_LATEST_DATA_SET_HIDDEN")))
            if (GDataWorld* world = brain ? brain->GetDataWorld() : nullptr)
                world->ShowDataSet(latest->GetName(), true, true);
        return false;
    }
    // One objection is enough to refuse the start, even when other sources passed the check and
    // stand in the list.
    if (!errorText.empty())
    {
        GUtils::MessageBoxW(errorText);
        return false;
    }
    if (sources.empty())
    {
        const wchar_t* key = L"ZUZI_COLLECTCONNECTIONERROR_GENERIC";
        switch (record->GetCollectMode())
        {
        case 4:
            key = L"ZUZI_COLLECTCONNECTIONERROR_FULL_SPECTRUM";
            break;
        case 3:
            key = L"ZUZI_COLLECTCONNECTIONERROR_DEMODE";
            break;
        case 1:
        case 2:
            key = L"ZUZI_COLLECTCONNECTIONERROR_EWEMODE_JQ";
            break;
        default:
            break;
        }
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
        return false;
    }
    if (record->GetTriggerEnabled() && !record->GetFastStart())
        if (const ZIVASource* source = GetSourceByID(trigger.first, false); source && !HasPort(source))
        {
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(L"ZUZI_COLLECTCONNECTIONERROR_TRIGGER_SOURCE_OFFLINE"),
                GTextUtils::GetStringByKey(L"ZUZI_COLLECTCONNECTIONERROR_TRIGGER_SOURCE_OFFLINE_SUB"),
                source->GetSourceDescription(false)));
            return false;
        }
    // Counts the sources whose handler is of the digital class, since at most one of them may take
    // part in a run. With two digital sources and one other the count is 2 and the start is
    // refused.
    if (sources.size() >= 2)
    {
        int digital = 0;
        for (const ZIVASource* source : sources)
            if (dynamic_cast<const ZIVACollectHandlerDigitalRT*>(source->GetCollectHandler(0)))
                ++digital;
        if (digital > 1)
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_COLLECTCONNECTIONERROR_MULTIPLE_DIG"));
            return false;
        }
    }
    // A run of more rows than a column holds, or one that would take the
    // document past the cells its columns hold together, does not start.
    if (record->GetCollectMode() == 0 && !record->GetContinuous())
    {
        std::uint64_t samples = 0;
        // Sources share the rows, so the largest sample count decides and not the sum; a negative
        // count is taken as 0. With 1000 and 6000 samples and 4 children in the data set, the run
        // needs 6000 rows and 24000 cells. The 64-bit type keeps the product from overflowing at
        // 32 bits.
        for (ZIVASource* source : sources)
            samples = std::max<std::uint64_t>(samples, static_cast<std::uint64_t>(
                                                           std::max(source->GetNumSamplesToCollect(), 0)));
        const bool rows = samples > GColumn::kMostRows;
        if (rows || samples * static_cast<std::uint64_t>(latest->GetChildCount()) > GColumn::GetRoomForCells())
        {
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(rows ? L"ZUZI_COLLECTION_TOO_MANY_ROWS" : L"ZUZI_COLLECTION_TOO_MANY_CELLS"),
                L"%LIMIT%", std::to_wstring(rows ? std::uint64_t{GColumn::kMostRows} : GColumn::kMostCells)));
            return false;
        }
    }

    bool result = true;
    // The refusals above leave the live readouts running. From here on they are stopped, so a way
    // out before the run begins must start them again, as the branch for a false result does.
    StopAllLiveReadouts();
    GMessenger::SendMessage(Msg::kResetLatestValues, nullptr);
    bool append = false;
    bool recordUndo = true;

    const GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    if (LatestDataSetHasData(false) && prefs && prefs->mAutomaticallyStoreRuns)
    {
        StoreLatestRun(false);
        recordUndo = false;
    }
    else if (ShouldAskToStoreLatestRun())
    {
        GUtils::Assert(brain && brain->GetMainWindow(), __FILE__, "ZIVABrain::PrepareToStartCollection", __LINE__);
        SCollectWarning warning;
        warning.appendAllowed =
            !(IsCaptureCoupledToCollection() || record->GetCollectMode() == 4 || record->GetRepeat());
        // Only an answer button ends the question with OK: any other way out
        // starts nothing.
        if (!GDialogs::DoCollectWarningDlg(&warning))
            warning.answer = 3;
        // Answer 0 stores the old run, 1 lets it be overwritten and 2 appends to it. Everything
        // else, including the 3 set above for a closed dialog, cancels the start and leaves
        // mSensorChanged as it was, so the question comes again next time.
        switch (warning.answer)
        {
        case 0:
            StoreLatestRun(false);
            recordUndo = false;
            mSensorChanged = false;
            break;
        case 1:
            mSensorChanged = false;
            break;
        case 2:
            // Only where it was offered: a dialog that answers otherwise
            // would run past the capture or into a spectrum.
            append = warning.appendAllowed;
            mSensorChanged = false;
            break;
        default:
            result = false;
            break;
        }
    }
    // UserSetUpCollection, called in there, refuses to work during a collection, so this step has
    // to stay ahead of the line that sets mCollecting.
    if (result && record->GetCollectMode() == 5)
        result = SetUpAndStartMiniGC();
    if (!result)
    {
        StartLiveReadouts();
        return false;
    }

    // Recorded before the data set is cleared further down, while the old values are still there.
    // A run that was just stored needs no such entry, and recordUndo is false for it.
    if (recordUndo && brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_STARTCOLLECTION"), true, false);
    GColumn* time = latest->GetColumn(latest->GetTimeColumnID());
    // A match means that the decimal places for this time column still have to be set from the
    // settings. Zeroing the ID makes it happen once, so later starts only make sure that the
    // interval can be shown.
    if (time && time->GetID() == mTimePlacesColumnID)
    {
        SetNumPlacesForTime();
        mTimePlacesColumnID = 0;
    }
    else if (time)
        EnsureTimePlacesShowTheInterval();

    // From here on StopCollection does its full clean-up, which it skips while this flag is false.
    // It is set before the messages and the preparation of the sources, so that a failure in any
    // of them is wound down completely.
    mCollecting = true;

    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
    {
        std::vector<int> graphs = page->GetGraphIDs();
        std::vector<int> tables = page->GetObjectIDsOfType(kTableType);
        GMessenger::SendMessageToObjects(&graphs, Msg::kExamineOff, nullptr, true);
        GMessenger::SendMessageToObjects(&tables, Msg::kExamineOff, nullptr, true);
        GMessenger::SendMessageToObjects(&graphs, Msg::kRecheckGraph, nullptr, true);
    }
    GMessenger::SendMessage(Msg::kCollectionStarting, nullptr);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);

    // The end is kept in seconds: the sources convert it to the run's unit.
    const double length = record->GetDuration();
    // Samples kept from before the trigger count towards the length. With a length of 10 s, an
    // interval of 0.1 s and 20 such points, 2 s are taken off and the end time is 8 s.
    const double preTrigger = record->GetTriggerEnabled()
                                  ? record->GetDeltaT() * static_cast<double>(record->GetTrigger().GetPreTriggerPoints())
                                  : 0.0;
    mEndTime = length - preTrigger;
    const std::int64_t now = GTimeUtils::GetSecondsSince1970();
    double offset = 0.0;
    if (append)
    {
        if (time)
        {
            // Appended data continue on the time axis of the first run. If that run began 300 s
            // ago, a 10 s append without points before the trigger runs from 300 to 310. The
            // sources get the same offset as their start time below.
            offset = static_cast<double>(now - time->GetStartCollectTime());
            mEndTime = offset + length - preTrigger;
        }
        GMessenger::SendMessage(Msg::kCollectionPreparing, nullptr);
    }
    else
    {
        ClearLatestDataSet(true);
        if (time)
            time->SetStartCollectTime(now);
        GMessenger::SendMessage(Msg::kCollectionPrepared, nullptr);
    }
    if (time)
        time->SetCollectionTimeUnit(record->GetTimeUnit());

    // This check can switch the trigger off, so it comes before the waiting text is shown and
    // before the trigger is armed, both of which read the record.
    ValidateTriggerSourceAndChannel();
    NotifyCollectionStarting();
    mTriggerArmed.store(record->GetTriggerEnabled());

    mRunSourceIDs.clear();
    for (ZIVASource* source : sources)
    {
        // Listed before it is prepared, so that a source that fails half-way is also stopped by
        // StopCollection. Sources after a failed one are neither listed nor prepared.
        mRunSourceIDs.push_back(source->GetID());
        if (ZIVACollectHandler* handler = source->GetCollectHandler(0))
            handler->SetStartTime(offset);
        if (source->DUDPrepareCollection() == -1)
        {
            result = false;
            break;
        }
    }
    // Reached only with all sources prepared: the slow work lies behind them, and the starts can
    // follow each other closely.
    if (result)
        SynchronizedStartSources(sources);
    return result;
}

// With checkSetup the preparation chooses, prepares and synchronously starts the sources; this
// method then starts their collection and the timers. Without it the preparation is skipped and
// only the list of sources is built here. Returns 0 on success and -1 on failure.
int ZIVABrain::StartCollection(bool checkSetup)
{
    SavePowerMode();
    if (checkSetup && !PrepareToStartCollection())
    {
        // Does the full clean-up if the preparation failed after mCollecting was set. If it was
        // refused earlier, only the heat pulses are stopped.
        StopCollection();
        return -1;
    }
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, "ZIVABrain::StartCollection", __LINE__))
        return -1;
    brain->PreventSleep();
    GDataSet* latest = GetLatestDataSetPtr();
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVABrain::StartCollection", __LINE__))
        return -1;

    // Only an empty column gets a new start time, so appended data keep the moment of the first
    // run. Prediction data sets receive the same moment, which keeps their time axis lined up with
    // the measured one.
    if (GColumn* column = latest->GetColumn(latest->GetTimeOrEWEColumnID()); column && column->GetNumCells() == 0)
    {
        const std::int64_t now = GTimeUtils::GetSecondsSince1970();
        column->SetStartTime(now);
        if (GDataWorld* world = brain->GetDataWorld())
            for (int i = 0; i < world->GetChildCount(); ++i)
            {
                auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
                if (!GUtils::Assert(dataSet != nullptr, __FILE__, "ZIVABrain::StartCollection", __LINE__))
                    continue;
                if (dataSet->GetPrediction())
                    if (GColumn* predictionTime = dataSet->GetColumn(dataSet->GetTimeColumnID()))
                        predictionTime->SetStartTime(now);
            }
    }
    const GCollectionRecord* record = GetCollectionRecord(true);
    mStoreLatestState = record && record->GetStoreLatestMax() > 0 ? 2 : 0;

    if (!checkSetup)
    {
        std::vector<ZIVASource*> sources;
        GetCollectionSourcePtrs(sources, nullptr);
        mRunSourceIDs.clear();
        for (const ZIVASource* source : sources)
            mRunSourceIDs.push_back(source->GetID());
    }
    for (ZIVASource* source : RunSources(*this, mRunSourceIDs))
        source->DUDStartCollection();
    // The tick starts after the sources, since its first pass already asks their handlers whether
    // they have finished.
    StartUITimer(false);
    brain->StartAutoSaveTimer();
    return 0;
}

void ZIVABrain::SynchronizedStartSources(std::vector<ZIVASource*>& sources)
{
    // The starts run at time-critical priority so that other threads are less likely to push them
    // apart. The old priority is restored before the clean-up, which is not urgent and has its own
    // loop so that it delays no start.
    const int priority = GQZTThread::OSGetCurrentThreadPriority();
    GQZTThread::OSSetCurrentThreadPriority(GQZTThread::kPriorityTimeCritical);
    for (ZIVASource* source : sources)
        if (source)
            source->DUDSynchronizedStart();
    GQZTThread::OSSetCurrentThreadPriority(priority);
    for (ZIVASource* source : sources)
        if (source)
            source->DUDSynchronizedStartCleanup();
}

// A changed sensor asks whatever the length. Otherwise the last readable time decides: with a
// limit of 60 s, a run ending at 0.5 min is 30 s long and is not worth a question, while one
// ending at 2 min is.
bool ZIVABrain::ShouldAskToStoreLatestRun()
{
    if (!LatestDataSetHasData(false))
        return false;
    if (mSensorChanged)
        return true;
    GDataSet* latest = GetLatestDataSetPtr();
    if (GColumn* time = latest->GetColumn(latest->GetTimeColumnID()); time && time->GetNumCells() > 0)
    {
        const int unit = GTimeUtils::GetTimeUnitFromString(time->GetUnits());
        // Counts down from the last row. The test compares before it decrements, so the body sees
        // n-1 down to 0 and the unsigned counter is not used after it wraps. Empty cells at the
        // end are passed over, and a column without any readable value does not ask.
        for (std::uint32_t row = time->GetNumCells(); row-- > 0;)
        {
            double value = 0.0;
            if (time->GetValue(row, value, true))
                return GTimeUtils::ConvertUnitsToSeconds(value, unit) >=
                       GTextUtils::GetNumberByKey(L"ZUZI_DATA_COLLECTION_ASK_TO_STORE", 60.0);
        }
        return false;
    }
    // Without filled time cells the column of the current mode decides: any cell in it is worth
    // the question, and so is a missing column, since the data set is known to hold data.
    const GColumn* column = latest->GetColumn(latest->GetTimeOrEWEColumnID());
    return !column || column->GetNumCells() > 0;
}

void ZIVABrain::NotifyCollectionStarting()
{
    const GCollectionRecord* record = GetCollectionRecord(true);
    // The text is shown where data may take a while to appear: with a trigger, or in mode 0 with a
    // duration above one second. A run of 0.5 s without a trigger shows nothing.
    if (record && (record->GetTriggerEnabled() || (record->GetCollectMode() == 0 && record->GetDuration() > 1.0)))
        GMessenger::SendMessage(Msg::kShowWaitingText, nullptr);
}

std::wstring ZIVABrain::GetWaitingForDataText(std::wstring& text) const
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    // Follows the armed flag and not the record's setting, so the text changes back to plain
    // waiting once the trigger has fired. The text is both written to the argument and returned.
    if (!mTriggerArmed.load())
        text = GTextUtils::GetStringByKey(L"ZUZI_WAITING_FOR_DATA");
    else if (record && record->GetFastStart())
        text = GTextUtils::GetStringByKey(L"ZUZI_WAITING_FOR_KEYBOARD_TRIGGER");
    else
        text = GTextUtils::GetStringByKey(L"ZUZI_WAITING_FOR_TRIGGER_OR_DATA");
    return text;
}

// Repeats the settings dialog until a chromatograph is started or the user gives up. Returns true
// only after a RUN command has been written; the other ways out send STOP to the chromatographs
// and return false.
bool ZIVABrain::SetUpAndStartMiniGC()
{
    std::vector<int> ids;
    for (;;)
    {
        // True means that the dialog was left without accepting in mode 5, which ends the attempt.
        if (UserSetUpCollection())
            break;
        GetDUDSourceIDs(ids, kMiniGCSourceType);
        for (int id : ids)
        {
            auto* chromatograph = dynamic_cast<ZIVAMiniGCSource*>(GetSourceByID(id, false));
            if (!chromatograph)
                continue;
            const GCollectionRecord settings = GetCollectionRecordCopy();
            chromatograph->SetGCParameters(settings.GetMiniGCStartTemp(), settings.GetMiniGCHoldTime(),
                                           settings.GetMiniGCRampRate(), settings.GetMiniGCFinalTemp(),
                                           settings.GetMiniGCFinalHoldTime(), settings.GetMiniGCPressure());
            // A wait that is not confirmed moves on to the next chromatograph. After the last one
            // the settings dialog opens again, and its values are read afresh for the next round.
            if (GDialogs::DoMiniGCWaitForCollectDlg(chromatograph))
            {
                chromatograph->WriteGCCommand("RUN");
                return true;
            }
        }
        // No chromatograph to wait for: nothing can start.
        if (ids.empty())
            break;
    }
    GetDUDSourceIDs(ids, kMiniGCSourceType);
    for (int id : ids)
        if (auto* chromatograph = dynamic_cast<ZIVAMiniGCSource*>(GetSourceByID(id, false)))
            chromatograph->WriteGCCommand("STOP");
    return false;
}

bool ZIVABrain::IsDoCollectOK() const
{
    const auto* replay = dynamic_cast<GReplayWindow*>(GStdObject::GetObjectPtrFromID(kReplayWindowID));
    if (!GUtils::Assert(replay != nullptr, __FILE__, "ZIVABrain::IsDoCollectOK", __LINE__))
        return false;
    // While the replay window has a source, no collection may start. Otherwise one source with a
    // port and at least one input sensor is enough.
    if (replay->GetReplaySource())
        return false;
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    for (int id : sourceIDs)
    {
        if (!HasPort(GetSourceByID(id, false)))
            continue;
        std::vector<ZIVASensor*> inputs;
        GetSensorPtrVector(inputs, 1, id);
        if (!inputs.empty())
            return true;
    }
    return false;
}

// Brings the record in line with the sensor marks. The first marked sensor wins; a sensor trigger
// without any mark is switched off, so later steps do not wait for a trigger that cannot come.
void ZIVABrain::ValidateTriggerSourceAndChannel()
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 1, 0);
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVABrain::ValidateTriggerSourceAndChannel", __LINE__))
        return;
    GTriggerRecord& trigger = record->GetTrigger();
    const ZIVASensor* marked = nullptr;
    for (const ZIVASensor* sensor : sensors)
        if (sensor->GetTrigger())
        {
            marked = sensor;
            break;
        }
    if (!record->GetTriggerEnabled() || record->GetFastStart())
    {
        // Only a value that is not a finite number is replaced, so a level chosen by the user
        // stays. The middle of the display range is used, for example 25 for a range of 0 to 50,
        // or 10 when there is no sensor.
        if (!std::isfinite(trigger.GetTriggerValue()))
        {
            const ZIVASensor* sensor = marked ? marked : (sensors.empty() ? nullptr : sensors.front());
            trigger.SetTriggerValue(sensor ? sensor->GetDisplayRangeMin() +
                                                 (sensor->GetDisplayRangeMax() - sensor->GetDisplayRangeMin()) / 2.0
                                           : 10.0);
        }
        return;
    }
    if (marked)
    {
        trigger.SetChannelIndex(marked->GetChannelIndex());
        trigger.SetSourceID(marked->GetSourceID());
        return;
    }
    trigger.SetTriggerValue(10.0);
    record->SetTriggerEnabled(false);
}

// Sets the mark where both source and channel match and clears it on the other sensors, so an
// earlier choice never remains beside the new one. Callers pass the pair 0 and -1 to leave no
// trigger chosen.
void ZIVABrain::SetTriggerSourceAndChannel(const std::pair<int, int>& sourceAndChannel)
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 10, 0);
    for (ZIVASensor* sensor : sensors)
        sensor->SetTrigger(sensor->GetChannelIndex() == sourceAndChannel.second &&
                           sensor->GetSourceID() == sourceAndChannel.first);
}

// --- The tick and the stop ---

void ZIVABrain::DoCollectionUIUpdate()
{
    // One tick moves the collected data on, then checks for the end, and either stops or begins
    // the next repetition. When the interface cannot be updated the whole tick is skipped,
    // including the check for the end, and a later one catches up.
    GApplicationBrain* brain = GetAppBrain();
    if (brain && !brain->OSCanUpdateUI())
        return;
    std::vector<ZIVASource*> sources = RunSources(*this, mRunSourceIDs);
    bool allFinished = true;
    for (ZIVASource* source : sources)
    {
        const ZIVACollectHandler* handler = source->GetCollectHandler(0);
        // The finished state is read before the processing, so a handler that ends during it is
        // noticed at the next tick. A source without a handler counts as finished, and so does an
        // empty list, which ends the run when all its sources have vanished.
        if (handler && !handler->IsFinished())
        {
            source->DUDProcessCollectedData();
            allFinished = false;
        }
    }
    int what = 6;
    GMessenger::SendMessage(Msg::kUpdateMainWindow, &what);
    GMessenger::SendMessage(Msg::kLiveReadoutsChanged, nullptr);
    if (!allFinished)
        return;

    const GCollectionRecord* record = GetCollectionRecord(true);
    // Repetition is ignored for a continuous collection: when its sources have finished, it ends
    // like a single run.
    if (!record || !record->GetRepeat() || record->GetContinuous())
    {
        GUtils::Trace(L"Collection Ended", __FILE__, "ZIVABrain::DoCollectionUIUpdate", __LINE__);
        StopCollection();
        return;
    }

    NotifyCollectionStarting();
    mTriggerArmed.store(record->GetTriggerEnabled());
    // Each stage is completed for all sources before the next begins: stop the old repetition,
    // raise the repeat flag, reset the handlers, and only then start again. This way no source
    // enters the new repetition while another is still in the old one.
    for (ZIVASource* source : sources)
        if (ZIVACollectHandler* handler = source->GetCollectHandler(0))
            handler->RepeatStop();
    mRepeatFlag.store(true);
    for (ZIVASource* source : sources)
        if (ZIVACollectHandler* handler = source->GetCollectHandler(0))
        {
            handler->StartCollection();
            handler->ClearSharedData();
        }
    for (auto it = sources.begin(); it != sources.end();)
    {
        ZIVACollectHandler* handler = (*it)->GetCollectHandler(0);
        // A source that cannot start again is dropped and the run goes on with the rest. Its ID is
        // read and removed from the run's list before the disconnection, after which the pointer
        // is no longer used; erase returns the next position, so the iterator is not advanced as
        // well.
        if (!handler || handler->RepeatStart1() != 0)
        {
            const int id = (*it)->GetID();
            mRunSourceIDs.erase(std::remove(mRunSourceIDs.begin(), mRunSourceIDs.end(), id), mRunSourceIDs.end());
            DisconnectDUDSource(id);
            it = sources.erase(it);
        }
        else
            ++it;
    }
    if (sources.empty())
    {
        StopCollection();
        return;
    }
    SynchronizedStartSources(sources);
    for (ZIVASource* source : sources)
        if (ZIVACollectHandler* handler = source->GetCollectHandler(0))
            handler->RepeatStartCollection();
}

// Can be called at any time. Without a running collection it only stops the heat pulses, so a
// start that was refused may also end here.
void ZIVABrain::StopCollection()
{
    GApplicationBrain* brain = GetAppBrain();
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    if (mCollecting)
    {
        if (brain)
            brain->AllowSleep();
        // The timers stop before the sources do, so that no tick takes the sources being stopped
        // for a finished run or begins another repetition.
        StopUITimers();
        StopKeepValueAveraging();
        if (const GPreferences* prefs = brain ? brain->GetPreferences() : nullptr; prefs && prefs->mAutoSaveEnabled)
            brain->StopAutoSaveTimerAndSave();
        for (ZIVASource* source : RunSources(*this, mRunSourceIDs))
            source->DUDStopCollection();
        // A source that started outside this run's list still holds its
        // device: it must not keep collecting into an ended run.
        for (int id : sourceIDs)
            if (ZIVASource* source = GetSourceByID(id, false); source && source->IsCollecting())
                source->DUDStopCollection();
        mRunSourceIDs.clear();
        // Cleared before the messages below, so that the receivers already find the collection
        // ended, and so that a nested call of StopCollection does not repeat the clean-up.
        mCollecting = false;
        GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
        GMessenger::SendMessage(Msg::kCollectionStopped, nullptr);
        if (const GDataSet* latest = GetLatestDataSetPtr())
        {
            int scroll[2] = {latest->GetID(), 1};
            GMessenger::SendMessage(Msg::kScrollTables, scroll);
        }
        // Without the brain (the program is ending) there are no pages.
        if (brain)
            if (GPage* page = brain->GetCurrentPage();
                GUtils::Assert(page != nullptr, __FILE__, "ZIVABrain::StopCollection", __LINE__))
                for (int i = 0; i < page->GetChildCount(); ++i)
                    if (GStdObject* object = page->GetChildPtrFromIndex(i))
                        object->Message(Msg::kRedraw, nullptr);
        if (GDocument* document = brain ? brain->GetDocument() : nullptr)
            document->SetModified(true);
        PowerAlwaysOn();
        Post(kControllerID, Msg::kRestartLiveReadouts, "ZIVABrain::StopCollection", __LINE__);
    }
    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->StopAllHeatPulses();
}

void ZIVABrain::StopKeepValueAveraging()
{
    mKeepValueTimer.Stop();
    mKeepValueProgress.reset();
    // An ended countdown keeps nothing, and no later entry is averaged.
    mKeepValueAveraging = false;
}

// The result tells whether the key press belongs to the trigger, not whether it fired. A press
// that comes too early is still taken, but leaves the trigger armed.
bool ZIVABrain::AcceptKeyboardTrigger()
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    if (!mCollecting || !mTriggerArmed.load() || !record || !record->GetTriggerEnabled() || !record->GetFastStart())
        return false;
    if (mTriggerPending.load())
        return true;
    // Unsigned subtraction stays right when the counter passes its 32-bit end: from 4294967000 to
    // 704 it gives 1000 ms, which is 1.0 s.
    const std::uint32_t elapsedMs = GTimeUtils::GetMilliseconds() - mTriggerTick.load();
    const double elapsed = static_cast<double>(elapsedMs) / 1000.0;
    // The samples wanted from before the trigger must have had time to collect. With 2 s of them,
    // a press after 1.5 s changes nothing, while one after 2.5 s stores 2.5 and fires. The time is
    // stored before the flag is cleared, so a thread that sees the trigger disarmed can already
    // read it.
    if (GetPreTriggerDuration() <= elapsed)
    {
        mTriggerWaitTime.store(elapsed);
        mTriggerArmed.store(false);
    }
    return true;
}

// Only the stop button, result 1, ends the pause with false; any other result continues the
// collection.
bool ZIVABrain::AskPauseAfterCollect()
{
    return GUtils::CustomButtonsMessageBox(GTextUtils::GetStringByKey(L"ZUZI_COLLECTION_PAUSED"),
                                           GTextUtils::GetStringByKey(L"ZUZI_PAUSE_AFTER_COLLECT"),
                                           {GTextUtils::GetStringByKey(L"ZUZI_CONTINUE"),
                                            GTextUtils::GetStringByKey(L"ZUZI_STOP_COLLECTION")}) != 1;
}

// Asks only in mode 5. There the stop needs its own button, result 0, so closing the question in
// another way keeps the run going.
bool ZIVABrain::ConfirmMiniGCStop()
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    if (!record || record->GetCollectMode() != 5)
        return true;
    return GUtils::CustomButtonsMessageBox(GTextUtils::GetStringByKey(L"ZUZI_MINIGC_STOP_COLLECTION_WARNING_TITLE"),
                                           GTextUtils::GetStringByKey(L"ZUZI_MINIGC_STOP_COLLECTION_WARNING"),
                                           {GTextUtils::GetStringByKey(L"ZUZI_MINIGC_STOP"),
                                            GTextUtils::GetStringByKey(L"ZUZI_MINIGC_CANCEL")}) == 0;
}

// --- Live readouts ---

bool ZIVABrain::AreLiveReadoutsRunning() const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
    {
        const ZIVASource* source = GetSourceByID(id, false);
        // One source is enough for a true result. A source that is collecting does not count, nor
        // does one without a port or handler.
        if (HasPort(source) && !source->IsCollecting() && source->GetCollectHandler(0) &&
            source->IsDoingLiveReadouts())
            return true;
    }
    return false;
}

void ZIVABrain::TellOldFirmware()
{
    // The update window shows how the updates ended: the notice waits until
    // it is closed, one message at a time.
    if (!mFirmwareUpdateWindow)
        TellOldFirmwareOnce(*this);
}

void ZIVABrain::WantLiveReadouts()
{
    // The wish is recorded even during a collection, when nothing can be started. The restart
    // message posted by StopCollection can then bring the readouts back.
    mLiveReadoutsWanted = true;
    if (!IsCollecting())
        StartLiveReadouts();
}

void ZIVABrain::DontWantLiveReadouts()
{
    if (AreLiveReadoutsRunning())
        StopAllLiveReadouts();
    mLiveReadoutsWanted = false;
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kLiveReadoutsChanged, nullptr);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
}

void ZIVABrain::StartLiveReadouts()
{
    // The setting is looked up once and then answered from the stored value for as long as
    // mLiveReadoutsSettingRead stays true.
    if (!mLiveReadoutsSettingRead)
    {
        mLiveReadoutsSettingOn = AreLiveReadoutsEnabled();
        mLiveReadoutsSettingRead = true;
    }
    if (IsCollecting() || mRemoteDataProtected || !mLiveReadoutsWanted || !mLiveReadoutsSettingOn)
        return;
    if (IsAnySourceUpdatingFirmware() || mReconciling)
        return;
    // One online interface with old firmware keeps the live readouts off for all of them, not just
    // for itself.
    if (!AllSourcesHaveRequiredFirmware())
    {
        TellOldFirmware();
        // No worker reads the interfaces, so nothing would notice one being
        // unplugged: the live-readout tick watches their lines instead.
        StartUITimer(true);
        return;
    }
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, 0);
    bool started = false;
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false))
        {
            source->DUDStartLiveReadouts();
            started = true;
        }
    // Without an online source there is nothing to display, so the tick is not started either.
    if (started)
        StartUITimer(true);
}

void ZIVABrain::StopAllLiveReadouts()
{
    // Done even when no worker is running, because StartLiveReadouts also uses the tick to watch
    // idle interfaces.
    StopUITimers();
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    bool stopped = false;
    bool workerLeft = false;
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false))
        {
            // The state is read before the stop, which would otherwise hide that this source had
            // been reading. One reading source keeps the flag true for the rest of the loop.
            stopped = stopped || source->IsDoingLiveReadouts();
            source->DUDStopLiveReadouts();
            const ZIVACollectHandler* handler = source->GetCollectHandler(0);
            workerLeft = workerLeft || (handler && handler->HasThread() && !handler->IsCollecting());
        }
    // No worker was reading: none has a loop to leave, and no display
    // shows live values to take away.
    if (!stopped)
        return;
    // A source's stop has waited for its worker to end; only one left to end
    // on its own is given the pause (a dialog opening waits for it).
    if (workerLeft)
        WaitMilliseconds(kLiveStopPauseMs);
    GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
}

void ZIVABrain::DoLiveReadoutUIUpdate()
{
    GApplicationBrain* brain = GetAppBrain();
    // With no readouts running the tick only watches the lines. This comes before the test for the
    // interface, so an unplugged device is noticed even while nothing can be drawn.
    if (!AreLiveReadoutsRunning())
    {
        WatchIdleInterfaces(*this);
        return;
    }
    if (brain && !brain->OSCanUpdateUI())
        return;
    bool identityChanged = false;
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, 0);
    // All sources write to the same flag, so the reaction to a changed sensor follows once, after
    // the loop, when none of them is being processed any more.
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->DUDProcessLiveReadoutData(&identityChanged);
    if (identityChanged)
    {
        // While a document's set-up settles, its own sensors stand.
        if (mAutoSetupAfterConnect && mSetupSettled)
            AutoSetupAllLiveInterfaces(false);
        // The automatic set-up may have ended the readouts; they are started again only if they
        // are still wanted.
        if (mLiveReadoutsWanted && !AreLiveReadoutsRunning())
            StartLiveReadouts();
    }
    int what = 6;
    GMessenger::SendMessage(Msg::kUpdateMainWindow, &what);
    GMessenger::SendMessage(Msg::kPostLiveReadoutAdvise, nullptr);
}

void ZIVABrain::CheckBatteryStatus()
{
    if (IsCollecting() || IsAnySourceUpdatingFirmware())
        return;
    // The guard lives until the end of the method and so also covers the questions and the removal
    // of a source.
    StStopDUDActivity guard;
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
    {
        ZIVASource* source = GetSourceByID(id, true);
        // Each low battery is asked about once, for as long as the reported mark stays set on its
        // source.
        if (!source || !HasPort(source) || source->IsBatteryStatusOK() || source->GetLowBatteryReported())
            continue;
        // Set before the question opens, so that another battery check arriving meanwhile passes
        // over this source.
        source->SetLowBatteryReported(true);
        const std::wstring question =
            GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BAD_BATTERY_DISCONNECT"),
                                   GTextUtils::GetStringByKey(L"ZUZI_BAD_BATTERY_DISCONNECT_SUB"),
                                   source->GetSourceDescription(false));
        if (!GUtils::YesNo(question))
            DestroyDUDSource(id, true);
    }
}

// --- Firmware state ---

bool ZIVABrain::IsAnySourceUpdatingFirmware() const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (const ZIVASource* source = GetSourceByID(id, false); source && source->IsUpdatingFirmware())
            return true;
    return false;
}

bool ZIVABrain::AllSourcesHaveRequiredFirmware() const
{
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, 0);
    // Only online sources are asked, so an interface that is known but not connected does not hold
    // back the live readouts.
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false); source && source->NeedsFirmwareUpdate())
            return false;
    return true;
}

// --- A new experiment ---

void ZIVABrain::ResetForNewExperiment()
{
    // The activity of the sources is ended first; only then are the run's list, the trigger state
    // and the end time reset, so that nothing still running works on half-cleared values.
    StopDUDActivity(0);
    StopSettleTimer();
    StopAutoIDFileTimer();
    mRunSourceIDs.clear();
    mTriggerArmed.store(false);
    mTriggerPending.store(false);
    mTriggerWaitTime.store(0.0);
    mRepeatFlag.store(false);
    mEndTime = 0.0;
}

// --- Messages of collections and live readouts ---

int ZIVABrain::MsgStartCollection(int, void*)
{
    return StartCollection(true);
}

int ZIVABrain::MsgStopCollection(int, void*)
{
    StopCollection();
    return 0;
}

int ZIVABrain::MsgToggleCollection(int, void*)
{
    // Only the stopping side asks for confirmation, and ConfirmMiniGCStop agrees at once in modes
    // other than 5.
    if (!IsCollecting())
        StartCollection(true);
    else if (ConfirmMiniGCStop())
        StopCollection();
    return 0;
}

int ZIVABrain::MsgKeyboardTrigger(int, void*)
{
    return AcceptKeyboardTrigger() ? 1 : 0;
}

int ZIVABrain::MsgIsCollecting(int, void* data)
{
    // The answer goes through the data pointer and the return value stays 0, as in the other
    // queries. A null pointer is passed over without an answer.
    if (data)
        WriteAnswer(data, IsCollecting());
    return 0;
}

int ZIVABrain::MsgWantLiveReadouts(int, void*)
{
    WantLiveReadouts();
    return 0;
}

int ZIVABrain::MsgDontWantLiveReadouts(int, void*)
{
    DontWantLiveReadouts();
    return 0;
}

int ZIVABrain::MsgToggleLiveReadouts(int, void*)
{
    if (mLiveReadoutsWanted)
        DontWantLiveReadouts();
    else
        WantLiveReadouts();
    return 0;
}

int ZIVABrain::MsgLiveReadoutsWanted(int, void* data)
{
    if (CheckMessage(data != nullptr, __FILE__, __LINE__))
        WriteAnswer(data, mLiveReadoutsWanted);
    return 0;
}

int ZIVABrain::MsgLiveReadoutsRunning(int, void* data)
{
    if (data)
        WriteAnswer(data, AreLiveReadoutsRunning());
    return 0;
}

int ZIVABrain::MsgLiveReadoutTick(int, void*)
{
    DoLiveReadoutUIUpdate();
    return 0;
}

int ZIVABrain::MsgCollectionTick(int, void*)
{
    DoCollectionUIUpdate();
    return 0;
}

int ZIVABrain::MsgBatteryCheck(int, void*)
{
    CheckBatteryStatus();
    return 0;
}

int ZIVABrain::MsgModalDialogClosed(int, void*)
{
    // A modal dialog closed.
    if (mLiveReadoutsWanted && !AreLiveReadoutsRunning())
        StartLiveReadouts();
    return 0;
}

int ZIVABrain::MsgModalDialogOpens(int, void*)
{
    // A modal dialog opens.
    if (AreLiveReadoutsRunning())
        StopAllLiveReadouts();
    return 0;
}

int ZIVABrain::MsgSetUpCollection(int, void*)
{
    // The 1 carries the special meaning of UserSetUpCollection: the dialog was left without
    // accepting in mode 5. Accepted settings give 0.
    return UserSetUpCollection() ? 1 : 0;
}

// Entries can be kept: an events-with-entry collection runs and every
// source of it has announced its start.
int ZIVABrain::MsgEntryReady(int, void* data)
{
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    bool ready = IsCollecting() && GetCollectionRecord(true)->IsEntryMode();
    if (ready)
    {
        std::vector<ZIVASource*> sources;
        // No error text is passed, so sources with an objection are left out quietly and do not
        // hold back the answer.
        GetCollectionSourcePtrs(sources, nullptr);
        for (const ZIVASource* source : sources)
            if (!source->GetEntryStartAnnounced())
                ready = false;
    }
    WriteAnswer(data, ready);
    return 0;
}

int ZIVABrain::MsgEntryMode(int, void* data)
{
    if (data)
        WriteAnswer(data, GetCollectionRecord(true)->IsEntryMode());
    return 0;
}

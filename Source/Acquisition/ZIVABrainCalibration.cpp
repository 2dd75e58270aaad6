// Calibrating sensors by the user: the calibration dialog and what it
// decided, the drop counter's counting collection, the spectrometers' own
// calibration, and zeroing.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalibrateDlgData.h"
#include "SCalibrateDropCounterDlgData.h"
#include "SSelectNamesDlgData.h"
#include "SSourceChannel.h"
#include "StStopDUDActivity.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
const int kControllerID = 4;
const int kAppBrainID = 2;
const int kDigitalOutputChannelType = 2;
const int kDigitalEventsMode = 3;
const int kZeroableCategory = 11;
const int kZeroSensorsHelpTopic = 117;
const int kDropCounterLockMs = 10;

GDocument* Document()
{
    // Null while there is no application brain or no document; callers have to test for it.
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}

void MarkModified()
{
    if (GDocument* document = Document())
        document->SetModified(true);
}

// Accepts null, so the result of a source lookup can be passed in directly.
bool HasLivePort(const ZIVASource* source)
{
    return source && source->GetPortRef().GetPortType() != GPortRef::kNoPort;
}

// The smart-sensor memory holds what was written: the image as the sensor
// was sent it, read back from the device. The lot code, when stamped, is
// the day's and not compared.
bool MemoryHoldsImage(const ZIVASensor& sensor, const unsigned char* host, bool stamped)
{
    // Built as the device would hold it, because the raw image read back is in the device's form
    // while the dialog works on the host's.
    unsigned char device[ZIVASensor::kDDSImageSize];
    if (sensor.ShouldConvertDDSByteOrder())
        ZIVASensor::ConvertDDSToDevice(device, host, stamped);
    else
    {
        std::memcpy(device, host, sizeof device);
        // The conversion branch leaves the checksum to ConvertDDSToDevice; a plain copy still has
        // the old one, which would differ from the device's after any edit.
        device[ZIVASensor::kDDSChecksum] = ZIVASensor::CalculateDDSDataChecksum(device);
    }
    const unsigned char* read = sensor.GetDDSRawImage();
    for (int i = 0; i < ZIVASensor::kDDSImageSize; ++i)
    {
        const bool lotCode = i == ZIVASensor::kDDSLotYear || i == ZIVASensor::kDDSLotWeek;
        const bool checksum = i == ZIVASensor::kDDSChecksum;
        // For a stamped image three positions are passed over: the two bytes of the lot code, and
        // the checksum, which changes with them. For an unstamped image every byte has to agree.
        if ((stamped && (lotCode || checksum)) || read[i] == device[i])
            continue;
        return false;
    }
    return true;
}

// Writes the dialog's image into the sensor's memory after asking; true
// only when the user agreed, the write succeeded and the memory reads back
// as written (a partial write must not leave the document with a
// calibration the sensor does not carry).
bool WriteMemoryImage(ZIVASensor& sensor, const SCalibrateDlgData& data)
{
    // A refusal returns before anything is sent, so the sensor's memory is untouched.
    if (!sensor.ConfirmDDSBurn(data.memoryImage, data.factoryDefaults))
        return false;
    const int written = sensor.SendDDSMemory(data.memoryImage, data.factoryDefaults, true);
    if (written != 0)
    {
        GUtils::Trace(L"UserCalibrateSensor: writing the sensor's memory failed: " +
                          GTextUtils::ConvertIntToString(written),
                      __FILE__, "ZIVABrain::UserCalibrateSensor", __LINE__);
        return false;
    }
    // MemoryHoldsImage compares the sensor's raw image, so the memory has to be read again first;
    // without that the comparison would say nothing about the device.
    const int read = sensor.ReadDDSMemory(false);
    if (read != 0 || !MemoryHoldsImage(sensor, data.memoryImage, data.factoryDefaults))
    {
        GUtils::Trace(L"UserCalibrateSensor: the sensor's memory does not read back as written", __FILE__,
                      "ZIVABrain::UserCalibrateSensor", __LINE__);
        return false;
    }
    return true;
}
// Declared here because UserCalibrateSensor calls it before its definition; both unnamed
// namespaces are the same one within a source file.
void ApplyCalibrationDialog(ZIVASensor& sensor, const SCalibrateDlgData& data);
} // namespace

// Fills the dialog's data from the sensor, runs the dialog with live activity stopped, and passes
// the result to ApplyCalibrationDialog. The dialog edits copies, so cancelling it changes neither
// the sensor nor its memory. The readouts are switched back on and the change posted whether the
// user agreed or not.
void ZIVABrain::UserCalibrateSensor(int sourceID, int channel, bool infoOnly, int page)
{
    if (!GUtils::Assert(Document() != nullptr, __FILE__, "ZIVABrain::UserCalibrateSensor", __LINE__))
        return;
    // Lives until the method returns, so the live activity stays stopped while the result is
    // applied too.
    StStopDUDActivity stopped;
    ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channel);
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::UserCalibrateSensor", __LINE__))
        return;
    SCalibrateDlgData data;
    data.sensor = sensor;
    data.autoIDValue = sensor->GetIDValue();
    sensor->GetCalibrationChoices(&data.chosenPosition, data.autoIDValue, false, nullptr, &data.calibrations);
    data.startPage = infoOnly ? 0 : page;
    // Page 1 needs a device. MsgCalibrate asks for page 1, so for an offline interface the dialog
    // opens on page 2; a request for page 3 is kept as it is.
    if (data.startPage == 1 && !HasLivePort(GetSourceByID(sourceID, false)))
        data.startPage = 2;

    // The dialog's pages read the sensors themselves: the live readouts
    // must not overwrite the columns meanwhile.
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    // Every source is switched off, not just this sensor's, as the dialog can calibrate other
    // sensors as well.
    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->SetLiveReadoutsToColumns(false);

    // The dialog gets its own copy of the memory image. ApplyCalibrationDialog compares it with
    // the sensor's later to see whether the memory has to be written.
    std::memcpy(data.memoryImage, sensor->GetDDSHostImage(), sizeof data.memoryImage);
    data.storageKind = sensor->GetRequestedStorageKind();
    // The result for a digital output channel is dropped even if the user agreed; such a channel
    // has no calibration to apply.
    if (GDialogs::DoCalibrateMultiDlg(&data) && sensor->GetSensorMapRecord().channelType != kDigitalOutputChannelType)
        ApplyCalibrationDialog(*sensor, data);

    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->SetLiveReadoutsToColumns(true);
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kSensorsChanged, "ZIVABrain::UserCalibrateSensor",
                                    __FILE__, __LINE__);
}

namespace
{
// What the calibration dialog decided, applied to the sensor and the
// others it calibrated; a refused or failed memory write applies nothing.
void ApplyCalibrationDialog(ZIVASensor& sensor, const SCalibrateDlgData& data)
{
    // Units and range are taken before any change, because choosing another calibration replaces
    // them and they are set again at the end.
    std::wstring units = sensor.GetCurrentUnits();
    // NaN stands for a range that is not known, and is passed on as such if the sensor has no
    // current calibration.
    double minimum = std::numeric_limits<double>::quiet_NaN();
    double maximum = minimum;
    if (SCalibrationRecord current; sensor.GetCurrentCalibrationRecord(&current))
    {
        minimum = current.yMin;
        maximum = current.yMax;
    }

    bool memoryWritten = false;
    // An image that is unchanged byte for byte is not written, so a mere change of calibration
    // asks no question about the sensor's memory.
    if (std::memcmp(data.memoryImage, sensor.GetDDSHostImage(), sizeof data.memoryImage) != 0)
    {
        // Leaves before the calibrations, the other sensors and the storage kind, so the document
        // never takes on part of the dialog's result after a failed write.
        if (!WriteMemoryImage(sensor, data))
            return;
        MarkModified();
        memoryWritten = true;
    }

    if (memoryWritten || data.calibrationChanged)
    {
        // A calibration chosen is applied in its own units: a sensor shown
        // in others (Change Units) takes its column's values back to its
        // calibration's first, as they would be labelled with those.
        if (data.calibrationChanged && units != sensor.GetCalibrationPrettyUnits())
        {
            sensor.SwitchDisplayedUnits(sensor.GetCalibrationPrettyUnits());
            units = sensor.GetCurrentUnits();
        }
        // The list goes in before the choice, so that the chosen calibration is one the sensor
        // already holds.
        sensor.SetCalibrationList(data.calibrations);
        // A position outside the list leaves the current calibration.
        if (data.chosenPosition >= 0 && data.chosenPosition < static_cast<int>(data.calibrations.size()))
            sensor.ChangeCalibration(data.calibrations[static_cast<std::size_t>(data.chosenPosition)], true, true);
        // Without this, a conversion index that belonged to the old calibration would go on being
        // used with the new one.
        if (data.calibrationChanged)
            sensor.SetUnitConversionIndex(-1);
        // Done last, since ChangeCalibration brings in the new calibration's own range and would
        // override values set earlier.
        sensor.ChangeUnitsWithRange(units, minimum, maximum);
        MarkModified();
    }

    // The two lists are parallel: calibration i belongs to sensor i. With unequal lengths none of
    // the other sensors is changed, and the storage kind is not applied either.
    if (!GUtils::Assert(data.otherSensors.size() == data.otherCalibrations.size(), __FILE__,
                        "ZIVABrain::UserCalibrateSensor", __LINE__))
        return;
    for (std::size_t i = 0; i < data.otherSensors.size(); ++i)
    {
        ZIVASensor* other = data.otherSensors[i];
        if (!other)
            continue;
        other->ChangeCalibration(data.otherCalibrations[i], true, true);
        other->SetUnitConversionIndex(-1);
        MarkModified();
    }

    if (data.storageChanged)
    {
        sensor.SetRequestedStorageKind(data.storageKind);
        // Sent after the sensor has its new storage kind, so that the receiver reads the new value
        // from it.
        GMessenger::SendMessageToObject(kControllerID, Msg::kSensorStorageChanged, &sensor);
        MarkModified();
    }
}
} // namespace

// --- Drop counter ---

void ZIVABrain::DoDropCounterCalibration(int sourceID, int channel)
{
    ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channel);
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::DoDropCounterCalibration", __LINE__))
        return;
    const std::vector<double> coefficients = sensor->GetCalibrationCoefficients();
    SCalibrateDropCounterDlgData data;
    // A calibration without a second coefficient starts from no drops.
    data.dropsPerMillilitre = coefficients.size() >= 2 ? coefficients[1] : 0.0;
    data.source = GetSourceByID(sourceID, false);
    data.channel = channel;
    // The dialog's result becomes one calibration point: 20 drops per millilitre give the point
    // {20, 1}. A cancelled dialog leaves the calibration as it was.
    if (GDialogs::DoCalibrateDropCounterDlg(&data))
        sensor->CalibrateToPoints({{data.dropsPerMillilitre, 1.0}}, std::wstring());
    // Called whatever the dialog returned, as it may have been closed while counting; if no count
    // is running, this does nothing.
    StopDropCounterCalibration();
}

// Runs a small collection on one source only: the collect mode is switched to digital events, the
// handler rebuilt for it, and the source prepared and started. Each failure before the start puts
// the previous mode and its handler back. GetDropCounterNumDrops reads the count, and
// StopDropCounterCalibration ends it.
void ZIVABrain::StartDropCounterCalibration(int sourceID, int channel)
{
    // The dialog's Start button may be pressed again while counting.
    if (mDropCounterRunning)
        return;
    GCollectionRecord* record = GetCollectionRecord(true);
    ZIVASource* source = GetSourceByID(sourceID, true);
    if (!GUtils::Assert(record != nullptr && source != nullptr, __FILE__, "ZIVABrain::StartDropCounterCalibration",
                        __LINE__))
        return;
    // Must be read before the next line overwrites it; both failure paths and the stop restore
    // this value.
    mDropCounterRestoreMode = record->GetCollectMode();
    record->SetCollectMode(kDigitalEventsMode);
    // After the mode change, so that the handler is built for counting events and not for the
    // previous mode.
    source->DUDCreateCollectHandler();
    if (!GUtils::Assert(source->GetCollectHandler(0) != nullptr, __FILE__, "ZIVABrain::StartDropCounterCalibration",
                        __LINE__))
    {
        record->SetCollectMode(mDropCounterRestoreMode);
        source->DUDCreateCollectHandler();
        return;
    }
    mDropCounterChannel = channel;
    mDropCounterSourceID = sourceID;
    // Both flags are set before the source is prepared, so it prepares as part of a running
    // collection; a failed preparation clears them again.
    mCollecting = true;
    mDropCounterRunning = true;
    // A handler that could not be prepared must not start: the source goes
    // back to the run it was set up for.
    if (source->DUDPrepareCollection() == -1)
    {
        GUtils::Trace(L"StartDropCounterCalibration: the source could not prepare the count", __FILE__,
                      "ZIVABrain::StartDropCounterCalibration", __LINE__);
        record->SetCollectMode(mDropCounterRestoreMode);
        source->DUDCreateCollectHandler();
        mDropCounterRunning = false;
        mCollecting = false;
        return;
    }
    std::vector<ZIVASource*> sources = {source};
    // Takes a list because it serves runs with several sources; here it holds just the one, and it
    // has to run before the source starts collecting.
    SynchronizedStartSources(sources);
    source->DUDStartCollection();
}

// Returns the drops since the last successful call, not the total, because reading empties the
// shared data. If 3 drops come and then 2 more, two calls give 3 and 2, and the caller has to add
// them up.
int ZIVABrain::GetDropCounterNumDrops()
{
    if (!GUtils::Assert(mDropCounterSourceID != 0, __FILE__, "ZIVABrain::GetDropCounterNumDrops", __LINE__))
        return 0;
    ZIVASource* source = GetSourceByID(mDropCounterSourceID, true);
    ZIVACollectHandler* handler = source ? source->GetCollectHandler(0) : nullptr;
    if (!GUtils::Assert(handler != nullptr, __FILE__, "ZIVABrain::GetDropCounterNumDrops", __LINE__))
        return 0;
    // Drops that cannot be read now stay for the next call.
    if (!handler->LockSharedData(kDropCounterLockMs))
        return 0;
    const std::vector<SCollectSharedData>& shared = handler->GetSharedData();
    // Only the number of values in the first entry counts; the values themselves are not used.
    const int drops = shared.empty() ? 0 : static_cast<int>(shared.front().values.size());
    // Counting and clearing happen under one lock, so a drop that arrives in between can be
    // neither lost nor counted twice.
    handler->ClearSharedData();
    handler->UnlockSharedData();
    return drops;
}

void ZIVABrain::StopDropCounterCalibration()
{
    // Makes a second call harmless: the Stop button and the end of the dialog may both lead here.
    if (!mDropCounterRunning)
        return;
    ZIVASource* source = GetSourceByID(mDropCounterSourceID, true);
    // The source stops before its mode and handler are changed, as the running handler still
    // belongs to the count.
    if (source)
        source->DUDStopCollection();
    mDropCounterRunning = false;
    GCollectionRecord* record = GetCollectionRecord(true);
    if (GUtils::Assert(mDropCounterRestoreMode != -1 && record != nullptr, __FILE__,
                       "ZIVABrain::StopDropCounterCalibration", __LINE__))
        record->SetCollectMode(mDropCounterRestoreMode);
    if (source)
    {
        // After the mode is restored, so that the source gets back the handler for the user's own
        // collection.
        source->DUDCreateCollectHandler();
        GUtils::Assert(source->GetCollectHandler(0) != nullptr, __FILE__, "ZIVABrain::StopDropCounterCalibration",
                       __LINE__);
    }
    // Cleared last, so the program still counts as collecting while the handler is being
    // exchanged.
    mCollecting = false;
}

// --- Spectrometers ---

void ZIVABrain::DoSpectrometerCalibration(int sourceID)
{
    auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(GetSourceByID(sourceID, true));
    // The cast gives null for a missing source as well as for one of another type, so this one
    // test covers both.
    if (GUtils::Assert(spectrometer != nullptr, __FILE__, "ZIVABrain::DoSpectrometerCalibration", __LINE__))
        spectrometer->DoCalibration();
}

// --- Zeroing ---

void ZIVABrain::ZeroSensors(const std::vector<ZIVASensor*>& sensors)
{
    std::vector<int> sourceIDs;
    for (const ZIVASensor* sensor : sensors)
        if (sensor && std::find(sourceIDs.begin(), sourceIDs.end(), sensor->GetSourceID()) == sourceIDs.end())
            sourceIDs.push_back(sensor->GetSourceID());
    for (int id : sourceIDs)
    {
        std::vector<int> channels;
        for (const ZIVASensor* sensor : sensors)
            if (sensor && sensor->GetSourceID() == id)
                channels.push_back(sensor->GetChannelIndex());
        ZIVASource* source = GetSourceByID(id, true);
        if (GUtils::Assert(source != nullptr, __FILE__, "ZIVABrain::ZeroSensors", __LINE__))
            source->DUDZeroSensors(channels);
    }
}

// The current page's meters of the zeroed channels show 0; each address is
// {source ID, channel}, as the meters read them.
static void AnnounceZeroedSensors(std::vector<std::pair<int, int>>& addresses)
{
    GApplicationBrain* brain = GetAppBrain();
    // The page gets a pointer to the caller's list, which lives only until the caller returns.
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
        page->Message(Msg::kSensorsZeroed, &addresses);
}

void ZIVABrain::UserZeroSensors()
{
    if (IsCollecting())
        return;
    // Has to be read before the next line stops the activity; afterwards it could no longer tell
    // whether readouts had been running.
    const bool liveReadouts = AreLiveReadoutsRunning();
    StStopDUDActivity stopped;
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, kZeroableCategory, 0);
    std::vector<ZIVASensor*> candidates;
    for (ZIVASensor* sensor : sensors)
        if (HasLivePort(GetSourceByID(sensor->GetSourceID(), false)))
            candidates.push_back(sensor);
    SSelectNamesDlgData data;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        // The sensors zeroed last time are preselected. Their marks are cleared here and set again
        // below for the sensors chosen now, so the marks hold one choice and do not pile up.
        if (candidates[i]->GetZeroDefault())
            data.preselected.push_back(static_cast<int>(i));
        candidates[i]->SetZeroDefault(false);
    }
    if (candidates.empty())
        return;
    // With no earlier choice among the candidates, all of them are preselected. A single candidate
    // is therefore in the list in either case and is zeroed without a dialog.
    if (data.preselected.empty())
        for (std::size_t i = 0; i < candidates.size(); ++i)
            data.preselected.push_back(static_cast<int>(i));
    if (candidates.size() > 1)
    {
        // The names are in the order of the candidates, so a position chosen in the dialog is also
        // the index of the sensor.
        for (const ZIVASensor* sensor : candidates)
            data.names.push_back(sensor->GetPrependedName(true, false));
        data.allowSeveral = true;
        data.helpTopic = kZeroSensorsHelpTopic;
        data.title = GTextUtils::GetStringByKey(L"ZUZI_ZERO_SENSORS_TITLE");
        data.prompt = GTextUtils::GetStringByKey(L"ZUZI_ZERO_SENSORS_INSTRUCTIONS");
        if (!GDialogs::DoSelectNamesDlg(&data))
            return;
    }
    std::vector<std::pair<int, int>> addresses;
    std::vector<ZIVASensor*> chosen;
    for (int position : data.preselected)
    {
        // Positions come back from the dialog; one outside the candidates is skipped and not used
        // as an index.
        if (position < 0 || position >= static_cast<int>(candidates.size()))
            continue;
        ZIVASensor* sensor = candidates[static_cast<std::size_t>(position)];
        addresses.push_back({sensor->GetSourceID(), sensor->GetChannelIndex()});
        sensor->SetZeroDefault(true);
        chosen.push_back(sensor);
    }
    ZeroSensors(chosen);
    // Running live readouts show the new values themselves.
    if (!liveReadouts)
        AnnounceZeroedSensors(addresses);
}

// --- Messages of calibrating and zeroing ---

namespace
{
// Spectrometer channels are known by the ID names of their sensors; MsgCalibrate uses this to send
// them to the spectrometer's own calibration.
bool IsSpectrometerSensor(const ZIVASensor* sensor)
{
    const std::wstring name = sensor->GetIDName();
    return name == L"OO_FULL" || name == L"OO_WAVE";
}
} // namespace

// The channel's calibration: the drop counter's, the spectrometer's or the
// calibration dialog.
int ZIVABrain::MsgCalibrate(int, void* data)
{
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    const auto* channel = static_cast<const SSourceChannel*>(data);
    const ZIVASensor* sensor = GetSensorForChannelIndex(channel->sourceID, channel->channel);
    if (!sensor)
        return 0;
    if (sensor->GetIDName() == L"QDC")
        DoDropCounterCalibration(channel->sourceID, channel->channel);
    else if (IsSpectrometerSensor(sensor))
        DoSpectrometerCalibration(channel->sourceID);
    else
        UserCalibrateSensor(channel->sourceID, channel->channel, false, 1);
    return 0;
}

// The calibration dialog of the channel: 332 for its information only, 333
// opened on its third page.
int ZIVABrain::MsgCalibrateOnPage(int message, void* data)
{
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    const auto* channel = static_cast<const SSourceChannel*>(data);
    // Any message other than kShowSensorInformation opens page 3, so a new message routed here
    // would do the same.
    if (message == Msg::kShowSensorInformation)
        UserCalibrateSensor(channel->sourceID, channel->channel, true, 1);
    else
        UserCalibrateSensor(channel->sourceID, channel->channel, false, 3);
    return 0;
}

int ZIVABrain::MsgCanZero(int, void* data)
{
    // A sensor the zero command works on, on a source with a device.
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    // The answer is written as false first, so that leaving early during a collection still gives
    // the caller a definite answer.
    WriteAnswer(data, false);
    if (IsCollecting())
        return 0;
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (const ZIVASource* source = GetSourceByID(id, false);
            HasLivePort(source) && CountSensorsOfCategory(kZeroableCategory, id) > 0)
            WriteAnswer(data, true);
    return 0;
}

int ZIVABrain::MsgZeroSensors(int, void*)
{
    // UserZeroSensors checks for a running collection itself, so the message can arrive at any
    // time without disturbing one.
    UserZeroSensors();
    return 0;
}

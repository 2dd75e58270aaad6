/*
 * Runs a one-channel USB temperature probe that measures continuously from the moment it is
 * opened, so a live query converts the newest reading instead of asking for one. Starting live
 * readouts arms mRestartMeasuring. The next live query takes that flag, stops and clears the
 * probe, sets the live period and starts it again before it reads. Stopping live readouts disarms
 * the flag. Periods, sensor memory and port listing are thin layers over the device and the base
 * class.
 */
#include "GDUDUSBDirectTempSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUSBDirectTempDevice.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <cmath>

namespace
{
const int kReplyMs = 1000;
const int kChannelType = 2;
const double kMinimumPeriod = 0.5;
const double kDefaultLivePeriod = 0.5;
const unsigned kFirstReadingPauseMs = 100;
// With the 100 ms pause this waits up to 1.1 s, which spans two readings at the default live
// period of 0.5 s.
const int kFirstReadingPauses = 11;
} // namespace

GDUDUSBDirectTempSource::GDUDUSBDirectTempSource(GStdObject* parent) : ZIVAWrenBaseSource(kSourceType, parent) {}

// Shuts down while the object still has this class's type and members; once the base destructor
// runs, virtual calls no longer reach these overrides.
GDUDUSBDirectTempSource::~GDUDUSBDirectTempSource()
{
    ShutDownActivity();
}

void GDUDUSBDirectTempSource::WriteToXDUDStream(std::wostream& stream)
{
    WriteFamilyElement(stream, GFileIO::kTagDUDUSBDirectTempSource);
}

bool GDUDUSBDirectTempSource::ProcessTag(GFileIO& reader, int tag)
{
    // A named local, so it lives until the base has finished with the tag and ends on every return
    // path.
    StSuspendedBroadcasts suspended(*this);
    return ZIVAWrenBaseSource::ProcessTag(reader, tag);
}

int GDUDUSBDirectTempSource::InitDevice(const GPortRef* portRef)
{
    return InitJotDevice(
        portRef,
        [this](const GPortRef* port) { return new GUSBDirectTempDevice(GUSBDirectTempDevice::kDeviceType, this, port); },
        [this](GWrenBaseDevice& device)
        {
            // A failed reset is returned at once: no start is sent and the LED is left as it was.
            const int reset = device.SendCmdAndGetResponse(WREN_CMD_ID_INIT, nullptr, 0, nullptr, nullptr, kReplyMs);
            if (reset != 0)
                return reset;
            // Input left from before the reset must go before measuring starts, or it could be
            // taken for a new reading.
            device.ClearIO();
            const int started =
                device.SendCmdAndGetResponse(WREN_CMD_ID_START_MEASUREMENTS, nullptr, 0, nullptr, nullptr, kReplyMs);
            // Set here whatever the start answered; the opening sets it
            // only after a success, which would set it twice.
            if (started != 0)
                SetLEDSetting(kLEDReady);
            return started;
        });
}

int GDUDUSBDirectTempSource::DUDStartLiveReadouts()
{
    // Armed before the base starts the readouts, so that even the first query of the worker finds
    // the flag set.
    mRestartMeasuring.store(true);
    return ZIVASource::DUDStartLiveReadouts();
}

int GDUDUSBDirectTempSource::DUDStopLiveReadouts()
{
    const ZIVACollectHandler* handler = GetCollectHandler(0);
    // Read before the base stops the readouts, because afterwards the handler could no longer tell
    // that they had been running.
    const bool wereRunning = handler && handler->IsLiveReading();
    ZIVASource::DUDStopLiveReadouts();
    if (wereRunning && mPortRef.GetPortType() != GPortRef::kNoPort && !StopMeasurementsAndClear())
        GUtils::Trace(L"Can't stop and clear on " + GetSourceDescription(false), __FILE__,
                      "GDUDUSBDirectTempSource::DUDStopLiveReadouts", __LINE__);
    // Drops a restart that no query took, for example when readouts stop before the first one.
    mRestartMeasuring.store(false);
    return 0;
}

int GDUDUSBDirectTempSource::DUDGetChannelType(int)
{
    return kChannelType;
}

double GDUDUSBDirectTempSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return kMinimumPeriod;
}

int GDUDUSBDirectTempSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_JOT_TEMP", 0);
}

// The return value is always true, so callers learn of a failure only from the NaN stored in value
// at the start and replaced on success.
bool GDUDUSBDirectTempSource::QueryForLiveData(int, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "GDUDUSBDirectTempSource::QueryForLiveData", __LINE__))
        return true;
    *value = std::nan("");
    GWrenBaseDevice* device = AssertedWrenDevice("GDUDUSBDirectTempSource::QueryForLiveData");
    if (!device)
        return true;
    // The exchange reads and clears the flag in one step, so one start of live readouts causes one
    // restart, even if the flag is set again meanwhile.
    if (mRestartMeasuring.exchange(false))
    {
        // The period is set between stop and start. If the stop fails, neither is sent, but the
        // wait below still runs.
        if (StopMeasurementsAndClear())
        {
            device->SetMeasurementPeriod(
                GTextUtils::GetNumberByKey(L"ZUZI_JOTTEMP_LIVEREADOUTS_PERIOD", kDefaultLivePeriod), 0, kReplyMs);
            device->SendCmdAndGetResponse(WREN_CMD_ID_START_MEASUREMENTS, nullptr, 0, nullptr, nullptr, kReplyMs);
        }
        // The clearing forgot the newest reading: wait for one measured
        // since, rather than take 0 for a reading.
        for (int pause = 0; pause < kFirstReadingPauses; ++pause)
        {
            // Draining comes before the test, so a reading that has already arrived ends the wait
            // without a pause.
            device->DrainMeasurements();
            if (device->HasLatestReading())
                break;
            SleepMs(kFirstReadingPauseMs);
        }
    }
    std::vector<ZIVASensor*> sensors;
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, GetID());
    // The conversion needs the type code of the one sensor on channel 0; with none or several
    // there is no clear choice, and the value stays NaN.
    if (!GUtils::Assert(sensors.size() == 1, __FILE__, "GDUDUSBDirectTempSource::QueryForLiveData", __LINE__))
        return true;
    const std::int32_t raw = device->GetLatestRawMeasurement();
    // The raw number alone cannot show that nothing was measured, so it is used only once the
    // device confirms a reading.
    if (!device->HasLatestReading())
    {
        GUtils::Trace(L"No measurement from " + GetSourceDescription(false), __FILE__,
                      "GDUDUSBDirectTempSource::QueryForLiveData", __LINE__);
        return true;
    }
    *value = device->ConvertRawToValue(raw, sensors.front()->GetSensorTypeCode(), true);
    return true;
}

bool GDUDUSBDirectTempSource::QueryChannelForID(int channel, int* autoID)
{
    return QueryChannelForIDFromCatalogue(channel, autoID);
}

double GDUDUSBDirectTempSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "GDUDUSBDirectTempSource::GetCollectionPeriod", __LINE__))
        return kMinimumPeriod;
    // Event entry has its own period and skips the minimum. Otherwise a record asking for 0.1 s
    // gets 0.5 s.
    if (record->IsEntryMode())
        return GetEventsPeriod();
    return ClampPeriodToMinimum(record, nullptr);
}

int GDUDUSBDirectTempSource::DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs,
                                                    int flags)
{
    // The cast gives null both for a missing device and for one of another type; either way the
    // result is -1 and nothing is read.
    auto* device = dynamic_cast<GUSBDirectTempDevice*>(GetDeviceIO());
    if (!GUtils::Assert(device != nullptr, __FILE__, "GDUDUSBDirectTempSource::DUDReadSensorDDSMemory", __LINE__))
        return -1;
    return device->ReadNonVolatileMemory(1, buffer, address, length, timeoutMs, flags);
}

int GDUDUSBDirectTempSource::DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length,
                                                     int timeoutMs, int flags)
{
    auto* device = dynamic_cast<GUSBDirectTempDevice*>(GetDeviceIO());
    if (!GUtils::Assert(device != nullptr, __FILE__, "GDUDUSBDirectTempSource::DUDWriteSensorDDSMemory", __LINE__))
        return -1;
    return device->WriteSensorMemoryImage(1, buffer, address, length, timeoutMs, flags);
}

void GDUDUSBDirectTempSource::GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts,
                                             std::vector<unsigned>* kinds)
{
    std::vector<std::wstring> devices;
    ZIVABrain::GetAvailableUSBDirectTempDevices(devices);
    ListUnusedPorts(devices, L"ZUZI_CONNECT_USBDIRECTTEMP", kConnectionKind, forMenu, texts, kinds);
}

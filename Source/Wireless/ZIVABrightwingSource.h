// The Brightwing wireless sensor: a blob source over a Bluetooth serial link
// whose built-in sensors sit on channels 3 to 7 (altimeter, y, x and z
// acceleration, and the force of two gauges that the sensor reports on
// channels 1 and 2). It measures at whole milliseconds between 1 ms and
// 65.535 s; its samples are 16-bit counts, kept multiplied by 16. With the
// gauges' calibrations loaded from their smart-sensor memories, the two
// gauges are combined into one force value on channel 7; without them
// channel 7 reads gauge 1.
#pragma once

#include "GPortRef.h"
#include "SRemoteControlHeader.h"
#include "ZIVABlobSource.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class GDeviceIO;
class ZIVARemoteDataInfo;

class ZIVABrightwingSource : public ZIVABlobSource
{
public:
    // Sensor commands of its own.
    enum : unsigned char
    {
        kStatus = 16,
        kSetIndicator = 29,
        kGetIndicator = 30,
        kGetDeviceID = 32,
        kSetSensorMask = 44,
        kSetupRun = 46,
        kGetRunDescriptor = 47,
        kListRuns = 48,
        kDeleteRuns = 49,
        kClearOverflow = 52
    };
    static constexpr int kChannelCount = 8;
    static constexpr int kFirstChannel = 3;
    static constexpr int kLastChannel = 7;
    static constexpr int kForceChannel = 7;
    static constexpr int kSmartMemorySize = 128;
    static constexpr int kStatusLength = 39;
    // The device type its Bluetooth link is made with.
    static constexpr int kDeviceType = 60;
    // The entry kind of a wireless sensor in the connect menus.
    static constexpr unsigned kConnectKind = 11;
    // The sensor's logging memory and the runs it can hold.
    static constexpr int kLoggingMemory = 0x78000;
    static constexpr int kMostRemoteRuns = 20;

    explicit ZIVABrightwingSource(GStdObject* parent);
    ~ZIVABrightwingSource() override;

    const char* GetClassName() const override { return "ZIVABrightwingSource"; }

    // --- Document ---
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

    // --- Connection ---
    // Takes the port and makes the Bluetooth link for a port that names a
    // sensor (a port type and a DisplayName); none otherwise (0). -1 without
    // a port, or the blob set-up's failure (the link is then deleted).
    int InitDevice(const GPortRef* portRef) override;
    // Opens the link and aligns the packet stream; then loads the force
    // calibration and what the sensor stores of its logging and channels. A
    // link that does not open or align is deleted.
    void OpenDevice(const GPortRef* portRef) override;
    // The status query: the firmware version from its BCD bytes (0.01 when
    // it fails), then a wait while the sensor reports itself busy. 0, or the
    // failure.
    int DUDTestConnection() override;
    void DUDCreateCollectHandler() override;
    // Lets the system sleep again; then the base.
    void Disconnect() override;
    // An offline source: the default channels with their sensors, and the
    // collection from their defaults where the document wants that.
    void SetUpCollectionForBuiltInSensor() override;
    // Blinks the sensor's indicator; a sensor that does not answer is
    // connected again once first.
    void Identify() override;
    // The sensor's six identity bytes as 12 hexadecimal digits; BAD0DEAD0FAB
    // where it does not tell.
    std::wstring GetDeviceID() override;

    // --- Channels and sensors ---
    void AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values) override;
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    bool QueryChannelForID(int channel, int* autoID) override;
    // The channel index, with x acceleration (5) before y acceleration (4).
    int GetSensorOrder(ZIVASensor* sensor) override;
    bool HasNoBuiltInSensor() const override { return false; }
    bool HasBuiltInSensor(int channel) override
    {
        (void)channel;
        return true;
    }
    // The channel's built-in sensor is off.
    void DUDSensorRemovedFromChannel(int channel) override;
    // The channels become those of the sensors the controller set up, and
    // the sensor keeps them.
    void DUDRefreshChannels() override;
    int GetFirstChannelIndex() override { return kFirstChannel; }
    int GetLastChannelIndex() override { return kLastChannel; }
    // The number under ZUZI_SYNCHRONIZATION_BRIGHTWING (0 when none).
    int GetSynchronizationClass() override;
    // Command 44 with the mask of the channels that have a sensor.
    int SetSensorMask() override;

    // --- Remote logging (offered by the controller) ---
    bool SupportsRemoteSetup() override { return true; }
    bool ShowRemoteSetupDialog() override { return RunRemoteSetupDialog(); }
    bool WarnStillOnlineAfterRemoteSetup() override { return false; }
    bool IncludesRemoteCalibrations() override { return true; }
    // Its port is kept with the preferences.
    bool HasNamedPort() override { return true; }
    // The set-up dialog of remote logging: true on OK.
    bool RunRemoteSetupDialog();
    // Whether the sensor holds logged runs; asked once per connection and
    // again after deletions.
    void CheckRemoteDataAvailable() override;
    // Whether a run may be set up now; tells the user why not.
    bool IsRemoteSetupOK() override;
    // Stores the run's control header and sends the set-up record; true when
    // the sensor took it.
    bool DoRemoteSetup() override;
    void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message) override;
    // Lists the logged runs, lets the user choose, retrieves (retrieve mode
    // only: runs must then be given) and deletes. The status may be null.
    void DoRetrieve(bool retrieveMode, std::vector<ZIVARemoteDataInfo*>* runs, std::wstring* status);
    // The lists are parallel, one entry per logged run.
    void DeleteRemoteRuns(const std::vector<std::uint32_t>& handles, const std::vector<bool>& deleteFlags,
                          const std::vector<int>& headerIDs);
    // The texts of the set-up dialog.
    void GetDescriptionForRemoteSettings(std::wstring* text);
    void GetDescriptionForRemoteTrigger(std::wstring* text);
    void GetRemoteSetupInstructions(std::wstring* text);
    void GetRemoteSensorsDescription(std::wstring* text);
    // The set-up dialog's choice: the sensor's stop button is off while it logs.
    bool GetDisableStopButton() const { return mDisableStopButton; }
    void SetDisableStopButton(bool on) { mDisableStopButton = on; }

    // --- Logged runs and their control headers ---
    // The headers stored in the sensor; the default header when none are.
    void GetRemoteControlHeaders(std::vector<SRemoteControlHeader>* headers);
    // True when the list fitted and was written; otherwise the bytes
    // missing (when asked for) and the stored headers stay.
    bool WriteRemoteControlHeaders(const std::vector<SRemoteControlHeader>& headers, int* shortfall);
    static void WriteControlHeadersToStream(std::wostream& stream, const std::vector<SRemoteControlHeader>& headers);
    // Nothing is read past a version other than the current one.
    static void ReadControlHeadersFromStream(std::wistream& stream, std::vector<SRemoteControlHeader>* headers);
    // The smallest ID from 1 up that no header uses.
    static int GetNextFreeHeaderID(const std::vector<SRemoteControlHeader>& headers);
    // Removes the first header of the ID.
    static void DeleteHeader(std::vector<SRemoteControlHeader>* headers, int headerID);
    // The header of a run logged without the program: time and the five
    // built-in sensors.
    static SRemoteControlHeader MakeDefaultControlHeader();
    // One entry per logged run in each list, in the sensor's order; false
    // when the sensor did not answer (the lists then hold the runs read).
    bool EnumerateRemoteRuns(std::vector<std::uint32_t>* handles, std::vector<int>* sampleCounts,
                             std::vector<std::vector<int>>* channels, std::vector<double>* periods,
                             std::vector<int>* headerIDs);
    // 0 when the sensor does not answer.
    int GetRemoteRunCount();
    // The logging memory a run takes, bytes.
    static int GetRemoteRunMemorySize(int samples, const std::vector<int>& channels);
    // The samples (one channel's) a new run may take beside runs that use
    // that many bytes.
    static int GetFreeRemoteSamples(std::int64_t usedBytes);

    // --- Live data, measurements, zeroing, battery ---
    int DUDStartLiveReadouts() override;
    int DUDStopLiveReadouts() override;
    // Measures 100 ms and zeroes each listed channel's sensor at the mean.
    void DUDZeroSensors(const std::vector<int>& channels) override;
    // The channel's 128-byte smart-sensor memory (channels 1 to 7).
    int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int flag) override;
    int DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor* progress,
                                     int flag) override;
    // 0.001 s, or 0.002 s with more than three input sensors.
    double GetMinimumPeriod() override;
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // False only when the sensor reports a battery state other than good.
    bool IsBatteryStatusOK() override;
    // The mean of the channel's samples since the last query, in volts;
    // the first query after the readouts started measures again.
    bool QueryForLiveData(int channel, double* value) override;
    // Events periods in the entry modes, otherwise the record's period, not
    // below the minimum, in whole milliseconds.
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    double GetCollectionPeriod(const GCollectionRecord* record) override;

    double GetMeasurementPeriodTick() override { return 0.001; }
    double GetMinimumMeasurementPeriod(int channel) override
    {
        (void)channel;
        return 0.001;
    }
    double GetMaximumMeasurementPeriod(int channel) override
    {
        (void)channel;
        return 65.535;
    }
    // The device's own memory (-1) or one of the seven sensor memories.
    int GetMaxNonVolatileMemAddr(int memoryID) override;
    double ConvertToVoltage(int raw, int channel, int probeType, int flag) override;

    // Channel 7 is read as channel 1 while the force calibration is not
    // loaded.
    int GetNumMeasurementsAvailable(int channel) override;
    std::vector<int> ReadAvailableMeasurements(int channel, int maximum) override;
    int ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum, int* count) override;
    int GetLatestMeasurement(int channel) override;
    int ClearMeasurementBuffer(int channel) override;
    std::uint32_t GetOverwrittenSamples(int channel) override;

    // Files a measurement packet: each present channel's samples times 16,
    // and the combined force of gauges 1 and 2 on channel 7. Only the
    // samples the packet holds are taken.
    int ProcessMeasurementBlob(const unsigned char* blob) override;

    // --- Operations of its own ---
    // The mask bits of the sensors on this source (force: 0x06).
    unsigned char ComputeChannelMaskFromActiveSensors();
    // The channel indexes of a mask, ascending (bit 1 is the force, 7).
    std::vector<int> ComputeIndexesFromChannelMask(unsigned char mask);
    // The user switched a built-in sensor on or off.
    void SetChannelActive(int channel, bool on);
    bool IsChannelActive(int channel) const;
    void LoadDefaultChannels();
    std::wstring GetSensorIDNameFromChannelIndex(int channel);
    // The option flag of the sensor's current logging set-up.
    bool GetStoredSetupOption();
    // 0 to 100: the sensor's progress in its busy work and in its clean-up
    // after logged runs were deleted; 100 when not busy or not asked.
    int GetBusyProgress();
    int GetCleanupProgress();
    // Stops the measurements and empties every channel buffer; true when
    // both succeed.
    bool StopAndClear();
    // Reads and checks the gauges' and the force sensor's memories; 0 when
    // loaded (also when it already was), -1 otherwise.
    int LoadForceCalibration();
    bool IsForceCalibrationLoaded() const { return mForceCalibrationLoaded.load(std::memory_order_acquire); }
    // The combined force of two gauge readings, in units of 5e-8.
    std::int32_t CombineForceGauges(int gauge1Raw, int gauge2Raw);
    double ConvertRawToVolts(int raw, int channel);
    std::uint16_t ConvertVoltsToRaw(double volts, int channel);
    // The raw count of a trigger level on the channel and the gauge that
    // measures it; valid is false for a calibration that falls.
    std::uint16_t ConvertVoltsToTriggerRaw(double value, int channel, int* gauge, bool* valid);
    std::wstring GetBatteryStatusText();
    // The channel flags the sensor keeps in its own memory.
    bool LoadSensorMaskFromMemory();
    bool SaveSensorMaskToMemory();

    // --- Test seams ---
    // Every command's reply time-out (2000 ms, 2500 ms to stop) for tests of
    // a sensor that stays silent.
    void SetReplyTimeoutsForTesting(int milliseconds);
    // The pauses between indicator blinks and busy polls and the zeroing's
    // measurement go through this (GUtils::Sleep when null).
    static void SetPauseForTesting(void (*pause)(unsigned milliseconds));

public:
    // --- The sensors found by the last Bluetooth scan (the device cache) ---
    // Pointers into the cache; valid until it is replaced.
    static std::vector<const GPortRef*> GetCachedPorts();
    // Replaces the cache (the scan, and tests).
    static void SetKnownDevices(const std::vector<GPortRef>& devices);
    // True and a copy of the first cached port of the Location (the
    // DisplayName); the port is left as it was otherwise.
    static bool FindCachedPortByLocation(const std::wstring& location, GPortRef* port);
    static bool FindCachedPortByDisplayName(const std::wstring& displayName, GPortRef* port);
    // The DisplayNames of the cached sensors no open wireless source uses.
    static std::vector<std::wstring> GetUnopenedPotentialDeviceNames();
    // Searches for sensors and replaces the cache. Without a list that is
    // all (false); with one, the user picks among the sensors not in use
    // and the list holds them (true), or scans again.
    static bool ScanForDevices(std::vector<GPortRef>* ports);
    // The manual-connect entry, then the cached sensors no source uses, each
    // of kind 11 (kinds may be null).
    static void GetUnusedPorts(bool flag, std::vector<std::wstring>* names, std::vector<unsigned>* kinds);
    // The entries of GetUnusedPorts (when includePorts and names are given),
    // and the wireless sources that hold logged runs.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                        std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs,
                                        bool includePorts);

protected:
    // The link to the sensor on the port (a Bluetooth device); tests put a
    // transport of their own in its place.
    virtual GDeviceIO* NewLinkDevice(const GPortRef* portRef);

private:
    // Retrieves one run into a new record (null after an error or a
    // mismatch, the error code then in error).
    ZIVARemoteDataInfo* RetrieveRun(std::uint32_t handle, int samples, const std::vector<int>& channels,
                                    double period, int headerID, const std::vector<SRemoteControlHeader>& headers,
                                    int* error);
    // Waits, bounded, for the sensor's clean-up after deletions.
    void WaitForCleanup();
    // The legal period and the trigger set-up of the current settings.
    bool IsTriggerOnThisSource(int* channel);

    // AutoIDAll: every channel, or the active ones only, in display order.
    void AutoIDAll(std::vector<SAutoIDValue>& values, bool activeOnly);
    // The buffer a channel is read from.
    int BufferOf(int channel) const;
    // One status query into the 39 bytes; true when answered.
    bool QueryStatus(unsigned char* status, int length);
    // The progress byte of the operation whose flag status byte 6 carries.
    int GetProgress(unsigned char flag, int byte);
    // While the sensor reports itself busy, a progress window and a poll
    // every 100 ms; false when it stays busy for 120 s.
    bool WaitWhileBusy();
    bool IsControllerCollecting() const;
    // The 128 bytes of a smart-sensor memory with a good checksum.
    bool ReadCheckedSmartMemory(int memory, unsigned char* image);
    static void Pause(unsigned milliseconds);

    bool mChannelActive[kChannelCount] = {};
    // Measurements are started again before the next live query.
    std::atomic<bool> mRestart{true};
    // The gauges' smart-sensor images; written on the main thread when the
    // device opens, before the loaded flag is set and measurements start.
    unsigned char mForceImage1[kSmartMemorySize] = {};
    unsigned char mForceImage2[kSmartMemorySize] = {};
    std::atomic<bool> mForceCalibrationLoaded{false};
    // The gauge-1 raw value at which its positive-side calibration is 0.
    std::uint16_t mSwitchOverRaw = 0;
    // Gauge 1's positive-side slope is above 0.
    bool mForceSign = false;
    int mReplyMs = 2000;
    int mStopReplyMs = 2500;
    bool mDisableStopButton = false;
};

// The base of the device sources of the Solvanta family (the handheld
// Solvanta and the Solvanta Mini). The units measure by themselves: the
// source tells a unit which channels to sample and at what period, starts
// and stops it and fetches its buffered raw values per channel, all through
// the RKIO library on the main handle of its GSolvantaDevice; every command
// is a command byte with a small parameter block, multi-byte values least
// significant byte first.
//
// Channels 1 to 8: 1 to 4, 7 and 8 analog, 5 and 6 digital; 7 and 8 are
// built in (the internal temperature sensor and microphone, auto-IDs 110 and
// 111). Once communication failed (the trouble flag of the source), the
// set-up, query and measurement operations answer failure at once.
//
// Threads: the live-readout and collection workers call the measurement
// operations and the set-up they need; everything else runs on the main
// thread, while no worker reads the unit.
#pragma once

#include "GVersion.h"
#include "SVQFolderEntry.h"
#include "VQFGenParams.h"
#include "ZIVABufferedMeasurementSource.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class GFileRef;
class GFunctionGeneratorWindow;
class GSolvantaDevice;

class ZIVASolvantaBaseSource : public ZIVABufferedMeasurementSource
{
public:
    static constexpr int kFirstChannel = 1;
    static constexpr int kLastChannel = 8;
    static constexpr int kTemperatureChannel = 7;
    static constexpr int kMicrophoneChannel = 8;
    static constexpr int kTemperatureAutoID = 110;
    static constexpr int kMicrophoneAutoID = 111;
    // The port types of the family in the port listings.
    static constexpr int kSolvantaPortType = 13;
    static constexpr int kMiniPortType = 14;
    // The function generator's parameter block on the wire.
    static constexpr int kFGenBlockSize = 12;

    ZIVASolvantaBaseSource(int type, GStdObject* parent);
    // Stops every worker before the family's part goes.
    ~ZIVASolvantaBaseSource() override;

    const char* GetClassName() const override { return "ZIVASolvantaBaseSource"; }

    // --- Document: the base source's tags, read without broadcasting ---
    bool ProcessTag(GFileIO& reader, int tag) override;

    // --- Connection ---
    // -1 without a port reference. Keeps the port and makes a fresh
    // GSolvantaDevice for a port that has a type and a display name (an
    // offline interface gets none). 0.
    int InitDevice(const GPortRef* portRef) override;
    // The unit's GSolvantaDevice, null when there is none.
    GSolvantaDevice* GetSolvantaDevice() const;
    // The status command, the DAQ version and its check, then the serial
    // number and the unit's clock: 0 connected, -1 not.
    int DUDTestConnection() override;
    // The source has no device, or the device may still be retried.
    bool ShouldRetryConnect() override;
    // ZUZI_SYNCHRONIZATION_SOLVANTA, default 0.
    int GetSynchronizationClass() override;

    // --- Commands over the main handle (0 when the source has no device,
    // and then the library refuses). 0 on success; on failure the trouble
    // report and -1. SendCmd waits kSendCmdMs for the unit to take the
    // command; the family keeps no command counter. ---
    int SendCmd(unsigned char type, const unsigned char* data, int length, unsigned char* counter) override;
    int GetNextResponse(unsigned char* destination, int* length, unsigned char* commandType, bool* error,
                        const unsigned char* expectedSignature, int timeoutMs, const bool* abort) override;
    int SendCmdAndGetResponse(unsigned char type, const unsigned char* data, int length,
                              unsigned char* destination, int* destinationLength, int timeoutMs,
                              const bool* abort) override;

    // --- Channels ---
    bool IsAnalogChannel(int channel) override;
    bool IsDigitalChannel(int channel) override;
    int GetLastChannelIndex() override { return kLastChannel; }
    // The string-table names counted from ZUZI_SOLVANTA_FULL_NAMES_CH1 and
    // ZUZI_SOLVANTA_SHORT_NAMES_CH1; empty outside the channels.
    std::wstring GetChannelLongName(int channel) override;
    std::wstring GetChannelShortName(int channel) override;
    virtual bool IsBuiltInChannel(int channel);
    // channel - 5.
    int GetDigitalIndexFromChannelIndex(int channel) override;
    bool CanIdentify() override { return false; }

    // --- Identity ---
    // The unit's serial number, asked once (again only while it was not
    // found): "dd-dd-dddddd", or the texts of a unit without one.
    std::wstring GetSerialNumber();
    // "Solvanta (" + serial number + ")".
    std::wstring GetNameWithSerialNumber();
    // The library's version, "major.minor"; empty when it cannot tell.
    static std::wstring GetRKIOLibraryVersion();

    // --- Sensors ---
    // Tells the unit how to sample the sensor's channel; nothing without an
    // open device or after a communication failure.
    void SetupSensor(ZIVASensor* sensor) override;
    // The sampling mode of every rotary sensor off the built-in channels;
    // true when every command succeeded.
    virtual bool SetupSensorsBeforeCollection();
    // A heat pulser or digital control unit's port made an output port.
    void SetupDigitalOutputChannel(int channel);
    // The output lines of the channel's port; the command's result.
    int SetDigitalOutputLines(int channel, int lines);
    // Kinds 0 (the lines to the value), 1 (heat on) and 2 (off).
    void ProcessDeferredCommand(SDeferredCommand* command) override;
    // The auto-ID of the channel's sensor; built-ins answer theirs without
    // asking the unit. True when there is one.
    bool QueryChannelForID(int channel, int* autoID) override;
    // Every channel's auto-ID record; the built-ins always, or only when
    // present.
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    void AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values) override;
    void AutoIDAll(std::vector<SAutoIDValue>* values, bool builtInsOnlyWhenPresent);
    // A smart sensor's 128-byte memory; the command's result.
    int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int flag) override;
    int DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor* progress,
                                     int flag) override;

    // --- Ports ---
    // The attached units of the kind (0 Solvanta, 1 Solvanta Mini) that no
    // source holds: their names, or their menu texts; with portTypes also
    // each one's port type. Both lists are emptied first.
    static void GetUnusedPortsOfType(int kind, bool asMenuTexts, std::vector<std::wstring>* names,
                                     std::vector<int>* portTypes);
    // The unused Solvanta units (names or menu texts, with their port
    // types), and the sources of type 43 that hold logged runs: their
    // descriptions and, when asked, their IDs.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* portTypes,
                                        std::vector<std::wstring>* descriptions, std::vector<int>* sourceIDs,
                                        bool asMenuTexts);
    // The folder entries (2 files, 4 folders) kept by the two switches, in
    // listing order.
    static std::vector<SVQFolderEntry> FilterFolderEntries(const std::vector<SVQFolderEntry>& entries,
                                                           bool files, bool folders);
    // The function generator's parameters on the wire and back; byte 0 is
    // the sender's (the output channel) and is left alone.
    static void PackFGenParams(const VQFGenParams& params, unsigned char* block);
    static void UnpackFGenParams(const unsigned char* block, VQFGenParams* params);

    // --- The collection ---
    // Deletes the handlers and makes the one the collection record calls
    // for: digital events (mode 3); the slow handler for a time-based run at
    // or above the slow threshold without digital inputs other than motion
    // detectors and without a heat pulser (with a heat pulser the record is
    // set to oversample and the real-time handler takes it); else real time.
    void DUDCreateCollectHandler() override;
    // The first handler's StopAndClear (it must be a Solvanta handler).
    void Stop() override;
    // At or above it (seconds) a time-based run is timed by the host:
    // ZUZI_SLOW_COLLECTION_PERIOD, or ZUZI_SLOW_COLLECTION_PERIOD_CO2 when a
    // carbon-dioxide sensor is on the source.
    double GetSlowCollectionThreshold() const;
    // The period a collection by the record will use.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    // The period in whole milliseconds, 1 to 1000.
    int GetOversampleCount(double period) override;

    // --- Buffered-source operations over the unit ---
    double GetMeasurementPeriodTick() override;
    // Seconds per unit of the channel's time stamps.
    virtual double GetMeasurementTick(int channel);
    // The family sets its periods only through SetupMeasurementPeriods.
    int SetMeasurementPeriod(double period, int channel, int timeoutMs) override;
    // NaN when the unit cannot tell.
    double GetMeasurementPeriod(int channel, int timeoutMs) override;
    double GetMinimumMeasurementPeriod(int channel) override;
    double GetMaximumMeasurementPeriod(int channel) override;
    // Measurements waiting; a motion detector's pairs count as readings,
    // spread over the oversampling count. Negative after a failure.
    int GetNumMeasurementsAvailable(int channel) override;
    std::vector<int> ReadAvailableMeasurements(int channel, int maximum) override;
    // Exactly maximum measurements of the channel into destination, oldest
    // first: a motion detector's echo times, a counter's increments, other
    // channels' raw values. 0, or -1 (a request of 0, a short read, a
    // motion detector's pair that did not start with 0).
    int ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum,
                         int* count) override;
    int GetLatestMeasurement(int channel) override;
    // Empties every channel's buffer; -1 with the trouble report on failure.
    int ClearIO() override;
    int ClearMeasurementBuffer(int channel) override;
    int ClearResponseBuffer() override;
    double ConvertToVoltage(int raw, int channel, int probeType, int flag) override;

    // --- Measuring ---
    // The period the unit can run at for the request over the divisor, and
    // the oversampling count that slows the motion detectors among faster
    // channels.
    void ComputeLegalPeriod(double period, unsigned divisor, double* legalPeriod, unsigned* oversampling,
                            double motionThreshold, double motionPeriod, bool oversampleAnyway);
    // Every channel's period, the motion detectors' slower one; records the
    // oversampling count. 0 or the failing call's code.
    virtual int SetupMeasurementPeriods(double period, unsigned divisor, double motionThreshold,
                                        double motionPeriod, bool oversampleAnyway);
    // Device samples per motion-detector reading (1 when they are not slowed).
    virtual unsigned GetMDFactor() const { return mMDFactor; }
    // The stop command, then the measurement buffers cleared; false at once
    // once communication was lost.
    virtual bool StopAndClear();
    // Empties the counters' running totals, then the channel mask and the
    // start command; true when both went.
    virtual bool StartMeasurements(bool forCollection);
    // The mask of the channels of input sensors (collection) or live
    // sensors; true when sent.
    virtual bool SendChannelMask(bool forCollection);
    // Forgets the counting channels' running totals: a run starts afresh.
    virtual void ClearRunningCounterTotals() { mRunningCounterTotals.clear(); }
    bool HasRunningCounterTotals() const { return !mRunningCounterTotals.empty(); }
    // Reads whatever waits on the channel; the last raw value read on it,
    // NaN when there is none.
    double GetLatestCollectedValue(int channel);

    // --- Live readouts and zeroing ---
    int DUDStartLiveReadouts() override;
    int DUDStopLiveReadouts() override;
    // One live value of the channel (the live-readout worker).
    bool QueryForLiveData(int channel, double* value) override;
    // Zeroes the channels' sensors at the mean of a short run of their own.
    void DUDZeroSensors(const std::vector<int>& channels) override;

    // --- The family's operations; the handheld answers them ---
    virtual bool VQListFolderContents(const std::wstring& path, std::vector<SVQFolderEntry>& entries);
    virtual bool VQCopyFileToSolvanta(const GFileRef& local, const std::wstring& path);
    virtual bool VQCopyFileFromSolvanta(const std::wstring& path, const GFileRef& local, bool quiet);
    virtual bool VQCreateFolder(const std::wstring& parent, const std::wstring& name);
    virtual bool VQDeleteFolderOrFile(unsigned char mode, const std::wstring& path);
    virtual unsigned char VQGetFileFlags(const std::wstring& path);
    virtual bool VQSetSolvantaTime();
    virtual bool VQExecute(const std::wstring& program, const std::wstring& arguments, int* exitCode,
                           std::wstring* output, bool reportTrouble, bool searchPath, int timeoutMs);
    virtual bool VQGetUmbrellaVersion(GVersion& version);
    // The unit's data-acquisition firmware version from its status reply.
    virtual bool VQGetDAQVersion(GVersion& version);
    virtual bool HasFunctionGenerator();
    virtual bool VQFGenStart();
    virtual bool VQFGenPause();
    virtual bool VQFGenResume();
    virtual bool VQFGenStop();
    virtual bool VQFGenSetParams(const VQFGenParams& params, int channel, bool sendSyncValue);
    virtual bool VQFGenGetParams(VQFGenParams& params, int channel);
    virtual GFunctionGeneratorWindow* GetFunctionGeneratorWindow(bool create);
    virtual void DeleteFunctionGeneratorWindow();
    virtual std::wstring GetBatteryStatusText();
    virtual bool IsBuiltInSensorPresent(int channel);
    virtual bool IsBuiltInChannelAvailable(int channel);
    virtual int GetNumAnalogChannels();
    virtual int GetNumDigitalChannels();
    virtual void SetBuiltInSensorPresent(int channel, bool present);
    virtual bool IsBuiltInMicrophoneAvailable();
    virtual bool CheckVersionInNeedOfUpdate();
    virtual bool HasFourPartDAQVersion();
    // False without a reading; *percent is 0 then.
    virtual bool GetBatteryChargePercent(double* percent);

    // --- Versions ---
    // The DAQ version read from the unit, and as dotted text with each
    // component of at least two digits.
    const GVersion& GetVersion() const { return mVersion; }
    void SetVersion(const GVersion& version) { mVersion = version; }
    std::wstring GetVersionText() const;
    const GVersion& GetSystemVersion() const { return mSystemVersion; }
    void SetSystemVersion(const GVersion& version) { mSystemVersion = version; }
    // The reply of the status command of the last connection test.
    const unsigned char* GetLastStatusReply() const { return mStatusReply; }

    // The string-table settings the family keeps for the process are read
    // again at their next use (tests that change them).
    static void ForgetCachedSettings();

    // The command sizes and time-outs the family uses.
    static constexpr int kSendCmdMs = 2000;
    static constexpr int kStatusReplySize = 5;

protected:
    // The pause between polls of the live readouts and the zeroing.
    virtual void SleepMs(unsigned milliseconds);
    // The main handle of the unit, 0 without one.
    std::uint32_t MainHandle() const;
    bool TroubleReported() const { return mTroubleReported.load(); }
    // The sampling-mode command of the channel; traced when it fails.
    bool SendSamplingMode(int channel, unsigned char mode);
    // Reads count values of the channel; false when the read failed or
    // came short.
    bool ReadAll(int channel, int count, std::vector<int>& values);
    void TraceDescribed(const std::wstring& text, const char* function, int line) const;
    // The channel's last raw value read, kept for both threads.
    void StoreLatestRawValue(int channel, double value);

    // Per channel, the last raw value read.
    std::map<int, double> mLatestRawValues;
    // Per counting channel, the total carried from read to read.
    std::map<int, double> mRunningCounterTotals;
    // Set when live readouts (re)start; cleared once the unit is set up for
    // them.
    std::atomic<bool> mLiveReadoutRestart{true};
    // Device samples per motion-detector sample.
    unsigned mMDFactor = 1;
    std::vector<int> mMotionDetectorChannels;
    std::vector<int> mCountingChannels;
    double mMeasurementPeriod = 0.0;
    // The DAQ version.
    GVersion mVersion;
    // The handheld's system software; the handheld fills it.
    GVersion mSystemVersion;
    std::wstring mSerialNumberText;
    unsigned char mStatusReply[kStatusReplySize] = {};

private:
    bool IsMotionDetectorChannel(int channel) const;
    bool IsCountingChannel(int channel) const;
    // A read whose count differs from the request.
    void ShortRead(int got, int requested);
    // Guards the latest raw values, read and written on both threads.
    mutable std::mutex mValuesMutex;
};

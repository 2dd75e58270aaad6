// The device source of the Tarvik lab interface (type code 32): four analog
// channels (1 to 4) and two digital/sonic channels (5 and 6), reached over a
// serial port or USB and driven with the Tarvik text commands. Here: the
// transport, the interface's status, its power, the channel model, single
// readings, the identification signal and the firmware queries; in
// ZIVATarvikSourceSensors.cpp sensor identification, smart-sensor memory,
// zeroing and polling; in ZIVATarvikSourceCollection.cpp the choice of
// collect handler, the sample-period rules, the output commands and the
// live readings; in ZIVATarvikSourceRemote.cpp remote logging and the
// interface's data lists.
//
// Where the source base names an operation otherwise, its override hands on
// to the operation of this class (DUDResetInterface to PrepareInterface,
// DUDSavePowerMode to ApplyPowerMode and so on).
#pragma once

#include "GQZTThread.h"
#include "ZIVASource.h"

#include <atomic>
#include <limits>
#include <string>
#include <vector>

class GCollectionRecord;
class GDeviceIO;
class GFileIO;
class GPortRef;
class GProgressMonitor;
class ZIVARemoteColumnInfo;
class ZIVARemoteDataInfo;

class ZIVATarvikSource : public ZIVASource
{
public:
    // The status reply: 17 numbers in braces, padded to this many bytes.
    static constexpr int kStatusReplyBytes = 243;
    static constexpr int kStatusValueCount = 17;
    // A single channel reading's reply.
    static constexpr int kReadingReplyBytes = 19;

    explicit ZIVATarvikSource(GStdObject* parent);
    // Powers the interface down and deletes the transport first.
    ~ZIVATarvikSource() override;

    const char* GetClassName() const override { return "ZIVATarvikSource"; }

    // 19 shows the interface's last error value; the rest go to the base.
    int Message(int message, void* data) override;

    // The sample-period rules of the family come with it: no minimum, the
    // record's interval, synchronization class 0.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // Enhanced timing keeps the interface powered between samples; on when
    // the source is made.
    bool GetEnhancedTiming() const { return mEnhancedTiming; }
    void SetEnhancedTiming(bool on) { mEnhancedTiming = on; }
    // Takes the enhanced-timing setting of the Tarvik source with the ID
    // (the offline one a document left for this interface); nothing for 0
    // or another kind of source.
    void CopySettingsFromSource(int sourceID) override;

    // --- Connection ---
    // Keeps the port and makes its transport (serial or USB); none for a
    // port without a type or a name. Always 0.
    int InitDevice(const GPortRef* portRef) override;
    // "s{102,0}" (power saving), then the transport goes, also when the
    // command failed.
    void DeleteDevice() override;
    // 0 when the status came, keeping its firmware version; else -1.
    int DUDTestConnection() override;
    // Its port's opening and the status exchange touch only its transport,
    // once that is made (on the window's thread).
    bool CanConnectOffWindowThread() const override { return GetDeviceIO() != nullptr; }
    // Wakes the interface and keeps it powered (after connecting).
    virtual void PrepareInterface();
    void DUDResetInterface() override { PrepareInterface(); }
    // The interface sends the live records already under way after the
    // stop: the next command waits until 150 ms after the stop and clears
    // the input first, so that a collection started next does not read one
    // as data. The stop itself does not wait: a dialog opening would.
    virtual void WaitAfterLiveReadoutsStop();
    void DUDPauseAfterStop() override { WaitAfterLiveReadoutsStop(); }
    // Whether the pause after a stop is still owed to the next command.
    bool IsPauseAfterStopOwed() const { return mQuietUntilNs.load(std::memory_order_acquire) != 0; }
    // Every write first waits out the pause owed after a stop.
    int DUDRawBytesToInterface(const unsigned char* bytes, int* count) override;
    // The pause after a command is cut short when the live readouts are
    // asked to stop: the pause owed after the stop keeps the next command
    // back instead.
    int DUDCommandToInterface(const std::string& command, int delayMs) override;
    // The line of a serial transport: 38400 baud, 8N1, reads without a
    // time-out of their own; other transports are left alone.
    virtual void ConfigureSerialDevice(GDeviceIO* device);
    void ConfigureSerialDevice() override { ConfigureSerialDevice(mDeviceIO); }
    // The transport of the port's type: serial (47), USB (50), else null.
    static GDeviceIO* CreateDeviceForPort(const GPortRef* portRef, ZIVATarvikSource* source);

    // --- Commands ---
    // The pause after every command: 5 ms on a fast link or without a
    // transport, else the serial command delay.
    virtual int GetCommandDelay();
    // The pause of slow commands (smart-sensor writes, data lists): 5 ms on
    // a fast link or without a transport, else 500 ms.
    virtual int GetSlowCommandDelay();
    int GetSerialCommandDelay() const { return mSerialCommandDelay; }
    virtual void WakeInterface();
    virtual void ResetInterface();
    // Reset, every sensor set up again, power, analog output, status.
    virtual void ReinitializeInterface();
    void Stop() override;
    // {1, channel ID, 0}; channel 4 only when forced. The channel.
    virtual int TurnOffChannel(int channel, bool force);
    void SetupSensor(ZIVASensor* sensor) override;
    // Makes the interface show itself (not while collecting).
    void Identify() override;
    // {6, 5, number}: the interface's sleep setting before the computer
    // sleeps.
    virtual void PrepareForSleep(const std::wstring& number);

    // --- Status ---
    // Asks the interface for its status; true when 17 valid values came.
    bool GetStatus();
    // The last valid status: its count of values (17, or 0 when none is
    // held) and one value (2 is the battery status, 0 good, higher worse);
    // NaN when none is held.
    virtual int GetLastStatusCount() const;
    virtual double GetLastStatusValue(int index) const;
    // Shows the last error value of the interface to the user.
    void ShowStatusError();
    bool IsBatteryStatusOK() override;
    // Status value 16 (the serial number) as text.
    std::wstring GetDeviceID() override;

    // --- Power ---
    // Power always on, or power saving when nothing needs the interface
    // powered (not during a drop-counter calibration).
    virtual void ApplyPowerMode();
    void DUDSavePowerMode() override { ApplyPowerMode(); }
    // Wakes the interface and keeps it powered; the command's result, or 0
    // when the transport is not open.
    virtual int PowerAlwaysOn();
    void DUDPowerAlwaysOn() override { PowerAlwaysOn(); }
    bool IsPoweredOn() const { return mPoweredOn; }
    bool IsAnalogOutputActive() const { return mAnalogOutputActive; }
    // The analog output's start and stop mark it running or not.
    void SetAnalogOutputActive(bool on) { mAnalogOutputActive = on; }

    // --- Channels ---
    int DUDGetChannelType(int channel) override;
    bool IsFastPeriod(double period);
    bool IsFastPeriod(double period, const GCollectionRecord*) override { return IsFastPeriod(period); }
    // A fast run is kept in the interface's memory: it holds this many
    // samples.
    int GetMaxFastSampleCount() override { return GetMaxStoredPoints(); }
    virtual int GetMaxStoredPoints();
    virtual int GetNumAnalogChannels();
    virtual bool IsTenVoltChannel(int channel);
    bool IsAnalogChannel(int channel) override;
    bool IsDigitalChannel(int channel) override;
    virtual bool IsSonicChannel(int channel);
    int GetFirstChannelIndex() override;
    int GetLastChannelIndex() override;
    std::wstring GetChannelLongName(int channel) override;
    std::wstring GetChannelShortName(int channel) override;
    // The mean of count readings of the channel (those answered); NaN when
    // none answered, 0 with the transport closed. Motion detectors are
    // corrected for the air temperature. Once stop (when given) is set, no
    // reading is begun or waited for any more: the value is then NaN.
    void ReadChannelInputValue(int channel, double* value, int count, const std::atomic<bool>* stop = nullptr);

    // --- Firmware ---
    bool IsFirmwareUpdateAvailable() override;
    double GetRequiredFirmwareVersion() override;
    GFirmwareUpdater* CreateFirmwareUpdater() override;
    virtual std::wstring GetFirmwareFilePattern();
    std::wstring GetFirmwareFileNamePattern() override { return GetFirmwareFilePattern(); }
    // The newest firmware file; found once for every Tarvik source of the run.
    virtual std::wstring GetFirmwareFilePath();
    std::wstring LocateFirmwareFile(const std::wstring& pattern) override;
    double GetFirmwareFileVersion() override;
    // The firmware file is looked for again at the next question, as at the
    // start of the run (the support folder's files changed).
    static void ForgetFirmwareFile();
    virtual bool IsFirmwareVersionOK();
    bool IsFirmwareVersionSufficient() override { return IsFirmwareVersionOK(); }

    // --- Fixed answers ---
    bool HasAnalogOutput() override { return true; }
    bool CanUpdateFirmware() override { return true; }
    virtual bool CanDoRemoteSetup() { return true; }
    bool SupportsRemoteSetup() override { return CanDoRemoteSetup(); }
    virtual bool NoProtectAfterRetrieval() { return false; }
    bool KeepsRemoteDataAfterRetrieval() override { return NoProtectAfterRetrieval(); }
    virtual int GetRemoteRetrievalMode() { return 0; }
    int GetRemoteRetrievalKind() override { return GetRemoteRetrievalMode(); }
    virtual bool CanDisableSensorsForRemoteData() { return true; }
    virtual bool NeedsSleepCommand() { return true; }

    // --- Sensor identification, smart-sensor memory, zeroing ---
    // The auto-ID number of the sensor on the channel; false, *autoID
    // untouched, when the interface did not answer with one (or the
    // transport is closed, or a collection runs).
    bool QueryChannelForID(int channel, int* autoID) override;
    // Six entries, channels 1 to 6, named from the sensor catalogue; empty
    // when the interface's answer is not six numbers. prepare first wakes,
    // resets (unless logged data waits on the interface) and powers it.
    // Every sensor is set up again afterwards.
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool prepare) override;
    // The channel ID (1 to 4, 11, 12); a digital-channel sensor other than
    // a motion detector orders by its digital ID (41, 42).
    int GetSensorOrder(ZIVASensor* sensor) override;
    // 0 for channel 5, 1 for channel 6.
    int GetDigitalIndexFromChannelIndex(int channel) override;
    // The 128 bytes of the smart sensor on the channel: 0, or -1 when they
    // did not all come. The interface is set up again afterwards.
    int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int flag) override;
    // Writes the 128 bytes in 16 blocks; 0, or the failing send's result.
    // The progress runs 30 to 90 over the blocks, then 99.
    int DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor* progress,
                                     int flag) override;
    // Zeroes the sensor of each channel at the mean of its present readings.
    void DUDZeroSensors(const std::vector<int>& channels) override;
    // Older firmware cannot be polled while some sensors are connected.
    bool IsSensorPollingAllowed() override;

    // --- Collection set-up ---
    // Replaces the handlers with one of the kind that fits the settings.
    void DUDCreateCollectHandler() override;
    // 0 slow real time, 1 real time, 2 non-real-time, 3 digital real time.
    int GetCollectHandlerKind();
    // The shortest legal sample period in seconds for a run of that length.
    double GetMinimumMeasurementPeriod(double length, bool sampleAtZero, bool triggerEnabled);
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    // Corrects the controller's collection record (interval, length,
    // samples), then makes the handler.
    void ValidateSettings() override;
    // Readings averaged into one sample when oversampling: one per 10 ms.
    int GetAveragingCount(double period);
    int GetOversampleCount(double period) override { return GetAveragingCount(period); }
    int GetSynchronizationValue();
    void ProcessDeferredCommand(SDeferredCommand* command) override;
    // The interface's halt ("s\r"); Stop ends a collection.
    void DUDHaltInterface() override;

    // --- Live readings and outputs ---
    bool QueryForLiveData(int channel, double* value) override;
    // The same, given up as soon as stop is set (the live readouts stop).
    bool QueryForLiveData(int channel, double* value, const std::atomic<bool>* stop);
    void SetMotionDetectorUndersample(int channel, int factor) override;
    void SendAnalogOutput() override;
    virtual void StopAnalogOutput();
    // Clears the outputs of every digital control unit.
    virtual void ResetDigitalOutputs();

    // The name the status mutex has where such mutexes are named; kept for
    // traces.
    std::wstring GetStatusMutexName() const { return mStatusMutexName; }

private:
    // Sends a command with the delay; the write's result.
    int Send(const std::string& command, int delayMs);
    int SendNumbers(const std::vector<double>& numbers, int delayMs);
    bool IsTransportFastLink() const;
    // Reads a reply of up to maximum bytes into numbers; false when no
    // bytes came.
    bool ReadReplyNumbers(int maximum, int timeoutMs, std::vector<double>& numbers);
    // Whether the source has an input sensor of a digital family.
    bool HasDigitalInputSensor();

    // Waits out the pause owed after a stop and clears what came meanwhile.
    void ServePauseAfterStop();

    // When the pause after a stop ends (steady clock, ns); 0 when none is owed.
    std::atomic<long long> mQuietUntilNs{0};
    bool mEnhancedTiming = true;
    std::vector<double> mStatusValues;
    GQZTThread::OSMutex mStatusMutex = nullptr;
    std::wstring mStatusMutexName;
    bool mPoweredOn = false;
    bool mAnalogOutputActive = false;
    int mSerialCommandDelay = 1000;

public:
    // The ports a Tarvik could still be connected on: the machine's serial
    // ports that no source holds and that are not the balance's (type 0),
    // then the attached USB Tarviks no source holds (type 2), by name or,
    // for a menu, each as the text of ZUZI_CONNECT_TARVIK. names must exist.
    static void GetUnusedPorts(bool useMenuText, std::vector<std::wstring>* names, std::vector<unsigned>* types);

    // --- Document ---
    // The element DUDTarvikSource: the base's tags and the enhanced-timing
    // flag ("1" or "0").
    void WriteToXDUDStream(std::wostream& stream) override;
    // Enhanced timing is on only for "1"; other tags go to the base.
    bool ProcessTag(GFileIO& reader, int tag) override;

    // --- Remote logging: the interface collects alone, keeping up to
    // GetMaxStoredPoints points, and gives them back later ---
    // Whether the settings can be logged remotely; every refusal, warning
    // and question is shown.
    bool IsRemoteSetupOK() override;
    // The remote set-up dialog; true when it closed with OK.
    virtual bool RunRemoteSetupDialog();
    bool ShowRemoteSetupDialog() override { return RunRemoteSetupDialog(); }
    // Archives the column names on the interface, sets up every remote
    // sensor and starts the remote run; true when every send succeeded.
    // Nothing while live readouts or a collection run.
    bool DoRemoteSetup() override;
    // The texts of the remote set-up dialog.
    std::wstring GetRemoteSetupInstructions();
    // Rate, length, samples per sensor and total points; in the entry modes
    // ZUZI_NO_REMOTE_DESCRIPTION.
    std::wstring GetDescriptionForRemoteSettings();
    // One line per input sensor: channel, column name, units, and whether it
    // can log remotely.
    std::wstring GetRemoteSupportText();
    std::wstring GetBatteryStatusText();
    // The mean current of the remote sensors; empty without any.
    std::wstring GetSensorCurrentText();
    // The longest warm-up time of the remote sensors; empty when none has one.
    std::wstring GetWarmupTimeText();
    // The held firmware version is below 6.0627, both compared as written
    // with six digits.
    bool IsOldRemoteFirmware();
    // From the held status: whether a logged run waits (state bits 0x20 and
    // 0x04), stopping a running interface first. Never sends anything during
    // a collection, live readouts or a firmware update.
    void CheckRemoteDataAvailable() override;
    // The logged run as one more run: time, then a column per channel that
    // holds data, named from the archive or by default. An error before the
    // block transfer leaves the runs as they were; one during it still hands
    // over the points read, with the message.
    void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message) override;
    // The channel indices (1 to 6) that hold logged data; empty on any failure.
    std::vector<int> GetChannelsWithRemoteData();
    void ProtectRemoteData() override;
    // Erases the logged run and the archive of its column names.
    void ClearRemoteData() override;

    // --- Data lists on the interface; 0 on success, else negative or the
    // failing send's result ---
    int GetNumberOfDataLists(int* count);
    // Whether the list carries the markers of the program's archive.
    int CheckForSpecialDataList(int list, bool* isSpecial);
    int DeleteSpecialDataList(int list);
    int CreateSpecialDataList(int count);
    // Asks until the interface reports it is ready (0), for at most three
    // minutes.
    int WaitForInterfaceReady();
    // In commands of 40 values; -1 for no values.
    int WriteDataListValues(int list, const std::vector<double>& values);
    // The size, 0 to GetMaxStoredPoints; any other gives -1.
    int GetDataListSize(int list, int* size);
    // Empty values with 0 when the reply was short.
    int GetDataListValues(int list, int size, std::vector<double>& values);
    // Replaces the archive of column information on the interface.
    int ArchiveRemoteColumnInformation(const std::vector<ZIVARemoteColumnInfo>& columns);
    // The archived column information; empty, with 0, when there is no
    // archive or it cannot be read (bad version, size or characters).
    int GetArchivedRemoteColumnInformation(std::vector<ZIVARemoteColumnInfo>& columns);

    // The archive's values for the column information: its version, then
    // each one's text form as UTF-16 code units ended by 0.
    static std::vector<double> MakeRemoteColumnArchive(const std::vector<ZIVARemoteColumnInfo>& columns);
    // The column information of archive values; -1 (columns empty) for a
    // version the controller refuses, a value that is no UTF-16 code unit
    // or a text not ended by 0.
    static int ReadRemoteColumnArchive(const std::vector<double>& values, std::vector<ZIVARemoteColumnInfo>& columns);

    // The tries, 10 ms apart, that a block of logged data may take without
    // bytes arriving (1000).
    void SetRemoteReplyTries(int tries) { mRemoteReplyTries = tries; }

private:
    int mRemoteReplyTries = 1000;
    // Sends the command and reads a reply of that many bytes; the numbers
    // only when all of them came (*complete). 0, or the failing send's or
    // read's result (-1 without an open transport).
    int QueryDataList(const std::string& command, int delayMs, int replyBytes, std::vector<double>& numbers,
                      bool* complete);
    // The sensors that can log remotely, and the longest warm-up time among
    // them with the column name of the first sensor that has it.
    std::vector<ZIVASensor*> GetRemoteSensors();
    double GetLongestWarmupTime(std::wstring* sensorName);
    // The larger of the record's interval and the shortest legal period.
    double GetRemotePeriod(const GCollectionRecord& record);
    std::wstring RemoteErrorText(const wchar_t* key);
};

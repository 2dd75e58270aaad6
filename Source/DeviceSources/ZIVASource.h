// The base of every device source: one connected or offline lab interface or
// instrument with its port, its collect handler, its live readouts, its
// firmware version, its analog-output settings, its heat-pulser timers and
// its logged-data state. Each device family derives from it; the source
// server makes and owns the sources, the acquisition controller drives them
// by source ID through the virtual operations below, whose defaults let a
// family override only what its device supports.
#pragma once

#include "GDeviceIOSource.h"
#include "GPortRef.h"
#include "GQZTThread.h"
#include "SAnalogOutSettings.h"
#include "SAutoIDValue.h"
#include "SDeferredCommand.h"
#include "SHeatPulseEntry.h"
#include "SLiveReadoutValue.h"
#include "ZIVACollectHandler.h"

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

class GCollectionRecord;
class GColumn;
class GColumnRoomAhead;
class GFirmwareUpdater;
class GProgressMonitor;
class GQZTTimer;
class ZIVACollectHandler;
class GUIGraph2D;
class ZIVARemoteDataInfo;
class ZIVARemoteColumnInfo;
class ZIVASensor;
struct SSensorRecord;

class ZIVASource : public GDeviceIOSource
{
public:
    // Device sources have the type codes 32 to 46. The auto-ID mutex is
    // created here, local to this process.
    ZIVASource(int type, GStdObject* parent);
    // Stops whatever still runs (ShutDownActivity), then frees the heat
    // pulses, the mutex, the identify timer and the handlers.
    ~ZIVASource() override;

    const char* GetClassName() const override { return "ZIVASource"; }

    // --- Overrides of the data-source operations ---
    // 84 column options changed (data: the column), 300/301 start/stop live
    // readouts, 312 firmware update finished, 355 heat-pulse timer fired
    // (data: the channel), 555 about to be deleted, 608 identify timer
    // fired, 613 math constants changed: each answers 0. Other ids go to the
    // base.
    int Message(int message, void* data) override;
    bool IsCollectingSource() override { return true; }
    // Message 491: stops the collection and the live readouts.
    bool StopGeneratingData() override;
    // Opens the device through the base, then, when it is open, checks for
    // data logged on the device.
    void OpenDevice(const GPortRef* portRef) override;

    // --- Persistence and description ---
    // The base-object tags, then the port, the analog-output settings and
    // the serial number; the family writes its own block tag around them.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The source's type and name in the text of ZUZI_SOURCE_DESCRIPTION; for
    // a file name without ":", "\" and "/".
    std::wstring GetSourceDescription(bool forFileName) const;

    // --- Before deletion ---
    // Stops the live readouts and the collection and ends the firmware
    // thread, so that no thread still uses what the destructors free. The
    // server calls it (through message 555) before deleting a source, while
    // the family's own part still exists; harmless when called again.
    void ShutDownActivity();

    // --- Plain operations ---
    // The port type is not -1 and the transport exists and is open.
    bool IsDeviceOpen() const;
    GPortRef GetPortRef() const { return mPortRef; }
    void SetPortRef(const GPortRef& port) { mPortRef = port; }
    // -1 while the source has no device.
    int GetDeviceNumber() const { return mDeviceNumber; }
    void SetDeviceNumber(int number) { mDeviceNumber = number; }
    // The object ID of the source's interface window (0: none yet); the
    // main-window model sets it when it makes the window.
    int GetInterfaceWindowID() const { return mInterfaceWindowID; }
    void SetInterfaceWindowID(int id) { mInterfaceWindowID = id; }
    std::wstring GetName() const { return mName; }
    std::wstring GetSerialNumber() const { return mSerialNumber; }
    void SetSerialNumber(const std::wstring& serial) { mSerialNumber = serial; }
    // The handler at the index, or null.
    ZIVACollectHandler* GetCollectHandler(size_t index) const;
    // Takes ownership of the handler (the families' DUDCreateCollectHandler).
    void DUDAddCollectHandler(ZIVACollectHandler* handler);
    void DUDDeleteCollectHandlers();
    // The first handler exists and collects.
    bool IsCollecting() const;
    // The source is online and its first handler runs live readouts.
    bool IsDoingLiveReadouts() const;
    // Starts the 2-second identify timer unless one runs.
    void StartIdentifyTimer();
    bool IsIdentifying() const { return mIdentifying; }
    bool HasIdentifyTimer() const { return mIdentifyTimer != nullptr; }
    // Updating, or the family requires a firmware version above the one the
    // device reported.
    bool NeedsFirmwareUpdate();
    // The name the auto-ID mutex had where such mutexes are named; kept for
    // traces.
    std::wstring GetAutoIDMutexName() const { return mAutoIDMutexName; }
    bool HasAutoIDMutex() const { return mAutoIDMutex != nullptr; }

    // Fields that the controller and the families read and set directly.
    SAnalogOutSettings GetAnalogOutSettings() const { return mAnalogOutput; }
    void SetAnalogOutSettings(const SAnalogOutSettings& settings) { mAnalogOutput = settings; }
    double GetFirmwareVersion() const { return mFirmwareVersion; }
    std::wstring GetFirmwareVersionText() const { return mFirmwareVersionText; }
    bool IsUpdatingFirmware() const { return mUpdatingFirmware; }
    // Set by the updater's worker when the update failed, before it asks the
    // controller to remove the source: the update's window has told the user.
    void MarkFirmwareUpdateFailed() { mFirmwareUpdateFailed = true; }
    bool HasFirmwareUpdateFailed() const { return mFirmwareUpdateFailed; }
    bool GetProcessEntryData() const { return mProcessEntryData; }
    void SetProcessEntryData(bool on) { mProcessEntryData = on; }
    bool GetLiveReadoutsToColumns() const { return mLiveReadoutsToColumns; }
    void SetLiveReadoutsToColumns(bool on) { mLiveReadoutsToColumns = on; }
    // Cleared when a Keep starts averaging: the next point opens the average.
    bool GetFirstAverage() const { return mFirstAverage; }
    void SetFirstAverage(bool on) { mFirstAverage = on; }
    bool GetDiscardCollectedData() const { return mDiscardCollectedData; }
    // The room kept ahead of the rows of the run under way; null when the
    // run has all its room from the start, or none runs.
    GColumnRoomAhead* GetRoomAhead() const { return mRoomAhead.get(); }
    void SetDiscardCollectedData(bool on) { mDiscardCollectedData = on; }
    bool GetHadNoSensors() const { return mHadNoSensors; }
    void SetHadNoSensors(bool on) { mHadNoSensors = on; }
    bool IsAsleep() const { return mAsleep; }
    void SetAsleep(bool on) { mAsleep = on; }
    // False without a port; otherwise checks the device once first.
    bool IsRemoteDataAvailable();
    bool IsRemoteDataChecked() const { return mRemoteDataChecked; }
    bool GetRemoteDataOffered() const { return mRemoteDataOffered; }
    void SetRemoteDataOffered(bool on) { mRemoteDataOffered = on; }
    bool GetLowBatteryReported() const { return mLowBatteryReported; }
    void SetLowBatteryReported(bool on) { mLowBatteryReported = on; }
    bool GetLiveReadoutsOn() const { return mLiveReadoutsOn; }
    bool GetTroubleReported() const { return mTroubleReported.load(); }
    bool IsTemporarySource() const { return mTemporarySource; }
    void SetTemporarySource(bool on) { mTemporarySource = on; }
    bool GetEntryStartAnnounced() const { return mEntryStartAnnounced; }
    const std::vector<SLiveReadoutValue>& GetLiveReadoutRecords() const { return mLiveReadoutRecords; }
    const std::list<SHeatPulseEntry>& GetHeatPulses() const { return mHeatPulses; }

    // --- Firmware ---
    // Records the version the device reported, rounded to six significant
    // digits, and its text with three decimals.
    void SetFirmwareVersion(double version);
    // The support folder's file matching the pattern (one "*") with the
    // highest version above 0, the first listed among equals; empty when
    // none. The version is the whole number standing where the "*" stands
    // (extensions left out), divided by 100,000.
    std::wstring FindFirmwareFile(const std::wstring& pattern);
    // The version of the file the family locates for the pattern; 0 without.
    double GetAvailableFirmwareVersion(const std::wstring& pattern);
    // Starts the updater's thread, which takes the device lock for the
    // update; the thread's start answer.
    virtual bool StartFirmwareUpdate();
    // Message 312: the firmware updater is done; ends its thread and takes
    // the device lock back.
    void FinishFirmwareUpdate();
    // The communication failure's reaction: the controller is asked, once,
    // to delete this source (message 267 with its ID); nothing while any
    // source updates its firmware.
    void HandleTroubleCommunicating();
    // Message 361 to the controller: a pulse on every heat-pulser channel
    // of this source; a channel already pulsing gets one more interval.
    void StartHeatPulses();
    // Switches the channel's pulser on; during a collection its column
    // counts the pulse in the current time row.
    void DoHeatPulse(int channel);
    void DoHeatOff(int channel);
    // Switches every live pulser off, deletes the timers, empties the list.
    void StopAllHeatPulses();
    // A heat-pulse timer of the channel fired: off, then the next pending
    // pulse or the end of the entry.
    void HeatPulseTimerFired(int channel);
    // The sensor's pulse in milliseconds: its first calibration coefficient
    // in seconds when above 0, else 1 s; kept within a timer's range.
    static int GetHeatPulseLength(const ZIVASensor& sensor);

    // --- The virtual operations of every family, with their defaults ---
    virtual void DUDAfterCreate() {}
    virtual int DUDTestConnection() { return -1; }
    virtual bool DUDHandlerPrepareQuery() { return false; }
    virtual void DUDResetInterface() {}
    virtual void DUDCreateCollectHandler() {}
    // With a built-in sensor, automatic set-up allowed by the document and
    // the full-spectrum mode, the controller sets the collection up from
    // the sensor's defaults.
    virtual void SetUpCollectionForBuiltInSensor();
    virtual void SetPrefs() {}
    // The setting ZUZI_SENSOR_POLLING_ALLOWED reads 1.
    virtual bool IsSensorPollingAllowed();
    // Tells the controller to stop this source's activity, closes and
    // deletes the transport; the port keeps its names but becomes offline.
    virtual void Disconnect();
    virtual void CopySettingsFromSource(int sourceID) { (void)sourceID; }
    // The collection road: prepare (the handler's answer, -1 without an
    // idle handler), the synchronised start and its clean-up, start, stop,
    // and a restart doing all of them in turn.
    virtual int DUDPrepareCollection();
    void DUDSynchronizedStart();
    void DUDSynchronizedStartCleanup();
    virtual void DUDStartCollection();
    virtual void DUDStopCollection();
    void RestartCollection();
    // Events-with-entry and selected-events ticks: the mean of the new
    // readings becomes each column's latest value (104, 280, 105, 186).
    int DUDProcessEWEData();
    // A heat pulser's column spans the run: NaN in its first and last rows
    // unless they hold a number (95 each).
    void InitializeHeatColumnsForCollection();
    void PostProcessHeatColumnsAfterCollection();
    // Thins a long continuous run: every other data row of the changed
    // columns is blanked, the rows no listed column holds are removed, and
    // the handler drops every other row from now on.
    void ThinContinuousData(const std::vector<int>& changedColumnIDs, const std::vector<int>& listedColumnIDs);
    // What the handlers ask of their source about the collection record.
    int GetNumSamplesToCollect();
    double GetEventsWithEntryDelta();
    int GetEventsOversampleCount();
    double ClampPeriodToMinimum(const GCollectionRecord* record, const GCollectionRecord* settings);
    bool HasDigitalCountSensorInEventMode();
    // The two tuning settings are read once per process; tests that change
    // them make the next need read them again.
    static double GetContinuousPointThreshold();
    static double GetFastestTableScrollingPeriod();
    static void ForgetCollectionTuning();
    // True at once while collecting; 0 without a handler; otherwise the
    // handler makes its shared data and starts its live-readout worker.
    virtual int DUDStartLiveReadouts();
    // Marks the readouts as a calibration panel's, then starts them.
    int MarkAndStartLiveReadouts();
    virtual int DUDStopLiveReadouts();
    // The 500 ms tick: moves the newest live values into the columns'
    // latest values (104 per column, 280 to the main-window model) and
    // takes the handler's auto-ID change report into *autoIDChanged when
    // it is given and false. Always 0.
    int DUDProcessLiveReadoutData(bool* autoIDChanged);
    // The live-readout names and values of the latest run's columns that are,
    // or depend on, this source's sensor columns, in column order.
    void GetLiveReadoutStrings(std::vector<std::wstring>& names, std::vector<std::wstring>& values);
    // Some shared-data record holds a value (its lock had within 25 ms when
    // a worker may write it).
    bool HasNewSharedData();
    // The catalogue's name of the sensor the channel identifies.
    std::wstring GetSensorNameForChannel(int channel);
    virtual void DUDPauseAfterStop() {}
    // The 30 ms collection tick: moves the points the handler's worker put
    // into the shared data into the latest run's columns. Always 0.
    virtual int DUDProcessCollectedData();
    virtual int DUDGetChannelType(int channel) { (void)channel; return 0; }
    virtual void DUDZeroSensor(int channel) { (void)channel; }
    // DUDZeroSensor for each channel, in order.
    virtual void DUDZeroSensors(const std::vector<int>& channels);
    virtual void CalibrationChanged(ZIVASensor* sensor) { (void)sensor; }
    virtual void AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values) { (void)values; }
    virtual void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) { (void)values; (void)flag; }
    // Names the catalogue entry of the channel's auto-ID in the record.
    virtual void AutoIDOneChannel(SAutoIDValue& value);
    // Raw I/O: least forms until the raw-I/O step.
    virtual int DUDRawBytesToInterface(const unsigned char* bytes, int* count);
    virtual int DUDRawBytesFromInterface(unsigned char* buffer, int* count, int flags, int timeoutMs);
    virtual int DUDRawBytesToDelimeterFromInterface(unsigned char* buffer, unsigned char delimiter, int* count,
                                                    int maximum, int timeoutMs);
    virtual int DUDBytesAvailableFromInterface();
    virtual int DUDCommandToInterface(const std::string& command, int delayMs);
    virtual void ProcessDeferredCommand(SDeferredCommand* command) { (void)command; }
    virtual int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int flag)
    {
        (void)channel; (void)buffer; (void)flag;
        return -1;
    }
    virtual int DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor* progress,
                                             int flag)
    {
        (void)channel; (void)image; (void)progress; (void)flag;
        return -1;
    }
    virtual int GetDirectCommandParameter() { return 0; }
    // Every family answers these three itself.
    virtual double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) = 0;
    virtual bool IsFastPeriod(double period, const GCollectionRecord* settings)
    {
        (void)period; (void)settings;
        return false;
    }
    virtual int GetMaxFastSampleCount() { return -1; }
    virtual int GetSynchronizationClass() = 0;
    virtual bool HasAnalogOutput() { return false; }
    virtual int GetAnalogOutputChannel() { return -1; }
    virtual void SendAnalogOutput() {}
    virtual void DUDBeginShutdown() {}
    virtual void DUDFinishShutdown() {}
    virtual bool IsBatteryStatusOK() { return true; }
    virtual bool IsFirmwareUpdateAvailable() { return false; }
    virtual bool IsPositionSource() { return false; }
    // The line off at once, whether or not the source collects (the caller
    // keeps the live readouts stopped).
    virtual void DUDDigitalOutputOff(int channel);
    // Queued on the worker while collecting, else sent at once.
    virtual void DUDSetDigitalOutput(int channel, int value);
    virtual void DUDSendCommandZero() {}
    virtual void DUDSensorSetupChanged() {}
    virtual bool DUDChannelFlag(int channel, bool flag) { (void)channel; return flag; }
    virtual void SetupSensor(ZIVASensor* sensor) { (void)sensor; }
    virtual void DUDSendStopCommand() {}
    // One live value of the channel, read on the handler's worker.
    virtual bool QueryForLiveData(int channel, double* value)
    {
        (void)channel; (void)value;
        return false;
    }
    virtual bool QueryChannelForID(int channel, int* autoID) { (void)channel; (void)autoID; return false; }
    virtual void Stop() {}
    virtual bool CanUpdateFirmware() { return false; }
    virtual double GetRequiredFirmwareVersion() { return 0.0; }
    virtual GFirmwareUpdater* CreateFirmwareUpdater() { return nullptr; }
    virtual std::wstring GetFirmwareFileNamePattern() { return std::wstring(); }
    virtual std::wstring LocateFirmwareFile(const std::wstring& pattern) { (void)pattern; return std::wstring(); }
    virtual double GetFirmwareFileVersion() { return 0.0; }
    virtual bool ShouldRetryConnect() { return true; }
    virtual void DUDSavePowerMode() {}
    virtual void DUDPowerAlwaysOn() {}
    virtual int GetPrimaryChannel() { return 0; }
    virtual bool IsAnalogOutputChannel(int channel) { (void)channel; return false; }
    virtual bool IsAnalogChannel(int channel) { (void)channel; return true; }
    virtual bool IsDigitalChannel(int channel) { (void)channel; return false; }
    virtual int GetFirstChannelIndex() { return 1; }
    virtual int GetLastChannelIndex() { return 1; }
    virtual std::wstring GetChannelLongName(int channel) { (void)channel; return std::wstring(); }
    virtual std::wstring GetChannelShortName(int channel) { (void)channel; return std::wstring(); }
    // The ID name of the sensor built into a single-sensor device; empty
    // when its sensors can be changed.
    virtual std::wstring GetBuiltInSensorIDName() const { return std::wstring(); }
    // A family whose sensors are built in on several channels answers false
    // itself.
    virtual bool HasNoBuiltInSensor() const { return GetBuiltInSensorIDName().empty(); }
    virtual bool HasBuiltInSensor(int channel) { (void)channel; return !HasNoBuiltInSensor(); }
    virtual bool IsConflictingSensors(int channel, const std::wstring& sensorIDName)
    {
        (void)channel; (void)sensorIDName;
        return false;
    }
    virtual void DUDSensorRemovedFromChannel(int channel) { (void)channel; }
    virtual bool CalibratesAsOneUnit() { return false; }
    virtual bool AllowsSensorCalibration() { return true; }
    virtual int GetDigitalIndexFromChannelIndex(int channel) { (void)channel; return -1; }
    virtual void DUDAfterStopCollection(int first, int second) { (void)first; (void)second; }
    // The sensor's channel index.
    virtual int GetSensorOrder(ZIVASensor* sensor);
    virtual void ValidateSettings() {}
    virtual void AdjustSensorRecord(SSensorRecord* record) { (void)record; }
    virtual bool SupportsRemoteSetup() { return false; }
    virtual bool IsRemoteSetupOK() { return false; }
    virtual bool ShowRemoteSetupDialog() { return false; }
    virtual bool DoRemoteSetup() { return false; }
    virtual void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message)
    {
        (void)runs; (void)message;
    }
    virtual void ProtectRemoteData() {}
    virtual void ClearRemoteData() {}
    virtual bool KeepsRemoteDataAfterRetrieval() { return true; }
    virtual int GetRemoteRetrievalKind() { return 1; }
    virtual bool ClearsRemoteDataAfterRetrieval() { return false; }
    virtual bool WarnStillOnlineAfterRemoteSetup() { return true; }
    virtual bool IncludesRemoteCalibrations() { return false; }
    virtual void DUDAfterRemoteSetup() {}
    virtual bool SetsRemoteRetrievalOption() { return false; }
    virtual bool ListsRemoteSensorChoice() { return false; }
    virtual void DUDRefreshChannels() {}
    virtual void ConfigureSerialDevice() {}
    // Opening the port and the connection test may run on a worker thread
    // while the window waits: what the family does there is its device's
    // alone (no window, message or other object of the program).
    virtual bool CanConnectOffWindowThread() const { return false; }
    // The port is of the kind the controller opens by name (serial).
    virtual bool HasNamedPort() { return mPortRef.GetPortType() == GPortRef::kSerial; }
    virtual void Identify() {}
    // The unit can show which one it is (Identify).
    virtual bool CanIdentify() { return true; }
    virtual void SetName(const std::wstring& name) { mName = name; }
    // Neither offline nor on USB.
    bool UsesPortNameAsSourceName() const;
    virtual bool IsFirmwareVersionSufficient() { return true; }
    virtual bool CanStoreDeviceID() { return false; }
    // The port's Location.
    virtual std::wstring GetDeviceID() { return mPortRef.GetLocation(); }
    virtual void SetDeviceID(const std::wstring& id) { (void)id; }
    virtual double CalculateLegalSamplePeriod(const GCollectionRecord* record) = 0;
    virtual bool HasFullSpectrum() { return false; }
    virtual void CollectionModeChanged(int oldMode, int newMode) { (void)oldMode; (void)newMode; }
    // A graph that receives the sensor's columns is made ready for them
    // (the spectrometer's wavelength axis); nothing by default.
    virtual void SetUpGraphForSensor(ZIVASensor* sensor, GUIGraph2D* graph) { (void)sensor; (void)graph; }
    virtual void AddSpectrumColumns(int mode, std::vector<int>& columnIDs) { (void)mode; (void)columnIDs; }
    // Sets remoteDataAvailable and remoteDataChecked (families that log).
    virtual void CheckRemoteDataAvailable() {}
    virtual int GetOversampleCount(double period) { (void)period; return 1; }

    // --- Operations the collection handlers and sensors call ---
    // The sample period the device really uses for the record: the record's
    // interval in the base.
    virtual double GetCollectionPeriod(const GCollectionRecord* record);
    // The interval the settings pages compare with the one asked for.
    virtual double GetActualPeriod(const GCollectionRecord* record) { return GetCollectionPeriod(record); }
    virtual double GetMinimumPeriod() { return 0.0; }
    // Milliseconds between the start command and the first sample.
    virtual unsigned GetStartSynchronizationDelay() { return 0; }
    virtual void DUDHaltInterface() {}
    virtual void SetMotionDetectorUndersample(int channel, int factor) { (void)channel; (void)factor; }
    virtual bool NamesColumnsAfterSource() { return false; }

    // The auto-ID copy under the auto-ID mutex; the handler's worker writes
    // it. A lock not had within 1000 ms is traced and the copy skipped.
    std::vector<SAutoIDValue> GetAutoIDValuesCopy() const;
    void SetAutoIDValuesCopy(const std::vector<SAutoIDValue>& values);

protected:
    // Events-with-entry header n - 1 follows the column whose match tag is
    // "EWE" followed by n.
    void ColumnOptionsChanged(GStdObject* column);
    // The document's frequency and amplitude constants drive the analog
    // output when createConstant is set.
    void MathConstantsChanged();

    bool mProcessEntryData = true;
    std::vector<ZIVACollectHandler*> mCollectHandlers;
    bool mLiveReadoutsToColumns = true;
    std::vector<SLiveReadoutValue> mLiveReadoutRecords;
    bool mEntryStartAnnounced = false;
    std::vector<SAutoIDValue> mAutoIDValuesCopy;
    GPortRef mPortRef;
    SAnalogOutSettings mAnalogOutput;
    std::wstring mSerialNumber;
    bool mDiscardCollectedData = false;
    bool mFirstAverage = false;
    std::wstring mName;
    bool mHadNoSensors = false;
    bool mAsleep = false;
    bool mIdentifying = false;
    GQZTTimer* mIdentifyTimer = nullptr;
    GQZTThread::OSMutex mAutoIDMutex = nullptr;
    bool mRemoteDataAvailable = false;
    bool mRemoteDataChecked = false;
    bool mRemoteDataOffered = false;
    bool mLowBatteryReported = false;
    // Read by the live-readout worker while the main thread switches it.
    std::atomic<bool> mLiveReadoutsOn = false;
    // Set by whichever thread first fails to talk to the device.
    std::atomic<bool> mTroubleReported{false};
    double mFirmwareVersion = -1.0;
    std::wstring mFirmwareVersionText;
    bool mUpdatingFirmware = false;
    std::atomic<bool> mFirmwareUpdateFailed{false};
    GQZTThread* mFirmwareThread = nullptr;
    std::list<SHeatPulseEntry> mHeatPulses;
    bool mTemporarySource = false;
    // Not a field of the design's table: the pieces that talk to devices
    // ask for it (-1 without a device).
    int mDeviceNumber = -1;
    int mInterfaceWindowID = 0;

private:
    static double RoundToSixDigits(double value);
    static double GetFirmwareFileVersionFromName(const std::wstring& pattern, const std::wstring& name);
    // One end of the heat pulsers' columns (the first row or the last).
    void FillHeatColumnEnd(bool firstRow);
    // A timed run that ends knows its rows: its time column and this
    // source's input columns get room for them before the first tick. A run
    // whose rows are not known (continuous), or too many to back at once,
    // has room kept ahead of its rows instead, made off the ticks.
    void ReserveRoomForRun();
    // Ends the room kept ahead, giving back what the columns did not fill.
    void EndRoomAhead();
    // The column of the channel's sensor; null when there is none.
    GColumn* GetHeatColumn(int channel) const;
    // An output command: queued on the worker while collecting, else sent
    // at once with the live readouts stopped.
    void IssueOutputCommand(SDeferredCommand command);

    std::wstring mAutoIDMutexName;
    // The records taken out of the shared data on a tick; their lists keep
    // their room from tick to tick.
    std::vector<SCollectSharedData> mTransfer;
    // The room ahead of a run's rows, while it runs, and the most rows its
    // columns need (0: not known).
    std::unique_ptr<GColumnRoomAhead> mRoomAhead;
    std::size_t mRoomAheadMostRows = 0;

public:
    // --- Remotely logged data ---
    // The descriptions of the columns a logging run of the current
    // experiment records, for the family to store on its device: the latest
    // run's time column, the primary column of each sensor of this source
    // that can log remotely (channel order), then each calculated column
    // that depends only on those (or on other calculated columns), in the
    // data set's order. A candidate without a column is left out.
    std::vector<ZIVARemoteColumnInfo> GetRemoteColumnInformation();

    // --- Firmware updater ---
    // The updater's thread exists (until FinishFirmwareUpdate ends it).
    bool HasFirmwareUpdaterThread() const { return mFirmwareThread != nullptr; }
    // Asked on the updater's own thread: the update is to end early (the
    // computer is going to sleep or the source goes away).
    bool IsFirmwareUpdateStopRequested() const { return mFirmwareThread && mFirmwareThread->IsQuitting(); }
    // Ends the updater as FinishFirmwareUpdate does and clears the updating
    // flag, also when no updater thread exists.
    void EndFirmwareUpdate()
    {
        FinishFirmwareUpdate();
        mUpdatingFirmware = false;
    }
};

// The acquisition controller (object 4, a child of the application brain):
// owns the live collection settings and drives the device sources and their
// sensors. Only what the application brain, the preferences and the data
// model ask of it exists so far; the queries a test steers are virtual.
#pragma once

#include "GGoogleMaps.h"
#include "GPortRef.h"
#include "GStdObject.h"
#include "SAnalogOutSettings.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class GCollectionRecord;
class GColumn;
class GDataSet;
class GTriggerRecord;
class GUIGraphCartesian;
class ZIVASensor;
class ZIVASource;

class ZIVABrain : public GStdObject
{
public:
    // The application brain's controller, with no sources and a default
    // collection record; the brain owns it.
    ZIVABrain();
    ~ZIVABrain() override;

    const char* GetClassName() const override { return "ZIVABrain"; }

    // 571 remembers each sensor's column IDs and 572 gives them back (around
    // the restore of an undo step with data). 551 (data: the output stream)
    // writes the DUDBrain section and 320 (data: the reader) reads it. The section's content comes with the
    // controller's settings: nothing is written yet, and a section read is
    // passed over whole. Other ids go to the base.
    int Message(int message, void* data) override;

    // The controller's start-up, once it is made: loads the sensor catalogue
    // (a missing catalogue file is fatal) and reads the auto-ID values file.
    virtual void Initialize();
    // Starts the one-shot timer (5 s) after which the auto-ID values file is read.
    virtual void StartOpenAutoIDFileTimer();
    // Deletes the five-second start-up timer; it comes with the controller's
    // timers, so there is none to delete yet.
    virtual void CancelStartupTimer() {}
    // Stops a running collection, the live readouts and the sources' other
    // activities for a new experiment; they come with the collections.
    virtual void ResetForNewExperiment() {}
    // True when no collection runs, else the user's answer to whether to
    // stop it and close.
    virtual bool OKToQuitWhileCollecting();

    // For every connected source that has a port: its type name, ";", its
    // port's text and ";".
    std::wstring GetAutoOpenPortNames() const;

    // When set, connecting a source asks for an automatic set-up of the live
    // interfaces. The sensor catalogue clears it when it holds no sensor.
    bool GetAutoSetupAfterConnect() const { return mAutoSetupAfterConnect; }
    void SetAutoSetupAfterConnect(bool on) { mAutoSetupAfterConnect = on; }

    // --- Start-up marks ---
    // Whether the sensor set-up has settled since a document was opened, and
    // since a new document was made; both are set while the program starts.
    // Clearing and setting them again comes with the controller's messages.
    virtual bool IsSetupSettled() const { return true; }
    virtual bool IsNewDocumentSetupSettled() const { return true; }
    // Forgets the interfaces the user removed and the sensors remembered
    // for the automatic set-up (the document was cleared); they come with
    // the automatic set-up.
    void ClearRememberedInterfaces() {}

    // --- Collection settings ---
    // The live collection settings; a missing record is an internal error
    // when it must exist.
    GCollectionRecord* GetCollectionRecord(bool mustExist) const;
    // Replaces the record by a default one.
    void CreateDefaultCollectionRecord();
    // The trigger settings inside the live collection record, which must exist.
    GTriggerRecord* GetTriggerPtr() const;
    // From the preparation of a collection until it ends.
    virtual bool IsCollecting() const;
    // A prepared collection waits for a key press to trigger it; the
    // triggering comes with the collection.
    virtual bool IsWaitingForKeyTrigger() const { return false; }
    // Some online source with sensors treats the record's sample interval as fast.
    virtual bool IsFastCollectionWithSensors() const;
    // The length, in the record's time unit, to which a running time-based
    // collection would be extended.
    virtual double GetExtendedCollectionLength() const;

    // --- The latest run ---
    // The first data set of the data world flagged as the latest run; null
    // when none is. The data world must exist.
    virtual GDataSet* GetLatestDataSetPtr() const;
    // Turns the latest run's data into a stored run (calibrationKept false:
    // a sensor's calibration changes). Stored runs come with their issue.
    virtual void StoreLatestRun(bool calibrationKept);
    // Empties every column of the latest run that holds data; with post,
    // also announces it (615). Comes with the stored runs.
    virtual void ClearLatestDataSet(bool post);
    // Creates or rebuilds the sensor's columns from its current calibration.
    // Comes with the sensor columns.
    virtual void AddColumnsForSensor(ZIVASensor* sensor, bool makeNew, bool keepData, bool calibrationChanged);

    // --- Sources ---
    // The device source registered under the ID, else null (an internal
    // error when it must exist).
    virtual ZIVASource* GetSourceByID(int sourceID, bool mustExist) const;
    // The IDs of the device sources of the type code (every one for 0), in
    // the source server's child order.
    virtual void GetDUDSourceIDs(std::vector<int>& ids, int typeFilter) const;
    // Those of them whose device is open.
    virtual void GetOnlineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const;
    // Those without a port.
    virtual void GetOfflineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const;
    // A new device source of the type without a port, with its default
    // sensor; its ID, 0 when none was made.
    virtual int AddOfflineSource(int typeCode);
    // A new device source of the type on the port (none: offline), made by
    // the source server and announced with 543; its ID, 0 when none was
    // made. Refusing a second source for a port, connecting, naming and
    // ordering come with the source lifecycle.
    virtual int CreateDUDSource(int typeCode, GPortRef portRef);
    // Sources renumbered while a document was read: {old ID, new ID}, in
    // the order read; applied to the sensors after the read.
    void AddSourceIDChange(int oldID, int newID) { mSourceIDChanges.emplace_back(oldID, newID); }
    const std::vector<std::pair<int, int>>& GetSourceIDChanges() const { return mSourceIDChanges; }
    // Sets the collection up from the connected sensors' defaults; comes
    // with the collection set-up.
    virtual void SetUpCollectionUsingSensorDefaults() {}
    // Connects the source to its device: a fresh transport on the source's
    // port reference, opened.
    virtual void ConnectDUDSource(int sourceID);
    // Detaches the source from its device (its transport is deleted and its
    // port reference reset) but keeps the source.
    virtual void DisconnectDUDSource(int sourceID);
    // Stores the flag in every Tarvik source.
    virtual void SetEnhancedTimingForAllTarviks(bool on);
    // Stops the source's live readouts and activity; with null, every live
    // readout and the collection.
    virtual void StopDUDActivity(ZIVASource* source);

    // --- Application life ---
    // Stores the acquisition settings into the preferences.
    virtual void SetAppPrefs();
    // The computer is about to sleep: collection and device activity stop.
    virtual void HandleSleepDemand();
    // The computer woke up: the devices are reconnected, and the user hears
    // of a collection that the sleep interrupted.
    virtual void HandleWakeup();

    // The map export of the document's position data.
    GGoogleMaps* GetGoogleMaps() { return &mGoogleMaps; }

    // --- Sensors ---
    // The first sensor whose primary column is the column; null when none.
    virtual ZIVASensor* GetSensorForColumnID(int columnID) const;
    // The first sensor on the channel of the source; null when none.
    virtual ZIVASensor* GetSensorForChannelIndex(int sourceID, int channelIndex) const;
    // The sensors whose ID name is the name (any when it is empty) on the
    // source (any for 0), in display order.
    virtual void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& idName,
                                    int sourceID) const;
    // The input sensors of the source, or of every source for 0.
    virtual int GetNumSensors(int sourceID) const;
    // The sensors of the category on the source (any for 0), in display
    // order: 0 every sensor, 1 the input sensors, 11 those the zero command
    // works on, 12 those with at least one unit conversion. The sensor kinds
    // and the zero mark come with the sensors: so far 1 gives every sensor
    // and 11 none.
    void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, int category, int sourceID) const;
    // The prepended display names of those sensors, in the same order.
    std::vector<std::wstring> GetSensorNames(int category, int sourceID) const;
    // The sensors of the temperature families. The families come with the
    // sensor catalogue: none so far.
    virtual void GetTemperatureSensors(std::vector<ZIVASensor*>& sensors, bool sorted) const;
    // What the switch-temperature command offers: 2 Celsius, 3 Fahrenheit, 0
    // nothing (no temperature column). The temperature units come with the
    // sensors: 0 so far.
    virtual int GetTemperatureMenuState() const;

    // --- Menu queries ---
    // The latest run exists and holds data, and, unless ignoreCollecting,
    // no collection runs.
    virtual bool LatestDataSetHasData(bool ignoreCollecting) const;
    // Some device source with a device has an input sensor and no replay
    // runs; whether a collection runs does not matter.
    virtual bool IsDoCollectOK() const;
    // Some device source is updating its firmware. Firmware updates come
    // with the device families: never so far.
    virtual bool IsAnySourceUpdatingFirmware() const;

    // --- Graphs for new columns ---
    // The first of the cartesian graphs whose plotted columns suit the new
    // column (same units; the same X label when xColumn is given; for a
    // sensor, the same sensor family), else one whose right axis does, else
    // the last empty one; null when none suits. useRightAxis tells whether
    // the new column goes on the right Y axis.
    virtual GUIGraphCartesian* CheckGraphSuitability(const std::vector<int>& graphIDs, GColumn* xColumn,
                                                     ZIVASensor* sensor, GColumn* newColumn,
                                                     bool* useRightAxis);

    // --- Analog output ---
    // The function-generator set-up that older documents stored with the
    // collection settings; it is handed to an interface when the document's
    // sensors are matched to the connected ones.
    const SAnalogOutSettings& GetDefaultAnalogOutSettings() const { return mDefaultAnalogOut; }
    virtual void SetDefaultAnalogOutWaveForm(int waveform);
    virtual void SetDefaultAnalogOutFrequency(double frequency);
    virtual void SetDefaultAnalogOutAmplitude(double amplitude);

private:
    std::unique_ptr<GCollectionRecord> mCollectionRecord;
    std::vector<std::pair<ZIVASensor*, std::vector<int>>> mRememberedSensorColumns;
    SAnalogOutSettings mDefaultAnalogOut;
    GGoogleMaps mGoogleMaps;
    bool mAutoSetupAfterConnect = true;
    std::vector<std::pair<int, int>> mSourceIDChanges;
};

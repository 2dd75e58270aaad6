// The acquisition controller (object 4, a child of the application brain):
// owns the live collection settings, the sensors on the channels of the
// device sources (which the source server owns), the timers of live
// readouts, collections, battery checks and value keeping, and the flags
// the acquisition code consults. Every operation a message reaches is
// virtual, so that a test can see which one an id reached.
#pragma once

#include "GCollectionRecord.h"
#include "GGoogleMaps.h"
#include "GPortRef.h"
#include "GQZTTimer.h"
#include "GStdObject.h"
#include "SAnalogOutSettings.h"
#include "SAutoIDFileEntry.h"
#include "SConnectSensorRequest.h"
#include "SRememberedChannelSensor.h"
#include "SSensorColumnLists.h"
#include "SSensorMatch.h"
#include "SSourceAutoIDValues.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GColumn;
class GColumnTemperatureTally;
class GDataSet;
class GFileRef;
class GFirmwareUpdateStatusList;
class ZIVARemoteDataInfo;
struct SFirmwareUpdateStatus;
class GProgressMonitor;
class GTriggerRecord;
class GUIGraphCartesian;
class ZIVASensor;
class ZIVASource;
struct SSensorRecord;
struct SSourceChannel;

class ZIVABrain : public GStdObject
{
public:
    // The application brain's controller (its parent, object 2), with no
    // sensors, a default collection record, the live-readout, collection
    // and keep-value timers set up but stopped, and the battery timer
    // running. The brain owns it.
    ZIVABrain();
    // Stops the timers and all activity, then deletes the sensors and
    // releases the sensor catalogue.
    ~ZIVABrain() override;

    const char* GetClassName() const override { return "ZIVABrain"; }

    // The controller's one entry: menu commands, document notices, its own
    // timer ticks, device arrival and removal, and menu queries. Ids it does
    // not handle go to its sensors (the first non-zero answer), then to the
    // base. ZIVABrainRouting.cpp holds the table.
    int Message(int message, void* data) override;

    // --- Document block ---
    // The DUDBrain block: the collection record's tags, every sensor's
    // block in display order, the map page's marker options, value column
    // (by qualified name, only when it names a column) and annotations flag,
    // then the map page's own block. No base tags.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The record's tags first, then the map-page tags, the sensors (each
    // inserted and made a listener of its columns), the nested record block
    // and the wrapped block of older files (the document's file version
    // becomes 2); the object ID is read and ignored.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The base's trace, then mode, time unit, trigger (when on), source IDs
    // and the latest run's ID as one trace, then each sensor's.
    void DebugTrace() override;

    // The controller's start-up, once it is made: loads the sensor catalogue
    // (a missing catalogue file is fatal), reads the auto-ID values file of
    // the support folder (a missing file leaves the table empty) and posts
    // 370 to the application brain.
    virtual void Initialize();
    // Starts the one-shot timer (5 s, message 305) after which the auto-ID
    // values file is consulted. A start while one is pending restarts it:
    // there is never more than one.
    virtual void StartOpenAutoIDFileTimer();
    // The same as StopAutoIDFileTimer: a document opened or imported in the
    // first seconds is not replaced.
    virtual void CancelStartupTimer();
    // Stops a running collection, the live readouts and the sources' other
    // activities for a new experiment (StopAllActivity).
    virtual void ResetForNewExperiment();
    // True when no collection runs, else the user's answer to whether to
    // stop it and close.
    virtual bool ConfirmQuitWhileCollecting();

    // --- Timers ---
    // Stop and delete the one-shot timer when it exists.
    void StopSettleTimer();
    void StopAutoIDFileTimer();
    // StopCollection, StopAllLiveReadouts, the first shutdown step of every
    // source not updating its firmware, then the second, and the settle and
    // auto-ID file timers stopped.
    virtual void StopAllActivity();
    // Stops both display timers, then starts the live-readout timer (live)
    // or the collection timer: never both.
    void StartUITimer(bool live);
    void StopUITimers();
    const GQZTTimer& GetLiveReadoutTimer() const { return mLiveReadoutTimer; }
    const GQZTTimer& GetCollectionTimer() const { return mCollectionTimer; }
    const GQZTTimer& GetBatteryTimer() const { return mBatteryTimer; }
    const GQZTTimer& GetKeepValueTimer() const { return mKeepValueTimer; }
    int GetKeepValueCountdown() const { return mKeepValueCountdown; }
    const GProgressMonitor* GetKeepValueProgress() const { return mKeepValueProgress.get(); }
    // Null while the timer does not exist.
    const GQZTTimer* GetSettleTimer() const { return mSettleTimer.get(); }
    const GQZTTimer* GetAutoIDFileTimer() const { return mAutoIDFileTimer.get(); }
    // The battery check's interval: ZUZI_BATTERY_STATUS_TIMER_MIN minutes,
    // 15 when the setting is not a positive number of minutes that a timer
    // can count in milliseconds.
    static int GetBatteryTimerInterval();

    // --- Auto-ID values file ---
    const std::vector<SAutoIDFileEntry>& GetAutoIDValuesTable() const { return mAutoIDValues; }
    // Appends the valid lines of the file's text to the table.
    virtual void ReadAutoIDValuesFile(std::wistream& stream);
    // One line: a count of 1 to 6, that many integers (sorted into the
    // entry) and a non-empty file name between the first two double quotes.
    // Anything else, a count larger than the numbers before the name
    // included, is no entry (false, the entry untouched).
    static bool ParseAutoIDValuesLine(const std::wstring& line, SAutoIDFileEntry* entry);
    // Appends the entries of the stream's valid lines, in order.
    static void ParseAutoIDValuesFile(std::wistream& stream, std::vector<SAutoIDFileEntry>& entries);
    // The auto-ID values of every sensor, a digital one's negated, sorted.
    std::vector<int> GetConnectedSensorAutoIDKey() const;
    // Message 305: stops the timer and opens (127 to the application brain)
    // the experiment file of the support folder's AutoIDValuesToFiles/ that
    // the first entry equal to the connected sensors' key names.
    virtual void OpenAutoIDValuesFile();

    // For every source on a serial port, in list order: its type name,
    // ";", its port's Location and ";". The next start opens them again.
    std::wstring GetConnectedInterfacesText() const;

    // When set, connecting a source asks for an automatic set-up of the live
    // interfaces. The sensor catalogue clears it when it holds no sensor.
    bool GetAutoSetupAfterConnect() const { return mAutoSetupAfterConnect; }
    void SetAutoSetupAfterConnect(bool on) { mAutoSetupAfterConnect = on; }

    // --- Start-up marks ---
    // Whether the sensor set-up has settled since a document was opened:
    // cleared by 147, set again by 303 once the settle timer has run five
    // seconds past the last document or plug-in. The second query is the
    // same mark (a new document restarts the same timer).
    virtual bool IsSetupSettled() const { return mSetupSettled; }
    virtual bool IsNewDocumentSetupSettled() const { return mSetupSettled; }
    // Forgets the interfaces the user removed and the sensors remembered
    // for the automatic set-up (the document was cleared).
    void ClearRememberedInterfaces();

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
    // The run of the record has a time column: modes 0 and 5; selected
    // events with their time flag; digital events unless drop counters run
    // without a photogate.
    bool IsTimeColumnNeeded() const;
    // The setting ZUZI_ENABLE_LIVEREADOUTS reads exactly "ON".
    virtual bool AreLiveReadoutsEnabled() const;
    // A copy of the live collection settings.
    GCollectionRecord GetCollectionRecordCopy() const;
    // The record is a fresh default one, not yet adapted to the sensors.
    bool IsDefaultCollectionRecord() const { return mDefaultRecord; }
    // Messages 366 and 367, which the document sends around a read.
    void SetReadingDocument(bool reading) { mReadingDocument = reading; }
    bool IsReadingDocument() const { return mReadingDocument; }
    // A started collection waits for its trigger (the trigger-armed flag);
    // the page then sends its trigger keys here (272).
    virtual bool IsWaitingForKeyTrigger() const { return mTriggerArmed.load(); }
    // Some online source with sensors takes the record's sample interval as fast.
    virtual bool IsFastCollectionWithSensors() const;
    // The length, in the record's time unit (three significant figures), to
    // which a running time-based collection would be extended: half as long
    // again, or as long as a source sampling this fast can hold points.
    virtual double ComputeExtendedDuration() const;

    // --- The latest run ---
    // The first data set of the data world flagged as the latest run; null
    // when none is. The data world must exist.
    virtual GDataSet* GetLatestDataSetPtr() const;
    // The latest run, made (named by ZUZI_LATEST, this controller hearing its
    // changes) when there is none; never null.
    virtual GDataSet* FindOrCreateLatestDataSet();
    // The run pattern (ZUZI_RUN) with the number after the highest one that
    // a data set's name carries there, 1 when none does; written to name and
    // returned.
    std::wstring GetNextRunName(std::wstring& name) const;
    // The time column of the latest run (which must exist) gets the decimal
    // places its sample interval or units need, or more when a sensor asks.
    void SetNumPlacesForTime();
    // The places SetNumPlacesForTime gives the time column.
    int GetNumPlacesForTime(GColumn& time);
    // A run about to start: a latest time column of fixed places fewer than
    // its interval needs gets those (however the interval was set: the
    // dialog, another program, a device's own limit), so that no two rows'
    // times read alike.
    void EnsureTimePlacesShowTheInterval();

    // --- Primary columns and column names ---
    // Makes the latest run's primary columns (time, row, events with entry,
    // wavelength) fit the collection mode: takes back those it can, creates
    // the missing ones, deletes the rest, and tells the pages. keepNames
    // keeps the names of the columns taken back unless one is created.
    virtual void HandlePrimaryColumns(bool tidyPages, bool keepNames);
    // Numbers the latest run's columns named after the base (the base name,
    // a space and 1, 2 ...) in the order of their sensors.
    virtual void AdjustColumnNames(const std::wstring& baseName, const std::wstring& baseShortName);
    // The position of the column's sensor in the sensor list (a calculated
    // column counts as the sensor of its first sensor input); 4096 for none.
    int GetSensorIndex(int columnID) const;
    // Events-with-entry column n (0 to 2): the header of the column last
    // handled in that place, else the collection record's.
    SColumnHeader GetEWEColumnHeader(int n) const;
    // In digital-events mode the drop counter's column becomes the X column
    // of the graphs that use it, else of the empty graphs, else of the first
    // automatically made graph (emptied), else of a new graph (its page
    // added to the list); a graph without traces plots the first other
    // input sensor's column against it.
    virtual void SetupGraphsForDropCounter(std::vector<int>& redrawIDs);
    // The latest run's columns in the order: those of no sensor and not the
    // user's, the sensors' (display order), the user's; 604 tells the tables.
    // The latest run must exist.
    virtual void ReorderColumnsInTables();
    // Its time column (match tag "Time") and the primary column of every
    // input sensor of the source (0: every source), or of those that can be
    // set up remotely; empty without a latest run.
    void GetInputColumnPtrs(std::vector<GColumn*>& columns, int sourceID, bool remoteOnly) const;

    // A repetition started: its first points replace the latest run's
    // contents. Cleared whenever the latest run is emptied. Handlers read it.
    bool GetRepeatFlag() const { return mRepeatFlag.load(); }
    void SetRepeatFlag(bool on) { mRepeatFlag.store(on); }

    // --- Sensors on channels and their columns ---
    // Puts the named sensor on the channel of the source: refuses it (false)
    // while collecting, for an empty name, when the interface does not
    // support it (warned once per channel) or when the source reports a
    // conflict; otherwise replaces whatever sat there (or keeps the same
    // sensor), gives it its calibration and columns, adjusts the collection
    // settings and answers true. With takeOverColumns a replacing sensor
    // takes the old one's columns. The document's modified flag is left as
    // it was.
    bool ConnectSensorToChannel(int sourceID, int channelIndex, const std::wstring& idName, int autoIDValue,
                                bool takeOverColumns);
    bool ConnectSensorToChannel(const SConnectSensorRequest& request, bool takeOverColumns);
    // Gives the sensor its input column and one calculated column per entry
    // of its current calibration in the latest run: each taken back from
    // the sensor's own columns, else from an orphaned column of a sensor of
    // the kind, else made new; the columns of the sensor's previous set-up
    // not taken back are deleted. sameKind lets the displays be laid out
    // for the columns; with takeOverColumns an input column taken back is
    // kept as it is (nothing else changes); primaryColumns brings the
    // primary columns up to date first. A sensor whose catalogue entry has
    // no calibration gets nothing.
    virtual void AddColumnsForSensor(ZIVASensor* sensor, bool sameKind, bool takeOverColumns, bool primaryColumns);
    // The sensor catalogue's equation of a calculated column with its
    // placeholders filled: the input, time and earlier calculated columns
    // by their quoted names and, on a digital channel, the distance by a new
    // user-parameter constant of the document (0.05 in the units given).
    // With every user-parameter name taken, the distance placeholder stays.
    std::wstring FillInCalcColumnEquation(const std::wstring& equationTemplate, const std::wstring& inputColumnName,
                                          const std::wstring& constantUnits, const std::wstring& timeColumnName,
                                          const std::vector<std::wstring>& calcColumnNames, int sourceID,
                                          int channel);
    // With the document's automatic set-up on, the current page's graphs of
    // the latest run's time column show the collection's length from 0 (a
    // tenth of it for a strip chart; from a thousandth of the end on a log
    // axis), their defaults too.
    virtual void SetTimeAxisForGraphs();
    // The graphs that already plot the sensor column take its Y range
    // (compareUnits: only those whose first column has other units); only
    // in a settled document whose automatic set-up is off, for sameKind.
    virtual void AdaptGraphRangesForColumn(int columnID, double yMin, double yMax, bool sameKind,
                                           const std::wstring* compareUnits);
    // Graphs, tables and meters for the sensor's columns just set up: with
    // sameKind off only empty graphs and unbound digital meters take the
    // first plotted column; otherwise a table, a suitable or new graph per
    // plotted column on every page that showed it, the catalogue's meters,
    // and columns of other units taken off their axes again. Nothing in
    // manual configuration.
    virtual void LayOutSensorDisplays(ZIVASensor* sensor, const SSensorColumnLists& lists, bool sameKind,
                                      bool newInputColumn, const std::wstring& prettyUnits);
    // The column gets a meter of the type (76 digital, 78 gauge, 77
    // thermometer, at most two): an empty one, else a new one on the current
    // page (its ID added to the pages); nothing when one shows it already.
    virtual void AutoAddMeters(int columnID, int meterType, std::vector<int>& pageIDs);
    // Every thermometer not linked to a graph that plots its column is linked
    // to one that does, of its own page first.
    virtual void VerifyYLinks();
    // Automatically made graphs of a page, one of them made for a sensor,
    // are merged pairwise where the smaller one's columns all have units of
    // the larger's. True when some pair was considered; the objects whose
    // links changed are added to the list.
    virtual bool MergeGraphs(std::vector<int>& changedIDs);
    virtual bool MergeGraphPair(GUIGraphCartesian* larger, GUIGraphCartesian* smaller,
                                const std::vector<int>& largerY, const std::vector<int>& smallerY,
                                std::vector<int>& changedIDs);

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
    // Those with a port whose family can be set up from here.
    virtual void GetRemoteSetupSourceIDs(std::vector<int>& ids, int typeFilter) const;
    // The ID at the position of the full list; 0 (traced) past its end, so
    // that a caller asking for a source that is not there gets none.
    virtual int GetSourceIDByIndex(unsigned index) const;
    // The first source with the port's type and Location (exact text); 0 when none.
    virtual int FindSourceIDByPortRef(const GPortRef& portRef) const;
    // Some source with a port shows this display name (exact text); a port
    // without a display name never matches.
    virtual bool IsPortInUse(const std::wstring& displayName) const;
    // Some device source has a port.
    virtual bool HasOnlineSource() const;
    // One description per source of the type code (every one for 0), offline
    // ones included, in child order.
    virtual void GetSourceDescriptions(std::vector<std::wstring>& descriptions, int typeFilter) const;
    // The two shutdown steps of every source that is not updating its firmware.
    virtual void BeginShutdownAllSources();
    virtual void FinishShutdownAllSources();
    // Destroys the online sources marked temporary, from one snapshot of the list.
    virtual void DestroyTemporarySources();
    // A new device source of the type without a port, with its default
    // sensor; its ID, 0 when none was made.
    virtual int AddOfflineSource(int typeCode);
    // A new device source of the type without a port, the document marked
    // modified, a built-in sensor put on channel 1, a lone spectrometer
    // switching to full spectrum, 337 to the brain; its ID, 0 when none was
    // made.
    virtual int CreateOfflineSource(int typeCode);
    // A new device source of the type on the port (none: offline), made by
    // the source server, connected when it has a port, named (the port's
    // display name for a serial port, else the lowest free number among
    // sources of its type and port type, "Offline n" without a port) and
    // announced with 543; the server's children are then kept ordered by
    // type, and device sources of one type by name. Its ID, 0 when a source
    // already holds the port's Location or none was made.
    virtual int CreateDUDSource(int typeCode, GPortRef portRef);
    // Sources renumbered while a document was read: {old ID, new ID}, in
    // the order read; applied to the sensors after the read.
    void AddSourceIDChange(int oldID, int newID) { mSourceIDChanges.emplace_back(oldID, newID); }
    const std::vector<std::pair<int, int>>& GetSourceIDChanges() const { return mSourceIDChanges; }
    // Sets the collection up for the connected sensors: full spectrum for a
    // lone full-spectrum spectrometer, the chromatograph's mode and scale
    // for chromatographs alone; otherwise spectrometers leave full spectrum
    // and the input sensors' catalogue defaults give length and interval
    // (for several sensors only on a default record; never in manual
    // configuration). The record no longer counts as the default one.
    virtual void SetUpCollectionUsingSensorDefaults();
    // The interface window's update after a sensor was dragged onto a
    // channel of the source as the only input sensor: the defaults, the
    // primary columns, the source's handler, the length notice (360), the
    // live readouts and the undo lists cleared. The latest run must exist.
    virtual void UpdateForSingleSensor(int sourceID);
    // Opens the source's device when it is not open and tests the
    // connection: 0 when it answered (its device ID kept as the serial
    // number, 544 sent), -1 when it could not be opened or failed the test
    // (the device is closed again).
    virtual int ConnectDUDSource(int sourceID);
    // The user cancelled the last connection's wait for its device.
    bool WasConnectionCancelled() const { return mConnectionCancelled; }
    // Detaches the source from its device (its transport is deleted and its
    // port reference reset) but keeps the source and its sensors; 545 sent.
    // An unknown source is traced. Always 0.
    virtual int DisconnectDUDSource(int sourceID);
    // Stores the flag in every Tarvik source.
    virtual void SetEnhancedTimingForAllTarviks(bool on);
    // Every device source keeps its power mode for a collection, or is
    // powered all the time again after it.
    virtual void SavePowerMode();
    virtual void PowerAlwaysOn();
    // A source was made on the Location again: it is no longer one the user
    // removed. True when it was in the list.
    virtual bool ForgetRemovedInterface(const std::wstring& location);
    // Stops the source's live readouts and collection (and the drop-counter
    // calibration when it is that source's); with 0, every live readout, the
    // collection and the drop-counter calibration.
    virtual void StopDUDActivity(int sourceID);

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
    // The look-ups walk the controller's sensor list (every child must be a
    // sensor) and answer in display order: by source ID, then by the order
    // the sensor's source gives it (its channel index unless the family has
    // its own). Nothing found gives null, 0 or an empty list.

    // A sensor-map type code for the look-up by type, which would otherwise
    // read like the look-up by category.
    enum class SensorType : int
    {
    };
    // Appends the sensor at the end of the sensor list (the sensor must be given).
    virtual void InsertSensor(ZIVASensor* sensor);
    // The first sensor in list order on the channel of the source.
    virtual ZIVASensor* GetSensorForChannelIndex(int sourceID, int channelIndex) const;
    // The primary column of the first sensor on the channel of the source.
    virtual int GetColumnIDForChannel(int sourceID, int channelIndex) const;
    // The first sensor whose primary column is the column.
    virtual ZIVASensor* GetSensorForColumnID(int columnID) const;
    // That sensor's source.
    virtual int GetSourceIDForColumnID(int columnID) const;
    // The last sensor that lists the column among any of its columns.
    virtual ZIVASensor* GetSensorOwningColumn(int columnID) const;
    // The sensors whose ID name is the name (any when it is empty) on the
    // source (any for 0).
    virtual void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& idName,
                                    int sourceID) const;
    // The sensors of the category on the source (any for 0). An input is a
    // sensor that is not a digital output. 0 every sensor, 1 inputs, 2
    // analog inputs, 3 analog inputs and digital "MD" sensors, 4 analog
    // inputs, motion detectors, rotary and digital-count sensors, 5 digital
    // inputs, 6 digital inputs but "MD", 7 digital inputs that are neither
    // motion detectors nor rotary nor digital-count (photogates), 8 inputs
    // that can be set up remotely, 9 inputs shown live, 10 time-based
    // capable, 11 zero supported, 12 with a unit conversion; any other
    // category selects none.
    void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, int category, int sourceID) const;
    // The sensors of the sensor-map type code on the source (any for 0).
    void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, SensorType typeCode, int sourceID) const;
    // The sensors of the family (any when it is empty) on the source (any for 0).
    void GetSensorFamilyPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& family,
                                  int sourceID) const;
    // Puts the list into display order. A sensor whose source is gone is
    // never moved by a comparison, so it keeps its place.
    void SortSensorPtrs(std::vector<ZIVASensor*>* sensors) const;
    // The input sensors of the source, or of every source for 0.
    virtual int GetNumSensors(int sourceID) const;
    // The middle of each display range of the sensors of the category.
    void GetSensorRangeMidpoints(std::vector<double>& midpoints, int category, int sourceID) const;
    // The display names, with source and channel prepended as the settings ask.
    void GetSensorNameVector(std::vector<std::wstring>& names, int category, int sourceID) const;
    void GetSensorNames(std::vector<std::wstring>& names, const std::vector<ZIVASensor*>& sensors) const;
    // Every sensor the calibrate and zero commands offer: none of a source
    // that refuses single calibrations, one of a source calibrated as a unit.
    void GetCalibratableSensorPtrs(std::vector<ZIVASensor*>& sensors) const;
    // The display range of the column's sensor; without one 0 to 100, or for
    // the latest run's time column the planned collection (its samples in an
    // event mode, its length in seconds when time based).
    void GetDisplayRangeForColumn(int columnID, double* minimum, double* maximum) const;
    // The sensor on the channel shows live readouts into a column of the
    // latest run that depends on its primary column and shows them too.
    bool IsSensorColumnShownLive(int sourceID, int channelIndex) const;
    // Some device source with sensors takes the record's sample interval as fast.
    virtual bool IsAnySourceFastWithSensors() const;
    // The sensors of the temperature families (temperature, thermocouple,
    // internal temperature) on the source (any for 0).
    virtual void GetTemperatureSensors(std::vector<ZIVASensor*>& sensors, int sourceID) const;
    // What the thermometer-units toggle switches to: 2 Celsius (from mixed,
    // Fahrenheit or Kelvin columns), 3 Fahrenheit (from Celsius), 0 nothing
    // (no temperature column).
    virtual int GetNextTemperatureSetting() const;
    // The units of the data world's temperature columns (a column whose
    // units are the Celsius, Fahrenheit or Kelvin text): 0 none, 1 they
    // differ, 2 Celsius, 3 Fahrenheit, 4 Kelvin.
    virtual int GetCurrentTemperatureSetting() const;

    // --- Menu queries ---
    // The latest run exists and holds data, and, unless ignoreCollecting,
    // no collection runs.
    virtual bool LatestDataSetHasData(bool ignoreCollecting) const;
    // Some device source with a device has an input sensor and no replay
    // runs; whether a collection runs does not matter.
    virtual bool IsDoCollectOK() const;
    // Some device source is updating its firmware.
    virtual bool IsAnySourceUpdatingFirmware() const;
    // Every online source is not updating and has at least the firmware
    // version its family requires.
    virtual bool AllSourcesHaveRequiredFirmware() const;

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

    // --- Sensor counts ---
    int CountSensorsWithIDName(const std::wstring& idName, int sourceID) const;
    int CountSensorsOfCategory(int category, int sourceID) const;
    // Deletes every child that is a sensor, once their sources' live
    // readouts, which read them on workers, have stopped.
    virtual void DeleteAllSensors();
    // Stops the source's live readouts when they run: a change of its
    // sensors comes first. The controller starts them again when it wants.
    void StopLiveReadoutsOfSource(int sourceID);

    // --- Trigger state, shared with the collect handlers' worker threads ---
    // The millisecond tick of the run's first trigger report.
    std::uint32_t GetTriggerTick() const { return mTriggerTick.load(); }
    void SetTriggerTick(std::uint32_t tick) { mTriggerTick.store(tick); }
    // The run still waits for its first trigger report.
    bool IsTriggerPending() const { return mTriggerPending.load(); }
    void SetTriggerPending(bool pending) { mTriggerPending.store(pending); }
    // Clears the pending flag and answers whether it was set: of threads
    // reporting at once, exactly one sees true.
    bool TakeTriggerPending() { return mTriggerPending.exchange(false); }
    // The run waits for its trigger (the record's triggering flag at start).
    bool IsTriggerArmed() const { return mTriggerArmed.load(); }
    void SetTriggerArmed(bool armed) { mTriggerArmed.store(armed); }
    // A triggered run's first data is still to be noted (set at its start).
    // The same flag as the trigger-pending one: the first data a handler
    // passes on is the run's trigger report.
    bool IsFirstDataPending() const { return mTriggerPending.load(); }
    void SetFirstDataPending(bool pending) { mTriggerPending.store(pending); }
    // A collect handler's worker reports its first data: the first report of
    // the run takes the pending flag, keeps the tick and posts 170 to the
    // application brain with a copy of it; later reports do nothing. Nothing
    // else of the controller runs on the worker.
    virtual void TriggerOccurred();
    // The record's sample interval times its pre-trigger points while
    // triggering is on, else 0 (seconds).
    double GetPreTriggerDuration() const;
    // The live-readout workers check the sensors' identities while this is on.
    bool IsAutoIDEnabled() const { return mAutoIDEnabled.load(); }
    void SetAutoIDEnabled(bool on) { mAutoIDEnabled.store(on); }
    // The end of the running collection, in seconds (its start sets it).
    double GetEndTime() const { return mEndTime; }
    void SetEndTime(double seconds) { mEndTime = seconds; }
    // 2 while a started run stores itself within the record's store-latest
    // maximum, else 0.
    int GetStoreLatestState() const { return mStoreLatestState; }
    // The spectrometer's full-spectrum transfer counts it down and resets it.
    void SetStoreLatestState(int state) { mStoreLatestState = state; }
    // Value keeping: entries average every reading since averaging began;
    // the keep-value state is 1 while a kept value is being averaged.
    bool IsKeepValueAveraging() const { return mKeepValueAveraging; }
    void SetKeepValueAveraging(bool on) { mKeepValueAveraging = on; }
    int GetKeepValueState() const { return mKeepValueState; }
    void SetKeepValueState(int state) { mKeepValueState = state; }
    // The sources of a start get their synchronised start at the highest
    // thread priority, then, at the old priority, its clean-up.
    virtual void SynchronizedStartSources(std::vector<ZIVASource*>& sources);
    // Seconds waited for the trigger.
    double GetTriggerWaitTime() const { return mTriggerWaitTime.load(); }
    void SetTriggerWaitTime(double seconds) { mTriggerWaitTime.store(seconds); }

    // --- Flags of the acquisition steps ---
    bool AreLiveReadoutsWanted() const { return mLiveReadoutsWanted; }
    bool AreDeviceNotificationsAccepted() const { return mDeviceNotificationsAccepted; }
    void SetDeviceNotificationsAccepted(bool accepted) { mDeviceNotificationsAccepted = accepted; }
    // Set by the sensor-conflict dialog for as long as it runs.
    bool IsConflictDialogRunning() const { return mConflictDialogRunning; }
    void SetConflictDialogRunning(bool running) { mConflictDialogRunning = running; }
    int GetAutoSetupCount() const { return mAutoSetupCount; }
    bool HasSensorChanged() const { return mSensorChanged; }
    // Set when a sensor was connected to a channel while the latest run
    // held data: the next start asks about that data.
    void SetSensorChanged(bool on) { mSensorChanged = on; }
    const GCollectionRecord& GetSavedCollectionRecord() const { return mSavedCollectionRecord; }

    // --- Operations of the other acquisition steps, which messages reach ---
    // Connects the devices present (start-up, 147, 148): the serial
    // interfaces of the connected-interfaces preference, then the USB
    // devices; sources whose device never told its firmware version go.
    virtual void InitAndConnect();
    // The source type of a device's port, 0 when unknown.
    virtual int DetermineSourceTypeFromPortRef(const GPortRef& portRef);
    // Stops the source's activity, disconnects it, switches a trigger on
    // it off (unless fast start is on), removes its sensors from their
    // channels and deletes it; 542 sent and 300 posted. With
    // updateSensorSetup the set-up change is announced once.
    virtual void DestroyDUDSource(int sourceID, bool updateSensorSetup);
    // The sensor (which must exist) leaves the channel. Its columns in the
    // latest run become user-deletable; those without data are deleted when
    // the document's automatic set-up is on (unless keepEmptyColumns), the
    // others stay as orphans remembering the sensor. Nothing of the columns
    // changes while a document is read, unless force. A trigger on it is
    // switched off, the control unit driving its line of its interface is
    // deleted, and the zero button goes with the last sensor that wanted it.
    // When no column stayed as an orphan, the latest run is tidied (see
    // TidyLatestAfterRemoval). The document's modified flag is kept.
    virtual void RemoveSensorFromChannel(int sourceID, int channelIndex, bool force, bool keepEmptyColumns);
    // Every sensor of the source (every source for 0) leaves its channel.
    virtual void RemoveAllSensorsOfSource(int sourceID);
    // Deletes the first sensor on the channel of the source and tells the
    // source (which must exist); nothing without a sensor there.
    virtual void DeleteSensorInChannel(int sourceID, int channelIndex);
    // The user removes interfaces: each is remembered as removed and
    // destroyed, then the preferences are written. Nothing while collecting.
    virtual void RemoveInterfaces(const std::vector<int>& sourceIDs);
    virtual void RemoveInterface(int sourceID);
    // Every interface, as RemoveInterfaces.
    virtual void RemoveAllInterfaces();
    // The interface's port is not to be set up again by itself: its
    // Location is kept once, and the sensors remembered on it are
    // forgotten. An offline source has no port to keep.
    virtual void RememberRemovedInterface(int sourceID);
    const std::vector<std::wstring>& GetRemovedInterfaces() const { return mRemovedInterfaces; }
    // The source and channel of the first time-based capable sensor marked
    // as the trigger; {0, -1} when none is.
    virtual void GetTriggerSourceAndChannel(std::pair<int, int>& sourceAndChannel) const;
    virtual void DestroyAllDUDSources();
    // Sets up every live interface from the sensors found: identifies them,
    // matches them with the sensors carried, lets the user settle conflicts,
    // then moves, connects and removes sensors and interfaces (or, declined,
    // drops the connected interfaces without sensors). Handlers and primary
    // columns are rebuilt whatever happened.
    virtual void AutoSetupAllLiveInterfaces(bool clearRemembered);
    // Decides, for the automatic set-up, whether the match list is applied
    // (true) or the document's set-up kept (false): agreement passes, a
    // document set up before settles silently, otherwise the user is asked
    // (a question when nothing of the document's set-up was found or the
    // document has no sensors, else the sensor-conflict dialog, which may
    // rewrite the list). A new experiment takes the detected sensors.
    virtual bool ReconcileSensorConflicts(std::vector<SSourceAutoIDValues>* autoIDs,
                                          std::vector<SSensorMatch>* matches);
    // Settles every record without asking: an undetected set-up sensor whose
    // place a detected sensor of its name or family would take is merged
    // with it, one its interface cannot identify stays where it is; then
    // every placed record counts as matched.
    virtual void ResolveAllConflicts(std::vector<SSensorMatch>* matches);
    // With exactly one GPS receiver, the last graph showing a latitude or
    // longitude (else the first graph) plots latitude against longitude from
    // the sensors' calibrated ranges, rescaling to the first data.
    virtual void SetupGPSGraph();
    // The sources that take part in the next collection: the trigger source
    // alone when triggering on it needs its fast period, else every open
    // source with an input sensor; each needs a handler whose configuration
    // check passes. The reasons of those refused are appended to the text,
    // one per line, when it is given.
    virtual void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring* errorText);
    // The checks (each refusal one box), the question about the previous
    // run and the preparation of the sources; true when the sources were
    // prepared and started together.
    virtual bool PrepareToStartCollection();
    // 0 started; -1 refused (the attempt is then stopped). Without checkSetup
    // the chosen sources are started as they are.
    virtual int StartCollection(bool checkSetup);
    // Ends the collection for every reason and returns to the live readouts
    // (300 posted); while idle it only switches the heat pulses off.
    virtual void StopCollection();
    // True when the collection may be stopped: asked only in mini GC mode.
    virtual bool ConfirmMiniGCStop();
    // After a kept value: true to go on collecting, false to stop.
    virtual bool AskPauseAfterCollect();
    // Message 272: true when a trigger key press was taken.
    virtual bool AcceptKeyboardTrigger();
    // The 30 ms tick: the run's sources move their points; a finished run
    // repeats or ends.
    virtual void DoCollectionUIUpdate();
    // The collection-settings dialog, applied to the record; true only when
    // it was cancelled in mini GC mode. Refused (false, nothing changed)
    // while collecting: it re-creates the sources' handlers.
    virtual bool UserSetUpCollection();
    // The settings-and-ready loop of the mini gas chromatograph; true once
    // a chromatograph was told to run.
    virtual bool SetUpAndStartMiniGC();
    // Whether starting asks what to do with the latest run's data.
    virtual bool ShouldAskToStoreLatestRun();
    // 107 to the application brain when the start may take a while to show data.
    void NotifyCollectionStarting();
    // What a started collection with no data yet shows; written to text.
    std::wstring GetWaitingForDataText(std::wstring& text) const;
    // The trigger record follows the trigger sensor (or the value gets a
    // sensible level); triggering without a trigger sensor is switched off.
    void ValidateTriggerSourceAndChannel();
    // Only the time-based capable sensor on the channel of the source is
    // the trigger.
    void SetTriggerSourceAndChannel(const std::pair<int, int>& sourceAndChannel);
    // Stops the keep-value averaging timer and drops its progress.
    virtual void StopKeepValueAveraging();
    // The IDs of the sources the running collection started, in order.
    const std::vector<int>& GetRunSourceIDs() const { return mRunSourceIDs; }
    // Message 321: the length becomes the extended one, the running
    // collection's end moves with it, and 360 tells the graphs.
    virtual void ExtendCollection();
    // Wanted: started now unless collecting. Not wanted: stopped, 280 and 186 sent.
    virtual void WantLiveReadouts();
    virtual void DontWantLiveReadouts();
    // Some source with a port, not collecting, with a handler, runs its live readouts.
    virtual bool AreLiveReadoutsRunning() const;
    // Starts every online source's live readouts and the 500 ms tick, when
    // they are wanted and allowed.
    virtual void StartLiveReadouts();
    // Stops the display timers and every source's live readouts.
    virtual void StopAllLiveReadouts();
    // The 500 ms tick and the battery tick.
    virtual void DoLiveReadoutUIUpdate();
    virtual void CheckBatteryStatus();
    // Set while the user resolves sensor conflicts, and while remotely
    // logged data is being read: no live readout starts meanwhile.
    bool IsReconciling() const { return mReconciling; }
    void SetReconciling(bool on) { mReconciling = on; }
    bool IsRemoteDataProtected() const { return mRemoteDataProtected; }
    void SetRemoteDataProtected(bool on) { mRemoteDataProtected = on; }
    // Empties the collected columns of the latest run (a user's columns keep
    // their cells) and clears the repeat flag; with notify 615 follows.
    virtual void ClearLatestDataSet(bool notify);
    // Keeps the latest run as a stored run (the next run name, or the name
    // the user gave the latest run), empties the latest run and tells how
    // the column IDs map; the stored run's ID, 0 when there was no data.
    virtual int StoreLatestRun(bool evenWhileCollecting);
    // Sets the source up for remote logging, then disconnects it once the
    // user has unplugged it (or at once when it need not be).
    virtual void DoRemoteSetupOfSource(int sourceID);
    // The Keep command of the event modes: keeps a row at once, or starts a
    // countdown of whole seconds when the record asks for averaging.
    virtual void KeepValueCommand();
    // The countdown's 1000 ms tick: the row is kept when it runs out.
    virtual void KeepValueTick();
    // Stores one row of the event modes: the entries or the event number,
    // and every input sensor's latest value.
    virtual void KeepValue();
    // Remotely logged data (286): the retrieved runs become data sets of
    // the open document, or are imported from the documents the devices
    // delivered; the list is emptied.
    virtual void UseTemporaryRemoteData();
    // 287: the user opens a saved document, then the runs go into it.
    virtual void UseTemporaryRemoteDataInSavedFile();
    // 288: the document a device delivered (a file of the program's own
    // temporary folder) replaces the open one as a new document, and is
    // deleted; the list is emptied.
    virtual void OpenRemoteDocAndDiscardTemporaryRemoteData(GFileRef* file);
    // Firmware updates of the source (0: every device source); with
    // requiredOnly only below the version the program needs. False when
    // updates were started, or nothing was listed while some source still
    // updates.
    virtual bool UpdateFirmware(int sourceID, bool requiredOnly);
    // The firmware status timer's tick (313): the window gets the changed
    // entries; once no source updates any more the timer, the entries and
    // the held-back queue end.
    virtual void CheckFirmwareUpdates();
    // Sensor calibration, drop counter, spectrometer and zeroing.
    virtual void UserCalibrateSensor(int sourceID, int channel, bool infoOnly, int page);
    virtual void DoDropCounterCalibration(int sourceID, int channel);
    // The drop-counter dialog's short counting collection: Start switches
    // the record to digital events and starts the source; each count reports
    // the drops since the previous one; Stop puts the mode back (nothing
    // when no count runs).
    virtual void StartDropCounterCalibration(int sourceID, int channel);
    virtual int GetDropCounterNumDrops();
    virtual void StopDropCounterCalibration();
    // Between the start and the stop of a drop-counter calibration.
    virtual bool IsDropCounterCalibrationRunning() const { return mDropCounterRunning; }
    virtual void DoSpectrometerCalibration(int sourceID);
    // Zeroes the sensors, each source once with its channels in the order given.
    virtual void ZeroSensors(const std::vector<ZIVASensor*>& sensors);
    // The Zero Sensors command: the connected sensors that can be zeroed,
    // chosen in a dialog when there are several.
    virtual void UserZeroSensors();
    // The wavelength selection of every spectrometer.
    virtual void OnToolbarSpectrometer();
    // Switches every temperature sensor and temperature column between
    // Celsius and Fahrenheit.
    virtual void ChangeThermometerUnits();
    // The document's math constants changed: a trigger that follows a
    // constant takes its value once every source's shared data is locked,
    // else tries again later.
    virtual void MathConstantsChanged();
    // The renumbered sources of an opened document reach its sensors: the
    // change list is applied as one mapping, then emptied.
    virtual void HandleSensorSourceIDChanges();
    // Sensors of older documents: without any source they get one offline
    // Tarvik source with the document's analog-output settings; one without
    // columns takes the latest run's columns whose match tag holds its
    // channel spec ID (their tags become their names).
    virtual void ReconcileOldSensors();
    // Every sensor keeps its calibration in the document (before a save).
    virtual void KeepAllCalibrationsInDocument();
    // The sensor set-up changed: every source not updating its firmware
    // hears of it (its auto-ID copy emptied first when asked), the document
    // counts as made here, triggering stays on (without fast start) only
    // while a time-based capable sensor is the trigger, the undo lists are
    // cleared, and the main window, the brain and the data browser are told
    // (186, 337, 174).
    virtual void SensorSetupHasChanged(bool clearAutoIDCopies);
    // The running collection fills the column: every column while there is
    // no latest run, else a column of the latest run not made by the user,
    // or one calculated from the latest run's columns. Never outside a
    // collection.
    virtual bool IsColumnFilledByCollection(int columnID) const;

protected:
    // The sensor list in list order; a child that is not a sensor is an
    // internal error.
    std::vector<ZIVASensor*> GetSensorList() const;
    // The sensors the look-up by name gives that pass the test, in display order.
    void SelectSensors(std::vector<ZIVASensor*>& sensors, int sourceID,
                       const std::function<bool(const ZIVASensor&)>& test) const;
    bool IsSensorInCategory(const ZIVASensor& sensor, int category) const;
    // Some of the sources takes the record's sample interval as fast and has a sensor.
    bool AnySourceFastWithSensors(const std::vector<int>& sourceIDs) const;
    // The waits of a device plug-in; tests replace them so that they take no time.
    virtual void WaitMilliseconds(unsigned milliseconds);
    // Message 516: the page's default text names the interfaces online.
    void ShowDefaultText();
    // Messages 316, 317 and 319.
    void HandleDevicePlugged(const GPortRef* portRef);
    void HandleDeviceUnplugged(int message, const GPortRef* portRef);
    // The first device source on the port (same port type and Location).
    ZIVASource* FindSourceOnPort(const GPortRef& portRef) const;
    // Makes the source of a plugged-in device, retrying a device that did
    // not tell its firmware version.
    void CreateSourceForPluggedDevice(const GPortRef& portRef);
    // Connecting: the warning about a sensor the interface does not support
    // (once per channel; with a user, again while the sensor stays plugged
    // in), the range-switch question (true when the sensor's setting is to
    // be used; autoIDValue then holds the value read again), and the work
    // once the sensor is accepted.
    void WarnUnsupportedSensor(ZIVASource& source, int channelIndex, const std::wstring& idName);
    bool ResolveRangeConflict(ZIVASource& source, int channelIndex, const SSensorRecord& record,
                              ZIVASensor& oldSensor, int oldAutoID, int& autoIDValue);
    void PlaceSensorOnChannel(ZIVASource& source, int channelIndex, const std::wstring& idName, int autoIDValue,
                              bool takeOverColumns, bool recordFound, const SSensorRecord& record);
    // After a removal that left no orphan: a full-spectrum set-up without
    // its sensor falls back to time based, a latest run of primary columns
    // only loses them, the pages drop their empty automatic objects (440),
    // and an emptied latest run is deleted, a default data set made when no
    // deletable one is left (85, 516).
    void TidyLatestAfterRemoval(GDataSet* latest);
    // The part of AddColumnsForSensor after the catalogue check.
    void SetUpSensorColumns(ZIVASensor& sensor, bool sameKind, bool takeOverColumns, bool primaryColumns);

    // The members, in the order of their roles: trigger state, value keeping, the display
    // and battery timers, warnings, firmware updates, set-up flags, the
    // collection, documents and the sensors' memory.
    std::atomic<std::uint32_t> mTriggerTick{0};
    bool mKeepValueAveraging = false;
    GQZTTimer mKeepValueTimer;
    int mKeepValueCountdown = 0;
    std::unique_ptr<GProgressMonitor> mKeepValueProgress;
    GQZTTimer mLiveReadoutTimer;
    GQZTTimer mCollectionTimer;
    GQZTTimer mBatteryTimer;
    int mUnsupportedWarningSourceID = 0;
    int mUnsupportedWarningChannel = -1;
    std::unique_ptr<GQZTTimer> mFirmwareStatusTimer;
    void* mFirmwareUpdateWindow = nullptr;
    bool mLiveReadoutsWanted = true;
    int mAutoSetupCount = 0;
    bool mAutoSetupAfterConnect = true;
    bool mCheckRemoteData = true;
    bool mNotifySetupChange = true;
    std::vector<std::wstring> mRemovedInterfaces;
    bool mCollecting = false;
    std::vector<SAutoIDFileEntry> mAutoIDValues;
    std::unique_ptr<GCollectionRecord> mCollectionRecord;
    bool mDefaultRecord = true;
    bool mReadingDocument = false;
    int mDropCounterRestoreMode = -1;
    int mDropCounterChannel = -1;
    int mDropCounterSourceID = 0;
    bool mDropCounterRunning = false;
    // Filled by 571, given back by 572.
    std::vector<std::vector<int>> mSavedSensorColumnLists;
    std::vector<std::pair<int, int>> mSourceIDChanges;
    // Written by the collect handlers' worker threads too.
    std::atomic<bool> mTriggerArmed{false};
    std::atomic<double> mTriggerWaitTime{0.0};
    std::atomic<bool> mTriggerPending{false};
    std::atomic<bool> mAutoIDEnabled{true};
    std::atomic<bool> mRepeatFlag{false};
    double mEndTime = 0.0;
    int mKeepValueState = 0;
    bool mLatestDataCollected = false;
    int mEWEColumnIDs[3] = {0, 0, 0};
    bool mDeviceNotificationsAccepted = false;
    SAnalogOutSettings mDefaultAnalogOut;
    bool mCollectionInterrupted = false;
    std::vector<int> mCreatedGraphIDs;
    bool mSensorChanged = false;
    bool mConflictDialogRunning = false;
    bool mReconciling = false;
    bool mRemoteDataProtected = false;
    bool mSetupSettled = true;
    std::unique_ptr<GQZTTimer> mSettleTimer;
    std::unique_ptr<GQZTTimer> mAutoIDFileTimer;
    int mStoreLatestState = 0;
    // The sources the running collection started: the tick drains and the
    // stop stops these, whatever their configuration checks say meanwhile.
    std::vector<int> mRunSourceIDs;
    // The latest run's time column whose decimal places are to be chosen
    // again at the next start (0: none).
    int mTimePlacesColumnID = 0;
    // The live-readouts setting, read at the first start request.
    bool mLiveReadoutsSettingRead = false;
    bool mLiveReadoutsSettingOn = false;
    bool mLiveReadoutsAtSleep = false;
    GCollectionRecord mSavedCollectionRecord;
    GGoogleMaps mGoogleMaps;

public:
    // --- Automatic set-up: identifying and remembering ---
    // Every online source identifies its channels into one list per source,
    // in the online sources' order (A emptied first; it must be given).
    // storeCopies keeps each list as the source's auto-ID copy;
    // blankLoggingSources empties the entries of the sources that list a
    // remote sensor choice (their data was just retrieved). Always true.
    virtual bool AutoIDAllSources(std::vector<SSourceAutoIDValues>* autoIDs, bool storeCopies,
                                  bool blankLoggingSources);
    // What every online source reports for all its channels, in the same order.
    virtual void GetAllChannelAutoIDValues(std::vector<SSourceAutoIDValues>* allChannels);
    // The Location is one the user or the set-up removed.
    bool IsRemovedInterface(const std::wstring& location) const;
    // Keeps the sensor off its channel while the channel reports the same
    // auto-ID value: one entry per channel, a new value replacing the old.
    void RememberChannelSensor(const SRememberedChannelSensor& entry);
    // The channel's entry has the value; an entry of another value is
    // forgotten (another sensor sits there now) and answers false.
    bool FindRememberedChannelSensor(const SRememberedChannelSensor& entry);
    void ForgetChannelSensorsOfSource(int sourceID);
    const std::vector<SRememberedChannelSensor>& GetRememberedChannelSensors() const
    {
        return mRememberedChannelSensors;
    }
    // The analog-output settings of offline interfaces (the givers, with a
    // waveform) go to the connected ones with an analog output, one giver
    // each: first those whose output channel holds a 10 V sensor, then
    // those with an empty one, then, unless the user declines once, the
    // others. Each target sends its output.
    virtual void TransferAnalogOutputSettings();
    // A latest run holding nothing but its time column is deleted.
    virtual void DropTimeOnlyLatestDataSet();
    // Remotely logged data: the source's (0: every online source's, asking
    // the user); false when the device's data was left protected. The
    // flag tells whether data was retrieved.
    virtual bool CheckAndRetrieveRemoteData(int sourceID, bool* dataRetrieved);

    // --- Adding interfaces ---
    // What a family's port lister offers: port names with their family
    // indices (parallel), then the remote-retrieval entries with the source
    // whose logged data each retrieves.
    struct SPortOffers
    {
        std::vector<std::wstring> names;
        std::vector<unsigned> familyIndices;
        std::vector<std::wstring> remoteNames;
        std::vector<int> remoteSourceIDs;
    };
    using PortLister = std::function<void(SPortOffers&)>;
    // Empties the lists a family's lister fills (each may be null): what
    // a family offers while it has nothing to list.
    static void ClearPortOffers(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs);
    // The port listers by type code; each family's lister fills its entry.
    std::vector<std::pair<int, PortLister>>& PortListers() { return mPortListers; }
    // The device menu's entry of the family: a port connects, a
    // remote-retrieval entry retrieves that data, any other index does
    // nothing. A type code without a lister is an internal error.
    virtual void AddOnlineSourceOrCheckForRemoteData(unsigned menuIndex, int typeCode);
    // Connects the port of the family index (0 to 16), asking whether to try
    // again after each failure (never without a user). The source's ID, 0
    // when the last connection failed. A lone spectrometer switches the
    // collection to full spectrum.
    virtual int AddOnlineSource(const std::wstring& portName, unsigned familyIndex);
    // CreateOfflineSource, the built-in sensor's collection set-up and the
    // interface window shown; the source's ID.
    virtual int UserAddOfflineInterface(int typeCode);

    // --- Start-up connection ---
    // One USB family: its source type, identifiers, whether it waits while
    // device installations are pending, and its listing of device texts.
    struct SUSBFamily
    {
        int typeCode;
        int vendorID;
        int productID;
        bool leftOutWhileInstalling;
        std::function<std::vector<std::wstring>()> list;
    };
    // The families in the order they are enumerated; each family's issue
    // fills its listing.
    std::vector<SUSBFamily>& USBFamilies() { return mUSBFamilies; }
    // Creates a source for every attached USB device (normal), or after
    // sleep re-attaches the existing sources to their devices, creating
    // only those that are new.
    virtual void ConnectOrCreateUSBDevices(bool normal);
    // After sleep every wireless sensor with a port takes its known device
    // again, or the lost-signal dialog shows.
    virtual void ReconnectWirelessSourcesAfterWakeup();
    // The devices of the family found by the last enumeration (the Solvanta
    // and Solvanta Mini share one list): the families' port offers use them.
    std::vector<std::wstring> GetFoundUSBDevices(int typeCode) const;
    // The device poll of the window layer compares each polled family's
    // present devices with this list and then replaces it (the Garmin's
    // too, which the start-up does not keep).
    void SetFoundUSBDevices(int typeCode, const std::vector<std::wstring>& devices);
    bool HasInitAndConnectRun() const { return mInitAndConnectRan; }
    // The device texts of the attached devices of one family (none for the
    // Probetrix when its library is missing); written to the list and
    // returned.
    static std::vector<std::wstring>& GetAvailableTarvikUSBDevices(std::vector<std::wstring>& list);
    static std::vector<std::wstring>& GetAvailableWrenDevices(std::vector<std::wstring>& list);
    static std::vector<std::wstring>& GetAvailableMiniGCDevices(std::vector<std::wstring>& list);
    static std::vector<std::wstring>& GetAvailableUSBDirectTempDevices(std::vector<std::wstring>& list);
    static std::vector<std::wstring>& GetAvailableTyndrelDevices(std::vector<std::wstring>& list);
    static std::vector<std::wstring>& GetAvailableProbetrixDevices(std::vector<std::wstring>& list);

protected:
    // The USB families and the port listers, in their tables' order.
    void MakeDeviceTables();
    // Keeps the family's found devices for its port offers.
    void StoreFoundUSBDevices(int typeCode, const std::vector<std::wstring>& devices);
    // The FTDI adapter's instrument: 0 with the kind when it answered.
    virtual int ProbeFTDIKind(const std::wstring& displayName, int* kind);
    // The Solvanta device registry lists the Location as a Solvanta Mini.
    virtual bool IsSolvantaMiniLocation(const std::wstring& location);
    // A Bluetooth stack can be used.
    virtual bool InitializeBluetooth();
    // A user answers the questions (not so without user interface).
    static bool OSIsUserInterfaceOn();
    // The steps of the automatic set-up with an interface online, the
    // application of the match list and the decline.
    void AutoSetupOnlineInterfaces();
    void ApplySensorMatches(std::vector<SSensorMatch>& matches, bool removalAllowed);
    void DeclineSensorMatches();
    // Windows still installs devices (the transports' report).
    virtual bool AreDeviceInstallationsPending();
    // The window layer polls for devices again on its next heartbeat.
    void OSSetDevicePollPending();
    // A temporary source of the family's class for the after-sleep check;
    // null when the family has none.
    virtual ZIVASource* NewTemporarySource(int typeCode);

    std::vector<SRememberedChannelSensor> mRememberedChannelSensors;
    std::vector<std::pair<int, PortLister>> mPortListers;
    std::vector<SUSBFamily> mUSBFamilies;
    std::vector<std::pair<int, std::vector<std::wstring>>> mFoundUSBDevices;
    bool mInitAndConnectRan = false;
    bool mConnectionCancelled = false;

public:
    // --- Requests of the interface windows ---
    // A firmware version as the interface windows show it: the version
    // times 100 in three significant digits without its first two
    // characters; empty for NaN and infinities.
    static std::wstring FormatFirmwareVersion(double version);
    // The record counts as a fresh default one (or no longer does).
    void SetDefaultCollectionRecord(bool on) { mDefaultRecord = on; }
    // The user removes the sensor on the channel; true when one was there.
    virtual bool UserRemoveSensor(int sourceID, int channel);
    // The channel menu's zero entry (the address may be null).
    virtual void ZeroSensorAtChannel(const SSourceChannel* address);
    // The analog-output and digital-output commands of a channel menu.
    virtual void UserAnalogOut(int sourceID);
    virtual void UserDigitalOut(int sourceID, int channel);

public:
    // --- Remotely logged data ---
    // The runs retrieved by the last check, until a follow-up message uses
    // them; the controller owns them.
    const std::vector<ZIVARemoteDataInfo*>& GetRemoteDataList() const { return mRemoteDataList; }
    // Only version 1.1 of a logged-run header can be read; any other is
    // traced and refused.
    static bool IsRemoteVersionValid(double version);
    // The file lies in the program's private temporary folder, where the
    // families put the documents their devices deliver.
    static bool IsPrivateTemporaryFile(const GFileRef& file);

    // --- Firmware updates ---
    // The entries the updater threads write and the status tick reads.
    GFirmwareUpdateStatusList& GetFirmwareUpdateStatusList() { return *mFirmwareStatusList; }
    const GQZTTimer* GetFirmwareStatusTimer() const { return mFirmwareStatusTimer.get(); }
    // The floating firmware-update window (null while closed).
    void* GetFirmwareUpdateWindow() const { return mFirmwareUpdateWindow; }
    // Creates the window, or disables OK again in the open one.
    virtual void OSCreateFirmwareUpdateWindow();
    // Shows the window with a row copied from the source's entry.
    virtual void OSAddDeviceForUpdating(int sourceID);
    // The row of the entry's source takes the entry.
    virtual void OSDeviceUpdateStatus(const SFirmwareUpdateStatus& status);
    // Enables the window's OK button.
    virtual void OSWaitForUserToCloseUpdateWindow();
    // Destroys the window; nothing without one.
    virtual void CloseFirmwareUpdateWindow();
    // Tells, once a connection, of each online interface whose firmware is
    // too old for live readouts; not while the update window is open (its
    // closing tells).
    void TellOldFirmware();

protected:
    // Deletes the retrieved runs and empties the list.
    void DiscardRemoteData();
    // The steps of a check once the sources are known.
    bool RetrieveRemoteDataOfSources(const std::vector<int>& ids, bool ask, bool* dataRetrieved);
    // Turns one run of value vectors into a data set; false (nothing made)
    // when its vectors do not fit its column descriptions.
    bool BuildRemoteDataSet(const ZIVARemoteDataInfo& run, std::int64_t collectionStart,
                            std::vector<int>& newColumnIDs, std::vector<std::pair<int, int>>& graphPairs);
    // The run's vectors fit its descriptions: no more vectors than
    // descriptions, and one for every time or non-calculated column.
    static bool IsRemoteRunUsable(const ZIVARemoteDataInfo& run);
    // Ends the source's firmware updater, waiting for its thread.
    void EndFirmwareUpdater(ZIVASource& source);

    std::vector<ZIVARemoteDataInfo*> mRemoteDataList;
    std::unique_ptr<GFirmwareUpdateStatusList> mFirmwareStatusList;
    // ZUZI_FORCE_DEBUG_UPGRADE, read at the first update check.
    bool mForceFirmwareUpgradeRead = false;
    bool mForceFirmwareUpgrade = false;

private:
    // The temperature units of the world's columns, kept from the columns
    // noted as changed (asked at every idle beat and after every change).
    mutable std::unique_ptr<GColumnTemperatureTally> mTemperatureTally;

    // --- Message handlers ---
    // One per id (ids of one meaning share one); ZIVABrainRouting.cpp holds
    // the table from id to handler, each handler sits with its topic. Each
    // answers what Message answers for its ids.
    using MessageHandler = int (ZIVABrain::*)(int message, void* data);
    // A handler's check of its data, reported as the message entry's.
    static bool CheckMessage(bool condition, const char* file, int line);
    static void WriteAnswer(void* data, bool value) { *static_cast<bool*>(data) = value; }
    int MsgNothing(int message, void* data);
    // Device sources (ZIVABrain.cpp).
    int MsgShowTarvikErrors(int message, void* data);
    int MsgDestroyAllSources(int message, void* data);
    int MsgSourceTrouble(int message, void* data);
    int MsgOpenAutoIDFile(int message, void* data);
    int MsgStopAutoIDFileTimer(int message, void* data);
    int MsgAcceptDeviceNotifications(int message, void* data);
    int MsgDevicePlugged(int message, void* data);
    int MsgDeviceUnplugged(int message, void* data);
    int MsgAnySourceHasPort(int message, void* data);
    int MsgShowDefaultText(int message, void* data);
    int MsgIdentifySource(int message, void* data);
    // Collections and live readouts (ZIVABrainCollection.cpp).
    int MsgStartCollection(int message, void* data);
    int MsgStopCollection(int message, void* data);
    int MsgToggleCollection(int message, void* data);
    int MsgKeyboardTrigger(int message, void* data);
    int MsgIsCollecting(int message, void* data);
    int MsgWantLiveReadouts(int message, void* data);
    int MsgDontWantLiveReadouts(int message, void* data);
    int MsgToggleLiveReadouts(int message, void* data);
    int MsgLiveReadoutsWanted(int message, void* data);
    int MsgLiveReadoutsRunning(int message, void* data);
    int MsgLiveReadoutTick(int message, void* data);
    int MsgCollectionTick(int message, void* data);
    int MsgBatteryCheck(int message, void* data);
    int MsgModalDialogClosed(int message, void* data);
    int MsgModalDialogOpens(int message, void* data);
    int MsgSetUpCollection(int message, void* data);
    int MsgEntryReady(int message, void* data);
    int MsgEntryMode(int message, void* data);
    // The latest run (ZIVABrainLatestRun.cpp).
    int MsgClearLatestRun(int message, void* data);
    int MsgStoreLatestRun(int message, void* data);
    int MsgRemoteSetup(int message, void* data);
    int MsgLatestDataSet(int message, void* data);
    int MsgLatestRunHasData(int message, void* data);
    // Documents (ZIVABrainStartup.cpp, ZIVABrainDocument.cpp).
    int MsgDocumentOpened(int message, void* data);
    int MsgNewDocument(int message, void* data);
    int MsgSetupSettled(int message, void* data);
    int MsgStartSettleTimer(int message, void* data);
    int MsgDocumentReset(int message, void* data);
    int MsgDocumentNotice(int message, void* data);
    int MsgReadBlock(int message, void* data);
    int MsgWriteBlock(int message, void* data);
    int MsgReadingDocument(int message, void* data);
    int MsgStorageChanged(int message, void* data);
    int MsgObjectRenumbered(int message, void* data);
    // Sensors and their columns (ZIVABrainSensors.cpp, ZIVABrainSensorColumns.cpp,
    // ZIVABrainColumns.cpp, ZIVABrainRemoval.cpp).
    int MsgKeepCalibrations(int message, void* data);
    int MsgColumnFilledByCollection(int message, void* data);
    int MsgObjectDeleted(int message, void* data);
    int MsgSaveSensorColumns(int message, void* data);
    int MsgRestoreSensorColumns(int message, void* data);
    int MsgTimeColumnRange(int message, void* data);
    int MsgSetupChanged(int message, void* data);
    // Calibrating and zeroing (ZIVABrainCalibration.cpp).
    int MsgCalibrate(int message, void* data);
    int MsgCalibrateOnPage(int message, void* data);
    int MsgCanZero(int message, void* data);
    int MsgZeroSensors(int message, void* data);
    // Units, constants, the spectrometer button (ZIVABrainThermometer.cpp).
    int MsgConstantRenamed(int message, void* data);
    int MsgSwitchUnits(int message, void* data);
    int MsgUnitsConverted(int message, void* data);
    int MsgThermometerUnits(int message, void* data);
    int MsgHasSpectrometer(int message, void* data);
    int MsgSpectrometer(int message, void* data);
    int MsgMathConstantsChanged(int message, void* data);
    int MsgNoText(int message, void* data);
    // Keeping values, remote data, the automatic set-up, firmware, the
    // collection's length, the heat pulser and waking up (the files of
    // those steps).
    int MsgKeepValue(int message, void* data);
    int MsgKeepValueTick(int message, void* data);
    int MsgUseRemoteData(int message, void* data);
    int MsgUseRemoteDataInSavedFile(int message, void* data);
    int MsgOpenRemoteDocument(int message, void* data);
    int MsgAutoSetup(int message, void* data);
    int MsgFirmwareUpdating(int message, void* data);
    int MsgCheckFirmware(int message, void* data);
    int MsgUpdateFirmware(int message, void* data);
    int MsgExtendCollection(int message, void* data);
    int MsgHasHeatPulser(int message, void* data);
    int MsgStartHeatPulses(int message, void* data);
    int MsgWoke(int message, void* data);
};

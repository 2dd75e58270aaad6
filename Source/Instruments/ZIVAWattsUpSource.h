// The source of a Watts up? power meter (type 46) behind an FTDI USB-serial
// adapter. The meter speaks ASCII records: "#", fields separated by ",",
// then ";". The source sends command records (each ended by a line feed and
// a carriage return) and receives replies (first field the command letter in
// lower case) and data reports ("d"), which the meter sends by itself at its
// logging interval once external logging is on. Four channels, each with a
// fixed sensor: watts, volts, amps and volt-amps; the channel map says which
// of them the meter reports and the collection records.
#pragma once

#include "ZIVASource.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

// One flag per channel (index 0 is channel 1).
struct WU_ChannelMap
{
    std::array<bool, 4> entries{};

    // An index of 4 or more is an internal error (index 0 answers then).
    bool& operator[](std::size_t index);
    bool operator[](std::size_t index) const;
    bool operator!=(const WU_ChannelMap& other) const { return entries != other.entries; }
    bool operator==(const WU_ChannelMap& other) const { return entries == other.entries; }
    int CountSelected() const;
};

class ZIVAWattsUpSource : public ZIVASource
{
public:
    static constexpr int kSourceType = 46;
    static constexpr int kChannelCount = 4;
    // The port kind of the controller's connection table for a meter.
    static constexpr unsigned kMeterPortKind = 16;
    // The longest record text kept while waiting for its ";": the longest
    // record the meter sends is about 150 bytes.
    static constexpr std::size_t kLongestRecord = 1024;

    using Fields = std::vector<std::string>;
    using DataRecord = std::array<double, 4>;

    explicit ZIVAWattsUpSource(GStdObject* parent);
    ~ZIVAWattsUpSource() override;

    const char* GetClassName() const override { return "ZIVAWattsUpSource"; }

    // The meters no source uses, by name or by type name, each with port
    // kind 16 (kinds may be null; names must be given).
    static void GetUnusedPorts(bool typeNames, std::vector<std::wstring>* names, std::vector<unsigned>* kinds);

    // --- Overrides of the device source ---
    int Message(int message, void* data) override;
    // The block DUDWattsUpSource around the device-source fields; nothing
    // of the meter's own state is saved.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // An adapter transport on the port; -1 without a usable port.
    int InitDevice(const GPortRef* portRef) override;
    // 115200 baud, 8N1, 16384-byte queue, 2000 ms read time-out.
    void ConfigureSerialDevice() override;
    // Asks the meter's version: 0 when it answered with its 11 fields.
    int DUDTestConnection() override;
    void DUDCreateCollectHandler() override;
    // Offline: the selected channels get their sensors.
    void SetUpCollectionForBuiltInSensor() override;
    // The next live-readout query restarts the meter's reports.
    int DUDStartLiveReadouts() override;
    int DUDStopLiveReadouts() override;
    void DUDZeroSensors(const std::vector<int>& channels) override;
    void AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values) override;
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    bool QueryChannelForID(int channel, int* autoID) override;
    bool QueryForLiveData(int channel, double* value) override;
    double GetMinimumPeriod() override { return 1.0; }
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    // The record's interval rounded up to whole seconds, at least one.
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return kChannelCount; }
    bool HasNoBuiltInSensor() const override { return false; }
    bool HasBuiltInSensor(int) override { return true; }
    // The channel is switched off at once.
    void DUDSensorRemovedFromChannel(int channel) override;
    bool CanIdentify() override { return false; }

    // --- Channels ---
    virtual bool IsChannelEnabled(int channel);
    // Sets the channel's flag; with writeNow the selection is written to
    // the meter and its result answered.
    virtual bool EnableChannel(int channel, bool writeNow);
    virtual bool DisableChannel(int channel, bool writeNow);
    WU_ChannelMap GetChannelMap() const { return mChannelMap; }
    bool IsSelectionInEffect() const { return mSelectionInEffect; }
    void AutoIDAll(std::vector<SAutoIDValue>* values, bool onlySelected);
    std::wstring GetSensorIDNameFromChannelIndex(int channel) const;
    std::wstring GetDescription() const { return mDescription; }
    std::wstring GetModelName() const { return mModelName; }
    std::wstring GetMemorySizeText() const { return mMemoryText; }

    // --- The meter's commands ---
    // Virtual so that a collection's tests see the interval asked for.
    virtual bool StartExternalLogging(int interval);
    bool StartInternalLogging(int interval);
    bool StartDefaultInternalLogging();
    bool ReadStatus(int* first, int* second);
    bool ReadMaxRecords(int* records);
    bool ReadMemoryFullMode(int* mode);
    bool WriteMemoryFullMode(int mode);
    bool ReadChannelSelection(WU_ChannelMap* map);
    bool WriteChannelSelection(const WU_ChannelMap& map);
    bool ReadUserParameters(int* first, int* second, int* third);
    bool WriteUserParameters(int first, int second, int third);
    bool SendVersionWrite();

    // --- Records ---
    // Reads what waits on the device and frames it into the queues.
    virtual void ReadIncomingRecords();
    // The oldest reply that came within the time-out (polled every 10 ms,
    // at least once).
    bool WaitForReply(Fields* fields, int timeoutMs);
    // The oldest reply, removed; empty when none waits.
    Fields PopReply();
    // The oldest data record (NaN when none waits), removed.
    DataRecord PopDataRecord();
    std::size_t GetDataRecordCount() const { return mDataQueue.size(); }
    std::size_t GetReplyCount() const { return mReplyQueue.size(); }
    // One data report of 21 fields becomes a data record; any other is
    // traced and dropped.
    void ParseDataValue(const Fields& fields);
    // Frames the bytes as if they had been read.
    void FrameBytes(const char* bytes, std::size_t count);

protected:
    // The wait for a command's reply: 2000 ms.
    virtual int GetReplyTimeoutMs() const;
    // Every pause of the reply polls goes through here.
    virtual void SleepMs(unsigned milliseconds);
    // Writes the command; true when the write succeeded.
    bool Send(const std::string& command, int pauseMs = 0);

    std::deque<DataRecord> mDataQueue;
    std::deque<Fields> mReplyQueue;
    DataRecord mLatestValues;
    WU_ChannelMap mChannelMap;
    bool mSelectionInEffect = false;
    std::wstring mDescription;
    std::wstring mModelName;
    std::wstring mMemoryText;
    bool mStartPending = true;
    bool mInRecord = false;
    std::string mRecordText;
};

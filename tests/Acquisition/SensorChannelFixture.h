// The ground of the tests that put sensors on channels: a brain with the
// real data world, document and source server, the shipped sensor
// catalogue, a controller that records the calls whose work comes with
// later steps (displays, time axis, set-up notices), and device sources of
// the test family whose channels report scripted auto-IDs.
#pragma once

#include "BrainFixture.h"
#include "FakeTransport.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "SAutoIDValue.h"
#include "SColumnInfo.h"
#include "SSensorColumnLists.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// A source whose channels report what the test scripts: each read of a
// channel takes the next answer, the last one repeating (so a sensor is
// unplugged, or a switch moved, after a given number of reads, and so of
// boxes). It counts what the controller asks of it.
class ScriptedSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    // The transport goes while the device it reports to still exists.
    ~ScriptedSource() override { DeleteDevice(); }

    void Script(int channel, std::vector<SAutoIDValue> answers)
    {
        for (SAutoIDValue& answer : answers)
            answer.channel = channel;
        mScripts[channel] = std::move(answers);
    }

    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool) override
    {
        ++mAllChannelReads;
        values.clear();
        for (auto& [channel, answers] : mScripts)
            values.push_back(Next(channel));
    }
    void AutoIDOneChannel(SAutoIDValue& value) override
    {
        ++mOneChannelReads;
        if (mScripts.count(value.channel))
            value = Next(value.channel);
    }
    bool IsAnalogOutputChannel(int channel) override { return channel == mAnalogOutputChannel; }
    bool IsDigitalChannel(int channel) override { return mDigitalChannels.count(channel) > 0; }
    std::wstring GetChannelLongName(int channel) override
    {
        return mChannelNames.count(channel) ? mChannelNames[channel] : std::wstring();
    }
    bool IsConflictingSensors(int, const std::wstring&) override { return mConflicting; }
    void SetupSensor(ZIVASensor*) override { ++mSetups; }
    void CalibrationChanged(ZIVASensor*) override { ++mCalibrationChanges; }
    int DUDReadSensorDDSMemoryBlock(int, unsigned char*, int) override
    {
        ++mMemoryReads;
        return -1;
    }
    // The source now has a device connection (a transport of no device).
    void Connect()
    {
        const GPortRef port;
        mDeviceIO = new FakeTransport(this, &port, mDevice);
    }

    int mAnalogOutputChannel = -1;
    std::set<int> mDigitalChannels;
    std::map<int, std::wstring> mChannelNames;
    bool mConflicting = false;
    int mAllChannelReads = 0;
    int mOneChannelReads = 0;
    int mSetups = 0;
    int mCalibrationChanges = 0;
    int mMemoryReads = 0;
    FakeDevice mDevice;

private:
    SAutoIDValue Next(int channel)
    {
        std::vector<SAutoIDValue>& answers = mScripts[channel];
        if (answers.empty())
            return SAutoIDValue{channel, std::wstring(), 0};
        const SAutoIDValue answer = answers.front();
        if (answers.size() > 1)
            answers.erase(answers.begin());
        return answer;
    }

    std::map<int, std::vector<SAutoIDValue>> mScripts;
};

// The real controller; what later steps do (the displays, the time axis,
// the set-up notice) is recorded instead.
class ChannelController : public ZIVABrain
{
public:
    struct SLayout
    {
        int sensorID;
        SSensorColumnLists lists;
        bool sameKind;
        bool newInputColumn;
    };
    struct SColumnsCall
    {
        int sensorID;
        bool sameKind;
        bool takeOverColumns;
        bool primaryColumns;
    };

    void SetCollecting(bool on) { mCollecting = on; }
    void AddColumnsForSensor(ZIVASensor* sensor, bool sameKind, bool takeOverColumns, bool primaryColumns) override
    {
        mColumnsCalls.push_back({sensor ? sensor->GetID() : 0, sameKind, takeOverColumns, primaryColumns});
        ZIVABrain::AddColumnsForSensor(sensor, sameKind, takeOverColumns, primaryColumns);
    }
    void RemoveSensorFromChannel(int sourceID, int channel, bool force, bool keepEmptyColumns) override
    {
        mRemovals.push_back({channel, keepEmptyColumns});
        ZIVABrain::RemoveSensorFromChannel(sourceID, channel, force, keepEmptyColumns);
    }
    void SensorSetupHasChanged(bool) override { ++mSetupChanges; }
    bool AreLiveReadoutsRunning() const override
    {
        return mLiveReadoutsRunning ? *mLiveReadoutsRunning : ZIVABrain::AreLiveReadoutsRunning();
    }
    // The sources a run collects from, when the test names them.
    void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring* errorText) override
    {
        if (mCollectionSources)
            sources = *mCollectionSources;
        else
            ZIVABrain::GetCollectionSourcePtrs(sources, errorText);
    }
    void SetTimeAxisForGraphs() override { ++mTimeAxisCalls; }
    void AdaptGraphRangesForColumn(int columnID, double, double, bool sameKind, const std::wstring*) override
    {
        mAdaptedColumns.push_back({columnID, sameKind});
    }
    void LayOutSensorDisplays(ZIVASensor* sensor, const SSensorColumnLists& lists, bool sameKind,
                              bool newInputColumn, const std::wstring&) override
    {
        mLayouts.push_back({sensor ? sensor->GetID() : 0, lists, sameKind, newInputColumn});
    }

    std::vector<SColumnsCall> mColumnsCalls;
    std::vector<std::pair<int, bool>> mRemovals;
    int mSetupChanges = 0;
    int mTimeAxisCalls = 0;
    std::vector<std::pair<int, bool>> mAdaptedColumns;
    std::vector<SLayout> mLayouts;
    std::optional<std::vector<ZIVASource*>> mCollectionSources;
    // Whether live readouts run, when the test says so.
    std::optional<bool> mLiveReadoutsRunning;
};

class SensorChannelFixture : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new ChannelController; }
        mutable ChannelController* made = nullptr;
    };

    SensorChannelFixture() : SensorChannelFixture(std::type_identity<GApplicationBrain>()) {}
    // The same with an application brain of the derived class.
    template <typename Brain>
    explicit SensorChannelFixture(std::type_identity<Brain>)
    {
        MakeBrainOf<Brain>(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        SetAutomaticSetup(true);
    }
    ~SensorChannelFixture() override { DeleteBrain(); }

    ChannelController& C() { return *mFactory.made; }
    GDocument& Document() { return *Brain().GetDocument(); }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    void SetAutomaticSetup(bool on)
    {
        GetAppPrefs()->mAutomaticNewFileEnabled = on;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = on;
    }
    // A source of the test family with the type code (41 takes every sensor).
    ScriptedSource* AddSource(int type = 41)
    {
        auto* source = new ScriptedSource(type, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    ZIVASensor* SensorOn(const ZIVASource* source, int channel)
    {
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    GDataSet* Latest() { return C().GetLatestDataSetPtr(); }
    static GColumn* Column(int id)
    {
        return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    }
    std::vector<std::wstring> ColumnNames()
    {
        std::vector<std::wstring> names;
        if (GDataSet* latest = Latest())
            for (int id : latest->GetColumnIDs(true))
                names.push_back(Column(id)->GetName());
        return names;
    }
    std::vector<int> ColumnIDs() { return Latest() ? Latest()->GetColumnIDs(true) : std::vector<int>(); }
    // Leaves the sensor's columns as the removal of a sensor does: each
    // waits for a sensor of the kind, with its place among the sensor's
    // columns. Then the sensor leaves its channel.
    void Unplug(ZIVASensor* sensor)
    {
        const std::vector<int> ids = sensor->GetColumnIDs();
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (GColumn* column = Column(ids[i]))
            {
                column->SetMatchedToOldSensor(true);
                column->SetOldSensorRecord(SColumnInfo::FormerSensor(
                    sensor->GetIDName(), sensor->GetSensorSubFamily(), sensor->GetSensorFamily(),
                    sensor->GetCurrentUnits(), static_cast<std::int32_t>(i)));
            }
        C().RemoveSensorFromChannel(sensor->GetSourceID(), sensor->GetChannelIndex(), false, true);
    }

    Factory mFactory;
};

// A double of the acquisition controller: the test gives it sensors, device
// sources, the collecting and fast-collection answers, the answers of the
// query messages, the extended length and the latest run, and reads back
// what reached it. A brain's factory can make it (it is object 4 like the
// real one); ScopedDUDBrain makes a controller the one GetDUDBrain returns
// for a scope.
#pragma once

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "GSourceServer.h"
#include "TestDeviceSource.h"
#include "ZIVASource.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TestDUDBrain : public ZIVABrain
{
public:
    // A sensor that the double owns, on the channel of the source, feeding
    // the columns (the first is its primary column).
    ZIVASensor* AddSensor(int sourceID, int channelIndex, const std::wstring& idName = std::wstring(),
                          const std::vector<int>& columnIDs = {})
    {
        auto sensor = std::make_unique<ZIVASensor>();
        sensor->SetSourceID(sourceID);
        sensor->SetChannelIndex(channelIndex);
        sensor->SetIDName(idName);
        std::vector<SColumnMatch> matches;
        for (int id : columnIDs)
            matches.push_back({id, std::wstring()});
        sensor->SetColumnMatches(matches);
        mSensors.push_back(std::move(sensor));
        return mSensors.back().get();
    }
    // Lists a device source (not owned) in GetDUDSourceIDs, in the order added.
    void AddSource(ZIVASource* source) { mSources.push_back(source); }
    // A test family's offline source of the type, a child of the source
    // server, listed like those the test adds and remembered in
    // mAddedOfflineSources (the families themselves come with their issues).
    int AddOfflineSource(int typeCode) override
    {
        GApplicationBrain* brain = GetAppBrain();
        GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
        if (!server)
            return 0;
        auto* source = new TestDeviceSource(typeCode, server);
        server->AddSource(source);
        AddSource(source);
        mAddedOfflineSources.push_back(source->GetID());
        return source->GetID();
    }

    // The query messages write one byte (a bool) into their data: the
    // answer given in mQueryAnswers, for 273 (collecting) else mCollecting.
    // Every message is recorded.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (data)
        {
            if (const auto found = mQueryAnswers.find(message); found != mQueryAnswers.end())
            {
                *static_cast<bool*>(data) = found->second;
                return 0;
            }
            if (message == 273)
            {
                *static_cast<bool*>(data) = mCollecting;
                return 0;
            }
        }
        return ZIVABrain::Message(message, data);
    }

    bool IsCollecting() const override { return mCollecting; }
    bool IsFastCollectionWithSensors() const override { return mFastWithSensors; }
    double ComputeExtendedDuration() const override
    {
        return mExtendedLength ? *mExtendedLength : ZIVABrain::ComputeExtendedDuration();
    }
    GDataSet* GetLatestDataSetPtr() const override
    {
        return mLatestDataSet ? *mLatestDataSet : ZIVABrain::GetLatestDataSetPtr();
    }

    // The latest-run and sensor-column requests, in the order made:
    // "store 0", "clear 1", "columns <sensor ID> 1 0 1" (the flags as 0 or 1).
    int StoreLatestRun(bool kept) override
    {
        mRequests.push_back("store " + Flag(kept));
        return 0;
    }
    void ClearLatestDataSet(bool post) override { mRequests.push_back("clear " + Flag(post)); }
    void AddColumnsForSensor(ZIVASensor* sensor, bool makeNew, bool keepData, bool changed) override
    {
        mRequests.push_back("columns " + std::to_string(sensor ? sensor->GetID() : 0) + " " + Flag(makeNew) +
                            " " + Flag(keepData) + " " + Flag(changed));
    }

    void GetDUDSourceIDs(std::vector<int>& ids, int typeFilter) const override
    {
        ids.clear();
        for (const ZIVASource* source : mSources)
            if (typeFilter == 0 || source->GetType() == typeFilter)
                ids.push_back(source->GetID());
    }
    void SetEnhancedTimingForAllTarviks(bool on) override
    {
        mEnhancedTimingCalls.push_back(on);
        ZIVABrain::SetEnhancedTimingForAllTarviks(on);
    }

    // The sensors in the order added; display order is by source ID, then
    // by channel index.
    ZIVASensor* GetSensorForColumnID(int columnID) const override
    {
        for (ZIVASensor* sensor : DisplayOrder())
            if (columnID != 0 && sensor->GetPrimaryColumnID() == columnID)
                return sensor;
        return nullptr;
    }
    ZIVASensor* GetSensorForChannelIndex(int sourceID, int channelIndex) const override
    {
        for (const auto& sensor : mSensors)
            if (sensor->GetSourceID() == sourceID && sensor->GetChannelIndex() == channelIndex)
                return sensor.get();
        return nullptr;
    }
    void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& idName,
                            int sourceID) const override
    {
        sensors.clear();
        for (ZIVASensor* sensor : DisplayOrder())
            if ((idName.empty() || sensor->GetIDName() == idName) &&
                (sourceID == 0 || sensor->GetSourceID() == sourceID))
                sensors.push_back(sensor);
    }
    // The primary column of the channel's sensor, as the real one answers.
    int GetColumnIDForChannel(int sourceID, int channelIndex) const override
    {
        const ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channelIndex);
        return sensor ? sensor->GetPrimaryColumnID() : 0;
    }
    // The input sensors, as the real controller counts them (an output
    // sensor has no column in a collection's rows).
    int GetNumSensors(int sourceID) const override
    {
        std::vector<ZIVASensor*> sensors;
        ZIVABrain::GetSensorPtrVector(sensors, 1, sourceID);
        return static_cast<int>(sensors.size());
    }

    bool mCollecting = false;
    // Message id (274, 322, 347, 349, 351, 353, ...) to its byte answer.
    std::map<int, bool> mQueryAnswers;
    std::vector<int> mMessages;
    bool mFastWithSensors = false;
    std::optional<double> mExtendedLength;
    // Set: the latest run whatever the data world holds (null for none).
    std::optional<GDataSet*> mLatestDataSet;
    // The flags SetEnhancedTimingForAllTarviks was called with, in order.
    std::vector<bool> mEnhancedTimingCalls;
    std::vector<std::unique_ptr<ZIVASensor>> mSensors;
    std::vector<ZIVASource*> mSources;
    std::vector<int> mAddedOfflineSources;
    std::vector<std::string> mRequests;

private:
    static std::string Flag(bool on) { return on ? "1" : "0"; }
    std::vector<ZIVASensor*> DisplayOrder() const
    {
        std::vector<ZIVASensor*> sensors;
        for (const auto& sensor : mSensors)
            sensors.push_back(sensor.get());
        std::stable_sort(sensors.begin(), sensors.end(),
                         [](const ZIVASensor* a, const ZIVASensor* b)
                         {
                             return a->GetSourceID() != b->GetSourceID()
                                        ? a->GetSourceID() < b->GetSourceID()
                                        : a->GetChannelIndex() < b->GetChannelIndex();
                         });
        return sensors;
    }
};

// Makes the controller the application brain's for the scope (the brain must
// exist); the one before comes back when the scope ends.
class ScopedDUDBrain
{
public:
    explicit ScopedDUDBrain(ZIVABrain* controller)
        : mBrain(GetAppBrain()), mPrevious(mBrain ? mBrain->GetDUDBrainPtr() : nullptr)
    {
        if (mBrain)
            mBrain->SetDUDBrain(controller);
    }
    ~ScopedDUDBrain()
    {
        if (mBrain && GetAppBrain() == mBrain)
            mBrain->SetDUDBrain(mPrevious);
    }
    ScopedDUDBrain(const ScopedDUDBrain&) = delete;
    ScopedDUDBrain& operator=(const ScopedDUDBrain&) = delete;

private:
    GApplicationBrain* mBrain;
    ZIVABrain* mPrevious;
};

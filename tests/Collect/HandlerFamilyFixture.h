// The ground of the device-family handler tests: the real controller with a
// latest run holding a time column, sources of the families over device
// doubles (opened on a fake USB port), sensors with linear calibrations and
// columns of their own, and a readout of what the handlers handed on. The
// handlers' passes are called on the test thread, the millisecond tick is
// the fixture's fake clock, and a handler's pauses move that clock on.
#pragma once

#include "BrainFixture.h"
#include "SameValues.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIO.h"
#include "LocalMutexTransport.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ScopedFakeClock.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

// A source of a family opened on a device double of the test's choosing.
template <class Source, class Device>
class OpenedSource : public Source
{
public:
    using Source::Source;

    int InitDevice(const GPortRef* portRef) override
    {
        mDevice = new Device(this, portRef);
        this->mDeviceIO = mDevice;
        return 0;
    }
    void Connect()
    {
        const GPortRef port(GPortRef::kUSB, L"1-1", L"test");
        this->SetPortRef(port);
        this->OpenDevice(&port);
        this->SetDeviceNumber(1);
    }

    Device* mDevice = nullptr;
};

// A transport with nothing behind it: it opens, and that is all.
class PlainDevice : public LocalMutexTransport
{
public:
    PlainDevice(GStdObject* owner, const GPortRef* portRef) : LocalMutexTransport(47, owner, portRef) {}
    ~PlainDevice() override
    {
        if (mOpen)
            Close();
    }
    int mClears = 0;

protected:
    int OSClearIO() override
    {
        ++mClears;
        return 0;
    }
};

// A family's handler whose pauses move the fake clock on by the pause
// times the factor (0: they take no time at all).
template <class Handler>
class PacedHandler : public Handler
{
public:
    PacedHandler(ZIVASource* source, ScopedFakeClock* clock) : Handler(source), mClock(clock) {}
    ~PacedHandler() override { this->EndWorker(); }

    // The base operations the tests drive directly.
    using Handler::GetSamplePeriod;

    unsigned mPauseFactor = 1;
    std::atomic<unsigned> mPausedMs{0};

protected:
    void SleepMs(unsigned milliseconds) override
    {
        mPausedMs += milliseconds;
        if (mClock)
            mClock->Advance(milliseconds * mPauseFactor);
    }

private:
    ScopedFakeClock* mClock;
};

class FamilyController : public ZIVABrain
{
public:
    GDataSet* GetLatestDataSetPtr() const override { return mLatest; }
    GDataSet* FindOrCreateLatestDataSet() override { return mLatest; }
    void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring*) override { sources = mSources; }
    void AutoSetupAllLiveInterfaces(bool) override {}

    GDataSet* mLatest = nullptr;
    std::vector<ZIVASource*> mSources;
};

class HandlerFamilies : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new FamilyController; }
        mutable FamilyController* made = nullptr;
    };

    HandlerFamilies()
    {
        MakeBrain(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        C().mLatest = mLatest;
        GColumn* time = mLatest->AddNewColumn(L"Time", L"Time", L"s", false, true);
        time->SetMatchTag(L"Time");
        // Every point reaches the shared data: no row is left out at time 0.
        Record().SetSampleAtZero(true);
        Record().SetCollectMode(0);
        GMessenger::ClearPendingMessages();
    }
    ~HandlerFamilies() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    FamilyController& C() { return *mFactory.made; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }

    // Registers the source with the server (which owns it), opens it, and
    // gives it the handler.
    template <class Source>
    Source* Add(Source* source, ZIVACollectHandler* handler)
    {
        Server().AddSource(source);
        source->Connect();
        source->DUDAddCollectHandler(handler);
        C().mSources.push_back(source);
        return source;
    }
    // An input sensor on the channel with a column of its own and the
    // calibration value = k0 + k1 x reading.
    // Units are the calibration's as the user sees them; a sensor that is
    // no input is a digital output.
    ZIVASensor* AddSensor(ZIVASource* source, int channel, double k0 = 0.0, double k1 = 1.0,
                          const std::wstring& idName = L"TMP", int typeCode = 2,
                          const std::wstring& units = std::wstring(), bool input = true)
    {
        SSensorRecord record;
        record.idName = idName;
        record.typeCode = typeCode;
        record.channelType = input ? 0 : 2;
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord());
        SCalibrationRecord calibration;
        calibration.equationType = 1;
        calibration.coefficients = {k0, k1};
        calibration.prettyUnits = units;
        sensor->SetCurrentCalibration(calibration);
        GColumn* column = mLatest->AddNewColumn(idName + std::to_wstring(channel), idName, L"", false, true);
        sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
        C().InsertSensor(sensor);
        return sensor;
    }
    // The new values of the record of the sensor's channel (0: the time or
    // wavelength record).
    static std::vector<double> Values(ZIVACollectHandler& handler, int channel)
    {
        const StLockSharedData lock(&handler, 100);
        EXPECT_TRUE(lock.IsLocked());
        for (const SCollectSharedData& record : handler.GetSharedData())
            if (record.channel == channel)
                return record.values;
        ADD_FAILURE() << "no record on channel " << channel;
        return {};
    }
    // Empties the shared data between passes, as the source's tick does.
    static void Drain(ZIVACollectHandler& handler) { handler.ClearSharedData(); }
    static int StopsPosted()
    {
        int stops = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 270 && record.target == 4)
                ++stops;
        return stops;
    }
    // The record's period, then the handler prepared and its run started
    // without a worker: the test calls the passes itself.
    template <class Handler>
    static int PrepareAndStart(Handler& handler)
    {
        const int prepared = handler.PrepareForStart();
        handler.EndWorker();
        // The worker may have run passes before it ended (on a loaded machine,
        // many of them, each pausing on the fake clock): the tests count only
        // the pauses of the passes they drive.
        if constexpr (requires { handler.mPausedMs; })
            handler.mPausedMs = 0;
        handler.StartCollection();
        return prepared;
    }

    Factory mFactory;
    GDataSet* mLatest = nullptr;
};

// The ground of the device-source tests: a brain whose controller is the
// test double, sources of a test family registered with the source server,
// and a collect handler double whose answers the test sets.
#pragma once

#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVACollectHandler.h"

#include <string>
#include <vector>

// A handler that collects or reads live as told and records what it was
// asked to stop.
class HandlerDouble : public ZIVACollectHandler
{
public:
    HandlerDouble(ZIVASource* source, bool synced, std::vector<std::string>* log = nullptr)
        : ZIVACollectHandler(source), mSynced(synced), mLog(log)
    {
    }
    void SetCollecting(bool on) { mCollecting = on; }
    void SetLiveReading(bool on) { mLiveReading = on; }
    void StopCollection() override
    {
        Note("handler stops collecting");
        ZIVACollectHandler::StopCollection();
    }
    void StopLiveReadouts() override
    {
        Note("handler stops live readouts");
        ZIVACollectHandler::StopLiveReadouts();
    }
    double GetRealDeltaT() override { return 0.025; }
    bool IsOutputSyncedToSampling() override { return mSynced; }

private:
    void Note(const char* what)
    {
        if (mLog)
            mLog->push_back(what);
    }
    bool mSynced;
    std::vector<std::string>* mLog;
};

class DeviceSourceFixture : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new TestDUDBrain; }
        mutable TestDUDBrain* controller = nullptr;
    };

    DeviceSourceFixture() { MakeBrain(mFactory); }

    TestDUDBrain& Controller() { return *mFactory.controller; }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }
    // A source of the test family, a child of the server.
    template <typename Source = TestDeviceSource> Source* AddDeviceSource(int type)
    {
        auto* source = new Source(type, &Server());
        Server().AddSource(source);
        return source;
    }

    Factory mFactory;
};

// The ground of the device-source tests: a brain whose controller is the
// test double, sources of a test family registered with the source server,
// and a collect handler double whose answers the test sets.
#pragma once

#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GMainWindow.h"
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

// A main-window model that makes no interface windows.
class WindowlessMainWindow : public GMainWindow
{
public:
    using GMainWindow::GMainWindow;

protected:
    ZIVAInterface* CreateInterfaceWindow(int, int) override { return nullptr; }
};

class DeviceSourceFixture : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new TestDUDBrain; }
        GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
        {
            return windowless ? new WindowlessMainWindow(&brain) : GTopLevelObjectFactory::CreateMainWindow(brain);
        }
        mutable TestDUDBrain* controller = nullptr;
        bool windowless = false;
    };

    explicit DeviceSourceFixture(bool windowless = false)
    {
        mFactory.windowless = windowless;
        MakeBrain(mFactory);
    }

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

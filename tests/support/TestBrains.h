// Application brains for the tests of other subsystems, which build some
// top-level objects themselves: TopLevelObjects makes only the real objects
// it is told to, so that no single-instance ID is taken twice.
//
//     GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
//     TestAppBrain() : GApplicationBrain(TopLevelObjects(kMainWindow | kTemporaryObjects)) {}
#pragma once

#include "GApplicationBrain.h"
#include "GTopLevelObjectFactory.h"

class TopLevelObjects : public GTopLevelObjectFactory
{
public:
    enum : unsigned
    {
        kNone = 0,
        kDataWorld = 1,
        kMainWindow = 2,
        kSourceServer = 4,
        kTemporaryObjects = 8,
        // The document needs the main frame (BrainFixture makes one).
        kDocument = 16,
        kController = 32,
        kAll = 63
    };

    explicit TopLevelObjects(unsigned which) : mWhich(which) {}

    GDataWorld* CreateDataWorld(GApplicationBrain& brain) const override
    {
        return mWhich & kDataWorld ? GTopLevelObjectFactory::CreateDataWorld(brain) : nullptr;
    }
    GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
    {
        return mWhich & kMainWindow ? GTopLevelObjectFactory::CreateMainWindow(brain) : nullptr;
    }
    GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
    {
        return mWhich & kSourceServer ? GTopLevelObjectFactory::CreateSourceServer(brain) : nullptr;
    }
    GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain& brain) const override
    {
        return mWhich & kTemporaryObjects ? GTopLevelObjectFactory::CreateTemporaryObjects(brain) : nullptr;
    }
    GDocument* CreateDocument(GApplicationBrain& brain) const override
    {
        return mWhich & kDocument ? GTopLevelObjectFactory::CreateDocument(brain) : nullptr;
    }
    ZIVABrain* CreateDUDBrain(GApplicationBrain& brain) const override
    {
        return mWhich & kController ? GTopLevelObjectFactory::CreateDUDBrain(brain) : nullptr;
    }

private:
    unsigned mWhich;
};

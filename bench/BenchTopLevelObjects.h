// A brain factory for benchmarks that make the few top-level objects they
// measure themselves.
#pragma once

#include "GTopLevelObjectFactory.h"

class NoTopLevelObjects : public GTopLevelObjectFactory
{
public:
    GDataWorld* CreateDataWorld(GApplicationBrain&) const override { return nullptr; }
    GMainWindow* CreateMainWindow(GApplicationBrain&) const override { return nullptr; }
    GSourceServer* CreateSourceServer(GApplicationBrain&) const override { return nullptr; }
    GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain&) const override { return nullptr; }
    GDocument* CreateDocument(GApplicationBrain&) const override { return nullptr; }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return nullptr; }
};

// The brain with its data world and main-window model (the data browser's
// messages go there) and none of the other top-level objects.
class DataWorldOnly : public GTopLevelObjectFactory
{
public:
    GSourceServer* CreateSourceServer(GApplicationBrain&) const override { return nullptr; }
    GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain&) const override { return nullptr; }
    GDocument* CreateDocument(GApplicationBrain&) const override { return nullptr; }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return nullptr; }
};

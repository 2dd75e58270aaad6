// Makes the application brain's top-level objects. The brain takes a factory
// in its constructor, where none of its own virtuals can be reached yet: the
// factory makes the real objects, and tests pass one that leaves objects out
// (when they build their own) or makes doubles. A creator may answer null
// only in tests; the brain owns whatever it is given and deletes it.
#pragma once

class GApplicationBrain;
class GDataWorld;
class GDocument;
class GMainWindow;
class GSourceServer;
class GTemporaryObjects;
class ZIVABrain;

class GTopLevelObjectFactory
{
public:
    virtual ~GTopLevelObjectFactory();

    // In the order the brain makes them.
    virtual GDataWorld* CreateDataWorld(GApplicationBrain& brain) const;
    virtual GMainWindow* CreateMainWindow(GApplicationBrain& brain) const;
    virtual GSourceServer* CreateSourceServer(GApplicationBrain& brain) const;
    virtual GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain& brain) const;
    // With its first page.
    virtual GDocument* CreateDocument(GApplicationBrain& brain) const;
    virtual ZIVABrain* CreateDUDBrain(GApplicationBrain& brain) const;
};

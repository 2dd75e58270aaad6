/*
 * Allocates each top-level object with plain new and returns the raw pointer without keeping a
 * record, so a second call makes a second object. The class headers are included here because the
 * factory's own header only forward-declares them, and new needs the complete types.
 */
#include "GTopLevelObjectFactory.h"

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMainWindow.h"
#include "GSourceServer.h"
#include "GTemporaryObjects.h"
#include "ZIVABrain.h"

GTopLevelObjectFactory::~GTopLevelObjectFactory() = default;

GDataWorld* GTopLevelObjectFactory::CreateDataWorld(GApplicationBrain& brain) const
{
    return new GDataWorld(&brain);
}

GMainWindow* GTopLevelObjectFactory::CreateMainWindow(GApplicationBrain& brain) const
{
    return new GMainWindow(&brain);
}

GSourceServer* GTopLevelObjectFactory::CreateSourceServer(GApplicationBrain& brain) const
{
    return new GSourceServer(&brain);
}

GTemporaryObjects* GTopLevelObjectFactory::CreateTemporaryObjects(GApplicationBrain& brain) const
{
    return new GTemporaryObjects(&brain);
}

GDocument* GTopLevelObjectFactory::CreateDocument(GApplicationBrain&) const
{
    // The brain is not passed on, so the document is built without a pointer to it.
    return new GDocument(true);
}

ZIVABrain* GTopLevelObjectFactory::CreateDUDBrain(GApplicationBrain&) const
{
    return new ZIVABrain();
}

#include "GSourceServer.h"

#include "GDataSource.h"

GSourceServer::GSourceServer(GStdObject* parent) : GStdObject(13, parent) {}

GSourceServer::~GSourceServer() = default;

void GSourceServer::AddSource(GDataSource* source)
{
    if (!source || GetChildPtrFromID(source->GetID()))
        return;
    source->SetParent(this);
    InsertObject(source, 0, false);
}

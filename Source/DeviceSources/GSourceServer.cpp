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

// The text import requests come with the text import source.
int GSourceServer::Message(int message, void* data)
{
    if (const int answer = MessageToAllChildren(message, data, false); answer != 0)
        return answer;
    return GStdObject::Message(message, data);
}

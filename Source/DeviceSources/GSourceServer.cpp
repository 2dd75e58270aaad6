#include "GSourceServer.h"

#include "GDataSource.h"
#include "GFFTSource.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GUtils.h"
#include "ZIVASource.h"

GSourceServer::GSourceServer(GStdObject* parent) : GStdObject(13, parent) {}

GSourceServer::~GSourceServer() = default;

void GSourceServer::DeleteAllSources()
{
    DeleteAllChildren();
}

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

bool GSourceServer::ProcessTag(GFileIO& reader, int tag)
{
    GDataSource* source = nullptr;
    switch (tag)
    {
    case GFileIO::kTagFFTSource:
        source = new GFFTSource(this);
        break;
    case GFileIO::kTagHistogramSource:
        source = new GHistogramSource(this);
        break;
    case GFileIO::kTagCalcColumnSource2:
        // Equations are not parsed yet: the block is left for the caller to
        // pass over.
        GUtils::Trace(L"CalcColumnSource2 block not read: calculated-column sources are not built yet\n",
                      __FILE__, "GSourceServer::ProcessTag", __LINE__);
        return false;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
    source->ReadFromFile(reader);
    AddSource(source);
    return true;
}

std::vector<int> GSourceServer::GetDUDSourceIDs(int typeFilter) const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* source = dynamic_cast<ZIVASource*>(GetChildPtrFromIndex(i));
            source && (typeFilter == 0 || source->GetType() == typeFilter))
            ids.push_back(source->GetID());
    return ids;
}

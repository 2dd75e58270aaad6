#include "GSourceServer.h"

#include "GCalcColumnSource.h"
#include "GDUDDCUSource.h"
#include "GDataSource.h"
#include "GFFTSource.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GTextImportSource.h"
#include "GUtils.h"
#include "STextImportRequest.h"
#include "ZIVASource.h"

#include <memory>

GSourceServer::GSourceServer(GStdObject* parent) : GStdObject(13, parent) {}

GSourceServer::~GSourceServer() = default;

void GSourceServer::DeleteAllSources()
{
    DeleteAllChildren();
}

void GSourceServer::DeleteDataSourcesForUndo()
{
    std::vector<int> doomed;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GStdObject* child = GetChildPtrFromIndex(i);
        if (!dynamic_cast<ZIVASource*>(child) && !dynamic_cast<GDUDDCUSource*>(child))
            doomed.push_back(child->GetID());
    }
    for (int id : doomed)
        DeleteChildByID(this, id);
}

void GSourceServer::AddSource(GDataSource* source)
{
    if (!source || GetChildPtrFromID(source->GetID()))
        return;
    source->SetParent(this);
    InsertObject(source, 0, false);
}

GDataSource* GSourceServer::NewSource(int type, GStdObject* parent)
{
    // The sources of the other type codes come with their subsystems.
    switch (type)
    {
    case 25:
        return new GTextImportSource(parent);
    case 40:
        return new GDUDDCUSource(parent);
    case 27:
        return new GHistogramSource(parent);
    case 28:
        return new GFFTSource(parent);
    default:
        return nullptr;
    }
}

int GSourceServer::NewTextImportSource(STextImportRequest* request)
{
    std::unique_ptr<GDataSource> source(NewSource(25, this));
    if (!GUtils::Assert(dynamic_cast<GTextImportSource*>(source.get()) != nullptr, __FILE__,
                        "GSourceServer::NewTextImportSource", __LINE__))
        return -1;
    bool imported = false;
    if (source->GetID() != 0)
        imported = source->UserConfigure(request) && source->ParseInput(request) &&
                   source->UserGenerateData(request);
    return imported ? 0 : -1;
}

int GSourceServer::Message(int message, void* data)
{
    if (message == 495 || message == 496)
    {
        auto* request = static_cast<STextImportRequest*>(data);
        if (!GUtils::Assert(request != nullptr, __FILE__, "GSourceServer::Message", __LINE__))
            return -1;
        request->fileKind = message == 495 ? 1 : 5;
        return NewTextImportSource(request);
    }
    if (message == 551)
    {
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    }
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
    {
        // Equations are not parsed yet: the block is kept as it stands, so
        // that saving the document again does not lose it.
        auto* calc = new GCalcColumnSource(this);
        calc->KeepStoredBlock(reader.GetTagContent(tag));
        AddSource(calc);
        return true;
    }
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
    source->ReadFromFile(reader);
    AddSource(source);
    return true;
}

void GSourceServer::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDataSourceServer, true);
    GStdObject::WriteToXDUDStream(stream);
    for (int i = 0; i < GetChildCount(); ++i)
        GetChildPtrFromIndex(i)->WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDataSourceServer, true);
}

void GSourceServer::WriteForUndo(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDataSourceServer, true);
    GStdObject::WriteToXDUDStream(stream);
    for (int i = 0; i < GetChildCount(); ++i)
        if (GStdObject* child = GetChildPtrFromIndex(i); !dynamic_cast<ZIVASource*>(child))
            child->WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDataSourceServer, true);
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

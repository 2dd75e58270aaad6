#include "GFileIOObject.h"

#include "GAutoPool.h"
#include "GFileIO.h"

GFileIOObject::~GFileIOObject() = default;

void GFileIOObject::ReadFromFile(GFileIO& reader)
{
    if (!reader.BeginObjectRead())
        return;
    struct LoopScope
    {
        GFileIO& reader;
        int lastTag = GFileIO::kEndOfStream;
        ~LoopScope() { reader.EndObjectRead(lastTag); }
    } scope{reader};

    PrepareToReadFromFile();
    for (;;)
    {
        [[maybe_unused]] GAutoPool pool;
        int tag = reader.GetNextTag();
        scope.lastTag = tag;
        if (!ProcessTag(reader, tag))
            reader.FlushTag(tag);
        if (tag == GFileIO::kEndOfStream || tag == GFileIO::kTagStop || tag == GFileIO::kEndTag)
            break;
    }
}

void GFileIOObject::WriteToXDUDStream(std::wostream&) {}

bool GFileIOObject::ProcessTag(GFileIO&, int)
{
    return false;
}

void GFileIOObject::PrepareToReadFromFile() {}

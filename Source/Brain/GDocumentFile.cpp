// The document's section of the native file: writing it, reading it back,
// and what the object readers ask of the document while a file is read.
#include "GDocument.h"

#include "GFileIO.h"
#include "GPage.h"

void GDocument::WriteToXDUDStream(std::wostream& stream)
{
    GStdObject::WriteToXDUDStream(stream);
}

void GDocument::ReadFromFile(GFileIO& reader)
{
    GStdObject::ReadFromFile(reader);
}

bool GDocument::ProcessTag(GFileIO& reader, int tag)
{
    return GStdObject::ProcessTag(reader, tag);
}

void GDocument::WriteMathConstants(std::wostream&) {}

void GDocument::RestoreMaximizedTables()
{
    if (GPage* page = GetCurrentPage())
        page->RestoreMaximizedTables(true);
}

void GDocument::RemaximizeTables()
{
    if (GPage* page = GetCurrentPage())
        for (GStdObject* table : page->GetChildPtrVectorOfType(73))
            table->Message(90, nullptr);
}

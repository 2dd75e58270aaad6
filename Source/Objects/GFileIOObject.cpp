/*
 * Runs an object's read through the reader's loop; the defaults decline each tag and write
 * nothing.
 */
#include "GFileIOObject.h"

#include "GFileIO.h"

GFileIOObject::~GFileIOObject() = default;

void GFileIOObject::ReadFromFile(GFileIO& reader)
{
    // Passed as a callback, preparation never runs for an object skipped as too deep.
    reader.ReadObjectTags([&](int tag) { return ProcessTag(reader, tag); }, [this] { PrepareToReadFromFile(); });
}

void GFileIOObject::WriteToXDUDStream(std::wostream&) {}

bool GFileIOObject::ProcessTag(GFileIO&, int)
{
    return false;
}

void GFileIOObject::PrepareToReadFromFile() {}

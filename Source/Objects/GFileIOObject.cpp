#include "GFileIOObject.h"

GFileIOObject::~GFileIOObject() = default;

void GFileIOObject::ReadFromFile(GFileIO&) {}

void GFileIOObject::WriteToXDUDStream(std::wostream&) {}

bool GFileIOObject::ProcessTag(GFileIO&, int)
{
    return false;
}

void GFileIOObject::PrepareToReadFromFile() {}

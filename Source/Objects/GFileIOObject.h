// The base of every object that is read from and written to the tagged
// document stream.
#pragma once

#include <ostream>

class GFileIO;

class GFileIOObject
{
public:
    GFileIOObject() = default;
    virtual ~GFileIOObject();

    // Reads tags until this object's end tag and offers each to ProcessTag.
    virtual void ReadFromFile(GFileIO& reader);
    virtual void WriteToXDUDStream(std::wostream& stream);
    // True when the tag was consumed.
    virtual bool ProcessTag(GFileIO& reader, int tag);
    virtual void PrepareToReadFromFile();
};

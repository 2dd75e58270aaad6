// The base of every object that is read from and written to the tagged
// document stream.
#pragma once

#include "CObject.h"

#include <ostream>

class GFileIO;

class GFileIOObject : public CObject
{
public:
    GFileIOObject() = default;
    ~GFileIOObject() override;

    // The read loop: offers every tag of the reader to ProcessTag (and flushes
    // the ones it declines) until this object's end tag, a "Stop" tag or the
    // end of the stream.
    virtual void ReadFromFile(GFileIO& reader);
    virtual void WriteToXDUDStream(std::wostream& stream);
    // Reads one tag: a value tag by one GFileIO::GetTagContent, a block by the
    // child's ReadFromFile. True when the tag was consumed.
    virtual bool ProcessTag(GFileIO& reader, int tag);
    // Called first by ReadFromFile: objects that rebuild lists from the file
    // clear them here.
    virtual void PrepareToReadFromFile();

    // Writers of concrete classes write nothing while it is off (message 37).
    bool IsWriteOn() const { return mWriteOn; }
    void SetWriteOn(bool writeOn) { mWriteOn = writeOn; }

private:
    bool mWriteOn = true;
};

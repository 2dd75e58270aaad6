#include "GQZTStream.h"

#include "GFileNumberFacet.h"

GQZTStream::GQZTStream() : std::wiostream(nullptr)
{
    rdbuf(&mBuf);
    imbue(GFileNumberFacet::GetFileLocale());
}

GQZTStream::~GQZTStream()
{
    rdbuf(nullptr);
    // Only an explicit close commits a write: a stream dropped while an
    // exception unwinds must not replace the file with half a document.
    mBuf.Abandon();
}

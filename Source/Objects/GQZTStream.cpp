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
    mBuf.Close();
}

#include "GQZTStream.h"

#include <locale>

GQZTStream::GQZTStream() : std::wiostream(nullptr)
{
    rdbuf(&mBuf);
    imbue(std::locale::classic());
}

GQZTStream::~GQZTStream()
{
    rdbuf(nullptr);
    mBuf.Close();
}

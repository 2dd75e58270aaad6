// A wide input/output stream over one file, owned by the file reference that
// opened it. Numbers are written and read in the classic locale, exponents
// with at least three digits (GFileNumberFacet).
#pragma once

#include "GQZTStreambuf.h"

#include <istream>

class GQZTStream : public std::wiostream
{
public:
    GQZTStream();
    ~GQZTStream() override;

    GQZTStreambuf* GetStreambuf() { return &mBuf; }
    const GQZTStreambuf* GetStreambuf() const { return &mBuf; }
    bool IsOpen() const { return mBuf.IsOpen(); }
    bool HasDataError() const { return mBuf.HasDataError(); }
    bool HasOnlyMalformedText() const { return mBuf.HasOnlyMalformedText(); }

private:
    GQZTStreambuf mBuf;
};

// A wide stream buffer that reads UTF-16LE units from bytes held by the
// caller (the clipboard's data), decoding them as they are read: a paste is
// read straight from the clipboard's bytes, never copied into wide text. The
// text ends at its first zero unit or at the last whole unit; a surrogate
// pair is one character, a lone surrogate reads as U+FFFD. Lines of ASCII
// can be taken as bytes, one a unit, which the document reader uses for the
// cells of columns.
#pragma once

#include "GByteStreambuf.h"

#include <cstddef>

class GUTF16InStreambuf : public GByteStreambuf
{
public:
    // The bytes must stay unchanged for the buffer's life.
    GUTF16InStreambuf(const char* bytes, std::size_t size);

    bool GetBytes(const char*& begin, const char*& end) override;
    void TakeBytes(std::size_t n) override;
    bool MoreBytes() override;
    void SetLineAreas(bool lineAreas) override { mLineAreas = lineAreas; }
    // The stream is read only.
    bool PutBytes(const char*, std::size_t) override { return false; }

protected:
    int_type underflow() override;

private:
    unsigned Unit(std::size_t index) const
    {
        return static_cast<unsigned char>(mUnits[2 * index]) |
               static_cast<unsigned>(static_cast<unsigned char>(mUnits[2 * index + 1])) << 8;
    }
    // Gives the characters of the get area not yet taken back to the units.
    void GiveBackCharacters();
    // Fills the bytes with the units from first on, as many as fit.
    void NarrowFrom(std::size_t first);

    static constexpr std::size_t kWideCapacity = 4096;
    static constexpr std::size_t kByteCapacity = 16384;

    const char* mUnits;
    // Units up to the end of the text (the first zero unit, once found).
    std::size_t mEnd;
    // The unit after the last one decoded into the get area or taken as bytes.
    std::size_t mNext = 0;
    // The unit where the get area's first character began.
    std::size_t mAreaStart = 0;
    wchar_t mGetBuffer[kWideCapacity];
    // Units [mBytesStart, mBytesStart + mBytesHeld) narrowed to bytes.
    char mBytes[kByteCapacity];
    std::size_t mBytesStart = 0;
    std::size_t mBytesHeld = 0;
    bool mLineAreas = false;
};

#include "GUTF16InStreambuf.h"

#include <algorithm>

GUTF16InStreambuf::GUTF16InStreambuf(const char* bytes, std::size_t size) : mUnits(bytes), mEnd(size / 2)
{
    setg(mGetBuffer, mGetBuffer, mGetBuffer);
}

GUTF16InStreambuf::int_type GUTF16InStreambuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    mAreaStart = mNext;
    std::size_t filled = 0;
    while (filled < kWideCapacity && mNext < mEnd)
    {
        const unsigned unit = Unit(mNext);
        if (unit == 0)
        {
            mEnd = mNext;
            break;
        }
        ++mNext;
        wchar_t c = static_cast<wchar_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            const unsigned low = mNext < mEnd ? Unit(mNext) : 0;
            if (unit <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF)
            {
                c = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++mNext;
            }
            else
                c = static_cast<wchar_t>(0xFFFD);
        }
        mGetBuffer[filled++] = c;
        if (mLineAreas && (c == L'\n' || c == L'\r'))
            break;
    }
    setg(mGetBuffer, mGetBuffer, mGetBuffer + filled);
    return filled == 0 ? traits_type::eof() : traits_type::to_int_type(mGetBuffer[0]);
}

void GUTF16InStreambuf::GiveBackCharacters()
{
    if (gptr() == egptr())
    {
        setg(mGetBuffer, mGetBuffer, mGetBuffer);
        return;
    }
    // A character of a surrogate pair took two units.
    std::size_t unit = mAreaStart;
    for (const wchar_t* p = eback(); p != gptr(); ++p)
        unit += static_cast<unsigned long>(*p) > 0xFFFF ? 2 : 1;
    mNext = unit;
    setg(mGetBuffer, mGetBuffer, mGetBuffer);
}

void GUTF16InStreambuf::NarrowFrom(std::size_t first)
{
    mBytesStart = first;
    mBytesHeld = 0;
    const std::size_t count = first < mEnd ? std::min(mEnd - first, kByteCapacity) : 0;
    const auto* units = reinterpret_cast<const unsigned char*>(mUnits) + 2 * first;
    // A pasted data set is megabytes of these units: each block is first
    // searched for the zero unit that ends the text and then narrowed, in
    // loops without an exit that the compiler turns into vector code.
    constexpr std::size_t kBlock = 64;
    for (std::size_t at = 0; at < count; at += kBlock)
    {
        const std::size_t n = std::min(kBlock, count - at);
        const unsigned char* block = units + 2 * at;
        const auto unit = [block](std::size_t k) { return block[2 * k] | static_cast<unsigned>(block[2 * k + 1]) << 8; };
        unsigned least = 0xFFFF;
        for (std::size_t k = 0; k < n; ++k)
            least = std::min(least, unit(k));
        std::size_t taken = n;
        if (least == 0)
        {
            taken = 0;
            while (unit(taken) != 0)
                ++taken;
        }
        // Anything but ASCII becomes a byte that no number or line end is.
        char* out = mBytes + mBytesHeld;
        for (std::size_t k = 0; k < taken; ++k)
            out[k] = static_cast<char>(unit(k) < 0x80 ? unit(k) : 0x80);
        mBytesHeld += taken;
        if (taken < n)
        {
            mEnd = first + at + taken;
            return;
        }
    }
}

bool GUTF16InStreambuf::GetBytes(const char*& begin, const char*& end)
{
    GiveBackCharacters();
    if (mNext < mBytesStart || mNext >= mBytesStart + mBytesHeld)
        NarrowFrom(mNext);
    begin = mBytes + (mNext - mBytesStart);
    end = mBytes + mBytesHeld;
    return true;
}

void GUTF16InStreambuf::TakeBytes(std::size_t n)
{
    mNext += n;
}

bool GUTF16InStreambuf::MoreBytes()
{
    const std::size_t heldEnd = mBytesStart + mBytesHeld;
    if (mNext > heldEnd || heldEnd >= mEnd || heldEnd - mNext >= kByteCapacity)
        return false;
    NarrowFrom(mNext);
    return mBytesStart + mBytesHeld > heldEnd;
}

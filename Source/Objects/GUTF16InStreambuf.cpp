#include "GUTF16InStreambuf.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
namespace
{
// The 64 units at bytes (UTF-16LE) as 64 bytes at out, ASCII as it is and
// any other unit as 0x80; false, writing nothing, when a unit is zero.
bool NarrowWholeBlock(const unsigned char* bytes, char* out)
{
    static_assert(std::endian::native == std::endian::little, "SSE2 units are little-endian");
    __m128i units[8];
    __m128i zeros = _mm_setzero_si128();
    for (int i = 0; i < 8; ++i)
    {
        units[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
        zeros = _mm_or_si128(zeros, _mm_cmpeq_epi16(units[i], _mm_setzero_si128()));
    }
    if (_mm_movemask_epi8(zeros) != 0)
        return false;
    const __m128i top = _mm_set1_epi16(0x80);
    for (int i = 0; i < 8; i += 2)
    {
        // min(unit, 0x80), which the signed saturation of the pack keeps.
        const __m128i low = _mm_sub_epi16(units[i], _mm_subs_epu16(units[i], top));
        const __m128i high = _mm_sub_epi16(units[i + 1], _mm_subs_epu16(units[i + 1], top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * i), _mm_packus_epi16(low, high));
    }
    return true;
}
} // namespace
#endif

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
    // The units as 16-bit numbers, so that the loops work on eight of them
    // at a time rather than widening each to 32 bits.
    std::uint16_t block[kBlock];
    for (std::size_t at = 0; at < count; at += kBlock)
    {
        const std::size_t n = std::min(kBlock, count - at);
        const unsigned char* bytes = units + 2 * at;
#if defined(__SSE2__)
        // A whole block without a zero unit, eight units a step: each unit
        // above 0x80 is brought down to it, and the units packed to bytes.
        if (n == kBlock && NarrowWholeBlock(bytes, mBytes + mBytesHeld))
        {
            mBytesHeld += kBlock;
            continue;
        }
#endif
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(block, bytes, 2 * n);
        else
            for (std::size_t k = 0; k < n; ++k)
                block[k] = static_cast<std::uint16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
        std::uint16_t least = 0xFFFF;
        for (std::size_t k = 0; k < n; ++k)
            least = std::min(least, block[k]);
        std::size_t taken = n;
        if (least == 0)
        {
            taken = 0;
            while (block[taken] != 0)
                ++taken;
        }
        // Anything but ASCII becomes a byte that no number or line end is.
        char* out = mBytes + mBytesHeld;
        for (std::size_t k = 0; k < taken; ++k)
            out[k] = static_cast<char>(block[k] < 0x80 ? block[k] : 0x80);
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

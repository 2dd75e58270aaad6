/*
 * Wide characters gather in the put area and become UTF-16LE bytes when it fills, on a flush, or
 * when PutBytes or Finish is called. Both routes build their bytes in the same mBytes and pass
 * them to the sink through Emit. Finish has to come last, because destruction writes nothing that
 * is still pending.
 */
#include "GUTF16OutStreambuf.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace
{
char* PutUnit(char* at, unsigned unit)
{
    *at++ = static_cast<char>(unit & 0xFF);
    *at++ = static_cast<char>(unit >> 8);
    return at;
}
} // namespace

GUTF16OutStreambuf::GUTF16OutStreambuf(Sink sink) : mSink(std::move(sink))
{
    setp(mPutBuffer, mPutBuffer + kWideCapacity);
}

bool GUTF16OutStreambuf::Emit(const char* bytes, std::size_t n)
{
    // After one refusal the sink is not called again, and an empty batch never reaches it.
    if (!mFailed && n != 0 && !mSink(bytes, n))
        mFailed = true;
    return !mFailed;
}

bool GUTF16OutStreambuf::WritePending()
{
    const wchar_t* const end = pptr();
    char* at = mBytes;
    for (const wchar_t* p = pbase(); p != end && !mEnded; ++p)
    {
        const auto c = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(*p));
        if (c == 0)
            mEnded = true;
        else if (c < 0x10000)
            at = PutUnit(at, static_cast<unsigned>(c));
        else if (c <= 0x10FFFF)
        {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten 0x200
            // give 0xDE00.
            at = PutUnit(at, static_cast<unsigned>(0xD800 + ((c - 0x10000) >> 10)));
            at = PutUnit(at, static_cast<unsigned>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            at = PutUnit(at, 0xFFFD);
    }
    // The area is emptied even if the sink then fails, so no character is sent twice.
    setp(mPutBuffer, mPutBuffer + kWideCapacity);
    return Emit(mBytes, static_cast<std::size_t>(at - mBytes));
}

GUTF16OutStreambuf::int_type GUTF16OutStreambuf::overflow(int_type c)
{
    if (!WritePending())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
    {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int GUTF16OutStreambuf::sync()
{
    return WritePending() ? 0 : -1;
}

bool GUTF16OutStreambuf::PutBytes(const char* bytes, std::size_t n)
{
    // Characters written earlier must leave first, both to keep the order and because the loop
    // below overwrites mBytes.
    if (!WritePending())
        return false;
    if (mEnded)
        return !mFailed;
    // The text ends at its first zero: found once, so that the widening loop
    // has nothing to test but its count.
    bool endsHere = false;
    if (const void* zero = n != 0 ? std::memchr(bytes, 0, n) : nullptr)
    {
        n = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
        endsHere = true;
    }
    while (n != 0)
    {
        const std::size_t batch = n < kByteCapacity / 2 ? n : kByteCapacity / 2;
        for (std::size_t i = 0; i < batch; ++i)
        {
            mBytes[2 * i] = bytes[i];
            mBytes[2 * i + 1] = '\0';
        }
        if (!Emit(mBytes, 2 * batch))
            return false;
        bytes += batch;
        n -= batch;
    }
    mEnded = mEnded || endsHere;
    return !mFailed;
}

bool GUTF16OutStreambuf::Finish()
{
    // A failure here is remembered in mFailed, which Emit reports below.
    WritePending();
    mEnded = true;
    static const char kZero[2] = {0, 0};
    return Emit(kZero, 2);
}

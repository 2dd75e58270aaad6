#include "GQZTStreambuf.h"

#include "GCodecvtUTF8.h"
#include "GUtils.h"

#include <cstring>

GQZTStreambuf::GQZTStreambuf()
{
    setg(mGetBuffer, mGetBuffer, mGetBuffer);
    setp(nullptr, nullptr);
}

GQZTStreambuf::~GQZTStreambuf()
{
    Abandon();
}

bool GQZTStreambuf::Open(const std::wstring& path, int mode)
{
    mInner.clear();
    mInner.open(path, mode, mCompress, mReplaceViaTemp && (mode & gzstreambuf::kOut));
    mHeld = mDecodeStart = mDecodeEnd = 0;
    mDecodedAtEnd = false;
    mDataError = false;
    mWriteError = false;
    mTracedBadText = false;
    setg(mGetBuffer, mGetBuffer, mGetBuffer);
    if (IsOpen() && (mode & gzstreambuf::kOut))
        setp(mPutBuffer, mPutBuffer + kWideCapacity);
    else
        setp(nullptr, nullptr);
    return IsOpen();
}

bool GQZTStreambuf::Close()
{
    if (!IsOpen())
        return !mWriteError;
    bool ok = WritePending();
    setp(nullptr, nullptr);
    mInner.close();
    if (mInner.rdbuf()->write_error() || mInner.bad())
        mWriteError = true;
    return ok && !mWriteError;
}

void GQZTStreambuf::Abandon()
{
    if (!IsOpen())
        return;
    if (!mInner.rdbuf()->is_replacing())
    {
        Close();
        return;
    }
    setp(nullptr, nullptr);
    mInner.abandon();
}

// Converts the characters in the put area and hands their bytes on.
bool GQZTStreambuf::WritePending()
{
    const wchar_t* next = pbase();
    const wchar_t* end = pptr();
    char bytes[GCodecvtUTF8::kMarkBytes + 1024 * GCodecvtUTF8::kMaxBytesPerChar];
    while (next < end)
    {
        const wchar_t* chunkEnd = std::min(end, next + 1024);
        char* out;
        GCodecvtUTF8::Encode(mMarkState, next, chunkEnd, next, bytes, bytes + sizeof bytes, out);
        std::streamsize n = out - bytes;
        if (n > 0 && mInner.rdbuf()->sputn(bytes, n) != n)
        {
            mInner.setstate(std::ios::failbit);
            mWriteError = true;
            return false;
        }
    }
    if (pbase())
        setp(mPutBuffer, mPutBuffer + kWideCapacity);
    return !mWriteError;
}

GQZTStreambuf::int_type GQZTStreambuf::overflow(int_type c)
{
    if (!IsOpen() || pbase() == nullptr)
        return traits_type::eof();
    if (!WritePending())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int GQZTStreambuf::sync()
{
    if (!IsOpen() || pbase() == nullptr)
        return 0;
    if (!WritePending())
        return -1;
    return mInner.rdbuf()->pubsync() == 0 ? 0 : -1;
}

GQZTStreambuf::int_type GQZTStreambuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!IsOpen())
        return traits_type::eof();

    // Keep the bytes that the last decoding left over.
    mHeld -= mDecodeEnd;
    std::memmove(mBytes, mBytes + mDecodeEnd, static_cast<std::size_t>(mHeld));
    mDecodeStart = mDecodeEnd = 0;

    bool atEnd = false;
    wchar_t* produced = mGetBuffer;
    // Loop until at least one character is decoded or the file ends.
    while (produced == mGetBuffer && !atEnd)
    {
        std::streamsize got = mInner.rdbuf()->sgetn(mBytes + mHeld, kByteCapacity - mHeld);
        atEnd = got < kByteCapacity - mHeld;
        mHeld += static_cast<int>(got);
        int start = 0;
        if (mMarkState == 0 && (mHeld >= 3 || atEnd))
        {
            if (mHeld >= 3 && std::memcmp(mBytes, "\xEF\xBB\xBF", 3) == 0)
            {
                mTextEncoding = GCodecvtUTF8::kUTF8;
                start = 3;
            }
            mMarkState = 1;
        }
        mDataErrorBefore = mDataError;
        const char* next;
        bool bad = false;
        GCodecvtUTF8::Decode(mTextEncoding, mBytes + start, mBytes + mHeld, next, mGetBuffer,
                             mGetBuffer + kWideCapacity, produced, atEnd, bad);
        if (bad)
        {
            mDataError = true;
            if (!mTracedBadText)
            {
                mTracedBadText = true;
                GUtils::Trace(L"Malformed text in the file: shown as U+FFFD", __FILE__,
                              "GQZTStreambuf::underflow", __LINE__);
            }
        }
        mDecodeStart = start;
        mDecodeEnd = static_cast<int>(next - mBytes);
        mDecodeEncoding = mTextEncoding;
        mDecodedAtEnd = atEnd;
        if (produced == mGetBuffer)
        {
            if (atEnd && mDecodeEnd < mHeld)
            {
                // Bytes that no encoding can consume: count them as damage.
                mDataError = true;
                mDecodeEnd = mHeld;
            }
            else if (!atEnd)
            {
                // Only a cut-off sequence: move it to the front and read on.
                mHeld -= mDecodeEnd;
                std::memmove(mBytes, mBytes + mDecodeEnd, static_cast<std::size_t>(mHeld));
                mDecodeStart = mDecodeEnd = 0;
            }
        }
    }
    setg(mGetBuffer, mGetBuffer, produced);
    if (produced == mGetBuffer)
        return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}

void GQZTStreambuf::SetTextEncoding(int encoding)
{
    mTextEncoding = encoding;
    if (gptr() == nullptr || gptr() >= egptr() || encoding == mDecodeEncoding)
        return;
    // Characters after the read position were decoded ahead in the old
    // encoding. Decode the ones already read again to find the byte where the
    // rest begins, and leave those bytes to the next refill.
    std::ptrdiff_t consumed = gptr() - eback();
    const char* next;
    wchar_t* produced;
    bool bad = false;
    GCodecvtUTF8::Decode(mDecodeEncoding, mBytes + mDecodeStart, mBytes + mHeld, next, mGetBuffer,
                         mGetBuffer + consumed, produced, mDecodedAtEnd, bad);
    mDataError = mDataErrorBefore || bad;
    mDecodeEnd = static_cast<int>(next - mBytes);
    mDecodeEncoding = encoding;
    setg(mGetBuffer, mGetBuffer + consumed, mGetBuffer + consumed);
}

/*
 * Moves text between wide characters and the bytes of an inner gzstream, in either direction.
 * Writing fills the put area until overflow, sync, PutBytes or Close has WritePending encode it.
 * Reading goes through underflow, which decodes from a byte buffer whose offsets record which
 * bytes the get area came from. Those offsets let SetTextEncoding and GetBytes turn a character
 * position back into a byte position. For raw reading, GetBytes comes first, then TakeBytes and
 * MoreBytes, as it empties the get area they leave alone.
 */
#include "GQZTStreambuf.h"

#include "GCodecvtUTF8.h"
#include "GUtils.h"

#include <cstring>

namespace
{
// The first "\r" or "\n" in [p, end), or null.
const char* FindLineBreak(const char* p, const char* end)
{
    // Stops at whichever break character comes first, so "\r\n" is split: "a\r\nb" gives the areas
    // "a\r", "\n" and "b".
    for (; p != end; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return nullptr;
}
} // namespace

GQZTStreambuf::GQZTStreambuf()
{
    setg(mGetBuffer, mGetBuffer, mGetBuffer);
    setp(nullptr, nullptr);
}

GQZTStreambuf::~GQZTStreambuf()
{
    Abandon();
}

// Encoding, mark state, compression and replacement are not reset here, so settings made before
// the call apply to the file being opened.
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
    // The put area exists only while open for writing. The other methods test pbase() for null to
    // tell writing from reading.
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
    // The pending characters must be encoded while the inner stream is still open. Dropping the
    // put area afterwards sends later writes to overflow, which refuses them.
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
    // Without a replacement in progress there is no old content to go back to, so the pending
    // characters are still written.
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
        // At most 1024 characters are encoded at a time, which together with a byte-order mark fit
        // in the local array.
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
    // Called with eof, overflow only flushes. Otherwise WritePending has just emptied the put
    // area, so there is room for the character.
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

    // The mark must be settled first, as its bytes would otherwise be decoded as text. With mHeld
    // 10, mDecodeEnd 4 and a break at offset 6, bytes 4 to 6 are decoded, mDecodeEnd becomes 7 and
    // three bytes wait.
    if (mLineAreas && mMarkState != 0 && mDecodeEnd < mHeld)
    {
        // The bytes at hand hold the next line whole: decode just that line
        // (it ends with an ASCII break, so no character is cut off).
        const char* from = mBytes + mDecodeEnd;
        const char* lineEnd = FindLineBreak(from, mBytes + mHeld);
        if (lineEnd != nullptr)
        {
            mDataErrorBefore = mDataError;
            const char* next;
            wchar_t* produced;
            bool bad = false;
            GCodecvtUTF8::Decode(mTextEncoding, from, lineEnd + 1, next, mGetBuffer,
                                 mGetBuffer + kWideCapacity, produced, false, bad);
            if (bad)
                NoteBadText();
            mDecodeStart = mDecodeEnd;
            mDecodeEnd = static_cast<int>(next - mBytes);
            mDecodeEncoding = mTextEncoding;
            mDecodedAtEnd = false;
            setg(mGetBuffer, mGetBuffer, produced);
            return traits_type::to_int_type(*gptr());
        }
    }

    // Keep the bytes that the last decoding left over.
    mHeld -= mDecodeEnd;
    // The leftover may be part of a character. If 4094 of 4096 bytes were decoded, the last two
    // move to the front and up to 4094 new ones follow them.
    std::memmove(mBytes, mBytes + mDecodeEnd, static_cast<std::size_t>(mHeld));
    mDecodeStart = mDecodeEnd = 0;

    bool atEnd = false;
    wchar_t* produced = mGetBuffer;
    // Loop until at least one character is decoded or the file ends.
    while (produced == mGetBuffer && !atEnd)
    {
        std::streamsize got = mInner.rdbuf()->sgetn(mBytes + mHeld, kByteCapacity - mHeld);
        // A short read means the end of the file. When the buffer is already full, zero bytes are
        // requested and 0 < 0 stays false, so that is not mistaken for the end.
        atEnd = got < kByteCapacity - mHeld;
        mHeld += static_cast<int>(got);
        int start = 0;
        if (mMarkState == 0 && (mHeld >= 3 || atEnd))
        {
            // A mark found here overrides the encoding set earlier, and its three bytes are
            // skipped. The search is over after this, found or not.
            if (mHeld >= 3 && std::memcmp(mBytes, "\xEF\xBB\xBF", 3) == 0)
            {
                mTextEncoding = GCodecvtUTF8::kUTF8;
                start = 3;
            }
            mMarkState = 1;
        }
        // Kept so that SetTextEncoding can take back damage noted only in characters decoded
        // ahead.
        mDataErrorBefore = mDataError;
        // With line areas, the decoding stops after the first line break.
        const char* decodeEnd = mBytes + mHeld;
        bool decodeAtEnd = atEnd;
        if (mLineAreas)
            if (const char* lineEnd = FindLineBreak(mBytes + start, decodeEnd))
            {
                decodeEnd = lineEnd + 1;
                // More bytes may follow the line, even when the file has ended. A later refill
                // then reads nothing and sees the end itself.
                decodeAtEnd = false;
            }
        const char* next;
        bool bad = false;
        GCodecvtUTF8::Decode(mTextEncoding, mBytes + start, decodeEnd, next, mGetBuffer,
                             mGetBuffer + kWideCapacity, produced, decodeAtEnd, bad);
        if (bad)
            NoteBadText();
        mDecodeStart = start;
        mDecodeEnd = static_cast<int>(next - mBytes);
        mDecodeEncoding = mTextEncoding;
        mDecodedAtEnd = decodeAtEnd;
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
    // With nothing decoded ahead, the next refill simply uses the new encoding.
    if (gptr() == nullptr || gptr() >= egptr() || encoding == mDecodeEncoding)
        return;
    // Characters after the read position were decoded ahead in the old
    // encoding. Decode the ones already read again to find the byte where the
    // rest begins, and leave those bytes to the next refill.
    std::ptrdiff_t consumed = gptr() - eback();
    const char* next;
    wchar_t* produced;
    bool bad = false;
    // The output limit stops the decoding after exactly the characters already read, leaving next
    // at the first unread byte. Four characters read as "café" in UTF-8 put it five bytes on.
    GCodecvtUTF8::Decode(mDecodeEncoding, mBytes + mDecodeStart, mBytes + mHeld, next, mGetBuffer,
                         mGetBuffer + consumed, produced, mDecodedAtEnd, bad);
    mDataError = mDataErrorBefore || bad;
    mDecodeEnd = static_cast<int>(next - mBytes);
    mDecodeEncoding = encoding;
    // The read position is now the end of the area, so the next read calls underflow, which starts
    // from mDecodeEnd.
    setg(mGetBuffer, mGetBuffer + consumed, mGetBuffer + consumed);
}

void GQZTStreambuf::NoteBadText()
{
    mDataError = true;
    // Traced once per Open, however many bad places there are.
    if (!mTracedBadText)
    {
        mTracedBadText = true;
        GUtils::Trace(L"Malformed text in the file: shown as U+FFFD", __FILE__, "GQZTStreambuf::NoteBadText",
                      __LINE__);
    }
}

// --- Bytes straight from the file ---

bool GQZTStreambuf::GetBytes(const char*& begin, const char*& end)
{
    if (!IsOpen() || pbase() != nullptr || mMarkState == 0)
        return false;
    if (gptr() < egptr())
    {
        // Find the byte where the characters not yet taken begin, and give
        // those characters back to the bytes.
        const std::ptrdiff_t consumed = gptr() - eback();
        // Equal counts allow plain arithmetic: if 80 bytes gave 80 characters and 30 were read,
        // the unread bytes start 30 after mDecodeStart.
        if (mDecodeEnd - mDecodeStart == egptr() - eback())
            mDecodeEnd = mDecodeStart + static_cast<int>(consumed); // one byte a character
        else
        {
            const char* next;
            wchar_t* produced;
            bool bad = false;
            GCodecvtUTF8::Decode(mDecodeEncoding, mBytes + mDecodeStart, mBytes + mHeld, next, mGetBuffer,
                                 mGetBuffer + consumed, produced, mDecodedAtEnd, bad);
            mDecodeEnd = static_cast<int>(next - mBytes);
        }
        mDecodeStart = mDecodeEnd;
        // Empties the get area, or the same text would be delivered both as bytes and as
        // characters.
        setg(mGetBuffer, mGetBuffer, mGetBuffer);
    }
    begin = mBytes + mDecodeEnd;
    end = mBytes + mHeld;
    return true;
}

// n must not exceed the span from GetBytes; it is not checked. Both offsets move, since no
// characters in the get area stand for these bytes.
void GQZTStreambuf::TakeBytes(std::size_t n)
{
    mDecodeEnd += static_cast<int>(n);
    mDecodeStart = mDecodeEnd;
}

bool GQZTStreambuf::MoreBytes()
{
    mHeld -= mDecodeEnd;
    // Moving the bytes invalidates the pointers GetBytes gave, so it must be called again. With
    // 100 held and 60 taken, 40 move to the front.
    std::memmove(mBytes, mBytes + mDecodeEnd, static_cast<std::size_t>(mHeld));
    mDecodeStart = mDecodeEnd = 0;
    if (mHeld == kByteCapacity)
        return false;
    const std::streamsize got = mInner.rdbuf()->sgetn(mBytes + mHeld, kByteCapacity - mHeld);
    mHeld += static_cast<int>(got);
    return got > 0;
}

bool GQZTStreambuf::PutBytes(const char* bytes, std::size_t n)
{
    // Characters put earlier go out first, which keeps the text in order.
    if (!IsOpen() || pbase() == nullptr || !WritePending())
        return false;
    if (n == 0)
        return true;
    // These bytes bypass the encoder, so a mark still due is written here. An empty call returns
    // before this and leaves it due.
    if (mMarkState == 0)
    {
        static const char kMark[] = "\xEF\xBB\xBF";
        if (mInner.rdbuf()->sputn(kMark, 3) != 3)
        {
            mInner.setstate(std::ios::failbit);
            mWriteError = true;
            return false;
        }
        mMarkState = 1;
    }
    if (mInner.rdbuf()->sputn(bytes, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n))
    {
        mInner.setstate(std::ios::failbit);
        mWriteError = true;
        return false;
    }
    return true;
}

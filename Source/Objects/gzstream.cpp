#include "gzstream.h"

#include "GLargeBlock.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr unsigned kGzBufferSize = 16384;
// A member is inflated whole (libdeflate, about twice zlib's speed) into a
// buffer of this much text; a larger member (of an older build or another
// tool), one whose compressed bytes do not fit the input window and a
// damaged one stream through zlib instead, as every member once did.
constexpr std::size_t kMostMemberText = kGzMemberText;
// The input of a gzip file once a member is to be inflated whole (one huge
// page): topped up whenever less than a member of the most text, stored
// uncompressed with its header and trailer, is at hand.
constexpr std::size_t kInputWindow = std::size_t{2} << 20;
constexpr std::size_t kMostMemberInput = kMostMemberText + (std::size_t{64} << 10);
static_assert(kMostMemberInput < kInputWindow, "a member's input fits the window");
// Room before a member's inflated text for the last bytes read before it,
// the stream buffer's put-back room.
constexpr std::size_t kTextBack = 8;
constexpr unsigned char kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B};
constexpr int kHeaderCrcFlag = 0x02, kExtraFieldFlag = 0x04, kOrigNameFlag = 0x08, kCommentFlag = 0x10,
              kReservedFlags = 0xE0;
} // namespace

struct SGzipFile
{
    z_stream stream{};
    int lastError = kGzOK;
    bool endOfInput = false;
    std::FILE* file = nullptr;
    // The input bytes (a GLargeBlock): the small buffer, or the window.
    unsigned char* inBuffer = nullptr;
    std::size_t inCapacity = 0;
    std::unique_ptr<unsigned char[]> outBuffer;
    uLong crc = 0;
    bool transparent = false;
    char mode = 0;
    long start = 0;
    bool compressor = false;
    bool decompressor = false;
    bool dataError = false;
    bool writeFailed = false;
    // Uncompressed bytes of the current member: for the length check of a
    // read, and where a write starts the next member.
    uLong memberBytes = 0;
    SSaveTarget target; // of a replacing write
    // A member's header is read and none of its data yet.
    bool atMember = false;
    libdeflate_decompressor* inflater = nullptr;
    // A member inflated whole and checked: its text at text + kTextBack,
    // read from textAt on, after the textBack bytes read before it. The
    // buffer holds kTextBack + kMostMemberText bytes once made.
    unsigned char* text = nullptr;
    bool inText = false;
    std::size_t textSize = 0;
    std::size_t textAt = 0;
    std::size_t textBack = 0;
    // The last bytes read, for the room before the next member's text.
    unsigned char tail[kTextBack] = {};
    std::size_t tailCount = 0;
};

namespace
{
void SetDataError(SGzipFile* s)
{
    s->lastError = kGzDataError;
    s->dataError = true;
}

bool Refill(SGzipFile* s)
{
    if (s->endOfInput)
        return false;
    size_t kept = s->stream.avail_in;
    if (kept > 0 && s->stream.next_in != s->inBuffer)
        std::memmove(s->inBuffer, s->stream.next_in, kept);
    size_t got = std::fread(s->inBuffer + kept, 1, s->inCapacity - kept, s->file);
    if (got == 0)
    {
        s->endOfInput = true;
        if (std::ferror(s->file))
            s->lastError = kGzFileError;
    }
    s->stream.next_in = s->inBuffer;
    s->stream.avail_in = static_cast<uInt>(kept + got);
    return got > 0;
}

// Next byte of the input, or -1 at the end of the file.
int GetByte(SGzipFile* s)
{
    if (s->stream.avail_in == 0 && !Refill(s))
        return -1;
    s->stream.avail_in--;
    return *s->stream.next_in++;
}

// Little-endian 32-bit value; false when the file ends first.
bool GetLong(SGzipFile* s, uLong& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i)
    {
        int c = GetByte(s);
        if (c < 0)
            return false;
        value |= static_cast<uLong>(c) << (8 * i);
    }
    return true;
}

// Whether the rest of the input is zero bytes, as written by tools that pad a
// gzip file to a block size; reads the input to its end.
bool OnlyZerosLeft(SGzipFile* s)
{
    do
    {
        for (uInt i = 0; i < s->stream.avail_in; ++i)
            if (s->stream.next_in[i] != 0)
                return false;
        s->stream.next_in += s->stream.avail_in;
        s->stream.avail_in = 0;
    } while (Refill(s));
    return s->lastError != kGzFileError;
}

// Reads a gzip member header. A file that does not begin with the magic bytes
// is plain (transparent) when atFileStart, and damaged otherwise. A member
// whose header reads well is next (atMember).
void CheckHeader(SGzipFile* s, bool atFileStart)
{
    while (s->stream.avail_in < 2 && Refill(s))
    {
    }
    if (s->stream.avail_in < 2 || s->stream.next_in[0] != 0x1F || s->stream.next_in[1] != 0x8B)
    {
        bool more = s->stream.avail_in != 0;
        if (atFileStart)
            s->transparent = more;
        else if (more && !OnlyZerosLeft(s))
            s->dataError = true; // bytes after the last member that are not another member
        s->lastError = (atFileStart && more) ? kGzOK : kGzStreamEnd;
        return;
    }
    s->stream.avail_in -= 2;
    s->stream.next_in += 2;

    int method = GetByte(s);
    int flags = GetByte(s);
    if (method != Z_DEFLATED || flags < 0 || (flags & kReservedFlags) != 0)
    {
        SetDataError(s);
        return;
    }
    for (int i = 0; i < 6; ++i)
        GetByte(s);
    if (flags & kExtraFieldFlag)
    {
        int lo = GetByte(s), hi = GetByte(s);
        unsigned len = (lo < 0 || hi < 0) ? 0u : static_cast<unsigned>(lo | (hi << 8));
        while (len-- != 0 && GetByte(s) >= 0)
        {
        }
    }
    if (flags & kOrigNameFlag)
    {
        int c;
        while ((c = GetByte(s)) > 0)
        {
        }
    }
    if (flags & kCommentFlag)
    {
        int c;
        while ((c = GetByte(s)) > 0)
        {
        }
    }
    if (flags & kHeaderCrcFlag)
    {
        GetByte(s);
        GetByte(s);
    }
    if (s->endOfInput && s->stream.avail_in == 0)
        SetDataError(s);
    else
    {
        s->lastError = kGzOK;
        s->atMember = true;
    }
}

// Little-endian 32-bit value at p.
uLong LongAt(const unsigned char* p)
{
    return static_cast<uLong>(p[0]) | static_cast<uLong>(p[1]) << 8 | static_cast<uLong>(p[2]) << 16 |
           static_cast<uLong>(p[3]) << 24;
}

// Keeps the last bytes of those just read, after the ones kept before.
void NoteRead(SGzipFile* s, const unsigned char* bytes, std::size_t n)
{
    if (n >= kTextBack)
    {
        std::memcpy(s->tail, bytes + n - kTextBack, kTextBack);
        s->tailCount = kTextBack;
        return;
    }
    const std::size_t keep = std::min(s->tailCount, kTextBack - n);
    std::memmove(s->tail, s->tail + s->tailCount - keep, keep);
    std::memcpy(s->tail + keep, bytes, n);
    s->tailCount = keep + n;
}

// Makes the input the window and tops it up. False when there is no room for
// the window or the file cannot be read.
bool FillWindow(SGzipFile* s)
{
    if (s->inCapacity < kInputWindow)
    {
        unsigned char* window = nullptr;
        try
        {
            window = static_cast<unsigned char*>(GLargeBlock::Allocate(kInputWindow));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        if (s->stream.avail_in != 0)
            std::memcpy(window, s->stream.next_in, s->stream.avail_in);
        GLargeBlock::Free(s->inBuffer, s->inCapacity);
        s->inBuffer = window;
        s->inCapacity = kInputWindow;
        s->stream.next_in = window;
    }
    while (s->stream.avail_in < kMostMemberInput && Refill(s))
    {
    }
    return s->lastError != kGzFileError;
}

// With a member's header read: inflates the member whole and keeps its text
// when it inflates completely within the buffer and its CRC and length match
// the trailer after it, which is then passed. Otherwise nothing is taken from
// the input and zlib reads the member as it streams, with the same result as
// ever (a damaged member delivers what inflates before the damage). The work
// lost to a member that is not kept is bounded by the window and the buffer.
bool InflateMember(SGzipFile* s)
{
    if (!FillWindow(s))
        return false;
    if (!s->inflater && !(s->inflater = libdeflate_alloc_decompressor()))
        return false;
    if (!s->text)
    {
        try
        {
            s->text = static_cast<unsigned char*>(GLargeBlock::Allocate(kTextBack + kMostMemberText));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    const unsigned char* const in = s->stream.next_in;
    const std::size_t inBytes = s->stream.avail_in;
    unsigned char* const out = s->text + kTextBack;
    std::size_t used = 0;
    std::size_t made = 0;
    if (libdeflate_deflate_decompress_ex(s->inflater, in, inBytes, out, kMostMemberText, &used, &made) !=
            LIBDEFLATE_SUCCESS ||
        !gz_trailer_matches(in + used, inBytes - used, libdeflate_crc32(0, out, made), made))
        return false;
    std::memcpy(out - s->tailCount, s->tail, s->tailCount);
    s->textBack = s->tailCount;
    s->textSize = made;
    s->textAt = 0;
    s->inText = true;
    s->stream.next_in += used + 8;
    s->stream.avail_in -= static_cast<uInt>(used + 8);
    return true;
}

// Whether inflated text is at hand, inflating the next member whole when it
// can. False when zlib is to stream the next member or nothing more is to be
// read.
bool TextAtHand(SGzipFile* s)
{
    for (;;)
    {
        if (s->inText)
        {
            if (s->textAt < s->textSize)
                return true;
            // The member is read: what follows it, as at a streamed member's end.
            s->inText = false;
            NoteRead(s, s->text + kTextBack - s->textBack, s->textBack + s->textSize);
            CheckHeader(s, false);
        }
        if (!s->atMember || s->lastError != kGzOK)
            return false;
        s->atMember = false;
        if (!InflateMember(s))
            return false;
    }
}

// Writes the whole output buffer content produced so far.
bool WriteOut(SGzipFile* s, unsigned count)
{
    if (count == 0)
        return true;
    if (std::fwrite(s->outBuffer.get(), 1, count, s->file) != count)
    {
        s->lastError = kGzFileError;
        s->writeFailed = true;
        return false;
    }
    return true;
}

void PutLong(SGzipFile* s, uLong x)
{
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>((x >> (8 * i)) & 0xFF);
    if (std::fwrite(bytes, 1, 4, s->file) != 4)
    {
        s->lastError = kGzFileError;
        s->writeFailed = true;
    }
}

// Ends compressor or decompressor, closes the file (committing a replacing
// write only when asked to and when every write succeeded) and frees the
// state. Returns the result code of a close.
int Release(SGzipFile* s, bool commit)
{
    if (s->compressor)
        deflateEnd(&s->stream);
    if (s->decompressor)
        inflateEnd(&s->stream);
    if (s->inflater)
        libdeflate_free_decompressor(s->inflater);
    GLargeBlock::Free(s->text, s->text ? kTextBack + kMostMemberText : 0);
    GLargeBlock::Free(s->inBuffer, s->inCapacity);
    int result = s->lastError < 0 ? s->lastError : kGzOK;
    if (s->file)
    {
        const bool keep = s->mode != 'w' || (commit && !s->writeFailed && s->lastError >= 0);
        if (!gzstreambuf::OSFinishFile(s->file, s->target, keep) && result == kGzOK)
            result = kGzFileError;
    }
    delete s;
    return result;
}
} // namespace

SGzipFile* gz_open(const std::wstring& path, const wchar_t* mode, int level, bool replaceViaTemp)
{
    if (path.empty() || mode == nullptr)
        return nullptr;
    std::unique_ptr<SGzipFile> s(new (std::nothrow) SGzipFile);
    if (!s)
        return nullptr;
    s->crc = crc32(0L, Z_NULL, 0);

    int strategy = Z_DEFAULT_STRATEGY;
    for (const wchar_t* p = mode; *p; ++p)
    {
        if (*p == L'r')
            s->mode = 'r';
        else if (*p == L'w' || *p == L'a')
            s->mode = 'w';
        else if (*p == L'f')
            strategy = Z_FILTERED;
        else if (*p == L'h')
            strategy = Z_HUFFMAN_ONLY;
    }
    if (s->mode == 0)
        return nullptr;

    if (s->mode == 'w')
    {
        if (level > 0)
        {
            if (deflateInit2(&s->stream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK)
                return nullptr;
            s->compressor = true;
        }
        s->outBuffer.reset(new (std::nothrow) unsigned char[kGzBufferSize]);
        if (!s->outBuffer)
        {
            Release(s.release(), false);
            return nullptr;
        }
        s->stream.next_out = s->outBuffer.get();
        s->stream.avail_out = kGzBufferSize;
    }
    else
    {
        try
        {
            s->inBuffer = static_cast<unsigned char*>(GLargeBlock::Allocate(kGzBufferSize));
            s->inCapacity = kGzBufferSize;
        }
        catch (const std::bad_alloc&)
        {
        }
        if (!s->inBuffer || inflateInit2(&s->stream, -MAX_WBITS) != Z_OK)
        {
            Release(s.release(), false);
            return nullptr;
        }
        s->decompressor = true;
        s->stream.next_in = s->inBuffer;
        s->stream.avail_in = 0;
    }

    bool write = s->mode == 'w';
    s->file = gzstreambuf::OSOpenFile(path, write, write && replaceViaTemp, s->target);
    if (s->file == nullptr)
    {
        Release(s.release(), false);
        return nullptr;
    }

    if (write)
    {
        if (s->compressor)
        {
            if (std::fwrite(kGzipHeader, 1, sizeof kGzipHeader, s->file) != sizeof kGzipHeader)
            {
                s->writeFailed = true;
                s->lastError = kGzFileError;
                Release(s.release(), false);
                return nullptr;
            }
            s->start = 10;
        }
    }
    else
    {
        CheckHeader(s.get(), true);
        s->start = std::ftell(s->file) - static_cast<long>(s->stream.avail_in);
    }
    return s.release();
}

int gz_read(SGzipFile* s, void* buffer, unsigned length)
{
    if (s == nullptr || s->mode != 'r')
        return kGzMisuse;
    if (s->lastError == kGzDataError || s->lastError == kGzFileError)
        return -1;
    if (s->lastError == kGzStreamEnd || length == 0)
        return 0;

    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (s->transparent)
    {
        unsigned n = std::min<unsigned>(s->stream.avail_in, length);
        if (n > 0)
        {
            std::memcpy(out, s->stream.next_in, n);
            s->stream.next_in += n;
            s->stream.avail_in -= n;
        }
        if (n < length && !s->endOfInput)
        {
            size_t got = std::fread(out + n, 1, length - n, s->file);
            if (got == 0 && std::ferror(s->file))
                s->lastError = kGzFileError;
            n += static_cast<unsigned>(got);
        }
        s->stream.total_in += n;
        s->stream.total_out += n;
        if (n == 0)
        {
            s->endOfInput = true;
            if (s->lastError == kGzOK)
                s->lastError = kGzStreamEnd;
        }
        return static_cast<int>(n);
    }

    for (;;)
    {
        if (TextAtHand(s))
        {
            const std::size_t n = std::min<std::size_t>(length, s->textSize - s->textAt);
            std::memcpy(out, s->text + kTextBack + s->textAt, n);
            s->textAt += n;
            return static_cast<int>(n);
        }
        if (s->lastError != kGzOK)
            return s->lastError == kGzStreamEnd ? 0 : -1;

        // zlib streams the member, up to its end.
        s->stream.next_out = out;
        s->stream.avail_out = length;
        unsigned char* crcStart = out;
        while (s->stream.avail_out != 0)
        {
            if (s->stream.avail_in == 0 && !s->endOfInput)
            {
                Refill(s);
                if (s->lastError == kGzFileError)
                    break;
            }
            int ret = inflate(&s->stream, Z_NO_FLUSH);
            if (ret == Z_STREAM_END)
            {
                s->crc = crc32(s->crc, crcStart, static_cast<uInt>(s->stream.next_out - crcStart));
                s->memberBytes += static_cast<uLong>(s->stream.next_out - crcStart);
                crcStart = s->stream.next_out;
                uLong storedCrc = 0, storedLength = 0;
                if (!GetLong(s, storedCrc) || storedCrc != (s->crc & 0xFFFFFFFFUL) ||
                    !GetLong(s, storedLength) || storedLength != (s->memberBytes & 0xFFFFFFFFUL))
                {
                    SetDataError(s);
                    break;
                }
                uLong totalIn = s->stream.total_in, totalOut = s->stream.total_out;
                inflateReset(&s->stream);
                s->stream.total_in = totalIn;
                s->stream.total_out = totalOut;
                s->crc = crc32(0L, Z_NULL, 0);
                s->memberBytes = 0;
                // The next member is inflated whole when it can be.
                CheckHeader(s, false);
                break;
            }
            if (ret != Z_OK)
            {
                // Z_BUF_ERROR with no input left means the member was cut short.
                SetDataError(s);
                break;
            }
        }
        s->crc = crc32(s->crc, crcStart, static_cast<uInt>(s->stream.next_out - crcStart));
        s->memberBytes += static_cast<uLong>(s->stream.next_out - crcStart);
        const unsigned n = length - s->stream.avail_out;
        NoteRead(s, out, n);
        // An empty member read nothing: on to the next.
        if (n != 0 || !s->atMember || s->lastError != kGzOK)
            return static_cast<int>(n);
    }
}

bool gz_trailer_matches(const unsigned char* after, std::size_t available, unsigned long crc, std::size_t length)
{
    return after != nullptr && available >= 8 && LongAt(after) == (crc & 0xFFFFFFFFUL) &&
           LongAt(after + 4) == (static_cast<uLong>(length) & 0xFFFFFFFFUL);
}

int gz_read_view(SGzipFile* s, const char** data, std::size_t* before, unsigned length)
{
    if (s == nullptr || s->mode != 'r' || s->lastError != kGzOK || length == 0 || !TextAtHand(s))
        return -1;
    const std::size_t n = std::min<std::size_t>(length, s->textSize - s->textAt);
    *data = reinterpret_cast<const char*>(s->text + kTextBack + s->textAt);
    *before = s->textBack + s->textAt;
    s->textAt += n;
    return static_cast<int>(n);
}

namespace
{
// Ends the member being written: the rest of its deflate data and its
// trailer.
bool EndMember(SGzipFile* s)
{
    s->stream.next_in = nullptr;
    s->stream.avail_in = 0;
    bool done = false;
    while (!done)
    {
        int ret = deflate(&s->stream, Z_FINISH);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR)
        {
            s->lastError = kGzDataError;
            s->writeFailed = true;
            return false;
        }
        done = ret == Z_STREAM_END;
        unsigned pending = kGzBufferSize - s->stream.avail_out;
        if (!WriteOut(s, pending))
            return false;
        s->stream.next_out = s->outBuffer.get();
        s->stream.avail_out = kGzBufferSize;
    }
    PutLong(s, s->crc);
    PutLong(s, s->memberBytes & 0xFFFFFFFFUL);
    return !s->writeFailed;
}

// Starts the next member, after one ended.
bool StartMember(SGzipFile* s)
{
    if (deflateReset(&s->stream) != Z_OK)
    {
        s->lastError = kGzDataError;
        s->writeFailed = true;
        return false;
    }
    if (std::fwrite(kGzipHeader, 1, sizeof kGzipHeader, s->file) != sizeof kGzipHeader)
    {
        s->lastError = kGzFileError;
        s->writeFailed = true;
        return false;
    }
    s->crc = crc32(0L, Z_NULL, 0);
    s->memberBytes = 0;
    return true;
}
} // namespace

int gz_write(SGzipFile* s, const void* buffer, unsigned length)
{
    if (s == nullptr || s->mode != 'w')
        return kGzMisuse;
    if (!s->compressor)
        return gz_write_raw(s, buffer, length);
    const Bytef* in = static_cast<const Bytef*>(buffer);
    unsigned done = 0;
    while (done < length && !s->writeFailed)
    {
        // A member full of text ends; the next begins only when more comes.
        if (s->memberBytes == kGzMemberText && !(EndMember(s) && StartMember(s)))
            break;
        const unsigned n = static_cast<unsigned>(std::min<std::size_t>(length - done, kGzMemberText - s->memberBytes));
        s->stream.next_in = const_cast<Bytef*>(in + done);
        s->stream.avail_in = n;
        while (s->stream.avail_in != 0)
        {
            if (s->stream.avail_out == 0)
            {
                s->stream.next_out = s->outBuffer.get();
                if (!WriteOut(s, kGzBufferSize))
                    break;
                s->stream.avail_out = kGzBufferSize;
            }
            if (deflate(&s->stream, Z_NO_FLUSH) != Z_OK)
            {
                s->lastError = kGzDataError;
                s->writeFailed = true;
                break;
            }
        }
        const unsigned consumed = n - s->stream.avail_in;
        s->crc = crc32(s->crc, in + done, consumed);
        s->memberBytes += consumed;
        done += consumed;
        if (consumed != n)
            break;
    }
    return static_cast<int>(done);
}

int gz_write_raw(SGzipFile* s, const void* buffer, unsigned length)
{
    if (s == nullptr || s->mode != 'w')
        return kGzMisuse;
    size_t written = std::fwrite(buffer, 1, length, s->file);
    if (written != length)
        s->writeFailed = true;
    return static_cast<int>(written);
}

int gz_flush_file(SGzipFile* s)
{
    if (s == nullptr || s->mode != 'w')
        return kGzMisuse;
    if (std::fflush(s->file) != 0)
    {
        s->writeFailed = true;
        return kGzFileError;
    }
    return kGzOK;
}

int gz_close(SGzipFile* s)
{
    if (s == nullptr)
        return kGzMisuse;
    if (s->mode == 'w' && s->compressor && !s->writeFailed)
        EndMember(s);
    return Release(s, true);
}

int gz_close_raw(SGzipFile* s)
{
    if (s == nullptr)
        return kGzMisuse;
    return Release(s, true);
}

void gz_abandon(SGzipFile* s)
{
    if (s != nullptr)
        Release(s, false);
}

bool gz_data_error(const SGzipFile* s)
{
    return s != nullptr && s->dataError;
}

// ---------------------------------------------------------------------------

bool gzstreambuf::is_plain_input() const
{
    return mFile != nullptr && mFile->transparent;
}

gzstreambuf::gzstreambuf()
{
    setp(nullptr, nullptr);
    setg(mBuffer + kPutBack, mBuffer + kPutBack, mBuffer + kPutBack);
}

gzstreambuf::~gzstreambuf()
{
    abandon();
}

gzstreambuf* gzstreambuf::open(const std::wstring& path, int mode, bool compress, bool replaceViaTemp)
{
    if (mOpened)
        return nullptr;
    mMode = mode;
    if ((mode & (kAtEnd | kAppend)) != 0 || ((mode & kIn) && (mode & kOut)))
        return nullptr;
    const wchar_t* modeText = (mode & kIn) ? L"rb" : (mode & kOut) ? L"wb" : L"b";
    mCompress = compress;
    int level = (compress && (mode & kOut)) ? 1 : 0;
    mFile = gz_open(path, modeText, level, replaceViaTemp);
    if (mFile == nullptr)
        return nullptr;
    mOpened = true;
    mReplacing = (mode & kOut) && replaceViaTemp;
    mDataError = false;
    mWriteError = false;
    // A stream written in place (the diagnostic log) is read while it grows,
    // so a flush must reach the file. A compressed stream or one written
    // through a temporary file is not readable before it is closed.
    mFlushReachesFile = (mode & kOut) && !compress && !replaceViaTemp;
    setg(mBuffer + kPutBack, mBuffer + kPutBack, mBuffer + kPutBack);
    if (mode & kOut)
        setp(mBuffer, mBuffer + kBufferSize);
    else
        setp(nullptr, nullptr);
    return this;
}

gzstreambuf* gzstreambuf::close()
{
    if (!mOpened)
        return nullptr;
    bool flushed = FlushPutArea();
    mOpened = false;
    mDataError = mDataError || gz_data_error(mFile);
    int result = mCompress ? gz_close(mFile) : gz_close_raw(mFile);
    mFile = nullptr;
    setp(nullptr, nullptr);
    setg(mBuffer + kPutBack, mBuffer + kPutBack, mBuffer + kPutBack);
    if (result != kGzOK || !flushed)
        mWriteError = mWriteError || (mMode & kOut) != 0;
    return (result == kGzOK && flushed) ? this : nullptr;
}

void gzstreambuf::abandon()
{
    if (!mOpened)
        return;
    // A stream written in place has nothing to fall back to: what it was
    // given is written out, as a close would.
    if (!mReplacing)
    {
        close();
        return;
    }
    mOpened = false;
    gz_abandon(mFile);
    mFile = nullptr;
    setp(nullptr, nullptr);
    setg(mBuffer + kPutBack, mBuffer + kPutBack, mBuffer + kPutBack);
}

bool gzstreambuf::FlushPutArea()
{
    std::ptrdiff_t n = pptr() - pbase();
    if (n <= 0)
        return !mWriteError;
    int written = mCompress ? gz_write(mFile, pbase(), static_cast<unsigned>(n))
                            : gz_write_raw(mFile, pbase(), static_cast<unsigned>(n));
    if (written != n)
    {
        mWriteError = true;
        return false;
    }
    setp(mBuffer, mBuffer + kBufferSize);
    return true;
}

gzstreambuf::int_type gzstreambuf::overflow(int_type c)
{
    if (!(mMode & kOut) || !mOpened)
        return traits_type::eof();
    if (!FlushPutArea())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
    {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int gzstreambuf::sync()
{
    if (!mOpened || !(mMode & kOut))
        return 0;
    // A flush that cannot reach the file leaves the bytes in the buffer:
    // writers that flush every line (a document's cells) would otherwise hand
    // deflate and the checksum a few bytes at a time.
    if (!mFlushReachesFile)
        return mWriteError ? -1 : 0;
    if (!FlushPutArea())
        return -1;
    if (mFlushReachesFile && gz_flush_file(mFile) != kGzOK)
    {
        mWriteError = true;
        return -1;
    }
    return 0;
}

gzstreambuf::int_type gzstreambuf::underflow()
{
    if (gptr() && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!(mMode & kIn) || !mOpened)
        return traits_type::eof();
    std::ptrdiff_t keep = std::min<std::ptrdiff_t>(gptr() - eback(), kPutBack);
    std::memmove(mBuffer + kPutBack - keep, gptr() - keep, static_cast<size_t>(keep));
    // A member inflated whole is read where it lies; the last bytes read
    // before the view lie just before it, as its put-back room.
    const char* view = nullptr;
    std::size_t before = 0;
    if (const int viewed = gz_read_view(mFile, &view, &before, kViewSize); viewed > 0)
    {
        char* at = const_cast<char*>(view);
        const std::ptrdiff_t back = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(before), kPutBack);
        setg(at - back, at, at + viewed);
        return traits_type::to_int_type(*gptr());
    }
    int n = gz_read(mFile, mBuffer + kPutBack, kBufferSize);
    if (gz_data_error(mFile))
        mDataError = true;
    if (n <= 0)
    {
        setg(mBuffer + kPutBack - keep, mBuffer + kPutBack, mBuffer + kPutBack);
        return traits_type::eof();
    }
    setg(mBuffer + kPutBack - keep, mBuffer + kPutBack, mBuffer + kPutBack + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize gzstreambuf::xsputn(const char* s, std::streamsize n)
{
    std::streamsize done = 0;
    while (done < n)
    {
        if (pptr() == epptr() && traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof()))
            break;
        std::streamsize room = epptr() - pptr();
        if (room <= 0)
            break;
        std::streamsize chunk = std::min(room, n - done);
        std::memcpy(pptr(), s + done, static_cast<size_t>(chunk));
        pbump(static_cast<int>(chunk));
        done += chunk;
    }
    return done;
}

// ---------------------------------------------------------------------------

gzstreambase::~gzstreambase()
{
    mBuf.abandon();
}

void gzstreambase::open(const std::wstring& path, int mode, bool compress, bool replaceViaTemp)
{
    if (!mBuf.open(path, mode, compress, replaceViaTemp))
        clear(rdstate() | std::ios::badbit);
}

void gzstreambase::close()
{
    if (mBuf.is_open() && !mBuf.close())
        clear(rdstate() | std::ios::badbit);
}

#include "gzstream.h"

#include "GLargeBlock.h"
#include "GWorkerThreads.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
constexpr unsigned kGzBufferSize = 16384;
// A member is inflated whole (libdeflate, about twice zlib's speed) into a
// buffer of this much text; a larger member (of an older build or another
// tool), one whose compressed bytes do not fit the input window and a
// damaged one stream instead (SMemberStreamer).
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

namespace
{
class SMemberStreamer;

// One member being written: its text, and once compressed its deflate data
// and trailer.
struct SMember
{
    std::vector<unsigned char> text;
    std::vector<unsigned char> bytes;
    bool claimed = false;
    bool done = false;
    bool failed = false;
};

// Compresses a member's text whole: its deflate data and trailer. A
// member's bytes depend on its text and the level alone (not on how the text
// was handed to deflate), so members compressed apart make the same file as
// one stream of members would.
bool CompressMember(z_stream& z, SMember& member)
{
    if (deflateReset(&z) != Z_OK)
        return false;
    const std::size_t size = member.text.size();
    try
    {
        const std::size_t bound = deflateBound(&z, static_cast<uLong>(size));
        member.bytes.resize(bound + 8);
        z.next_in = member.text.data();
        z.avail_in = static_cast<uInt>(size);
        z.next_out = member.bytes.data();
        z.avail_out = static_cast<uInt>(bound);
        if (deflate(&z, Z_FINISH) != Z_STREAM_END)
            return false;
        std::size_t n = bound - z.avail_out;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), member.text.data(), static_cast<uInt>(size));
        for (const uLong x : {crc, static_cast<uLong>(size) & 0xFFFFFFFFUL})
            for (int i = 0; i < 4; ++i)
                member.bytes[n++] = static_cast<unsigned char>((x >> (8 * i)) & 0xFF);
        member.bytes.resize(n);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

// Members compressed on threads of their own while the writer makes the
// next ones' text, taken back in order. At most twice the threads' number of
// members are held.
class SMemberPool
{
public:
    SMemberPool(int level, int strategy, std::size_t threads) : mLevel(level), mStrategy(strategy)
    {
        try
        {
            for (std::size_t t = 0; t < threads; ++t)
                mThreads.emplace_back([this] { Work(); });
        }
        catch (const std::system_error&)
        {
            // Fewer threads; none, and the writer compresses its members itself.
        }
    }
    ~SMemberPool()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mWork.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
    }
    SMemberPool(const SMemberPool&) = delete;
    SMemberPool& operator=(const SMemberPool&) = delete;

    bool HasThreads() const { return !mThreads.empty(); }
    bool IsFull() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mQueue.size() >= 2 * mThreads.size();
    }
    bool IsEmpty() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mQueue.empty();
    }
    void Add(std::unique_ptr<SMember> member)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mQueue.push_back(std::move(member));
        }
        mWork.notify_one();
    }
    // The oldest member, once compressed (null when none is queued). Rather
    // than wait for it, the caller compresses (with z) members that no
    // thread has taken yet.
    std::unique_ptr<SMember> TakeOldest(z_stream& z)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mQueue.empty())
            return nullptr;
        while (!mQueue.front()->done)
        {
            SMember* const next = Unclaimed();
            if (next == nullptr)
            {
                mDone.wait(lock);
                continue;
            }
            next->claimed = true;
            lock.unlock();
            const bool compressed = CompressMember(z, *next);
            lock.lock();
            next->failed = !compressed;
            next->done = true;
        }
        std::unique_ptr<SMember> member = std::move(mQueue.front());
        mQueue.pop_front();
        return member;
    }

private:
    // The oldest member no thread has taken; with the lock held.
    SMember* Unclaimed() const
    {
        for (const std::unique_ptr<SMember>& member : mQueue)
            if (!member->claimed)
                return member.get();
        return nullptr;
    }
    void Work()
    {
        z_stream z{};
        const bool ready = deflateInit2(&z, mLevel, Z_DEFLATED, -MAX_WBITS, 8, mStrategy) == Z_OK;
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;)
        {
            SMember* next = nullptr;
            mWork.wait(lock, [&] { return (next = Unclaimed()) != nullptr || mStopping; });
            if (!next)
                break;
            next->claimed = true;
            lock.unlock();
            const bool compressed = ready && CompressMember(z, *next);
            lock.lock();
            next->failed = !compressed;
            next->done = true;
            if (next == mQueue.front().get())
                mDone.notify_one();
        }
        lock.unlock();
        if (ready)
            deflateEnd(&z);
    }

    const int mLevel;
    const int mStrategy;
    mutable std::mutex mMutex;
    // The threads wait for work, the writer for the oldest member.
    std::condition_variable mWork;
    std::condition_variable mDone;
    std::deque<std::unique_ptr<SMember>> mQueue;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};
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
    uLong crc = 0;
    bool transparent = false;
    char mode = 0;
    long start = 0;
    bool compressor = false;
    bool decompressor = false;
    bool dataError = false;
    bool writeFailed = false;
    // Uncompressed bytes of the current member, for the length check of a
    // read.
    uLong memberBytes = 0;
    // Writing: the member whose text is being written, the members written
    // so far, the threads that compress members (once there is more than
    // one) and members of which only the buffers are left, to be used again.
    int level = 0;
    int strategy = Z_DEFAULT_STRATEGY;
    std::unique_ptr<SMember> member;
    std::size_t membersWritten = 0;
    std::unique_ptr<SMemberPool> pool;
    std::vector<std::unique_ptr<SMember>> spare;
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
    // A member too large to inflate whole, streamed on a thread of its own
    // ahead of the reader (which reads none of the fields above while it
    // runs), or here by zlib when no thread could be had (inline).
    std::unique_ptr<SMemberStreamer> streamer;
    bool inlineMember = false;
    // The damage the reader has been shown while the thread streams.
    bool shownError = false;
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

// Streams the member through zlib into out: up to length bytes, or up to
// the member's end, when its trailer is checked and the next member's header
// read (ended), or up to damage or the end of the input. The bytes made.
unsigned StreamMember(SGzipFile* s, unsigned char* out, unsigned length, bool& ended)
{
    ended = false;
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
            s->crc = libdeflate_crc32(static_cast<std::uint32_t>(s->crc), crcStart,
                                      static_cast<std::size_t>(s->stream.next_out - crcStart));
            s->memberBytes += static_cast<uLong>(s->stream.next_out - crcStart);
            crcStart = s->stream.next_out;
            uLong storedCrc = 0, storedLength = 0;
            if (!GetLong(s, storedCrc) || storedCrc != (s->crc & 0xFFFFFFFFUL) || !GetLong(s, storedLength) ||
                storedLength != (s->memberBytes & 0xFFFFFFFFUL))
            {
                SetDataError(s);
                break;
            }
            uLong totalIn = s->stream.total_in, totalOut = s->stream.total_out;
            inflateReset(&s->stream);
            s->stream.total_in = totalIn;
            s->stream.total_out = totalOut;
            s->crc = 0;
            s->memberBytes = 0;
            // The next member is inflated whole when it can be.
            CheckHeader(s, false);
            ended = true;
            break;
        }
        if (ret != Z_OK)
        {
            // Z_BUF_ERROR with no input left means the member was cut short.
            SetDataError(s);
            break;
        }
    }
    s->crc = libdeflate_crc32(static_cast<std::uint32_t>(s->crc), crcStart,
                              static_cast<std::size_t>(s->stream.next_out - crcStart));
    s->memberBytes += static_cast<uLong>(s->stream.next_out - crcStart);
    return length - s->stream.avail_out;
}

// Streams one member ahead of the reader in pieces of bounded size, so that
// inflating it and reading its text go on side by side: a member of another
// tool may hold a whole document, too large to inflate whole in bounded
// memory. Where the file can be read again from the member's start, ISA-L
// inflates it (about twice zlib's speed), each piece shown only once the
// next has inflated too; when ISA-L meets damage (or the member is cut
// short, or its trailer does not match), zlib reads the member again from
// its start, passes over what was shown and goes on to deliver exactly what
// it reads before the damage, flagged. ISA-L finds some damage a little
// later than zlib does, by a few bytes: the piece held back keeps those out
// of what is shown.
class SMemberStreamer
{
public:
    // Small pieces: the streamed text costs little beside a document's cells
    // (an open's peak stays within a tenth over what it keeps).
    static constexpr std::size_t kPieces = 4;
    static constexpr unsigned kPieceBytes = 128u << 10;

    // Throws std::bad_alloc or std::system_error when it cannot be had.
    explicit SMemberStreamer(SGzipFile* s) : mFile(s)
    {
        struct SFreeOnFailure
        {
            SMemberStreamer* streamer;
            ~SFreeOnFailure()
            {
                if (streamer)
                    streamer->FreeBuffers();
            }
        } guard{this};
        for (SPiece& piece : mPieces)
            piece.buffer = static_cast<unsigned char*>(GLargeBlock::Allocate(kTextBack + kPieceBytes));
        for (std::size_t i = 0; i < kPieces; ++i)
            mFree.push_back(i);
        mThread = std::thread([this] { Run(); });
        guard.streamer = nullptr;
    }
    ~SMemberStreamer()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mChanged.notify_all();
        if (mThread.joinable())
            mThread.join();
        FreeBuffers();
    }
    SMemberStreamer(const SMemberStreamer&) = delete;
    SMemberStreamer& operator=(const SMemberStreamer&) = delete;

    // The next piece, the one taken before given back: its bytes at *data
    // with room for kTextBack bytes before them, and whether the member's
    // streaming ended with it (and with damage). False once every piece is
    // taken and the thread has ended.
    bool Take(unsigned char** data, unsigned* size, bool* last, bool* damaged)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mTaken != kNone)
        {
            mFree.push_back(mTaken);
            mTaken = kNone;
            mChanged.notify_all();
        }
        mChanged.wait(lock, [this] { return !mFull.empty() || mFinished; });
        if (mFull.empty())
            return false;
        mTaken = mFull.front();
        mFull.pop_front();
        const SPiece& piece = mPieces[mTaken];
        *data = piece.buffer + kTextBack;
        *size = piece.size;
        *last = piece.last;
        *damaged = piece.damaged;
        return true;
    }

private:
    struct SPiece
    {
        unsigned char* buffer = nullptr;
        unsigned size = 0;
        bool last = false;
        bool damaged = false;
    };
    static constexpr std::size_t kNone = kPieces;

    // How the fast inflate of a member ended.
    enum class EFast
    {
        kEnded,    // the member read whole and checked, its pieces shown
        kStopping, // the reader is gone
        kRedo,     // damage, or a cut: zlib reads the member again
        kCannot    // the file cannot be read again: zlib reads on from here
    };

    void Run()
    {
        std::uint64_t shown = 0;
        const EFast fast = StreamFast(shown);
        // zlib reads on from where ISA-L could not start, or from where it
        // passes over what was shown before the damage.
        if (fast == EFast::kCannot || (fast == EFast::kRedo && Rewind(shown)))
            for (;;)
            {
                const std::size_t index = FreePiece();
                if (index == kNone)
                    break;
                SPiece& piece = mPieces[index];
                bool ended = false;
                piece.size = StreamMember(mFile, piece.buffer + kTextBack, kPieceBytes, ended);
                piece.last = ended || mFile->lastError != kGzOK;
                piece.damaged = mFile->dataError;
                Show(index);
                if (piece.last)
                    break;
            }
        Finish();
    }

    // A free piece to fill; kNone once the reader is gone.
    std::size_t FreePiece()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mStopping || !mFree.empty(); });
        if (mStopping)
            return kNone;
        const std::size_t index = mFree.front();
        mFree.pop_front();
        return index;
    }
    void GiveBack(std::size_t index)
    {
        if (index == kNone)
            return;
        const std::lock_guard<std::mutex> lock(mMutex);
        mFree.push_back(index);
    }
    void Show(std::size_t index)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mFull.push_back(index);
        }
        mChanged.notify_all();
    }
    void Finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mFinished = true;
        }
        mChanged.notify_all();
    }

    // Inflates the member by ISA-L; shown: the bytes of the pieces shown.
    EFast StreamFast(std::uint64_t& shown)
    {
        SGzipFile* const s = mFile;
        const long at = std::ftell(s->file);
        if (at < 0 || s->lastError != kGzOK)
            return EFast::kCannot;
        mMemberStart = at - static_cast<long>(s->stream.avail_in);
        std::unique_ptr<inflate_state> state(new (std::nothrow) inflate_state);
        if (!state)
            return EFast::kCannot;
        inflate_state& st = *state;
        isal_inflate_init(&st);
        st.crc_flag = ISAL_DEFLATE;
        st.next_in = s->stream.next_in;
        st.avail_in = s->stream.avail_in;
        std::uint32_t crc = 0;
        std::uint64_t made = 0;
        std::size_t held = kNone;
        for (;;)
        {
            const std::size_t index = FreePiece();
            if (index == kNone)
                return EFast::kStopping;
            SPiece& piece = mPieces[index];
            unsigned char* const out = piece.buffer + kTextBack;
            st.next_out = out;
            st.avail_out = kPieceBytes;
            bool finished = false;
            bool failed = false;
            while (st.avail_out != 0)
            {
                if (st.avail_in == 0 && !s->endOfInput)
                {
                    s->stream.avail_in = 0;
                    Refill(s);
                    st.next_in = s->stream.next_in;
                    st.avail_in = s->stream.avail_in;
                    if (s->lastError == kGzFileError)
                    {
                        failed = true;
                        break;
                    }
                }
                const std::uint32_t inBefore = st.avail_in, outBefore = st.avail_out;
                const std::int32_t bitsBefore = st.read_in_length;
                if (isal_inflate(&st) < 0)
                {
                    failed = true;
                    break;
                }
                if (st.block_state == ISAL_BLOCK_FINISH)
                {
                    finished = true;
                    break;
                }
                // Nothing more comes: the member was cut short.
                if (st.avail_in == inBefore && st.avail_out == outBefore && st.read_in_length == bitsBefore &&
                    s->endOfInput)
                {
                    failed = true;
                    break;
                }
            }
            piece.size = kPieceBytes - st.avail_out;
            piece.last = false;
            piece.damaged = false;
            crc = libdeflate_crc32(crc, out, piece.size);
            made += piece.size;
            if (finished && !failed)
                failed = !ReadTrailer(st, crc, made);
            if (failed)
            {
                GiveBack(index);
                GiveBack(held);
                return EFast::kRedo;
            }
            if (held != kNone)
            {
                shown += mPieces[held].size;
                Show(held);
            }
            held = index;
            if (finished)
            {
                // What follows the member, as at a streamed member's end.
                CheckHeader(s, false);
                piece.last = true;
                piece.damaged = s->dataError;
                Show(held);
                return EFast::kEnded;
            }
        }
    }

    // With the member's deflate data inflated, its trailer: the bytes after
    // the data's last one, some of them still in ISA-L's bits. True when it
    // matches the text; the input is then after it.
    bool ReadTrailer(inflate_state& st, std::uint32_t crc, std::uint64_t made)
    {
        SGzipFile* const s = mFile;
        // Bytes ISA-L took into a buffer of its own cannot be given back.
        if (st.tmp_in_size != 0)
            return false;
        const int partial = st.read_in_length % 8;
        st.read_in >>= partial;
        st.read_in_length -= partial;
        unsigned char trailer[8];
        std::size_t n = 0;
        for (; n < sizeof trailer && st.read_in_length >= 8; ++n)
        {
            trailer[n] = static_cast<unsigned char>(st.read_in & 0xFF);
            st.read_in >>= 8;
            st.read_in_length -= 8;
        }
        if (st.read_in_length != 0)
            return false;
        s->stream.next_in = st.next_in;
        s->stream.avail_in = st.avail_in;
        for (; n < sizeof trailer; ++n)
        {
            const int c = GetByte(s);
            if (c < 0)
                return false;
            trailer[n] = static_cast<unsigned char>(c);
        }
        return LongAt(trailer) == crc && LongAt(trailer + 4) == (made & 0xFFFFFFFFUL);
    }

    // zlib reads the member again from its start and passes over the bytes
    // shown. False when there is nothing more to read: the reader is gone,
    // or zlib's reading ends before those bytes (its damage is then shown
    // at once).
    bool Rewind(std::uint64_t shown)
    {
        SGzipFile* const s = mFile;
        std::clearerr(s->file);
        s->stream.next_in = s->inBuffer;
        s->stream.avail_in = 0;
        s->endOfInput = false;
        s->lastError = kGzOK;
        s->crc = 0;
        s->memberBytes = 0;
        if (std::fseek(s->file, mMemberStart, SEEK_SET) != 0 || inflateReset(&s->stream) != Z_OK)
            return ShowDamage();
        while (shown > 0)
        {
            const std::size_t index = FreePiece();
            if (index == kNone)
                return false;
            bool ended = false;
            const unsigned n =
                StreamMember(s, mPieces[index].buffer + kTextBack,
                             static_cast<unsigned>(std::min<std::uint64_t>(shown, kPieceBytes)), ended);
            GiveBack(index);
            shown -= n;
            if (shown > 0 && (ended || s->lastError != kGzOK || n == 0))
                return ShowDamage();
        }
        return true;
    }
    // An empty last piece that shows damage. False.
    bool ShowDamage()
    {
        SetDataError(mFile);
        const std::size_t index = FreePiece();
        if (index != kNone)
        {
            mPieces[index].size = 0;
            mPieces[index].last = true;
            mPieces[index].damaged = true;
            Show(index);
        }
        return false;
    }

    void FreeBuffers()
    {
        for (SPiece& piece : mPieces)
        {
            GLargeBlock::Free(piece.buffer, piece.buffer ? kTextBack + kPieceBytes : 0);
            piece.buffer = nullptr;
        }
    }

    SGzipFile* const mFile;
    SPiece mPieces[kPieces];
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::size_t> mFree;
    std::deque<std::size_t> mFull;
    std::size_t mTaken = kNone;
    bool mStopping = false;
    bool mFinished = false;
    // Where the member's deflate data begin in the file.
    long mMemberStart = 0;
    std::thread mThread;
};
// Ends compressor or decompressor, closes the file (committing a replacing
// write only when asked to and when every write succeeded) and frees the
// state. Returns the result code of a close.
int Release(SGzipFile* s, bool commit)
{
    // The threads first: nothing they use is freed before they end.
    s->streamer.reset();
    s->pool.reset();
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
        s->level = level;
        s->strategy = strategy;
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
        s->inlineMember = true;
        bool ended = false;
        const unsigned n = StreamMember(s, out, length, ended);
        if (ended)
            s->inlineMember = false;
        NoteRead(s, out, n);
        // An empty member read nothing: on to the next.
        if (n != 0 || !s->atMember || s->lastError != kGzOK)
            return static_cast<int>(n);
    }
}

namespace
{
// The next piece of a member the thread streams, where it lies, after the
// last bytes read before it; 0 for an empty piece, -1 once the thread is
// done (the member streamed, the file's state the thread's).
int TakePiece(SGzipFile* s, const char** data, std::size_t* before)
{
    unsigned char* bytes = nullptr;
    unsigned size = 0;
    bool last = false;
    bool damaged = false;
    if (!s->streamer->Take(&bytes, &size, &last, &damaged))
    {
        s->streamer.reset();
        return -1;
    }
    std::memcpy(bytes - s->tailCount, s->tail, s->tailCount);
    *before = s->tailCount;
    *data = reinterpret_cast<const char*>(bytes);
    NoteRead(s, bytes, size);
    // Damage is shown with the last bytes read before it, as when streamed here.
    if (last && damaged)
        s->shownError = true;
    return static_cast<int>(size);
}
} // namespace

bool gz_trailer_matches(const unsigned char* after, std::size_t available, unsigned long crc, std::size_t length)
{
    return after != nullptr && available >= 8 && LongAt(after) == (crc & 0xFFFFFFFFUL) &&
           LongAt(after + 4) == (static_cast<uLong>(length) & 0xFFFFFFFFUL);
}

int gz_read_view(SGzipFile* s, const char** data, std::size_t* before, unsigned length)
{
    if (s == nullptr || s->mode != 'r' || length == 0)
        return -1;
    for (;;)
    {
        if (s->streamer)
        {
            if (const int n = TakePiece(s, data, before); n != -1)
            {
                if (n > 0)
                    return n;
                continue;
            }
        }
        if (s->lastError != kGzOK)
            return -1;
        if (TextAtHand(s))
        {
            const std::size_t n = std::min<std::size_t>(length, s->textSize - s->textAt);
            *data = reinterpret_cast<const char*>(s->text + kTextBack + s->textAt);
            *before = s->textBack + s->textAt;
            s->textAt += n;
            return static_cast<int>(n);
        }
        // A member that does not inflate whole streams on a thread of its
        // own, ahead of its reading; gz_read streams it here without one.
        if (s->lastError != kGzOK || s->transparent || s->inlineMember || length < SMemberStreamer::kPieceBytes)
            return -1;
        try
        {
            s->streamer = std::make_unique<SMemberStreamer>(s);
        }
        catch (const std::bad_alloc&)
        {
            return -1;
        }
        catch (const std::system_error&)
        {
            return -1;
        }
    }
}

namespace
{
bool WriteBytes(SGzipFile* s, const void* bytes, std::size_t count)
{
    if (std::fwrite(bytes, 1, count, s->file) != count)
    {
        s->lastError = kGzFileError;
        s->writeFailed = true;
        return false;
    }
    return true;
}

// Writes a compressed member: its header (the first one's was written when
// the file was opened), its deflate data and its trailer. Its buffers are
// kept for a later member.
bool WriteMember(SGzipFile* s, std::unique_ptr<SMember> member)
{
    if (member->failed)
    {
        s->lastError = kGzDataError;
        s->writeFailed = true;
    }
    else if ((s->membersWritten == 0 || WriteBytes(s, kGzipHeader, sizeof kGzipHeader)) &&
             WriteBytes(s, member->bytes.data(), member->bytes.size()))
        ++s->membersWritten;
    member->text.clear();
    member->claimed = member->done = member->failed = false;
    s->spare.push_back(std::move(member));
    return !s->writeFailed;
}

// Writes the members compressed so far, in order; all of them when asked
// to wait for them.
bool WriteCompressedMembers(SGzipFile* s, bool all)
{
    while (s->pool && !s->pool->IsEmpty() && (all || s->pool->IsFull()))
        if (!WriteMember(s, s->pool->TakeOldest(s->stream)))
            return false;
    return !s->writeFailed;
}

// Ends the member being written: compressed by the threads when there are
// any, else here. more: another member follows.
bool EndMember(SGzipFile* s, bool more)
{
    std::unique_ptr<SMember> member = std::move(s->member);
    if (!member)
        return !s->writeFailed;
    if (!s->pool && more)
    {
        // A file of more than one member: its members are compressed side
        // by side, up to eight at a time.
        const std::size_t threads = GWorkerThreads::Count(8);
        if (threads > 0)
            s->pool = std::make_unique<SMemberPool>(s->level, s->strategy, threads);
    }
    if (s->pool && s->pool->HasThreads())
    {
        s->pool->Add(std::move(member));
        return WriteCompressedMembers(s, false);
    }
    member->failed = !CompressMember(s->stream, *member);
    return WriteMember(s, std::move(member));
}

// A member to write text into, its room made.
bool StartMember(SGzipFile* s)
{
    try
    {
        if (!s->spare.empty())
        {
            s->member = std::move(s->spare.back());
            s->spare.pop_back();
        }
        else
            s->member = std::make_unique<SMember>();
        s->member->text.reserve(kGzMemberText);
    }
    catch (const std::bad_alloc&)
    {
        s->member.reset();
        s->lastError = kGzDataError;
        s->writeFailed = true;
        return false;
    }
    return true;
}
} // namespace

int gz_write(SGzipFile* s, const void* buffer, unsigned length)
{
    if (s == nullptr || s->mode != 'w')
        return kGzMisuse;
    if (!s->compressor)
        return gz_write_raw(s, buffer, length);
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    unsigned done = 0;
    while (done < length && !s->writeFailed)
    {
        // A member full of text ends; the next begins only when more comes.
        if (s->member && s->member->text.size() == kGzMemberText && !EndMember(s, true))
            break;
        if (!s->member && !StartMember(s))
            break;
        std::vector<unsigned char>& text = s->member->text;
        const std::size_t n = std::min<std::size_t>(length - done, kGzMemberText - text.size());
        text.insert(text.end(), in + done, in + done + n);
        done += static_cast<unsigned>(n);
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
    {
        // A file has one member at least, if empty.
        if (s->membersWritten == 0 && !s->member && (!s->pool || s->pool->IsEmpty()))
            StartMember(s);
        if (EndMember(s, false))
            WriteCompressedMembers(s, true);
    }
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
    // While a thread streams, only what the reader has been shown.
    return s != nullptr && (s->streamer ? s->shownError : s->dataError);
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
        if (gz_data_error(mFile))
            mDataError = true;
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

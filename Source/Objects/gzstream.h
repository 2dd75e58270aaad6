// The byte layer under every document stream: a gzip file (RFC 1952) written
// with level-1 raw deflate and our own headers and trailers as members of a
// bounded amount of text each, or plain bytes when compression is off;
// reading takes gzip (of any members) and plain files alike. The members of
// a file of more than one are compressed side by side on threads of their
// own and written in order: the same bytes as one thread writes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>

// Error codes of a gzip file state.
enum
{
    kGzOK = 0,
    kGzStreamEnd = 1,
    kGzFileError = -1,
    kGzMisuse = -2,
    kGzDataError = -3
};

struct SGzipFile;

// A compressed file is written as gzip members of this much text each (the
// last holds the rest): members one after another are one gzip file to every
// reader, and a reader inflates a member of up to this much text whole, in
// bounded memory. Larger members (of older builds and other tools) stream.
constexpr std::size_t kGzMemberText = std::size_t{1} << 20;

// A write that replaces a file: normally a temporary file beside it that is
// renamed over it on commit; when no file can be made in that folder, the
// file itself, written in place.
struct SSaveTarget
{
    std::string tempPath;  // the temporary file; empty when writing in place
    std::string finalPath; // the file that the commit replaces
    bool inPlace = false;
    // The file's content before an in-place write, put back when the write
    // is abandoned or fails (not kept for files too large to hold).
    bool keptOldContent = false;
    std::string oldContent;
};

// Gzip file functions: gzstreambuf is their only caller.
// replaceViaTemp: a write goes to a temporary file in the target's folder that
// replaces the target only when it is committed.
SGzipFile* gz_open(const std::wstring& path, const wchar_t* mode, int level, bool replaceViaTemp = false);
int gz_read(SGzipFile* file, void* buffer, unsigned length);
// The next bytes of a member inflated whole, up to length, where they lie
// (no copy; valid until the next read): *data and the count, with *before the
// bytes read before them that are still readable just before *data. -1 when
// there are none to view; gz_read then reads on.
int gz_read_view(SGzipFile* file, const char** data, std::size_t* before, unsigned length);
int gz_write(SGzipFile* file, const void* buffer, unsigned length);
int gz_write_raw(SGzipFile* file, const void* buffer, unsigned length);
int gz_flush_file(SGzipFile* file);
// Completes the file and commits it: a replacing write takes the target's
// place only here, and only when every write succeeded.
int gz_close(SGzipFile* file);
int gz_close_raw(SGzipFile* file);
// Ends a write without committing it: the target keeps its old content.
void gz_abandon(SGzipFile* file);
// True once the data read was damaged: a bad header, a deflate error, a CRC
// or length mismatch, a member cut short, or bytes after the last member.
bool gz_data_error(const SGzipFile* file);
// Whether the bytes after a member's deflate data, of which available are
// at hand, begin with its trailer: the CRC-32 and the length (modulo 2^32)
// of its text, little-endian. A trailer cut short never matches, whatever
// lies past what is at hand: nothing beyond it is read.
bool gz_trailer_matches(const unsigned char* after, std::size_t available, unsigned long crc, std::size_t length);

class gzstreambuf : public std::streambuf
{
public:
    enum : int
    {
        kIn = 1,
        kOut = 2,
        kAtEnd = 4,
        kAppend = 8,
        kTruncate = 16,
        kBinary = 32
    };

    gzstreambuf();
    virtual ~gzstreambuf();

    gzstreambuf* open(const std::wstring& path, int mode, bool compress, bool replaceViaTemp = false);
    // Closes the file, committing a replacing write; null when anything
    // written did not reach the file.
    gzstreambuf* close();
    // Closes without committing: a replacing write is discarded and its target
    // keeps its old content. Other streams are closed as by close().
    // Destruction abandons.
    void abandon();
    bool is_open() const { return mOpened; }
    // True while a write that must be committed by close() is open.
    bool is_replacing() const { return mOpened && mReplacing; }
    bool is_compressing() const { return mCompress; }
    bool data_error() const { return mDataError; }
    // True once reading found a plain file (no gzip header at its start).
    bool is_plain_input() const;
    bool write_error() const { return mWriteError; }

    // OS work: opening a file by wide path, in place or through a temporary
    // file, and committing or discarding a replacing write (target says which).
    static std::FILE* OSOpenFile(const std::wstring& path, bool write, bool replaceViaTemp,
                                 SSaveTarget& target);
    // Closes the file; a replacing write is committed when commit is set and
    // discarded otherwise. False when the commit did not happen.
    static bool OSFinishFile(std::FILE* file, SSaveTarget& target, bool commit);

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool FlushPutArea();

    static constexpr int kPutBack = 4;
    static constexpr int kBufferSize = 16384;
    // The most of a member inflated whole that one refill shows.
    static constexpr unsigned kViewSize = 1u << 20;

    SGzipFile* mFile = nullptr;
    char mBuffer[kBufferSize + kPutBack];
    bool mOpened = false;
    int mMode = 0;
    bool mCompress = false;
    bool mReplacing = false;
    bool mFlushReachesFile = false;
    bool mDataError = false;
    bool mWriteError = false;
};

class gzstreambase : virtual public std::ios
{
public:
    gzstreambase() { init(&mBuf); }
    // Abandons a replacing write that was not closed.
    virtual ~gzstreambase();

    void open(const std::wstring& path, int mode, bool compress, bool replaceViaTemp = false);
    // Commits (see gzstreambuf::close); the stream goes bad when that fails.
    void close();
    void abandon() { mBuf.abandon(); }
    gzstreambuf* rdbuf() { return &mBuf; }
    const gzstreambuf* rdbuf() const { return &mBuf; }

protected:
    gzstreambuf mBuf;
};

class gzstream : public gzstreambase, public std::iostream
{
public:
    gzstream() : std::iostream(&mBuf) {}
    virtual ~gzstream() = default;
    gzstreambuf* rdbuf() { return &mBuf; }
    const gzstreambuf* rdbuf() const { return &mBuf; }
};

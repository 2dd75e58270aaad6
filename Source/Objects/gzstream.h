// The byte layer under every document stream: a gzip file (RFC 1952) written
// with level-1 raw deflate and our own header and trailer, or plain bytes when
// compression is off; reading takes gzip and plain files alike.
#pragma once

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

// Gzip file functions: gzstreambuf is their only caller.
// replaceViaTemp: a write goes to a temporary file in the target's folder that
// replaces the target only when the close succeeds.
SGzipFile* gz_open(const std::wstring& path, const wchar_t* mode, int level, bool replaceViaTemp = false);
int gz_read(SGzipFile* file, void* buffer, unsigned length);
int gz_write(SGzipFile* file, const void* buffer, unsigned length);
int gz_write_raw(SGzipFile* file, const void* buffer, unsigned length);
int gz_flush_file(SGzipFile* file);
int gz_close(SGzipFile* file);
int gz_close_raw(SGzipFile* file);
// True once the data read was damaged: a bad header, a deflate error, a CRC
// or length mismatch, a member cut short, or bytes after the last member.
bool gz_data_error(const SGzipFile* file);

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
    gzstreambuf* close();
    bool is_open() const { return mOpened; }
    bool is_compressing() const { return mCompress; }
    bool data_error() const { return mDataError; }
    bool write_error() const { return mWriteError; }

    // OS work: opening a file by wide path, in place or through a temporary
    // file, and committing or discarding that temporary file.
    static std::FILE* OSOpenFile(const std::wstring& path, bool write, bool replaceViaTemp,
                                 std::string& tempPath, std::string& finalPath);
    static bool OSFinishFile(std::FILE* file, const std::string& tempPath, const std::string& finalPath,
                             bool keep);

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool FlushPutArea();

    static constexpr int kPutBack = 4;
    static constexpr int kBufferSize = 16384;

    SGzipFile* mFile = nullptr;
    char mBuffer[kBufferSize + kPutBack];
    bool mOpened = false;
    int mMode = 0;
    bool mCompress = false;
    bool mFlushReachesFile = false;
    bool mDataError = false;
    bool mWriteError = false;
};

class gzstreambase : virtual public std::ios
{
public:
    gzstreambase() { init(&mBuf); }
    virtual ~gzstreambase();

    void open(const std::wstring& path, int mode, bool compress, bool replaceViaTemp = false);
    void close();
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

// The wide stream buffer of every document stream: wide characters in memory,
// UTF-8 (optionally gzip-compressed) in the file.
#pragma once

#include "GByteStreambuf.h"
#include "gzstream.h"

#include <streambuf>
#include <string>

class GQZTStreambuf : public GByteStreambuf
{
public:
    GQZTStreambuf();
    ~GQZTStreambuf() override;

    bool Open(const std::wstring& path, int mode);
    // Closes the file and commits what was written (a file written through a
    // temporary file is replaced only here); false when anything written did
    // not reach it.
    bool Close();
    // Closes without committing: a file being replaced keeps its old content.
    // Streams written in place are closed as by Close(). Destruction abandons.
    void Abandon();
    bool IsOpen() const { return mInner.rdbuf()->is_open(); }

    int GetTextEncoding() const { return mTextEncoding; }
    // A change applies from the next character read: characters that were
    // decoded ahead in the old encoding are decoded again in the new one.
    void SetTextEncoding(int encoding);
    bool GetCompress() const { return mCompress; }
    void SetCompress(bool compress) { mCompress = compress; }
    // 0: write a byte-order mark before the first character, or look for one
    // in the first bytes read; 1: done or not wanted.
    int GetMarkState() const { return mMarkState; }
    void SetMarkState(int state) { mMarkState = state; }
    // Writes go to a temporary file that replaces the target on a good Close.
    void SetReplaceViaTemp(bool replace) { mReplaceViaTemp = replace; }

    // True once the bytes read were damaged: malformed text (shown as U+FFFD)
    // or a damaged or truncated gzip file.
    bool HasDataError() const { return mDataError || mInner.rdbuf()->data_error(); }
    // True when the only damage is malformed text in a plain (uncompressed)
    // file: a text file in another encoding rather than a damaged document.
    bool HasOnlyMalformedText() const
    {
        return mDataError && !mInner.rdbuf()->data_error() && mInner.rdbuf()->is_plain_input();
    }
    // True once a write failed.
    bool HasWriteError() const { return mWriteError; }

    // --- Bytes straight from the file, for readers of long runs of lines ---
    // Every encoding reads a byte below 0x80 as that character, so a reader
    // may take lines of ASCII text as bytes and skip decoding them.
    // The bytes that follow the read position, undecoded; characters decoded
    // ahead are given back to them first. False when the stream cannot be
    // read as bytes (it is not open for reading, or the byte-order mark is
    // not looked for yet). The span may be empty until MoreBytes.
    bool GetBytes(const char*& begin, const char*& end) override;
    // Takes n bytes of the span GetBytes gave.
    void TakeBytes(std::size_t n) override;
    // Keeps the bytes not taken and reads more after them; GetBytes then
    // gives them all. False when none came: the file ended, or the bytes not
    // taken fill the buffer.
    bool MoreBytes() override;
    // With line areas, reading characters decodes no further than the end of
    // the next line, so that a reader of bytes can go on after a line it had
    // to read as characters without decoding anything twice.
    void SetLineAreas(bool lineAreas) override { mLineAreas = lineAreas; }
    // Writes bytes of ASCII text after the characters put before them (the
    // encoding writes these characters as the same bytes). False when the
    // write failed.
    bool PutBytes(const char* bytes, std::size_t n) override;

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    int sync() override;

private:
    bool WritePending();
    void NoteBadText();

    static constexpr int kWideCapacity = 4096;
    static constexpr int kByteCapacity = 4096;

    gzstream mInner;
    wchar_t mGetBuffer[kWideCapacity];
    wchar_t mPutBuffer[kWideCapacity];
    // The bytes of the last refill: [mDecodeStart, mDecodeEnd) became the
    // characters of the get area, [mDecodeEnd, mHeld) wait for the next refill.
    char mBytes[kByteCapacity];
    int mHeld = 0;
    int mDecodeStart = 0;
    int mDecodeEnd = 0;
    int mDecodeEncoding = 1;    // the encoding the get area was decoded with
    bool mDecodedAtEnd = false; // whether that decoding saw the end of the file
    bool mDataErrorBefore = false;
    int mTextEncoding = 1;
    bool mCompress = false;
    int mMarkState = 1;
    bool mReplaceViaTemp = false;
    bool mDataError = false;
    bool mWriteError = false;
    bool mTracedBadText = false;
    bool mLineAreas = false;
};

// A wide stream buffer that writes its characters as UTF-16LE units, in
// batches handed to a sink: the clipboard's text is written once, as the
// bytes the clipboard takes, never held as wide text. Characters above
// U+FFFF become surrogate pairs; the text ends at its first zero character,
// as zero-terminated clipboard text does. Bytes of ASCII (the numbers of a
// column's cells) go straight in, a unit each.
#pragma once

#include "GByteStreambuf.h"

#include <cstddef>
#include <functional>

class GUTF16OutStreambuf : public GByteStreambuf
{
public:
    // The sink takes each batch of bytes; false makes the stream fail.
    using Sink = std::function<bool(const char* bytes, std::size_t n)>;
    explicit GUTF16OutStreambuf(Sink sink);

    // Writes what is pending and the terminating zero unit; nothing can be
    // written after it. False when the sink failed at any time.
    bool Finish();

    // The stream is written only.
    bool GetBytes(const char*&, const char*&) override { return false; }
    void TakeBytes(std::size_t) override {}
    bool MoreBytes() override { return false; }
    void SetLineAreas(bool) override {}
    bool PutBytes(const char* bytes, std::size_t n) override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Encodes the put area into the sink.
    bool WritePending();
    bool Emit(const char* bytes, std::size_t n);

    static constexpr std::size_t kWideCapacity = 4096;
    // Room for every unit the put area can give, two a character.
    static constexpr std::size_t kByteCapacity = 4 * kWideCapacity;

    Sink mSink;
    wchar_t mPutBuffer[kWideCapacity];
    char mBytes[kByteCapacity];
    bool mFailed = false;
    // Set by the first zero character, and by Finish: what follows is dropped.
    bool mEnded = false;
};

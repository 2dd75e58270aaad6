// A wide stream buffer whose characters below 0x80 can also be read and
// written as bytes, one byte a character: the document file's buffer and the
// clipboard's. Readers of long runs of lines of ASCII (the cells of columns)
// take them as bytes, and writers of numbers put them as bytes, without the
// conversion of each character.
#pragma once

#include <cstddef>
#include <streambuf>

class GByteStreambuf : public std::wstreambuf
{
public:
    // The bytes that follow the read position, characters decoded ahead
    // given back to them first: a byte below 0x80 is that character, one of
    // 0x80 or more belongs to a character outside ASCII, which only the
    // characters give. False when the stream cannot be read as bytes. The
    // span may be empty until MoreBytes.
    virtual bool GetBytes(const char*& begin, const char*& end) = 0;
    // Takes n bytes of the span GetBytes gave.
    virtual void TakeBytes(std::size_t n) = 0;
    // Keeps the bytes not taken and makes more follow them; GetBytes then
    // gives them all. False when none came: the text ended, or the bytes not
    // taken fill the buffer.
    virtual bool MoreBytes() = 0;
    // With line areas, reading characters decodes no further than the end of
    // the next line, so that a reader of bytes can go on after a line it had
    // to read as characters without decoding anything twice.
    virtual void SetLineAreas(bool lineAreas) = 0;
    // Writes bytes of ASCII text after the characters put before them. False
    // when the write failed.
    virtual bool PutBytes(const char* bytes, std::size_t n) = 0;
};

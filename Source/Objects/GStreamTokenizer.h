// Cuts a wide text stream into tokens at delimiter characters, reading the
// stream's buffer directly one character at a time. The stream must outlive
// the tokenizer; reading the stream itself meanwhile moves the same buffer.
#pragma once

#include <istream>
#include <string>

class GStreamTokenizer
{
public:
    // Positioned at the stream's current character; each character of the
    // delimiter text is a delimiter.
    GStreamTokenizer(std::wistream& stream, const std::wstring& delimiters);
    virtual ~GStreamTokenizer();
    GStreamTokenizer(const GStreamTokenizer&) = delete;
    GStreamTokenizer& operator=(const GStreamTokenizer&) = delete;

    // The characters up to the next delimiter, which is consumed. With the run
    // flag the delimiters that follow it are consumed too, so a run of them
    // separates like one; without it two adjacent delimiters give an empty
    // token. At the end of the stream every call gives an empty token.
    std::wstring GetNextToken(bool skipRun);

private:
    bool IsDelimiter(wchar_t c) const;

    // The stream's buffer, read in place; null when the stream has none, which
    // is at its end from the start.
    std::wstreambuf* mBuffer;
    std::wstring mDelimiters;
};

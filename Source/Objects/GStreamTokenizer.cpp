#include "GStreamTokenizer.h"

GStreamTokenizer::GStreamTokenizer(std::wistream& stream, const std::wstring& delimiters)
    : mBuffer(stream.rdbuf()), mDelimiters(delimiters)
{
}

GStreamTokenizer::~GStreamTokenizer() = default;

bool GStreamTokenizer::IsDelimiter(wchar_t c) const
{
    for (wchar_t delimiter : mDelimiters)
        if (c == delimiter)
            return true;
    return false;
}

std::wstring GStreamTokenizer::GetNextToken(bool skipRun)
{
    using Traits = std::wstreambuf::traits_type;
    std::wstring token;
    if (mBuffer == nullptr)
        return token;
    Traits::int_type c = mBuffer->sgetc();
    while (!Traits::eq_int_type(c, Traits::eof()) && !IsDelimiter(Traits::to_char_type(c)))
    {
        token.push_back(Traits::to_char_type(c));
        c = mBuffer->snextc();
    }
    if (!Traits::eq_int_type(c, Traits::eof()))
    {
        // Past the delimiter that ended the token, and with the run flag past
        // the delimiters that follow it.
        c = mBuffer->snextc();
        while (skipRun && !Traits::eq_int_type(c, Traits::eof()) && IsDelimiter(Traits::to_char_type(c)))
            c = mBuffer->snextc();
    }
    return token;
}

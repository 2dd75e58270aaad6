#include "GStreamTokenizer.h"

GStreamTokenizer::GStreamTokenizer(std::wistream& stream, const std::wstring& delimiters)
    : mPosition(stream.rdbuf()), mDelimiters(delimiters)
{
}

GStreamTokenizer::~GStreamTokenizer() = default;

std::wstring GStreamTokenizer::GetNextToken(bool skipRun)
{
    std::wstring token;
    while (mPosition != mEnd)
    {
        const wchar_t c = *mPosition;
        if (IsDelimiter(c))
            break;
        token.push_back(c);
        ++mPosition;
    }
    if (mPosition != mEnd)
    {
        ++mPosition;
        if (skipRun)
            while (mPosition != mEnd && IsDelimiter(*mPosition))
                ++mPosition;
    }
    return token;
}

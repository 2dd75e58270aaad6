#include "GTextUtils.h"

#include <istream>
#include <string>

// --- Paths, line endings and text-file sniffing ---

std::wstring GTextUtils::OSConvertLineEndings(std::wstring text)
{
    // Every ending becomes CR LF: a lone LF, and a run of CRs (with the LF
    // that may close it) as one ending per pair of CRs, a pair counting as
    // one ending, an odd one left over as another. One pass, as table cells
    // with line breaks come through here: the characters between endings go
    // over a run at a time.
    const std::size_t size = text.size();
    std::wstring result;
    result.reserve(size + size / 8 + 2);
    for (std::size_t at = 0; at < size;)
    {
        std::size_t end = at;
        while (end < size && text[end] != L'\n' && text[end] != L'\r')
            ++end;
        result.append(text, at, end - at);
        if (end == size)
            break;
        at = end;
        const wchar_t c = text[at++];
        if (c == L'\n')
        {
            result.push_back(L'\r');
            result.push_back(L'\n');
        }
        else
        {
            std::size_t run = 1;
            while (at < size && text[at] == L'\r')
            {
                ++run;
                ++at;
            }
            if (at < size && text[at] == L'\n')
                ++at;
            for (std::size_t ending = 0; ending < (run + 1) / 2; ++ending)
            {
                result.push_back(L'\r');
                result.push_back(L'\n');
            }
        }
    }
    return result;
}

std::wstring GTextUtils::OSConvertLineEndingsToNewlines(const std::wstring& text)
{
    return ReplaceAll(text, L"\r\n", L"\n");
}

bool GTextUtils::OSGetLine(std::wistream& stream, std::wstring& line)
{
    std::getline(stream, line, L'\n');
    if (stream.fail())
        return false;
    std::erase(line, L'\n');
    std::erase(line, L'\r');
    return true;
}

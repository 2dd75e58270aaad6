#include "GTextUtils.h"

#include <algorithm>
#include <istream>
#include <string>

// --- Paths, line endings and text-file sniffing ---

std::wstring GTextUtils::OSConvertLineEndings(std::wstring text)
{
    // Every ending becomes CR LF: a lone LF, and a run of CRs (with the LF
    // that may close it) as one ending per pair of CRs, a pair counting as
    // one ending, an odd one left over as another. One pass, as table cells
    // with line breaks come through here a cell at a time.
    const std::size_t size = text.size();
    std::size_t at = text.find_first_of(L"\r\n");
    if (at == std::wstring::npos)
        return text;
    std::wstring result;
    result.reserve(size + size / 8 + 2);
    result.append(text, 0, at);
    while (at < size)
    {
        const wchar_t c = text[at];
        if (c == L'\n')
        {
            result += L"\r\n";
            ++at;
        }
        else if (c == L'\r')
        {
            std::size_t run = 0;
            while (at < size && text[at] == L'\r')
            {
                ++run;
                ++at;
            }
            if (at < size && text[at] == L'\n')
                ++at;
            for (std::size_t ending = 0; ending < (run + 1) / 2; ++ending)
                result += L"\r\n";
        }
        else
        {
            const std::size_t next = std::min(text.find_first_of(L"\r\n", at), size);
            result.append(text, at, next - at);
            at = next;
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

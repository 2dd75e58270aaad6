#include "GTextUtils.h"

#include <istream>
#include <string>

// --- Paths, line endings and text-file sniffing ---

std::wstring GTextUtils::OSConvertLineEndings(std::wstring text)
{
    // A pair of CRs counts as one ending, before and after the conversion.
    text = ReplaceAll(text, L"\r\r", L"\r");
    text = ReplaceAll(text, L"\r\n", L"\n");
    text = ReplaceAll(text, L"\r", L"\r\n");
    text = ReplaceAll(text, L"\n", L"\r\n");
    return ReplaceAll(text, L"\r\r", L"\r");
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

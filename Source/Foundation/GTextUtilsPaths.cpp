#include "GTextUtils.h"

#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GStreamTokenizer.h"
#include "GUtils.h"

#include <sstream>

// --- Paths, line endings and text-file sniffing ---

namespace
{
constexpr int kWindowsPlatformCode = 2;

size_t LastSeparator(const std::wstring& path)
{
    return path.find_last_of(L"/\\");
}

// The preferences' platform code; asserts that the preferences exist.
bool GetPlatformCode(const char* method, int* code)
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* prefs = brain != nullptr ? brain->GetPreferences() : nullptr;
    if (!GUtils::Assert(prefs != nullptr, __FILE__, method, __LINE__))
        return false;
    *code = prefs->GetPlatformCode();
    return true;
}

// The fields of a line (runs of delimiters separate like one) up to the first
// empty one, and how many of them are all digits.
void CountFields(const std::wstring& line, const std::wstring& delimiters, int* fields, int* digitFields)
{
    std::wistringstream stream(line);
    GStreamTokenizer tokenizer(stream, delimiters);
    *fields = 0;
    *digitFields = 0;
    for (std::wstring field = tokenizer.GetNextToken(true); !field.empty();
         field = tokenizer.GetNextToken(true))
    {
        ++*fields;
        if (GTextUtils::IsAllDigits(field))
            ++*digitFields;
    }
}
} // namespace

std::wstring GTextUtils::GetFolderFromPath(const std::wstring& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring GTextUtils::GetFileNameFromPath(const std::wstring& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring GTextUtils::GetFileNameWithoutExtension(const std::wstring& path)
{
    std::wstring name = GetFileNameFromPath(path);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

std::wstring GTextUtils::GetFileExtension(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : path.substr(dot);
}

std::wstring GTextUtils::TranslatePathToFile(const std::wstring& path)
{
    int code = 0;
    if (!GetPlatformCode("GTextUtils::TranslatePathToFile", &code))
        return path;
    return (code == kWindowsPlatformCode ? L"W" : L"M") + path;
}

std::wstring GTextUtils::TranslatePathFromFile(const std::wstring& storedPath)
{
    // The writer's platform letter alone is an empty path: kept as it
    // stood, the letter itself became the path and grew by one at every save.
    if (storedPath.size() <= 1)
        return std::wstring();
    int code = 0;
    if (!GetPlatformCode("GTextUtils::TranslatePathFromFile", &code))
        return storedPath;
    std::wstring path = storedPath;
    if (code == kWindowsPlatformCode)
    {
        if (path[0] == L'M')
            for (wchar_t& c : path)
                if (c == L':')
                    c = L'\\';
    }
    else if (path[0] == L'W')
    {
        for (wchar_t& c : path)
            if (c == L'\\')
                c = L'/';
    }
    path.erase(0, 1);
    return path;
}

std::string GTextUtils::GetCommonFolder(std::vector<std::string>& paths)
{
    std::string common;
    for (const std::string& path : paths)
    {
        const size_t separator = path.find_last_of("/\\");
        const std::string folder =
            separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
        if (common.empty())
            common = folder;
        else if (folder != common)
            return std::string();
    }
    if (common.empty())
        return common;
    for (std::string& path : paths)
        path.erase(0, path.find_last_of("/\\") + 1);
    return common;
}

double GTextUtils::GetVersionFromFileName(const std::wstring& fileName, const std::wstring& pattern)
{
    const std::wstring name = GetFileNameWithoutExtension(fileName);
    const size_t star = GetFileNameWithoutExtension(pattern).find(L'*');
    int number = 0;
    if (star < name.size())
        number = ConvertStringToInteger(name.substr(star));
    return number / 100000.0;
}

int GTextUtils::DetectTextFileFormat(std::wistream& stream)
{
    GStreamTokenizer lines(stream, L"\n\r");
    const std::wstring first = lines.GetNextToken(true);
    if (first.find(GetStringByKey(L"ZUZI_HALVORN_FORMAT2")) != std::wstring::npos)
        return 1;
    if (first.find(GetStringByKey(L"ZUZI_QK_CONFIGURATION")) != std::wstring::npos)
        return 3;

    int fields = 0;
    int digitFields = 0;
    CountFields(first, L"\t,", &fields, &digitFields);
    if (digitFields != fields || fields != 2)
        return 4;
    // Two numbers over a line that is not all numbers: a header line of counts.
    CountFields(lines.GetNextToken(true), L"\t,", &fields, &digitFields);
    return digitFields == fields ? 4 : 2;
}

int GTextUtils::CountFieldsInNextLine(std::wistream& stream)
{
    std::wstreambuf* buffer = stream.rdbuf();
    const std::wstreampos start = buffer != nullptr
                                      ? buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in)
                                      : std::wstreampos(-1);

    int fields = 0;
    int digitFields = 0;
    {
        GStreamTokenizer lines(stream, L"\n\r");
        const std::wstring line = lines.GetNextToken(true);
        if (!line.empty())
            CountFields(line + L"\n", L"\t,\r\n", &fields, &digitFields);
    }
    if (start != std::wstreampos(-1))
        buffer->pubseekpos(start, std::ios_base::in);
    return fields;
}

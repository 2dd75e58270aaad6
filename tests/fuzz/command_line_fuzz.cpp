// The program's command line (any arguments: a desktop file, a script or a
// user may pass anything), the input's zero bytes separating the
// arguments. What the program takes from it is a reference parse of the
// rules it states: a flag starts with "-", or with "/" when no other "/"
// follows; the first argument that is not a flag is the document, without
// one pair of double quotes around it, opened, or printed when a "p" flag
// (any case) comes before or after it; an empty argument, or a pair of
// quotes around nothing, is no document (the start-up file opens instead,
// as without one); the text after the first "Lang=" of
// the last argument that has one is the language asked for. The language
// then loaded is always one of the program's own table, whatever was asked.
#include "CWinLanguageSupport.h"
#include "CWinTarn.h"
#include "FuzzSupport.h"
#include "GTextUtils.h"

#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace
{
struct Reading
{
    std::wstring path;
    bool open = false;
    bool print = false;
    std::wstring language;
};

Reading Reference(const std::vector<std::wstring>& arguments)
{
    Reading reading;
    bool printFlag = false;
    bool haveDocument = false;
    std::wstring document;
    for (const std::wstring& argument : arguments)
    {
        const bool flag = !argument.empty() && (argument[0] == L'-' ||
                                                (argument[0] == L'/' && argument.find(L'/', 1) == std::wstring::npos));
        const std::wstring text = flag ? argument.substr(1) : argument;
        if (const std::size_t at = text.find(L"Lang="); at != std::wstring::npos)
            reading.language = text.substr(at + 5);
        if (flag)
        {
            printFlag = printFlag || (text.size() == 1 && std::towlower(text[0]) == L'p');
            continue;
        }
        // An empty argument is no document, and does not stop one later.
        if (!haveDocument && !text.empty())
        {
            haveDocument = true;
            document = text;
        }
    }
    if (haveDocument)
    {
        reading.path = document.size() >= 2 && document.front() == L'"' && document.back() == L'"'
                           ? document.substr(1, document.size() - 2)
                           : document;
        // A pair of quotes around nothing is no document to open.
        reading.print = printFlag && !reading.path.empty();
        reading.open = !printFlag && !reading.path.empty();
    }
    return reading;
}

// The ISO codes of the language table's rows ("ABC code 0x0409"), and the
// program's own.
std::set<std::wstring> TableCodes()
{
    std::set<std::wstring> codes = {CWinLanguageSupport().GetLanguageISO()};
    for (const std::wstring& row : CWinLanguageSupport::GetLanguageTable())
        if (row.size() > 4)
            codes.insert(row.substr(4, row.find(L' ', 4) - 4));
    return codes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::wstring> arguments;
    std::size_t start = 0;
    for (std::size_t end = input.find('\0');; end = input.find('\0', start))
    {
        arguments.push_back(GTextUtils::ConvertNarrowToWide(input.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::string shown = "input: " + Fuzz::Show(input);
    CWinTarn* app = CWinTarn::GetApp();
    FUZZ_CHECK(app != nullptr, "no application object");
    app->ApplyCommandLine(arguments);
    const Reading expected = Reference(arguments);
    FUZZ_CHECK(app->GetStartupPath() == expected.path,
               "the document read otherwise\n" + shown + "\n" + Fuzz::ShowDifference(expected.path, app->GetStartupPath()));
    FUZZ_CHECK(app->IsOpenAtStart() == expected.open && app->IsPrintAtStart() == expected.print,
               "what to do with the document read otherwise\n" + shown);
    FUZZ_CHECK(app->GetRequestedLanguage() == expected.language, "the language asked for read otherwise\n" + shown);

    static const std::set<std::wstring> codes = TableCodes();
    CWinLanguageSupport support;
    support.LoadBestLanguage(app->GetRequestedLanguage());
    FUZZ_CHECK(codes.count(support.GetLanguageISO()) > 0,
               "a language outside the program's table: " + Fuzz::Show(support.GetLanguageISO()) + "\n" + shown);
    app->ApplyCommandLine({});
    return 0;
}

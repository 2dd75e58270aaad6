// The string tables of the support folder (texts and settings that an
// installation, a translator or an administrator may edit): any bytes
// added to the first table load with the other two as the program loads
// them, without a crash, a hang or a leak, and each key they define that the
// later tables do not reads back as its text after the load's own steps.
// Two things stop the program by design (a broken installation) and are
// left out: a line whose text has one double quote, and a "<ZUZI_...>"
// reference to a key that no table has (also one that escapes make).
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
const wchar_t* const kTables[] = {L"UserSettings.txt", L"LocalizableStrings.txt", L"EnglishStrings.txt"};
// The keys that steer the load's steps for every text: inputs leave them alone.
const wchar_t* const kStepKeys[] = {L"ZUZI_AMPERSAND_SUB", L"ZUZI_OK_DONE_SUB", L"ZUZI_OK_REPLACEMENT",
                                    L"ZUZI_APPNAME_SUB"};

std::string sUserSettings; // the shipped first table, which the input is added to
std::size_t sUserDefinitions = 0; // the number of definitions it holds
std::wstring sFolder;      // the tables of a run
std::set<std::wstring> sKeys;      // every key of the shipped tables
std::set<std::wstring> sLaterKeys; // the keys of the second and third tables
std::wstring sAmpersandSub, sOkDoneSub, sOkReplacement, sAppNameSub;

std::vector<std::wstring> LinesOf(const std::wstring& path)
{
    std::vector<std::wstring> lines;
    GFileRef ref(path, 0);
    if (!ref.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false))
        return lines;
    for (std::wstring line; std::getline(*ref.GetStream(), line, L'\n');)
        lines.push_back(line);
    ref.CloseFStream();
    return lines;
}

struct Definition
{
    std::wstring key;
    std::wstring text; // as read, before the load's steps
};

// The definitions of a table's lines as the reader takes them; false for a
// line whose text has one double quote.
bool Definitions(const std::vector<std::wstring>& lines, std::vector<Definition>& definitions)
{
    for (std::wstring line : lines)
    {
        bool inQuotes = false;
        for (std::size_t p = 0; p + 1 < line.size(); ++p)
        {
            if (line[p] != L'\\' && line[p + 1] == L'"')
                inQuotes = !inQuotes;
            if (line[p] == L'/' && line[p + 1] == L'/' && !inQuotes)
            {
                line.erase(p);
                break;
            }
        }
        if (line.empty())
            continue;
        const std::wstring key = line.substr(0, line.find_first_of(L" \t"));
        if (key.find(L"ZUZI") == std::wstring::npos && key.find(L"LINUXSX_") == std::wstring::npos)
            continue;
        const std::size_t first = line.find(L'"');
        if (first == std::wstring::npos)
            continue;
        const std::size_t last = line.rfind(L'"');
        if (first == last)
            return false;
        std::wstring text = line.substr(first + 1, last - first - 1);
        text = GTextUtils::ReplaceAll(text, L"\\\"", L"\"");
        text = GTextUtils::ReplaceAll(text, L"\\n", L"\n");
        text = GTextUtils::ReplaceAll(text, L"\\t", L"\t");
        text = GTextUtils::ReplaceAll(text, L"\\\\", L"\\");
        definitions.push_back({key, text});
    }
    return true;
}

// The load's steps before the references are replaced.
std::wstring Stepped(std::wstring text)
{
    text = GTextUtils::ReplaceAll(text, sAmpersandSub, L"&");
    text = GTextUtils::ReplaceAll(text, sOkDoneSub, sOkReplacement);
    return GTextUtils::UnescapeCharacters(text);
}

// Every "<" starts a reference to a key that a table has.
bool ReferencesAreKnown(const std::wstring& text, const std::set<std::wstring>& inputKeys)
{
    for (std::size_t at = text.find(L'<'); at != std::wstring::npos; at = text.find(L'<', at + 1))
    {
        const std::size_t end = text.find(L'>', at);
        if (text.compare(at, 6, L"<ZUZI_") != 0 || end == std::wstring::npos)
            return false;
        // Looked up as a zero-terminated text.
        std::wstring key = text.substr(at + 1, end - at - 1);
        key.resize(std::min(key.find(L'\0'), key.size()));
        if (!sKeys.count(key) && !inputKeys.count(key))
            return false;
    }
    return true;
}

void CopyTable(const std::wstring& from, const std::wstring& name)
{
    Fuzz::WriteBytes(GTextUtils::ConvertWideToNarrow(sFolder + name),
                     Fuzz::ReadBytes(GTextUtils::ConvertWideToNarrow(from + name)));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    const std::wstring support = GUtils::OSGetSupportFolder();
    sFolder = GTextUtils::ConvertNarrowToWide(Fuzz::ScratchFolder());
    sUserSettings = Fuzz::ReadBytes(GTextUtils::ConvertWideToNarrow(support + kTables[0]));
    // The texts as read, later tables over earlier ones: the load takes the
    // texts of its steps before it changes any text.
    std::map<std::wstring, std::wstring> raw;
    for (const wchar_t* table : kTables)
    {
        std::vector<Definition> definitions;
        FUZZ_CHECK(Definitions(LinesOf(support + table), definitions), "a shipped table does not load");
        for (const Definition& definition : definitions)
        {
            sKeys.insert(definition.key);
            raw[definition.key] = definition.text;
            if (table != kTables[0])
                sLaterKeys.insert(definition.key);
        }
        if (table == kTables[0])
            sUserDefinitions = definitions.size();
    }
    CopyTable(support, kTables[1]);
    CopyTable(support, kTables[2]);
    sAmpersandSub = raw[kStepKeys[0]];
    sOkDoneSub = raw[kStepKeys[1]];
    sOkReplacement = raw[kStepKeys[2]];
    sAppNameSub = raw[kStepKeys[3]];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string first = sUserSettings + "\n" + input;
    const std::wstring path = sFolder + kTables[0];
    Fuzz::WriteBytes(GTextUtils::ConvertWideToNarrow(path), first);

    // What the input defines, as the reader will take it (decoded by the
    // file layer, as the reader's own lines are).
    std::vector<Definition> definitions;
    if (!Definitions(LinesOf(path), definitions))
        return -1;
    FUZZ_CHECK(definitions.size() >= sUserDefinitions, "the shipped table's lines changed");
    definitions.erase(definitions.begin(), definitions.begin() + static_cast<std::ptrdiff_t>(sUserDefinitions));
    std::set<std::wstring> inputKeys;
    for (const Definition& definition : definitions)
        inputKeys.insert(definition.key);
    for (const wchar_t* key : kStepKeys)
        if (!sLaterKeys.count(key) && inputKeys.count(key))
            return -1;
    for (const Definition& definition : definitions)
        if (!ReferencesAreKnown(Stepped(definition.text), inputKeys))
            return -1;

    GTextUtils::LoadStringTablesFromFolder(sFolder);

    // The last definition of each key that the later tables leave alone.
    std::map<std::wstring, std::wstring> last;
    // A key with a zero character in it is never asked for: lookups take
    // keys as zero-terminated texts.
    for (const Definition& definition : definitions)
        if (!sLaterKeys.count(definition.key) && definition.key.find(L'\0') == std::wstring::npos)
            last[definition.key] = definition.text;
    const std::wstring appName = GApplicationBrain::GetApplicationName();
    for (const auto& [key, raw] : last)
    {
        std::wstring text;
        FUZZ_CHECK(GTextUtils::FindStringByKey(key, &text), "a key defined is missing: " + Fuzz::Show(key) +
                                                                "\ninput: " + Fuzz::Show(input));
        std::wstring expected = Stepped(raw);
        if (expected.find(L'<') != std::wstring::npos)
            continue; // its references are replaced
        expected = GTextUtils::ReplaceAll(expected, sAppNameSub, appName);
        expected = GTextUtils::ReplaceAll(expected, L"\n", L"\r\n");
        expected = GTextUtils::ReplaceAll(expected, L"\\n", L"\r\n");
        FUZZ_CHECK(text == expected, "the text of " + Fuzz::Show(key) + " is not as defined\ninput: " +
                                         Fuzz::Show(input) + "\n" + Fuzz::ShowDifference(expected, text));
    }
    return 0;
}

// Paths, stored paths, common folders, version numbers in file names, line
// endings, reading lines, and the sniffing of imported text files.
#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Preferences of a platform of the test's choosing.
class PlatformPreferences : public GPreferences
{
public:
    explicit PlatformPreferences(int platformCode) { mPlatformCode = platformCode; }
};

// A brain whose preferences report the platform code given.
class PlatformBrain : public GApplicationBrain
{
public:
    explicit PlatformBrain(int platformCode) : GApplicationBrain(TopLevelObjects(TopLevelObjects::kNone))
    {
        delete mPreferences;
        mPreferences = new PlatformPreferences(platformCode);
        mPreferences->InitializeNumberLocale();
    }
};

const std::wstring kFormat2 = L"Dunmar Rozo Text Format 2";
const std::wstring kQKConfiguration = L"Dunmar QK Configuration";
} // namespace

TEST(Paths, PartsOfAPath)
{
    struct Case
    {
        std::wstring path, folder, name, stem, extension;
    };
    const Case cases[] = {
        {L"/data/run/one.tvrk", L"/data/run/", L"one.tvrk", L"one", L".tvrk"},
        // The later separator of either kind counts.
        {L"/data/run\\one.txt", L"/data/run\\", L"one.txt", L"one", L".txt"},
        {L"C\\x/y", L"C\\x/", L"y", L"y", L""},
        {L"name.txt", L"", L"name.txt", L"name", L".txt"},
        {L"/data/", L"/data/", L"", L"", L""},
        // The extension is taken from the whole path: a "." in a folder's name counts.
        {L"/data/my.folder/readme", L"/data/my.folder/", L"readme", L"readme", L".folder/readme"},
        {L"/data/run.v2.tvrk", L"/data/", L"run.v2.tvrk", L"run.v2", L".tvrk"},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(GTextUtils::GetFolderFromPath(c.path), c.folder);
        EXPECT_EQ(GTextUtils::GetFileNameFromPath(c.path), c.name);
        EXPECT_EQ(GTextUtils::GetFileNameWithoutExtension(c.path), c.stem);
        EXPECT_EQ(GTextUtils::GetFileExtension(c.path), c.extension);
    }
}

TEST(Paths, StoredPathsOnThisPlatform)
{
    PlatformBrain brain(GPreferences().GetPlatformCode());
    ASSERT_NE(GetAppPrefs()->GetPlatformCode(), 2);
    EXPECT_EQ(GTextUtils::TranslatePathToFile(L"/home/ann/Movies/drop.mov"), L"M/home/ann/Movies/drop.mov");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"M/home/ann/Movies/drop.mov"), L"/home/ann/Movies/drop.mov");
    // Written on Windows: the backslashes become separators of this platform.
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"W\\\\server\\lab\\drop.mov"), L"//server/lab/drop.mov");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"WMovies\\drop.mov"), L"Movies/drop.mov");
    // An "M" path keeps its characters; a path without a letter still loses its first.
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"Mdata\\x:y"), L"data\\x:y");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"/home/ann"), L"home/ann");
    // An empty path is stored as the platform letter alone and reads back empty.
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(GTextUtils::TranslatePathToFile(L"")), L"");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"W"), L"");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"M"), L"");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L""), L"");
    EXPECT_EQ(GTextUtils::TranslatePathToFile(L""), L"M");
}

TEST(Paths, StoredPathsReadOnWindows)
{
    PlatformBrain brain(2);
    EXPECT_EQ(GTextUtils::TranslatePathToFile(L"Movies\\drop.mov"), L"WMovies\\drop.mov");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"MLab:Movies:drop.mov"), L"Lab\\Movies\\drop.mov");
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"WLab\\drop.mov"), L"Lab\\drop.mov");
}

TEST(Paths, StoredPathsNeedThePreferences)
{
    ASSERT_EQ(GetAppBrain(), nullptr);
    // The platform letter alone is an empty path and needs nothing.
    EXPECT_EQ(GTextUtils::TranslatePathFromFile(L"M"), L"");
    // The failed assertion throws in a child process, which tells by its exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool toFile : {true, false})
        EXPECT_EXIT(
            {
                GUtils::SetAssertThrows(true);
                try
                {
                    toFile ? GTextUtils::TranslatePathToFile(L"/a")
                           : GTextUtils::TranslatePathFromFile(L"M/a");
                }
                catch (const CAssertException&)
                {
                    std::_Exit(3);
                }
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(3), "internal error in GTextUtils::TranslatePath");
}

TEST(Paths, CommonFolder)
{
    std::vector<std::string> same{"/lab/run/a.tvrk", "/lab/run/b.txt", "/lab/run/c"};
    EXPECT_EQ(GTextUtils::GetCommonFolder(same), "/lab/run/");
    EXPECT_EQ(same, (std::vector<std::string>{"a.tvrk", "b.txt", "c"}));

    std::vector<std::string> different{"/lab/run/a.tvrk", "/lab/other/b.txt"};
    EXPECT_EQ(GTextUtils::GetCommonFolder(different), "");
    EXPECT_EQ(different, (std::vector<std::string>{"/lab/run/a.tvrk", "/lab/other/b.txt"}));

    std::vector<std::string> bare{"a.tvrk", "b.tvrk"};
    EXPECT_EQ(GTextUtils::GetCommonFolder(bare), "");
    EXPECT_EQ(bare, (std::vector<std::string>{"a.tvrk", "b.tvrk"}));

    // An empty folder is passed over until a folder is seen.
    std::vector<std::string> mixed{"a.tvrk", "/lab/b.tvrk"};
    EXPECT_EQ(GTextUtils::GetCommonFolder(mixed), "/lab/");
    EXPECT_EQ(mixed, (std::vector<std::string>{"a.tvrk", "b.tvrk"}));

    std::vector<std::string> none;
    EXPECT_EQ(GTextUtils::GetCommonFolder(none), "");
}

TEST(Paths, VersionFromFileName)
{
    EXPECT_DOUBLE_EQ(GTextUtils::GetVersionFromFileName(L"/fw/Probe_0203.bin", L"Probe_*.bin"), 0.00203);
    EXPECT_DOUBLE_EQ(GTextUtils::GetVersionFromFileName(L"Probe_1200000.bin", L"Probe_*.bin"), 12.0);
    // Too short for the star's position, no star, or no number there.
    EXPECT_EQ(GTextUtils::GetVersionFromFileName(L"Probe.bin", L"Probe_*.bin"), 0.0);
    EXPECT_EQ(GTextUtils::GetVersionFromFileName(L"Probe_12.bin", L"Probe_12.bin"), 0.0);
    EXPECT_EQ(GTextUtils::GetVersionFromFileName(L"Probe_xy.bin", L"Probe_*.bin"), 0.0);
}

TEST(Paths, LineEndings)
{
    // CR, LF, CR LF and CR CR each become one CR LF.
    EXPECT_EQ(GTextUtils::OSConvertLineEndings(L"a\rb\nc\r\nd\r\re"), L"a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(GTextUtils::OSConvertLineEndings(L"\n\n"), L"\r\n\r\n");
    EXPECT_EQ(GTextUtils::OSConvertLineEndings(L"no ending"), L"no ending");
    EXPECT_EQ(GTextUtils::OSConvertLineEndingsToNewlines(L"a\r\nb\rc\nd\r\n"), L"a\nb\rc\nd\n");
}

// Runs of CRs, with and without a closing LF: a pair of CRs is one ending,
// and the result holds only CR LF pairs, so converting again changes nothing.
TEST(Paths, LineEndingsOfRuns)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* converted;
    } cases[] = {
        {L"\r\r\r", L"\r\n\r\n"},     {L"\r\r\n", L"\r\n"},
        {L"\r\r\r\n", L"\r\n\r\n"},   {L"\r\r\r\r", L"\r\n\r\n"},
        {L"\r\n\n", L"\r\n\r\n"},     {L"\n\r", L"\r\n\r\n"},
        {L"x\r\ny\r\n", L"x\r\ny\r\n"}, {L"", L""},
        {L"\r", L"\r\n"},               {L"a\r\r\r\r\rb", L"a\r\n\r\n\r\nb"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GTextUtils::OSConvertLineEndings(c.text), c.converted) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(GTextUtils::OSConvertLineEndings(c.converted), c.converted);
    }
}

// Every short text of letters, CRs and LFs converts as the replacements one
// after another always did: files and clipboards written before rely on it.
TEST(Paths, LineEndingsAsTheReplacementsInTurn)
{
    const auto inTurn = [](std::wstring text)
    {
        text = GTextUtils::ReplaceAll(text, L"\r\r", L"\r");
        text = GTextUtils::ReplaceAll(text, L"\r\n", L"\n");
        text = GTextUtils::ReplaceAll(text, L"\r", L"\r\n");
        text = GTextUtils::ReplaceAll(text, L"\n", L"\r\n");
        return GTextUtils::ReplaceAll(text, L"\r\r", L"\r");
    };
    const wchar_t letters[] = {L'a', L'\r', L'\n'};
    for (int length = 0; length <= 7; ++length)
    {
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= 3;
        for (int n = 0; n < count; ++n)
        {
            std::wstring text;
            for (int i = 0, rest = n; i < length; ++i, rest /= 3)
                text += letters[rest % 3];
            ASSERT_EQ(GTextUtils::OSConvertLineEndings(text), inTurn(text)) << testing::PrintToString(text);
        }
    }
}

TEST(Paths, GetLine)
{
    std::wistringstream stream(L"one\r\n\ntw\ro\nlast");
    std::wstring line;
    std::vector<std::wstring> lines;
    while (GTextUtils::OSGetLine(stream, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"", L"two", L"last"}));
}

TEST(Paths, TextFileKinds)
{
    struct Case
    {
        std::wstring text;
        int kind;
        // What the stream still holds afterwards.
        std::wstring rest;
    };
    const Case cases[] = {
        {L"Exported by " + kFormat2 + L"\r\nRun 1\r\n", 1, L"Run 1\r\n"},
        {kQKConfiguration + L" 3\nx\n", 3, L"x\n"},
        // Two digit fields over a line that is not all digits.
        {L"12,34\nTime,Temperature\n0,21\n", 2, L"0,21\n"},
        {L"12\t34\r\n\r\nName\r\n", 2, L""},
        {L"12,,34\nName\n", 2, L""},
        // Two digit fields twice, or other counts, or other characters.
        {L"12,34\n5,6\n7,8\n", 4, L"7,8\n"},
        {L"1.5, 2\nName\n", 4, L"Name\n"},
        {L"1, 2\nName\n", 4, L"Name\n"},
        {L"1,2,3\nName\n", 4, L"Name\n"},
        {L"7\nName\n", 4, L"Name\n"},
        {L"12,34", 4, L""},
        {L"", 4, L""},
        {L"\n\n", 4, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::wistringstream stream(c.text);
        EXPECT_EQ(GTextUtils::DetectTextFileFormat(stream), c.kind);
        std::wostringstream rest;
        rest << stream.rdbuf();
        EXPECT_EQ(rest.str(), c.rest);
    }
}

TEST(Paths, FieldsInTheNextLine)
{
    std::wistringstream stream(L"Time\tTemp,Light\t\r\nnext");
    EXPECT_EQ(GTextUtils::CountFieldsInNextLine(stream), 3);
    // The position is where it was.
    std::wstring line;
    std::getline(stream, line);
    EXPECT_EQ(line, L"Time\tTemp,Light\t\r");
    EXPECT_EQ(GTextUtils::CountFieldsInNextLine(stream), 1);

    std::wistringstream empty(L"");
    EXPECT_EQ(GTextUtils::CountFieldsInNextLine(empty), 0);
    std::wistringstream blank(L"\r\n1,2");
    EXPECT_EQ(GTextUtils::CountFieldsInNextLine(blank), 0);
}

// The keyed string table: the file grammar, override order, post-processing,
// lookups, the number cache, and the real support files.
#include "GTextUtils.h"
#include "GUtils.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace
{
// Three tiny tables: the substitution texts the load needs, one key defined in
// all three files, references to earlier and later entries, and the grammar's
// corner cases.
const char* const kUserSettings = "// settings first\n"
                                  "ZUZI_AMPERSAND_SUB \"%AMP%\"\n"
                                  "ZUZI_OK_DONE_SUB\t\"%OK%\"\n"
                                  "ZUZI_APPNAME_SUB \"%APP%\"\n"
                                  "ZUZI_OVERRIDDEN \"from settings\"\n"
                                  "ZUZI_AFTER_OVERRIDDEN \"marker\"\n"
                                  "ZUZI_EARLIER \"a%AMP%b\"\n"
                                  "ZUZI_NUMBER \"12.5\"\n"
                                  "ZUZI_NOT_A_NUMBER_TEXT \"twelve\"\n"
                                  "ZUZI_CRLF \"windows line\"\r\n"
                                  "ZUZI_TWICE \"first\"\n"
                                  "ZUZI_TWICE \"second\"\n";
const char* const kLocalizable = "ZUZI_OK_REPLACEMENT \"OK\"\n"
                                 "ZUZI_OVERRIDDEN \"from localizable\"\n"
                                 "ZUZI_REFS \"<ZUZI_EARLIER> and <ZUZI_LATER>\"\n"
                                 "ZUZI_QUOTES \"say \\\"hi\\\" // not a comment\" // a comment\n"
                                 "ZUZI_BACKSLASH \"a\\\\nb\"\n"
                                 "ZUZI_LINES \"one\\ntwo\\tthree\"\n"
                                 "ZUZI_ESCAPED \"100&#176;C &#x41; &#065; &#abc; &#5; &#x1F600;\"\n"
                                 "ZUZI_PRESS \"Press %OK% in %APP%\"\n"
                                 "OTHER_KEY \"ignored\"\n"
                                 "MY_LINUXSX_KEY \"taken\"\n"
                                 "ZUZI_NO_TEXT nothing quoted\n"
                                 "ZUZI_CYCLE_A \"a<ZUZI_CYCLE_B>\"\n"
                                 "ZUZI_CYCLE_B \"b<ZUZI_CYCLE_A>\"\n"
                                 "ZUZI_SELF \"x<ZUZI_SELF>\"\n"
                                 "ZUZI_GROW \"<ZUZI_GROW><ZUZI_GROW>\"\n"
                                 "ZUZI_OPEN \"x <ZUZI_OPEN_END\"\n"
                                 "ZUZI_DIAMOND \"<ZUZI_LEFT><ZUZI_RIGHT>\"\n"
                                 "ZUZI_LEFT \"<ZUZI_TIP>\"\n"
                                 "ZUZI_RIGHT \"<ZUZI_TIP>\"\n"
                                 "ZUZI_TIP \"tip\"\n";
const char* const kEnglish = "ZUZI_OVERRIDDEN \"from english\"\n"
                             "// ZUZI_OVERRIDDEN \"commented out\"\n"
                             "ZUZI_LATER \"c%AMP%d\"\n";

void WriteTables(const TestFolder& dir, const std::string& user, const std::string& localizable,
                 const std::string& english)
{
    TestFolder::WriteBytes(dir.Path() / "UserSettings.txt", user);
    TestFolder::WriteBytes(dir.Path() / "LocalizableStrings.txt", localizable);
    TestFolder::WriteBytes(dir.Path() / "EnglishStrings.txt", english);
}

std::wstring FolderOf(const TestFolder& dir)
{
    return dir.Wide("");
}

class StringTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        WriteTables(mDir, kUserSettings, kLocalizable, kEnglish);
        GTextUtils::LoadStringTablesFromFolder(FolderOf(mDir));
    }
    void TearDown() override { GTextUtils::DiscardStringTables(); }

    TestFolder mDir;
};
} // namespace

TEST_F(StringTableFixture, LaterDefinitionsWinAndSupersededEntriesKeepTheirIndex)
{
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_OVERRIDDEN"), L"from english");
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TWICE"), L"second");
    const unsigned marker = GTextUtils::GetStringIndexByKey(L"ZUZI_AFTER_OVERRIDDEN");
    EXPECT_EQ(GTextUtils::GetStringByIndex(marker - 1), L"from settings");
    EXPECT_EQ(GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_OVERRIDDEN")),
              L"from english");
    EXPECT_EQ(GTextUtils::GetNarrowStringByKey(L"ZUZI_OVERRIDDEN"), "from english");
}

TEST_F(StringTableFixture, ReadsTheFileGrammar)
{
    struct Case
    {
        const wchar_t* key;
        std::wstring text;
    } cases[] = {
        {L"ZUZI_QUOTES", L"say \"hi\" // not a comment"},
        {L"ZUZI_BACKSLASH", L"a\\\r\nb"}, // a doubled backslash before n: a backslash and a line break
        {L"ZUZI_LINES", L"one\r\ntwo\tthree"},
        {L"ZUZI_CRLF", L"windows line"},
        {L"MY_LINUXSX_KEY", L"taken"},
        {L"ZUZI_ESCAPED", L"100\u00B0C A 5 &#abc; &#5; \U0001F600"},
        {L"ZUZI_PRESS", L"Press OK in Dunmar Rozo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTextUtils::GetStringByKey(c.key), c.text) << c.key;
}

TEST_F(StringTableFixture, ExpandsReferencesToEarlierAndLaterEntries)
{
    // The earlier entry is finished when the reference is expanded; the later
    // one is still as read from its file.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_REFS"), L"a&b and c%AMP%d");
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_LATER"), L"c&d");
    EXPECT_EQ(GTextUtils::ReplaceEmbeddedKeys(L"[<ZUZI_EARLIER>|<ZUZI_EARLIER>]"), L"[a&b|a&b]");
}

TEST_F(StringTableFixture, ReferencesThatNeverEndStop)
{
    // Cycles, a reference to itself, a reference that doubles and one without
    // its ">" load in bounded time and keep an unexpanded reference.
    for (const wchar_t* key : {L"ZUZI_CYCLE_A", L"ZUZI_CYCLE_B", L"ZUZI_SELF", L"ZUZI_GROW"})
    {
        std::wstring text = GTextUtils::GetStringByKey(key);
        EXPECT_NE(text.find(L"<ZUZI_"), std::wstring::npos) << key;
        EXPECT_LE(text.size(), 1u << 18) << key;
    }
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_OPEN"), L"x <ZUZI_OPEN_END");
    // A reference that comes back through two others is no cycle.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DIAMOND"), L"tiptip");
}

TEST_F(StringTableFixture, NumbersUseTheDefaultAndAreCachedOnFirstUse)
{
    EXPECT_EQ(GTextUtils::GetNumberByKey(L"ZUZI_NUMBER", 1), 12.5);
    EXPECT_EQ(GTextUtils::GetNumberByKey(L"ZUZI_NOT_A_NUMBER_TEXT", 7), 7);
    EXPECT_EQ(GTextUtils::GetNumberByKey(L"ZUZI_NOT_A_NUMBER_TEXT", 9), 7);
}

TEST_F(StringTableFixture, TheIndexOfAKeyNotHeldIsAnEmptyRunsEdge)
{
    // A key that a document or a newer version names and these tables do
    // not hold: no text, and a run of texts from it or up to it stays inside
    // the tables.
    const unsigned missing = GTextUtils::GetStringIndexByKey(L"ZUZI_FROM_A_NEWER_VERSION");
    const unsigned marker = GTextUtils::GetStringIndexByKey(L"ZUZI_AFTER_OVERRIDDEN");
    EXPECT_GT(missing, marker);
    EXPECT_EQ(L"", GTextUtils::GetStringByIndex(missing));
    unsigned count = 0;
    for (unsigned index = marker; index < missing; ++index, ++count)
        GTextUtils::GetStringByIndex(index);
    EXPECT_GT(count, 0u);
    EXPECT_EQ(missing, GTextUtils::GetStringIndexByKey(L"OTHER_MISSING"));
}

TEST_F(StringTableFixture, MissingKeysAndIndexesAreFatal)
{
    EXPECT_DEATH(GTextUtils::GetStringByKey(L"ZUZI_NO_TEXT"),
                 "internal error in GTextUtils::GetStringByKey .*Bad Key: ZUZI_NO_TEXT");
    EXPECT_DEATH(GTextUtils::GetStringByKey(L"OTHER_KEY"),
                 "internal error in GTextUtils::GetStringByKey .*Bad Key: OTHER_KEY");
    EXPECT_DEATH(GTextUtils::GetNarrowStringByKey(L"ZUZI_MISSING"),
                 "internal error in GTextUtils::GetNarrowStringByKey .*Bad Key: ZUZI_MISSING");
    EXPECT_DEATH(GTextUtils::GetNumberByKey(L"ZUZI_MISSING", 1),
                 "internal error in GTextUtils::GetStringByKey .*Bad Key: ZUZI_MISSING");
    EXPECT_DEATH(GTextUtils::GetStringByIndex(100000),
                 "internal error in GTextUtils::GetStringByIndex .*Bad Index: 100000");
}

TEST_F(StringTableFixture, BrokenInstallationsAreFatal)
{
    TestFolder broken;
    // A file that cannot be opened.
    TestFolder::WriteBytes(broken.Path() / "UserSettings.txt", kUserSettings);
    TestFolder::WriteBytes(broken.Path() / "EnglishStrings.txt", kEnglish);
    EXPECT_DEATH(GTextUtils::LoadStringTablesFromFolder(FolderOf(broken)),
                 "internal error in GTextUtils::OSInitResourceStrings .*Error opening support file: "
                 ".*LocalizableStrings.txt");
    // A line with a single double quote.
    WriteTables(broken, kUserSettings, std::string(kLocalizable) + "ZUZI_HALF \"open\n", kEnglish);
    EXPECT_DEATH(GTextUtils::LoadStringTablesFromFolder(FolderOf(broken)),
                 "internal error in GTextUtils::ReadStringsFromFile .*Unterminated text for ZUZI_HALF in "
                 ".*LocalizableStrings.txt");
}

TEST(StringTable, EmptyTablesLoadOnceAndEveryKeyIsMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestFolder dir;
    WriteTables(dir, "// nothing\n", "", "NOT_A_KEY \"x\"\n");
    GTextUtils::LoadStringTablesFromFolder(FolderOf(dir));
    EXPECT_DEATH(GTextUtils::GetStringByKey(L"ZUZI_AMPERSAND_SUB"),
                 "internal error in GTextUtils::GetStringByKey .*Bad Key: ZUZI_AMPERSAND_SUB");
    EXPECT_DEATH(GTextUtils::GetStringByIndex(0),
                 "internal error in GTextUtils::GetStringByIndex .*Bad Index: 0");
    GTextUtils::DiscardStringTables();
}

TEST(StringTable, AByteOrderMarkHidesTheFirstKey)
{
    TestFolder dir;
    WriteTables(dir, std::string("\xEF\xBB\xBF") + "ZUZI_FIRST \"hidden\"\n" + kUserSettings, kLocalizable,
                kEnglish);
    GTextUtils::LoadStringTablesFromFolder(FolderOf(dir));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"\uFEFFZUZI_FIRST"), L"hidden");
    GTextUtils::DiscardStringTables();
}

TEST(StringTable, LoadsOnceWhenManyThreadsAskFirst)
{
    TestFolder dir;
    WriteTables(dir, kUserSettings, kLocalizable, kEnglish);
    GTextUtils::LoadStringTablesFromFolder(FolderOf(dir));
    GTextUtils::DiscardStringTables();
    // The next lookup loads the real support files; every thread sees them
    // whole, and each number is cached once.
    std::vector<std::thread> threads;
    std::vector<std::wstring> texts(8);
    std::vector<double> numbers(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&, i]
            {
                texts[i] = GTextUtils::GetStringByKey(L"ZUZI_FILE_SIZE_KB");
                numbers[i] = GTextUtils::GetNumberByKey(L"ZUZI_FILE_SIZE_SUB", i);
            });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(texts[i], texts[0]);
        EXPECT_EQ(numbers[i], numbers[0]);
    }
    EXPECT_FALSE(texts[0].empty());
}

// --- The real support files ---

namespace
{
std::filesystem::path SourceDir()
{
    const char* dir = std::getenv("DUNMAR_SOURCE_DIR");
    return dir ? std::filesystem::path(dir)
               : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Keys defined by a table file: the text before the first blank or tab of
// every line that is no comment and holds a quoted text.
std::set<std::string> KeysOfTable(const std::filesystem::path& path)
{
    std::set<std::string> keys;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind("//", 0) == 0 || line.find('"') == std::string::npos)
            continue;
        keys.insert(line.substr(0, line.find_first_of(" \t")));
    }
    return keys;
}
} // namespace

TEST(SupportFiles, CarryNoByteOrderMark)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / "Support"))
    {
        if (entry.path().extension() != ".txt")
            continue;
        ++files;
        EXPECT_NE(TestFolder::ReadBytes(entry.path()).rfind("\xEF\xBB\xBF", 0), 0u) << entry.path();
    }
    EXPECT_GE(files, 3);
}

// A key written twice in one table gives one of its texts, whichever the
// table reads last: both must be the same text.
TEST(SupportFiles, AKeyWrittenTwiceHasOneText)
{
    for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
    {
        std::ifstream table(SourceDir() / "Support/en-US" / name);
        std::map<std::string, std::string> texts;
        std::string line;
        while (std::getline(table, line))
        {
            if (line.rfind("ZUZI_", 0) != 0)
                continue;
            const std::size_t space = line.find(' ');
            const std::string key = line.substr(0, space);
            const std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);
            const auto [entry, added] = texts.emplace(key, text);
            EXPECT_TRUE(added || entry->second == text) << key << " in " << name;
        }
    }
}

TEST(SupportFiles, LoadAndHoldEveryKeyTheSourcesUse)
{
    // Every entry of the installed tables post-processes (references resolve).
    GTextUtils::DiscardStringTables();
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_OK_REPLACEMENT"), L"OK");
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_AMPERSAND_SUB"), L"&");

    std::set<std::string> keys;
    for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
        keys.merge(KeysOfTable(SourceDir() / "Support/en-US" / name));

    // Keys written as string literals. A literal that ends in "_", goes on
    // with other characters or is followed by "+" is the start of a key built
    // at run time: some key must start with it. Keys built wholly at run time
    // escape this scan.
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / "Source"))
    {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = TestFolder::ReadBytes(entry.path());
        for (const std::string start : {"\"ZUZI_", "\"LINUXSX_"})
            for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
            {
                size_t end = at + 1;
                while (end < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                    ++end;
                const std::string key = text.substr(at + 1, end - at - 1);
                if (key == start.substr(1))
                    continue; // the table's own test of what a key is
                ++found;
                size_t after = text.find_first_not_of(" \t\n", end + 1);
                const bool concatenated =
                    end < text.size() && after != std::string::npos && text[after] == '+';
                const bool prefix =
                    end == text.size() || text[end] != '"' || key.back() == '_' || concatenated;
                auto next = keys.lower_bound(key);
                const bool present =
                    prefix ? next != keys.end() && next->rfind(key, 0) == 0 : keys.count(key) == 1;
                EXPECT_TRUE(present) << key << (prefix ? " (start of a key)" : "") << " used in "
                                     << entry.path().filename() << " is in no support table";
            }
    }
    EXPECT_GT(found, 0);
}

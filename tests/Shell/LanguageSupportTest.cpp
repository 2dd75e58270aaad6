// The interface language: the language table, the choice from the command
// line and from the system with its fallbacks, and the support folder that
// follows the language.
#include "CWinLanguageSupport.h"
#include "CWinTarn.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ScopedLanguage.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Support = CWinLanguageSupport;

// Each char becomes one wchar_t with no decoding, so the result is right for plain ASCII only,
// which the ISO codes passed here are.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// GoogleTest builds a new fixture for each test, so folders written by one test's Install() cannot
// be found by the next. A test calls Install() before it loads a language.
class LanguageSupportTest : public ::testing::Test
{
protected:
    // The languages whose folders are present; the built-in one has none
    // of its own here.
    void Install(const std::vector<std::string>& isoCodes)
    {
        // Only the codes listed get a folder, so a code left out stands for a language that is not
        // installed.
        for (const std::string& code : isoCodes)
            TestLanguageSupport::WriteLanguageFolder(mRoot, code);
    }
    // The slash at the end belongs to the expected value: the tests compare whole strings with
    // GetLoadedFolder() and OSGetSupportFolder(). "de" gives the root followed by "de/Support/".
    std::wstring FolderOf(const std::string& isoCode) const { return mRoot.Wide(isoCode + "/Support/"); }

    TestFolder mRoot;
    ScopedSupportFolder mSupportFolder;
};
} // namespace

TEST(LanguageTable, RowsSplitIntoAbbreviationCodeAndID)
{
    const std::vector<std::wstring>& table = Support::GetLanguageTable();
    // An assertion, not an expectation, because the fixed indexes below, up to 134, need all 135
    // rows.
    ASSERT_EQ(table.size(), 135U);
    // Row numbers from 1 of every row with an ISO code.
    const struct
    {
        // Counted from 1, so the lookup below subtracts one: row 10 is table[9].
        std::size_t row;
        const wchar_t* abbreviation;
        const wchar_t* isoCode;
        unsigned short id;
    } coded[] = {{10, L"ARL", L"ar", 0x1001},       {14, L"ARA", L"ar", 0x0401},  {28, L"CHS", L"zh-Hans", 0x0804},
                 {30, L"CHT", L"zh-Hant", 0x0404},  {47, L"ENG", L"en", 0x0809},  {48, L"ENU", L"en-US", 0x0409},
                 {56, L"FRA", L"fr", 0x040c},       {64, L"DEU", L"de", 0x0407},  {75, L"ITA", L"it", 0x0410},
                 {81, L"KOR", L"ko", 0x0412},       {93, L"PTG", L"pt", 0x0816},  {96, L"RUS", L"ru", 0x0419},
                 {118, L"ESN", L"es", 0x0c0a},      {119, L"ESP", L"es", 0x040a}, {130, L"TRK", L"tk", 0x041f}};
    // Counting the rows with a code closes the gap the list leaves: a code added to a row not
    // listed would pass the row checks but make the count differ from 15.
    std::size_t withCode = 0;
    for (const std::wstring& text : table)
    {
        const Support::TableRow row = Support::SplitTableRow(text);
        EXPECT_EQ(row.abbreviation.size(), 3U) << text;
        EXPECT_EQ(row.numberText.substr(0, 2), L"0x") << text;
        EXPECT_NE(row.languageID, 0) << text;
        // "ISOName" is the placeholder in rows that have no code of their own.
        if (row.isoCode != L"ISOName")
            ++withCode;
    }
    EXPECT_EQ(withCode, std::size(coded));
    for (const auto& c : coded)
    {
        const Support::TableRow row = Support::SplitTableRow(table[c.row - 1]);
        EXPECT_EQ(row.abbreviation, c.abbreviation);
        EXPECT_EQ(row.isoCode, c.isoCode);
        EXPECT_EQ(row.languageID, c.id);
    }
    // Row 20 has no ISO code, yet its abbreviation and number are split off as in the coded rows.
    const Support::TableRow azerbaijani = Support::SplitTableRow(table[19]);
    EXPECT_EQ(azerbaijani.abbreviation, L"AZE");
    EXPECT_EQ(azerbaijani.numberText, L"0x082c");
    EXPECT_EQ(Support::SplitTableRow(table[134]).abbreviation, L"VIT");
    EXPECT_EQ(Support::kDefaultLanguageCode, std::wstring(L"en-US"));
}

TEST(LanguageTable, LookupsByIDAndAbbreviation)
{
    // A row without a code answers with the placeholder, as 0x042c does. The ID 0x10407 finds the
    // same row as 0x0407, so the bits above the low 16 do not count.
    const struct
    {
        unsigned id;
        const wchar_t* isoCode;
    } byID[] = {{0x0407, L"de"}, {0x042c, L"ISOName"}, {0x041f, L"tk"}, {0x0c0a, L"es"},
                {0x9999, L""},   {0x10407, L"de"},     {0, L""}};
    for (const auto& c : byID)
        EXPECT_EQ(Support::GetISOLanguageCodeFromNumerical(c.id), c.isoCode) << std::hex << c.id;

    // The match depends on case: "DEU" gives "de", while "deu" does not.
    const struct
    {
        const wchar_t* abbreviation;
        const wchar_t* isoCode;
    } byAbbreviation[] = {{L"ESN", L"es"}, {L"DEU", L"de"}, {L"DES", L"ISOName"}, {L"deu", L""}, {L"", L""}};
    for (const auto& c : byAbbreviation)
        EXPECT_EQ(Support::GetISOCodeFromAbbreviation(c.abbreviation), c.isoCode) << c.abbreviation;
}

TEST_F(LanguageSupportTest, StartsWithTheBuiltInLanguage)
{
    // The second argument is the system's language ID. Until LoadBestLanguage() runs, the current
    // language is 0, although the ISO code already answers with the built-in one.
    TestLanguageSupport support(mRoot.Wide(""), 0);
    EXPECT_EQ(support.GetBuiltInLanguage(), 0x0409);
    EXPECT_EQ(support.GetCurrentLanguage(), 0);
    EXPECT_EQ(support.GetLanguageISO(), L"en-US");
    EXPECT_EQ(support.GetLoadedFolder(), L"");
}

TEST_F(LanguageSupportTest, ChoosesTheLanguageOfTheCommandLineOrTheSystem)
{
    // The "ISOName" folder is there on purpose: if a row without a code could load the
    // placeholder's folder, the "DES" and "AZE" cases below would end there. "fr", "ru" and
    // "en-US" have no folder.
    Install({"de", "ar", "es", "en", "tk", "zh-Hans", "ISOName"});
    const struct
    {
        const wchar_t* code;
        unsigned short system;
        // Where two rows share a code, the first in the table wins: "ar" gives 0x1001 from row 10,
        // not 0x0401 from row 14, and "es" gives 0x0c0a from row 118.
        unsigned short current;
        const char* isoCode;
        bool loaded;
    } cases[] = {
        {L"DEU", 0, 0x0407, "de", true},
        {L"de", 0, 0x0407, "de", true},
        {L"deu", 0, 0x0409, "en-US", false},
        {L"deu", 0x0804, 0x0804, "zh-Hans", true},
        {L"ar", 0, 0x1001, "ar", true},
        {L"es", 0, 0x0c0a, "es", true},
        {L"en", 0, 0x0809, "en", true},
        {L"en-US", 0x0407, 0x0409, "en-US", false},
        {L"TRK", 0, 0x041f, "tk", true},
        // No folder: the search ends at the first match and the system's
        // language serves.
        {L"fr", 0x0407, 0x0407, "de", true},
        {L"ru", 0, 0x0409, "en-US", false},
        // A region of its own is tried, then the neutral language, then the
        // default region.
        {L"", 0x0807, 0x0407, "de", true},
        {L"", 0x041f, 0x041f, "tk", true},
        {L"", 0x0409, 0x0409, "en-US", false},
        {L"", 0, 0x0409, "en-US", false},
        // Rows without a code name no folder, not even the placeholder's.
        {L"DES", 0, 0x0407, "de", true},
        {L"AZE", 0, 0x0409, "en-US", false},
        // Only the table's codes ever become folders.
        {L"../de", 0, 0x0409, "en-US", false},
        {L"/Lang=../x", 0, 0x0409, "en-US", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code \"" << GTextUtils::ConvertWideToNarrow(c.code) << "\" system "
                                        << std::hex << c.system);
        // A new object for each case, so a language loaded by the case before cannot pass for this
        // one's result.
        TestLanguageSupport support(mRoot.Wide(""), c.system);
        support.LoadBestLanguage(c.code);
        EXPECT_EQ(support.GetCurrentLanguage(), c.current);
        EXPECT_EQ(support.GetLanguageISO(), Wide(c.isoCode));
        EXPECT_EQ(support.GetLoadedFolder(), c.loaded ? FolderOf(c.isoCode) : std::wstring());
        // The process-wide support folder is compared only when a language folder was loaded; the
        // other cases end with the built-in language.
        if (c.loaded)
        {
            EXPECT_EQ(GUtils::OSGetSupportFolder(), FolderOf(c.isoCode));
        }
    }
}

TEST_F(LanguageSupportTest, TracesEachStepOfTheChoice)
{
    Install({"de"});
    TraceCapture traces;
    // The trace prints IDs in decimal: the system's 0x0807 shows as 2055, 0x082c of "AZE" as 2092,
    // and 0x0407, where the search ends, as 1031.
    TestLanguageSupport support(mRoot.Wide(""), 0x0807);
    support.LoadBestLanguage(L"AZE");
    const std::wstring text = traces.Text();
    const std::vector<std::wstring> steps = {
        L"Language passed on the command line. /Lang=\"AZE",
        L"-Found language in lookup table. T: AZE  I: ISOName  N: 0x082c",
        L"Trying to Load Language DLL: Language ID: 2092",
        L" - Attempting to load language dll: " + mRoot.Wide("ISOName/Support/"),
        L" !! Failed to load resource DLL",
        L"! Loading Language DLL FAILED (It was a regional sublanguage id). Trying neutral language",
        L" Did not find the passed in code in the lookup table",
        L" Did not get a command line language. Finding language to use from OS...",
        L" --Trying SystemUILanguage",
        L"Trying to Load Language DLL: Language ID: 2055",
        L" - Attempting to load language dll: " + FolderOf("de"),
        L" Loaded DLL - language ISO is:",
        L"Looking up ISO Language code for Lang ID: 1031",
        L"Found iso code: de",
    };
    // Each search starts where the step before ended, so the steps must come in this order, while
    // other trace lines may stand between them.
    std::size_t at = 0;
    for (const std::wstring& step : steps)
    {
        const std::size_t found = text.find(step, at);
        // Stopping here matters: going on from npos would wrap the next start position round to a
        // place near the beginning.
        ASSERT_NE(found, std::wstring::npos) << "missing or out of order: " << GTextUtils::ConvertWideToNarrow(step);
        at = found + step.size();
    }
    EXPECT_EQ(support.GetLanguageISO(), L"de");
}

TEST_F(LanguageSupportTest, TheSupportFolderAndItsTextsFollowTheLanguage)
{
    Install({"de", "fr"});
    TestLanguageSupport support(mRoot.Wide(""), 0);
    support.LoadBestLanguage(L"de");
    std::wstring text;
    // The same key is read under each language, so its text tells which folder's table answered.
    ASSERT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_TEST_LANGUAGE", &text));
    EXPECT_EQ(text, L"de");

    // Another language: the tables already read are read again from its folder.
    support.LoadBestLanguage(L"fr");
    EXPECT_EQ(GUtils::OSGetSupportFolder(), FolderOf("fr"));
    ASSERT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_TEST_LANGUAGE", &text));
    EXPECT_EQ(text, L"fr");

    // The built-in language releases the loaded one: its own folder serves.
    support.LoadBestLanguage(L"ENU");
    EXPECT_EQ(support.GetLoadedFolder(), L"");
    EXPECT_EQ(support.GetLanguageISO(), L"en-US");
    // No "en-US" folder was installed; the path is still formed from the root and the built-in
    // code.
    EXPECT_EQ(GUtils::OSGetSupportFolder(), FolderOf("en-US"));
}

TEST_F(LanguageSupportTest, TheApplicationAnswersWithItsLanguagesCode)
{
    CWinTarn* app = CWinTarn::GetApp();
    ASSERT_NE(app, nullptr);
    {
        // The block ends the scope of this object, and the checks after it expect the application
        // back in its built-in language.
        ScopedLanguage german("de");
        EXPECT_EQ(app->GetLanguageISO(), L"de");
        EXPECT_EQ(GUtils::OSGetLangIsoCode(), L"de");
        // "de/Support/" has 11 characters, so this compares the end of the path whatever folder it
        // lies in. A shorter path would make substr throw.
        EXPECT_EQ(GUtils::OSGetSupportFolder().substr(GUtils::OSGetSupportFolder().size() - 11), L"de/Support/");
    }
    EXPECT_EQ(app->GetLanguageISO(), L"en-US");
    EXPECT_EQ(GUtils::OSGetSupportFolder(), GUtils::OSGetExecutableFolder() + L"en-US/Support/");
}

// Interface languages for tests: a language support whose language folders
// lie in a folder of the test and whose system language the test chooses,
// and the application's language replaced by one of those for a scope.
#pragma once

#include "CWinLanguageSupport.h"
#include "CWinTarn.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "TestFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

class TestLanguageSupport : public CWinLanguageSupport
{
public:
    TestLanguageSupport(std::wstring root, unsigned short systemLanguage)
        : mRoot(std::move(root)), mSystemLanguage(systemLanguage)
    {
    }

    // A language's support folder under the root: the installed string
    // tables, where the key ZUZI_TEST_LANGUAGE names the language.
    static void WriteLanguageFolder(const TestFolder& root, const std::string& isoCode)
    {
        const std::filesystem::path folder = root.Path() / isoCode / "Support";
        const std::filesystem::path installed = GUtils::OSGetExecutableFolder() + L"en-US/Support";
        std::filesystem::create_directories(folder);
        for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
            std::filesystem::copy_file(installed / name, folder / name);
        std::ofstream(folder / "LocalizableStrings.txt", std::ios::app)
            << "\nZUZI_TEST_LANGUAGE \"" << isoCode << "\"\n";
    }

protected:
    std::wstring OSGetLanguageRoot() const override { return mRoot; }
    unsigned short OSGetSystemDefaultUILanguage() const override { return mSystemLanguage; }

private:
    std::wstring mRoot;
    unsigned short mSystemLanguage;
};

// Keeps the support folder and string tables in place before: a language
// loaded in the scope changes both, and both come back at its end.
class ScopedSupportFolder
{
public:
    ScopedSupportFolder() : mPrevious(GUtils::OSGetSupportFolder()) { GTextUtils::DiscardStringTables(); }
    ~ScopedSupportFolder()
    {
        GUtils::OSSetSupportFolder(mPrevious);
        GTextUtils::DiscardStringTables();
    }
    ScopedSupportFolder(const ScopedSupportFolder&) = delete;
    ScopedSupportFolder& operator=(const ScopedSupportFolder&) = delete;

private:
    std::wstring mPrevious;
};

// The application's interface language is the one with the ISO code, loaded
// from a folder of its own, until the scope ends.
class ScopedLanguage
{
public:
    explicit ScopedLanguage(const std::string& isoCode)
    {
        TestLanguageSupport::WriteLanguageFolder(mFolder, isoCode);
        auto support = std::make_unique<TestLanguageSupport>(mFolder.Wide(""), 0);
        support->LoadBestLanguage(std::wstring(isoCode.begin(), isoCode.end()));
        mPrevious = CWinTarn::GetApp()->SetLanguageSupportForTesting(std::move(support));
    }
    ~ScopedLanguage()
    {
        // Released before the folder goes.
        CWinTarn::GetApp()->SetLanguageSupportForTesting(std::move(mPrevious)).reset();
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    TestFolder mFolder;
    ScopedSupportFolder mSupportFolder;
    std::unique_ptr<CWinLanguageSupport> mPrevious;
};
